/*
 * Collects the criteria for searching disposed assets and hands the finished query to a list
 * window, which runs it. The OK button reads the widgets into one DisposalCriteria, has it
 * checked, and only then turns it into SQL, so a refused entry leaves both the dialog and the list
 * as they were. The dialog itself never touches the database.
 */
#include "movements/disposal_query_window.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "movements/disposal_list_window.h"
#include "movements/movement_forms.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "register/asset_commands.h"

DisposalQueryWindow::DisposalQueryWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("固定资产清理查询"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("请选择查询条件："), this), 0, 0, 1, 2);
  by_date_ = ui::make<QCheckBox>(this, kDateCheck, QStringLiteral("清理日期：从"));
  by_name_ = ui::make<QCheckBox>(this, kNameCheck, QStringLiteral("资产名称："));
  by_number_ = ui::make<QCheckBox>(this, kNumberCheck, QStringLiteral("资产编号："));
  from_ = movements::make_criterion_date_box(this, kFromDate);
  to_ = movements::make_criterion_date_box(this, kToDate);
  name_ = ui::make<QLineEdit>(this, kNameBox);
  number_ = ui::make<QLineEdit>(this, kNumberBox);
  auto* dates = new QHBoxLayout;
  dates->addWidget(from_, 1);
  dates->addWidget(new QLabel(QStringLiteral("至"), this));
  dates->addWidget(to_, 1);
  grid->addWidget(by_date_, 1, 0);
  grid->addLayout(dates, 1, 1);
  grid->addWidget(by_name_, 2, 0);
  grid->addWidget(name_, 2, 1);
  grid->addWidget(by_number_, 3, 0);
  grid->addWidget(number_, 3, 1);
  grid->setColumnStretch(1, 1);
  // toggled fires only on a change, so until the first click the date boxes keep the state they
  // were built with. The name and number boxes have no such link: text typed there without its
  // tick stays unused by the query.
  connect(by_date_, &QCheckBox::toggled, this, [this](bool on) {
    from_->setEnabled(on);
    to_->setEnabled(on);
    if (on) from_->setFocus();
  });
  auto* ok = ui::make<QPushButton>(this, kOkButton, QStringLiteral("确定(&O)"));
  auto* cancel = ui::make<QPushButton>(this, kCancelButton, QStringLiteral("取消(&X)"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {ok, cancel}) {
    // Without this, Enter in a text box could press a button, since push buttons in a QDialog are
    // auto-default.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  grid->addLayout(buttons, 4, 0, 1, 2);
  connect(ok, &QPushButton::clicked, this, &DisposalQueryWindow::run_disposal_query);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

DisposalQueryWindow::~DisposalQueryWindow() = default;

DisposalCriteria DisposalQueryWindow::criteria() const {
  DisposalCriteria c;
  c.by_date = by_date_->isChecked();
  c.from = from_->date();
  c.to = to_->date();
  c.by_name = by_name_->isChecked();
  c.name = name_->text();
  c.by_number = by_number_->isChecked();
  c.number = number_->text();
  return c;
}

void DisposalQueryWindow::run_disposal_query() {
  const DisposalCriteria c = criteria();
  const QString refusal = disposal_criteria_refusal(c);
  if (!refusal.isEmpty()) {
    show_information(refusal);
    return;
  }
  // The list that opened this window, else the one open.
  auto* list = qobject_cast<DisposalListWindow*>(parentWidget());
  // A null or differently typed parent gives null from the cast. With no list open at all the
  // dialog still closes, without running anything.
  if (!list) list = ui::find_window<DisposalListWindow>();
  if (list) list->load_disposal_query_grid(disposal_query_sql(c));
  accept();
}
