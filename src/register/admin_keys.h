#pragma once
// Two function keys on 树型框导航 for the built-in administrator only: F12 runs one statement
// typed by the administrator on the program's connection, F11 gives every asset its row of
// custom-field values again, so that the joined list shows it. For any other user the keys do
// nothing.

#include "core/app_state.h"  // kAdministratorName

class QWidget;

// F12: the typed statement as it stands; the outcome in a box, with the database's text when
// it failed.
void run_administrator_command();
// F11: one statement in one transaction inserts the missing rows.
void repair_custom_field_rows();

// Installs the keys on the window's 树型框导航.
void attach_administrator_keys(QWidget* window);
