/*
 * Shows 资产类别 as a tree beside a grid: expanding a node queries its direct children, and moving the
 * selection refills the grid with the whole branch. The editor commands look up the rows they need
 * by the item's ID, set the editor's tag and input, and only then let open_editor initialise and
 * run it. A saved edit reloads tree and grid, while a deletion removes just the one item. The grid
 * query and the check for use share the scratch recordset, so each closes it after reading.
 */
#include "reference/category_tree_window.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "reference/category_edit_window.h"
#include "reference/category_store.h"
#include "register/asset_list.h"
#include "register/navigation_tree.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

void information(const QString& text) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information);
}

// Column widths are given in twips, 1440 to the inch; at 96 dots per inch 15 make a pixel, so 1500
// becomes 100.
constexpr int kTwipsPerPixel = 15;

}  // namespace

CategoryTreeWindow::CategoryTreeWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(u8("基础数据-[资产类别]"));
  resize(760, 480);
  auto* layout = new QGridLayout(this);
  tree_ = ui::make<QTreeWidget>(this, kTree);
  tree_->setHeaderHidden(true);
  grid_ = ui::make<QTableWidget>(this, kGrid);
  grid_->setColumnCount(4);
  grid_->setHorizontalHeaderLabels({QString(), u8("分类编码"), u8("分类名称"), u8("本类资产编号前缀")});
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->verticalHeader()->hide();
  layout->addWidget(tree_, 0, 0);
  layout->addWidget(grid_, 0, 1);
  layout->setColumnStretch(0, 2);
  layout->setColumnStretch(1, 3);
  auto* buttons = new QHBoxLayout;
  const std::pair<const char*, const char*> specs[] = {
      {kAddSiblingButton, "新增同级分类(&A)"}, {kAddChildButton, "新增下级分类"},
      {kDeleteButton, "删除(&D)"},            {kEditButton, "修改(&E)"},
      {kLeaveButton, "退出(&X)"}};
  for (const auto& [name, caption] : specs) {
    auto* b = ui::make<QPushButton>(this, name, u8(caption));
    // Push buttons in a QDialog are auto-default otherwise, and Return could then press one of
    // them.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons, 1, 0, 1, 2);
  layout->addWidget(ui::make<QStatusBar>(this, kStatusBar), 2, 0, 1, 2);
  auto button = [this](const char* name) { return ui::control<QPushButton>(this, name); };
  connect(button(kAddSiblingButton), &QPushButton::clicked, this,
          [this] { open_category_editor_for_sibling(); });
  connect(button(kAddChildButton), &QPushButton::clicked, this,
          [this] { open_category_editor_for_child(); });
  connect(button(kDeleteButton), &QPushButton::clicked, this, [this] { delete_category(); });
  connect(button(kEditButton), &QPushButton::clicked, this,
          [this] { open_category_editor_for_edit(); });
  connect(button(kLeaveButton), &QPushButton::clicked, this, &QDialog::reject);
  connect(tree_, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem* item) { expand_category_node(item); });
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { list_categories_of_node(); });
  // Comes last because it fills both the tree and the grid, which must exist by now.
  reload_category_tree_window();
}

void CategoryTreeWindow::reload_category_tree_window() {
  load_category_tree_for_base_data(tree_);
  list_categories_of_node();
}

void CategoryTreeWindow::expand_category_node(QTreeWidgetItem* item) {
  // The root is not a category, so its children stay as the reload put them.
  if (!item || tree_item_kind(item) != TreeItemKind::Category) return;
  tree_->setUpdatesEnabled(false);
  // The old children are replaced, not added to, so expanding a node again shows the current rows
  // without duplicates.
  qDeleteAll(item->takeChildren());
  add_category_items(tree_, item,
                     QStringLiteral("select 类别名称,类别编码,ID from 资产类别 where 上级编码=") +
                         quote_sql_text(category_item_code(item)) +
                         QStringLiteral(" order by 类别编码 asc"),
                     true);
  tree_->setUpdatesEnabled(true);
}

void CategoryTreeWindow::list_categories_of_node() {
  QTreeWidgetItem* item = tree_->currentItem();
  // With nothing selected the grid keeps the rows it has.
  if (!item) return;
  if (item == tree_->topLevelItem(0)) {
    fill_category_grid(QStringLiteral("select * from 资产类别 order by 类别编码"));
    return;
  }
  // A code prefix selects the branch because a child's code must begin with its parent's: 01 also
  // brings 0101 and 010102.
  fill_category_grid(QStringLiteral("select * from 资产类别 where ") +
                     prefix_condition(QStringLiteral("类别编码"), category_item_code(item)) +
                     QStringLiteral(" order by 类别编码"));
}

