#include "consumables/stock_issue_window.h"
