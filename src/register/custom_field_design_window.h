#pragma once
// "自定义字段设计": the list of the custom fields with new, change, delete, the choice lists and
// 离开, which brings the report templates in line with the fields before it closes.

#include <QDialog>
#include <QStringList>

class QTableWidget;

class CustomFieldDesignWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kGrid[] = "表格";
  static constexpr char kNewButton[] = "按钮_新建字段";
  static constexpr char kEditButton[] = "按钮_编辑字段";
  static constexpr char kDeleteButton[] = "按钮_删除字段";
  static constexpr char kChoicesButton[] = "按钮_项目列表";
  static constexpr char kLeaveButton[] = "按钮_离开";
  static constexpr char kStatusBar[] = "状态条1";

  explicit CustomFieldDesignWindow(QWidget* parent = nullptr);

  // Fills the grid from the rows of a SELECT on 自定项目; row data = ID.
  void load_custom_field_list(const QString& sql);
  void open_new_field();
  void open_field_editor();
  void delete_custom_field();
  void open_choice_lists();
  void leave();

  QTableWidget* grid() const { return grid_; }
  // The names in the grid, in its order.
  QStringList field_names() const;

 private:
  void open_editor(const char* mode);

  QTableWidget* grid_ = nullptr;
};
