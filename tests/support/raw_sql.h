#pragma once
// Statements run on the database file behind the program's back (triggers that make a write
// fail, rows the program's connection must not see first).

#include <QString>

namespace test_support {

// Fails the test when SQLite refuses the statement.
void raw_sql(const QString& path, const QString& sql);

}  // namespace test_support
