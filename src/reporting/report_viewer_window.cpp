/*
 * Builds a dialog that shows one report template with its data, taking the mode and data from
 * report_viewer_request() and the report from report_objects(), both of which live outside the
 * window. The constructor creates the tool bar and two viewers, shows the one that fits the mode,
 * then loads the report from the request, hooks its events and starts that viewer. Tool bar clicks
 * arrive as captions and act on the same shared report. The destructor detaches the viewers and
 * empties the request, so the request has to be filled anew before each construction.
 */
#include "reporting/report_viewer_window.h"

#include <QAction>
#include <QDateEdit>
#include <QResizeEvent>
#include <QToolBar>

#include "core/app_state.h"
#include "core/runtime_error.h"
#include "platform/report/export.h"
#include "platform/report/report.h"
#include "platform/report_ui/export_dialog.h"
#include "platform/report_ui/viewer.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "reporting/print_output.h"
#include "reporting/print_request.h"
#include "reporting/report_templates.h"
#include "reporting/report_viewer.h"

namespace {

// A failed call that leaves its error text empty ends here without raising anything.
void report_engine_error(const QString& error) {
  if (!error.isEmpty()) raise_runtime_error(QString::fromLatin1(kReportEngineErrorCode), error);
}

// Created on first use and then kept in report_objects(), so the report outlives the window that
// first asked for it.
report::Report& viewer_report() {
  auto& r = report_objects().viewer_report;
  if (!r) r = std::make_unique<report::Report>();
  return *r;
}

}  // namespace

QDate due_analysis_date() {
  QWidget* w = ui::find_window(ReportViewerWindow::kDueAnalysisWindow);
  const auto* date = ui::control<QDateEdit>(w, ReportViewerWindow::kDueAnalysisDate);
  return date ? date->date() : QDate();
}

ReportViewerWindow::ReportViewerWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ReportViewerWindow"));
  setWindowTitle(QStringLiteral("报表展示器"));
  resize(900, 600);
  const ReportViewerRequest& request = report_viewer_request();
  // A value other than 2 counts as the query display: 0 or 3 gives mode 1.
  mode_ = request.mode == 2 ? 2 : 1;

  tool_bar_ = ui::make<QToolBar>(this, kToolBar);
  tool_bar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  tool_bar_->addSeparator();
  const std::pair<const char*, const char*> tools[] = {
      {"打印", "打印输出报表到打印机"},
      {"预览", "打印预览报表"},
      {"导出", "导出报表文件到Excel文件"},
      {"设置", "设置显示或隐藏列"},
  };
  for (const auto& [caption, tip] : tools) {
    QAction* a = tool_bar_->addAction(QString::fromUtf8(caption));
    a->setToolTip(QString::fromUtf8(tip));
  }
  tool_bar_->addSeparator();
  tool_bar_->addAction(QStringLiteral("离开"))->setToolTip(QStringLiteral("退出报表展示器"));
  // The caption serves as object name (按钮_打印) and as the command passed on, so a changed caption
  // must change in run_viewer_toolbar_command too.
  for (QAction* a : tool_bar_->actions()) {
    a->setObjectName(QStringLiteral("按钮_") + a->text());
    if (!a->isSeparator())
      connect(a, &QAction::triggered, this, [this, a] { run_viewer_toolbar_command(a->text()); });
  }

  display_ = ui::make<report::DisplayViewer>(this, kDisplayViewer);
  print_ = make_print_viewer(this);
  print_->setObjectName(QString::fromUtf8(kPrintViewer));
  // bind_data returns early when the viewer of the mode is running, so both are stopped first.
  display_->stop();
  stop_print_viewer(print_);
  if (mode_ == 2) {
    action(QStringLiteral("预览"))->setVisible(false);
    action(QStringLiteral("设置"))->setVisible(false);
  }
  display_->setVisible(mode_ == 1);
  print_->setVisible(mode_ == 2);
  layout_viewers();
  bind_data();
}

ReportViewerWindow::~ReportViewerWindow() {
  // The child widgets are deleted after this body has run, so both viewers are still valid here
  // and can let go of the longer-lived report.
  display_->setReport(nullptr);
  attach_print_viewer(print_, nullptr);
  viewer_report().events.fetch_record = nullptr;
  ReportViewerRequest& r = report_viewer_request();
  r.template_text.clear();
  r.records_text.clear();
  r.records.clear();
  r.query_sql.clear();
  r.connection_text.clear();
}

// A separator has an empty text, so an empty caption would find the first separator.
QAction* ReportViewerWindow::action(const QString& caption) const {
  for (QAction* a : tool_bar_->actions())
    if (a->text() == caption) return a;
  return nullptr;
}

void ReportViewerWindow::bind_data() {
  const bool running = mode_ == 1 ? display_->isRunning() : print_viewer_running(print_);
  if (running) return;
  report::Report& r = viewer_report();
  const ReportViewerRequest& request = report_viewer_request();
  QString error;
  if (!bind_viewer_request(r, request, database_handles().connection_string, &error))
    return report_engine_error(error);
  // The date is handed over as a function, so it is read when the callback is called, not at
  // binding.
  bind_viewer_report_events(r, request.template_code, [] { return due_analysis_date(); });
  bool ok;
  if (mode_ == 1) {
    display_->setReport(&r);
    ok = display_->start(&error);
  } else {
    attach_print_viewer(print_, &r);
    ok = start_print_viewer(print_, &error);
  }
  if (!ok) report_engine_error(error);
}

void ReportViewerWindow::run_viewer_toolbar_command(const QString& caption) {
  report::Report& r = viewer_report();
  QString error;
  if (caption == QStringLiteral("打印")) {
    if (!print_report_with_dialog(r, this, &error)) report_engine_error(error);
    // Printing fetched the records again under the display viewer.
    if (mode_ == 1) display_->refresh();
  } else if (caption == QStringLiteral("导出")) {
    report::ExportOptions options;
    // The export is asked not to regenerate the report, and unlike printing and preview no refresh
    // follows it.
    options.regenerate = false;
    if (!report::export_report(r, report::ExportType::Excel, QString(), true, this, &error,
                               options))
      report_engine_error(error);
  } else if (caption == QStringLiteral("设置")) {
    if (mode_ == 1) display_->showColumnVisibleDialog();
  } else if (caption == QStringLiteral("离开")) {
    reject();
  } else if (caption == QStringLiteral("预览")) {
    display_->applyColumnLayout();
    if (!preview_report(r, this, &error)) report_engine_error(error);
    // The preview fetched the records again under the display viewer.
    display_->refresh();
  }
}

void ReportViewerWindow::layout_viewers() {
  const int top = tool_bar_->sizeHint().height();
  tool_bar_->setGeometry(0, 0, width(), top);
  // Both viewers get the same rectangle. With a height of 600 and a tool bar of 40 it is 560 high;
  // qMax keeps it at 0 when the window is lower than the bar.
  const QRect area(0, top, width(), qMax(0, height() - top));
  display_->setGeometry(area);
  print_->setGeometry(area);
}

void ReportViewerWindow::resizeEvent(QResizeEvent* event) {
  // The constructor's resize(900, 600) runs while the window is hidden, and Qt holds that event
  // back until it is shown, so the widgets exist by now.
  QDialog::resizeEvent(event);
  layout_viewers();
}
