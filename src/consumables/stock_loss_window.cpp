#include "consumables/stock_loss_window.h"
