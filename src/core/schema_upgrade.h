#pragma once
// Brings a database file of any earlier version to the current layout at every start, creates
// the tables that are missing and seeds the report templates. Works on database_handles():
// statements on the connection, probes and row walks on the scratch recordset. Nothing is
// reported to the user; each step tests the layout itself, so running them again changes nothing.

#include <QString>
#include <QStringList>

void upgrade_database_schema();
void create_missing_tables();

// The indexes that the program's queries need on large registers; a create that fails because
// the index exists (or its table does not yet) is harmless.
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
