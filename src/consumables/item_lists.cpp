/*
 * Builds and fills the category tree and item grid that the item windows share.
 * add_item_list_panel lays out the controls and ties the finds to the caller's callbacks; the
 * other functions get the tree, grid or box handed to them and keep no state of their own. Both
 * ways of listing, by category and by search text, end in fill_item_grid with a query of nine
 * fields starting with ID, so the grid is replaced by the latest listing.
 */
#include "consumables/item_lists.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"

ItemListPanel add_item_list_panel(QWidget* window, QVBoxLayout* column,
                                  const std::function<void()>& find_by_name,
                                  const std::function<void()>& find_by_code) {
  // The struct only carries pointers back to the caller. The widgets are created on the window or
  // the splitter, and the layouts are added to the caller's column.
  ItemListPanel p;
  p.finds = new QGridLayout;
  p.name = ui::make<QLineEdit>(window, kItemNameBox);
  p.code = ui::make<QLineEdit>(window, kItemCodeBox);
  p.name_find = ui::make<QPushButton>(window, kItemNameFind, QStringLiteral("查找"));
  p.code_find = ui::make<QPushButton>(window, kItemCodeFind, QStringLiteral("查找"));
  // An auto-default button in a dialog is also clicked by Enter. Without this, Enter in a box
  // could press a button besides running the find tied to returnPressed.
  for (QPushButton* b : {p.name_find, p.code_find}) b->setAutoDefault(false);
  p.finds->addWidget(ui::make<QLabel>(window, "标签1", QStringLiteral("名称：")), 0, 0);
  p.finds->addWidget(p.name, 0, 1);
  p.finds->addWidget(p.name_find, 0, 2);
  p.finds->addWidget(ui::make<QLabel>(window, "标签2", QStringLiteral("编号：")), 0, 3);
  p.finds->addWidget(p.code, 0, 4);
  p.finds->addWidget(p.code_find, 0, 5);
  p.finds->setColumnStretch(1, 1);
  p.finds->setColumnStretch(4, 1);
  column->addLayout(p.finds);

  auto* split = new QSplitter(window);
  p.tree = ui::make<QTreeWidget>(split, kItemTree);
  p.tree->setHeaderHidden(true);
  p.grid = ui::make<QTableWidget>(split, kItemGrid);
  p.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  p.grid->setSelectionMode(QAbstractItemView::SingleSelection);
  // Nine columns for the nine fields of the queries below. The first label is empty because that
  // column holds the ID.
  p.grid->setColumnCount(9);
  p.grid->setHorizontalHeaderLabels({QString(), QStringLiteral("编号"), QStringLiteral("名称"),
                                     QStringLiteral("分类"), QStringLiteral("规格"),
                                     QStringLiteral("单位"), QStringLiteral("均价"),
                                     QStringLiteral("当前库存"), QStringLiteral("备注")});
  p.grid->verticalHeader()->hide();
  // The name takes the spare width, so that it shows whole.
  p.grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 4);
  split->setSizes({140, 760});
  column->addWidget(split, 1);

  // The window is the context object of the connections, so they end with it and a callback that
  // captures the window is not run after it is gone.
  QObject::connect(p.name_find, &QPushButton::clicked, window, find_by_name);
  QObject::connect(p.name, &QLineEdit::returnPressed, window, find_by_name);
  QObject::connect(p.code_find, &QPushButton::clicked, window, find_by_code);
  QObject::connect(p.code, &QLineEdit::returnPressed, window, find_by_code);
  return p;
}

// The root is created before the query runs, so the tree has a top-level item even when the
// recordset is missing or the query fails. ItemPickerWindow::showEvent relies on that when it
// takes topLevelItem(0) without a test.
void fill_item_category_tree(QTreeWidget* tree) {
  tree->clear();
  auto* root = new QTreeWidgetItem(tree, {QStringLiteral("分类列表")});
  db::Recordset* rs = database_handles().scratch_recordset;
  if (rs && open_checked(*rs, QStringLiteral("select 名称 from 商品类别 order by ID"))) {
    for (; !rs->eof(); rs->moveNext()) new QTreeWidgetItem(root, {rs->text(0)});
    // The scratch recordset belongs to the shared database handles, so it is closed here and not
    // left open on this table.
    rs->close();
  }
  root->setExpanded(true);
}

void list_items_of_category(QWidget* window, QTableWidget* grid, const QString& category) {
  QString sql = QStringLiteral("select ID,编号,名称,分类,规格,单位,均价,库存,备注 From 商品 ");
  // The condition is added only for a named category; the order clause is appended in both cases
  // and brings its own leading blanks.
  if (!category.isEmpty()) sql += QStringLiteral("where 分类=") + quote_sql_text(category);
  fill_item_grid(window, grid, sql + QStringLiteral("  order by 编号"));
}

bool find_items(QWidget* window, QTableWidget* grid, const QString& column, QLineEdit* box,
                const QString& empty_message) {
  // Trimming serves this test only; the search below takes the untrimmed text. With 笔 in the box
  // the pattern is %笔%, which matches 铅笔 as well as 笔记本.
  if (box->text().trimmed().isEmpty()) {
    ui::message_box(empty_message);
    box->setFocus();
    return false;
  }
  fill_item_grid(window, grid,
                 QStringLiteral("select ID,编号,分类,名称,规格,单位,均价,库存,备注 From 商品  where ") +
                     column + QStringLiteral(" like ") +
                     quote_sql_text(u'%' + box->text() + u'%') + QStringLiteral(" order by 编号"));
  return true;
}
