#pragma once
// "分类配置项目设置": the configuration items of a category (the properties every asset of it
// records on the asset card), added, renamed and deleted here and ordered in
// ConfigItemOrderWindow.

#include <QDialog>

class QAction;
class QTableWidget;
class QToolBar;
class QTreeWidget;

class CategoryConfigItemWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kTree[] = "树型框1";
  static constexpr char kGrid[] = "表格_配置";
  static constexpr char kToolbar[] = "工具条1";
  static constexpr char kAdd[] = "添加";
  static constexpr char kEdit[] = "编辑";
  static constexpr char kDelete[] = "删除";
  static constexpr char kOrder[] = "项目排序";
  static constexpr char kBack[] = "返回";

  explicit CategoryConfigItemWindow(QWidget* parent = nullptr);

  QTreeWidget* tree() const { return tree_; }
  QTableWidget* grid() const { return grid_; }
  QAction* toolbar_action(const char* caption) const;
  void dispatch_toolbar(const QString& caption);

  void list_config_items();
  void add_config_item();
  void rename_config_item();
  void delete_config_item();
  void open_config_item_order();

 private:
  QString selected_category() const;

  QTreeWidget* tree_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QToolBar* toolbar_ = nullptr;
};
