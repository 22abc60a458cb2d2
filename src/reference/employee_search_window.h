#pragma once
// "搜索员工记录": lists the employees by one field (equal, not equal, or containing a text).

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;

class EmployeeSearchWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kFieldCombo[] = "字段框";
  static constexpr char kOperatorCombo[] = "条件框";
  static constexpr char kValueBox[] = "条件内容";
  static constexpr char kOkButton[] = "确定";
  static constexpr char kLeaveButton[] = "取消";

  explicit EmployeeSearchWindow(QWidget* parent = nullptr);

  // The SELECT of the chosen field, operator and value; the window closes (accepted) with it.
  void search_employees_by_field();
  QString search_sql() const { return sql_; }

 private:
  QComboBox* field_ = nullptr;
  QComboBox* operator_ = nullptr;
  QLineEdit* value_ = nullptr;
  QString sql_;
};
