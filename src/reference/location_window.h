#pragma once
// "基础数据-[存放地点]": the tree of storage locations (add beside or below, rename a leaf,
// delete an unused one) and the location picker of the asset card, the transfer, the asset
// query and the batch-modify windows. A location is referred to elsewhere by its path only.

#include <QDialog>
#include <QString>

class QAction;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace db {
class Recordset;
}

class LocationWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kTree[] = "树型框1";
  static constexpr char kToolbar[] = "工具条1";
  static constexpr char kStatusBar[] = "状态条1";
  static constexpr char kAddSibling[] = "添加同级";
  static constexpr char kAddChild[] = "添加下级";
  static constexpr char kRename[] = "编辑地点";
  static constexpr char kDelete[] = "删除地点";
  static constexpr char kPick[] = "选择地点";
  static constexpr char kLeave[] = "离开";

  explicit LocationWindow(QWidget* parent = nullptr);
  ~LocationWindow() override;

  QTreeWidget* tree() const { return tree_; }
  // The toolbar button of that caption (index 4 is the separator).
  QAction* toolbar_action(const char* caption) const;
  // A toolbar click, by the button's caption.
  void dispatch_toolbar(const QString& caption);

  void add_sibling_location();
  void add_child_location();
  void rename_location();
  void delete_location();
  // Writes the selected location's path into the first open target and closes; false (and
  // the window stays) when no target is open.
  bool pick_location();

 private:
  void expand_location_item(QTreeWidgetItem* item);
  void add_location(QTreeWidgetItem* parent_item);
  bool item_has_children(QTreeWidgetItem* item) const;

  QTreeWidget* tree_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  db::Recordset* walk_ = nullptr;
};

// The rename of a location row and, when `rewrite_paths`, of the stored paths equal to
// old_path (固定资产 and 资产调拨), all or nothing. False with the database's text in *error.
bool rename_location_row(int location_id, const QString& new_name, bool rewrite_paths,
                         const QString& old_path, const QString& new_path, QString* error);
