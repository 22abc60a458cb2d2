#pragma once
// A database file read and written with SQLite directly, outside the data layer: a dump of every
// table for comparing two states, the rows of a query, and a statement for fixtures that need
// what the data layer refuses.

#include <QString>
#include <QStringList>

namespace test_support {

// Every table (ours included) with its columns and its rows in row order, as text.
QString dump_database(const QString& path);

// The rows of a query run with SQLite directly, each as "column=value|..." (t: text, i: integer,
// f: real).
QStringList raw_rows(const QString& path, const QString& sql);

// Runs one statement with SQLite directly, outside the data layer (fixtures only).
void raw_sql(const QString& path, const QString& sql);

}  // namespace test_support
