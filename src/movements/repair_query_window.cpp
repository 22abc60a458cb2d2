/*
 * Collects the criteria for the repair list and applies them to the open list window. On OK,
 * run_repair_query turns criteria() into SQL conditions, lets query_may_run decide, and has
 * RepairListWindow load the resulting statement. The end date is checked separately by
 * check_end_date as it is chosen, with warned_ remembering the date last complained about.
 */
#include "movements/repair_query_window.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "movements/movement_forms.h"
#include "movements/repair_list_window.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"

RepairQueryWindow::RepairQueryWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("固定资产维修查询"));
  auto* grid = new QGridLayout(this);
  // The index ties each box to its row in the grid and to its criterion in criteria(): 0 date, 1
  // name, 2 number.
  checks_[0] = ui::make<QCheckBox>(this, kDateCheck, QStringLiteral("修理日期：从"));
  checks_[1] = ui::make<QCheckBox>(this, kNameCheck, QStringLiteral("资产名称："));
  checks_[2] = ui::make<QCheckBox>(this, kNumberCheck, QStringLiteral("资产编号："));
  for (int i = 0; i < 3; ++i) grid->addWidget(checks_[i], i, 0);
  from_ = movements::make_criterion_date_box(this, kFromDate);
  to_ = movements::make_criterion_date_box(this, kToDate);
  auto* dates = new QHBoxLayout;
  dates->addWidget(from_, 1);
  dates->addWidget(new QLabel(QStringLiteral("至"), this));
  dates->addWidget(to_, 1);
  grid->addLayout(dates, 0, 1);
  name_ = ui::make<QLineEdit>(this, kNameBox);
  number_ = ui::make<QLineEdit>(this, kNumberBox);
  grid->addWidget(name_, 1, 1);
  grid->addWidget(number_, 2, 1);
  connect(checks_[0], &QCheckBox::toggled, this, [this](bool on) {
    from_->setEnabled(on);
    to_->setEnabled(on);
    if (on) from_->setFocus();
  });
  // Typing a date steps through dates on the way: only a date picked from the calendar or
  // left by the keyboard counts as chosen.
  connect(to_, &QDateEdit::dateChanged, this, [this] {
    if (!to_->hasFocus()) check_end_date();
  });
  connect(to_, &QDateEdit::editingFinished, this, &RepairQueryWindow::check_end_date);

  grid->addLayout(movements::make_ok_cancel_row(this, QStringLiteral("取消(&X)"),
                                                [this] { run_repair_query(); }),
                  3, 0, 1, 2);
}

RepairQueryWindow::~RepairQueryWindow() = default;

void RepairQueryWindow::check_end_date() {
  if (to_->date() >= from_->date()) {
    warned_ = QDate();
    return;
  }
  if (to_->date() == warned_) return;
  // Stored before the box opens, because the box takes the focus and that can emit editingFinished
  // again for the same date. With a start of 10 May, an end of 8 May warns once, changing it to 9
  // May warns again, and 10 May clears the memory.
  warned_ = to_->date();
  ui::message_box(QStringLiteral("查询结束日期不能小于查询起始日期，请重新选择日期!"),
                  ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("信息提示"));
  to_->setFocus();
}

RepairCriteria RepairQueryWindow::criteria() const {
  RepairCriteria c;
  c.by_date = checks_[0]->isChecked();
  c.from = from_->date();
  c.to = to_->date();
  c.by_name = checks_[1]->isChecked();
  c.name = name_->text();
  c.by_number = checks_[2]->isChecked();
  c.number = number_->text();
  return c;
}

void RepairQueryWindow::run_repair_query() {
  const QStringList conditions = repair_conditions(criteria());
  // Gets the ticks as well as the conditions, since a ticked name or number with an empty text
  // yields no condition. A refusal leaves the dialog open.
  if (!movements::query_may_run(checks_, conditions)) return;
  if (auto* list = ui::find_window<RepairListWindow>())
    list->load_repair_query_grid(repair_query_sql(conditions));
  accept();
}
