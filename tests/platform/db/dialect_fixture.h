#pragma once

// A bare SQLite database with the Jet functions and a catalog read from PRAGMA table_info, for
// testing the translation without the connection layer.
#include <sqlite3.h>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "platform/db/dialect.h"

namespace dialect_test {

struct Result {
  bool ok = false;
  QString error;
  QStringList names;
  std::vector<std::vector<QVariant>> rows;
  db::Translation translation;
};

class RawDb : public db::SchemaCatalog {
 public:
  RawDb();
  ~RawDb() override;

  std::shared_ptr<const std::vector<db::ColumnInfo>> columns(const QString& table) const override;
  QStringList index_sql(const QString& table) const override;

  // Translates and runs one Jet statement (all its SQLite statements in one savepoint).
  Result run(const QString& jet, const db::TranslateOptions& options = {});
  // Runs and expects success; a failure is reported with the translation.
  Result ok(const QString& jet, const db::TranslateOptions& options = {});
  // Runs raw SQLite.
  Result raw(const QString& sql);
  // The single value of a one-row, one-column query.
  QVariant value(const QString& jet);

  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace dialect_test
