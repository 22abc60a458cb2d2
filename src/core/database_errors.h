#pragma once
// The one way a handler meets a failure of the database that it does not handle itself: the
// checked forms below run the operation and, when it fails, hand the database's text to the
// run-time error report ("错误代码：…,错误信息：…", titled "警告：") and return false, so that
// the handler stops and the program goes on:
//
//   if (!execute_checked(connection, sql)) return;
//   if (!open_checked(rs, sql)) return;
//   if (!db_checked(rs.update(), rs)) return;
//
// A failure the handler answers with a message of its own is tested with the plain call.

#include <QString>

#include "platform/db/recordset.h"

namespace db {
class Connection;
}

// The code the report shows for every failure of the database (the provider's general one).
inline constexpr char kDatabaseErrorCode[] = "-2147467259";

// Sends what the data layer cannot hand back to a caller (a pending edit a recordset could not
// store when it was dropped) to the run-time error report.
void install_database_error_report();

// Shows the database's text through the run-time error report; always false.
bool report_database_error(const QString& database_text);

// `ok` unchanged; when false, the last error of the connection or recordset reaches the report.
bool db_checked(bool ok, const db::Connection& connection);
bool db_checked(bool ok, const db::Recordset& recordset);

bool execute_checked(db::Connection& connection, const QString& jet_sql);
// On failure the recordset is left closed.
bool open_checked(db::Recordset& recordset, const QString& source,
                  db::Recordset::Mode mode = db::Recordset::Mode::Query);
