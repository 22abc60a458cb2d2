/*
 * Answers questions about a database's tables, columns and indexes from SQLite's own catalogue.
 * Column lists are read on first use and kept under the table's bare, case-folded name, and the
 * column lookups share that one path. The list of tables is cached apart from them, while index
 * definitions are queried afresh on each call. Names without a readable table are remembered too,
 * so the cache has to be invalidated after a schema change before it can show the new state.
 */
#include "platform/db/schema_cache.h"

#include <sqlite3.h>

namespace db {

// Removes one matching pair of quotes: "[Orders]" gives "Orders". The length test keeps a lone
// quote character from counting as both ends.
QString bare_table_name(const QString& name) {
  QString n = name.trimmed();
  if (n.size() >= 2 &&
      ((n.front() == u'[' && n.back() == u']') || (n.front() == u'"' && n.back() == u'"') ||
       (n.front() == u'`' && n.back() == u'`')))
    n = n.mid(1, n.size() - 2);
  return n;
}

namespace {

QString column_text(sqlite3_stmt* st, int i) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
  return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, i)) : QString();
}

// SQLite folds only ASCII letters in names; so do we.
QString fold(const QString& name) {
  QString out = name;
  for (QChar& c : out)
    if (c.unicode() < 128) c = c.toLower();
  return out;
}

bool is_internal_table(const QString& name) {
  return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
         name.compare(QLatin1String(kMetaTable), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Pointers obtained from find() or column() may dangle after this; a list held through columns()
// lives on with its shared pointer.
void SchemaCache::invalidate() {
  columns_.clear();
  tables_.reset();
}

const std::vector<ColumnInfo>* SchemaCache::find(const QString& table) const {
  return entry(table).get();
}

const std::shared_ptr<const std::vector<ColumnInfo>>& SchemaCache::entry(
    const QString& table) const {
  const QString name = bare_table_name(table);
  const QString key = fold(name);
  auto it = columns_.find(key);
  if (it == columns_.end()) {
    std::shared_ptr<const std::vector<ColumnInfo>> cols;
    // Internal tables are never queried and get a null entry, as if they did not exist.
    if (db_ && !name.isEmpty() && !is_internal_table(name)) {
      sqlite3_stmt* st = nullptr;
      const QByteArray sql =
          "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1) ORDER BY cid";
      if (sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
        const QByteArray n8 = name.toUtf8();
        sqlite3_bind_text(st, 1, n8.constData(), int(n8.size()), SQLITE_TRANSIENT);
        std::vector<ColumnInfo> list;
        int pk_count = 0;
        std::vector<QString> decls;
        while (sqlite3_step(st) == SQLITE_ROW) {
          const QString decl = column_text(st, 1);
          ColumnInfo info = column_info_from_declaration(column_text(st, 0), decl);
          info.not_null = sqlite3_column_int(st, 2) != 0;
          info.primary_key = sqlite3_column_int(st, 3) > 0;
          if (info.primary_key) ++pk_count;
          decls.push_back(decl.trimmed());
          list.push_back(std::move(info));
        }
        sqlite3_finalize(st);
        // A lone INTEGER PRIMARY KEY is the rowid: SQLite numbers it itself, so it is the
        // identity column.
        if (pk_count == 1)
          for (size_t i = 0; i < list.size(); ++i)
            if (list[i].primary_key &&
                decls[i].compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
              list[i].identity = true;
        if (!list.empty()) cols = std::make_shared<const std::vector<ColumnInfo>>(std::move(list));
      }
    }
    it = columns_.emplace(key, std::move(cols)).first;
  }
  return it->second;
}

const ColumnInfo* SchemaCache::column(const QString& table, const QString& column) const {
  const auto* cols = find(table);
  if (!cols) return nullptr;
  for (const ColumnInfo& c : *cols)
    if (c.name.compare(column, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

std::shared_ptr<const std::vector<ColumnInfo>> SchemaCache::columns(const QString& table) const {
  return entry(table);
}

// Indexes that SQLite makes itself for UNIQUE or PRIMARY KEY have no SQL text and are left out.
QStringList SchemaCache::index_sql(const QString& table) const {
  QStringList out;
  if (!db_) return out;
  sqlite3_stmt* st = nullptr;
  const char* sql =
      "SELECT sql FROM sqlite_master WHERE type='index' AND sql IS NOT NULL "
      "AND tbl_name=?1 COLLATE NOCASE ORDER BY name";
  if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) return out;
  const QByteArray n8 = bare_table_name(table).toUtf8();
  sqlite3_bind_text(st, 1, n8.constData(), int(n8.size()), SQLITE_TRANSIENT);
  while (sqlite3_step(st) == SQLITE_ROW) out << column_text(st, 0);
  sqlite3_finalize(st);
  return out;
}

QStringList SchemaCache::tables() const {
  // An empty result is kept as well, since the test is whether a list was stored, not whether it
  // has names.
  if (!tables_) {
    QStringList out;
    sqlite3_stmt* st = nullptr;
    if (db_ &&
        sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name",
                           -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        const QString name = column_text(st, 0);
        if (!is_internal_table(name)) out << name;
      }
      sqlite3_finalize(st);
    }
    tables_ = out;
  }
  return *tables_;
}

}  // namespace db
