#pragma once

#include <QString>

struct sqlite3;

namespace db {

// SQLite's own message in the user's language, naming the table, field or token it names.
// A message of our own functions (already Chinese) stays as it is; one not mapped keeps the
// original in parentheses.
QString sqlite_message_text(int extended_code, const QString& message);
QString sqlite_error_text(sqlite3* handle);

}  // namespace db
