/*
 * Turns the ticked search criteria of the loan query dialog into one SQL statement and hands it to
 * the window that shows the result. criteria() snapshots the widgets, loan_conditions() makes SQL
 * pieces of them, and loan_query_sql() joins the pieces into the full select. The dialog's own
 * tag, read in run_query(), decides between the loan list and the return window, so it has to be
 * set before OK is pressed. The widget arrays share a fixed index order on which the constructor
 * and criteria() both depend.
 */
#include "movements/loan_query_window.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/data_utilities.h"
#include "movements/asset_return_window.h"
#include "movements/loan_list_window.h"
#include "movements/movement_forms.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "reference/department_employee_window.h"

using movements::between_dates;
using movements::containing_text;

namespace {

// Needed where the text arrives as a char pointer, such as captions[i], because QStringLiteral
// accepts only a literal.
QString u8(const char* s) {
  return QString::fromUtf8(s);
}

}  // namespace

// A ticked date criterion always yields a condition, while a ticked text criterion with an empty
// box yields none, so the list can be empty although something is ticked. The "a." prefix is the
// alias that loan_query_sql() gives to 资产借出; the two must change together. A ticked name "泵"
// becomes a.资产名称 like '%泵%'.
QStringList loan_conditions(const LoanCriteria& c) {
  QStringList out;
  if (c.by_lend_date) out << between_dates(u8("a.借出日期"), c.lend_from, c.lend_to);
  if (c.by_name && !c.name.isEmpty()) out << containing_text(u8("a.资产名称"), c.name);
  if (c.by_number && !c.number.isEmpty()) out << containing_text(u8("a.资产编号"), c.number);
  if (c.by_lending_department && !c.lending_department.isEmpty())
    out << containing_text(u8("a.借出部门"), c.lending_department);
  if (c.by_borrowing_department && !c.borrowing_department.isEmpty())
    out << containing_text(u8("a.借用部门"), c.borrowing_department);
  if (c.by_due_date) out << between_dates(u8("a.拟还日期"), c.due_from, c.due_to);
  return out;
}

// The inner join on 资产编号 drops loans whose asset row no longer exists. Asset columns come first
// and a.id is at index 5; code that reads the result by position depends on this order.
QString loan_query_sql(const QStringList& conditions, bool open_only) {
  // The fixed text ends in "and ", so without a condition the statement would be malformed.
  if (conditions.isEmpty()) return QString();
  QString sql = QStringLiteral(
      "select b.资产编号,b.资产名称,b.资产总价,b.资产单价,b.规格型号,a.id,a.借出日期,a.借出部门,"
      "a.批准人,a.拟还日期,a.借用部门,a.借用数量,a.借用人,a.归还日期,a.归还人,a.备注,a.借出人,"
      "a.是否归还 from 资产借出 as a ,固定资产 as b where "
      "a.资产编号=b.资产编号  and ") +
                conditions.join(QStringLiteral(" and "));
  if (open_only) sql += QStringLiteral(" and 是否归还=0");
  return sql + QStringLiteral(" order by a.id asc");
}