void CategoryTreeWindow::fill_category_grid(const QString& sql) {
  const int widths[] = {250, 1500, 2000, 1500};
  for (int c = 0; c < 4; ++c) grid_->setColumnWidth(c, widths[c] / kTwipsPerPixel);
  // Emptied before the query, so a failed one leaves an empty grid and not the rows of another
  // node.
  grid_->setRowCount(0);
  db::Recordset* rs = database_handles().scratch_recordset;
  if (!open_checked(*rs, sql)) return;
  for (; !rs->eof(); rs->moveNext()) {
    const int r = grid_->rowCount();
    grid_->insertRow(r);
    // The first column shows no text; its cell only carries the row's ID as user data.
    auto* mark = new QTableWidgetItem;
    mark->setData(Qt::UserRole, rs->integer(QStringLiteral("ID")));
    grid_->setItem(r, 0, mark);
    const char* columns[] = {"类别编码", "类别名称", "类别说明"};
    for (int c = 0; c < 3; ++c)
      grid_->setItem(r, c + 1, new QTableWidgetItem(rs->text(u8(columns[c])).trimmed()));
  }
  rs->close();
}

bool CategoryTreeWindow::open_editor(CategoryEditWindow& editor) {
  // Initialisation happens here, so callers must have set the mode tag and the parent or edited
  // row beforehand.
  editor.init_category_editor();
  if (ui::open_modal(&editor) != QDialog::Accepted) return false;
  reload_category_tree_window();
  return true;
}

void CategoryTreeWindow::open_category_editor_for_sibling() {
  QTreeWidgetItem* item = tree_->currentItem();
  WindowHandoff& handoff = window_handoff();
  // The handoff is shared state, so a parent left by an earlier add is wiped first. With no
  // selection, or an item without a parent item, both fields stay empty.
  handoff.parent_category_code.clear();
  handoff.parent_category_name.clear();
  if (item && item->parent()) {
    const std::optional<CategoryRow> parent = read_category_row(tree_item_data(item->parent()));
    if (!parent) return;
    handoff.parent_category_code = parent->code;
    handoff.parent_category_name = parent->name;
  }
  CategoryEditWindow editor(this);
  ui::set_tag(&editor, u8(CategoryEditWindow::kModeAdd));
  open_editor(editor);
}

void CategoryTreeWindow::open_category_editor_for_child() {
  QTreeWidgetItem* item = tree_->currentItem();
  if (!item) {
    ui::message_box(u8("请选中一个分类再新增！"));
    return;
  }
  // The parent by its row: an item's text would cut a name that holds a blank.
  const std::optional<CategoryRow> parent = read_category_row(tree_item_data(item));
  if (!parent) return;
  WindowHandoff& handoff = window_handoff();
  handoff.parent_category_code = parent->code;
  handoff.parent_category_name = parent->name;
  CategoryEditWindow editor(this);
  ui::set_tag(&editor, u8(CategoryEditWindow::kModeAdd));
  open_editor(editor);
}

void CategoryTreeWindow::open_category_editor_for_edit() {
  QTreeWidgetItem* item = tree_->currentItem();
  if (!item) return;
  const std::optional<CategoryRow> row = read_category_row(tree_item_data(item));
  if (!row) return;
  if (grid_->rowCount() > 0) grid_->setCurrentCell(0, 1);
  CategoryEditWindow editor(this);
  ui::set_tag(&editor, u8(CategoryEditWindow::kModeEdit));
  editor.set_edited_category(*row);
  // One saved edit is enough: a later cancelled one does not reset the flag, which done() reads on
  // closing.
  if (open_editor(editor)) renamed_ = true;
}

void CategoryTreeWindow::delete_category() {
  QTreeWidgetItem* item = tree_->currentItem();
  if (item && item->childCount() > 0) {
    information(u8("选中类别有下级类别,不能被删除!"));
    return;
  }
  if (!item) return;
  const std::optional<CategoryRow> row = read_category_row(tree_item_data(item));
  if (!row) return;
  db::Recordset* rs = database_handles().scratch_recordset;
  // Assets refer to a category by its reference text, not its ID, and one match is enough to
  // forbid the deletion.
  if (!open_checked(*rs, QStringLiteral("select top 1 * from 固定资产 where 资产类别=") +
                             quote_sql_text(row->reference_text())))
    return;
  const bool used = !rs->eof();
  rs->close();
  if (used) {
    information(u8("分类已经被使用，不能被删除!"));
    return;
  }
  if (ui::message_box(u8("请确认是否删除该类别?"), ui::Buttons::OkCancel, ui::Icon::Question) !=
      ui::Answer::Ok)
    return;
  QString error;
  if (!delete_category_rows(*row, &error)) {
    ui::message_box(u8("删除失败!") + QStringLiteral("\r\n") + error);
    return;
  }
  // Removed only after the database has agreed, and without a reload, so the other nodes stay
  // expanded.
  delete item;
}

void CategoryTreeWindow::done(int result) {
  QDialog::done(result);
  load_navigation_tree();
  // The main list needs reloading only after a saved edit, and only if it exists and has a query
  // to repeat. The same query is run again, so the operator's filter survives.
  if (renamed_ && main_asset_list() && !asset_list_state().shown_list_sql.isEmpty())
    load_main_asset_list(asset_list_state().shown_list_sql);
  renamed_ = false;
}
