// What the data layer itself (and the benchmarks) use of a connection: the SQLite handle, the
// schema, the translation and statement caches. Not for the program's own code.
#pragma once

#include <memory>
#include <vector>

#include "platform/db/connection.h"

namespace db {

class ConnectionInternals {
 public:
  explicit ConnectionInternals(const Connection& c) : d(c.d.get()) {}

  sqlite3* handle() const;
  SchemaCache& schema() const;
  void setLastError(const QString& text);
  // SQLite's message for the last failure on the handle, in our wording.
  QString sqliteErrorText() const;

  // The translation of a statement, cached per text and options until the schema changes.
  // `seen_before` tells whether its SQLite text was met before (worth keeping prepared).
  // With `values`, texts that differ only in their literals may share one translation whose
  // statement takes the literals as parameters: bind `values` to it (bind_values) before it
  // runs. `values` comes back empty when the statement has no parameters.
  std::shared_ptr<const Translation> translation(const QString& jet_sql,
                                                 const TranslateOptions& options = {},
                                                 bool* seen_before = nullptr,
                                                 std::vector<BoundValue>* values = nullptr);

  // A prepared statement of one complete SQLite statement, reset and unbound, taken out of the
  // cache for the caller's use; give it back with releaseStatement. nullptr with lastError()
  // set when it does not prepare or when the text holds more than one statement. `shape` is the
  // description a recordset attached to the same text earlier (or empty).
  // With `keep` false a statement not yet cached is prepared for this one use only.
  sqlite3_stmt* acquireStatement(const QString& sqlite_sql,
                                 std::shared_ptr<const StatementShape>* shape = nullptr,
                                 bool keep = true);
  void releaseStatement(const QString& sqlite_sql, sqlite3_stmt* statement,
                        std::shared_ptr<const StatementShape> shape = {}, bool keep = true);

  // Called after a row was added through a recordset: what `select @@identity` gives next.
  void setLastIdentity(qint64 identity);
  // What rowsAffected() gives next: SQLite's count of the last write, or 0 after another kind.
  void setRowsAffected(qint64 rows);
  void takeRowsAffected();
  // Called after any failed write: SQLite may have ended the transaction itself (disk full,
  // I/O error); the transaction state follows it.
  void syncTransactionState();
  // Forgets the schema, the translations and the prepared statements (after DDL).
  void schemaChanged();
  quint64 schemaGeneration() const;

  // Runs a translation with its parameter values, as execute() runs a text; `seen` keeps its
  // statements prepared.
  bool run(const std::shared_ptr<const Translation>& tr, const std::vector<BoundValue>& values,
           bool seen);

 private:
  Connection::Impl* d;
};

inline ConnectionInternals internals(const Connection& c) {
  return ConnectionInternals(c);
}

}  // namespace db
