#pragma once
// "部门员工信息": adds an employee (tag "增加") or changes the one of the list's current row
// (tag "修改"), can move the employee's assets to a new department, and prints the résumé.

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;

class EmployeeCardWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kModeAdd[] = "增加";
  static constexpr char kModeModify[] = "修改";
  static constexpr char kTabs[] = "选择夹1";
  static constexpr char kNumberBox[] = "编辑框_编号";
  static constexpr char kNameBox[] = "编辑框_姓名";
  static constexpr char kSexCombo[] = "组合框_性别";
  static constexpr char kBirthBox[] = "日期框_出生年月";
  static constexpr char kDepartmentBox[] = "编辑框_部门名称";
  static constexpr char kDepartmentButton[] = "按钮1";
  static constexpr char kDepartmentTree[] = "树型框1";
  static constexpr char kPhoneBox[] = "编辑框_联系电话";
  static constexpr char kPositionCombo[] = "组合框_职务";
  static constexpr char kHiredBox[] = "日期框_录用时间";
  static constexpr char kIdCardBox[] = "编辑框_身份证号";
  static constexpr char kAddressBox[] = "编辑框_现住所";
  static constexpr char kLeftCheck[] = "选择框_是否离职";
  static constexpr char kFrame[] = "外形框2";
  static constexpr char kResumeBox[] = "编辑框_个人简历";
  static constexpr char kPhotoPathBox[] = "编辑框_图片路径";
  static constexpr char kPhotoButton[] = "按钮2";
  static constexpr char kPhotoBox[] = "图片框1";
  static constexpr char kPrintButton[] = "按钮_打印基本资料";
  static constexpr char kSaveButton[] = "按钮_确定";
  static constexpr char kCloseButton[] = "按钮_取消";

  // `employee_id`: the row that mode "修改" loads.
  EmployeeCardWindow(qint64 employee_id, QWidget* parent = nullptr);

  void init_employee_card();
  void clear_employee_form();
  void save_employee_record();
  void print_employee_resume();
  void choose_employee_photo();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build_basic_page(QWidget* page);
  bool load_employee_into_form();
  QString employee_values_sql(bool for_insert) const;
  void show_photo();

  qint64 employee_id_ = 0;
  QTabWidget* tabs_ = nullptr;
  QLineEdit* number_ = nullptr;
  QLineEdit* name_ = nullptr;
  QComboBox* sex_ = nullptr;
  QDateEdit* birth_ = nullptr;
  QLineEdit* department_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QWidget* frame_ = nullptr;
  QLineEdit* phone_ = nullptr;
  QComboBox* position_ = nullptr;
  QDateEdit* hired_ = nullptr;
  QLineEdit* id_card_ = nullptr;
  QLineEdit* address_ = nullptr;
  QCheckBox* left_ = nullptr;
  QPlainTextEdit* resume_ = nullptr;
  QLineEdit* photo_path_ = nullptr;
  QLabel* photo_ = nullptr;
};

// The stored photo name as a file inside the run folder; "" when it lies outside (or is
// missing), so that no other file is shown or touched.
QString employee_photo_file(const QString& stored);
