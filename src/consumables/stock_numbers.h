#pragma once
// Numbers of new stock documents: the kind's prefix, a hyphen, the day as eight digits and a
// two-digit serial (RKD-2015030701).

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

namespace stock {

// The next number of `prefix` on `day`: one past the highest serial of that prefix and day
// (01 for the first), taking the last ten digits as one number, so serial 99 carries into the
// day's digits. A number already in use, typed by hand or carried into, is never proposed.
// Empty with *error when the documents cannot be read.
QString make_next_document_number(db::Connection& connection, const QString& prefix,
                                  const QDate& day, QString* error);

}  // namespace stock
