#pragma once
// "固定资产查询": the user ticks conditions on the register; 确定 turns them into the query the
// main list shows and closes the window. 显示全部 shows every asset again and keeps it open.

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

class AssetQueryWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kRegisterDateCheck[] = "选择框_登记日期";
  static constexpr char kRegisterDateFrom[] = "日期框_登记日期起";
  static constexpr char kRegisterDateTo[] = "日期框_登记日期止";
  static constexpr char kNameCheck[] = "选择框_资产名称";
  static constexpr char kNameBox[] = "编辑框_资产名称";
  static constexpr char kNumberCheck[] = "选择框_资产编号";
  static constexpr char kNumberBox[] = "编辑框_资产编号";
  static constexpr char kDepartmentCheck[] = "选择框_使用部门";
  static constexpr char kDepartmentBox[] = "组合框_使用部门";  // the department picker writes here
  static constexpr char kCategoryCheck[] = "选择框_资产类别";
  static constexpr char kCategoryBox[] = "组合框_资产类别";  // the category picker writes here
  static constexpr char kEntryDateCheck[] = "选择框_入帐日期";
  static constexpr char kEntryDateFrom[] = "日期框_入帐日期起";
  static constexpr char kEntryDateTo[] = "日期框_入帐日期止";
  static constexpr char kSourceCheck[] = "选择框_资产来源";
  static constexpr char kSourceCombo[] = "组合框_资产来源";
  static constexpr char kStateCheck[] = "选择框_使用情况";
  static constexpr char kStateCombo[] = "组合框_使用情况";
  static constexpr char kUserCheck[] = "选择框_使用人";
  static constexpr char kUserCombo[] = "组合框_使用人";
  static constexpr char kModelCheck[] = "选择框_规格型号";
  static constexpr char kModelBox[] = "编辑框_规格型号";
  static constexpr char kLocationCheck[] = "选择框_存放地点";
  static constexpr char kLocationBox[] = "组合框_存放地点";  // the location picker writes here
  static constexpr char kAuditCheck[] = "选择框_审核";
  static constexpr char kAuditCombo[] = "组合框_审核";
  static constexpr char kOkButton[] = "按钮_确定";
  static constexpr char kShowAllButton[] = "按钮_显示全部";
  static constexpr char kCloseButton[] = "按钮_取消";
  static constexpr char kDepartmentPickerButton[] = "按钮1";
  static constexpr char kCategoryPickerButton[] = "按钮_选择类别";
  static constexpr char kLocationPickerButton[] = "按钮_选择地点";
  // The menu keys of the department and location pickers.
  static constexpr char kDepartmentPickerCommand[] = "部门员工";
  static constexpr char kLocationPickerCommand[] = "存放地点";

  explicit AssetQueryWindow(QWidget* parent = nullptr);

  void init_asset_query_window();
  void run_asset_query();
  void show_all_assets();

  // The fragments of the conditions ticked now, in the order of the form.
  QStringList query_fragments() const;
  // The list query for those fragments.
  static QString asset_query_sql(const QStringList& fragments);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool any_condition_ticked() const;
};
