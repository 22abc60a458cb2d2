#include <QDir>

#include <cstdio>

#include "app/program_parts.h"
#include "core/main_window.h"
#include "core/runtime_error.h"
#include "platform/text/format.h"
#include "platform/ui/run_directory.h"
#include "platform/ui/translations.h"
#include "platform/ui/windows.h"
#include "reporting/print_request.h"

int main(int argc, char** argv) {
  text::pin_local_time_zone();
  GuardedApplication app(argc, argv);
  ui::install_qt_translations();
  const QString home = ui::run_directory_from_args(app.arguments());
  if (!QDir(home).exists()) {
    std::fprintf(stderr, "gdzc: run directory does not exist: %s\n", qPrintable(home));
    return 1;
  }
  ui::set_run_directory(home);
  QDir::setCurrent(home);

  // The parts of the program plug into the main window here, before the window exists.
  install_program_main_window_parts();
  const ReportObjectsScope report_objects;  // released after the window is gone

  MainWindow window;
  if (window.initialise_main_window() == MainWindow::StartupOutcome::EndProgram) return 0;
  ui::open_modeless(&window);
  return app.exec();
}
