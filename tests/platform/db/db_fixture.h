/*
 * Gives database tests a new password-protected file with an open connection, plus helpers that
 * work around the layer under test. Layout and sample rows go in through raw and values come out
 * through scalar, both on the SQLite handle, so a failing test points at the code it calls and not
 * at its own setup. SetUp must finish before addAssets, which needs the tables it creates.
 */
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include "platform/db/connection.h"
#include "platform/db/connection_private.h"
#include "platform/db/recordset.h"

namespace db_test {

// Returns an empty array if the file cannot be opened, so two missing files compare equal.
inline QByteArray file_hash(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Runs SQLite SQL on the handle itself: the tables of a fixture are laid out as translated DDL
// lays them out, without depending on the translator.
inline void raw(db::Connection& c, const char* sql) {
  char* msg = nullptr;
  const int rc = sqlite3_exec(db::internals(c).handle(), sql, nullptr, nullptr, &msg);
  ASSERT_EQ(rc, SQLITE_OK) << (msg ? msg : "") << "\n" << sql;
  // The connection did not see this SQL, so it is told that the layout may have changed.
  db::internals(c).schemaChanged();
}

// Gives the first column of the first row as text. SQL NULL becomes <null>, while a failed
// statement or a result without rows gives an empty string.
inline QString scalar(db::Connection& c, const QString& sql) {
  sqlite3_stmt* st = nullptr;
  QString out;
  if (sqlite3_prepare_v2(db::internals(c).handle(), sql.toUtf8().constData(), -1, &st, nullptr) ==
          SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    out = p ? QString::fromUtf8(p) : QStringLiteral("<null>");
  }
  sqlite3_finalize(st);
  return out;
}

// A fresh database with the password "secret" and a table of every column kind.
class DbFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath("gdzc.mdb");
    QString error;
    ASSERT_TRUE(db::Connection::create(path, "secret", &error)) << error.toStdString();
    ASSERT_TRUE(conn.open(path, "secret")) << conn.lastError().toStdString();
    raw(conn,
        "CREATE TABLE 资产 (id INTEGER PRIMARY KEY AUTOINCREMENT, 数量 INTEGER, 比率 SINGLE_REAL, "
        "重量 DOUBLE, 单价 MONEY_REAL, 日期 DATETEXT, 标志 YESNO_INT DEFAULT 0, "
        "名称 TEXT(10) COLLATE NOCASE, 备注 LONGTEXT COLLATE NOCASE)");
    raw(conn, "CREATE TABLE 用户 (用户名 TEXT(20) COLLATE NOCASE, 密码 TEXT(50) COLLATE NOCASE)");
  }

  void addAssets(int n) {
    for (int i = 1; i <= n; ++i) {
      // For i = 1 the row is 10, A001, 2015-03-02 and -1; even rows get flag 0. The day stays
      // between 1 and 28.
      const QString sql = QStringLiteral(
                              "INSERT INTO 资产 (数量, 名称, 日期, 标志) VALUES (%1, 'A%2', "
                              "'2015-03-%3 00:00:00', %4)")
                              .arg(i * 10)
                              .arg(i, 3, 10, QLatin1Char('0'))
                              .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                              .arg(i % 2 ? -1 : 0);
      raw(conn, sql.toUtf8().constData());
    }
  }

  // Members are destroyed in reverse order, so conn goes before the directory that holds its file.
  QTemporaryDir dir;
  QString path;
  db::Connection conn;
};

}  // namespace db_test
