#include "reference/reference_parts.h"

#include <QApplication>
#include <QPointer>

#include "core/command_table.h"
#include "core/main_window.h"
#include "platform/ui/windows.h"
#include "reference/asset_export_window.h"
#include "reference/asset_import_window.h"
#include "reference/category_config_item_window.h"
#include "reference/category_import_window.h"
#include "reference/config_data_import_window.h"
#include "reference/category_picker_window.h"
#include "reference/category_tree_window.h"
#include "reference/department_employee_window.h"
#include "reference/department_import_window.h"
#include "reference/location_import_window.h"
#include "reference/location_window.h"

namespace {

// A picker opened from a modal window (the asset card) belongs to that window.
QWidget* owner(const QPointer<MainWindow>& window) {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return window.data();
}

template <class W>
void open_reference_window(const QPointer<MainWindow>& window) {
  W w(owner(window));
  ui::open_modal(&w);
}

}  // namespace

void register_reference_commands(MainWindow* w) {
  QPointer<MainWindow> window(w);
  set_menu_command(QStringLiteral("存放地点"),
                   [window] { open_reference_window<LocationWindow>(window); });
  set_menu_command(QStringLiteral("部门员工"),
                   [window] { open_reference_window<DepartmentEmployeeWindow>(window); });
  set_menu_command(QStringLiteral("类别配置"),
                   [window] { open_reference_window<CategoryConfigItemWindow>(window); });
  set_menu_command(QStringLiteral("类别设置"),
                   [window] { open_reference_window<CategoryTreeWindow>(window); });
  set_menu_command(QStringLiteral("导出资产数据"),
                   [window] { open_reference_window<AssetExportWindow>(window); });
  set_menu_command(QStringLiteral("导入资产数据"), [window] { open_asset_import(owner(window)); });
  set_menu_command(QStringLiteral("导入资产分类"),
                   [window] { open_reference_window<CategoryImportWindow>(window); });
  set_menu_command(QStringLiteral("导入资产配置数据"),
                   [window] { open_reference_window<ConfigDataImportWindow>(window); });
  set_menu_command(QStringLiteral("导入部门档案"),
                   [window] { open_reference_window<DepartmentImportWindow>(window); });
  set_menu_command(QStringLiteral("导入存放地点"),
                   [window] { open_reference_window<LocationImportWindow>(window); });
  set_menu_command(QString::fromUtf8(kCategoryPickerCommand),
                   [window] { open_reference_window<CategoryPickerWindow>(window); });
}

void install_reference_main_window_parts() {
  MainWindowHooks& hooks = main_window_hooks();
  auto build = hooks.build_menus_and_toolbars;
  hooks.build_menus_and_toolbars = [build](MainWindow* w) {
    if (build) build(w);
    register_reference_commands(w);
  };
}
