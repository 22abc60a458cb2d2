/*
 * Shows the storage locations as a tree, edits them and hands a chosen path to another open
 * window. Toolbar clicks arrive by caption in dispatch_toolbar, which calls the matching method.
 * Each level is read again from the database when its item is expanded, through the recordset
 * walk_ that lives as long as the window. Edits write to the database and adjust the tree item to
 * match. Assets hold a location's path as text, so renaming and deleting have to work with the
 * path as well as the row's ID.
 */
#include "reference/location_window.h"

#include <QAction>
#include <QStatusBar>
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
#include "reference/picker_targets.h"
#include "register/batch_modify_window.h"
#include "register/asset_query_window.h"
#include "register/navigation_tree.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// The order is the priority: when several of these windows are open, the first one listed receives
// the path. Each entry names the control to fill.
constexpr picker::Target kTargets[] = {
    {picker::kAssetCardWindow, picker::kLocationCombo},
    {picker::kAssetTransferWindow, picker::kLocationCombo},
    {picker::kAssetQueryWindow, AssetQueryWindow::kLocationBox},
    {picker::kBatchModifyWindow, BatchModifyWindow::kTextBox},
};
constexpr int kTargetCount = int(std::size(kTargets));

void information(const QString& text, const QString& title = u8("信息提示")) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information, title);
}

}  // namespace

LocationWindow::LocationWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(u8("基础数据-[存放地点]"));
  resize(420, 460);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  toolbar_ = ui::make<QToolBar>(this, kToolbar);
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The caption doubles as object name, which is how toolbar_action finds the button again.
  for (const char* caption : {kAddSibling, kAddChild, kRename, kDelete}) {
    QAction* a = toolbar_->addAction(u8(caption));
    a->setObjectName(u8(caption));
  }
  toolbar_->addSeparator();
  for (const char* caption : {kPick, kLeave}) {
    QAction* a = toolbar_->addAction(u8(caption));
    a->setObjectName(u8(caption));
  }
  connect(toolbar_, &QToolBar::actionTriggered, this,
          [this](QAction* a) { dispatch_toolbar(a->text()); });
  tree_ = ui::make<QTreeWidget>(this, kTree);
  tree_->setHeaderHidden(true);
  layout->addWidget(toolbar_);
  layout->addWidget(tree_, 1);
  layout->addWidget(ui::make<QStatusBar>(this, kStatusBar));

  // Must exist before the first load below and before an item can be expanded, as both read
  // through it.
  walk_ = new db::Recordset(database_handles().connection);
  // Decided once, when the window is built: without an open target there is nothing to pick for.
  toolbar_action(kPick)->setVisible(picker::first_open_target(kTargets, kTargetCount, nullptr));
  // Without the right to edit base data only picking and leaving remain enabled.
  if (!app_context().can_edit_base_data)
    for (const char* caption : {kAddSibling, kAddChild, kRename, kDelete})
      toolbar_action(caption)->setEnabled(false);
  connect(tree_, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem* item) { expand_location_item(item); });
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] { pick_location(); });
  // Parent "0" is the top level, so this loads the roots of the tree.
  load_location_subtree(*walk_, tree_, QStringLiteral("0"), nullptr, 0, false);
}

// The recordset is not handed to a Qt parent, so it is deleted here.
LocationWindow::~LocationWindow() {
  delete walk_;
}

QAction* LocationWindow::toolbar_action(const char* caption) const {
  return toolbar_->findChild<QAction*>(u8(caption));
}

// Compares with the same constants that label the buttons; a caption that matches none of them
// does nothing.
void LocationWindow::dispatch_toolbar(const QString& caption) {
  if (caption == u8(kAddSibling)) add_sibling_location();
  else if (caption == u8(kAddChild)) add_child_location();
  else if (caption == u8(kRename)) rename_location();
  else if (caption == u8(kDelete)) delete_location();
  else if (caption == u8(kPick)) pick_location();
  else if (caption == u8(kLeave)) reject();
}

// Throws the children away and loads them anew, so changes made elsewhere appear on expanding.
// Pointers to the old child items are invalid afterwards.
void LocationWindow::expand_location_item(QTreeWidgetItem* item) {
  if (!item || tree_item_kind(item) != TreeItemKind::Location) return;
  tree_->setUpdatesEnabled(false);
  qDeleteAll(item->takeChildren());
  load_location_subtree(*walk_, tree_, QString::number(tree_item_data(item)), item, 0, false);
  tree_->setUpdatesEnabled(true);
}

// Goes by the items loaded in the tree, not by a query.
bool LocationWindow::item_has_children(QTreeWidgetItem* item) const {
  return item && item->childCount() > 0;
}

// Shared by both add commands; a null parent_item adds at the top of the tree. The database row
// gets the name as typed, while the item shows it without spaces.
void LocationWindow::add_location(QTreeWidgetItem* parent_item) {
  const std::optional<QString> name =
      ui::input_box(u8("请输入新地点名称："), u8("新增存放地点："), QString(), this);
  if (!name) return;
  db::Connection* c = database_handles().connection;
  const int parent_id = tree_item_data(parent_item);
  if (!execute_checked(*c, QStringLiteral("insert into 存放地点 (存放地点,上级) values (") +
                               quote_sql_text(*name) + u',' + QString::number(parent_id) +
                               u')'))
    return;
  // Has to be read straight after the insert, before another one on this connection replaces it.
  const int id = int(c->lastIdentity());
  add_tree_item(tree_, parent_item, QString(*name).remove(u' '), 1, 0, id,
                TreeItemKind::Location);
  // If the parent was collapsed, this triggers expand_location_item, which replaces the item just
  // added with one loaded from the database.
  if (parent_item) parent_item->setExpanded(true);
}

