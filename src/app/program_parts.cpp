/*
 * Calls the installers of the program's parts one after another, the core first; main runs this
 * before it constructs MainWindow, so a new part needs its call here.
 */
#include "app/program_parts.h"

#include "consumables/consumables_parts.h"
#include "core/main_window_parts.h"
#include "movements/movements_parts.h"
#include "reference/reference_parts.h"
#include "register/register_parts.h"
#include "reporting/reporting_parts.h"

void install_program_main_window_parts() {
  install_core_main_window_parts();
  install_reporting_main_window_parts();
  install_register_main_window_parts();
  install_reference_main_window_parts();
  install_movements_main_window_parts();
  install_consumables_main_window_parts();
}
