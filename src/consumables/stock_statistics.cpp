/*
 * Sums the quantities moved in and out per item with one query, then works back from the current
 * stock to the stock at both ends of a period. The hash is keyed by movement_key, so lookups must
 * use it too.
 */
#include "consumables/stock_statistics.h"

#include <cmath>

#include "core/data_utilities.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/values.h"

namespace stock {

QString movement_key(const QString& code) { return code.toCaseFolded(); }

bool movement_sums(db::Connection& connection, const QDate& start, const QDate& end,
                   QHash<QString, MovementSums>* sums, QString* error, const QString& code) {
  const QString s = u'#' + format_date_ymd(start) + u'#';
  const QString e = u'#' + format_date_ymd(end) + u'#';
  const QString inbound = QStringLiteral("(b.类别=0 or b.类别=2)");
  const QString outbound = QStringLiteral("(b.类别=1 or b.类别=3)");
  const QString within = QStringLiteral(" and b.日期 between ") + s + QStringLiteral(" and ") + e;
  const QString after = QStringLiteral(" and b.日期>") + e;
  // A line failing the condition adds 0, so a single pass yields all four sums.
  auto sum = [](const QString& condition, const char* name) {
    return QStringLiteral("sum(iif(") + condition + QStringLiteral(", a.数量, 0)) as ") +
           QString::fromUtf8(name);
  };
  QString sql = QStringLiteral("select a.编号, ") + sum(inbound + within, "入库") + u',' +
                sum(outbound + within, "出库") + u',' + sum(inbound + after, "后入") + u',' +
                sum(outbound + after, "后出") +
                QStringLiteral(" from 进销明细 as a, 进销主表 as b where a.masterid=b.id and b.日期>=") +
                s;
  // A null code means all items; an empty one still filters.
  if (!code.isNull()) sql += QStringLiteral(" and a.编号=") + quote_sql_text(code);
  sql += QStringLiteral(" group by a.编号");
  db::Recordset rs(&connection);
  if (!rs.open(sql)) {
    if (error) *error = rs.lastError();
    return false;
  }
  // Cleared only after the query has opened, so a failure leaves the caller's old sums.
  sums->clear();
  for (; !rs.eof(); rs.moveNext()) {
    // Codes differing only in case share one entry, hence the adding.
    MovementSums& m = (*sums)[movement_key(rs.text(0))];
    m.in += rs.dbl(1);
    m.out += rs.dbl(2);
    m.in_after += rs.dbl(3);
    m.out_after += rs.dbl(4);
  }
  return true;
}

StockFigures stock_figures(double stock, const MovementSums& sums) {
  StockFigures f;
  f.in = sums.in;
  f.out = sums.out;
  // Stock 10, in 5, out 3, in_after 4, out_after 1: closing is 10 + 1 - 4 = 7, opening 7 - 5 + 3 =
  // 5.
  f.closing = (stock + sums.out_after) - sums.in_after;
  f.opening = (f.closing - sums.in) + sums.out;
  return f;
}

QString figure_text(double value) {
  // Rounding residue such as 0.1 + 0.2 - 0.3 shows blank, like zero.
  return std::abs(value) <= 1e-7 ? QString() : text::number_text(value);
}

}  // namespace stock
