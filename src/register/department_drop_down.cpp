/*
 * Builds a department tree that floats over a page and reports the path of the chosen department.
 * make_department_drop_down creates it empty and wires its signals; load_department_drop_down
 * fills in the root and top level, and deeper levels are read on expansion.
 */
#include "register/department_drop_down.h"

#include <QAbstractButton>
#include <QTreeWidget>

#include <algorithm>

#include "core/app_state.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "register/navigation_tree.h"

QTreeWidget* make_department_drop_down(QWidget* page, const char* name, QWidget* box,
                                       QAbstractButton* button,
                                       std::function<void(const QString&)> picked) {
  auto* tree = ui::make<QTreeWidget>(page, name);
  tree->setHeaderHidden(true);
  tree->hide();
  QObject::connect(button, &QAbstractButton::clicked, tree, [tree, page, box] {
    // `box` must lie inside `page` for mapTo to work. The place is worked out at each click, so it
    // follows layout changes. On a page 800 wide, a box at x 700 leaves 92, so the width becomes
    // 180 and the tree moves left to 620.
    const QPoint at = box->mapTo(page, QPoint(0, box->height()));
    const int width = std::max(180, std::min(320, page->width() - at.x() - 8));
    const int height = std::max(120, std::min(240, page->height() - at.y() - 8));
    tree->setGeometry(std::min(at.x(), std::max(0, page->width() - width)), at.y(), width, height);
    tree->setVisible(!tree->isVisible());
    tree->raise();
  });
  QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [tree](QTreeWidgetItem* item) {
    if (tree_item_kind(item) != TreeItemKind::Department) return;
    // Old children are deleted before loading, so expanding again shows current departments
    // without duplicates.
    qDeleteAll(item->takeChildren());
    db::Recordset rs(database_handles().connection);
    load_department_subtree(rs, tree, QString::number(tree_item_data(item)), item);
  });
  QObject::connect(tree, &QTreeWidget::currentItemChanged, tree,
                   [tree, picked = std::move(picked)](QTreeWidgetItem* item) {
                     // The item is null when the tree loses its current item, for instance while
                     // being cleared.
                     if (item && item != tree->topLevelItem(0) && picked)
                       picked(build_department_path(tree, item));
                   });
  QObject::connect(tree, &QTreeWidget::itemDoubleClicked, tree, [tree] { tree->hide(); });
  return tree;
}

void load_department_drop_down(QTreeWidget* tree, const QString& root_text) {
  tree->clear();
  QTreeWidgetItem* root = add_tree_item(tree, nullptr, root_text, 20, 20, 0, TreeItemKind::Root);
  db::Recordset rs(database_handles().connection);
  load_department_subtree(rs, tree, QStringLiteral("0"), root);
}
