#include "consumables/item_lists.h"

#include <QLineEdit>
#include <QTreeWidget>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompts.h"

void fill_item_category_tree(QTreeWidget* tree) {
  tree->clear();
  auto* root = new QTreeWidgetItem(tree, {QStringLiteral("分类列表")});
  db::Recordset* rs = database_handles().scratch_recordset;
  if (rs && open_checked(*rs, QStringLiteral("select 名称 from 商品类别 order by ID"))) {
    for (; !rs->eof(); rs->moveNext()) new QTreeWidgetItem(root, {rs->text(0)});
    rs->close();
  }
  root->setExpanded(true);
}

void list_items_of_category(QWidget* window, QTableWidget* grid, const QString& category) {
  QString sql = QStringLiteral("select ID,编号,名称,分类,规格,单位,均价,库存,备注 From 商品 ");
  if (!category.isEmpty()) sql += QStringLiteral("where 分类=") + quote_sql_text(category);
  fill_item_grid(window, grid, sql + QStringLiteral("  order by 编号"));
}

bool find_items(QWidget* window, QTableWidget* grid, const QString& column, QLineEdit* box,
                const QString& empty_message) {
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
