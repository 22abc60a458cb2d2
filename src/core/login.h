#pragma once
// The login: checks the operator's password against 用户, fills the operator's part of
// AppContext, applies his rights to the main window, loads the numbering and audit switches of
// syspara into SystemSettings and stores every remaining plain password as its digest.
//
// All of it runs on the shared connection and scratch recordset (database_handles()); the
// main window may be absent (then only the records change).

#include <QString>

class QWidget;

namespace db {
class Recordset;
}

enum class LoginOutcome {
  EmptyName,      // "请选择用户名" was shown
  NoSuchUser,     // no row, or several rows, of that name: nothing shown, nothing changed
  WrongPassword,  // "密码错误！" was shown
  LoggedIn,
  Failed,  // the database refused the lookup; the run-time error report showed why
};

// The 确定 handler of the login window, without the window.
LoginOutcome log_in_user(QWidget* main_window, const QString& user_name,
                         const QString& typed_password);

// Whether the typed password matches a stored 密码: a stored value of exactly 32 GBK bytes is
// a digest and is compared with the digest of the typed text; any other is a plain password
// of an older row and is compared as it stands. A NULL stored password (`stored_is_null`)
// matches nothing.
bool password_matches(const QString& stored, bool stored_is_null, const QString& typed);

// Reads the right flags of the current row of `rs` (a row of 用户: positions 3..9 and
// 资产审核 by name) into app_context() and switches the main window's menus and buttons.
void apply_user_rights(db::Recordset& rs, QWidget* main_window);

// True while 管理员's stored password is the digest of the installation's initial
// administrator password.
bool is_admin_password_default();

// Replaces every 密码 shorter than 32 characters by its digest, in one transaction. NULL
// passwords stay NULL. False when the change could not be stored (nothing is then changed; the
// run-time error report showed why).
bool upgrade_plain_passwords();

// "select top 1 * from syspara" into system_settings(); without a row auditing and automatic
// numbering are off and the other fields keep their values.
void load_system_parameters();

// "操作员：【name 】" in panel 1 of the main window's status bar.
QString operator_panel_text(const QString& user_name);
