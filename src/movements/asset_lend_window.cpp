/*
 * Takes one asset through a loan: load it, fill in the borrower, save, print.
 * load_asset_into_loan_form fills the fields and enables the save button only for an asset it
 * found. save_loan gathers the fields with entry, checks them against the open loans, asks for
 * confirmation and writes. The window's tag links saving and printing: "0" after opening or
 * reloading by number, "1" after a save, and print_voucher refuses anything but "1".
 */
#include "movements/asset_lend_window.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

#include "core/app_state.h"
#include "reference/department_employee_window.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "core/notice_popup_window.h"
#include "movements/movement_forms.h"
#include "platform/db/recordset.h"
#include "platform/text/values.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "register/asset_list.h"
#include "reporting/report_manager_window.h"

using movements::make_date_box;
using movements::make_edit_combo;

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

}  // namespace

// Builds the form, connects it and loads the current asset last, because the loading writes into
// nearly all the widgets created before it.
AssetLendWindow::AssetLendWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("固定资产借出"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("请确认您要借出的固定资产："), this), 0, 0, 1, 4);
  number_ = ui::make<QLineEdit>(this, kNumberBox);
  name_ = ui::make<QLineEdit>(this, kNameBox);
  // Only the name is locked; the number stays editable so that another asset can be called up with
  // Enter.
  name_->setReadOnly(true);
  lend_date_ = make_date_box(this, kLendDate);
  lending_department_ = make_edit_combo(this, kLendingDepartment);
  lender_ = make_edit_combo(this, kLender);
  approver_ = make_edit_combo(this, kApprover);
  due_date_ = make_date_box(this, kDueDate);
  borrowing_department_ = make_edit_combo(this, kBorrowingDepartment);
  borrower_ = make_edit_combo(this, kBorrower);
  quantity_ = ui::make<QLineEdit>(this, kQuantityBox);
  remark_ = ui::make<QLineEdit>(this, kRemarkBox);
  auto* pick = ui::make<QPushButton>(this, kPickButton, QStringLiteral("选择"));
  // Room for a department three levels deep beside the pick button.
  for (QComboBox* c : {lending_department_, borrowing_department_}) {
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(20);
  }
  auto* borrowing = new QHBoxLayout;
  borrowing->addWidget(borrowing_department_, 1);
  borrowing->addWidget(pick);

  // Each index i fills one grid row, i + 1, with a left and a right pair. The null field of 借用部门
  // marks the place where the combo and its pick button go in together as a layout.
  const struct {
    const char* label;
    QWidget* field;
  } left[] = {{"资产编号：", number_},       {"借出日期：", lend_date_},
              {"借出人：", lender_},         {"拟还日期：", due_date_},
              {"借用人：", borrower_}},
    right[] = {{"资产名称：", name_},
               {"借出部门：", lending_department_},
               {"批准人：", approver_},
               {"借用部门：", nullptr},
               {"借用数量：", quantity_}};
  for (int i = 0; i < 5; ++i) {
    grid->addWidget(new QLabel(u8(left[i].label), this), i + 1, 0);
    grid->addWidget(left[i].field, i + 1, 1);
    grid->addWidget(new QLabel(u8(right[i].label), this), i + 1, 2);
    if (right[i].field) grid->addWidget(right[i].field, i + 1, 3);
    else grid->addLayout(borrowing, i + 1, 3);
  }
  grid->addWidget(new QLabel(QStringLiteral("备注："), this), 6, 0);
  grid->addWidget(remark_, 6, 1, 1, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  save_ = ui::make<QPushButton>(this, kSaveButton, QStringLiteral("保存(&O)"));
  auto* print = ui::make<QPushButton>(this, kPrintButton, QStringLiteral("打印借出单"));
  auto* close = ui::make<QPushButton>(this, kCloseButton, QStringLiteral("离开(&X)"));
  // Enter in the number box has to load the asset; an auto default button would be pressed by the
  // same key.
  save_->setAutoDefault(false);
  print->setAutoDefault(false);
  close->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(save_);
  buttons->addWidget(print);
  buttons->addWidget(close);
  grid->addLayout(buttons, 7, 0, 1, 4);

  connect(number_, &QLineEdit::returnPressed, this, &AssetLendWindow::reload_typed_number);
  // A number typed but not loaded must not be saved with the previous asset's details.
  connect(number_, &QLineEdit::textEdited, this, [this] { save_->setEnabled(false); });
  // Follows both typing and a text set by code, so a department put into the combo by other code
  // also narrows the list of borrowers.
  connect(borrowing_department_, &QComboBox::editTextChanged, this,
          &AssetLendWindow::refill_borrowers);
  connect(pick, &QPushButton::clicked, this,
          [this] {
    DepartmentEmployeeWindow picker(this);
    ui::open_modal(&picker);
  });
  connect(save_, &QPushButton::clicked, this, &AssetLendWindow::save_loan);
  connect(print, &QPushButton::clicked, this, &AssetLendWindow::print_voucher);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  // "0" means nothing saved yet, so printing is refused until save_loan sets "1".
  ui::set_tag(this, QStringLiteral("0"));
  load_asset_into_loan_form(current_asset_text(u8(kAssetNumberField)));
}

AssetLendWindow::~AssetLendWindow() = default;

