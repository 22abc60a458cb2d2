#pragma once
// "固定资产借出": lends one asset, or part of its quantity, to a borrowing department and
// person, and prints the loan voucher of what was saved. The window's tag is "1" once saved.

#include <QDialog>

#include "movements/loan_records.h"
#include "reference/picker_targets.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

class AssetLendWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kNumberBox[] = "编辑框_资产编号";
  static constexpr char kNameBox[] = "编辑框_资产名称";
  static constexpr char kLendDate[] = "日期框_借出日期";
  static constexpr char kLendingDepartment[] = "组合框_借出部门";
  static constexpr char kLender[] = "组合框_借出人";
  static constexpr char kApprover[] = "组合框_批准人";
  static constexpr char kDueDate[] = "拟还日期";
  static constexpr const char* kBorrowingDepartment = picker::kBorrowingDepartmentCombo;
  static constexpr char kBorrower[] = "组合框_借用人";
  static constexpr char kQuantityBox[] = "编辑框_借用数量";
  static constexpr char kRemarkBox[] = "编辑框_备注";
  static constexpr char kSaveButton[] = "按钮_确定";
  static constexpr char kPrintButton[] = "按钮2";
  static constexpr char kPickButton[] = "按钮1";
  static constexpr char kCloseButton[] = "按钮_取消";

  explicit AssetLendWindow(QWidget* parent = nullptr);
  ~AssetLendWindow() override;

  // Loads the active asset of that number into the form; false (after its box) when none.
  bool load_asset_into_loan_form(const QString& asset_number);
  // Enter in 编辑框_资产编号.
  void reload_typed_number();
  // 按钮_确定: the checks, the confirmation, the save.
  void save_loan();
  // 按钮2.
  void print_voucher();

  LoanEntry entry() const;

 private:
  void refill_borrowers(const QString& department);

  QLineEdit* number_ = nullptr;
  QLineEdit* name_ = nullptr;
  QDateEdit* lend_date_ = nullptr;
  QComboBox* lending_department_ = nullptr;
  QComboBox* lender_ = nullptr;
  QComboBox* approver_ = nullptr;
  QDateEdit* due_date_ = nullptr;
  QComboBox* borrowing_department_ = nullptr;
  QComboBox* borrower_ = nullptr;
  QLineEdit* quantity_ = nullptr;
  QLineEdit* remark_ = nullptr;
  QPushButton* save_ = nullptr;
  double asset_quantity_ = 0;
  QString loaded_number_;
};
