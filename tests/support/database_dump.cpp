/*
 * Reads and writes a database file with plain SQLite calls for tests. dump_database() and
 * raw_rows() open the file read-only and send their SQL through query(), which turns each row into
 * one line of name=value cells, with cell_text() marking the storage class. Each call opens and
 * closes its own handle, so nothing is shared between calls.
 */
#include "support/database_dump.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace test_support {

namespace {

// The prefix keeps values apart that would print alike: integer 1 is i:1, text 1 is t:1, and the
// text NULL is t:NULL while a real null is NULL. Blobs are written as hex after b:.
QString cell_text(sqlite3_stmt* st, int i) {
  switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
      return QStringLiteral("NULL");
    case SQLITE_INTEGER:
      return QStringLiteral("i:") + QString::number(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT:
      // 17 significant digits are enough to tell any two different doubles apart.
      return QStringLiteral("f:") + QString::number(sqlite3_column_double(st, i), 'g', 17);
    case SQLITE_BLOB:
      return QStringLiteral("b:") +
             QString::fromLatin1(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                            sqlite3_column_bytes(st, i))
                                     .toHex());
    default:
      return QStringLiteral("t:") +
             QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
  }
}

// SQL that does not compile fails the test and yields an empty list, so callers need no error path
// of their own.
QStringList query(sqlite3* db, const QString& sql) {
  QStringList rows;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql.toStdString();
    return rows;
  }
  while (sqlite3_step(st) == SQLITE_ROW) {
    QStringList cells;
    for (int i = 0; i < sqlite3_column_count(st); ++i)
      cells << QString::fromUtf8(sqlite3_column_name(st, i)) + u'=' + cell_text(st, i);
    rows << cells.join(u'|');
  }
  sqlite3_finalize(st);
  return rows;
}

}  // namespace

QString dump_database(const QString& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << path.toStdString();
    // SQLite usually hands out a handle even when opening fails, and it has to be closed too.
    sqlite3_close(db);
    return {};
  }
  QString out;
  const QStringList tables =
      query(db, QStringLiteral("select name from sqlite_master where type='table' order by name"));
  for (const QString& t : tables) {
    // A row reads name=t:固定资产. Everything after the first = is t:固定资产, and dropping two characters
    // leaves the bare table name.
    const QString name = t.section(u'=', 1).mid(2);
    out += QStringLiteral("== ") + name + u'\n';
    out += query(db, QStringLiteral("select name, type from pragma_table_info('%1')").arg(name))
               .join(u'\n');
    out += u'\n';
    out += query(db, QStringLiteral("select * from \"%1\"").arg(name)).join(u'\n');
    out += u'\n';
  }
  sqlite3_close(db);
  return out;
}

QStringList raw_rows(const QString& path, const QString& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << path.toStdString();
    sqlite3_close(db);
    return {};
  }
  QStringList out = query(db, sql);
  sqlite3_close(db);
  return out;
}

void raw_sql(const QString& path, const QString& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
  EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "") << " in " << sql.toStdString();
  // The message is allocated by SQLite and must be released with its own function; freeing null is
  // harmless.
  sqlite3_free(err);
  sqlite3_close(db);
}

}  // namespace test_support
