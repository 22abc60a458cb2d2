#pragma once
// A spreadsheet cell as the program reads and writes it: text, a number or a date. Readers give
// rows of these; writers take them, so numbers stay numbers and dates stay dates in a workbook.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

namespace sheet {

struct Cell {
  enum class Kind { Empty, Text, Number, Date };

  Kind kind = Kind::Empty;
  QString text;       // Kind::Text
  double number = 0;  // Kind::Number
  QDateTime date;     // Kind::Date: the wall-clock value the sheet shows, compared by date and time

  static Cell fromText(const QString& s);
  static Cell fromNumber(double v);
  static Cell fromDate(const QDateTime& d);  // an invalid date gives an empty cell
  static Cell fromDate(const QDate& d);

  bool isEmpty() const { return kind == Kind::Empty; }
  // The text an import or a text file sees: numbers as text::number_text, dates as
  // "2026-12-31" or, with a time of day, "2026-12-31 08:05:09".
  QString toText() const;

  bool operator==(const Cell& other) const;
};

using Row = std::vector<Cell>;
using Rows = std::vector<Row>;

// Spreadsheet date serials: Jet's date serials (text::date_to_ole), with the 1904 system counted
// from 1904-01-01; the dates are in UTC. Invalid outside years 100 to 9999.
double date_to_serial(const QDateTime& d, bool date1904 = false);
QDateTime serial_to_date(double serial, bool date1904 = false);

// Texts of every cell of every row, for callers that want plain texts.
std::vector<std::vector<QString>> to_texts(const Rows& rows);

}  // namespace sheet
