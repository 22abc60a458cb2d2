/*
 * Keeps the folder that run_path resolves against; while none is set, the program file's folder is
 * used.
 */
#include "platform/ui/run_directory.h"

#include <QCoreApplication>
#include <QDir>

namespace ui {
namespace {
QString g_run_directory;
}

QString run_directory() {
  if (g_run_directory.isEmpty()) return QCoreApplication::applicationDirPath();
  return g_run_directory;
}

void set_run_directory(const QString& dir) {
  // Made absolute now, so a later change of the working directory does not move it.
  g_run_directory = dir.isEmpty() ? QString() : QDir(dir).absolutePath();
}

QString run_path(const QString& relative) {
  return QDir(run_directory()).filePath(relative);
}

QString run_directory_from_args(const QStringList& args) {
  const qsizetype i = args.indexOf(QStringLiteral("--home"));
  // A --home at the very end has no folder after it and is ignored.
  if (i >= 0 && i + 1 < args.size()) return QDir(args.at(i + 1)).absolutePath();
  return QCoreApplication::applicationDirPath();
}

}  // namespace ui
