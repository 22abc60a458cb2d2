#include "consumables/stock_in_window.h"
