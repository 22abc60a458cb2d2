#pragma once
// Reading .xls and .xlsx workbooks and comma or tab text files into rows of cells. Row i of the
// result is row i + 1 of the sheet (gaps kept as empty rows), cell j is column j; trailing empty
// cells of a row are not given.

#include <QString>

#include <vector>

#include "platform/sheet/cell.h"

namespace sheet {

// A merged range of a workbook sheet, 0-based and inclusive.
struct Range {
  int first_row = 0;
  int first_column = 0;
  int last_row = 0;
  int last_column = 0;
  bool operator==(const Range&) const = default;
};

// Values a sheet may hold before reading it is refused: 100,000 rows of 50 columns.
constexpr qint64 kMaxSheetCells = 5'000'000;

// The first worksheet of an .xlsx file: shared and inline strings as text, numbers as numbers,
// numbers in a date format as dates, booleans as "TRUE"/"FALSE", formula cells by their cached
// value. False with *error set when the file is missing, not a workbook, or holds more than
// max_cells values.
bool read_xlsx(const QString& path, Rows* rows, QString* error,
               std::vector<Range>* merges = nullptr, qint64 max_cells = kMaxSheetCells);

// The first worksheet of an .xls file (Excel 97 and later): texts, numbers, numbers in a date
// format as dates (as read_xlsx gives them), formula cells by their cached value. False with
// *error set when the file is missing, not a workbook, protected by a password, damaged, or
// holds more than max_cells values.
bool read_xls(const QString& path, Rows* rows, QString* error, qint64 max_cells = kMaxSheetCells);

// GBK comma- (or other separator-) text: quoted fields may hold separators, quotes ("" inside)
// and line breaks; CRLF, LF and CR end lines. A UTF-8 file that starts with a byte-order mark is
// read as UTF-8. Every cell is text; *lossless becomes false when some bytes were not GBK.
bool read_delimited(const QString& path, char separator, Rows* rows, QString* error,
                    bool* lossless = nullptr);
bool read_csv(const QString& path, Rows* rows, QString* error, bool* lossless = nullptr);
// Parses text already in memory, as read_delimited does.
Rows parse_delimited(const QString& text, QChar separator);

// By content, then by extension (any letter case): a zip is read as .xlsx, a compound file as
// .xls, otherwise .csv (comma) and .txt (tab) as text; an .xls or .xlsx name holding neither
// workbook is refused. *lossless is read_delimited's, and true for workbooks.
bool read_rows(const QString& path, Rows* rows, QString* error, bool* lossless = nullptr);

}  // namespace sheet
