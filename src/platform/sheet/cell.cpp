/*
 * Holds sheet values as typed cells, stores rows sparsely and converts dates to and from serials.
 * Row keeps its stored cells strictly ascending by column and below width_, and lookup, appending
 * and trimming all rely on that. date_to_serial and serial_to_date apply the 1904 offset; the
 * workbook pair calls them and corrects for the first two months of 1900.
 */
#include "platform/sheet/cell.h"

#include <algorithm>
#include <cmath>

#include "platform/text/format.h"

namespace sheet {
namespace {

// Day 0 of the 1904 date system, 1904-01-01, is day 1462 of the 1900 one.
constexpr double k1904Offset = 1462;

}  // namespace

Cell Cell::fromText(const QString& s) {
  Cell c;
  c.kind = Kind::Text;
  c.text = s;
  return c;
}

Cell Cell::fromNumber(double v) {
  Cell c;
  c.kind = Kind::Number;
  c.number = v;
  return c;
}

Cell Cell::fromDate(const QDateTime& d) {
  Cell c;
  if (!d.isValid()) return c;
  c.kind = Kind::Date;
  c.date = d;
  return c;
}

// Sheet dates are wall-clock values: kept as UTC so that no time-zone rule is consulted (or can
// make a midnight that a clock change skips invalid).
Cell Cell::fromDate(const QDate& d) {
  return fromDate(QDateTime(d, QTime(0, 0), Qt::UTC));
}

QString Cell::toText() const {
  switch (kind) {
    case Kind::Empty:
      return QString();
    case Kind::Text:
      return text;
    case Kind::Number:
      return text::number_text(number);
    case Kind::Date:
      return text::display_date_text(date);
  }
  return QString();
}

bool Cell::operator==(const Cell& o) const {
  if (kind != o.kind) return false;
  switch (kind) {
    case Kind::Empty:
      return true;
    case Kind::Text:
      return text == o.text;
    case Kind::Number:
      return number == o.number;
    case Kind::Date:
      // Comparing date and time separately ignores the time zone, so equal wall-clock values match
      // even when they are different instants.
      return date.date() == o.date.date() && date.time() == o.date.time();
  }
  return false;
}

double date_to_serial(const QDateTime& d, bool date1904) {
  // 1904-01-01 is 1462 in the 1900 count, so it becomes 0 here.
  return text::date_to_ole(d) - (date1904 ? k1904Offset : 0);
}

QDateTime serial_to_date(double serial, bool date1904) {
  return text::ole_to_date(serial + (date1904 ? k1904Offset : 0), Qt::UTC);
}

Row::Row(std::initializer_list<Cell> cells) : width_(cells.size()) {
  cells_.reserve(cells.size());
  size_t c = 0;
  for (const Cell& cell : cells) cells_.emplace_back(c++, cell);
}

const Cell& Row::operator[](size_t column) const {
  // One shared empty cell answers for unset columns, so reading them stores nothing.
  static const Cell empty;
  // Rows filled in column order from the first are dense: their position is their column.
  if (column < cells_.size() && cells_[column].first == column) return cells_[column].second;
  const auto it = std::lower_bound(cells_.begin(), cells_.end(), column,
                                   [](const auto& e, size_t c) { return e.first < c; });
  if (it == cells_.end() || it->first != column || column >= width_) return empty;
  return it->second;
}

// The reference holds only until the row next stores or drops a cell, since the vector may move
// its elements.
Cell& Row::operator[](size_t column) {
  if (column < cells_.size() && cells_[column].first == column) return cells_[column].second;
  if (column >= width_) width_ = column + 1;
  // Past the last stored cell, appending keeps the order without a search. On an empty row, column
  // 5 gives width 6 and one stored cell.
  if (cells_.empty() || cells_.back().first < column)
    return cells_.emplace_back(column, Cell()).second;
  auto it = std::lower_bound(cells_.begin(), cells_.end(), column,
                             [](const auto& e, size_t c) { return e.first < c; });
  if (it == cells_.end() || it->first != column) it = cells_.emplace(it, column, Cell());
  return it->second;
}

void Row::push_back(Cell cell) {
  // The new column is the width, not the stored count: on Row(4) the cell lands in column 4 and
  // the width becomes 5.
  cells_.emplace_back(width_++, std::move(cell));
}

void Row::pop_back() {
  if (width_ == 0) return;
  --width_;
  // The last column may have nothing stored; then only the width shrinks.
  if (!cells_.empty() && cells_.back().first == width_) cells_.pop_back();
}

void Row::resize(size_t width) {
  width_ = width;
  while (!cells_.empty() && cells_.back().first >= width_) cells_.pop_back();
}

bool Row::operator==(const Row& o) const {
  if (width_ != o.width_) return false;
  // Stored cells on either side must match the other's cell at that column (empty where none).
  for (const auto& [c, cell] : cells_)
    if (!(cell == o[c])) return false;
  // Finds cells that only the other row stores, which the first loop can't see.
  for (const auto& [c, cell] : o.cells_)
    if (!(cell == (*this)[c])) return false;
  return true;
}

double date_to_workbook_serial(const QDateTime& d, bool date1904) {
  const double serial = date_to_serial(d, date1904);
  // 1900-01-01 is 2 in the serial above and is stored as 1; 1900-02-28 goes from 60 to 59, while
  // 1900-03-01 stays 61.
  if (!date1904 && d.date() >= QDate(1900, 1, 1) && d.date() < QDate(1900, 3, 1)) return serial - 1;
  return serial;
}

QDateTime workbook_serial_to_date(double serial, bool date1904) {
  // The reverse step: 59 becomes 60 and reads as 1900-02-28. 60 itself is not shifted, so it gives
  // the same day.
  if (!date1904 && serial >= 1 && serial < 60) return serial_to_date(serial + 1);
  return serial_to_date(serial, date1904);
}

std::vector<std::vector<QString>> to_texts(const Rows& rows) {
  std::vector<std::vector<QString>> out;
  out.reserve(rows.size());
  for (const Row& r : rows) {
    // Sized to the full width, so columns with nothing stored keep an empty string and the others
    // stay in place.
    std::vector<QString> t(r.size());
    for (const auto& [c, cell] : r.stored()) t[c] = cell.toText();
    out.push_back(std::move(t));
  }
  return out;
}

}  // namespace sheet
