#pragma once
// The stock trace file 商品.txt in the run folder: one line appended for every change of an
// item's stock by the document postings; the program never reads it back.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include "consumables/stock_document.h"

namespace stock {

// One line of the file in GBK, ending in CR LF:
// "日期：" date " 模块：" module "  操作：" operation " " code " 库存：" stock.
QByteArray stock_trace_line(const QDate& date, const TraceEntry& entry);

// Appends the entries, dated today, to 商品.txt (created when missing). A file that cannot be
// written loses the lines without a message: the postings they record stand.
void append_stock_trace_lines(const QList<TraceEntry>& entries);

// The file's path: 商品.txt in the run folder.
QString stock_trace_path();

}  // namespace stock
