/*
 * Runs Jet statements on an in-memory SQLite database, so tests can check a translation by its
 * effect. run() passes the text to the translator with the object itself as catalog, so each
 * translation sees the tables that earlier statements left, and then steps the resulting SQLite
 * statements inside a savepoint. raw() skips the translation, while ok() and value() build on
 * run() and report failures to the test. The database lives as long as the object and starts
 * empty.
 */
#include "platform/db/dialect_fixture.h"

#include <gtest/gtest.h>

namespace dialect_test {

namespace {

// A null column gives a null QString. The text is fetched before its byte count, because fetching
// may convert the value and so change the count.
QString text_of(sqlite3_stmt* st, int i) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
  return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, i)) : QString();
}

// Runs one statement to its end and returns true only if it got there. sqlite3_prepare_v2 compiles
// just the first statement in a text, so callers pass them one by one.
bool step_all(sqlite3* db, const QString& sql, Result* r, bool collect) {
  sqlite3_stmt* st = nullptr;
  const QByteArray s = sql.toUtf8();
  if (sqlite3_prepare_v2(db, s.constData(), int(s.size()), &st, nullptr) != SQLITE_OK) {
    r->error = QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(" [") + sql + u']';
    return false;
  }
  if (collect) {
    r->names.clear();
    for (int i = 0; i < sqlite3_column_count(st); ++i)
      r->names << QString::fromUtf8(sqlite3_column_name(st, i));
  }
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (!collect) continue;
    std::vector<QVariant> row;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER:
          row.emplace_back(qint64(sqlite3_column_int64(st, i)));
          break;
        case SQLITE_FLOAT:
          row.emplace_back(sqlite3_column_double(st, i));
          break;
        case SQLITE_NULL:
          // An empty QVariant, so that isNull() tells null from an empty text.
          row.emplace_back();
          break;
        default:
          row.emplace_back(text_of(st, i));
          break;
      }
    }
    r->rows.push_back(std::move(row));
  }
  // Read before sqlite3_finalize, while the message still belongs to this step.
  if (rc != SQLITE_DONE) r->error = QString::fromUtf8(sqlite3_errmsg(db));
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

}  // namespace

// The Jet functions belong to this one connection and must be there before a translated statement
// calls them.
RawDb::RawDb() {
  sqlite3_open(":memory:", &db_);
  QString error;
  if (!db::register_jet_functions(db_, &error)) ADD_FAILURE() << error.toStdString();
}

RawDb::~RawDb() {
  sqlite3_close(db_);
}

std::shared_ptr<const std::vector<db::ColumnInfo>> RawDb::columns(const QString& table) const {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db_, "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1)", -1, &st,
                     nullptr);
  const QByteArray n = table.toUtf8();
  sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
  std::vector<db::ColumnInfo> out;
  int pks = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    db::ColumnInfo c = db::column_info_from_declaration(text_of(st, 0), text_of(st, 1));
    c.not_null = sqlite3_column_int(st, 2) != 0;
    c.primary_key = sqlite3_column_int(st, 3) != 0;
    if (c.primary_key) {
      ++pks;
      // In SQLite only a sole primary key declared exactly INTEGER stands for the rowid; INT would
      // not do.
      c.identity = text_of(st, 1).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
    }
    out.push_back(c);
  }
  sqlite3_finalize(st);
  // With a key over two or more columns none of them stands for the rowid, so the flags set above
  // are taken back.
  if (pks > 1)
    for (auto& c : out) c.identity = false;
  if (out.empty()) return nullptr;
  return std::make_shared<const std::vector<db::ColumnInfo>>(std::move(out));
}

// The indexes SQLite makes by itself for a constraint have no SQL text and are left out; the
// counts in the tests cover those made by CREATE INDEX.
QStringList RawDb::index_sql(const QString& table) const {
  QStringList out;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db_,
                     "SELECT sql FROM sqlite_master WHERE type='index' AND sql IS NOT NULL AND "
                     "tbl_name=?1 COLLATE NOCASE",
                     -1, &st, nullptr);
  const QByteArray n = table.toUtf8();
  sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
  while (sqlite3_step(st) == SQLITE_ROW) out << text_of(st, 0);
  sqlite3_finalize(st);
  return out;
}

Result RawDb::raw(const QString& sql) {
  Result r;
  r.ok = step_all(db_, sql, &r, true);
  return r;
}

Result RawDb::run(const QString& jet, const db::TranslateOptions& options) {
  Result r;
  r.translation = db::translate(jet, *this, options);
  if (!r.translation.ok) {
    r.error = r.translation.error;
    return r;
  }
  // Nothing to execute: the answer is the connection's last inserted rowid, shaped as one row with
  // one value.
  if (r.translation.kind == db::Translation::Kind::Identity) {
    r.ok = true;
    r.rows.push_back({QVariant(qint64(sqlite3_last_insert_rowid(db_)))});
    return r;
  }
  sqlite3_exec(db_, "SAVEPOINT t", nullptr, nullptr, nullptr);
  bool ok = true;
  for (const QString& s : r.translation.statements) {
    // Keeps only the rows of the last statement when a translation has several.
    r.rows.clear();
    if (!step_all(db_, s, &r, true)) {
      ok = false;
      break;
    }
  }
  // ROLLBACK TO undoes the work but leaves the savepoint open, so the RELEASE below is needed
  // after a failure as well as after success.
  if (!ok) sqlite3_exec(db_, "ROLLBACK TO t", nullptr, nullptr, nullptr);
  sqlite3_exec(db_, "RELEASE t", nullptr, nullptr, nullptr);
  r.ok = ok;
  return r;
}

Result RawDb::ok(const QString& jet, const db::TranslateOptions& options) {
  Result r = run(jet, options);
  EXPECT_TRUE(r.ok) << jet.toStdString() << "\n  -> "
                    << r.translation.statements.join(" ; ").toStdString()
                    << "\n  error: " << r.error.toStdString();
  return r;
}

// After a failure it returns an invalid QVariant, which toInt() reads as 0, and the test goes on.
QVariant RawDb::value(const QString& jet) {
  Result r = ok(jet);
  if (r.rows.size() != 1 || r.rows[0].empty()) {
    ADD_FAILURE() << "expected one value from " << jet.toStdString() << ", got " << r.rows.size()
                  << " rows";
    return {};
  }
  return r.rows[0][0];
}

}  // namespace dialect_test
