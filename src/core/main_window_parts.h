#pragma once
// Plugs the application core's own parts into the main window before it is created: its menus
// and toolbars, its panes, the toolbar images of the branding file, the login, and the commands
// of 重新登录, 显示资产卡片, 万年历 and 关于.

void install_core_main_window_parts();
