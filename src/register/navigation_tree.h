#pragma once
// The main window's two navigation trees (树型框导航 on "常用导航", 树型框分类导航 on
// "分类导航") and the loaders that the department, location and category windows share.
// Departments, locations and categories load lazily: an item with children gets one
// placeholder child, replaced by the real children when the item is expanded.
//
// Every item carries its data (an integer), its picture and selected picture (indexes into the
// tree's picture list) and its kind in the roles below.

#include <QIcon>
#include <QList>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace db {
class Recordset;
}

inline constexpr char kNavigationTabs[] = "选择夹导航";
inline constexpr char kNavigationTree[] = "树型框导航";
inline constexpr char kCategoryNavigationTree[] = "树型框分类导航";
inline constexpr char kCategoryWindowTree[] = "树型框1";
inline constexpr char kRefreshTreePopupMenu[] = "刷新导航树";

inline constexpr int kItemDataRole = 0x0100;  // Qt::UserRole
inline constexpr int kItemPictureRole = 0x0101;
inline constexpr int kItemSelectedPictureRole = 0x0102;
inline constexpr int kItemKindRole = 0x0103;
inline constexpr int kItemCodeRole = 0x0104;  // a category's 类别编码

enum class TreeItemKind {
  Root,
  Branch,
  CustomBranch,
  Value,
  Department,
  Location,
  CustomChoice,
  Placeholder,
  Category,
};

// Data of a custom choice item.
inline constexpr int kCustomChoiceData = 100;

// The tree's picture list (indexes 0 to 22; the unused ones are empty icons). Offered to the
// other windows' trees that show the same kinds of items.
const QList<QIcon>& navigation_tree_pictures();

QTreeWidgetItem* add_tree_item(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& text,
                               int picture, int selected_picture, int data, TreeItemKind kind);
int tree_item_level(const QTreeWidgetItem* item);  // 1 for a top-level item
int tree_item_data(const QTreeWidgetItem* item);
int tree_item_picture(const QTreeWidgetItem* item);
int tree_item_selected_picture(const QTreeWidgetItem* item);
TreeItemKind tree_item_kind(const QTreeWidgetItem* item);
// A category item's code: kept beside its text, which shows "读取数据..." while a filter loads.
QString category_item_code(const QTreeWidgetItem* item);

// Rebuilds 树型框导航 completely: the root "固定资产", the branches of sources, departments,
// usage states, locations and users, and one branch per text custom field with choices.
void load_navigation_tree(QTreeWidget* tree);
void load_navigation_tree();
// Rebuilds 树型框分类导航 with the top categories.
void load_category_navigation_tree(QTreeWidget* tree);
void load_category_navigation_tree();
// The same for the category window's tree (its top items carry 资产类别.ID as data).
void load_category_tree_for_base_data(QTreeWidget* tree);
void reload_navigation_trees();
// One category item per row of `sql` (名称, 编码[, ID]) under `parent`, with a placeholder when
// the category has sub-categories; the data is the row's ID (id_as_data) or 2.
void add_category_items(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& sql,
                        bool id_as_data = true);

// One item per department whose 上级 is parent_id, under parent_item (nullptr: the tree's top
// level), each with a placeholder when it has sub-departments; then the tree's first item is
// expanded. `recordset` is opened and closed here.
void load_department_subtree(db::Recordset& recordset, QTreeWidget* tree, const QString& parent_id,
                             QTreeWidgetItem* parent_item);
// The same for storage locations; main_tree_pictures gives 22 / 22, else 1 / 0. The fifth
// argument is not used.
void load_location_subtree(db::Recordset& recordset, QTreeWidget* tree, const QString& parent_id,
                           QTreeWidgetItem* parent_item, int ignored, bool main_tree_pictures);
bool department_has_children(db::Recordset& recordset, const QString& department_id);
bool location_has_children(db::Recordset& recordset, const QString& location_id);

// The stored path of a department item ("" for none or the tree's first item): the names from
// below the level-1 item down, joined by "\", without "使用部门" and without spaces.
QString build_department_path(QTreeWidget* tree, QTreeWidgetItem* item);
// The texts from the level-1 item down to `item`, joined by "\", without spaces ("" for none).
QString build_tree_item_path(QTreeWidget* tree, QTreeWidgetItem* item);

// The expand handlers: the real children of a department, location or category item.
void expand_navigation_item(QTreeWidget* tree, QTreeWidgetItem* item);
void expand_category_item(QTreeWidget* tree, QTreeWidgetItem* item);
