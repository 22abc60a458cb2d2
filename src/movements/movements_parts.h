#pragma once
// The main-window commands of the asset movements: lending, batch lending, return, the loan
// list, transfer, repair and disposal with their lists.

class MainWindow;

void register_movements_commands(MainWindow* w);
void install_movements_main_window_parts();
