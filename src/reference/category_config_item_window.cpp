/*
 * Shows the category tree beside a grid of the selected category's configuration items and edits
 * those items in the table 类别配置. Selecting a category reads the grid again through
 * list_config_items, and each grid cell carries its record's id, which rename and delete use as
 * the key. Toolbar clicks reach the methods through dispatch_toolbar by caption. An accepted
 * reordering also reads the grid again, while a rename or a delete changes just the affected cell
 * or row once the database has taken it.
 */
#include "reference/category_config_item_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "reference/config_item_order_window.h"
#include "register/navigation_tree.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

void information(const QString& text) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information, u8("信息提示"));
}

}  // namespace

CategoryConfigItemWindow::CategoryConfigItemWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(u8("分类配置项目设置"));
  resize(600, 440);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  toolbar_ = ui::make<QToolBar>(this, kToolbar);
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // A null entry is a separator; the others serve as the action's text, its object name and the
  // key that dispatch_toolbar compares.
  const char* captions[] = {nullptr, kAdd, kEdit, kDelete, nullptr, kOrder, nullptr, kBack};
  for (const char* caption : captions) {
    if (!caption) {
      toolbar_->addSeparator();
      continue;
    }
    QAction* a = toolbar_->addAction(u8(caption));
    a->setObjectName(u8(caption));
  }
  connect(toolbar_, &QToolBar::actionTriggered, this,
          [this](QAction* a) { dispatch_toolbar(a->text()); });
  layout->addWidget(toolbar_);
  auto* body = new QHBoxLayout;
  tree_ = ui::make<QTreeWidget>(this, kTree);
  tree_->setHeaderHidden(true);
  grid_ = ui::make<QTableWidget>(this, kGrid);
  grid_->setColumnCount(1);
  grid_->setHorizontalHeaderLabels({u8("项目名称")});
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  body->addWidget(tree_, 1);
  body->addWidget(grid_, 1);
  layout->addLayout(body, 1);
  // The handlers are connected, and the grid exists, before the tree is loaded, so a selection
  // made during loading already lists its items.
  connect(tree_, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem* item) { expand_category_item(tree_, item); });
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { list_config_items(); });
  load_category_navigation_tree(tree_);
  list_config_items();
}

QAction* CategoryConfigItemWindow::toolbar_action(const char* caption) const {
  // Finds the action by the object name the constructor gave it; null for a caption that has no
  // button.
  return toolbar_->findChild<QAction*>(u8(caption));
}

void CategoryConfigItemWindow::dispatch_toolbar(const QString& caption) {
  if (caption == u8(kAdd)) add_config_item();
  else if (caption == u8(kEdit)) rename_config_item();
  else if (caption == u8(kDelete)) delete_config_item();
  else if (caption == u8(kOrder)) open_config_item_order();
  else if (caption == u8(kBack)) reject();
}

QString CategoryConfigItemWindow::selected_category() const {
  // The item's first-column text is the value compared with and stored in lbcode, so changing how
  // the tree labels its items would break the queries here.
  QTreeWidgetItem* item = tree_->currentItem();
  return item ? item->text(0) : QString();
}

void CategoryConfigItemWindow::list_config_items() {
  // With no current item the grid keeps what it shows.
  if (!tree_->currentItem()) return;
  db::Recordset rs(database_handles().connection);
  if (!open_checked(rs, QStringLiteral("select * from 类别配置 where lbcode=") +
                            quote_sql_text(selected_category()) + QStringLiteral(" order by wz asc")))
    return;
  // Cleared only after the query has opened, so a failed one leaves the previous list in place.
  grid_->setRowCount(0);
  for (; !rs.eof(); rs.moveNext()) {
    const int r = grid_->rowCount();
    grid_->insertRow(r);
    auto* cell = new QTableWidgetItem(rs.text(QStringLiteral("itemname")));
    // The id identifies the record in later updates and deletes, whatever its name has become.
    cell->setData(Qt::UserRole, rs.integer(QStringLiteral("id")));
    grid_->setItem(r, 0, cell);
  }
  rs.close();
}

void CategoryConfigItemWindow::add_config_item() {
  if (!tree_->currentItem()) return information(u8("请选择一个资产分类。"));
  const QString category = selected_category();
  // Every item of one run takes the same place: the list is not read again in between.
  const int place = grid_->rowCount() + 1;
  db::Connection* c = database_handles().connection;
  // Goes on until the operator declines to continue, no name comes back or an insert fails. With
  // three rows listed at the start, each insert of the run gets place 4.
  for (;;) {
    const std::optional<QString> name = ui::input_box(
        u8("请输入分类【") + category + u8("】下的新配置项目"), u8("登记新配置项目"), QString(), this);
    if (!name) return;
    if (!c->execute(QStringLiteral("insert into 类别配置 (lbcode,itemname,wz) values (") +
                    quote_sql_text(category) + u',' + quote_sql_text(*name) + u',' +
                    QString::number(place) + u')'))
      return information(u8("保存失败！") + QStringLiteral("\r\n") + c->lastError());
    if (ui::message_box(u8("是否继续添加？"), ui::Buttons::YesNo, ui::Icon::Question) !=
        ui::Answer::Yes)
      break;
  }
  list_config_items();
}

void CategoryConfigItemWindow::rename_config_item() {
  // currentRow is -1 when there is no current cell.
  QTableWidgetItem* cell = grid_->currentRow() >= 0 ? grid_->item(grid_->currentRow(), 0) : nullptr;
  if (!cell) return information(u8("请选择一个项目名称。"));
  const std::optional<QString> name =
      ui::input_box(u8("请输入分类【") + selected_category() + u8("】下配置项目名称"),
                    u8("编辑配置项目"), cell->text(), this);
  if (!name) return;
  db::Connection* c = database_handles().connection;
  if (!c->execute(QStringLiteral("update 类别配置 set itemname=") + quote_sql_text(*name) +
                  QStringLiteral(" where id=") +
                  QString::number(cell->data(Qt::UserRole).toLongLong())))
    return information(u8("保存失败！") + QStringLiteral("\r\n") + c->lastError());
  // The list is ordered by wz, not by name, so the row keeps its position and needs no new query.
  cell->setText(*name);
}

void CategoryConfigItemWindow::delete_config_item() {
  const int row = grid_->currentRow();
  QTableWidgetItem* cell = row >= 0 ? grid_->item(row, 0) : nullptr;
  if (!cell) return;
  if (ui::message_box(u8("删除选中项目吗？"), ui::Buttons::YesNo, ui::Icon::Question) !=
      ui::Answer::Yes)
    return;
  db::Connection* c = database_handles().connection;
  if (!c->execute(QStringLiteral("Delete from 类别配置 where id=") +
                  QString::number(cell->data(Qt::UserRole).toLongLong())))
    return information(u8("操作失败！") + QStringLiteral("\r\n") + c->lastError());
  // Reached only when the delete statement succeeded, so the grid doesn't drop a row the table
  // still has.
  grid_->removeRow(row);
}

void CategoryConfigItemWindow::open_config_item_order() {
  if (!tree_->currentItem()) return information(u8("请选择一个资产分类。"));
  ConfigItemOrderWindow order(grid_, this);
  // Accepted is taken as the sign that the places have changed; another result skips the new
  // query.
  if (ui::open_modal(&order) == QDialog::Accepted) list_config_items();
}
