/*
 * Builds the query of the due-date report and starts that report from a small dialog. The
 * department comes from the text box, typed or put there through the picker, and the query travels
 * in the shared print request, which the report manager opened afterwards works from. The analysis
 * date is not part of the query.
 */
#include "movements/due_analysis_window.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string_view>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "reference/department_employee_window.h"
#include "reporting/print_request.h"
#include "reporting/report_manager_window.h"

// The picker and the viewer find this window by the same kind.
static_assert(std::string_view(picker::kDueAnalysisWindow) ==
              std::string_view(ReportViewerWindow::kDueAnalysisWindow));

// The head ends in "where" and the tail begins with a condition, so the department test fits
// between them with its own "and". The inner join leaves out assets that have no 自定数据 row.
QString due_analysis_sql(const QString& department) {
  const QString head = QStringLiteral(
      " select * from 固定资产 as a  inner join 自定数据 as b on a.资产编号=b.资产编号 where ");
  const QString tail = QStringLiteral("a.清理标志=no order by a.资产编号 asc");
  if (department.trimmed().isEmpty()) return head + tail;
  return head + path_condition(QStringLiteral("a.使用部门"), department) +
         QStringLiteral("  and ") + tail;
}

DueAnalysisWindow::DueAnalysisWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("固定资产到期分析统计"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(ui::make<QLabel>(this, "标签1", QStringLiteral("统计部门：")), 0, 0);
  department_ = ui::make<QLineEdit>(this, kDepartmentBox);
  department_->setMinimumWidth(260);
  grid->addWidget(department_, 0, 1);
  auto* pick = ui::make<QPushButton>(this, kPickButton, QStringLiteral("选取部门"));
  grid->addWidget(pick, 0, 2);
  grid->addWidget(ui::make<QLabel>(this, "标签2", QStringLiteral("分析日期：")), 1, 0);
  date_ = ui::make<QDateEdit>(this, kDateBox);
  date_->setCalendarPopup(true);
  date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  date_->setDate(QDate::currentDate());
  grid->addWidget(date_, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* run = ui::make<QPushButton>(this, kRunButton, QStringLiteral("执行统计"));
  auto* close = ui::make<QPushButton>(this, kCloseButton, QStringLiteral("离开"));
  for (QPushButton* b : {pick, run, close}) {
    b->setAutoDefault(false);
    // pick already sits beside the department box; it is in the loop only for the auto-default
    // setting.
    if (b != pick) buttons->addWidget(b);
  }
  grid->addLayout(buttons, 2, 0, 1, 3);
  grid->setColumnStretch(1, 1);

  connect(pick, &QPushButton::clicked, this, [this] {
    // Lives on the stack for the modal run and leaves its parent's child list when destroyed.
    DepartmentEmployeeWindow picker(this);
    ui::open_modal(&picker);
  });
  connect(run, &QPushButton::clicked, this, &DueAnalysisWindow::run_due_analysis);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

DueAnalysisWindow::~DueAnalysisWindow() = default;

void DueAnalysisWindow::run_due_analysis() {
  PrintRequest& r = print_request();
  // The request is shared, so values left by an earlier report are dropped before the new ones go
  // in.
  r.clear();
  r.query_sql = due_analysis_sql(department_->text());
  r.template_code = QStringLiteral("GDZCDQ");
  r.parameter_text = QStringLiteral("单位名称=") + app_context().organisation_name;
  open_report_manager(this);
}
