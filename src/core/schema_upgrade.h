#pragma once
// Brings a database file of any earlier version to the current layout at every start, creates
// the tables that are missing and stores the shipped report templates that the file lacks. Each
// step tests the layout itself, so running them again changes nothing. Statements that fail
// because the layout is already there are expected and pass unseen; a step that has to be rolled
// back, and rows that a step had to leave as they were, reach the run-time error report.

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

void upgrade_database_schema(db::Connection& connection);
// `tables`: the user tables of the file, as listed before the first of these steps.
void create_missing_tables(db::Connection& connection, const QStringList& tables);
void create_missing_tables(db::Connection& connection);

// The same on the program's connection; create_missing_tables lists the tables on a connection
// of its own and does nothing when that fails.
void upgrade_database_schema();
void create_missing_tables();

// The indexes that the program's queries need on large registers; a create that fails because
// the index exists (or its table does not yet) is harmless.
void ensure_query_indexes(db::Connection& connection);
void ensure_query_indexes();

struct TableListing {
  bool ok = false;
  QStringList names;  // user tables in name order
};

// Opens the database on a connection of its own and lists its user tables; not ok when the
// file cannot be opened with that password.
TableListing list_database_tables(const QString& database_path, const QString& password);

// Display name of a template code in the template table ("" when the code has none).
QString report_template_display_name(const QString& code);

// The template text of a .grf file, as the template table stores it.
QString load_template_file_text(const QString& path);
