/*
 * Ties menu commands, named by their Chinese text, to actions that each open one modal window.
 * install_consumables_main_window_parts chains itself onto the hook that builds the menus, and
 * register_consumables_commands then sets the commands with the main window as parent. The windows
 * are local objects, so a command starts with a new one and keeps nothing from the last use.
 */
#include "consumables/consumables_parts.h"

#include <QPointer>

#include "consumables/document_query_window.h"
#include "consumables/issue_statistics_window.h"
#include "consumables/item_archive_window.h"
#include "consumables/item_category_window.h"
#include "consumables/stock_in_window.h"
#include "consumables/stock_quantity_window.h"
#include "consumables/stock_statistics_window.h"
#include "consumables/stock_issue_window.h"
#include "consumables/stock_loss_window.h"
#include "consumables/stock_surplus_window.h"
#include "core/command_table.h"
#include "core/main_window.h"
#include "platform/ui/windows.h"

namespace {

template <class Window>
void open_document_window(const QPointer<MainWindow>& window) {
  // The window is destroyed when the function returns, so nothing may keep a pointer to it.
  Window w(window.data());
  ui::set_tag(&w, QString());
  ui::open_modal(&w);
}

}  // namespace

void register_consumables_commands(MainWindow* w) {
  // The actions may outlive the main window. A QPointer turns null when its object is destroyed,
  // so a late command passes a null parent, not a dangling one.
  QPointer<MainWindow> window(w);
  set_menu_command(QStringLiteral("入库"), [window] { open_document_window<StockInWindow>(window); });
  set_menu_command(QStringLiteral("领用"),
                   [window] { open_document_window<StockIssueWindow>(window); });
  set_menu_command(QStringLiteral("盘盈"),
                   [window] { open_document_window<StockSurplusWindow>(window); });
  set_menu_command(QStringLiteral("盘亏"), [window] { open_document_window<StockLossWindow>(window); });
  set_menu_command(QStringLiteral("低耗品分类"), [window] {
    ItemCategoryWindow w(window.data());
    ui::open_modal(&w);
  });
  set_menu_command(QStringLiteral("单据查询"), [window] {
    DocumentQueryWindow w(window.data());
    ui::open_modal(&w);
  });
  set_menu_command(QStringLiteral("领用汇总"), [window] {
    IssueStatisticsWindow w(window.data());
    ui::open_modal(&w);
  });
  set_menu_command(QStringLiteral("进销存统计"), [window] {
    StockStatisticsWindow w(window.data());
    ui::open_modal(&w);
  });
  set_menu_command(QStringLiteral("库存统计"), [window] {
    StockQuantityWindow w(window.data());
    ui::open_modal(&w);
  });
  set_menu_command(QStringLiteral("物品管理"), [window] {
    ItemArchiveWindow w(window.data());
    ui::open_modal(&w);
  });
}

void install_consumables_main_window_parts() {
  MainWindowHooks& hooks = main_window_hooks();
  // The previous hook is copied before the member is replaced and runs first; reading the member
  // inside the lambda would make it call itself.
  auto build = hooks.build_menus_and_toolbars;
  hooks.build_menus_and_toolbars = [build](MainWindow* w) {
    if (build) build(w);
    register_consumables_commands(w);
  };
}
