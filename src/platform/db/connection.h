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
class Connection;
class Recordset;
struct StatementShape;
struct BoundValue;

// A Jet statement prepared once and run many times with values bound to its `?` marks (the
// bulk writers: imports, posting, stocktaking). A bound value is taken as the literal written in
// its place would be: dates, yes/no, money rounding, Text(n) limits and the refusals with their
// texts are the same.
class Statement {
 public:
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  int parameterCount() const;
  // The value of the index-th `?` (from 1): a number, text, date or bool; a null QVariant is NULL.
  bool bind(int index, const QVariant& value);
  // Runs the statement with the values bound (they stay bound). False with lastError().
  bool execute();
  QString lastError() const;

 private:
  friend class Connection;
  friend class Recordset;
  // What a run needs: the translation and its values, or (where the values give no shared
  // translation) the text with the values written in; ok false with lastError().
  struct Prepared {
    bool ok = false;
    std::shared_ptr<const Translation> tr;
    const std::vector<BoundValue>* values = nullptr;
    bool seen = false;
    QString text;
  };
  Prepared prepared(bool rowids);
  Connection* connection() const;
  struct Impl;
  explicit Statement(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> d;
};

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
  // `jet_sql` with `?` in place of its values, ready to run with bound ones; null with
  // lastError() when the text does not read. Used on this connection only, while it is open.
  std::unique_ptr<Statement> prepare(const QString& jet_sql);
  // The rows the last INSERT, UPDATE or DELETE changed (a recordset's update and deleteCurrent
  // included); 0 after any other statement or a failure.
  qint64 rowsAffected() const;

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
  // Replaces the whole database of this connection by the one at `source` (opened with
  // `password`, and ours), in one step: a copy that does not complete leaves it as it was.
  // The connection stays open and its recordsets bound. Not inside a transaction.
  bool restoreFrom(const QString& source, const QString& password, QString* error);
  // A compacted copy of the database (no free pages, the password kept) written to `target`,
  // which must not exist yet; this database is not changed. Not inside a transaction.
  bool compactTo(const QString& target, QString* error);

 private:
  // The data layer's own access (the handle, the schema, the statement cache).
  friend class ConnectionInternals;
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace db
