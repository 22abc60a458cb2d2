// The asset card's audit buttons, its two prints and the buttons that open the pickers and the
// lists of options.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/app_state.h"
#include "core/command_table.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "core/notice_popup_window.h"
#include "core/options_window.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "register/asset_card_window.h"
#include "register/asset_commands.h"
#include "register/asset_launchers.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

}  // namespace

void AssetCardWindow::approve_asset_on_card() {
  db::Connection* c = database_handles().connection;
  if (!c) return;
  const QString user = app_context().user_name;
  const QString today = format_date_ymd(QDate::currentDate());
  if (!c->execute(QStringLiteral("update 固定资产 set 审核=yes,审核人=") + quote_sql_text(user) +
                  QStringLiteral(",审核日期=#") + today + QStringLiteral("# where 资产编号=") +
                  quote_sql_text(control_text(kNumberBox)))) {
    show_information(QStringLiteral("资产审核保存失败！\r\n") + c->lastError());
    return;
  }
  if (c->rowsAffected() == 0) return show_information(QStringLiteral("资产审核保存失败！"));
  ui::control<QLabel>(this, kAuditStateLabel)->setText(QStringLiteral("已审核"));
  ui::control<QLabel>(this, kAuditorLabel)->setText(user);
  ui::control<QLabel>(this, kAuditDateLabel)->setText(today);
  set_edit_buttons_enabled(false);
  show_notice(QStringLiteral("信息：资产审核保存成功！"));
}

void AssetCardWindow::cancel_asset_audit_on_card() {
  db::Connection* c = database_handles().connection;
  if (!c) return;
  if (!c->execute(
          QStringLiteral("update 固定资产 set 审核=no,审核人='',审核日期=null where 资产编号=") +
          quote_sql_text(control_text(kNumberBox)))) {
    show_information(QStringLiteral("资产审核保存失败！\r\n") + c->lastError());
    return;
  }
  if (c->rowsAffected() == 0) return show_information(QStringLiteral("资产审核保存失败！"));
  ui::control<QLabel>(this, kAuditStateLabel)->setText(QStringLiteral("未审核"));
  ui::control<QLabel>(this, kAuditorLabel)->clear();
  ui::control<QLabel>(this, kAuditDateLabel)->clear();
  set_edit_buttons_enabled(true);
  show_notice(QStringLiteral("信息：取消审核保存成功！"));
}

bool AssetCardWindow::print_checks(const QString& not_saved_text) {
  const QString number = control_text(kNumberBox);
  if (number.isEmpty()) {
    show_information(QStringLiteral("固定资产编号不能为空值，请输入！"));
    return false;
  }
  db::Connection* c = database_handles().connection;
  if (!c) return false;
  db::Recordset rs(c);
  if (!open_checked(rs, QStringLiteral("select * from 固定资产 where 资产编号=") +
                            quote_sql_text(number)))
    return false;
  const bool saved = !rs.eof();
  rs.close();
  if (!saved) ui::message_box(not_saved_text);
  return saved;
}

void AssetCardWindow::print_asset_card() {
  if (!print_checks(QStringLiteral("资产没有保存，不能打印卡片。"))) return;
  print_one_asset(control_text(kNumberBox), QStringLiteral("GDZCKP"), true, this);
}

void AssetCardWindow::print_asset_label() {
  if (!print_checks(QStringLiteral("资产没有保存，不能打印条码。"))) return;
  print_one_asset(control_text(kNumberBox), QStringLiteral("ZCTMBQ"), false, this);
}

void AssetCardWindow::open_picker(const char* command_key) {
  // The pickers find the card among the open windows and write their choice into it.
  run_menu_command(u8(command_key));
}

void AssetCardWindow::open_options(const char* list_name) {
  if (open_options_window(this, u8(list_name))) fill_asset_card_combos();
}
