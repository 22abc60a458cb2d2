/*
 * Declares the criteria dialog, whose widgets hold the only copy of the input: criteria() takes a
 * snapshot of them and run_disposal_query() acts on it.
 */
#pragma once
// "固定资产清理查询" criteria: the disposed assets by disposal date, name and number; the result
// goes to DisposalListWindow.

#include <QDialog>

#include "movements/disposal_records.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;

class DisposalQueryWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kDateCheck[] = "选择框_清理日期";
  static constexpr char kFromDate[] = "日期框_清理日期起";
  static constexpr char kToDate[] = "日期框_清理日期止";
  static constexpr char kNameCheck[] = "选择框_资产名称";
  static constexpr char kNameBox[] = "编辑框_资产名称";
  static constexpr char kNumberCheck[] = "选择框_资产编号";
  static constexpr char kNumberBox[] = "编辑框_资产编号";
  static constexpr char kOkButton[] = "按钮_确定";
  static constexpr char kCancelButton[] = "按钮_取消";

  explicit DisposalQueryWindow(QWidget* parent = nullptr);
  ~DisposalQueryWindow() override;

  // Copies the values whether ticked or not; the by_ flags tell which of them count.
  DisposalCriteria criteria() const;
  // 按钮_确定.
  void run_disposal_query();

 private:
  // Children of the dialog, which deletes them; the constructor sets all seven before anything
  // reads them.
  QCheckBox* by_date_ = nullptr;
  QCheckBox* by_name_ = nullptr;
  QCheckBox* by_number_ = nullptr;
  QDateEdit* from_ = nullptr;
  QDateEdit* to_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* number_ = nullptr;
};
