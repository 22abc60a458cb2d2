#include "core/initial_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/data_utilities.h"
#include "core/password_digest.h"
#include "platform/db/connection.h"

static void init_core_resources() {
  Q_INIT_RESOURCE(core_resources);
}

QStringList split_sql_script(const QString& script) {
  QStringList statements;
  QString current;
  bool in_quote = false;
  for (const QString& raw : script.split(u'\n')) {
    const QString line = raw.trimmed();
    if (!in_quote && (line.isEmpty() || line.startsWith(QStringLiteral("--")))) continue;
    for (QChar ch : line)
      if (ch == u'\'') in_quote = !in_quote;
    if (!current.isEmpty()) current += u' ';
    current += line;
    if (!in_quote && current.endsWith(u';')) {
      current.chop(1);
      statements << current.trimmed();
      current.clear();
    }
  }
  if (!current.trimmed().isEmpty()) statements << current.trimmed();
  return statements;
}

QString initial_database_script() {
  init_core_resources();
  QFile file(QStringLiteral(":/core/initial_database.sql"));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

bool create_initial_database(const QString& path, const QString& database_password,
                             const QString& initial_admin_password, QString* error) {
  const QString script = initial_database_script();
  if (script.isEmpty()) {
    if (error) *error = QStringLiteral("the schema script is missing from the program");
    return false;
  }
  QDir().mkpath(QFileInfo(path).absolutePath());
  if (!db::Connection::create(path, database_password, error)) return false;
  db::Connection c;
  if (!c.open(path, database_password)) {
    if (error) *error = c.lastError();
    return false;
  }
  const QString digest = quote_sql_text(password_digest(initial_admin_password));
  bool ok = c.beginTrans();
  for (QString sql : split_sql_script(script)) {
    if (!ok) break;
    sql.replace(QStringLiteral("{管理员密码摘要}"), digest);
    if (!c.execute(sql)) {
      if (error) *error = c.lastError() + QStringLiteral(" [") + sql + u']';
      ok = false;
    }
  }
  ok = ok && c.commitTrans();
  if (!ok) {
    if (c.inTransaction()) c.rollbackTrans();
    c.close();
    QFile::remove(path);
    return false;
  }
  c.close();
  return true;
}
