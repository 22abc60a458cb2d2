#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/db/dialect.h"

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class SchemaCache;
struct StatementShape;
struct BoundValue;

// One open database file: the stand-in for an ADO connection over the Jet provider.
// Every statement given to execute() is Jet SQL; it is translated once per distinct text.
class Connection {
 public:
  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Makes a new, empty database file protected by `password`. Fails when the file exists.
  static bool create(const QString& path, const QString& password, QString* error);

  // Opens an existing database. A missing file, a file that is not ours, or a wrong or missing
  // password fails with a clear error text (lastError()) and leaves the file untouched.
  bool open(const QString& path, const QString& password);
  void close();
  bool isOpen() const;
  QString path() const;

  // Runs exactly one Jet statement. False on failure, with lastError() set.
  bool execute(const QString& jet_sql);
  QString lastError() const;

  bool beginTrans();
  bool commitTrans();
  bool rollbackTrans();
  bool inTransaction() const;

  // What `select @@identity` gives: the identity of the last row added on this connection.
  qint64 lastIdentity() const;

  // User tables, in name order; our own bookkeeping tables are not listed.
  QStringList userTables() const;

  // A complete and consistent copy of the database (SQLite's online backup) at `target`.
  bool backupTo(const QString& target, QString* error) const;

  // For the data layer itself and for benchmarks.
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
  // Called after any failed write: SQLite may have ended the transaction itself (disk full,
  // I/O error); the transaction state follows it.
  void syncTransactionState();
  // Forgets the schema, the translations and the prepared statements (after DDL).
  void schemaChanged();

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace db
