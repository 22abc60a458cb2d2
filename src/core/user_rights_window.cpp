/*
 * Shows the users' rights as a grid of ticks and writes them back on 确定. The constructor builds
 * the widgets and calls fill_grid, which turns each loaded UserRights into a row. ticked_rights
 * does the reverse, and save passes its result to save_user_rights. The grid is the only store
 * between load and save, so both directions must agree on the column of each right.
 */
#include "core/user_rights_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "core/app_state.h"
#include "core/database_errors.h"
#include "core/notice_popup_window.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"

UserRightsWindow::UserRightsWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("UserRightsWindow"));
  setWindowTitle(QStringLiteral("权限管理"));
  setFixedSize(760, 400);
  grid_ = ui::make<QTableWidget>(this, kGrid);
  grid_->setGeometry(10, 10, 740, 310);
  // Column 0 is the narrow fixed one, then the name, then the rights: 1 + 1 + 8 = 10 columns, with
  // right i in column 2 + i.
  grid_->setColumnCount(kNameColumn + 1 + kRightsCount);
  QStringList headings{QString(), QStringLiteral("姓名")};
  for (const RightsColumn& c : kRightsColumns) headings << QString::fromUtf8(c.heading);
  grid_->setHorizontalHeaderLabels(headings);
  grid_->verticalHeader()->hide();
  grid_->setColumnWidth(0, 14);
  grid_->setColumnWidth(kNameColumn, 110);
  for (int i = 0; i < kRightsCount; ++i) grid_->setColumnWidth(kNameColumn + 1 + i, 72);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // This stops text editing only; the ticks still change by click, because their items are user
  // checkable.
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);

  auto* hint = ui::make<QLabel>(
      this, "标签_提示", QStringLiteral("提示：选中项目代表赋予权限，未选中项目代表不赋予权限。"));
  hint->setGeometry(12, 330, 500, 22);
  auto* ok = ui::make<QPushButton>(this, kOkButton, QStringLiteral("确定(&O)"));
  ok->setGeometry(560, 360, 90, 28);
  auto* cancel = ui::make<QPushButton>(this, kCancelButton, QStringLiteral("取消(&X)"));
  cancel->setGeometry(660, 360, 90, 28);
  // Without this a QDialog would let Enter press one of the buttons.
  for (QPushButton* b : {ok, cancel}) b->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &UserRightsWindow::save);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  fill_grid();
}

// Without a connection, or after a failed load, the grid keeps its headings and has no rows.
void UserRightsWindow::fill_grid() {
  db::Connection* connection = database_handles().connection;
  if (!connection) return;
  std::vector<UserRights> users;
  QString error;
  if (!load_user_rights(*connection, &users, &error)) {
    report_database_error(error);
    return;
  }
  // The rows must exist before setItem, which needs a valid row and column.
  grid_->setRowCount(static_cast<int>(users.size()));
  for (int row = 0; row < grid_->rowCount(); ++row) {
    const UserRights& user = users[row];
    auto* fixed = new QTableWidgetItem;
    fixed->setFlags(Qt::ItemIsEnabled);
    grid_->setItem(row, 0, fixed);
    // The name is the key the rights are written back by: it cannot be edited.
    auto* name = new QTableWidgetItem(user.name);
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grid_->setItem(row, kNameColumn, name);
    for (int i = 0; i < kRightsCount; ++i) {
      auto* tick = new QTableWidgetItem;
      // An item shows a box once it has a check state; the user checkable flag is what lets the
      // operator change it.
      tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      tick->setCheckState(user.granted[i] ? Qt::Checked : Qt::Unchecked);
      grid_->setItem(row, kNameColumn + 1 + i, tick);
    }
  }
}

// Returns every row, changed or not, so a save rewrites the rights of all listed users. It relies
// on fill_grid having put an item in each cell, since the item pointers are used without a test.
std::vector<UserRights> UserRightsWindow::ticked_rights() const {
  std::vector<UserRights> users;
  for (int row = 0; row < grid_->rowCount(); ++row) {
    UserRights user;
    user.name = grid_->item(row, kNameColumn)->text();
    for (int i = 0; i < kRightsCount; ++i)
      user.granted[i] = grid_->item(row, kNameColumn + 1 + i)->checkState() == Qt::Checked;
    users.push_back(user);
  }
  return users;
}

// Only a successful save closes the window with accept.
void UserRightsWindow::save() {
  db::Connection* connection = database_handles().connection;
  if (!connection) return;
  QString error;
  if (!save_user_rights(*connection, ticked_rights(), &error)) {
    // The ticks stay, so the operator can try again or discard them.
    ui::message_box(QStringLiteral("权限保存失败！\r\n") + error, ui::Buttons::Ok,
                    ui::Icon::Warning, QStringLiteral("信息提示"), this);
    return;
  }
  show_notice(QStringLiteral("信息：成功保存！权限设置在用户再次登录系统后生效！"));
  accept();
}
