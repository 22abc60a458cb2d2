#pragma once
// "根据自定义字段查询资产": lists in the main list the assets whose value of one custom field
// matches; it stays open for further queries until 离开.

#include <QDialog>

#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;

class CustomFieldQueryWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kFieldCombo[] = "组合框_字段";
  static constexpr char kValueBox[] = "编辑框1";
  static constexpr char kDateBox[] = "日期框1";
  static constexpr char kRunButton[] = "按钮_确定";
  static constexpr char kLeaveButton[] = "按钮_离开";

  explicit CustomFieldQueryWindow(QWidget* parent = nullptr);

  void load_custom_field_choices();
  void show_query_value_box();
  void run_custom_field_query();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QComboBox* field_combo_ = nullptr;
  QLineEdit* value_box_ = nullptr;
  QDateEdit* date_box_ = nullptr;
};

// The query of the assets not disposed whose custom field `name` of type `type` matches:
// contains the text (1), equals the number (2) or the date (3). nullopt for a type of none of
// these or a number that is none.
std::optional<QString> custom_field_query_sql(const QString& name, int type, const QString& value,
                                              const QDate& date);
