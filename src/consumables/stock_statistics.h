#pragma once
// The figures of the in/out/stock statistics, derived backwards from each item's current stock
// and the quantities of the document lines dated within and after the period: inbound kinds
// 0 and 2, outbound kinds 1 and 3.

#include <QDate>
#include <QHash>
#include <QString>

namespace db {
class Connection;
}

namespace stock {

struct MovementSums {
  double in = 0;         // inbound within the period
  double out = 0;        // outbound within the period
  double in_after = 0;   // inbound after the period's last day
  double out_after = 0;  // outbound after it
};

// The four sums of every item that has lines from `start` on, by 编号 folded as the database
// compares it (an item without lines is not listed: all its sums are 0). With a `code`, that
// item's only. One grouped query; false with *error when it fails.
bool movement_sums(db::Connection& connection, const QDate& start, const QDate& end,
                   QHash<QString, MovementSums>* sums, QString* error,
                   const QString& code = QString());

// The key of an item's sums in that table.
QString movement_key(const QString& code);

struct StockFigures {
  double opening = 0;
  double in = 0;
  double out = 0;
  double closing = 0;
};

// From the item's stock figure (its 库存 as the list shows it, two decimals): closing =
// (stock + out_after) - in_after, opening = (closing - in) + out.
StockFigures stock_figures(double stock, const MovementSums& sums);

// A figure's cell: its plain number text, empty when its magnitude is at most 1e-7.
QString figure_text(double value);

}  // namespace stock
