#include "core/main_window_parts.h"

#include <QPointer>

#include "core/about_window.h"
#include "core/add_user_window.h"
#include "core/backup_restore_window.h"
#include "core/change_password_window.h"
#include "core/data_initialisation_window.h"
#include "core/calendar_window.h"
#include "core/command_table.h"
#include "core/database_errors.h"
#include "core/delete_user_window.h"
#include "core/login_window.h"
#include "core/main_window.h"
#include "core/main_window_layout.h"
#include "core/main_window_menus.h"
#include "core/options_window.h"
#include "core/system_parameter_window.h"
#include "core/user_rights_window.h"
#include "platform/ui/windows.h"

namespace {

template <class Window>
void open_window(QWidget* parent) {
  Window window(parent);
  ui::open_modal(&window);
}

void register_commands(MainWindow* window) {
  QPointer<MainWindow> w(window);
  set_menu_command(QStringLiteral("重新登录"), [w] {
    if (w) open_login_window(w, QStringLiteral("重新登录"));
  });
  set_menu_command(QStringLiteral("显示资产卡片"), [w] {
    if (w) toggle_asset_card_pane(w);
  });
  set_menu_command(QStringLiteral("万年历"), [w] {
    CalendarWindow calendar(w);
    ui::open_modal(&calendar);
  });
  set_menu_command(QStringLiteral("关于"), [w] {
    AboutWindow about(w);
    ui::open_modal(&about);
  });
  set_menu_command(QStringLiteral("增加用户"), [w] { open_window<AddUserWindow>(w); });
  set_menu_command(QStringLiteral("删除用户"), [w] { open_window<DeleteUserWindow>(w); });
  set_menu_command(QStringLiteral("口令设置"), [w] { open_window<ChangePasswordWindow>(w); });
  set_menu_command(QStringLiteral("权限管理"), [w] { open_window<UserRightsWindow>(w); });
  set_menu_command(QStringLiteral("系统参数"), [w] { open_window<SystemParameterWindow>(w); });
  set_menu_command(QStringLiteral("数据备份与恢复"), [w] { open_window<BackupRestoreWindow>(w); });
  set_menu_command(QStringLiteral("数据初始化"), [w] { open_window<DataInitialisationWindow>(w); });
  // The asset card is modal: none is open to refill when these run from the menu.
  for (const char* list : {"计量单位", "资产来源", "使用情况"}) {
    const QString name = QString::fromUtf8(list);
    set_menu_command(name, [w, name] { open_options_window(w, name); });
  }
}

}  // namespace

void install_core_main_window_parts() {
  install_database_error_report();
  MainWindowHooks& hooks = main_window_hooks();
  hooks.build_menus_and_toolbars = [](MainWindow* w) {
    build_main_menus_and_toolbars(w);
    register_commands(w);
  };
  hooks.build_layout = [](MainWindow* w) { build_main_layout(w); };
  hooks.layout_main_window = [](MainWindow* w) { layout_main_window(w); };
  hooks.apply_toolbar_images = [](MainWindow* w, const QPixmap& strip) {
    apply_toolbar_images(main_toolbar(w), strip);
  };
  hooks.open_login = [](MainWindow* w, const QString& tag) { return open_login_window(w, tag); };
}
