/*
 * Binds menu captions to handlers that open the movement windows.
 * install_movements_main_window_parts wraps the main window's menu-building hook, and when that
 * hook runs, register_movements_commands fills in the handlers. They hold the main window through
 * a QPointer and read it at the click, so a destroyed main window gives a null parent, not a
 * dangling one. Most windows live on the handler's stack and run modally; batch lending is
 * modeless and lives on the heap.
 */
#include "movements/movements_parts.h"

#include <QPointer>

#include "core/app_state.h"
#include "core/command_table.h"
#include "core/main_window.h"
#include "movements/asset_disposal_window.h"
#include "movements/asset_lend_window.h"
#include "movements/asset_return_window.h"
#include "movements/asset_transfer_window.h"
#include "movements/batch_disposal_window.h"
#include "movements/batch_lend_window.h"
#include "movements/change_analysis_window.h"
#include "movements/composition_analysis_window.h"
#include "movements/depreciation_window.h"
#include "movements/disposal_list_window.h"
#include "movements/due_analysis_window.h"
#include "movements/dynamic_category_report_window.h"
#include "movements/loan_list_window.h"
#include "movements/repair_entry_window.h"
#include "movements/repair_list_window.h"
#include "movements/stocktake_window.h"
#include "movements/transfer_list_window.h"
#include "platform/ui/windows.h"
#include "register/asset_commands.h"
#include "register/asset_list.h"

namespace {

template <class Window>
void open_modal_window(const QPointer<MainWindow>& window) {
  // The window is a local, so it is destroyed as soon as open_modal returns, and nothing may keep
  // a pointer to it beyond that.
  Window w(window.data());
  ui::open_modal(&w);
}

void open_asset_loan(const QPointer<MainWindow>& window) {
  if (!may_open_asset_loan()) return;
  AssetLendWindow w(window.data());
  ui::open_modal(&w);
}

void open_asset_disposal(const QPointer<MainWindow>& window) {
  if (!may_open_asset_disposal()) return;
  AssetDisposalWindow w(window.data());
  // The answer of found() comes from the constructed window, so a refusal here builds and destroys
  // the window without showing it.
  if (w.found()) ui::open_modal(&w);
}

void open_batch_disposal(const QPointer<MainWindow>& window) {
  // The ticked numbers go into the shared list state before the window is constructed, so its
  // constructor already runs with the current selection in place.
  asset_list_state().ticked_asset_numbers = collect_only_ticked_asset_numbers();
  open_modal_window<BatchDisposalWindow>(window);
}

}  // namespace

void register_movements_commands(MainWindow* w) {
  QPointer<MainWindow> window(w);
  for (const char* caption : {"资产借出", "单项借出"})
    set_menu_command(QString::fromUtf8(caption), [window] { open_asset_loan(window); });
  set_menu_command(QStringLiteral("批量借出"), [] {
    // One batch window at a time: a second click brings the open one to the front and leaves its
    // contents alone.
    if (QWidget* open = ui::find_window(kBatchLendWindow)) {
      open->show();
      open->raise();
      return;
    }
    // Allocated with new because a modeless window outlives this handler. The parent is looked up
    // at the click, and a parent found here deletes the window along with itself.
    ui::open_modeless(new BatchLendWindow(ui::find_window<MainWindow>()));
  });
  set_menu_command(QStringLiteral("资产借出归还查询"), [window] {
    LoanListWindow w(window.data());
    // The tag is set before open_modal, so it is in place by the time the window is shown.
    ui::set_tag(&w, QString::fromUtf8(LoanListWindow::kQueryTag));
    ui::open_modal(&w);
  });
  set_menu_command(QStringLiteral("资产归还"), [window] {
    AssetReturnWindow w(window.data());
    ui::open_modal(&w);
  });
  set_menu_command(QStringLiteral("资产调拨"), [window] { open_asset_transfer(window.data()); });
  set_menu_command(QStringLiteral("资产调拨查询"), [window] { open_transfer_list(window.data()); });
  set_menu_command(QStringLiteral("资产维修"), [window] { open_asset_repair(window.data()); });
  set_menu_command(QStringLiteral("资产维修查询"), [window] { open_repair_list(window.data()); });
  set_menu_command(QStringLiteral("资产清理"), [window] { open_asset_disposal(window); });
  set_menu_command(QStringLiteral("资产批量清理"), [window] { open_batch_disposal(window); });
  set_menu_command(QStringLiteral("资产清理查询"),
                   [window] { open_modal_window<DisposalListWindow>(window); });
  set_menu_command(QStringLiteral("资产构成分析"),
                   [window] { open_modal_window<CompositionAnalysisWindow>(window); });
  set_menu_command(QStringLiteral("资产变动分析"),
                   [window] { open_modal_window<ChangeAnalysisWindow>(window); });
  set_menu_command(QStringLiteral("资产到期分析"),
                   [window] { open_modal_window<DueAnalysisWindow>(window); });
  // The menu refuses it while the settings compute no depreciation.
  set_menu_command(QStringLiteral("固定资产折旧管理"),
                   [window] { open_modal_window<DepreciationWindow>(window); });
  set_menu_command(QStringLiteral("固定资产分类表(动态分类)"),
                   [window] { open_modal_window<DynamicCategoryReportWindow>(window); });
  register_stocktake_commands(w);
}

void install_movements_main_window_parts() {
  MainWindowHooks& hooks = main_window_hooks();
  // The earlier hook is copied before it is replaced; without the copy the new lambda would call
  // itself. It runs first, so the commands are registered after the menus it builds. Each call of
  // this function adds one more layer.
  auto build = hooks.build_menus_and_toolbars;
  hooks.build_menus_and_toolbars = [build](MainWindow* w) {
    if (build) build(w);
    register_movements_commands(w);
  };
}
