#pragma once
// A spreadsheet cell as the program reads and writes it: text, a number or a date. Readers give
// rows of these; writers take them, so numbers stay numbers and dates stay dates in a workbook.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstddef>
#include <initializer_list>
#include <utility>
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

// The cells of one row by column. Only cells that were set are stored, so a row holding one
// value in the sheet's last column costs one cell, not sixteen thousand; size() is still one past
// the last column and operator[] gives an empty cell where nothing is stored.
class Row {
 public:
  Row() = default;
  explicit Row(size_t width) : width_(width) {}
  Row(std::initializer_list<Cell> cells);

  size_t size() const { return width_; }
  bool empty() const { return width_ == 0; }
  const Cell& operator[](size_t column) const;
  // Stores an empty cell first when the column has none.
  Cell& operator[](size_t column);
  const Cell& back() const { return (*this)[width_ - 1]; }
  void push_back(Cell cell);
  void pop_back();
  void resize(size_t width);
  void reserve(size_t cells) { cells_.reserve(cells); }
  void clear() {
    cells_.clear();
    width_ = 0;
  }
  // The stored cells in column order, as (column, cell); may include empty ones.
  const std::vector<std::pair<size_t, Cell>>& stored() const { return cells_; }

  bool operator==(const Row& other) const;

  // Every column in turn, empty cells included.
  class const_iterator {
   public:
    using value_type = Cell;
    using difference_type = std::ptrdiff_t;
    const_iterator(const Row* row, size_t column) : row_(row), column_(column) {}
    const Cell& operator*() const { return (*row_)[column_]; }
    const Cell* operator->() const { return &(*row_)[column_]; }
    const_iterator& operator++() {
      ++column_;
      return *this;
    }
    bool operator==(const const_iterator& o) const { return column_ == o.column_; }

   private:
    const Row* row_;
    size_t column_;
  };
  using iterator = const_iterator;
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, width_}; }

 private:
  std::vector<std::pair<size_t, Cell>> cells_;  // ascending by column
  size_t width_ = 0;
};

using Rows = std::vector<Row>;

// Spreadsheet date serials: Jet's date serials (text::date_to_ole), with the 1904 system counted
// from 1904-01-01; the dates are in UTC. Invalid outside years 100 to 9999.
double date_to_serial(const QDateTime& d, bool date1904 = false);
QDateTime serial_to_date(double serial, bool date1904 = false);

// The serials a workbook stores. The 1900 date system counts a 29 February 1900 that never was,
// so its serials 1 to 59 (1900-01-01 to 1900-02-28) are one less than the serial above; serial
// 60, the day that never was, reads as 1900-02-28. Values below 1 (times of day) and dates
// before 1900 are left as the serial above gives them.
double date_to_workbook_serial(const QDateTime& d, bool date1904 = false);
QDateTime workbook_serial_to_date(double serial, bool date1904 = false);

// Texts of every cell of every row, for callers that want plain texts.
std::vector<std::vector<QString>> to_texts(const Rows& rows);

}  // namespace sheet
