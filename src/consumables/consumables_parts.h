#pragma once
// What the consumables store adds to the main window: the commands of its menus.

class MainWindow;

void register_consumables_commands(MainWindow* window);
void install_consumables_main_window_parts();
