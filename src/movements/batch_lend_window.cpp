/*
 * Collects loans in a grid and writes them to the database only at the end. A number is looked up
 * in 固定资产 and fills the asset boxes; add_loaded_asset checks these together with the loan settings
 * and appends a row; lend_all turns the rows back into entries and writes them. The grid is
 * therefore the pending list that the duplicate check, the removal and the writing share, and its
 * column numbers tie these methods together. Closing deletes the window, so it must be created
 * with new.
 */
#include "movements/batch_lend_window.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "reference/department_employee_window.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "movements/movement_forms.h"
#include "platform/db/recordset.h"
#include "platform/text/values.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "register/asset_list.h"

namespace {

// Holds the QDate itself beside the formatted text of a date cell, so that row_entry need not
// parse what is displayed.
constexpr int kDateRole = Qt::UserRole;

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

const QString kInfo = QStringLiteral("信息提示");

// Uses two grid columns, the label at col and the field at col + 1. The label takes its parent
// from the field, which must therefore already have one.
void add_field(QGridLayout* g, int row, int col, const char* label, QWidget* field) {
  g->addWidget(new QLabel(u8(label), field->parentWidget()), row, col);
  g->addWidget(field, row, col + 1);
}

}  // namespace

BatchLendWindow::BatchLendWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("固定资产批量借出"));
  resize(900, 600);
  auto* top = new QVBoxLayout(this);
  auto* hint = ui::make<QPlainTextEdit>(this, "编辑框1");
  hint->setReadOnly(true);
  hint->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  hint->setPlainText(QStringLiteral(
      "提示：\n  1.点“选择”返回主界面选择要借出资产，双击行后返回本界面。  "
      "2.设置好借出信息后点“加入”增加借出到下方表格。\n  3.点“确定借出”将保存本次批量借出操作。"
      "                    4.双击下方借出明细表格可以取消选中资产的借出。 "));
  // The text has three lines of its own, so room for five leaves two for wrapping. There is no
  // vertical scroll bar to reach anything beyond that.
  hint->setFixedHeight(hint->fontMetrics().lineSpacing() * 5 + 12);
  top->addWidget(hint);

  auto* line = new QHBoxLayout;
  to_add_ = ui::make<QLineEdit>(this, kNumberToAdd);
  auto* pick_asset = ui::make<QPushButton>(this, kPickAssetButton, QStringLiteral("选择"));
  auto* add = ui::make<QPushButton>(this, kAddButton, QStringLiteral("加入"));
  auto* lend = ui::make<QPushButton>(this, kLendButton, QStringLiteral("确定借出"));
  auto* close = ui::make<QPushButton>(this, kCloseButton, QStringLiteral("离开(&C)"));
  line->addWidget(new QLabel(QStringLiteral("请输入借出的资产编号："), this));
  line->addWidget(to_add_, 1);
  for (QPushButton* b : {pick_asset, add, lend, close}) {
    // Enter in the number box is meant for returnPressed and load_and_add; an auto-default button
    // would be pressed by the same key.
    b->setAutoDefault(false);
    line->addWidget(b);
  }
  top->addLayout(line);

  auto* info = ui::make<QGroupBox>(this, "资产信息", QStringLiteral("资产信息"));
  auto* ig = new QGridLayout(info);
  number_ = ui::make<QLineEdit>(info, kNumber);
  name_ = ui::make<QLineEdit>(info, kName);
  spec_ = ui::make<QLineEdit>(info, kSpec);
  asset_quantity_ = ui::make<QLineEdit>(info, kAssetQuantity);
  // These four change only through a lookup, so they describe one record. The loan fields below
  // stay editable, even those that the lookup fills in.
  for (QLineEdit* e : {number_, name_, spec_, asset_quantity_}) e->setReadOnly(true);
  add_field(ig, 0, 0, "资产编号：", number_);
  add_field(ig, 0, 2, "资产名称：", name_);
  add_field(ig, 1, 0, "规格型号：", spec_);
  add_field(ig, 1, 2, "资产数量：", asset_quantity_);
  top->addWidget(info);

  auto* loan = ui::make<QGroupBox>(this, "借出信息设置", QStringLiteral("借出信息设置"));
  auto* lg = new QGridLayout(loan);
  borrowing_department_ = ui::make<QComboBox>(loan, kBorrowingDepartment);
  borrowing_department_->setEditable(true);
  auto* pick_department = ui::make<QPushButton>(loan, kPickDepartmentButton, QStringLiteral("选择"));
  pick_department->setAutoDefault(false);
  borrower_ = ui::make<QComboBox>(loan, kBorrower);
  borrower_->setEditable(true);
  lending_department_ = ui::make<QLineEdit>(loan, kLendingDepartment);
  lender_ = ui::make<QLineEdit>(loan, kLender);
  approver_ = ui::make<QLineEdit>(loan, kApprover);
  lend_date_ = movements::make_date_box(loan, kLendDate);
  due_date_ = movements::make_date_box(loan, kDueDate);
  quantity_ = ui::make<QLineEdit>(loan, kQuantity);
  remark_ = ui::make<QLineEdit>(loan, kRemark);
  auto* borrowing = new QHBoxLayout;
  borrowing->addWidget(borrowing_department_, 1);
  borrowing->addWidget(pick_department);
  lg->addWidget(new QLabel(QStringLiteral("借用部门："), loan), 0, 0);
  lg->addLayout(borrowing, 0, 1);
  add_field(lg, 0, 2, "借用人：", borrower_);
  add_field(lg, 1, 0, "借出部门：", lending_department_);
  add_field(lg, 1, 2, "借出人：", lender_);
  add_field(lg, 2, 0, "批准人：", approver_);
  add_field(lg, 2, 2, "借用数量：", quantity_);
  add_field(lg, 3, 0, "借出日期：", lend_date_);
  add_field(lg, 3, 2, "拟还日期：", due_date_);
  add_field(lg, 4, 0, "备注：", remark_);
  top->addWidget(loan);

  grid_ = ui::make<QTableWidget>(this, kGrid);
  grid_->setColumnCount(12);
  // This order fixes the column numbers used elsewhere: 2 is the asset number for the duplicate
  // check, 1 and 7 carry the dates, and row_entry reads 1 to 11. A moved column has to move in
  // add_loaded_asset and row_entry too.
  grid_->setHorizontalHeaderLabels({QString(), u8("借出日期"), u8("资产编号"), u8("资产名称"),
                                    u8("借出部门"), u8("借出人"), u8("批准人"), u8("拟还日期"),
                                    u8("借用部门"), u8("借用数量"), u8("借用人"), u8("备注")});
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(19);
  // Starting widths for the first ten of the twelve columns. Once a row is added, columns 1 to 11
  // are fitted to their contents, so only the 13 of column 0 lasts.
  const int widths[] = {13, 67, 80, 80, 80, 80, 67, 80, 67, 67};
  for (int c = 0; c < 10; ++c) grid_->setColumnWidth(c, widths[c]);
  top->addWidget(grid_, 1);

  connect(to_add_, &QLineEdit::returnPressed, this, &BatchLendWindow::load_and_add);
  connect(add, &QPushButton::clicked, this, &BatchLendWindow::add_asset_to_batch_loan_list);
  connect(lend, &QPushButton::clicked, this, &BatchLendWindow::lend_all);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  // Hides and does not close, because closing would delete the window together with the rows
  // collected so far.
  connect(pick_asset, &QPushButton::clicked, this, &QWidget::hide);
  connect(pick_department, &QPushButton::clicked, this,
          [this] {
    DepartmentEmployeeWindow picker(this);
    ui::open_modal(&picker);
  });
  connect(borrowing_department_, &QComboBox::editTextChanged, this,
          &BatchLendWindow::refill_borrowers);
  connect(grid_, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int) { remove_row(row); });
  setAttribute(Qt::WA_DeleteOnClose);
  to_add_->setFocus();
}

