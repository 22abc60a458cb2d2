#pragma once
// "固定资产批量借出": collects assets with their loan details in a grid and lends them all at
// once, each row in a transaction of its own. Modeless over the main window; the main list's
// modify command feeds it asset numbers while it is open.

#include <QDialog>

#include "movements/loan_records.h"
#include "reference/picker_targets.h"
#include "register/asset_commands.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTableWidget;

class BatchLendWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kNumberToAdd = kBatchLendNumberBox;
  static constexpr char kNumber[] = "编辑框编号";
  static constexpr char kName[] = "编辑框名称";
  static constexpr char kSpec[] = "编辑框规格型号";
  static constexpr char kAssetQuantity[] = "编辑框数量";
  static constexpr const char* kBorrowingDepartment = picker::kBorrowingDepartmentCombo;
  static constexpr char kBorrower[] = "组合框_借用人";
  static constexpr char kLendingDepartment[] = "编辑框_借出部门";
  static constexpr char kLender[] = "编辑框_借出人";
  static constexpr char kApprover[] = "编辑框_批准人";
  static constexpr char kLendDate[] = "日期框_借出日期";
  static constexpr char kDueDate[] = "日期框_拟还日期";
  static constexpr char kQuantity[] = "编辑框_借用数量";
  static constexpr char kRemark[] = "编辑框_备注";
  static constexpr char kGrid[] = "表格借出";
  static constexpr char kPickAssetButton[] = "按钮2";
  static constexpr char kAddButton[] = "按钮加入";
  static constexpr char kLendButton[] = "按钮确定借出";
  static constexpr char kCloseButton[] = "按钮离开";
  static constexpr char kPickDepartmentButton[] = "按钮1";

  explicit BatchLendWindow(QWidget* parent = nullptr);
  ~BatchLendWindow() override;

  // Loads the active asset numbered in 编辑框加入编号 into 资产信息; false (after its box) when
  // none. An empty box does nothing.
  bool load_asset_into_batch_loan_form();
  // Enter in 编辑框加入编号: the load, then 加入.
  void load_and_add();
  // 加入: loads a number still waiting in 编辑框加入编号 first, then checks and appends a row.
  void add_asset_to_batch_loan_list();
  // 确定借出.
  void lend_all();
  // A double-click on a data row.
  void remove_row(int row);

  static bool is_asset_on_loan(const QString& asset_number);
  bool is_asset_in_batch_loan_list(const QString& asset_number) const;
  QTableWidget* grid() const { return grid_; }

 private:
  void add_loaded_asset();
  void refill_borrowers(const QString& department);
  void refuse(const QString& text, QWidget* focus);
  LoanEntry row_entry(int row) const;

  QLineEdit* to_add_ = nullptr;
  QLineEdit* number_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* spec_ = nullptr;
  QLineEdit* asset_quantity_ = nullptr;
  QComboBox* borrowing_department_ = nullptr;
  QComboBox* borrower_ = nullptr;
  QLineEdit* lending_department_ = nullptr;
  QLineEdit* lender_ = nullptr;
  QLineEdit* approver_ = nullptr;
  QDateEdit* lend_date_ = nullptr;
  QDateEdit* due_date_ = nullptr;
  QLineEdit* quantity_ = nullptr;
  QLineEdit* remark_ = nullptr;
  QTableWidget* grid_ = nullptr;
};
