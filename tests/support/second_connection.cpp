/*
 * Opens a connection, runs the query and turns each row into one string, so two rows of two fields
 * give "1|a" and "2|b".
 */
#include "support/second_connection.h"

#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"

namespace test_support {

QStringList rows_through_second_connection(const QString& path, const QString& password,
                                           const QString& sql) {
  db::Connection second;
  EXPECT_TRUE(second.open(path, password)) << "second connection";
  // Declared after the connection, so it is destroyed first, while the connection still exists.
  db::Recordset rs(&second);
  EXPECT_TRUE(rs.open(sql)) << rs.lastError().toStdString();
  QStringList out;
  for (; !rs.eof(); rs.moveNext()) {
    QStringList cells;
    for (int i = 0; i < rs.fieldCount(); ++i) cells << rs.text(i);
    out << cells.join(u'|');
  }
  return out;
}

}  // namespace test_support
