#pragma once
// "固定资产调拨查询": the criteria of the transfer list (date, asset name and number, source
// and target department); the result replaces the list shown in TransferListWindow.

#include <QDialog>

#include "movements/movement_forms.h"
#include "movements/transfer_records.h"
#include "reference/picker_targets.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

class TransferQueryWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kDateCheck[] = "选择框_借出日期";
  static constexpr char kFromDate[] = "日期框_借出日期起";
  static constexpr char kToDate[] = "日期框_借出日期止";
  static constexpr char kNameCheck[] = "选择框_资产名称选择框";
  static constexpr char kNameBox[] = "编辑框_资产名称";
  static constexpr char kNumberCheck[] = "选择框_资产编号选择框";
  static constexpr char kNumberBox[] = "编辑框_资产编号";
  static constexpr char kOutCheck[] = "选择框_调出部门选择框";
  static constexpr const char* kOutBox = picker::kTransferOutBox;
  static constexpr const char* kOutButton = picker::kTransferOutButton;
  static constexpr char kInCheck[] = "选择框_调入部门选择框";
  static constexpr const char* kInBox = picker::kTransferInBox;
  static constexpr const char* kInButton = picker::kTransferInButton;
  static constexpr const char* kOkButton = movements::kOkButton;
  static constexpr const char* kCancelButton = movements::kCancelButton;

  explicit TransferQueryWindow(QWidget* parent = nullptr);
  ~TransferQueryWindow() override;

  TransferCriteria criteria() const;
  // 按钮_确定.
  void run_transfer_query();

 private:
  // 按钮_选择调出部门 / 按钮_选择调入部门: the department picker fills the box whose button
  // has the tag "1".
  void pick_department(bool into_target);

  QCheckBox* checks_[5] = {};
  QDateEdit* from_ = nullptr;
  QDateEdit* to_ = nullptr;
  QLineEdit* boxes_[4] = {};  // name, number, source, target
  QPushButton* out_button_ = nullptr;
  QPushButton* in_button_ = nullptr;
};
