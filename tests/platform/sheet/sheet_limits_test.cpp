/*
 * Holds the workbook reader and writer to their limits: the last column, the cell limit, the
 * longest text and a false member size. The reading tests build their files directly with
 * libxlsxwriter through write_numbers, so they do not depend on our writer, and then call
 * read_xlsx. The writing tests go through Writer::create, addRow and finish, compare cutCells with
 * the table and read the file back. Two more tests need no file and check how rows treat gaps and
 * how dates convert to serials. Tests that use files keep them in temporary directories of their
 * own, so no state passes between tests.
 */
#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <QFile>
#include <QTemporaryDir>

#include <tuple>
#include <utility>

#include "platform/sheet/reader.h"
#include "platform/sheet/writer.h"

namespace {

using sheet::Cell;
using sheet::Row;
using sheet::Rows;

// A workbook of `rows` rows holding `per_row` numbers each, starting at `first_column`.
QString write_numbers(const QTemporaryDir& dir, const char* name, int rows, int per_row,
                      int first_column) {
  const QString path = dir.filePath(QString::fromLatin1(name));
  lxw_workbook_options options{};
  // In this mode libxlsxwriter keeps only the current row in memory and cannot go back to an
  // earlier one, so the loops below must go row by row.
  options.constant_memory = LXW_TRUE;
  // libxlsxwriter takes the path as bytes. The array is a named variable because constData points
  // into it and must stay valid during the call.
  const QByteArray p = QFile::encodeName(path);
  lxw_workbook* wb = workbook_new_opt(p.constData(), &options);
  lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < per_row; ++c) worksheet_write_number(ws, r, first_column + c, r, nullptr);
  // Closing writes the file and frees the workbook together with its sheet, so neither pointer may
  // be used afterwards.
  EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
  return path;
}

// Stored densely, 5,000 rows of 16,384 columns would be 81,920,000 cells; here 5,000 are stored.
TEST(SheetXlsxLimits, ValuesInTheLastColumnKeepRowsSparse) {
  QTemporaryDir dir;
  constexpr int kRows = 5000;
  const QString path = write_numbers(dir, "xfd.xlsx", kRows, 1, 16383);
  Rows rows;
  QString error;
  ASSERT_TRUE(sheet::read_xlsx(path, &rows, &error)) << error.toStdString();
  ASSERT_EQ(rows.size(), size_t(kRows));
  for (int r : {0, 1, kRows - 1}) {
    SCOPED_TRACE(r);
    EXPECT_EQ(rows[r].size(), 16384u);  // column XFD is the 16,384th
    // Checked before the cells are read by index, since indexing a row that is not const can add a
    // cell, as the assignments in the SheetRow test do.
    EXPECT_EQ(rows[r].stored().size(), 1u);
    EXPECT_EQ(rows[r][16383], Cell::fromNumber(r));
    EXPECT_TRUE(rows[r][100].isEmpty());
  }
}

// The sheet holds 10 rows of 10 numbers, 100 cells. The limit is inclusive: 100 is read and 99 is
// refused.
TEST(SheetXlsxLimits, ASheetPastTheCellLimitIsRefusedWithTheReason) {
  QTemporaryDir dir;
  const QString path = write_numbers(dir, "grid.xlsx", 10, 10, 0);
  struct Case {
    const char* name;
    qint64 limit;
    bool read;
  };
  const Case cases[] = {{"one below the cells held", 99, false},
                        {"exactly the cells held", 100, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rows rows;
    QString error;
    EXPECT_EQ(sheet::read_xlsx(path, &rows, &error, nullptr, c.limit), c.read);
    if (c.read) {
      EXPECT_EQ(rows.size(), 10u);
    } else {
      // A refusal must leave no partly read rows behind, and its message must name the limit that
      // was passed in.
      EXPECT_TRUE(rows.empty());
      EXPECT_TRUE(error.contains(QStringLiteral("单元格超过99个"))) << error.toStdString();
    }
  }
}

// A member whose header claims far more bytes than the file holds is refused with a reason,
// without taking the memory it claims first.
TEST(SheetXlsxLimits, AMemberClaimingMoreBytesThanItHoldsIsRefused) {
  QTemporaryDir dir;
  const QString path = write_numbers(dir, "claim.xlsx", 3, 3, 0);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  QByteArray bytes = f.readAll();
  // The name under which libxlsxwriter stores the first worksheet.
  const QByteArray member = "xl/worksheets/sheet1.xml";
  int patched = 0;
  // The uncompressed size of the member, in its local header (offset 22) and its central
  // directory entry (offset 24).
  for (const auto& [signature, offset, name_at] : {std::tuple{QByteArray("PK\x03\x04"), 22, 30},
                                                   std::tuple{QByteArray("PK\x01\x02"), 24, 46}}) {
    for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 4)) {
      // The signature stands before every member and can also turn up by chance in compressed
      // data, so only a header followed by this name is patched.
      if (bytes.mid(at + name_at, member.size()) != member) continue;
      const char huge[4] = {0, 0, 0, 0x30};  // 805 MB, little-endian
      // The length is given because the value starts with zero bytes, which would end it as a C
      // string. Four bytes replace four, so the offsets stored in the archive stay right.
      bytes.replace(at + offset, 4, huge, 4);
      ++patched;
    }
  }
  // One local header and one directory entry. With only one of them changed, a reader could go by
  // the other and never meet the false size.
  ASSERT_EQ(patched, 2);
  // readAll left the position at the end. The contents have the same length as before, so writing
  // from the start replaces the whole file, and close flushes it before the reader opens the path.
  f.seek(0);
  f.write(bytes);
  f.close();
  Rows rows;
  QString error;
  EXPECT_FALSE(sheet::read_xlsx(path, &rows, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("已损坏"))) << error.toStdString();
  EXPECT_TRUE(rows.empty());
}

