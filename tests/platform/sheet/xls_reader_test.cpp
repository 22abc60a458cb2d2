// .xls workbooks written by a second program (python3-xlwt) at test time, and files whose name
// and content disagree.
#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>

#include "platform/sheet/reader.h"
#include "platform/text/gbk.h"

namespace {

using sheet::Cell;
using sheet::Rows;

// Sheet 1: a heading, a row of values, an empty row, numbers and two formulas, 31 columns.
// Sheet 2 must not be read.
const char kWriteXls[] = R"(
import sys, datetime, xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('资产')
day = xlwt.easyxf(num_format_str='yyyy-mm-dd')
stamp = xlwt.easyxf(num_format_str='yyyy"年"m"月"d"日" hh:mm')
for c, t in enumerate(['名称', '数量', '购置日期', '入账时间', '', '备注']):
    if t: ws.write(0, c, t)
ws.write(1, 0, '办公桌（实木）')
ws.write(1, 1, 3)
ws.write(1, 2, datetime.date(2010, 3, 1), day)
ws.write(1, 3, datetime.datetime(2010, 3, 1, 6, 0), stamp)
ws.write(1, 5, ' ')
ws.write(3, 0, 1234.5)
ws.write(3, 1, -0.25)
ws.write(3, 2, xlwt.Formula('A4*2'))
ws.write(3, 3, xlwt.Formula('C2+1'), day)
ws.write(3, 4, xlwt.Formula('B4'))
for c in range(31):
    ws.write(4, c, '列%d' % (c + 1))
wb.add_sheet('其他').write(0, 0, '不应读到')
wb.save(sys.argv[1])
)";

// The system's Python, where scripts/setup installs python3-xlwt.
bool write_xls(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kWriteXls), path});
  const bool ok = p.waitForFinished(60000) && p.exitCode() == 0;
  EXPECT_TRUE(ok) << "python3-xlwt: " << p.readAllStandardError().toStdString();
  return ok;
}

QByteArray bytes_of(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put_bytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The writer leaves every formula's result empty, as a program that never calculated would;
// store a result in the FORMULA record at (row, column) as a calculating program does.
void set_formula_result(QByteArray* file, int row, int column, double value) {
  char key[8] = {0x06, 0x00, 0, 0, 0, 0, 0, 0};
  qToLittleEndian<quint16>(row, key + 4);
  qToLittleEndian<quint16>(column, key + 6);
  for (qsizetype at = file->indexOf(QByteArray(key, 2)); at >= 0;
       at = file->indexOf(QByteArray(key, 2), at + 1)) {
    if (std::memcmp(file->constData() + at + 4, key + 4, 4) != 0) continue;
    qToLittleEndian(value, file->data() + at + 4 + 6);
    return;
  }
  ADD_FAILURE() << "no formula at " << row << "," << column;
}

class SheetXls : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    plain_ = dir_.filePath(QStringLiteral("plain.xls"));
    ASSERT_TRUE(write_xls(plain_));
  }
  QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

  QTemporaryDir dir_;
  QString plain_;
};

