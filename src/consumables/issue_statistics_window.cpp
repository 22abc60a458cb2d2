/*
 * Shows the issue documents of a period, for one department or all, as a report inside the window.
 * run_issue_statistics loads the layout, gives it the SQL built from the criteria and starts the
 * viewer; opening a document and previewing work on that same report. The report object comes from
 * report_objects() and not from the window, so the viewer has to let go of it when the window
 * closes.
 */
#include "consumables/issue_statistics_window.h"

#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "consumables/report_windows.h"
#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "movements/movement_forms.h"
#include "platform/report/report.h"
#include "platform/report_ui/viewer.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "register/asset_list.h"
#include "register/department_drop_down.h"
#include "reporting/print_output.h"
#include "reporting/print_request.h"

namespace {
QString u8(const char* s) { return QString::fromUtf8(s); }
}  // namespace

IssueStatisticsWindow::IssueStatisticsWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(u8("领用统计"));
  resize(960, 560);
  auto* column = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  start_ = movements::make_date_box(this, kStartDate);
  end_ = movements::make_date_box(this, kEndDate);
  const QDate today = QDate::currentDate();
  start_->setDate(QDate(today.year(), today.month(), 1));
  department_ = ui::make<QLineEdit>(this, kDepartmentBox);
  department_->setMinimumWidth(160);
  auto* pick = ui::make<QPushButton>(this, kDepartmentButton, u8("选"));
  pick->setAutoDefault(false);
  pick->setFixedWidth(32);
  row->addWidget(ui::make<QLabel>(this, "标签1", u8("查询期间：")));
  row->addWidget(start_);
  row->addWidget(ui::make<QLabel>(this, "标签2", u8("至")));
  row->addWidget(end_);
  row->addWidget(ui::make<QLabel>(this, "标签3", u8("领用部门：")));
  row->addWidget(department_, 1);
  row->addWidget(pick);
  add_window_buttons(this, row,
                     {{kRunButton, "开始统计", [this] { run_issue_statistics(); }},
                      {kOpenButton, "查看单据", [this] { open_document_of_issue_report_row(); }},
                      {kPreviewButton, "打印明细表", [this] { preview_issue_report(); }}},
                     kLeaveButton);
  column->addLayout(row);
  viewer_ = ui::make<report::DisplayViewer>(this, kViewer);
  column->addWidget(viewer_, 1);

  tree_ = make_department_drop_down(this, kDepartmentTree, department_, pick,
                                    [this](const QString& path) { department_->setText(path); });
  load_department_drop_down(tree_, u8(kAllDepartments));
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // Choosing the first top-level entry writes the all-departments text, which
    // issue_statistics_sql recognises. The item is null when the tree loses its current item,
    // hence the test.
    if (item && item == tree_->topLevelItem(0)) department_->setText(u8(kAllDepartments));
  });
  // The pointer passing over the report folds the tree away.
  viewer_->setMouseTracking(true);
  // Mouse moves go to the child widget under the pointer, and without tracking only while a button
  // is held, so each child needs both tracking and the filter. Children created after this loop
  // are not covered.
  for (QWidget* w : viewer_->findChildren<QWidget*>()) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
}

// Detaches the report while the viewer still exists; the viewer is a child widget, deleted later
// by the base class destructor.
IssueStatisticsWindow::~IssueStatisticsWindow() { viewer_->setReport(nullptr); }

report::Report& IssueStatisticsWindow::report() const {
  return *report_objects().issue_statistics_report;
}

bool IssueStatisticsWindow::eventFilter(QObject* watched, QEvent* event) {
  // The event is passed on after the tree is hidden, so the report still gets its mouse moves.
  if (event->type() == QEvent::MouseMove && tree_->isVisible()) tree_->hide();
  return QDialog::eventFilter(watched, event);
}

// Joins document lines to their header by masterid and to the item by 编号, for kind 1, the issue
// documents. A line whose 编号 has no row in 商品 drops out. An empty department box counts as all
// departments; any other text must equal 领用部门 exactly. The two branches differ in columns too:
// with a department all columns of 商品 are selected, otherwise only its 分类.
QString IssueStatisticsWindow::issue_statistics_sql() const {
  const QString period = QStringLiteral(" and b.日期 between #") + format_date_ymd(start_->date()) +
                         QStringLiteral("# and #") + format_date_ymd(end_->date()) + u'#';
  const QString department = department_->text();
  if (department != u8(kAllDepartments) && !department.isEmpty())
    return QStringLiteral("select * from 进销明细 as a,进销主表 as b,商品 as c where "
                          "b.id=a.masterid and b.类别=1") +
           period + QStringLiteral(" and b.领用部门=") + quote_sql_text(department) +
           QStringLiteral(" and a.编号=c.编号");
  return QStringLiteral("select a.*,b.*,c.分类 from 进销明细 as a,进销主表 as b,商品 as c where "
                        "b.id=a.masterid and b.类别=1") +
         period + QStringLiteral(" and a.编号=c.编号");
}

void IssueStatisticsWindow::run_issue_statistics() {
  // The same report object is loaded again on each run, so a running viewer is stopped before its
  // report changes underneath it.
  if (viewer_->isRunning()) viewer_->stop();
  report::Report& r = report();
  if (!load_consumables_report(r, QStringLiteral("Lyhz"))) return;
  // The query is set after the layout is loaded and before start, so that this run uses the
  // current criteria. A report without a grid gets no query.
  if (r.grid()) r.recordSet()->query_sql = issue_statistics_sql();
  viewer_->setReport(&r);
  QString error;
  if (!viewer_->start(&error)) report_database_error(error);
}

void IssueStatisticsWindow::open_document_of_issue_report_row() {
  open_document_of_viewer_row(viewer_, report(), this);
}

void IssueStatisticsWindow::preview_issue_report() {
  // Printing needs a running report; before the first successful run the button does nothing.
  if (!viewer_->isRunning()) return;
  preview_consumables_report(report(), this);
}