// Rows compare by what they show: a stored empty cell equals a gap.
TEST(SheetRow, GapsReadEmptyAndCompareAsEmptyCells) {
  Row sparse;
  // The higher column is set first: cells may arrive in any order, and the size is the highest
  // column plus one.
  sparse[3] = Cell::fromText(QStringLiteral("丁"));
  sparse[1] = Cell::fromNumber(2);
  EXPECT_EQ(sparse.size(), 4u);
  EXPECT_EQ(sparse,
            (Row{Cell(), Cell::fromNumber(2), Cell(), Cell::fromText(QStringLiteral("丁"))}));
  EXPECT_NE(sparse, (Row{Cell(), Cell::fromNumber(2), Cell()}));
  // Removes column 3, which leaves a gap as the last column. The gap still counts in the size, so
  // the row equals one of three cells.
  sparse.pop_back();
  EXPECT_EQ(sparse, (Row{Cell(), Cell::fromNumber(2), Cell()}));
  sparse.resize(1);
  EXPECT_EQ(sparse.size(), 1u);
  // Read through a const reference so that looking at the gap cannot store a cell, which would
  // break the next check.
  EXPECT_TRUE(std::as_const(sparse)[0].isEmpty());
  EXPECT_TRUE(sparse.stored().empty());
  std::vector<QString> texts;
  // Iteration visits gaps as well, in column order, so the middle cell gives an empty text and is
  // not skipped.
  for (const Cell& c : Row{Cell::fromText("a"), Cell(), Cell::fromNumber(1)})
    texts.push_back(c.toText());
  EXPECT_EQ(texts, (std::vector<QString>{"a", "", "1"}));
}

// The 1900 date system counts a 29 February 1900 that never was; the 1904 system does not.
TEST(SheetCell, WorkbookSerialsOfBothDateSystems) {
  struct Case {
    const char* name;
    QDateTime date;
    double serial;
    bool date1904;
  };
  // Only whole hours can be given, and the table uses 6 and 12: a quarter and a half are exact in
  // a double, so serials can be compared with EXPECT_EQ. UTC keeps daylight saving out of the
  // conversion.
  const auto at = [](int y, int m, int d, int h = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, 0), Qt::UTC);
  };
  const Case cases[] = {
      {"first day of the 1900 system", at(1900, 1, 1), 1, false},
      {"noon of its first day", at(1900, 1, 1, 12), 1.5, false},
      {"last day before the day that never was", at(1900, 2, 28), 59, false},
      {"first day after it", at(1900, 3, 1), 61, false},
      {"a recent date and time", at(2026, 12, 31, 12), 46387.5, false},
      {"a time of day alone", at(1899, 12, 30, 6), 0.25, false},
      {"1904 system: no day to skip", at(1904, 1, 2), 1, true},
      {"1904 system: recent date", at(2026, 12, 31), 44925, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sheet::date_to_workbook_serial(c.date, c.date1904), c.serial);
    EXPECT_EQ(sheet::workbook_serial_to_date(c.serial, c.date1904), c.date);
  }
  // Serial 60 is the 29 February that never was: read as the day before, as other readers do.
  EXPECT_EQ(sheet::workbook_serial_to_date(60), at(1900, 2, 28));
}

