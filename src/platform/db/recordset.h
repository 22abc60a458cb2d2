#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/types.h"

namespace db {

class Connection;
class Statement;
struct Translation;
struct BoundValue;

// Where a pending edit goes that a recordset could not store on a close its caller did not ask
// for (the program installs its run-time error report); without one it is logged.
using LostEditHandler = std::function<void(const QString& error)>;
void set_lost_edit_handler(LostEditHandler handler);

// The stand-in for an ADO recordset. Opening runs the query and keeps its rows, so the record
// count is known at once; positions are 0-based. Reads of the current row give a success flag;
// a NULL reads as empty text / 0 / false / an invalid QDateTime and isNull() tells it apart.
// Writes (addNew/setField/update, edits of the current row, deleteCurrent) go to the base table
// through the same connection, so they take part in its transaction. Moving off a row that was
// edited stores it first, as ADO does; close() with an edit pending stores it too (where ADO
// would refuse to close) and says whether it could. A pending edit that cannot be stored when
// the recordset is destroyed, re-opened or moved to another connection goes to the handler of
// set_lost_edit_handler().
// Texts: a date at midnight reads "2015-03-07", with a time "2015-03-07 08:05:00"; a yes/no
// field "True"/"False"; a number in plain decimals.
class Recordset {
 public:
  enum class Mode { Query, Table };

  explicit Recordset(Connection* connection = nullptr);
  ~Recordset();
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  void setConnection(Connection* connection);
  Connection* connection() const;

  // Query mode: a Jet SELECT (an action query runs and leaves the recordset closed, as in
  // ADO). Table mode: the name of a table, all rows in table order.
  bool open(const QString& source, Mode mode = Mode::Query);
  // A SELECT prepared on the same connection, with the values bound to its `?` marks.
  bool open(Statement& query);
  // False, with lastError(), when a pending edit could not be stored; closed either way.
  bool close();
  bool isOpen() const;

  bool eof() const;
  bool bof() const;
  int recordCount() const;
  int position() const;  // 0-based; -1 at BOF, at EOF and at an empty result
  bool moveFirst();
  bool moveNext();
  bool movePrevious();
  bool moveLast();
  bool moveTo(int position);

  int fieldCount() const;
  QString fieldName(int index) const;
  AdoType fieldType(int index) const;
  int fieldIndex(const QString& name) const;  // case-insensitive; -1 when absent

  bool isNull(int index) const;
  bool isNull(const QString& name) const;
  QVariant value(int index) const;
  QVariant value(const QString& name) const;
  QString text(int index, bool* ok = nullptr) const;
  QString text(const QString& name, bool* ok = nullptr) const;
  qint64 integer(int index, bool* ok = nullptr) const;
  qint64 integer(const QString& name, bool* ok = nullptr) const;
  float single(int index, bool* ok = nullptr) const;
  float single(const QString& name, bool* ok = nullptr) const;
  double dbl(int index, bool* ok = nullptr) const;
  double dbl(const QString& name, bool* ok = nullptr) const;
  QDateTime date(int index, bool* ok = nullptr) const;
  QDateTime date(const QString& name, bool* ok = nullptr) const;
  bool yesNo(int index, bool* ok = nullptr) const;
  bool yesNo(const QString& name, bool* ok = nullptr) const;

  // ADO Find: from the current row on, the first row matching a criterion such as
  // "资产编号='A001'"; at EOF when none matches.
  bool find(const QString& criterion);

  bool addNew();
  bool setField(const QString& name, const QVariant& value);
  bool setField(int index, const QVariant& value);
  bool update();
  void cancelUpdate();
  bool deleteCurrent();

  QString lastError() const;

  // A free text a handler may leave on the recordset.
  QString tag;

 private:
  void closeUnasked();
  bool runQuery(const QString& sql, const Translation* tr, const std::vector<BoundValue>& values,
                bool seen, Mode mode, const QString& source);
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace db
