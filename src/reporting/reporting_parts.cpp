/*
 * Chains onto the hook that builds the menus: the hook found there runs first, then one menu
 * command is set.
 */
#include "reporting/reporting_parts.h"

#include <QPointer>

#include "core/command_table.h"
#include "core/main_window.h"
#include "reporting/report_designer_window.h"

void install_reporting_main_window_parts() {
  MainWindowHooks& hooks = main_window_hooks();
  auto build = hooks.build_menus_and_toolbars;
  hooks.build_menus_and_toolbars = [build](MainWindow* w) {
    if (build) build(w);
    // Turns null when the window is deleted, so the stored command holds no dangling pointer.
    QPointer<MainWindow> window(w);
    set_menu_command(QStringLiteral("报表模板管理"),
                     [window] { open_report_designer(window, QString()); });
  };
}
