/*
 * Passes reload requests on to the functions registered in main_window_hooks(); a hook that is not
 * set makes the request do nothing. The hooks receive a null window when no main window exists.
 */
#include "core/list_reloads.h"

#include <QApplication>

#include "core/app_state.h"
#include "core/main_window.h"
#include "platform/ui/windows.h"

MainWindow* open_main_window() {
  if (auto* shown = qobject_cast<MainWindow*>(ui::find_window("MainWindow"))) return shown;
  // Not shown yet (the start-up, tests): the one that exists.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* main = qobject_cast<MainWindow*>(w)) return main;
  return nullptr;
}

void reload_main_asset_list(const QString& sql) {
  // Recorded before the hook runs, and even when none is set.
  database_handles().scratch_sql = sql;
  const MainWindowHooks& hooks = main_window_hooks();
  if (hooks.load_main_asset_list) hooks.load_main_asset_list(open_main_window(), sql);
}

void rebuild_navigation_trees() {
  const MainWindowHooks& hooks = main_window_hooks();
  if (hooks.load_navigation_trees) hooks.load_navigation_trees(open_main_window());
}
