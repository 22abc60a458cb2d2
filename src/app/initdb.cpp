// gdzc-initdb: creates the initial database data/gdzc.mdb of a run directory from the schema
// script built into the program, with the database password and the initial administrator
// password of the run directory's gdzc.ini. An existing database is never touched, unless it is
// the empty or table-less file that an interrupted run of an older version left.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include "core/initial_database.h"
#include "core/installation.h"
#include "platform/db/connection.h"
#include "platform/text/format.h"
#include "platform/ui/run_directory.h"

namespace {

// What an interrupted run of an older version left: an empty file, or our database with no
// table of the program's. Neither holds anything to keep.
bool is_unfinished_database(const QString& path, const QString& password) {
  if (QFileInfo(path).size() == 0 && !QFileInfo::exists(path + QStringLiteral("-wal"))) return true;
  db::Connection c;
  if (!c.open(path, password)) return false;
  return c.userTables().isEmpty();
}

}  // namespace

int main(int argc, char** argv) {
  text::pin_local_time_zone();
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (!args.contains(QStringLiteral("--home"))) {
    std::fprintf(stderr, "usage: gdzc-initdb --home DIR\n");
    return 2;
  }
  const QString home = ui::run_directory_from_args(args);
  if (!QDir(home).exists()) {
    std::fprintf(stderr, "gdzc-initdb: run directory does not exist: %s\n", qPrintable(home));
    return 1;
  }
  ui::set_run_directory(home);
  const QString settings_path = installation_settings_path();
  if (!QFileInfo::exists(settings_path)) {
    std::fprintf(stderr, "gdzc-initdb: settings file missing: %s\n", qPrintable(settings_path));
    return 1;
  }
  const InstallationSettings settings = read_installation_settings(settings_path);
  const QString database = ui::run_path(QStringLiteral("data/gdzc.mdb"));
  if (QFileInfo::exists(database)) {
    if (!is_unfinished_database(database, settings.database_password)) {
      std::printf("gdzc-initdb: %s exists, left as it is\n", qPrintable(database));
      return 0;
    }
    std::printf("gdzc-initdb: %s holds no tables, built anew\n", qPrintable(database));
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(database + QLatin1String(suffix));
  }
  QString error;
  if (!create_initial_database(database, settings.database_password,
                               settings.initial_admin_password, &error)) {
    std::fprintf(stderr, "gdzc-initdb: %s\n", qPrintable(error));
    return 1;
  }
  std::printf("gdzc-initdb: created %s\n", qPrintable(database));
  return 0;
}
