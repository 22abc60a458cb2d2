/*
 * Puts the platform's print viewer, print dialog and preview behind plain functions, so that
 * callers handle the viewer as an ordinary QWidget. The viewer functions cast the widget back
 * first and do nothing when it is not a print viewer. A viewer is made, given a report, and then
 * started.
 */
#include "reporting/print_output.h"

#include "platform/report/report.h"
#include "platform/report_ui/print_dialogs.h"
#include "platform/report_ui/print_preview_window.h"
#include "platform/report_ui/print_viewer.h"

namespace {

// Null for a null pointer as well as for a widget of another class, so callers need one test.
report::PrintViewer* as_viewer(QWidget* w) {
  return qobject_cast<report::PrintViewer*>(w);
}

}  // namespace

QWidget* make_print_viewer(QWidget* parent) {
  auto* viewer = new report::PrintViewer(parent);
  using T = report::PrintTool;
  // The viewer's own tools; printing and export are on the window's tool bar as well.
  viewer->setTools({T::Print, T::PageSetup, T::Pdf, T::Separator, T::First, T::Previous,
                    T::PageNumber, T::Next, T::Last, T::Separator, T::ZoomOut, T::Zoom, T::ZoomIn,
                    T::FitWidth, T::FitPage});
  return viewer;
}

void attach_print_viewer(QWidget* viewer, report::Report* report) {
  if (auto* v = as_viewer(viewer)) v->setReport(report);
}

bool start_print_viewer(QWidget* viewer, QString* error) {
  auto* v = as_viewer(viewer);
  // A widget that is no viewer gives false and leaves *error untouched.
  return v && v->start(error);
}

void stop_print_viewer(QWidget* viewer) {
  if (auto* v = as_viewer(viewer)) v->stop();
}

bool print_viewer_running(QWidget* viewer) {
  auto* v = as_viewer(viewer);
  return v && v->isRunning();
}

bool print_report_with_dialog(report::Report& report, QWidget* parent, QString* error) {
  return report::print_report(report, true, parent, error);
}

bool preview_report(report::Report& report, QWidget* parent, QString* error) {
  return report::print_preview(report, parent, error);
}
