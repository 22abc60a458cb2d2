#pragma once
// "固定资产借出查询" criteria: the loans by lending date, asset name, asset number, lending and
// borrowing department and due date; the result goes to the loan list (window tag "借出查询")
// or, open loans only, to the return window.

#include <QDate>
#include <QDialog>
#include <QString>

#include "movements/movement_forms.h"
#include "reference/picker_targets.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// The ticked criteria; a text criterion with an empty text adds nothing.
struct LoanCriteria {
  bool by_lend_date = false;
  QDate lend_from, lend_to;
  bool by_name = false;
  QString name;
  bool by_number = false;
  QString number;
  bool by_lending_department = false;
  QString lending_department;
  bool by_borrowing_department = false;
  QString borrowing_department;
  bool by_due_date = false;
  QDate due_from, due_to;
};
// The conditions in their order, each a piece of SQL with the texts quoted.
QStringList loan_conditions(const LoanCriteria& c);
// The query of the conditions (open loans only when `open_only`); empty when there is none.
QString loan_query_sql(const QStringList& conditions, bool open_only);

class LoanQueryWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kLendDateCheck[] = "选择框_借出日期";
  static constexpr char kNameCheck[] = "组合框_资产名称";
  static constexpr char kNumberCheck[] = "组合框_资产编号";
  static constexpr char kLendingCheck[] = "组合框_借出部门";
  static constexpr char kBorrowingCheck[] = "组合框_借用部门";
  static constexpr char kDueDateCheck[] = "组合框_拟还日期";
  static constexpr char kNameBox[] = "编辑框_资产名称";
  static constexpr char kNumberBox[] = "编辑框_资产编号";
  static constexpr const char* kLendingBox = picker::kLendingBox;
  static constexpr const char* kBorrowingBox = picker::kBorrowingBox;
  static constexpr const char* kLendingButton = picker::kLendingButton;
  static constexpr const char* kBorrowingButton = picker::kBorrowingButton;
  static constexpr const char* kOkButton = movements::kOkButton;
  static constexpr const char* kCancelButton = movements::kCancelButton;

  explicit LoanQueryWindow(QWidget* parent = nullptr);
  ~LoanQueryWindow() override;

  LoanCriteria criteria() const;
  // 按钮_确定.
  void run_query();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void pick_department(bool lending);

  QCheckBox* checks_[6] = {};
  QDateEdit* lend_from_ = nullptr;
  QDateEdit* lend_to_ = nullptr;
  QDateEdit* due_from_ = nullptr;
  QDateEdit* due_to_ = nullptr;
  QLineEdit* boxes_[4] = {};
  QPushButton* lending_button_ = nullptr;
  QPushButton* borrowing_button_ = nullptr;
};