BatchLendWindow::~BatchLendWindow() = default;

// Returns void so that a check can report and leave in a single return statement. A line edit also
// gets its text selected, ready to be typed over; a combo box only gets the focus. The focus
// widget must not be null.
void BatchLendWindow::refuse(const QString& text, QWidget* focus) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information, kInfo);
  if (auto* edit = qobject_cast<QLineEdit*>(focus)) edit->selectAll();
  focus->setFocus();
}

// Looks up the typed number and fills the form, returning true only if exactly one asset matched.
// An empty box gives false without a message. On every false the form keeps the asset loaded
// earlier.
bool BatchLendWindow::load_asset_into_batch_loan_form() {
  const QString number = to_add_->text();
  if (number.isEmpty()) return false;
  db::Recordset rs(database_handles().connection);
  // Assets marked as cleared are left out, so their numbers are reported as not found.
  if (!open_checked(rs, QStringLiteral("select * from 固定资产 where 清理标志=no and 资产编号=") +
                            quote_sql_text(number)))
    return false;
  // No match and several matches are treated alike: two records with the same number give a count
  // of 2 and the same message as 0.
  if (rs.recordCount() != 1) {
    to_add_->selectAll();
    ui::message_box(QStringLiteral("没有找到编号为【") + number + QStringLiteral("】的资产档案"));
    to_add_->setFocus();
    return false;
  }
  // One text serves both quantity boxes, so the loan starts out as the whole stock: an asset with
  // 5 pieces shows 5 in each, and the user lowers the second for a smaller loan.
  const QString quantity = text::number_text(rs.dbl(u8("资产数量")));
  number_->setText(number);
  name_->setText(rs.text(u8("资产名称")));
  spec_->setText(rs.text(u8("规格型号")));
  asset_quantity_->setText(quantity);
  // Lender, lending department and loan quantity are overwritten by each lookup. Borrower,
  // approver, dates and remark are left alone, so they carry over from one asset to the next.
  lender_->setText(rs.text(u8("使用人")));
  quantity_->setText(quantity);
  lending_department_->setText(rs.text(u8("使用部门")));
  return true;
}

