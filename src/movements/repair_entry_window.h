#pragma once
// "固定资产维修登记窗口": records one repair of the asset of the main list's current row.

#include <QDialog>

#include "movements/movement_forms.h"
#include "movements/repair_records.h"

class QDateEdit;
class QLineEdit;

class RepairEntryWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kNumberBox[] = "编辑框_资产编号";
  static constexpr char kNameBox[] = "编辑框_资产名称";
  static constexpr char kDateBox[] = "日期框_修理日期";
  static constexpr char kReasonBox[] = "编辑框_修理原因";
  static constexpr char kStateBox[] = "编辑框_修理状况";
  static constexpr char kFeeBox[] = "编辑框_修理费用";
  static constexpr char kRemarkBox[] = "编辑框_备注";
  static constexpr const char* kOkButton = movements::kOkButton;
  static constexpr const char* kCancelButton = movements::kCancelButton;

  explicit RepairEntryWindow(QWidget* parent = nullptr);
  ~RepairEntryWindow() override;

  // Fills the window for the current row's asset; false (after its box) when there is none.
  bool prepare_repair_window();
  // 按钮_确定.
  void register_repair();
  RepairEntry entry() const;

 private:
  QLineEdit* number_ = nullptr;
  QLineEdit* name_ = nullptr;
  QDateEdit* date_ = nullptr;
  QLineEdit* reason_ = nullptr;
  QLineEdit* state_ = nullptr;
  QLineEdit* fee_ = nullptr;
  QLineEdit* remark_ = nullptr;
};

// 资产维修: the command's gate, then the window.
void open_asset_repair(QWidget* parent);