LoanQueryWindow::LoanQueryWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("固定资产借出查询"));
  auto* grid = new QGridLayout(this);
  // The order fixes the indexes used everywhere else: 0 and 5 are the date criteria, 1 to 4 the
  // text criteria. It is also the grid row of each check box.
  const char* check_names[] = {kLendDateCheck, kNameCheck,      kNumberCheck,
                               kLendingCheck,  kBorrowingCheck, kDueDateCheck};
  const char* captions[] = {"借出日期：从", "资产名称：", "资产编号：",
                            "借出部门：",   "借用部门：", "拟还日期：从"};
  for (int i = 0; i < 6; ++i) {
    checks_[i] = ui::make<QCheckBox>(this, check_names[i], u8(captions[i]));
    grid->addWidget(checks_[i], i, 0);
  }
  // The end boxes keep today's date from make_date_box(), so both ranges start out as the first of
  // the current month up to today.
  const QDate first = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1);
  lend_from_ = movements::make_criterion_date_box(this, "日期框_借出日期起");
  lend_to_ = movements::make_criterion_date_box(this, "日期框_借出日期止");
  due_from_ = movements::make_criterion_date_box(this, "日期框_拟还日期起");
  due_to_ = movements::make_criterion_date_box(this, "日期框_拟还日期止");
  lend_from_->setDate(first);
  due_from_->setDate(first);
  auto dates = [&](int row, QDateEdit* from, QDateEdit* to) {
    auto* line = new QHBoxLayout;
    line->addWidget(from, 1);
    line->addWidget(new QLabel(QStringLiteral("到"), this));
    line->addWidget(to, 1);
    grid->addLayout(line, row, 1);
  };
  dates(0, lend_from_, lend_to_);
  dates(5, due_from_, due_to_);
  const char* box_names[] = {kNameBox, kNumberBox, kLendingBox, kBorrowingBox};
  // Text box i belongs to check box i + 1, because index 0 is the lending date: box 2 (lending
  // department) follows checks_[3]. Unticking makes a box read-only but keeps its text, which
  // loan_conditions() then ignores. The lambda copies the pointer because it outlives the loop.
  for (int i = 0; i < 4; ++i) {
    boxes_[i] = ui::make<QLineEdit>(this, box_names[i]);
    boxes_[i]->setReadOnly(true);
    boxes_[i]->installEventFilter(this);
    QCheckBox* check = checks_[i + 1];
    QLineEdit* box = boxes_[i];
    connect(check, &QCheckBox::toggled, box, [box](bool on) { box->setReadOnly(!on); });
  }
  lending_button_ = ui::make<QPushButton>(this, kLendingButton, QStringLiteral("…"));
  borrowing_button_ = ui::make<QPushButton>(this, kBorrowingButton, QStringLiteral("…"));
  grid->addWidget(boxes_[0], 1, 1);
  grid->addWidget(boxes_[1], 2, 1);
  for (int i = 2; i < 4; ++i) {
    auto* line = new QHBoxLayout;
    line->addWidget(boxes_[i], 1);
    line->addWidget(i == 2 ? lending_button_ : borrowing_button_);
    grid->addLayout(line, i + 1, 1);
  }
  // The boxes are enabled before the focus is set, since a disabled widget cannot take the focus.
  connect(checks_[0], &QCheckBox::toggled, this, [this](bool on) {
    lend_from_->setEnabled(on);
    lend_to_->setEnabled(on);
    if (on) lend_from_->setFocus();
  });
  connect(checks_[5], &QCheckBox::toggled, this, [this](bool on) {
    due_from_->setEnabled(on);
    due_to_->setEnabled(on);
    if (on) due_from_->setFocus();
  });
  connect(lending_button_, &QPushButton::clicked, this, [this] { pick_department(true); });
  connect(borrowing_button_, &QPushButton::clicked, this, [this] { pick_department(false); });
  grid->addLayout(
      movements::make_ok_cancel_row(this, QStringLiteral("离开(&X)"), [this] { run_query(); }), 6,
      0, 1, 2);
}

LoanQueryWindow::~LoanQueryWindow() = default;

// Colours the text box that has the focus and resets it on leaving. The event still goes on to the
// base class, so the box handles its focus change as usual.
bool LoanQueryWindow::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (box && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    const bool in = event->type() == QEvent::FocusIn;
    box->setStyleSheet(in ? QStringLiteral("background-color: rgb(0,96,192); color: white;")
                          : QStringLiteral("background-color: white; color: black;"));
  }
  return QDialog::eventFilter(watched, event);
}

// Both tags are written before the modal picker opens, so exactly one button carries "1" while it
// is up and no mark remains from an earlier click on the other button.
void LoanQueryWindow::pick_department(bool lending) {
  ui::set_tag(lending_button_, lending ? QStringLiteral("1") : QStringLiteral("0"));
  ui::set_tag(borrowing_button_, lending ? QStringLiteral("0") : QStringLiteral("1"));
  DepartmentEmployeeWindow picker(this);
  ui::open_modal(&picker);
}

// Values are copied even for unticked criteria; the by_ flags alone decide whether they count.
LoanCriteria LoanQueryWindow::criteria() const {
  LoanCriteria c;
  c.by_lend_date = checks_[0]->isChecked();
  c.lend_from = lend_from_->date();
  c.lend_to = lend_to_->date();
  c.by_name = checks_[1]->isChecked();
  c.name = boxes_[0]->text();
  c.by_number = checks_[2]->isChecked();
  c.number = boxes_[1]->text();
  c.by_lending_department = checks_[3]->isChecked();
  c.lending_department = boxes_[2]->text();
  c.by_borrowing_department = checks_[4]->isChecked();
  c.borrowing_department = boxes_[3]->text();
  c.by_due_date = checks_[5]->isChecked();
  c.due_from = due_from_->date();
  c.due_to = due_to_->date();
  return c;
}

// A refusal returns early and leaves the dialog open with its entries, so the user can correct
// them.
void LoanQueryWindow::run_query() {
  const QStringList conditions = loan_conditions(criteria());
  if (!movements::query_may_run(checks_, conditions)) return;
  const bool to_list = ui::tag(this) == QString::fromUtf8(LoanListWindow::kQueryTag);
  // The loan list gets returned loans as well; the return window gets only those still open.
  const QString sql = loan_query_sql(conditions, !to_list);
  if (to_list) {
    if (auto* list = ui::find_window<LoanListWindow>()) list->load_loan_query_grid(sql);
  } else if (auto* returns = ui::find_window<AssetReturnWindow>()) {
    returns->load_open_loans_grid(sql);
  }
  accept();
}
