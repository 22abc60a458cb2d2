#pragma once
// "基础数据-[部门员工]": the department tree (add, rename with the rewrite of the stored paths,
// delete an unused leaf) beside the employees of the selected department, and the department
// picker of the asset card and of the query, lending, transfer and analysis windows.

#include <QDialog>
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTableWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace db {
class Recordset;
}

class DepartmentEmployeeWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kTree[] = "树型框_部门";
  static constexpr char kToolbar[] = "工具条1";
  static constexpr char kStatusBar[] = "状态条1";
  static constexpr char kEmployeeGrid[] = "表格_职员表";
  static constexpr char kSearchBox[] = "编辑框1";
  static constexpr char kSearchButton[] = "按钮_快速查找";
  static constexpr char kPhotoBox[] = "图片框1";
  static constexpr char kUpdatedTag[] = "已更新";
  // Toolbar captions.
  static constexpr char kManage[] = "部门管理";
  static constexpr char kNewEmployee[] = "新建员工";
  static constexpr char kEditEmployee[] = "编辑员工";
  static constexpr char kDeleteEmployee[] = "删除员工";
  static constexpr char kFindEmployee[] = "查找员工";
  static constexpr char kPrint[] = "打印";
  static constexpr char kPick[] = "选择部门";
  static constexpr char kImport[] = "导入员工";
  static constexpr char kLeave[] = "离开";
  // Popup menu 操作(&S).
  static constexpr char kAddSibling[] = "增加同级部门";
  static constexpr char kAddChild[] = "增加下级部门";
  static constexpr char kRename[] = "修改部门";
  static constexpr char kDelete[] = "删除部门";
  static constexpr char kExit[] = "退出(&X)";

  explicit DepartmentEmployeeWindow(QWidget* parent = nullptr);
  ~DepartmentEmployeeWindow() override;

  QTreeWidget* tree() const { return tree_; }
  QTableWidget* employee_grid() const { return grid_; }
  QMenu* operations_menu() const { return menu_; }
  QAction* toolbar_action(const char* caption) const;
  QString list_sql() const { return list_sql_; }

  void dispatch_department_employee_toolbar(const QString& caption);
  void list_employees_of_department();
  void add_sibling_department();
  void add_child_department();
  void rename_department();
  void delete_department();
  // Writes the selected department's path into the first open target and closes; false when
  // no target is open (or the transfer or loan query asks for no box).
  bool pick_department();

  void search_employees_by_name();
  void delete_ticked_employees();
  // Fills the grid from `sql`, which becomes the list query that 打印 prints unless told not.
  void fill_employee_grid(const QString& sql, bool as_list_query = true);
  void open_employee_card(bool modify);
  void find_employees();
  // The list query as the employee list YGDA, under the organisation's name.
  void print_employee_list();

  void done(int result) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void build_tree();
  void expand_department_node(QTreeWidgetItem* item);
  void add_department(bool as_child);
  void toggle_employee_tick(int row);
  void tick_all(bool ticked);
  void show_employee_photo();
  void mark_updated();

  QTreeWidget* tree_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  QMenu* menu_ = nullptr;
  QLabel* photo_ = nullptr;
  QLineEdit* search_ = nullptr;
  db::Recordset* walk_ = nullptr;
  QString list_sql_;
};
