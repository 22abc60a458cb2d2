/*
 * Sends small tables out through sheet::write_rows or a sheet::Writer into a temporary folder of
 * each test, then reads them back and compares cells. The delimited formats are also compared byte
 * for byte, since a writer and a reader that share a mistake would still agree with each other.
 * Tests that drive a Writer themselves go through create, addRow and finish in that order, and
 * read the file only after finish. Parsing of delimited text and conversion of date serials are
 * checked without files.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "platform/sheet/reader.h"
#include "platform/sheet/writer.h"
#include "platform/text/gbk.h"

namespace {

using sheet::Cell;
using sheet::Row;
using sheet::Rows;

// A failed open is recorded with EXPECT because ASSERT cannot return from a function that gives a
// value; the caller then goes on with an empty array.
QByteArray file_bytes(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

// The tests index into this table, so the order of rows and cells matters. It holds a comma and
// quotes in one cell, an empty cell at the end of a row, another in the middle of a row, a text of
// blanks only and a line break inside a cell.
Rows sample_rows() {
  return {
      {Cell::fromText(QStringLiteral("资产编号")), Cell::fromText(QStringLiteral("资产单价")),
       Cell::fromText(QStringLiteral("入帐日期")), Cell::fromText(QStringLiteral("备注"))},
      {Cell::fromText(QStringLiteral("A001")), Cell::fromNumber(1234.5),
       Cell::fromDate(QDate(2010, 3, 1)), Cell::fromText(QStringLiteral("含,逗号与\"引号\""))},
      {Cell::fromText(QStringLiteral("A002")), Cell::fromNumber(-0.25),
       Cell::fromDate(QDateTime(QDate(2026, 12, 31), QTime(8, 5, 9))), Cell()},
      {Cell::fromText(QStringLiteral("  ")), Cell::fromNumber(1e20), Cell(),
       Cell::fromText(QStringLiteral("两行\r\n文字"))},
  };
}

// Trailing empty cells are not given back by the readers.
Rows trimmed(Rows rows) {
  // The third row shrinks from four cells to three, while the empty cell in the last row stays
  // because text follows it. A row of nothing but empty cells would stay as an empty row, so row
  // numbers do not shift.
  for (Row& r : rows)
    while (!r.empty() && r.back().isEmpty()) r.pop_back();
  return rows;
}

TEST(SheetXlsx, NumbersDatesAndTextsComeBackAsWritten) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("导出.xlsx"));
  QString error;
  ASSERT_TRUE(sheet::write_rows(path, sample_rows(), &error)) << error.toStdString();
  Rows back;
  ASSERT_TRUE(sheet::read_xlsx(path, &back, &error)) << error.toStdString();
  EXPECT_EQ(back, trimmed(sample_rows()));
  // A workbook stores a date as a number with a date format, so the kinds show whether the reader
  // looked at the format.
  EXPECT_EQ(back[1][1].kind, Cell::Kind::Number);
  EXPECT_EQ(back[1][2].kind, Cell::Kind::Date);
}

TEST(SheetXlsx, SpansAreMergedAndStyledWithoutLosingRowOrder) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("s.xlsx"));
  QString error;
  auto w = sheet::Writer::create(sheet::FileKind::Xlsx, path, &error);
  ASSERT_TRUE(w);
  w->setColumnWidth(0, 20);
  Row title(4);
  title[0] = Cell::fromText(QStringLiteral("低值易耗品盘点表"));
  ASSERT_TRUE(w->addRow(title, {{0, 3, 14, true, false}}));
  Row two(4);
  two[0] = Cell::fromText(QStringLiteral("制表单位：某单位"));
  two[2] = Cell::fromText(QStringLiteral("打印时间：2026-1-5"));
  ASSERT_TRUE(w->addRow(two, {{0, 1}, {2, 3}}));
  ASSERT_TRUE(w->addRow({Cell::fromNumber(1), Cell::fromNumber(2)}));
  ASSERT_TRUE(w->finish(&error)) << error.toStdString();

  Rows back;
  std::vector<sheet::Range> merges;
  ASSERT_TRUE(sheet::read_xlsx(path, &back, &error, &merges));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0][0].text, QStringLiteral("低值易耗品盘点表"));
  EXPECT_EQ(back[1][2].text, QStringLiteral("打印时间：2026-1-5"));
  EXPECT_EQ(back[2][1], Cell::fromNumber(2));
  // A range is first row, first column, last row, last column: the span {2, 3} of the second row
  // added comes back as {1, 2, 1, 3}.
  const std::vector<sheet::Range> expected{{0, 0, 0, 3}, {1, 0, 1, 1}, {1, 2, 1, 3}};
  EXPECT_EQ(merges, expected);
}

TEST(SheetXlsx, MissingOrBrokenFileFailsWithText) {
  QTemporaryDir dir;
  Rows rows;
  QString error;
  EXPECT_FALSE(sheet::read_xlsx(dir.filePath("none.xlsx"), &rows, &error));
  EXPECT_FALSE(error.isEmpty());
  const QString junk = dir.filePath("junk.xlsx");
  QFile f(junk);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a zip");
  // QFile buffers writes, so the bytes must be flushed by closing before the reader opens the same
  // path.
  f.close();
  // The text of the first failure would otherwise satisfy the last check even if the second call
  // set none.
  error.clear();
  EXPECT_FALSE(sheet::read_xlsx(junk, &rows, &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(SheetCsv, WritesGbkWithQuotingAndReadsBack) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.csv"));
  QString error;
  ASSERT_TRUE(sheet::write_rows(path, sample_rows(), &error));
  const QByteArray bytes = file_bytes(path);
  EXPECT_TRUE(bytes.startsWith(
      text::qstring_to_gbk(QStringLiteral("资产编号,资产单价,入帐日期,备注\r\n"))));
  EXPECT_TRUE(bytes.contains(text::qstring_to_gbk(
      QStringLiteral("A001,1234.5,2010-03-01,\"含,逗号与\"\"引号\"\"\"\r\n"))));
  // The empty last cell still gets its comma, so the line has four fields, yet reading it back
  // gives three cells.
  EXPECT_TRUE(bytes.contains("A002,-0.25,2026-12-31 08:05:09,\r\n"));

  Rows back;
  ASSERT_TRUE(sheet::read_csv(path, &back, &error));
  // Delimited text carries no cell kinds, so the comparison is made on texts; 1e20 comes back in
  // the form it was written, 1E+20.
  const auto texts = sheet::to_texts(back);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[1][3], QStringLiteral("含,逗号与\"引号\""));
  EXPECT_EQ(texts[3][3], QStringLiteral("两行\r\n文字"));
  EXPECT_EQ(texts[3][1], QStringLiteral("1E+20"));
  EXPECT_EQ(texts[2].size(), 3u);
}

TEST(SheetTxt, TabSeparatedGbkKeepsColumnsWhenFieldsHoldTabs) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.txt"));
  QString error;
  ASSERT_TRUE(sheet::write_rows(
      path, {{Cell::fromText(QStringLiteral("甲\t乙")), Cell::fromNumber(3)}}, &error));
  // A tab left inside the first field would read back as a third column. The writer puts a space
  // in its place, giving up the tab to keep two columns.
  EXPECT_EQ(file_bytes(path), text::qstring_to_gbk(QStringLiteral("甲 乙\t3\r\n")));
  Rows back;
  ASSERT_TRUE(sheet::read_rows(path, &back, &error));
  ASSERT_EQ(back.size(), 1u);
  ASSERT_EQ(back[0].size(), 2u);
}

TEST(SheetCsv, ParsesLineEndsAndQuotes) {
  struct Case {
    const char* name;
    QString input;
    std::vector<std::vector<QString>> expected;
  };
  // In the quoted case the comma inside the quotes is text, each doubled quote gives one, and the
  // single quote before the next comma closes the field, leaving x,"y" and z. A line end at the
  // very end adds no row, but a blank line between others gives a row without cells.
  const std::vector<Case> cases = {
      {"crlf", QStringLiteral("a,b\r\nc,d\r\n"), {{"a", "b"}, {"c", "d"}}},
      {"lf and no final end", QStringLiteral("a,b\nc"), {{"a", "b"}, {"c"}}},
      {"lone cr", QStringLiteral("a\rb"), {{"a"}, {"b"}}},
      {"quoted separator and quote", QStringLiteral("\"x,\"\"y\"\"\",z"), {{"x,\"y\"", "z"}}},
      {"empty middle fields", QStringLiteral("a,,c"), {{"a", "", "c"}}},
      {"blank line kept as empty row", QStringLiteral("a\r\n\r\nb"), {{"a"}, {}, {"b"}}},
      {"quote inside unquoted field is text", QStringLiteral("a\"b,c"), {{"a\"b", "c"}}},
      {"unterminated quote runs to the end", QStringLiteral("\"a,b"), {{"a,b"}}},
  };
  for (const Case& c : cases) {
    const auto got = sheet::to_texts(sheet::parse_delimited(c.input, u','));
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST(SheetCsv, InvalidGbkIsReportedAndUtf8BomIsRead) {
  QTemporaryDir dir;
  const QString bad = dir.filePath("bad.csv");
  {
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ok,\xFF\r\n");
  }
  Rows rows;
  QString error;
  // Starts as true so that the false below can only come from the reader; bytes outside GBK do not
  // make the read itself fail.
  bool lossless = true;
  ASSERT_TRUE(sheet::read_csv(bad, &rows, &error, &lossless));
  EXPECT_FALSE(lossless);
  const QString bom = dir.filePath("bom.csv");
  {
    QFile f(bom);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The mark makes the reader take the rest as UTF-8, and the exact comparison below shows that
    // it does not end up in the first cell.
    f.write("\xEF\xBB\xBF");
    f.write(QStringLiteral("名称,数量").toUtf8());
  }
  ASSERT_TRUE(sheet::read_csv(bom, &rows, &error));
  EXPECT_EQ(sheet::to_texts(rows), (std::vector<std::vector<QString>>{{"名称", "数量"}}));
}

TEST(SheetCell, SerialsFollowTheSpreadsheetCalendar) {
  // The spreadsheet calendar counts a 29 February 1900 that never existed: 31 + 29 + 1 = 61.
  EXPECT_EQ(sheet::date_to_serial(QDateTime(QDate(1900, 3, 1), QTime(0, 0))), 61.0);
  // The fraction is the part of the day gone by, so noon adds 0.5.
  EXPECT_EQ(sheet::date_to_serial(QDateTime(QDate(2026, 12, 31), QTime(12, 0))), 46387.5);
  EXPECT_EQ(sheet::serial_to_date(46387.5), QDateTime(QDate(2026, 12, 31), QTime(12, 0)));
  // Floating noise just below midnight rounds to the next day, not 23:59:59.
  EXPECT_EQ(sheet::serial_to_date(46388 - 1e-9), QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
  // The second argument selects the calendar whose day 0 is 1 January 1904.
  EXPECT_EQ(sheet::serial_to_date(0, true), QDateTime(QDate(1904, 1, 1), QTime(0, 0)));
}

}  // namespace

namespace {

TEST(SheetXlsx, WorkbookUnderAnXlsNameIsReadByContent) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("盘点表.xls"));
  QString error;
  // The kind is passed apart from the path, which lets a new-style workbook be written under an
  // .xls name.
  auto w = sheet::Writer::create(sheet::FileKind::Xlsx, path, &error);
  ASSERT_TRUE(w);
  ASSERT_TRUE(w->addRow({sheet::Cell::fromNumber(5)}));
  ASSERT_TRUE(w->finish(&error));
  sheet::Rows rows;
  ASSERT_TRUE(sheet::read_rows(path, &rows, &error)) << error.toStdString();
  EXPECT_EQ(rows, (sheet::Rows{{sheet::Cell::fromNumber(5)}}));
}

TEST(SheetXlsx, MissingFolderFailsBeforeAnyRow) {
  QTemporaryDir dir;
  QString error;
  // The folder "no" was never made, so the caller gets no writer and has the reason before
  // producing a row.
  EXPECT_FALSE(sheet::Writer::create(sheet::FileKind::Xlsx, dir.filePath("no/a.xlsx"), &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace

namespace {

TEST(SheetCsv, CharactersGbkCannotHoldBecomeQuestionMarksAndAreCounted) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("x.csv"));
  QString error;
  auto w = sheet::Writer::create(sheet::FileKind::Csv, path, &error);
  ASSERT_TRUE(w);
  ASSERT_TRUE(w->addRow({sheet::Cell::fromText(QStringLiteral("中文"))}));
  // A Korean syllable and a character outside the basic plane: neither is in GBK.
  ASSERT_TRUE(w->addRow({sheet::Cell::fromText(QStringLiteral("가\U0001F600"))}));
  ASSERT_TRUE(w->finish(&error));
  // Rows are counted, not characters: two characters are lost here, both in the second row. The
  // one outside the basic plane takes two UTF-16 units but still becomes a single question mark.
  EXPECT_EQ(w->lossyRows(), 1);
  EXPECT_EQ(file_bytes(path), text::qstring_to_gbk(QStringLiteral("中文\r\n")) + "??\r\n");
}

}  // namespace
