#pragma once
// The reference data's commands of the main window: 类别设置, 类别配置, 存放地点, 部门员工 and the
// category picker (kCategoryPickerCommand), which the asset card's buttons run too.

void install_reference_main_window_parts();
// The commands themselves, owned by `window` (the build hook calls it; tests too).
class MainWindow;
void register_reference_commands(MainWindow* window);
