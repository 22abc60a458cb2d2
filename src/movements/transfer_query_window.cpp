/*
 * Builds the dialog that collects up to five criteria and turns them into a new query for an open
 * TransferListWindow. Each check box switches its own input on and off, and criteria() later reads
 * the widgets into a TransferCriteria. On OK that struct passes through transfer_conditions and
 * transfer_query_sql, and the SQL goes to the list. The arrays are tied by position: boxes_[i]
 * belongs to checks_[i + 1], because checks_[0] governs the two date boxes.
 */
#include "movements/transfer_query_window.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "movements/movement_forms.h"
#include "movements/transfer_list_window.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "reference/department_employee_window.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

}  // namespace

TransferQueryWindow::TransferQueryWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("固定资产调拨查询"));
  auto* grid = new QGridLayout(this);
  // The order here fixes both the grid row and the index that criteria() reads, so a change must
  // be made in both places.
  const char* check_names[] = {kDateCheck, kNameCheck, kNumberCheck, kOutCheck, kInCheck};
  const char* captions[] = {"调拨日期：从", "资产名称：", "资产编号：", "调出部门：", "调入部门："};
  for (int i = 0; i < 5; ++i) {
    checks_[i] = ui::make<QCheckBox>(this, check_names[i], u8(captions[i]));
    grid->addWidget(checks_[i], i, 0);
  }
  from_ = movements::make_criterion_date_box(this, kFromDate);
  to_ = movements::make_criterion_date_box(this, kToDate);
  auto* dates = new QHBoxLayout;
  dates->addWidget(from_, 1);
  dates->addWidget(new QLabel(QStringLiteral("至"), this));
  dates->addWidget(to_, 1);
  grid->addLayout(dates, 0, 1);
  // Unticking only disables the dates and keeps their values, whereas the text boxes below are
  // emptied.
  connect(checks_[0], &QCheckBox::toggled, this, [this](bool on) {
    from_->setEnabled(on);
    to_->setEnabled(on);
    if (on) from_->setFocus();
  });

  const char* box_names[] = {kNameBox, kNumberBox, kOutBox, kInBox};
  for (int i = 0; i < 4; ++i) {
    QLineEdit* box = boxes_[i] = ui::make<QLineEdit>(this, box_names[i]);
    box->setReadOnly(true);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(u8("办公室\\财务科\\出纳组")) + 16);
    // The box is the connection's context object, so the connection ends with it. Its pointer is
    // captured by value because the loop variable is gone when the signal fires.
    connect(checks_[i + 1], &QCheckBox::toggled, box, [box](bool on) {
      box->setReadOnly(!on);
      if (on)
        box->setFocus();
      else
        box->clear();
    });
  }
  grid->addWidget(boxes_[0], 1, 1);
  grid->addWidget(boxes_[1], 2, 1);
  out_button_ = ui::make<QPushButton>(this, kOutButton, QStringLiteral("选择"));
  in_button_ = ui::make<QPushButton>(this, kInButton, QStringLiteral("选择"));
  for (int i = 2; i < 4; ++i) {
    auto* line = new QHBoxLayout;
    line->addWidget(boxes_[i], 1);
    line->addWidget(i == 2 ? out_button_ : in_button_);
    // Index 2 lands in row 3 with the out button, index 3 in row 4 with the in button.
    grid->addLayout(line, i + 1, 1);
  }
  connect(out_button_, &QPushButton::clicked, this, [this] { pick_department(false); });
  connect(in_button_, &QPushButton::clicked, this, [this] { pick_department(true); });

  // Push buttons in a QDialog are auto-default, so without this Enter could open the picker
  // instead of confirming.
  for (QPushButton* b : {out_button_, in_button_}) b->setAutoDefault(false);
  grid->addLayout(movements::make_ok_cancel_row(this, QStringLiteral("离开(&X)"),
                                                [this] { run_transfer_query(); }),
                  5, 0, 1, 2);
}

TransferQueryWindow::~TransferQueryWindow() = default;

// Both tags are rewritten before the picker opens, so a "1" left by an earlier pick cannot send
// the department to the other box.
void TransferQueryWindow::pick_department(bool into_target) {
  ui::set_tag(in_button_, into_target ? QStringLiteral("1") : QStringLiteral("0"));
  ui::set_tag(out_button_, into_target ? QStringLiteral("0") : QStringLiteral("1"));
  DepartmentEmployeeWindow picker(this);
  ui::open_modal(&picker);
}

// Texts and dates are copied even when unticked; the by_ flags decide later whether they count.
TransferCriteria TransferQueryWindow::criteria() const {
  TransferCriteria c;
  c.by_date = checks_[0]->isChecked();
  c.from = from_->date();
  c.to = to_->date();
  c.by_name = checks_[1]->isChecked();
  c.name = boxes_[0]->text();
  c.by_number = checks_[2]->isChecked();
  c.number = boxes_[1]->text();
  c.by_from_department = checks_[3]->isChecked();
  c.from_department = boxes_[2]->text();
  c.by_to_department = checks_[4]->isChecked();
  c.to_department = boxes_[3]->text();
  return c;
}

void TransferQueryWindow::run_transfer_query() {
  const QStringList conditions = transfer_conditions(criteria());
  // A refusal leaves the dialog open with its criteria intact.
  if (!movements::query_may_run(checks_, conditions)) return;
  if (auto* list = ui::find_window<TransferListWindow>())
    list->load_transfer_query_grid(transfer_query_sql(conditions));
  accept();
}
