#pragma once
// Plugs the asset register into the main window before it is created: the asset list in
// 资产表格, the detail panes, the navigation trees and their filters, the barcode box, the
// administrator keys, and the commands of 视图 and of the list's reload.

void install_register_main_window_parts();
