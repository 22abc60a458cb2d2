#pragma once
// Plugs the reporting windows into the main window before it is created: the command of
// 报表模板管理 (under 报表设计(I)), which opens the report designer with no template chosen.

void install_reporting_main_window_parts();
