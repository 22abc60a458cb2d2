#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/dialect.h"

struct sqlite3;

namespace db {

// A table name without one pair of Jet brackets or SQLite quotes around it.
QString bare_table_name(const QString& name);

// Name of our own bookkeeping table (password digest and the like); never a user table.
inline constexpr const char* kMetaTable = "__gdzc_meta";

// The schema as the translator and the recordsets see it, read from SQLite and kept until a
// statement changes the schema (Connection forgets it then).
class SchemaCache : public SchemaCatalog {
 public:
  explicit SchemaCache(sqlite3* db = nullptr) : db_(db) {}
  void setHandle(sqlite3* db) {
    db_ = db;
    invalidate();
  }
  void invalidate();

  std::shared_ptr<const std::vector<ColumnInfo>> columns(const QString& table) const override;
  QStringList index_sql(const QString& table) const override;

  // The cached columns without a copy; nullptr when there is no such table. The pointer stays
  // valid until invalidate().
  const std::vector<ColumnInfo>* find(const QString& table) const;
  const ColumnInfo* column(const QString& table, const QString& column) const;

  // User tables in name order (without SQLite's and our own tables).
  QStringList tables() const;
  bool hasTable(const QString& table) const { return find(table) != nullptr; }

 private:
  const std::shared_ptr<const std::vector<ColumnInfo>>& entry(const QString& table) const;

  sqlite3* db_ = nullptr;
  mutable std::map<QString, std::shared_ptr<const std::vector<ColumnInfo>>> columns_;
  mutable std::optional<QStringList> tables_;
};

}  // namespace db