// With nothing selected, or a top-level item selected, the parent is null and the new item goes to
// the top level.
void LocationWindow::add_sibling_location() {
  QTreeWidgetItem* current = tree_->currentItem();
  add_location(current ? current->parent() : nullptr);
}

void LocationWindow::add_child_location() {
  add_location(tree_->currentItem());
}

// One transaction covers up to three updates: the location row, then the paths in the two asset
// tables. The first failure rolls everything back.
bool rename_location_row(int location_id, const QString& new_name, bool rewrite_paths,
                         const QString& old_path, const QString& new_path, QString* error) {
  db::Connection* c = database_handles().connection;
  if (!c->beginTrans()) {
    if (error) *error = c->lastError();
    return false;
  }
  QStringList statements{QStringLiteral("update 存放地点 set 存放地点=") + quote_sql_text(new_name) +
                         QStringLiteral(" where ID=") + QString::number(location_id)};
  // Matches whole paths only, so paths of locations further down would keep the old name. That is
  // why rename_location refuses an item with children.
  if (rewrite_paths)
    for (const char* table : {"固定资产", "资产调拨"})
      statements << QStringLiteral("update ") + u8(table) + QStringLiteral(" set 存放地点=") +
                        quote_sql_text(new_path) + QStringLiteral(" where 存放地点=") +
                        quote_sql_text(old_path);
  for (const QString& sql : statements) {
    if (!c->execute(sql)) {
      // The error text is fetched before the rollback, which could replace it.
      if (error) *error = c->lastError();
      c->rollbackTrans();
      return false;
    }
  }
  if (!c->commitTrans()) {
    if (error) *error = c->lastError();
    c->rollbackTrans();
    return false;
  }
  return true;
}

// Changes the item's text first, because the new path is built from the tree, and puts the old
// text back if the database update fails.
void LocationWindow::rename_location() {
  QTreeWidgetItem* item = tree_->currentItem();
  if (!item) {
    ui::message_box(u8("没有选中要编辑的存放地点！"), ui::Buttons::Ok, ui::Icon::Information);
    return;
  }
  if (item_has_children(item)) {
    ui::message_box(u8("有下级存放地点，不允许编辑！"), ui::Buttons::Ok, ui::Icon::Information);
    return;
  }
  const std::optional<QString> name =
      ui::input_box(u8("请输入部门名称："), u8("存放地点："), item->text(0), this);
  if (!name) return;
  // Taken before setText; afterwards the tree would only yield the new path.
  const QString old_path = build_tree_item_path(tree_, item);
  const QString old_text = item->text(0);
  item->setText(0, QString(*name).remove(u' '));
  const QString new_path = build_tree_item_path(tree_, item);
  // Asked before anything is written, so that the row and the paths change together.
  const bool rewrite =
      ui::message_box(u8("你是否自动更新固定资产表中的存放地点数据?"), ui::Buttons::YesNo,
                      ui::Icon::Information, u8("信息提示")) == ui::Answer::Yes;
  QString error;
  if (!rename_location_row(tree_item_data(item), *name, rewrite, old_path, new_path, &error)) {
    item->setText(0, old_text);
    information(u8("修改失败!") + QStringLiteral("\r\n") + error);
  }
}

// Refuses an item with children or one whose path an asset uses, and asks before deleting.
void LocationWindow::delete_location() {
  QTreeWidgetItem* item = tree_->currentItem();
  if (!item) return;
  if (item_has_children(item)) {
    information(u8("选中地点有下级地点，不允许删除！"));
    return;
  }
  const QString path = build_tree_item_path(tree_, item);
  db::Recordset* rs = database_handles().scratch_recordset;
  // One hit is enough to prove use, hence top 1. The search is by path because assets do not store
  // the location's ID.
  if (!open_checked(*rs, QStringLiteral("select top 1 * from 固定资产 where 存放地点=") +
                             quote_sql_text(path)))
    return;
  // Read and closed before the messages, so the shared recordset is not left open while a dialog
  // waits.
  const bool used = !rs->eof();
  rs->close();
  if (used) {
    information(u8("〖") + path + u8("〗已经使用不允许删除！"));
    return;
  }
  if (ui::message_box(u8("你确定要删除〖") + path + u8("〗吗？"), ui::Buttons::OkCancel,
                      ui::Icon::Question, u8("信息提示")) != ui::Answer::Ok)
    return;
  db::Connection* c = database_handles().connection;
  if (!c->execute(QStringLiteral("delete from 存放地点 where ID=") +
                  QString::number(tree_item_data(item)))) {
    information(u8("删除失败!") + QStringLiteral("\r\n") + c->lastError());
    return;
  }
  // Deleting the item also takes it out of the tree. It comes last, so a refused delete leaves the
  // tree as it was.
  delete item;
}

// Also runs on a double-click, where the result is ignored: with no target open nothing happens
// and the window stays.
bool LocationWindow::pick_location() {
  int index = 0;
  QWidget* target = picker::first_open_target(kTargets, kTargetCount, &index);
  if (!target) return false;
  // The index set by first_open_target selects the control that belongs to the window found.
  picker::write_control_text(target, kTargets[index].control,
                             build_tree_item_path(tree_, tree_->currentItem()));
  accept();
  return true;
}
