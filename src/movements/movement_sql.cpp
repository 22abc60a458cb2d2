#include "movements/movement_sql.h"

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "platform/db/connection.h"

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

QString date_literal(const QDate& d) {
  return QStringLiteral("#") + format_date_ymd(d) + QStringLiteral("#");
}

}  // namespace movements
