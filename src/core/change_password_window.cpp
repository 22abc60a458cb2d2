/*
 * Changes the password of the logged-in user. The entries are tested in turn, each refusal showing
 * its message and leaving the dialog open. The new digest goes to the database first and then to
 * the application context, whose copy is what the old password is checked against.
 */
#include "core/change_password_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/app_state.h"
#include "core/password_digest.h"
#include "core/user_accounts.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"

namespace {

// Returns void, so a check can show its message and leave the handler in a single return
// statement.
void refuse(QWidget* parent, const QString& text) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Error, QStringLiteral("信息提示"), parent);
}

}  // namespace

ChangePasswordWindow::ChangePasswordWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ChangePasswordWindow"));
  setWindowTitle(QStringLiteral("更改密码"));
  setFixedSize(340, 190);
  const char* const labels[] = {"原密码：", "新密码：", "新密码确认："};
  const char* const names[] = {kOldEdit, kNewEdit, kConfirmEdit};
  // Addresses of the members, so that the loop can store each field it creates. The three arrays
  // run in parallel: index 1 gives the second label, kNewEdit and new_, at y = 54.
  QLineEdit** const edits[] = {&old_, &new_, &confirm_};
  for (int i = 0; i < 3; ++i) {
    auto* label = ui::make<QLabel>(this, "标签", QString::fromUtf8(labels[i]));
    label->setGeometry(24, 20 + 34 * i, 90, 24);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QLineEdit* edit = ui::make<QLineEdit>(this, names[i]);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // '*'
    edit->setGeometry(120, 20 + 34 * i, 190, 24);
    *edits[i] = edit;
  }
  auto* ok = ui::make<QPushButton>(this, kOkButton, QStringLiteral("确定(&O)"));
  ok->setGeometry(120, 142, 90, 28);
  auto* cancel = ui::make<QPushButton>(this, kCancelButton, QStringLiteral("离开(&X)"));
  cancel->setGeometry(220, 142, 90, 28);
  // With auto-default off, Enter in a password field does not press either button.
  for (QPushButton* b : {ok, cancel}) b->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &ChangePasswordWindow::change_password);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ChangePasswordWindow::change_password() {
  if (old_->text().isEmpty()) return refuse(this, QStringLiteral("原密码不能为空！"));
  if (new_->text().isEmpty()) return refuse(this, QStringLiteral("新密码不能为空！"));
  if (confirm_->text().isEmpty()) return refuse(this, QStringLiteral("密码确认不能为空！"));
  // The empty checks come first, so two blank fields are reported as missing and never pass as
  // equal.
  if (new_->text() != confirm_->text())
    return refuse(this, QStringLiteral("密码与确认密码必须相同，请重新输入!"));
  AppContext& context = app_context();
  // Compares digests with the one held in memory; no query is needed.
  if (password_digest(old_->text()) != context.user_password_digest)
    return refuse(this, QStringLiteral("原密码不正确！"));
  // The login compares GBK texts: a character GBK cannot hold could never be typed back.
  if (!fits_gbk(new_->text()))
    return refuse(this, QStringLiteral("新密码含有系统不能保存的字符，请重新输入！"));
  db::Connection* connection = database_handles().connection;
  if (!connection) return;
  const QString digest = password_digest(new_->text());
  QString error;
  if (!set_user_password_digest(*connection, context.user_name, digest, &error))
    return refuse(this, QStringLiteral("更改密码失败！\r\n") + error);
  // Updated only after the database accepted the digest. Without this, a second change in the same
  // session would still demand the previous password.
  context.user_password_digest = digest;
  ui::message_box(QStringLiteral("更改密码成功！"), ui::Buttons::Ok, ui::Icon::Information,
                  QStringLiteral("信息提示"), this);
  accept();
}
