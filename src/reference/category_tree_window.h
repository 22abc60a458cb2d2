#pragma once
// "基础数据-[资产类别]": the category tree, the grid of the selected category and those below
// it, and the commands that add, change and delete categories through CategoryEditWindow.
// Closing rebuilds the main window's navigation tree.

#include <QDialog>

#include <functional>

class CategoryEditWindow;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

class CategoryTreeWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kTree[] = "树型框1";
  static constexpr char kGrid[] = "FG_lb";
  static constexpr char kAddSiblingButton[] = "按钮1";
  static constexpr char kAddChildButton[] = "按钮5";
  static constexpr char kDeleteButton[] = "按钮2";
  static constexpr char kEditButton[] = "按钮3";
  static constexpr char kLeaveButton[] = "按钮4";
  static constexpr char kStatusBar[] = "状态条1";

  explicit CategoryTreeWindow(QWidget* parent = nullptr);

  QTreeWidget* tree() const { return tree_; }
  QTableWidget* grid() const { return grid_; }

  void reload_category_tree_window();
  void expand_category_node(QTreeWidgetItem* item);
  void list_categories_of_node();
  void open_category_editor_for_sibling();
  void open_category_editor_for_child();
  void open_category_editor_for_edit();
  void delete_category();

  void done(int result) override;

 private:
  // True when the editor saved.
  bool open_editor(CategoryEditWindow& editor);
  void fill_category_grid(const QString& sql);

  QTreeWidget* tree_ = nullptr;
  QTableWidget* grid_ = nullptr;
  bool renamed_ = false;  // the main list shows category texts that changed
};
