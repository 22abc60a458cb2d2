/*
 * Writes a small workbook with libxlsxwriter, reads it back through sheet::read_xlsx and compares
 * the cells by kind and value. The writer stores a date as a plain number with a number format, so
 * the format alone tells the reader whether 40238 is a date or an amount. The workbook has to be
 * closed before the read, because closing is what puts the file on disk.
 */
#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <QFile>
#include <QTemporaryDir>

#include "platform/sheet/reader.h"

namespace {

using sheet::Cell;

// A workbook as an office program saves it: shared strings, built-in and custom formats.
TEST(SheetXlsxReader, SharedStringsAndFormatsDecideTheCellKind) {
  QTemporaryDir dir;
  const QByteArray path = QFile::encodeName(dir.filePath("formats.xlsx"));
  lxw_workbook* wb = workbook_new(path.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "资产");
  lxw_format* builtin_date = workbook_add_format(wb);
  format_set_num_format_index(builtin_date, 14);
  lxw_format* cjk_date = workbook_add_format(wb);
  format_set_num_format(cjk_date, "yyyy\"年\"m\"月\"d\"日\"");
  // The d in [Red] sits in a colour tag, so it must not turn this amount into a date, while the
  // bracketed [h] further down does mark a time.
  lxw_format* money = workbook_add_format(wb);
  format_set_num_format(money, "[Red]#,##0.00");
  // The d, a, y and s stand inside quotes and are literal text, so 2.5 has to stay a number.
  lxw_format* quoted_letters = workbook_add_format(wb);
  format_set_num_format(quoted_letters, "0.0\" days\"");
  lxw_format* time = workbook_add_format(wb);
  format_set_num_format(time, "[h]:mm");
  worksheet_write_string(ws, 0, 0, "名称", nullptr);
  worksheet_write_string(ws, 0, 1, " ", nullptr);
  worksheet_write_number(ws, 1, 0, 40238, builtin_date);
  // Serials count days from 1899-12-30: 40238 is 2010-03-01, and the fraction .25 is a quarter of
  // a day, 06:00.
  worksheet_write_number(ws, 1, 1, 40238.25, cjk_date);
  worksheet_write_number(ws, 1, 2, 1234.5, money);
  worksheet_write_number(ws, 1, 3, 2.5, quoted_letters);
  worksheet_write_number(ws, 1, 4, 1.5, time);
  worksheet_write_boolean(ws, 1, 5, 1, nullptr);
  worksheet_write_formula_num(ws, 1, 6, "=1+1", nullptr, 2);
  worksheet_write_string(ws, 3, 2, "名称", nullptr);  // row 3 skipped, repeated shared string
  ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

  sheet::Rows rows;
  QString error;
  ASSERT_TRUE(sheet::read_xlsx(dir.filePath("formats.xlsx"), &rows, &error)) << error.toStdString();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0][0], Cell::fromText(QStringLiteral("名称")));
  EXPECT_EQ(rows[0][1], Cell::fromText(QStringLiteral(" ")));
  EXPECT_EQ(rows[1][0], Cell::fromDate(QDate(2010, 3, 1)));
  EXPECT_EQ(rows[1][1], Cell::fromDate(QDateTime(QDate(2010, 3, 1), QTime(6, 0))));
  EXPECT_EQ(rows[1][2], Cell::fromNumber(1234.5));
  EXPECT_EQ(rows[1][3], Cell::fromNumber(2.5));
  EXPECT_EQ(rows[1][4].kind, Cell::Kind::Date);
  EXPECT_EQ(rows[1][5], Cell::fromText(QStringLiteral("TRUE")));
  EXPECT_EQ(rows[1][6], Cell::fromNumber(2));
  // The row that was never written still takes its place, as an empty row, so row indexes match
  // the sheet.
  EXPECT_TRUE(rows[2].empty());
  // The only cell written in this row is in column 2, so the row has three cells and the two
  // before it are blank.
  ASSERT_EQ(rows[3].size(), 3u);
  EXPECT_TRUE(rows[3][0].isEmpty());
  EXPECT_EQ(rows[3][2].text, QStringLiteral("名称"));
  EXPECT_EQ(rows[1][0].toText(), QStringLiteral("2010-03-01"));
}

}  // namespace
