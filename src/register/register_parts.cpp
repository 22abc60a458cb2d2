/*
 * Joins the asset register to the main window through hooks, menu commands and preview sources.
 * install_register_main_window_parts stores callbacks; the per-window work happens when the
 * build_layout hook runs, which attaches the list, detail tabs, filters and keys and then
 * registers the commands. It therefore has to be called before the main window builds its layout.
 * The commands keep no window pointer but ask main_asset_list() each time they run.
 */
#include "register/register_parts.h"

#include <QTabWidget>

#include "core/app_state.h"
#include "core/command_table.h"
#include "core/main_window.h"
#include "core/main_window_layout.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "register/admin_keys.h"
#include "register/asset_commands.h"
#include "register/asset_deletion.h"
#include "register/asset_filters.h"
#include "register/asset_launchers.h"
#include "register/asset_list.h"
#include "register/asset_query_window.h"
#include "register/asset_split_window.h"
#include "register/batch_modify_window.h"
#include "register/custom_field_design_window.h"
#include "register/custom_field_query_window.h"
#include "register/detail_panes.h"
#include "register/navigation_tree.h"
#include "register/photo_upgrade_window.h"
#include "reporting/preview_data.h"

namespace {

// The windows opened here are local objects: they exist for the length of the open_modal call and
// are destroyed when the command returns. Their parent is null when there is no main list.
void register_commands() {
  set_menu_command(QStringLiteral("设置不滚动列"), [] { set_frozen_list_columns(); });
  set_menu_command(QStringLiteral("自定义表格列"), [] { customise_list_columns(); });
  set_menu_command(QStringLiteral("自定义字段"), [] {
    CustomFieldDesignWindow design(main_asset_list() ? main_asset_list()->window() : nullptr);
    ui::open_modal(&design);
  });
  set_menu_command(QStringLiteral("自定字段查询"), [] {
    CustomFieldQueryWindow query(main_asset_list() ? main_asset_list()->window() : nullptr);
    ui::open_modal(&query);
  });
  set_menu_command(QStringLiteral("升级资产照片"), [] {
    PhotoUpgradeWindow upgrade(main_asset_list() ? main_asset_list()->window() : nullptr);
    ui::open_modal(&upgrade);
  });
  // The SQL is read when the command runs, so a refresh repeats the list shown at that moment, not
  // the one shown at registration.
  set_menu_command(QString::fromUtf8(kRefreshListCommand),
                   [] { load_main_asset_list(asset_list_state().shown_list_sql); });
  asset_command_windows().batch_modify = [] {
    BatchModifyWindow batch(main_asset_list() ? main_asset_list()->window() : nullptr);
    ui::open_modal(&batch);
  };
  asset_command_windows().split = [](const QString& number) {
    AssetSplitWindow split(main_asset_list() ? main_asset_list()->window() : nullptr);
    // The asset number travels as the window's tag and must be set before open_modal, which does
    // not return until the window is done.
    ui::set_tag(&split, number);
    ui::open_modal(&split);
  };
  set_menu_command(QStringLiteral("资产查找"), [] {
    AssetQueryWindow query(main_asset_list() ? main_asset_list()->window() : nullptr);
    ui::open_modal(&query);
  });
  // Plain function pointers are enough here because these commands take no arguments and capture
  // nothing.
  const std::pair<const char*, void (*)()> commands[] = {
      {"资产增加", open_asset_add},          {"复制资产", open_asset_copy},
      {"分拆资产", open_asset_split},        {"资产修改", open_asset_modify},
      {"批量修改", open_batch_modify},       {"批量审核", audit_ticked_assets},
      {"批量消审", unaudit_ticked_assets},   {"资产删除", delete_current_asset},
      {"批量删除", delete_ticked_assets},
  };
  for (const auto& [caption, command] : commands)
    set_menu_command(QString::fromUtf8(caption), command);
  int count = 0;
  const AssetReportLauncher* launchers = asset_report_launchers(&count);
  for (int i = 0; i < count; ++i) {
    // The lambda copies this pointer, not the entry, so the launcher array must live as long as
    // the menu commands. Capturing the loop variables by reference would leave them dangling.
    const AssetReportLauncher* launcher = &launchers[i];
    set_menu_command(QString::fromUtf8(launcher->caption),
                     [launcher] { run_asset_report(*launcher, main_asset_list() ? main_asset_list()->window() : nullptr); });
  }
}

void attach_register_parts(MainWindow* window) {
  attach_main_asset_list(window);
  set_detail_grid_headers(window);
  // Without the tab control nothing is connected. Naming window as the context object ends the
  // connection when the window is destroyed.
  if (auto* tabs = ui::control<QTabWidget>(window, kDetailTabs))
    QObject::connect(tabs, &QTabWidget::currentChanged, window, [] { refresh_detail_tab(); });
  attach_navigation_filters(window);
  attach_administrator_keys(window);
  set_card_pane_refresh([] { show_current_asset_details(); });
  register_commands();
}

}  // namespace

void install_register_main_window_parts() {
  register_asset_preview_sources();
  // The list's own template previews with the list's rows.
  set_template_preview_source(QString::fromUtf8(kMainListTemplateCode), [] {
    // Looked up at each preview; while no list has been shown, the default SQL stands in.
    const QString& shown = asset_list_state().shown_list_sql;
    return TemplatePreviewData{shown.isEmpty() ? QString::fromUtf8(kDefaultAssetListSql) : shown,
                               QString()};
  });
  MainWindowHooks& hooks = main_window_hooks();
  // The earlier hook is copied and called first, so layouts installed before this one still get
  // built. A second call of this function would wrap the first and attach the parts twice.
  auto build_layout = hooks.build_layout;
  hooks.build_layout = [build_layout](MainWindow* w) {
    if (build_layout) build_layout(w);
    attach_register_parts(w);
  };
  hooks.load_main_asset_list = [](MainWindow*, const QString& sql) { load_main_asset_list(sql); };
  // The window argument is not needed, since the trees are found through main_asset_list(). This
  // hook replaces an earlier one instead of chaining to it.
  hooks.load_navigation_trees = [](MainWindow*) { reload_navigation_trees(); };
}
