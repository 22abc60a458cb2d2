#pragma once
// "固定资产维修查询": the criteria of the repair list (repair date, asset name and number); the
// result replaces the list shown in RepairListWindow.

#include <QDate>
#include <QDialog>

#include "movements/movement_forms.h"
#include "movements/repair_records.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;

class RepairQueryWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kDateCheck[] = "选择框_修理日期";
  static constexpr char kFromDate[] = "日期框_修理日期起";
  static constexpr char kToDate[] = "日期框_修理日期止";
  static constexpr char kNameCheck[] = "选择框_资产名称";
  static constexpr char kNameBox[] = "编辑框_资产名称";
  static constexpr char kNumberCheck[] = "选择框_资产编号";
  static constexpr char kNumberBox[] = "编辑框_资产编号";
  static constexpr const char* kOkButton = movements::kOkButton;
  static constexpr const char* kCancelButton = movements::kCancelButton;

  explicit RepairQueryWindow(QWidget* parent = nullptr);
  ~RepairQueryWindow() override;

  RepairCriteria criteria() const;
  // 按钮_确定.
  void run_repair_query();
  // An end date chosen before the start is pointed out, once while it stays; the query may
  // still run with it.
  void check_end_date();

 private:
  QCheckBox* checks_[3] = {};
  QDateEdit* from_ = nullptr;
  QDateEdit* to_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* number_ = nullptr;
  QDate warned_;
};