TEST_F(SheetXls, FirstSheetGivesTextsNumbersDatesAndCachedFormulaResults) {
  QByteArray file = bytes_of(plain_);
  set_formula_result(&file, 3, 2, 2469);
  set_formula_result(&file, 3, 3, 40239);  // in a date format
  const QString calculated = path("已计算.XLS");
  put_bytes(calculated, file);

  Rows rows;
  QString error;
  bool lossless = false;
  ASSERT_TRUE(sheet::read_rows(calculated, &rows, &error, &lossless)) << error.toStdString();
  EXPECT_TRUE(lossless);
  ASSERT_EQ(rows.size(), 5u);
  const Rows heading_and_values{
      {Cell::fromText("名称"), Cell::fromText("数量"), Cell::fromText("购置日期"),
       Cell::fromText("入账时间"), Cell(), Cell::fromText("备注")},
      {Cell::fromText("办公桌（实木）"), Cell::fromNumber(3), Cell::fromDate(QDate(2010, 3, 1)),
       Cell::fromDate(QDateTime(QDate(2010, 3, 1), QTime(6, 0), Qt::UTC)), Cell(),
       Cell::fromText(" ")},
      {}};
  for (size_t r = 0; r < heading_and_values.size(); ++r)
    EXPECT_EQ(rows[r], heading_and_values[r]) << "row " << r;
  // The formula B4 was never given a result: it stays empty, and the row ends before it.
  EXPECT_EQ(rows[3], (sheet::Row{Cell::fromNumber(1234.5), Cell::fromNumber(-0.25),
                                 Cell::fromNumber(2469), Cell::fromDate(QDate(2010, 3, 2))}));
  ASSERT_EQ(rows[4].size(), 31u);
  EXPECT_EQ(rows[4][0], Cell::fromText("列1"));
  EXPECT_EQ(rows[4][30], Cell::fromText("列31"));
  EXPECT_EQ(rows[1][2].toText(), QStringLiteral("2010-03-01"));

  // The same dates as the .xlsx reader gives them.
  const QString xlsx = path("same.xlsx");
  lxw_workbook* wb = workbook_new(QFile::encodeName(xlsx).constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
  lxw_format* day = workbook_add_format(wb);
  format_set_num_format(day, "yyyy-mm-dd hh:mm");
  worksheet_write_number(ws, 0, 0, 40238.25, day);
  ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
  Rows from_xlsx;
  ASSERT_TRUE(sheet::read_rows(xlsx, &from_xlsx, &error));
  EXPECT_EQ(from_xlsx[0][0], rows[1][3]);
  EXPECT_EQ(from_xlsx[0][0].date.timeSpec(), rows[1][3].date.timeSpec());
}

// The content decides how a file is read; a workbook name over anything else is refused.
TEST_F(SheetXls, ContentDecidesWhatIsReadWhateverTheName) {
  const QString xlsx = path("real.xlsx");
  lxw_workbook* wb = workbook_new(QFile::encodeName(xlsx).constData());
  worksheet_write_string(workbook_add_worksheet(wb, nullptr), 0, 0, "新式", nullptr);
  ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
  const QByteArray old_bytes = bytes_of(plain_);
  const QByteArray new_bytes = bytes_of(xlsx);
  const QByteArray text = QByteArray("name,qty\n");
  struct Case {
    const char* name;
    QByteArray content;
    const char* first_cell;  // nullptr: refused with error
    const char* error;
  } cases[] = {
      {"a.xls", old_bytes, "名称", nullptr},
      {"b.XLS", old_bytes, "名称", nullptr},
      {"c.xlsx", old_bytes, "名称", nullptr},
      {"d.xls", new_bytes, "新式", nullptr},
      {"e.Xls", new_bytes, "新式", nullptr},
      {"f.xls", text, nullptr, "不是有效的Excel文件"},
      {"g.XLSX", text, nullptr, "不是有效的Excel文件"},
      {"h.xls", QByteArray(), nullptr, "不是有效的Excel文件"},
      {"i.CSV", text, "name", nullptr},
      {"j.doc", text, nullptr, "不支持的文件类型"},
  };
  for (const Case& c : cases) {
    const QString p = path(c.name);
    put_bytes(p, c.content);
    Rows rows;
    QString error;
    const bool ok = sheet::read_rows(p, &rows, &error);
    if (c.first_cell) {
      ASSERT_TRUE(ok) << c.name << ": " << error.toStdString();
      ASSERT_FALSE(rows.empty()) << c.name;
      EXPECT_EQ(rows[0][0], Cell::fromText(QString::fromUtf8(c.first_cell))) << c.name;
    } else {
      EXPECT_FALSE(ok) << c.name;
      EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error))) << c.name << ": "
                                                               << error.toStdString();
      EXPECT_TRUE(rows.empty()) << c.name;
    }
  }
}

// A text file that is not GBK says so through read_rows too.
TEST_F(SheetXls, ReadRowsPassesOnWhetherTextWasGbk) {
  const QString p = path("bad.csv");
  put_bytes(p, QByteArray("\x80\xFF,1\n"));
  Rows rows;
  QString error;
  bool lossless = true;
  ASSERT_TRUE(sheet::read_rows(p, &rows, &error, &lossless));
  EXPECT_FALSE(lossless);
}

