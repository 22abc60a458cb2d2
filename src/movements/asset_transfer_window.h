#pragma once
// "固定资产调拨": moves the asset of the main list's current row to another department, and
// optionally to another location and user, keeping a history row in 资产调拨; prints the
// transfer voucher of what is on screen.

#include <QDialog>

#include "movements/movement_forms.h"
#include "movements/transfer_records.h"
#include "reference/picker_targets.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class AssetTransferWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kNumberBox[] = "编辑框_资产编号";
  static constexpr char kNameBox[] = "编辑框_资产名称";
  static constexpr char kDateBox[] = "日期框_调拨日期";
  static constexpr char kApprover[] = "组合框_批准人";
  static constexpr char kFromBox[] = "编辑框_调出部门";
  static constexpr char kToBox[] = "编辑框_调入部门";
  static constexpr char kTreeButton[] = "按钮1";
  static constexpr char kTree[] = "树型框1";
  static constexpr const char* kLocationBox = picker::kLocationCombo;
  static constexpr char kLocationButton[] = "按钮3";
  static constexpr char kUser[] = "组合框_使用人";
  static constexpr char kPrintButton[] = "按钮2";
  static constexpr const char* kOkButton = movements::kOkButton;
  static constexpr const char* kCancelButton = movements::kCancelButton;
  // What the main list shows after a transfer.
  static constexpr char kListAfterTransfer[] =
      " select * from 固定资产 where 清理标志=no order by 资产编号 asc";

  explicit AssetTransferWindow(QWidget* parent = nullptr);
  ~AssetTransferWindow() override;

  // Fills the window for the current row's asset; false (after its box) when it must not open.
  bool prepare_transfer_window();
  // 按钮_确定.
  void transfer_asset();
  // 按钮2.
  void print_transfer_voucher();
  // A click on an item of 树型框1.
  void pick_transfer_department(QTreeWidgetItem* item);
  void expand_transfer_department(QTreeWidgetItem* item);
  // 按钮1: drops the tree down under 编辑框_调入部门.
  void show_department_tree();

  TransferEntry entry() const;
  QTreeWidget* tree() const { return tree_; }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void show_department_path(QTreeWidgetItem* item);

  QLineEdit* number_ = nullptr;
  QLineEdit* name_ = nullptr;
  QDateEdit* date_ = nullptr;
  QComboBox* approver_ = nullptr;
  QLineEdit* from_ = nullptr;
  QLineEdit* to_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QLineEdit* location_ = nullptr;
  QComboBox* user_ = nullptr;
};

// 资产调拨: the command's gate, then the window.
void open_asset_transfer(QWidget* parent);
