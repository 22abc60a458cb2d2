#pragma once
// Every part of the program that plugs into the main window, installed in layer order before
// the window exists (the program's main and the test of the whole menu use the same list).

void install_program_main_window_parts();
