#pragma once
// What the item windows (archive, picker, stock quantities) list alike: the category tree with
// its root "分类列表", the list of a category or of every item, and the finds by name and code.

#include <QString>

class QLineEdit;
class QTableWidget;
class QTreeWidget;
class QWidget;

// The root "分类列表" with one child per category of 商品类别, in table order, expanded.
void fill_item_category_tree(QTreeWidget* tree);

// The items of a category, or every item for an empty one (the tree's root), by 编号.
void list_items_of_category(QWidget* window, QTableWidget* grid, const QString& category);

// Lists the items whose `column` (名称 or 编号) contains the box's text as typed. A box holding
// blanks alone gets `empty_message` and the focus back; false then.
bool find_items(QWidget* window, QTableWidget* grid, const QString& column, QLineEdit* box,
                const QString& empty_message);
