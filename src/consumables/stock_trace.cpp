/*
 * Turns stock changes into GBK text lines and adds them to the end of the trace file. A batch is
 * built in memory first and written with one call.
 */
#include "consumables/stock_trace.h"

#include <QFile>

#include "core/data_utilities.h"
#include "platform/text/gbk.h"
#include "platform/text/values.h"
#include "platform/ui/run_directory.h"

namespace stock {

QByteArray stock_trace_line(const QDate& date, const TraceEntry& entry) {
  const QString line = QStringLiteral("日期：") + format_date_ymd(date) + QStringLiteral(" 模块：") +
                       entry.module + QStringLiteral("  操作：") + entry.operation + u' ' +
                       entry.code + QStringLiteral(" 库存：") + text::number_text(entry.stock);
  return text::qstring_to_gbk(line) + "\r\n";
}

QString stock_trace_path() { return ui::run_path(QStringLiteral("商品.txt")); }

void append_stock_trace_lines(const QList<TraceEntry>& entries) {
  if (entries.isEmpty()) return;
  QByteArray bytes;
  // Read once, so a batch that runs past midnight carries a single date.
  const QDate today = QDate::currentDate();
  for (const TraceEntry& e : entries) bytes += stock_trace_line(today, e);
  QFile file(stock_trace_path());
  // Append keeps the lines already in the file.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  file.write(bytes);
}

}  // namespace stock
