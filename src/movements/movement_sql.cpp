/*
 * Runs the movement records' SQL on the one program-wide connection. Write failures come back as
 * false through fail, which fills the caller's error text if there is one. Statements that a body
 * executes with run inside in_transaction share that connection, so they commit or roll back
 * together.
 */
#include "movements/movement_sql.h"

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

namespace movements {

db::Connection& connection() {
  return *database_handles().connection;
}

bool fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

bool in_transaction(QString* error, const std::function<bool()>& body) {
  db::Connection& c = connection();
  if (!c.beginTrans()) return fail(error, c.lastError());
  if (body() && c.commitTrans()) return true;
  // Reached by a failed body and a failed commit alike. The reason is read before the rollback, a
  // further call on the connection that could replace it.
  if (error && error->isEmpty()) *error = c.lastError();
  c.rollbackTrans();
  return false;
}

bool run(const QString& sql, QString* error, bool needs_row) {
  db::Connection& c = connection();
  if (!c.execute(sql)) return fail(error, c.lastError());
  if (needs_row && c.rowsAffected() == 0)
    return fail(error, QStringLiteral("没有找到要更新的记录。"));
  return true;
}

std::optional<bool> asset_number_exists(const QString& asset_number) {
  db::Recordset rs(&connection());
  if (!open_checked(rs, QStringLiteral("select 资产编号 from 固定资产 where 资产编号=") +
                            quote_sql_text(asset_number)))
    return std::nullopt;
  return !rs.eof();
}

QString date_literal(const QDate& d) {
  return QStringLiteral("#") + format_date_ymd(d) + QStringLiteral("#");
}

}  // namespace movements
