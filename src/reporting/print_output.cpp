#include "reporting/print_output.h"

#include "platform/report/report.h"
#include "platform/report_ui/viewer.h"

// The paged print viewer is not in place yet: its mode shows the records as the display viewer
// does, and printing says it cannot.

QWidget* make_print_viewer(QWidget* parent) {
  return new report::DisplayViewer(parent);
}

void attach_print_viewer(QWidget* viewer, report::Report* report) {
  if (auto* v = qobject_cast<report::DisplayViewer*>(viewer)) v->setReport(report);
}

bool start_print_viewer(QWidget* viewer, QString* error) {
  auto* v = qobject_cast<report::DisplayViewer*>(viewer);
  return v && v->start(error);
}

void stop_print_viewer(QWidget* viewer) {
  if (auto* v = qobject_cast<report::DisplayViewer*>(viewer)) v->stop();
}

bool print_viewer_running(QWidget* viewer) {
  auto* v = qobject_cast<report::DisplayViewer*>(viewer);
  return v && v->isRunning();
}

bool print_report_with_dialog(report::Report&, QWidget*, QString* error) {
  if (error) *error = QStringLiteral("打印输出不可用");
  return false;
}

bool preview_report(report::Report&, QWidget*, QString* error) {
  if (error) *error = QStringLiteral("打印预览不可用");
  return false;
}
