/*
 * Collects a name and a twice-typed password and creates the account. The entries are checked in
 * the dialog first, from the simplest test to the database call, and the first one that fails
 * reports its message and stops. After a success the fields are emptied for the next user; after
 * any other outcome they keep their contents to be corrected.
 */
#include "core/add_user_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/app_state.h"
#include "core/user_accounts.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"

namespace {

void information(QWidget* parent, const QString& text) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("信息提示"), parent);
}

QLineEdit* password_box(QWidget* parent, const char* name) {
  auto* edit = ui::make<QLineEdit>(parent, name);
  edit->setEchoMode(QLineEdit::Password);
  edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // '*'
  return edit;
}

}  // namespace

AddUserWindow::AddUserWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AddUserWindow"));
  setWindowTitle(QStringLiteral("添加新用户"));
  setFixedSize(360, 220);
  const char* const labels[] = {"用户名称", "输入密码", "密码确认"};
  // Labels and edit boxes use the same formula, 20 + 34 * i, so the three rows lie at 20, 54 and
  // 88 and each caption stands beside its box.
  for (int i = 0; i < 3; ++i) {
    auto* label = ui::make<QLabel>(this, "标签", QString::fromUtf8(labels[i]));
    label->setGeometry(30, 20 + 34 * i, 70, 24);
  }
  name_ = ui::make<QLineEdit>(this, kNameEdit);
  password_ = password_box(this, kPasswordEdit);
  confirm_ = password_box(this, kConfirmEdit);
  // The order must match the captions above, as position alone pairs them.
  QLineEdit* const edits[] = {name_, password_, confirm_};
  for (int i = 0; i < 3; ++i) edits[i]->setGeometry(106, 20 + 34 * i, 220, 24);
  auto* hint = ui::make<QLabel>(
      this, "标签_提示", QStringLiteral("提示：新用户添加后没有任何权限,请在增加后设置权限。"));
  hint->setGeometry(30, 122, 300, 40);
  hint->setWordWrap(true);
  auto* ok = ui::make<QPushButton>(this, kOkButton, QStringLiteral("确定(&O)"));
  ok->setGeometry(136, 176, 90, 28);
  auto* cancel = ui::make<QPushButton>(this, kCancelButton, QStringLiteral("取消(&X)"));
  cancel->setGeometry(236, 176, 90, 28);
  // With neither button as default, Enter in a field does not submit a half-filled form.
  for (QPushButton* b : {ok, cancel}) b->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &AddUserWindow::add_user);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void AddUserWindow::add_user() {
  if (name_->text().isEmpty() || password_->text().isEmpty() || confirm_->text().isEmpty()) {
    information(this, QStringLiteral("用户名,密码输入,密码确认不能为空"));
    return;
  }
  if (password_->text() != confirm_->text()) {
    information(this, QStringLiteral("密码与确认密码必须相同，请重新输入!"));
    return;
  }
  // The login compares GBK texts: a character GBK cannot hold would make a name or password
  // that nobody can type back.
  if (!fits_gbk(name_->text()) || !fits_gbk(password_->text())) {
    information(this, QStringLiteral("用户名称或密码含有系统不能保存的字符，请重新输入！"));
    return;
  }
  db::Connection* connection = database_handles().connection;
  // Without an open session there is nothing to write to; the entries stay as they are.
  if (!connection) return;
  QString error;
  // A duplicate name has its own result and a fixed message; the error text is shown only for
  // Failed.
  switch (add_user_account(*connection, name_->text(), password_->text(), &error)) {
    case AddUserResult::Added:
      information(this, QStringLiteral("添加成功,你可以继续添加新用户!"));
      for (QLineEdit* e : {name_, password_, confirm_}) e->clear();
      // Puts the cursor back in the name field, ready for the next entry.
      name_->setFocus();
      break;
    case AddUserResult::DuplicateName:
      information(this, QStringLiteral("添加失败，有重名用户!"));
      break;
    case AddUserResult::Failed:
      information(this, QStringLiteral("添加失败！\r\n") + error);
      break;
  }
}
