#include <QDir>

#include <cstdio>

#include "core/main_window.h"
#include "core/runtime_error.h"
#include "platform/ui/run_directory.h"
#include "platform/ui/windows.h"

int main(int argc, char** argv) {
  GuardedApplication app(argc, argv);
  const QString home = ui::run_directory_from_args(app.arguments());
  if (!QDir(home).exists()) {
    std::fprintf(stderr, "gdzc: run directory does not exist: %s\n", qPrintable(home));
    return 1;
  }
  ui::set_run_directory(home);
  QDir::setCurrent(home);

  // Later parts of the program install their main-window hooks here, before the window exists.

  MainWindow window;
  if (window.initialise_main_window() == MainWindow::StartupOutcome::EndProgram) return 0;
  ui::open_modeless(&window);
  return app.exec();
}
