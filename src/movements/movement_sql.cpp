#include "movements/movement_sql.h"

#include "core/app_state.h"
#include "core/data_utilities.h"

namespace movements {

db::Connection& connection() {
  return *database_handles().connection;
}

bool fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

bool run_statement(const QString& sql, QString* error, bool needs_row) {
  db::Connection& c = connection();
  if (!c.execute(sql)) return fail(error, c.lastError());
  if (needs_row && c.rowsAffected() == 0)
    return fail(error, QStringLiteral("没有找到要更新的记录。"));
  return true;
}

QString date_between(const QString& column, const QDate& from, const QDate& to) {
  return column + QStringLiteral(" between #") + format_date_ymd(from) + QStringLiteral("# and #") +
         format_date_ymd(to) + QStringLiteral("#");
}

QString text_containing(const QString& column, const QString& text) {
  return column + QStringLiteral(" like ") +
         quote_sql_text(QStringLiteral("%") + text + QStringLiteral("%"));
}

}  // namespace movements
