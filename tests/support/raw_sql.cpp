/*
 * Runs the given SQL, one or more statements, on a SQLite connection opened for that call alone.
 */
#include "support/raw_sql.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace test_support {

void raw_sql(const QString& path, const QString& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
  EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "") << " in " << sql.toStdString();
  // err stays null on success, which sqlite3_free accepts.
  sqlite3_free(err);
  sqlite3_close(db);
}

}  // namespace test_support
