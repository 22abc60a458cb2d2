/*
 * Copies item names and IDs from a table into a list of its own, lets neighbours trade places
 * there, and saves the positions as wz in 类别配置. The table is read once, in the constructor, and
 * not written, so leaving without saving changes nothing. Each entry carries its ID as user data,
 * and this must move with the text because saving pairs IDs with positions.
 */
#include "reference/config_item_order_window.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

}  // namespace

ConfigItemOrderWindow::ConfigItemOrderWindow(QTableWidget* items, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(u8("配置项目排列顺序"));
  auto* layout = new QHBoxLayout(this);
  list_ = ui::make<QListWidget>(this, kList);
  layout->addWidget(list_, 1);
  auto* buttons = new QVBoxLayout;
  const std::pair<const char*, const char*> specs[] = {{kUpButton, "上移"},
                                                       {kDownButton, "下移"},
                                                       {kSaveButton, "保存后退出"},
                                                       {kLeaveButton, "直接离开"}};
  for (const auto& [name, caption] : specs) {
    auto* b = ui::make<QPushButton>(this, name, u8(caption));
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);
  auto button = [this](const char* name) { return ui::control<QPushButton>(this, name); };
  connect(button(kUpButton), &QPushButton::clicked, this, [this] { move_config_item_up(); });
  connect(button(kDownButton), &QPushButton::clicked, this, [this] { move_config_item_down(); });
  connect(button(kSaveButton), &QPushButton::clicked, this, [this] { save_config_item_order(); });
  connect(button(kLeaveButton), &QPushButton::clicked, this, &QDialog::reject);
  // A null table gives an empty list, and rows without a cell in column 0 are left out.
  for (int r = 0; items && r < items->rowCount(); ++r) {
    QTableWidgetItem* cell = items->item(r, 0);
    if (!cell) continue;
    // Passing list_ appends the entry and makes the list its owner.
    auto* entry = new QListWidgetItem(cell->text(), list_);
    entry->setData(Qt::UserRole, cell->data(Qt::UserRole));
  }
}

// Exchanges text and ID between two entries that must both exist, which the two movers ensure. The
// selection follows to b, so repeated clicks carry the same item further.
void ConfigItemOrderWindow::swap_entries(int a, int b) {
  QListWidgetItem* x = list_->item(a);
  QListWidgetItem* y = list_->item(b);
  const QString text = x->text();
  const QVariant data = x->data(Qt::UserRole);
  x->setText(y->text());
  x->setData(Qt::UserRole, y->data(Qt::UserRole));
  y->setText(text);
  y->setData(Qt::UserRole, data);
  list_->setCurrentRow(b);
}

void ConfigItemOrderWindow::move_config_item_up() {
  const int row = list_->currentRow();
  // Row 0 has nowhere to go, and -1 means that nothing is selected.
  if (row > 0) swap_entries(row, row - 1);
}

void ConfigItemOrderWindow::move_config_item_down() {
  const int row = list_->currentRow();
  if (row >= 0 && row < list_->count() - 1) swap_entries(row, row + 1);
}

bool ConfigItemOrderWindow::save_config_item_order() {
  db::Connection* c = database_handles().connection;
  bool ok = c->beginTrans();
  // Three entries get 1, 2 and 3. The test of ok stops at the first failure, so nothing more is
  // written before the rollback.
  for (int i = 0; ok && i < list_->count(); ++i)
    ok = c->execute(QStringLiteral("update 类别配置 set wz=") + QString::number(i + 1) +
                    QStringLiteral(" where ID=") +
                    QString::number(list_->item(i)->data(Qt::UserRole).toLongLong()));
  if (ok) ok = c->commitTrans();
  if (!ok) {
    // Read before the rollback, which could replace the message. If the transaction never began
    // there is nothing to roll back.
    const QString error = c->lastError();
    if (c->inTransaction()) c->rollbackTrans();
    ui::message_box(u8("保存失败！") + QStringLiteral("\r\n") + error, ui::Buttons::Ok,
                    ui::Icon::Information, u8("信息提示"));
    return false;
  }
  accept();
  return true;
}
