/*
 * Turns a failed database call into a run-time error report plus a false result; the checked forms
 * all end in report_database_error.
 */
#include "core/database_errors.h"

#include "core/runtime_error.h"
#include "platform/db/connection.h"

bool report_database_error(const QString& database_text) {
  const QString text = database_text.isEmpty()
                           ? QStringLiteral("数据库操作失败，数据库没有给出原因。")
                           : database_text;
  raise_runtime_error(QString::fromLatin1(kDatabaseErrorCode), text);
  return false;
}

void install_database_error_report() {
  db::set_lost_edit_handler([](const QString& error) { report_database_error(error); });
}

bool db_checked(bool ok, const db::Connection& connection) {
  // The report is reached only when ok is false, and as it returns false the expression always
  // equals ok.
  return ok || report_database_error(connection.lastError());
}

bool db_checked(bool ok, const db::Recordset& recordset) {
  return ok || report_database_error(recordset.lastError());
}

bool execute_checked(db::Connection& connection, const QString& jet_sql) {
  return db_checked(connection.execute(jet_sql), connection);
}

bool open_checked(db::Recordset& recordset, const QString& source, db::Recordset::Mode mode) {
  if (recordset.open(source, mode)) return true;
  // Copied before close(), so the report gets the reason for the failed open whatever closing does
  // to the recordset.
  const QString why = recordset.lastError();
  recordset.close();
  return report_database_error(why);
}
