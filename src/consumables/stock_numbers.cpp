#include "consumables/stock_numbers.h"

#include <QSet>
#include <algorithm>

#include "core/data_utilities.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

namespace stock {

QString make_next_document_number(db::Connection& connection, const QString& prefix,
                                  const QDate& day, QString* error) {
  const QString head = prefix + u'-';
  const QString digits = day.toString(QStringLiteral("yyyyMMdd"));
  db::Recordset rs(&connection);
  // Every number of the prefix from that day on: the serials of the day and what they carried
  // into; a range on 单号, so the index serves it.
  if (!rs.open(QStringLiteral("select 单号 from 进销主表 where 单号 >= ") +
               quote_sql_text(head + digits) + QStringLiteral(" and 单号 < ") +
               quote_sql_text(head + QStringLiteral("A")))) {
    if (error) *error = rs.lastError();
    return {};
  }
  qint64 highest = 0;
  QSet<QString> used;
  for (; !rs.eof(); rs.moveNext()) {
    const QString number = rs.text(0).toUpper();
    used.insert(number);
    if (!number.startsWith(head + digits) || number.size() != head.size() + 10) continue;
    const QString serial = number.right(10);
    if (!std::all_of(serial.begin(), serial.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; }))
      continue;
    highest = std::max(highest, serial.toLongLong());
  }
  qint64 next = highest > 0 ? highest + 1 : (digits + QStringLiteral("01")).toLongLong();
  while (used.contains((head + QString::number(next)).toUpper())) ++next;
  return head + QString::number(next);
}

}  // namespace stock
