/*
 * Restores the open database from a chosen file. The file is vetted through a connection of its
 * own, then the live database is copied aside, and only then is the content replaced, so a refusal
 * or a failed copy comes before anything is changed. The layout upgrade, missing tables and
 * indexes follow the replacement, and the settings are loaded last, once the layout work has run.
 */
#include "core/backup_restore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/login.h"
#include "core/main_window.h"
#include "core/schema_upgrade.h"
#include "platform/db/connection.h"
#include "platform/text/format.h"
#include "platform/ui/run_directory.h"

namespace {

// Stores the reason and yields false, so a caller can do both in one return statement; a null
// pointer drops the text.
bool fail(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

}  // namespace

QString backup_folder() {
  const QString folder = ui::run_path(QStringLiteral("bak"));
  QDir().mkpath(folder);
  return folder;
}

// Only picks a name and creates nothing. With "X.bak" and "X_2.bak" present, n reaches 3 and the
// result is "X_3.bak". The folder is joined without a separator, so it has to end in one.
QString kept_copy_path(const QString& data_folder, const QDateTime& when) {
  const QString stem = data_folder + text::datetime_text(when);
  QString path = stem + QStringLiteral(".bak");
  for (int n = 2; QFileInfo::exists(path); ++n)
    path = stem + u'_' + QString::number(n) + QStringLiteral(".bak");
  return path;
}

bool check_restore_source(const QString& chosen, const QString& password, const QString& live_path,
                          QString* error) {
  // Comparing absolute paths also catches the live file when it is given by a relative path.
  if (QFileInfo(chosen).absoluteFilePath() == QFileInfo(live_path).absoluteFilePath())
    return fail(error, QStringLiteral("所选文件是正在使用的数据库，不能用它恢复。"));
  db::Connection probe;
  if (!probe.open(chosen, password)) return fail(error, probe.lastError());
  const QStringList tables = probe.userTables();
  for (const char* table : {"固定资产", "用户"})
    if (!tables.contains(QString::fromUtf8(table), Qt::CaseInsensitive))
      return fail(error, QStringLiteral("所选文件不是固定资产数据库（没有表“%1”）。")
                             .arg(QString::fromUtf8(table)));
  return true;
}

bool restore_database(db::Connection& live, const QString& chosen, const QDateTime& when,
                      QString* kept, QString* error) {
  const DatabaseHandles& h = database_handles();
  if (!check_restore_source(chosen, h.database_password, h.database_path, error)) return false;
  const QString copy = kept_copy_path(h.data_folder, when);
  QString why;
  if (!backup_database_file(h.database_path, h.database_password, copy, &why))
    return fail(error, QStringLiteral("保留原数据库失败：") + why);
  if (!live.restoreFrom(chosen, h.database_password, &why)) {
    // The live database is unchanged: its kept copy is not needed.
    QFile::remove(copy);
    return fail(error, why);
  }
  // Set only after the replacement succeeded; on failure the caller's string keeps its value.
  if (kept) *kept = copy;
  // An older file gets the current layout and the templates it lacks, as at a start.
  upgrade_database_schema(live);
  create_missing_tables(live, live.userTables());
  ensure_query_indexes(live);
  load_system_parameters();
  read_config_ini();
  return true;
}
