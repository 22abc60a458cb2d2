#pragma once
// "固定资产数据导出": the assets not disposed, narrowed by six optional conditions, written through
// the export template into an Excel workbook, a comma text or a tab text.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QRadioButton;

struct AssetExportConditions;

class AssetExportWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kExcel[] = "单选框_Excel";
  static constexpr char kText[] = "单选框_TXT文件";
  static constexpr char kCsv[] = "单选框_CSV文件";
  static constexpr char kByRegistration[] = "选择框_登记日期";
  static constexpr char kRegisteredFrom[] = "日期框_登记日期起";
  static constexpr char kRegisteredTo[] = "日期框_登记日期止";
  static constexpr char kByBooking[] = "选择框_入帐日期";
  static constexpr char kBookedFrom[] = "日期框_入帐日期起";
  static constexpr char kBookedTo[] = "日期框_入帐日期止";
  static constexpr char kBySource[] = "选择框_资产来源";
  static constexpr char kSource[] = "组合框_资产来源";
  static constexpr char kByState[] = "选择框_使用情况";
  static constexpr char kState[] = "组合框_使用情况";
  static constexpr char kByDepartment[] = "选择框_使用部门";
  static constexpr char kDepartment[] = "组合框_使用部门";
  static constexpr char kByCategory[] = "选择框_资产类别";
  static constexpr char kCategory[] = "组合框_资产类别";
  static constexpr char kOk[] = "按钮_确定";
  static constexpr char kClose[] = "按钮_关闭";

  explicit AssetExportWindow(QWidget* parent = nullptr);

  // 确定: asks for the file and writes it; the outcome is shown. False when nothing was written.
  bool export_assets();
  AssetExportConditions conditions() const;

 private:
  void fill_category_combo(QComboBox* combo);
  void fill_top_department_combo(QComboBox* combo);

  QRadioButton* excel_ = nullptr;
  QRadioButton* text_ = nullptr;
  QRadioButton* csv_ = nullptr;
  QCheckBox* by_registration_ = nullptr;
  QDateEdit* registered_from_ = nullptr;
  QDateEdit* registered_to_ = nullptr;
  QCheckBox* by_booking_ = nullptr;
  QDateEdit* booked_from_ = nullptr;
  QDateEdit* booked_to_ = nullptr;
  QCheckBox* by_source_ = nullptr;
  QComboBox* source_ = nullptr;
  QCheckBox* by_state_ = nullptr;
  QComboBox* state_ = nullptr;
  QCheckBox* by_department_ = nullptr;
  QComboBox* department_ = nullptr;
  QCheckBox* by_category_ = nullptr;
  QComboBox* category_ = nullptr;
};
