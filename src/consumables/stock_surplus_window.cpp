#include "consumables/stock_surplus_window.h"