void BatchLendWindow::load_and_add() {
  if (load_asset_into_batch_loan_form()) add_loaded_asset();
}

void BatchLendWindow::add_asset_to_batch_loan_list() {
  // A number that arrived from the main list, or was typed, is loaded first: adding the
  // previous asset under it would lend the wrong one.
  if (!to_add_->text().isEmpty() && !load_asset_into_batch_loan_form()) return;
  // With an empty number box this adds the asset already in the form. Right after a successful add
  // that is the same asset again, which the duplicate check then refuses.
  add_loaded_asset();
}

// Asks the database again at the moment of adding, as the status may have changed since the
// lookup. Spaces around the stored status do not matter, and a number without a record counts as
// not on loan.
bool BatchLendWindow::is_asset_on_loan(const QString& asset_number) {
  db::Recordset rs(database_handles().connection);
  if (!open_checked(rs, QStringLiteral("select * from 固定资产 where 资产编号=") +
                            quote_sql_text(asset_number)))
    return false;
  return !rs.eof() && rs.text(u8("使用情况")).trimmed() == u8(kOnLoanUsage);
}

// Compares trimmed texts, so " A1" equals "A1", but upper and lower case differ. The cell can be
// read without a null test because add_loaded_asset puts an item into every column.
bool BatchLendWindow::is_asset_in_batch_loan_list(const QString& asset_number) const {
  for (int r = 0; r < grid_->rowCount(); ++r)
    if (grid_->item(r, 2)->text().trimmed() == asset_number.trimmed()) return true;
  return false;
}

// Runs all the checks before touching the grid, so a refusal leaves the list as it was. An asset
// already lent or already listed is reported before missing loan details. The approver is not
// required; row_entry deals with an empty one.
void BatchLendWindow::add_loaded_asset() {
  const QString n = number_->text();
  if (n.isEmpty()) return refuse(QStringLiteral("请先输入要借出的资产编号！"), to_add_);
  if (is_asset_on_loan(n))
    return refuse(QStringLiteral("资产编号【") + n + QStringLiteral("】已经被借出！不能重复借出！"),
                  to_add_);
  if (is_asset_in_batch_loan_list(n))
    return refuse(QStringLiteral("资产编号【") + n + QStringLiteral("】已经被加入！不能重复加入！"),
                  to_add_);
  if (borrower_->currentText().isEmpty())
    return refuse(QStringLiteral("借用人必须填写！"), borrower_);
  if (borrowing_department_->currentText().isEmpty())
    return refuse(QStringLiteral("借用人部门填写！"), borrowing_department_);
  if (quantity_->text().isEmpty()) return refuse(QStringLiteral("借用数量必须填写！"), quantity_);
  if (lender_->text().isEmpty()) return refuse(QStringLiteral("借出人必须填写！"), lender_);
  // Only tests that the text is a number; the grid keeps it as typed, and lend_all parses it
  // again.
  if (!text::parse_number(quantity_->text()))
    return refuse(QStringLiteral("借用数量必须是数字！"), quantity_);

  const int row = grid_->rowCount();
  grid_->insertRow(row);
  const QString cells[] = {QString(),
                           format_date_ymd(lend_date_->date()),
                           n,
                           name_->text(),
                           lending_department_->text(),
                           lender_->text(),
                           approver_->text(),
                           format_date_ymd(due_date_->date()),
                           borrowing_department_->currentText(),
                           quantity_->text(),
                           borrower_->currentText(),
                           remark_->text()};
  for (int c = 0; c < 12; ++c) grid_->setItem(row, c, new QTableWidgetItem(cells[c]));
  grid_->item(row, 1)->setData(kDateRole, lend_date_->date());
  grid_->item(row, 7)->setData(kDateRole, due_date_->date());
  for (int c = 1; c < 12; ++c) grid_->resizeColumnToContents(c);
  // Clears just the number box; the rest of the form stays for the next asset.
  to_add_->clear();
  to_add_->setFocus();
}

