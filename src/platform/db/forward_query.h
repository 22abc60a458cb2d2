#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>

#include "platform/db/types.h"

namespace db {

class Connection;

// A SELECT read one row at a time straight from SQLite, its rows not kept: for a caller that
// copies them into a store of its own (a report's records), so that a big result is not held
// twice. The fields and every read of a row give what a Recordset over the same query gives;
// the type of an expression field (fieldTypeKnown false) is taken from its first value that is
// not NULL, as the recordset takes it, and so is settled only once that row has been read.
// Only a plain SELECT opens (no action query, no `select @@identity`).
class ForwardQuery {
 public:
  explicit ForwardQuery(Connection* connection);
  ~ForwardQuery();
  ForwardQuery(const ForwardQuery&) = delete;
  ForwardQuery& operator=(const ForwardQuery&) = delete;

  // Prepares the query; no row is read yet. False with lastError() set.
  bool open(const QString& jet_select);
  // Reads the next row: false at the end and on a failure (lastError() not empty then); the
  // statement is given back either way.
  bool next();
  void close();
  bool isOpen() const;

  int fieldCount() const;
  QString fieldName(int index) const;
  AdoType fieldType(int index) const;
  bool fieldTypeKnown(int index) const;

  // The current row (after next() gave true).
  bool isNull(int index) const;
  QVariant value(int index) const;
  QString text(int index, bool* ok = nullptr) const;
  qint64 integer(int index, bool* ok = nullptr) const;
  double dbl(int index, bool* ok = nullptr) const;
  QDateTime date(int index, bool* ok = nullptr) const;
  bool yesNo(int index, bool* ok = nullptr) const;
  // The bytes (UTF-8) of a value stored as text, valid until the next row: text() gives
  // db::stored_text of them unless the field is a date. False for any other value.
  bool storedText(int index, const char** bytes, int* size) const;

  QString lastError() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace db