// Comma text under read_rows: quoted commas stay in their cell, LF ends lines as CRLF does, and
// UTF-8 is read only with its mark; without it, bytes that are not GBK say so.
TEST_F(SheetXls, ReadRowsReadsCommaTextByItsEncoding) {
  const QString table = QStringLiteral("名称,\"办公,家具\"\n办公桌（实木）,2\n");
  const QByteArray utf8 = table.toUtf8();
  struct Case {
    const char* name;
    QByteArray content;
    bool lossless;
  } cases[] = {
      {"gbk.csv", text::qstring_to_gbk(table), true},
      {"gbk_crlf.CSV",
       text::qstring_to_gbk(QString(table).replace(QStringLiteral("\n"), QStringLiteral("\r\n"))),
       true},
      {"marked.csv", QByteArray("\xEF\xBB\xBF") + utf8, true},
      {"unmarked.csv", utf8, false},
  };
  for (const Case& c : cases) {
    const QString p = path(c.name);
    put_bytes(p, c.content);
    Rows rows;
    QString error;
    bool lossless = !c.lossless;
    ASSERT_TRUE(sheet::read_rows(p, &rows, &error, &lossless)) << c.name;
    EXPECT_EQ(lossless, c.lossless) << c.name;
    if (!c.lossless) continue;
    EXPECT_EQ(rows, (Rows{{Cell::fromText("名称"), Cell::fromText("办公,家具")},
                          {Cell::fromText("办公桌（实木）"), Cell::fromText("2")}}))
        << c.name;
  }
}

TEST_F(SheetXls, ProtectedDamagedAndOversizedWorkbooksAreRefusedSayingWhy) {
  const QByteArray good = bytes_of(plain_);
  // A file-password record where the writer put the workbook's (empty) protection password.
  QByteArray locked = good;
  const qsizetype at = locked.indexOf(QByteArray("\x13\x00\x02\x00", 4));
  ASSERT_GE(at, 0);
  locked[at] = 0x2F;
  // The workbook stream no longer starts with a workbook's first record.
  QByteArray no_bof = good;
  const qsizetype bof = no_bof.indexOf(QByteArray("\x09\x08\x10\x00\x00\x06", 6));
  ASSERT_GE(bof, 0);
  no_bof[bof] = 0x7F;
  // A format's text claims twice the bytes its record holds.
  QByteArray long_format = good;
  const qsizetype format = long_format.indexOf(QByteArray("\x1E\x04\x0F\x00", 4));
  ASSERT_GE(format, 0);
  long_format[format + 8] = 1;
  // A compound file of another program: no workbook stream in it.
  QByteArray other = good;
  const QByteArray name = QByteArray("W\0o\0r\0k\0b\0o\0o\0k\0", 16);
  const qsizetype entry = other.indexOf(name);
  ASSERT_GE(entry, 0);
  other[entry] = 'X';
  struct Case {
    const char* name;
    QByteArray content;
    qint64 max_cells;
    const char* error;
  } cases[] = {
      {"locked.xls", locked, sheet::kMaxSheetCells, "Excel文件有密码保护"},
      {"half.xls", good.left(good.size() / 2), sheet::kMaxSheetCells, "Excel文件已损坏"},
      {"header.xls", good.left(600), sheet::kMaxSheetCells, "Excel文件已损坏"},
      {"no_bof.xls", no_bof, sheet::kMaxSheetCells, "Excel文件已损坏"},
      {"format.xls", long_format, sheet::kMaxSheetCells, "Excel文件已损坏"},
      {"other.xls", other, sheet::kMaxSheetCells, "不是有效的Excel文件"},
      {"many.xls", good, 20, "工作表的单元格超过20个"},
  };
  for (const Case& c : cases) {
    const QString p = path(c.name);
    put_bytes(p, c.content);
    Rows rows;
    QString error;
    EXPECT_FALSE(sheet::read_xls(p, &rows, &error, c.max_cells)) << c.name;
    EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error))) << c.name << ": "
                                                             << error.toStdString();
    EXPECT_TRUE(rows.empty()) << c.name;
  }
}

}  // namespace