void BatchLendWindow::refill_borrowers(const QString& department) {
  // Clearing the department keeps the names already offered. Any other change of the text, each
  // keystroke included, reloads them.
  if (department.isEmpty()) return;
  fill_combo_from_table(this, borrower_, u8("员工"), u8("姓名"),
                        prefix_condition(u8("部门名称"), department), true);
}

void BatchLendWindow::remove_row(int row) {
  if (row < 0 || row >= grid_->rowCount()) return;
  if (ui::message_box(QStringLiteral("你要删除选中行吗?"), ui::Buttons::YesNo, ui::Icon::Question,
                      kInfo) == ui::Answer::Yes)
    grid_->removeRow(row);
}

// Rebuilds the loan from the cells alone, so later changes in the form do not affect rows already
// added. The dates come from the stored QDate values.
LoanEntry BatchLendWindow::row_entry(int row) const {
  auto cell = [&](int c) { return grid_->item(row, c)->text(); };
  // Puts "." in place of an empty text. Of the four cells read through it, only the approver can
  // be empty, since add_loaded_asset refuses a row without lender, borrowing department or
  // borrower. The remark is passed on empty.
  auto or_dot = [&](int c) { return cell(c).isEmpty() ? QStringLiteral(".") : cell(c); };
  LoanEntry e;
  e.lend_date = grid_->item(row, 1)->data(kDateRole).toDate();
  e.asset_number = cell(2);
  e.asset_name = cell(3);
  e.lending_department = cell(4);
  e.lender = or_dot(5);
  e.approver = or_dot(6);
  e.due_date = grid_->item(row, 7)->data(kDateRole).toDate();
  e.borrowing_department = or_dot(8);
  e.quantity_text = cell(9);
  e.borrower = or_dot(10);
  e.remark = cell(11);
  return e;
}

// Writes the rows one by one and removes each that succeeded. What remains in the grid is exactly
// what failed, so pressing the button again retries only those.
void BatchLendWindow::lend_all() {
  if (grid_->rowCount() == 0) return refuse(QStringLiteral("你没有设置要借出的资产。"), to_add_);
  QString error;
  // Goes from the bottom up because removeRow shifts the rows below it. With three rows going
  // upwards, removing row 0 would turn row 1 into row 0, and the loop would step over it.
  for (int row = grid_->rowCount() - 1; row >= 0; --row) {
    const LoanEntry e = row_entry(row);
    const std::optional<double> quantity = text::parse_number(e.quantity_text);
    if (!quantity) continue;  // refused when added; kept here as a failed row
    // The quantity is passed as a plain number with up to 15 significant digits, not as typed:
    // 2.50 becomes 2.5.
    if (write_loan(e, QString::number(*quantity, 'g', 15), &error)) grid_->removeRow(row);
  }
  // An empty grid is the sign that every loan was written; only then is the main list reloaded and
  // the window closed.
  if (grid_->rowCount() == 0) {
    load_main_asset_list(asset_list_state().shown_list_sql);
    close();
    return;
  }
  ui::message_box(QStringLiteral("有") + QString::number(grid_->rowCount()) +
                      QStringLiteral("条借出记录没有登记成功！\r\n请检查数据。\r\n") + error,
                  ui::Buttons::Ok, ui::Icon::Information, kInfo);
}
