#include <QApplication>
#include <QDir>
#include <QMainWindow>

#include <cstdio>

#include "platform/ui/prompts.h"
#include "platform/ui/run_directory.h"
#include "platform/ui/windows.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString home = ui::run_directory_from_args(app.arguments());
  if (!QDir(home).exists()) {
    std::fprintf(stderr, "gdzc: run directory does not exist: %s\n", qPrintable(home));
    return 1;
  }
  ui::set_run_directory(home);
  QDir::setCurrent(home);
  QMainWindow w;
  w.setWindowTitle(ui::default_caption());
  w.resize(1024, 700);
  ui::open_modeless(&w);
  return app.exec();
}
