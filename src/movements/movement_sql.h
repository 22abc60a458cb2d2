#pragma once
// What the movement records share in their SQL: the writes that must change a row, a body of
// statements run all or nothing on the program's connection, and the query windows' conditions.

#include <QDate>
#include <QString>

#include "platform/db/connection.h"

namespace movements {

db::Connection& connection();

// Sets `error` (when given) and gives false.
bool fail(QString* error, const QString& why);

// Runs one statement on the program's connection. With `needs_row` a statement that changes no
// row fails too.
bool run_statement(const QString& sql, QString* error, bool needs_row = false);

// Runs the body in a transaction: committed when it gives true, rolled back otherwise, with the
// database's reason in `error` unless the body left one.
template <class F>
bool in_transaction(QString* error, F body) {
  db::Connection& c = connection();
  if (!c.beginTrans()) return fail(error, c.lastError());
  if (body() && c.commitTrans()) return true;
  if (error && error->isEmpty()) *error = c.lastError();
  c.rollbackTrans();
  return false;
}

// "column between #from# and #to#".
QString date_between(const QString& column, const QDate& from, const QDate& to);
// "column like '%text%'", the text quoted.
QString text_containing(const QString& column, const QString& text);

}  // namespace movements
