#pragma once
// What the item windows (archive, picker, stock quantities) list alike: the category tree with
// its root "分类列表", the list of a category or of every item, and the finds by name and code.

#include <QString>

#include <functional>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QTableWidget;
class QTreeWidget;
class QWidget;

// The object names every item window gives these controls.
inline constexpr char kItemTree[] = "树型框1";
inline constexpr char kItemGrid[] = "表格_低耗品";
inline constexpr char kItemNameBox[] = "编辑框_名称";
inline constexpr char kItemNameFind[] = "按钮_品名查找";
inline constexpr char kItemCodeBox[] = "编辑框_编号";
inline constexpr char kItemCodeFind[] = "按钮_编号查找";

// The finds by name and code above the category tree beside the item grid (9 columns, the
// first hidden by fill_item_grid), as the three item windows lay them out. Each find runs on
// its button and on Enter in its box.
struct ItemListPanel {
  QGridLayout* finds;  // row 0 holds the finds; a window may add rows below
  QLineEdit* name;
  QLineEdit* code;
  QPushButton* name_find;
  QPushButton* code_find;
  QTreeWidget* tree;
  QTableWidget* grid;
};
ItemListPanel add_item_list_panel(QWidget* window, QVBoxLayout* column,
                                  const std::function<void()>& find_by_name,
                                  const std::function<void()>& find_by_code);

// The root "分类列表" with one child per category of 商品类别, in table order, expanded.
void fill_item_category_tree(QTreeWidget* tree);

// The items of a category, or every item for an empty one (the tree's root), by 编号.
void list_items_of_category(QWidget* window, QTableWidget* grid, const QString& category);

// Lists the items whose `column` (名称 or 编号) contains the box's text as typed. A box holding
// blanks alone gets `empty_message` and the focus back; false then.
bool find_items(QWidget* window, QTableWidget* grid, const QString& column, QLineEdit* box,
                const QString& empty_message);
