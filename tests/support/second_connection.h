#pragma once
// Reading back what a test wrote through a connection of its own, so that a write the program
// left uncommitted or in a transaction shows as missing.

#include <QString>
#include <QStringList>

namespace test_support {

// Rows of `sql` in the database at `path`, each its fields' texts joined as "a|b|c".
QStringList rows_through_second_connection(const QString& path, const QString& password,
                                           const QString& sql);

}  // namespace test_support
