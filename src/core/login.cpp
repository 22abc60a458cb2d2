/*
 * Checks a typed password against the operator's row of 用户 and, once it matches, records who is
 * logged in and what he may do. log_in_user drives the sequence: the lookup, password_matches, the
 * context, apply_user_rights, then the parameters and the rewriting of plain passwords. The
 * lookups share one scratch recordset, so whatever is needed from the operator's row must be read
 * before load_system_parameters opens that recordset again. upgrade_plain_passwords walks 用户 with
 * a recordset of its own.
 */
#include "core/login.h"
#include "core/main_window.h"

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "core/installation.h"
#include "core/main_window_menus.h"
#include "core/password_digest.h"
#include "core/status_panels.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/gbk.h"
#include "platform/ui/prompts.h"

namespace {

// The query in upgrade_plain_passwords repeats this length as a literal 32; the two must change
// together.
constexpr int kDigestLength = 32;

void information(const QString& text) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("信息提示"));
}

}  // namespace

QString operator_panel_text(const QString& user_name) {
  return QStringLiteral("操作员：【") + user_name + QStringLiteral(" 】");
}

bool password_matches(const QString& stored, bool stored_is_null, const QString& typed) {
  // A row without any password is not a row with the empty password.
  if (stored_is_null) return false;
  // The length is counted in GBK bytes, where a Chinese character takes two: a stored "管理员" gives
  // 6 and is compared as plain text.
  if (text::qstring_to_gbk(stored).size() == kDigestLength) return password_digest(typed) == stored;
  return typed == stored;
}

// The rights go by position because the row comes from "select *": inserting a column before
// position 9 of 用户 would shift them. The context is filled first, since the main window's
// switching reads it.
void apply_user_rights(db::Recordset& rs, QWidget* main_window) {
  AppContext& c = app_context();
  c.can_manage_data = rs.yesNo(3);
  c.can_view_statistics = rs.yesNo(4);
  c.can_design_reports = rs.yesNo(5);
  c.can_manage_assets = rs.yesNo(6);
  c.can_manage_users = rs.yesNo(7);
  c.can_set_system_parameters = rs.yesNo(8);
  c.can_edit_base_data = rs.yesNo(9);
  c.can_audit_assets = rs.yesNo(QStringLiteral("资产审核"));
  if (main_window) apply_rights_to_main_window(main_window, c);
}

bool is_admin_password_default() {
  db::Recordset* rs = database_handles().scratch_recordset;
  if (!rs || !open_checked(*rs, QStringLiteral("select * from 用户 where 姓名='管理员'")))
    return false;
  bool result = false;
  // No row or a NULL password leaves the result false, as a failed lookup does.
  if (!rs->eof() && !rs->isNull(2))
    result = rs->text(2) == password_digest(installation_settings().initial_admin_password);
  rs->close();
  return result;
}

bool upgrade_plain_passwords() {
  db::Connection* connection = database_handles().connection;
  if (!connection) return false;
  db::Recordset rs(connection);
  // Inside a caller's transaction this one neither commits nor rolls back; a false result then
  // leaves the undoing to the caller.
  const bool own_transaction = !connection->inTransaction();
  if (own_transaction && !db_checked(connection->beginTrans(), *connection)) return false;
  bool ok = open_checked(rs, QStringLiteral("select 密码 from 用户 where len(密码)<32"));
  for (; ok && !rs.eof(); rs.moveNext()) {
    // Column 0 is 密码, the one column selected. The first failure ends the loop, and the rollback
    // below takes back the rows already rewritten. An empty password has length 0 and is rewritten
    // too.
    ok = db_checked(rs.setField(0, password_digest(rs.text(0))) && rs.update(), rs);
  }
  rs.close();
  if (own_transaction) {
    if (ok)
      ok = db_checked(connection->commitTrans(), *connection);
    else
      connection->rollbackTrans();
  }
  return ok;
}

void load_system_parameters() {
  SystemSettings& s = system_settings();
  db::Recordset* rs = database_handles().scratch_recordset;
  // A missing syspara is a failure (the start-up creates it); a syspara without a row is not.
  const bool opened = rs && open_checked(*rs, QStringLiteral("select top 1 * from syspara"));
  // "top 1" makes the count 0 or 1. A failed query lands in the same else branch as an empty
  // table.
  if (opened && rs->recordCount() == 1) {
    s.auto_numbering = rs->yesNo(QStringLiteral("isautobh"));
    s.audit_enabled = rs->yesNo(QStringLiteral("isremark"));
    s.number_prefix = rs->text(QStringLiteral("bhstr"));
    s.number_start = rs->text(QStringLiteral("bhstart"));
    s.number_length = static_cast<int>(rs->integer(QStringLiteral("bhlen")));
  } else {
    s.audit_enabled = false;
    s.auto_numbering = false;
  }
  if (rs) rs->close();
}

LoginOutcome log_in_user(QWidget* main_window, const QString& user_name,
                         const QString& typed_password) {
  if (user_name.isEmpty()) {
    information(QStringLiteral("请选择用户名"));
    return LoginOutcome::EmptyName;
  }
  db::Recordset* rs = database_handles().scratch_recordset;
  if (!rs) return LoginOutcome::Failed;
  // A SELECT that fails is not "no such user": the reason reaches the user.
  if (!open_checked(*rs,
                    QStringLiteral("select * from 用户 where 姓名=") + quote_sql_text(user_name)))
    return LoginOutcome::Failed;
  if (rs->recordCount() != 1) {
    rs->close();
    return LoginOutcome::NoSuchUser;
  }
  rs->moveFirst();
  // Copied out of the row because the text is needed again after the recordset is closed.
  const QString stored = rs->text(2);
  const bool stored_is_null = rs->isNull(2);
  if (!password_matches(stored, stored_is_null, typed_password)) {
    information(QStringLiteral("密码错误！"));
    rs->close();
    return LoginOutcome::WrongPassword;
  }
  AppContext& context = app_context();
  context.user_password_digest = stored;
  context.user_name = user_name;
  if (main_window)
    set_status_panel_text(main_window, MainWindow::kStatusBar, 1, operator_panel_text(user_name));
  // Must precede the close: the flags are read from the row that is still current.
  apply_user_rights(*rs, main_window);
  rs->close();

  load_system_parameters();
  if (main_window) show_audit_menu_items(main_window, system_settings().audit_enabled);

  // The operator's own row is among the rewritten ones when it was shorter than a digest; it
  // then holds the digest of what he just typed (which equalled the stored text).
  if (upgrade_plain_passwords() && stored.size() < kDigestLength)
    context.user_password_digest = password_digest(typed_password);
  // Also reached when the rewriting failed: the login stands, and the context keeps the stored
  // text.
  return LoginOutcome::LoggedIn;
}
