/*
 * Creates a new database file by running a schema script inside one transaction.
 * create_initial_database loads the compiled-in script and hands it to build_database, which
 * creates the file under a temporary name, lets run_script execute the statements, closes the
 * connection and only then renames the file. A failure at any step fills in the error, if the
 * caller wants it, and removes the temporary files.
 */
#include "core/initial_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/data_utilities.h"
#include "core/password_digest.h"
#include "platform/db/connection.h"

// Q_INIT_RESOURCE must be used outside any namespace, which is why this function is not in the
// anonymous one below.
static void init_core_resources() {
  Q_INIT_RESOURCE(core_resources);
}

QStringList split_sql_script(const QString& script) {
  QStringList statements;
  QString current;
  bool in_quote = false;
  for (const QString& raw : script.split(u'\n')) {
    const QString line = raw.trimmed();
    // Inside an open literal blank lines and lines beginning with "--" belong to the text and are
    // kept.
    if (!in_quote && (line.isEmpty() || line.startsWith(QStringLiteral("--")))) continue;
    // A doubled '' flips the flag twice and so leaves it unchanged. A line ending in 'a; leaves
    // the literal open, and its semicolon does not end the statement.
    for (QChar ch : line)
      if (ch == u'\'') in_quote = !in_quote;
    // Lines are trimmed and joined with one blank, so a line break within a literal becomes a
    // space.
    if (!current.isEmpty()) current += u' ';
    current += line;
    if (!in_quote && current.endsWith(u';')) {
      current.chop(1);
      statements << current.trimmed();
      current.clear();
    }
  }
  // The last statement may lack its semicolon.
  if (!current.trimmed().isEmpty()) statements << current.trimmed();
  return statements;
}

QString initial_database_script() {
  init_core_resources();
  QFile file(QStringLiteral(":/core/initial_database.sql"));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

namespace {

// A database file with what SQLite may keep beside it.
void remove_database_files(const QString& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    QFile::remove(path + QLatin1String(suffix));
}

bool run_script(db::Connection& c, const QString& script, const QString& admin_password,
                QString* error) {
  const QString digest = quote_sql_text(password_digest(admin_password));
  if (!c.beginTrans()) {
    if (error) *error = c.lastError();
    return false;
  }
  for (QString sql : split_sql_script(script)) {
    // Replaced after splitting, so the digest cannot affect where statements end. It already
    // carries its quotes; the script writes the placeholder without any.
    sql.replace(QStringLiteral("{管理员密码摘要}"), digest);
    if (!c.execute(sql)) {
      if (error) *error = c.lastError() + QStringLiteral(" [") + sql + u']';
      c.rollbackTrans();
      return false;
    }
  }
  if (!c.commitTrans()) {
    if (error) *error = c.lastError();
    if (c.inTransaction()) c.rollbackTrans();
    return false;
  }
  return true;
}

}  // namespace

QString database_build_path(const QString& path) {
  return path + QStringLiteral(".building");
}

bool build_database(const QString& path, const QString& database_password,
                    const QString& initial_admin_password, const QString& script, QString* error) {
  if (QFileInfo::exists(path)) {
    if (error) *error = QStringLiteral("数据库文件已存在：%1").arg(path);
    return false;
  }
  QDir().mkpath(QFileInfo(path).absolutePath());
  // Built under another name and renamed when complete, so that an interrupted build never
  // leaves a file at `path` that looks like a database; a rerun starts the build afresh.
  const QString building = database_build_path(path);
  // Clears what an interrupted build may have left behind.
  remove_database_files(building);
  if (!db::Connection::create(building, database_password, error)) {
    remove_database_files(building);
    return false;
  }
  // Stays false unless the script has been committed, so a failed open also ends in the clean-up
  // below.
  bool ok = false;
  {
    db::Connection c;
    if (!c.open(building, database_password)) {
      if (error) *error = c.lastError();
    } else {
      ok = run_script(c, script, initial_admin_password, error);
      c.close();
    }
  }
  // Closing the last connection folds the write-ahead log into the file; a log left behind
  // would hold committed rows that the renamed file lacks.
  if (ok && QFileInfo::exists(building + QStringLiteral("-wal"))) {
    if (error) *error = QStringLiteral("无法完成数据库文件：%1").arg(building);
    ok = false;
  }
  // QFile::rename does not overwrite: a file that has appeared at `path` during the build is kept
  // and the build fails.
  if (ok && !QFile::rename(building, path)) {
    if (error) *error = QStringLiteral("无法创建数据库文件：%1").arg(path);
    ok = false;
  }
  if (!ok) remove_database_files(building);
  return ok;
}

bool create_initial_database(const QString& path, const QString& database_password,
                             const QString& initial_admin_password, QString* error) {
  const QString script = initial_database_script();
  // An empty script would run no statements and still succeed, leaving a database without tables
  // at `path`.
  if (script.isEmpty()) {
    if (error) *error = QStringLiteral("the schema script is missing from the program");
    return false;
  }
  return build_database(path, database_password, initial_admin_password, script, error);
}
