/*
 * Lets the user pick or type a name and deletes that account through delete_user_account. The
 * constructor builds the controls and fills the list from the user table once; after that
 * delete_user keeps the list current by removing each deleted name. Refusal, failure and success
 * are each told in a message box, and none of them closes the window.
 */
#include "core/delete_user_window.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/user_accounts.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"

namespace {

void information(QWidget* parent, const QString& text) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("信息提示"), parent);
}

}  // namespace

DeleteUserWindow::DeleteUserWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DeleteUserWindow"));
  setWindowTitle(QStringLiteral("删除用户"));
  setFixedSize(360, 200);
  auto* label = ui::make<QLabel>(this, "标签_用户", QStringLiteral("请选择要删除的用户："));
  label->setGeometry(30, 18, 300, 22);
  users_ = ui::make<QComboBox>(this, kUserCombo);
  users_->setEditable(true);
  users_->setGeometry(30, 44, 300, 26);
  auto* warning = ui::make<QLabel>(
      this, "标签_警告",
      QStringLiteral("只有管理员才具有删除用户的权限,为了保证系统数据安全，请勿随意除用户！"));
  warning->setGeometry(30, 82, 300, 44);
  warning->setWordWrap(true);
  QPalette p = warning->palette();
  p.setColor(QPalette::WindowText, Qt::red);
  warning->setPalette(p);
  auto* ok = ui::make<QPushButton>(this, kOkButton, QStringLiteral("确定(&O)"));
  ok->setGeometry(140, 154, 90, 28);
  auto* cancel = ui::make<QPushButton>(this, kCancelButton, QStringLiteral("取消(&X)"));
  cancel->setGeometry(240, 154, 90, 28);
  // Keeps Enter in the combo box from pressing one of the buttons, the deleting one included.
  for (QPushButton* b : {ok, cancel}) b->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &DeleteUserWindow::delete_user);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  fill_combo_from_table(this, users_, QStringLiteral("用户"), QStringLiteral("姓名"), QString(),
                        false);
}

void DeleteUserWindow::delete_user() {
  const QString name = users_->currentText();
  // Tested before the question and before any database access. The box is editable, so leaving
  // this name out of the list would not be enough.
  if (name == QString::fromUtf8(kAdministratorName)) {
    information(this, QStringLiteral("管理员不能被删除，请重新选择！"));
    return;
  }
  if (ui::message_box(QStringLiteral("你确定要删除用户【") + name + QStringLiteral("】吗？"),
                      ui::Buttons::YesNo, ui::Icon::Information, QStringLiteral("信息提示"),
                      this) != ui::Answer::Yes)
    return;
  db::Connection* connection = database_handles().connection;
  if (!connection) return;
  QString error;
  if (!delete_user_account(*connection, name, &error)) {
    information(this, QStringLiteral("删除失败！\r\n") + error);
    return;
  }
  // A name that was typed may not be in the list; findText then gives -1 and there is nothing to
  // remove.
  const int index = users_->findText(name);
  if (index >= 0) users_->removeItem(index);
  information(this, QStringLiteral("删除成功！"));
}
