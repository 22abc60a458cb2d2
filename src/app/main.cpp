#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QStringList>

#include <cstdio>

// The run directory holds data/, report/, Backup/ and the settings files. It is the folder of the
// program file unless --home names another.
static QString run_directory_from_args(const QStringList& args) {
  const int i = args.indexOf(QStringLiteral("--home"));
  if (i >= 0 && i + 1 < args.size()) return QDir(args.at(i + 1)).absolutePath();
  return QCoreApplication::applicationDirPath();
}

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString home = run_directory_from_args(app.arguments());
  if (!QDir(home).exists()) {
    std::fprintf(stderr, "gdzc: run directory does not exist: %s\n", qPrintable(home));
    return 1;
  }
  QDir::setCurrent(home);
  QMainWindow w;
  w.setWindowTitle(QStringLiteral("固定资产管理系统"));
  w.resize(1024, 700);
  w.show();
  return app.exec();
}
