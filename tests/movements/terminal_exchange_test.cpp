// The exchange files as outside readers see them (python3 for the GBK texts, sqlite3 for zc.sdb),
// and the result files read back: .csv, .sdb and .xls.

#include "movements/terminal_exchange.h"

#include <QFile>
#include <QProcess>

#include "core/app_state.h"
#include "platform/db/recordset.h"
#include "stocktake_fixture.h"

namespace movements_test {
namespace {

namespace col = download_column;

// Follows asset data out to the terminal and count results back in. Outbound, tests add assets to
// the register, active_rows turns them into download rows, and the text or database writers store
// those rows for python3 or sqlite3 to read independently. Inbound, small hand-made files go
// through the count list, csv and xls readers, including missing and oversized ones. Tests that
// address rows by index empty the asset table first, so the fixture's own assets do not shift the
// positions.
class TerminalExchangeTest : public StocktakeTest {
 protected:
  // Ordering by asset number lets the tests address rows by index. The open is checked with EXPECT
  // because a fatal assertion cannot be used in a function that returns a value.
  std::vector<DownloadRow> active_rows() {
    db::Recordset rs(database_handles().connection);
    EXPECT_TRUE(
        rs.open(QStringLiteral("select * from 固定资产 where 清理标志=no order by 资产编号 asc")));
    std::vector<DownloadRow> rows;
    // download_row reads the record the set currently stands on, so it has to run before moveNext.
    for (; !rs.eof(); rs.moveNext()) rows.push_back(download_row(rs));
    return rows;
  }
};

TEST_F(TerminalExchangeTest, TheCellsOfTheDownloadGrid) {
  exec({QStringLiteral("delete from 固定资产")});
  add({.number = QStringLiteral("B1"), .quantity = 1, .total = 1234.5});
  add({.number = QStringLiteral("B2"), .quantity = 2.25, .total = 0});
  add({.number = QStringLiteral("B3"), .quantity = 0, .total = 0.004});
  // Sets the fields StocktakeAsset has no member for. Dates are written between # signs, as Access
  // SQL expects.
  exec(
      {QStringLiteral("update 固定资产 set 净残值率=0, 预计使用年限=0, 资产单价=99.999, "
                      "出厂日期=#2019-3-7#, 登记日期=#2020-11-5# where 资产编号='B3'")});
  const std::vector<DownloadRow> rows = active_rows();
  ASSERT_EQ(rows.size(), 3u);
  // Blank or zero depends on the column and on the stored value, not the rounded one. A total of 0
  // is blank, but 0.004 gives "0.00"; a quantity or salvage rate of 0 is blank, while a life of 0
  // stays "0". A price of 99.999 rounds to "100.00", and dates carry no leading zeros.
  struct Case {
    int row, column;
    const char* text;
  } cases[] = {{0, col::kQuantity, "1"},
               {0, col::kTotal, "1234.50"},
               {0, col::kSalvage, "0.05"},
               {0, col::kLife, "5"},
               {1, col::kQuantity, "2.25"},
               {1, col::kTotal, ""},
               {2, col::kQuantity, ""},
               {2, col::kTotal, "0.00"},
               {2, col::kPrice, "100.00"},
               {2, col::kSalvage, ""},
               {2, col::kLife, "0"},
               {2, col::kMadeDate, "2019-3-7"},
               {2, col::kRegisterDate, "2020-11-5"},
               {2, col::kBookedDate, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(rows[size_t(c.row)][size_t(c.column)], QString::fromUtf8(c.text))
        << "row " << c.row << " column " << c.column;
}

TEST_F(TerminalExchangeTest, TheTwoTextFilesAsPythonReadsThem) {
  exec({QStringLiteral("delete from 固定资产")});
  // The padding shows where spaces survive, and the comma in the model shows that fields are
  // written without quoting.
  add({.number = QStringLiteral(" C-1 "),
       .name = QStringLiteral(" 书柜 "),
       .model = QStringLiteral(" 木,质 "),
       .quantity = 1.5,
       .total = 0,
       .location = QStringLiteral(" 一号楼\\二层 "),
       .department = QStringLiteral(" 财务部 "),
       .user = QStringLiteral(" 李四 ")});
  add({.number = QStringLiteral("C-2"), .quantity = 1, .total = 80.1});
  const std::vector<DownloadRow> rows = active_rows();
  QString error;
  const QString total = path(QStringLiteral("zc_total.dat"));
  const QString index = path(QStringLiteral("zc_index.dat"));
  ASSERT_TRUE(write_exchange_file(total, zc_total_bytes(rows), &error));
  ASSERT_TRUE(write_exchange_file(index, zc_index_bytes(rows), &error));
  // The first two entries describe the file, the rest are its lines. The number keeps its spaces
  // here, while the index file below has it trimmed.
  EXPECT_EQ(python_gbk_lines(total), QStringList({"no-bom", "crlf", " C-1 |0", "C-2|0"}));
  // The total of 0 leaves the second field empty. The model 木,质 reads back as two fields, so this
  // line has nine where the next has eight.
  EXPECT_EQ(python_gbk_lines(index),
            QStringList({"no-bom", "crlf", "C-1||书柜|木|质|1.5|一号楼\\二层|李四|财务部",
                         "C-2|80.10|桌子|X1|1|一号楼|张三|办公室"}));
  // An empty grid gives two empty files.
  ASSERT_TRUE(write_exchange_file(total, zc_total_bytes({}), &error));
  // Writing to the same path replaces the earlier content instead of adding to it.
  EXPECT_EQ(file_bytes(total), QByteArray());
  EXPECT_EQ(python_gbk_lines(total), QStringList({"no-bom", "crlf"}));
}

TEST_F(TerminalExchangeTest, TheDatabaseFileAsSqliteReadsIt) {
  exec({QStringLiteral("delete from 固定资产")});
  add({.number = QStringLiteral(" D-1 "),
       .name = QStringLiteral(" 书柜 "),
       .quantity = 1.5,
       .total = 0,
       .location = QStringLiteral(" 二层 ")});
  // The spaces in the condition are needed, as the number is stored untrimmed.
  exec({QStringLiteral(
      "update 固定资产 set 出厂日期=#2019-12-31#, 备注='旧' where 资产编号=' D-1 '")});
  std::vector<terminal::ZcRecord> records;
  for (const DownloadRow& r : active_rows()) records.push_back(zc_record(r));
  const QString sdb = path(QStringLiteral("zc.sdb"));
  QString error;
  ASSERT_TRUE(terminal::write_zc_database(sdb, records, &error));
  const QString sqlite = QStringLiteral("/usr/bin/sqlite3");
  // SQLite does not enforce the declared lengths: ccrq is varchar(8) yet holds the ten characters
  // of 2019-12-31 below.
  EXPECT_EQ(
      run_tool(sqlite, {sdb, QStringLiteral("select name||':'||type from pragma_table_info('zc')")})
          .split(u'\n', Qt::SkipEmptyParts),
      QStringList({"zcbh:varchar(20)", "zcmc:varchar(50)", "ggxh:varchar(50)", "sl:double",
                   "zj:double", "cfdd:varchar(50)", "sybm:varchar(50)", "syr:varchar(50)",
                   "pdsl:double", "sccj:varchar(50)", "ccrq:varchar(8)", "syqk:varchar(50)",
                   "zcly:varchar(50)", "rzrq:varchar(50)", "synx:varchar(50)", "bz:varchar(50)"}));
  // The brackets make kept spaces visible. The blank total stays text in a double column, since
  // SQLite cannot convert an empty string to a number, whereas pdsl starts as a real 0.0.
  EXPECT_EQ(run_tool(sqlite, {sdb, QStringLiteral("select '['||zcbh||']', '['||zcmc||']', sl, "
                                                  "typeof(zj)||':'||zj, typeof(pdsl)||':'||pdsl, "
                                                  "'['||cfdd||']', ccrq, synx, bz from zc")}),
            QStringLiteral("[ D-1 ]|[ 书柜 ]|1.5|text:|real:0.0|[ 二层 ]|2019-12-31|5|旧\n"));
}

TEST_F(TerminalExchangeTest, NumbersThatWouldComeBackAsOtherNumbersAreNamed) {
  std::vector<DownloadRow> rows(6);
  // A lone CR or a lone LF is enough to be named. "E,2" occurs twice but is reported once, at its
  // first place, and E1 passes.
  const QString numbers[] = {"E1", "E,2", "E\r3", "E\n4", QStringLiteral("E\uD55C5"), "E,2"};
  for (size_t i = 0; i < rows.size(); ++i) rows[i][col::kNumber] = numbers[i];
  EXPECT_EQ(unsafe_asset_numbers(rows),
            QStringList({"E,2", "E\r3", "E\n4", QStringLiteral("E\uD55C5")}));
}

// Needs no fixture, since the parser works on a string alone. A closing CR LF adds no line, a last
// line without one still counts, and a blank line in the middle gives an entry with an empty code.
// "D,2,3" splits into "D" and "2,3".
TEST(CountLines, SplitAtCrLfAndTheFirstComma) {
  struct Case {
    const char* text;
    std::vector<std::pair<const char*, const char*>> lines;
  } cases[] = {
      {"", {}},
      {"A,1\r\n", {{"A", "1"}}},
      {"A,1\r\nB,\r\nC\r\nD,2,3\r\n", {{"A", "1"}, {"B", ""}, {"C", ""}, {"D", "2,3"}}},
      {"A,0\r\n\r\nB,1", {{"A", "0"}, {"", ""}, {"B", "1"}}},
  };
  for (const Case& c : cases) {
    const std::vector<CountLine> got = parse_count_lines(QString::fromUtf8(c.text));
    // Fatal on purpose: the loop below indexes the expected lines by the size of the result.
    ASSERT_EQ(got.size(), c.lines.size()) << c.text;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].code, QString::fromUtf8(c.lines[i].first)) << c.text;
      EXPECT_EQ(got[i].count, QString::fromUtf8(c.lines[i].second)) << c.text;
    }
  }
}

TEST_F(TerminalExchangeTest, CsvResultsKeepSixFieldLinesAndCountTheOthers) {
  const QString csv = path(QStringLiteral("结果.csv"));
  // UTF-8 without a byte-order mark; the first line is data and is dropped.
  write_bytes(csv, QStringLiteral("A001,台式电脑,T1,一号楼,1,1\r\nF1,桌子,X,一号楼,1,2\r\n"
                                  "F2,桌,椅,X,一号楼,1,3\nF3,柜,X,二号楼,2,\r\n\r\n")
                       .toUtf8());
  StocktakeSheet sheet;
  // Starts at a value no count can have, so the check below proves that the loader set it.
  int skipped = -1;
  QString error;
  ASSERT_TRUE(load_stocktake_csv_rows(csv, &sheet, &skipped, &error));
  ASSERT_EQ(sheet.size(), 3u);
  // The dropped A001 line is replaced by the standard six-column heading.
  EXPECT_EQ(sheet[0], stocktake_sheet_header(6));
  EXPECT_EQ(sheet[1], QStringList({"F1", "桌子", "X", "一号楼", "1", "2"}));
  EXPECT_EQ(sheet[2], QStringList({"F3", "柜", "X", "二号楼", "2", ""}));
  // Only the F2 line counts, with its seven fields; the blank line at the end is passed over
  // without being counted. F2 also ends in a bare LF, so that must separate lines too.
  EXPECT_EQ(skipped, 1);
  EXPECT_FALSE(load_stocktake_csv_rows(path(QStringLiteral("none.csv")), &sheet, &skipped, &error));
  // A failed load does not leave the old result: one row remains of the three.
  EXPECT_EQ(sheet.size(), 1u);
}

TEST_F(TerminalExchangeTest, XlsResultsAreReadAsTexts) {
  const QString xls = path(QStringLiteral("结果.xls"));
  // The quantities 1 and 2.5 are written as numeric cells, so the reader has to turn them into "1"
  // and "2.5" without adding decimals.
  static const char kWrite[] = R"(
import sys, xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('Sheet1')
rows = [['资产编号','资产名称','规格型号','存放地点','帐面数量','盘点数量'],
        ['A001','台式电脑','T1','一号楼',1,2.5],
        ['G1','','','','','']]
for r, row in enumerate(rows):
    for c, v in enumerate(row):
        ws.write(r, c, v)
wb.save(sys.argv[1])
)";
  // With -c, Python puts the first extra argument in sys.argv[1], which is where the script takes
  // the output path from.
  run_tool(QStringLiteral("/usr/bin/python3"),
           {QStringLiteral("-c"), QString::fromUtf8(kWrite), xls});
  StocktakeSheet sheet;
  QString error;
  ASSERT_TRUE(load_stocktake_xls_rows(xls, &sheet, &error)) << error.toStdString();
  ASSERT_EQ(sheet.size(), 3u);
  EXPECT_EQ(sheet[1], QStringList({"A001", "台式电脑", "T1", "一号楼", "1", "2.5"}));
  EXPECT_EQ(sheet[2].value(0), QStringLiteral("G1"));
  EXPECT_FALSE(load_stocktake_xls_rows(path(QStringLiteral("none.xls")), &sheet, &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST_F(TerminalExchangeTest, FilesTooBigForAStocktakeAreRefusedUnread) {
  // Both readers must apply the same limit, one byte below the size made here.
  for (const char* name : {"big.csv", "big.dat"}) {
    const QString file = path(QString::fromUtf8(name));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(kMaxStocktakeFileBytes + 1));  // sparse: nothing is written
    f.close();
    QString error;
    StocktakeSheet sheet;
    std::vector<CountLine> lines;
    int skipped = 0;
    const bool read = QString::fromUtf8(name).endsWith(u"csv")
                          ? load_stocktake_csv_rows(file, &sheet, &skipped, &error)
                          : read_count_list(file, &lines, &error);
    EXPECT_FALSE(read) << name;
    EXPECT_TRUE(error.contains(QStringLiteral("文件太大"))) << error.toStdString();
  }
  // At the limit it is read.
  QString error;
  std::vector<CountLine> lines;
  const QString file = path(QStringLiteral("ok.dat"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("A,1\r\n");
  // The file grows to exactly the limit, which is still allowed. What follows the first line is
  // only padding, so just the first code is checked.
  ASSERT_TRUE(f.resize(kMaxStocktakeFileBytes));
  f.close();
  EXPECT_TRUE(read_count_list(file, &lines, &error));
  EXPECT_EQ(lines.front().code, u"A");
}

}  // namespace
}  // namespace movements_test