// On success it replaces the asset's details and the lists of people; on failure the fields stay
// as they were and only the save button is switched off. The tag is left to the callers.
bool AssetLendWindow::load_asset_into_loan_form(const QString& number) {
  db::Recordset rs(database_handles().connection);
  const QString sql = QStringLiteral("select * from 固定资产 where 清理标志=no  and 资产编号=") +
                      quote_sql_text(number);
  bool found = false;
  // Exactly one row counts as found: no match, several matches and a failed query all end in the
  // message below.
  if (open_checked(rs, sql) && rs.recordCount() == 1) {
    found = true;
    number_->setText(number);
    name_->setText(rs.text(u8("资产名称")));
    lending_department_->setEditText(rs.text(u8("使用部门")));
    lender_->setEditText(rs.text(u8("使用人")));
    // The limit for the checks is the whole part, while the box shows two decimals: 12.75 gives 12
    // for asset_quantity_ and "12.75" as the proposed quantity.
    asset_quantity_ = std::trunc(rs.dbl(u8("资产数量")));
    quantity_->setText(QString::number(rs.dbl(u8("资产数量")), 'f', 2));
    // Lender and approver are taken from the lending department just set; the borrower list starts
    // with the whole staff, as no borrowing department has been read.
    const QString same_department =
        QStringLiteral("部门名称=") + quote_sql_text(lending_department_->currentText());
    fill_combo_from_table(this, lender_, u8("员工"), u8("姓名"), same_department, true);
    fill_combo_from_table(this, approver_, u8("员工"), u8("姓名"), same_department, true);
    fill_combo_from_table(this, borrower_, u8("员工"), u8("姓名"), QString(), false);
    loaded_number_ = number;
  }
  rs.close();
  // Switches the button back on after a typed number has been loaded, and off when none was found.
  save_->setEnabled(found);
  if (!found)
    ui::message_box(QStringLiteral("没有找到编号为【") + number_->text() +
                    QStringLiteral("】的资产"));
  return found;
}

// Handles Enter in the number box. The tag goes back to "0" because the earlier save does not
// belong to the asset now shown, and the selected text lets the next number overwrite this one.
void AssetLendWindow::reload_typed_number() {
  load_asset_into_loan_form(number_->text());
  ui::set_tag(this, QStringLiteral("0"));
  number_->selectAll();
  number_->setFocus();
}

// Runs at each change of the department text. An empty department keeps the present list;
// otherwise the condition is built by prefix on 部门名称.
void AssetLendWindow::refill_borrowers(const QString& department) {
  if (department.isEmpty()) return;
  fill_combo_from_table(this, borrower_, u8("员工"), u8("姓名"),
                        prefix_condition(u8("部门名称"), department), true);
}

// Reads the widgets as they stand at the call, and the quantity stays text as typed. Saving and
// printing both go through here, so a new field has to be added in this one place.
LoanEntry AssetLendWindow::entry() const {
  LoanEntry e;
  e.asset_number = number_->text();
  e.asset_name = name_->text();
  e.lend_date = lend_date_->date();
  e.lending_department = lending_department_->currentText();
  e.lender = lender_->currentText();
  e.approver = approver_->currentText();
  e.due_date = due_date_->date();
  e.borrowing_department = borrowing_department_->currentText();
  e.quantity_text = quantity_->text();
  e.borrower = borrower_->currentText();
  e.remark = remark_->text();
  return e;
}

// The order matters: the open loans are read first because the refusal needs them, the
// confirmation comes only for an entry that passed, and the write is last. The window stays open
// afterwards so that the voucher can be printed.
void AssetLendWindow::save_loan() {
  const LoanEntry e = entry();
  const std::optional<OpenLoans> open = open_loans_of(e.asset_number);
  // Without a value there is nothing to check the quantity against, so the save stops before any
  // write.
  if (!open) return;
  // An empty text means no objection; anything else is shown as the reason.
  const QString refusal = single_loan_refusal(e, asset_quantity_, *open);
  if (!refusal.isEmpty()) {
    ui::message_box(refusal, ui::Buttons::Ok, ui::Icon::Warning, QStringLiteral("信息提示"));
    return;
  }
  if (ui::message_box(QStringLiteral("你确定将〖") + e.asset_name + QStringLiteral("〗借出吗？"),
                      ui::Buttons::OkCancel, ui::Icon::Question,
                      QStringLiteral("信息提示")) != ui::Answer::Ok)
    return;
  QString error;
  // The quantity written is the number stored_loan_quantity makes of the typed text, not the text
  // itself.
  if (!write_loan(e, QString::number(stored_loan_quantity(e.quantity_text)), &error)) {
    ui::message_box(QStringLiteral("借出登记失败！\r\n") + error, ui::Buttons::Ok,
                    ui::Icon::Warning, QStringLiteral("信息提示"));
    return;
  }
  // Set only after the write succeeded; a refused, cancelled or failed save leaves the tag
  // unchanged.
  ui::set_tag(this, QStringLiteral("1"));
  show_notice(QStringLiteral("信息：固定资产[") + e.asset_number + QStringLiteral("]成功借出！"));
}

void AssetLendWindow::print_voucher() {
  if (ui::tag(this) != u"1") {
    ui::message_box(QStringLiteral("请先保存后再打印借出凭证！"), ui::Buttons::Ok,
                    ui::Icon::Information);
    return;
  }
  const LoanEntry e = entry();
  // The values are matched by position, so their order must follow the fields of the voucher
  // request; both dates go in as text.
  fill_loan_voucher_request({format_date_ymd(e.lend_date), e.asset_number, e.asset_name,
                             e.quantity_text, e.lender, e.borrower, e.lending_department,
                             e.borrowing_department, e.approver, format_date_ymd(e.due_date),
                             e.remark});
  open_report_manager(this);
}
