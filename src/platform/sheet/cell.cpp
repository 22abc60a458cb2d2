#include "platform/sheet/cell.h"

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
      return date.date() == o.date.date() && date.time() == o.date.time();
  }
  return false;
}

double date_to_serial(const QDateTime& d, bool date1904) {
  return text::date_to_ole(d) - (date1904 ? k1904Offset : 0);
}

QDateTime serial_to_date(double serial, bool date1904) {
  return text::ole_to_date(serial + (date1904 ? k1904Offset : 0), Qt::UTC);
}

std::vector<std::vector<QString>> to_texts(const Rows& rows) {
  std::vector<std::vector<QString>> out;
  out.reserve(rows.size());
  for (const Row& r : rows) {
    std::vector<QString> t;
    t.reserve(r.size());
    for (const Cell& c : r) t.push_back(c.toText());
    out.push_back(std::move(t));
  }
  return out;
}

}  // namespace sheet
