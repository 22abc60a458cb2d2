#pragma once
// The connection texts a report may be given name a database file and its password in one of
// two forms:
//   " Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<path>;Jet OLEDB:Database Password=<pw>;"
//   "Driver={Microsoft Access Driver (*.mdb)};Dbq=<path>;Uid=;Pwd=<pw>;"
// Keys are matched without regard to case; blanks around keys and values are dropped; a value
// may be wrapped in braces or double quotes (to hold a ";").

#include <QString>

namespace report {

struct ConnectionTarget {
  QString path;
  QString password;
};

// False when the text names no database file.
bool parse_connection_text(const QString& text, ConnectionTarget* target);

// Whether two paths name the same file (after making them absolute and clean; resolved through
// symbolic links when the file exists).
bool same_database_file(const QString& a, const QString& b);

}  // namespace report