TEST(SheetXlsxWriter, LongTextsAreCutAndCountedAndEscapesAreKeptLiteral) {
  struct Case {
    const char* name;
    QString text;
    QString expected;
    int cut;
  };
  const QString max = QString(32767, u'甲');
  const QString pair = QStringLiteral("\U0001F600");
  // The pair starts at the last unit that fits: 32,766 + 2 is 32,768, and a cut at 32,767 would
  // leave half of it. The whole pair goes, so the text ends one unit short of the limit.
  const Case cases[] = {
      {"32,767 characters fit", max, max, 0},
      {"32,768 cut to 32,767", max + u'乙', max, 1},
      {"40,000 cut to 32,767", QString(40000, u'x'), QString(32767, u'x'), 1},
      {"a pair is not split at the limit", QString(32766, u'x') + pair, QString(32766, u'x'), 1},
      {"a literal escape stays literal", QStringLiteral("_x0041_ 与 _x005F_"),
       QStringLiteral("_x0041_ 与 _x005F_"), 0},
      {"not an escape: no hex digits", QStringLiteral("_x00G1_"), QStringLiteral("_x00G1_"), 0},
      {"outside GBK is kept in a workbook", QStringLiteral("가") + pair,
       QStringLiteral("가") + pair, 0},
  };
  QTemporaryDir dir;
  const QString path = dir.filePath("t.xlsx");
  QString error;
  auto w = sheet::Writer::create(sheet::FileKind::Xlsx, path, &error);
  ASSERT_TRUE(w);
  int expected_cut = 0;
  for (const Case& c : cases) {
    ASSERT_TRUE(w->addRow({Cell::fromText(c.text)})) << c.name;
    expected_cut += c.cut;
  }
  ASSERT_TRUE(w->finish(&error)) << error.toStdString();
  // The counter covers the whole workbook, so it is compared with the sum over the table, which is
  // 3.
  EXPECT_EQ(w->cutCells(), expected_cut);
  Rows rows;
  ASSERT_TRUE(sheet::read_xlsx(path, &rows, &error)) << error.toStdString();
  ASSERT_EQ(rows.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    ASSERT_EQ(rows[i].size(), 1u);
    // The sizes are compared first because they print as two short numbers, while the texts are
    // too long to print on failure.
    EXPECT_EQ(rows[i][0].text.size(), cases[i].expected.size());
    EXPECT_TRUE(rows[i][0].text == cases[i].expected);
  }
}

}  // namespace

namespace {

// A cut text in a merged range is one cell the user lost text of, counted once, and the range
// reads back with the text cut; a cut cell beside it counts on its own.
TEST(SheetXlsxWriter, ACutMergedCellIsCountedOnce) {
  struct Case {
    const char* name;
    std::vector<sheet::Span> spans;
    int cut;
  };
  // A span gives its first and last column, both zero-based and inclusive, so {0, 3} covers four
  // columns. With {0, 1} the merged text and the one in column 2 are both cut, which makes 2.
  const Case cases[] = {
      {"merged over four columns", {{0, 3}}, 1},
      {"merged, and a cut cell after it", {{0, 1}}, 2},
      {"a one-column span is no merge", {{0, 0}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString path = dir.filePath("m.xlsx");
    QString error;
    auto w = sheet::Writer::create(sheet::FileKind::Xlsx, path, &error);
    ASSERT_TRUE(w);
    sheet::Row row(4);
    row[0] = Cell::fromText(QString(40000, u'长'));
    // The second long text is added only when column 2 lies outside the span. Under {0, 3} it
    // would be covered by the merge, and the case is about one text alone.
    if (c.spans[0].last_column < 2) row[2] = Cell::fromText(QString(40000, u'短'));
    ASSERT_TRUE(w->addRow(row, c.spans));
    ASSERT_TRUE(w->finish(&error)) << error.toStdString();
    EXPECT_EQ(w->cutCells(), c.cut);
    Rows back;
    ASSERT_TRUE(sheet::read_xlsx(path, &back, &error)) << error.toStdString();
    ASSERT_EQ(back.size(), 1u);
    // The first cell of the range holds the text, cut to the same 32,767 characters as in a cell
    // that is not merged.
    EXPECT_TRUE(back[0][0] == Cell::fromText(QString(32767, u'长')));
  }
}

}  // namespace
