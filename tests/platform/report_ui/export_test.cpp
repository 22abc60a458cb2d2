/*
 * Exports small reports to workbook, comma and tab files, then reads the files back and compares
 * cells, bytes, merges and messages. The fixture makes a report of three records under a two-line
 * header, so a record with index i is found at row 3 + i of a file. Two forms of the export call
 * are used: one takes a file kind and only returns its outcome, the other may ask for a file and
 * speak to the user. Scripted dialogs and prompts stand in for the user and must exist before the
 * export runs. Further tests stop exports part way, take records from a database query and check
 * display formats.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <map>
#include <optional>

#include "platform/db/connection.h"
#include "platform/report/report.h"
#include "platform/report_ui/export_dialog.h"
#include "platform/report_ui/viewer_fixture.h"
#include "platform/report_ui/viewer_ticks.h"
#include "platform/sheet/reader.h"
#include "platform/text/gbk.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"
#include "support/small_disk.h"

namespace {

using report::Report;
using sheet::Cell;

// An unreadable or absent file gives the same empty array as an empty one, so a comparison with
// expected bytes fails without a separate open check.
QByteArray file_bytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// The stocktaking sheet's header: a centred title over all columns, then the organisation on
// the left and the print date on the right, both on the header's last line.
void add_sheet_header(Report& r) {
  // The boxes have two different tops, 0.2 and 2.0, and come out as two sheet rows. The lower
  // boxes end at 2.0 + 0.5 = 2.5, the section's full height.
  report::Section* head = r.addReportHeader();
  head->height = 2.5;
  report::Box* title = head->addBox(report::BoxKind::StaticText);
  title->text = QStringLiteral("低值易耗品盘点表");
  title->top = 0.2;
  title->height = 0.6;
  title->width = 7;
  title->font.size = 14;
  title->h_align = report::HAlign::Center;
  // Spans name columns by field, not by shown title: 资产数量 here is the column titled 数量 in the
  // file. First to last field covers all five exported columns, which the workbook test sees as
  // merge {0, 0, 0, 4}.
  title->span_from_column = QStringLiteral("资产编号");
  title->span_to_column = QStringLiteral("备注");
  report::Box* org = head->addBox(report::BoxKind::StaticText);
  org->text = QStringLiteral("制表单位：某某局");
  org->left = 0;
  org->top = 2.0;
  org->height = 0.5;
  org->width = 5;
  org->span_from_column = QStringLiteral("资产编号");
  org->span_to_column = QStringLiteral("资产数量");
  report::Box* date = head->addBox(report::BoxKind::StaticText);
  date->text = QStringLiteral("打印时间：2026-1-5");
  // Left edge plus width equals the page width, so the box ends flush with the right edge. Its
  // span, not this position, names the columns it covers.
  date->left = r.pageWidth() - 5;
  date->top = 2.0;
  date->height = 0.5;
  date->width = 5;
  date->span_from_column = QStringLiteral("资产单价");
  date->span_to_column = QStringLiteral("备注");
}

// Gives each test its own folder and report. The tick column and the hidden 资产名称 are there on
// purpose: the expected titles omit both, so an export that let either through would shift the
// columns and fail.
class ExportTest : public ::testing::Test {
 protected:
  // The report is first built with no records; the three records come once the tick column is in
  // place. Tests that need more call the record builder again.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    viewer_test::build_asset_report(r_, 0);
    report::add_tick_column(r_);
    viewer_test::build_asset_report_records(r_, 3);
    r_.grid()->column(QStringLiteral("资产名称"))->visible = false;
    add_sheet_header(r_);
  }
  // Takes the name as UTF-8, so Chinese file names work, and keeps every file inside the folder
  // that is deleted with the fixture.
  QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

  QTemporaryDir dir_;
  Report r_;
};

// Shown columns, without the tick column and the hidden one.
const std::vector<QString> kTitles = {"资产编号", "数量", "单价", "入帐日期", "备注"};

// Reads the workbook back as typed cells, so a number stored as text would fail even if it looked
// the same on screen.
TEST_F(ExportTest, WorkbookKeepsNumbersAndDatesAndPutsTheHeaderAboveTheTable) {
  const QString file = path("盘点表.xlsx");
  QString error;
  ASSERT_TRUE(report::export_report(r_, sheet::FileKind::Xlsx, file, &error))
      << error.toStdString();
  sheet::Rows rows;
  std::vector<sheet::Range> merges;
  ASSERT_TRUE(sheet::read_xlsx(file, &rows, &error, &merges));
  // Two header lines, one line of titles and three records: six rows.
  ASSERT_EQ(rows.size(), 2u + 1u + 3u);
  EXPECT_EQ(rows[0][0], Cell::fromText(QStringLiteral("低值易耗品盘点表")));
  EXPECT_EQ(rows[1][0], Cell::fromText(QStringLiteral("制表单位：某某局")));
  EXPECT_EQ(rows[1][2], Cell::fromText(QStringLiteral("打印时间：2026-1-5")));
  // A range is first row, first column, last row, last column, counted from 0 with both ends
  // included. {1, 2, 1, 4} is the print date on the second row, over 单价 to 备注.
  const std::vector<sheet::Range> expected_merges = {{0, 0, 0, 4}, {1, 0, 1, 1}, {1, 2, 1, 4}};
  EXPECT_EQ(merges, expected_merges);
  std::vector<QString> titles;
  for (const Cell& c : rows[2]) titles.push_back(c.text);
  EXPECT_EQ(titles, kTitles);
  // For i = 2 the row is A0002, the numbers 2 and 3.0, the date 2010-03-03 and the text "备注,2".
  // The comma in the note is there for the text formats and must pass through a workbook
  // unchanged.
  for (int i = 0; i < 3; ++i) {
    const sheet::Row& row = rows[3 + i];
    ASSERT_EQ(row.size(), 5u);
    EXPECT_EQ(row[0], Cell::fromText(QStringLiteral("A%1").arg(i, 4, 10, QChar(u'0'))));
    EXPECT_EQ(row[1], Cell::fromNumber(i));
    EXPECT_EQ(row[2], Cell::fromNumber(i * 1.5));
    EXPECT_EQ(row[3], Cell::fromDate(QDate(2010, 3, 1).addDays(i)));
    EXPECT_EQ(row[4], Cell::fromText(QStringLiteral("备注,%1").arg(i)));
  }
}

// Compares the whole file byte for byte, so encoding, line ends, quoting and the absence of extra
// lines are all fixed here.
TEST_F(ExportTest, CommaTextIsGbkWithQuotedFields) {
  const QString file = path("a.csv");
  QString error;
  ASSERT_TRUE(report::export_report(r_, sheet::FileKind::Csv, file, &error));
  // Text files have no merges: a spanning box puts its text in its first column and leaves the
  // others empty, hence the four commas after the title. Prices appear as shown, 1.50, where the
  // workbook holds the number 1.5.
  const QByteArray expected =
      text::qstring_to_gbk(QStringLiteral("低值易耗品盘点表,,,,\r\n"
                                          "制表单位：某某局,,打印时间：2026-1-5,,\r\n"
                                          "资产编号,数量,单价,入帐日期,备注\r\n"
                                          "A0000,0,0.00,2010-03-01,\"备注,0\"\r\n"
                                          "A0001,1,1.50,2010-03-02,\"备注,1\"\r\n"
                                          "A0002,2,3.00,2010-03-03,\"备注,2\"\r\n"));
  EXPECT_EQ(file_bytes(file), expected);
  sheet::Rows rows;
  ASSERT_TRUE(sheet::read_csv(file, &rows, &error));
  ASSERT_EQ(rows.size(), 6u);
  // Row 4 is the second record (two header lines, titles, then A0000 before it). Reading must take
  // the quotes off and keep the comma in one field.
  EXPECT_EQ(rows[4][4].text, QStringLiteral("备注,1"));
}

TEST_F(ExportTest, TabTextIsGbk) {
  const QString file = path("a.txt");
  QString error;
  // The false argument means no file dialog: the given path is used as it is, and no parent window
  // is needed.
  ASSERT_TRUE(report::export_report(r_, report::ExportType::Text, file, false, nullptr, &error));
  const QByteArray bytes = file_bytes(file);
  // With a tab as separator the note "备注,0" is written without quotes, unlike in the comma file.
  EXPECT_TRUE(bytes.contains(text::qstring_to_gbk(QStringLiteral(
      "资产编号\t数量\t单价\t入帐日期\t备注\r\nA0000\t0\t0.00\t2010-03-01\t备注,0\r\n"))));
  sheet::Rows rows;
  ASSERT_TRUE(sheet::read_rows(file, &rows, &error));
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[5][0].text, QStringLiteral("A0002"));
}

// Uses a fresh report, without the fixture's tick column, hidden column and header, so that only
// the box's position decides the columns.
TEST_F(ExportTest, HeaderBoxesWithoutSpansFollowTheirPosition) {
  Report r;
  viewer_test::build_asset_report(r, 1);
  report::Section* head = r.addReportHeader();
  report::Box* b = head->addBox(report::BoxKind::Parameter);
  b->parameter = QStringLiteral("单位名称");
  // The box reaches from 2.6 to 2.6 + 4 = 6.6. It starts just past the first column's edge at 2.5,
  // so column 0 must stay out of the merge {0, 1, 0, 2}.
  b->left = 2.6;  // over the second column (资产编号 is 2.5 wide)
  b->width = 4;   // and into the third
  // The box refers to the parameter by name only. The value is set after the box was made, and the
  // export must still find it.
  r.addParameter(QStringLiteral("单位名称"))->setText(QStringLiteral("某单位"));
  const QString file = path("p.xlsx");
  QString error;
  ASSERT_TRUE(report::export_report(r, sheet::FileKind::Xlsx, file, &error));
  sheet::Rows rows;
  std::vector<sheet::Range> merges;
  ASSERT_TRUE(sheet::read_xlsx(file, &rows, &error, &merges));
  EXPECT_EQ(rows[0][1], Cell::fromText(QStringLiteral("某单位")));
  EXPECT_EQ(merges, (std::vector<sheet::Range>{{0, 1, 0, 2}}));
  EXPECT_EQ(rows[1][0].text, QStringLiteral("资产编号"));
}

TEST_F(ExportTest, DialogFormAsksForTheFileAndCancelWritesNothing) {
  test_support::ScriptedFileDialogs files;
  // The answers are used in order: the first dialog is cancelled, the second picks chosen.xlsx.
  files.cancel().save(path("chosen.xlsx"));
  test_support::ScriptedPrompts prompts;
  QString error;
  // Cancel returns false with an empty error, so a caller can tell it from a failure and stay
  // silent.
  EXPECT_FALSE(
      report::export_report(r_, report::ExportType::Excel, QString(), true, nullptr, &error));
  EXPECT_TRUE(error.isEmpty());
  // When the dialog is asked for, the path passed in is only where it starts. The file goes to the
  // user's choice, and nothing may be written at the starting path.
  EXPECT_TRUE(report::export_report(r_, report::ExportType::Excel, path("start.xlsx"), true,
                                    nullptr, &error));
  EXPECT_EQ(files.last().request.start, path("start.xlsx"));
  EXPECT_EQ(files.last().request.kind, ui::FileDialogKind::SaveFile);
  EXPECT_TRUE(QFile::exists(path("chosen.xlsx")));
  EXPECT_FALSE(QFile::exists(path("start.xlsx")));
  // Done, and the user is told where the file went.
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("报表已导出到文件：") + path("chosen.xlsx")});
  EXPECT_EQ(prompts.last().icon, ui::Icon::Information);

  // A name typed without a suffix gets the kind's own.
  files.save(path("无后缀"));
  // The suffix decides the name on disk: 无后缀 becomes 无后缀.csv, because this export is of the Csv
  // type.
  EXPECT_TRUE(report::export_report(r_, report::ExportType::Csv, QString(), true, nullptr, &error));
  EXPECT_EQ(files.last().request.default_suffix, QStringLiteral("csv"));
  EXPECT_TRUE(QFile::exists(path("无后缀.csv")));
}

// A character GBK cannot hold (text files) or a text longer than a cell holds (workbooks): the
// export succeeds, the caller gets the counts and the user is told.
TEST_F(ExportTest, WhatTheFileCannotHoldReachesTheCallerAndTheUser) {
  // One note text with the file type it goes to, the counts expected in the result and the warning
  // expected on screen.
  struct Case {
    const char* name;
    report::ExportType type;
    QString note;
    int lossy_rows, cut_cells;
    QString notice;  // a part of the message shown; empty: no message
  };
  // The counts are in different units: lossy_rows counts records with unencodable characters,
  // cut_cells counts single cells. The Korean note fails in a comma file but is whole in a
  // workbook, so the loss depends on the type, not on the text alone.
  const Case cases[] = {
      {"comma text, Korean syllable", report::ExportType::Csv, QStringLiteral("韩文가"), 1, 0,
       QStringLiteral("有1行含有GBK编码不能表示的字符")},
      {"tab text, emoji", report::ExportType::Text, QStringLiteral("\U0001F600"), 1, 0,
       QStringLiteral("已写为“?”")},
      {"workbook, 40,000 characters", report::ExportType::Excel, QString(40000, u'长'), 0, 1,
       QStringLiteral("有1个单元格的文字超过32767个字符")},
      {"workbook holds what GBK cannot", report::ExportType::Excel, QStringLiteral("韩文가"), 0, 0,
       QString()},
      {"comma text, all GBK", report::ExportType::Csv, QStringLiteral("备注"), 0, 0, QString()},
  };
  report::RecordSet* rs = r_.recordSet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Positions count from 0, so this changes the note of A0001, which is read back below at row 3
    // + 1, column 4.
    rs->moveTo(1);
    rs->edit();
    rs->field(QStringLiteral("备注"))->setText(c.note);
    rs->post();
    test_support::ScriptedPrompts prompts;
    const QString ext = c.type == report::ExportType::Excel ? "xlsx"
                        : c.type == report::ExportType::Csv ? "csv"
                                                            : "txt";
    // Cases of one type share a file name, so a later export replaces the earlier file. Reading
    // the note back shows that the new one is there.
    const QString file = path("held.") + ext;
    QString error;
    report::ExportResult result;
    // Without the dialog a complete export says nothing, so the one message expected in the lossy
    // cases is the warning itself.
    ASSERT_TRUE(report::export_report(r_, c.type, file, false, nullptr, &error, {}, &result))
        << error.toStdString();
    EXPECT_EQ(result.lossy_rows, c.lossy_rows);
    EXPECT_EQ(result.cut_cells, c.cut_cells);
    if (c.notice.isEmpty()) {
      EXPECT_TRUE(prompts.shown().empty());
    } else {
      ASSERT_EQ(prompts.shown().size(), 1u);
      EXPECT_TRUE(prompts.last().text.contains(c.notice)) << prompts.last().text.toStdString();
      EXPECT_EQ(prompts.last().icon, ui::Icon::Warning);
    }
    sheet::Rows rows;
    ASSERT_TRUE(sheet::read_rows(file, &rows, &error)) << error.toStdString();
    const QString written = rows[3 + 1][4].text;
    // The long note keeps its first 32,767 of 40,000 characters. A lossy note only has to show a
    // question mark in place of what was lost.
    if (c.cut_cells)
      EXPECT_EQ(written, c.note.left(32767));
    else if (c.lossy_rows)
      EXPECT_TRUE(written.contains(u'?'));
    else
      EXPECT_EQ(written, c.note);
  }
}

TEST_F(ExportTest, CancelledOrFailedExportLeavesNoFile) {
  viewer_test::build_asset_report_records(r_, 2000);
  report::ExportOptions options;
  // Returning false cancels: a call with 999 rows done goes on, one with 1000 or more stops, well
  // before the 2000 records are through.
  options.progress = [](int done, int) { return done < 1000; };
  QString error;
  const QString file = path("cancel.csv");
  EXPECT_FALSE(report::export_report(r_, sheet::FileKind::Csv, file, &error, options));
  // This form has no user to ask, so it reports a cancel through the error text, where the dialog
  // form leaves it empty.
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(file));

  // Cleared before each further attempt, since a message left from the last one would satisfy the
  // check. A missing folder is a failure and is not created; an empty file name fails too.
  error.clear();
  EXPECT_FALSE(
      report::export_report(r_, sheet::FileKind::Xlsx, path("no/such/dir/a.xlsx"), &error));
  EXPECT_FALSE(error.isEmpty());
  error.clear();
  EXPECT_FALSE(report::export_report(r_, sheet::FileKind::Csv, QString(), &error));
  EXPECT_FALSE(error.isEmpty());
}

// An export that does not end, cancelled or failed part way, leaves the older file of that name
// as it was and nothing beside it.
TEST_F(ExportTest, CancelledOrFailedExportOverAnOlderFileKeepsIt) {
  // Many records with notes that all differ keep even the compressed workbook above the 64 KiB
  // limit set below. With repeated text it could shrink under the limit and the export would
  // succeed.
  viewer_test::build_asset_report_records(r_, 4000);
  report::RecordSet* rs = r_.recordSet();
  for (int p = 0; p < rs->recordCount(); ++p)
    ASSERT_TRUE(rs->setValue(p, rs->fieldIndex(QStringLiteral("备注")),
                             QStringLiteral("很长的备注文字，每一行都不一样：%1").arg(p * 7919)));
  const QByteArray older = "the older file";
  for (const char* name : {"older.xlsx", "older.csv", "older.txt"}) {
    const QString file = path(name);
    // The optional is read without a check because all three names carry a suffix with a known
    // kind.
    const sheet::FileKind kind = *sheet::file_kind_of(file);
    for (const bool cancel : {true, false}) {
      SCOPED_TRACE(std::string(name) + (cancel ? ": cancelled" : ": failed"));
      {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(older);
      }
      report::ExportOptions options;
      options.regenerate = false;
      if (cancel) options.progress = [](int done, int) { return done < 1000; };
      QString error;
      bool written = true;
      {
        // The limit lives only in this inner block. It starts after the older file is written and
        // ends before the file is read back, so just the export runs under 64 * 1024 = 65,536
        // bytes.
        std::optional<test_support::FileSizeLimit> limit;
        if (!cancel) limit.emplace(64 * 1024);
        written = report::export_report(r_, kind, file, &error, options);
      }
      EXPECT_FALSE(written);
      // Checks both ways: a cancelled export must carry the cancel text and one that hit the limit
      // must not.
      EXPECT_EQ(error.contains(QStringLiteral("导出已取消")), cancel) << error.toStdString();
      EXPECT_EQ(file_bytes(file), older);
      EXPECT_EQ(test_support::folder_entries(dir_.path()), QStringList{QString::fromLatin1(name)});
      // Removed so that the next name finds an empty folder; otherwise the listing above would
      // hold two entries.
      QFile::remove(file);
    }
  }
}

}  // namespace

namespace {

// The stocktaking sheet as its window builds it: fields typed by the caller, one bound to
// another column name, one with no column at all, records from the caller's query.
TEST(ExportFromQuery, TypedFieldsOfAQueryKeepTheirKinds) {
  // The order of declaration matters: the folder outlives the connection, and the connection
  // outlives the report that is given a pointer to it.
  QTemporaryDir dir;
  const QString db_path = dir.filePath(QStringLiteral("gdzc.mdb"));
  QString error;
  ASSERT_TRUE(db::Connection::create(db_path, QStringLiteral("pw"), &error)) << error.toStdString();
  db::Connection conn;
  ASSERT_TRUE(conn.open(db_path, QStringLiteral("pw")));
  ASSERT_TRUE(conn.execute(QStringLiteral(
      "create table 商品 (编号 Text(20), 名称 Text(50), 均价 money, 库存 money, 日期 datetime)")))
      << conn.lastError().toStdString();
  ASSERT_TRUE(conn.execute(QStringLiteral(
      "insert into 商品 (编号,名称,均价,库存,日期) values ('001','铅笔',1.25,40,#2026-1-5#)")));
  ASSERT_TRUE(conn.execute(QStringLiteral(
      "insert into 商品 (编号,名称,均价,库存,日期) values ('002','纸',0.5,0,#2025-12-31#)")));

  Report r;
  report::RecordSet* rs = r.recordSet();
  rs->addField(QStringLiteral("编号"));
  rs->addField(QStringLiteral("名称"));
  rs->addField(QStringLiteral("均价"), report::FieldKind::Float);
  // The third argument names the query's column where it differs from the field: 帐面库存 is filled
  // from 库存. The "-" on the next field matches no column, so that field gets no value.
  rs->addField(QStringLiteral("帐面库存"), report::FieldKind::Float, QStringLiteral("库存"));
  rs->addField(QStringLiteral("盘点库存"), report::FieldKind::Float, QStringLiteral("-"));
  rs->addField(QStringLiteral("日期"), report::FieldKind::Date);
  report::DetailGrid* g = r.ensureGrid();
  for (int i = 0; i < rs->fieldCount(); ++i) {
    const QString n = rs->fieldAt(i)->name;
    g->addColumn(n, n, n, 2);
  }
  r.setConnection(&conn);
  // The order makes the rows definite: 001 is at rows[1] and 002 at rows[2], below the titles.
  // This report has no header lines.
  rs->query_sql = QStringLiteral("select 编号,名称,均价,库存,日期 from 商品 order by 编号");

  const QString file = dir.filePath(QStringLiteral("盘点.xlsx"));
  ASSERT_TRUE(report::export_report(r, report::ExportType::Excel, file, false, nullptr, &error))
      << error.toStdString();
  sheet::Rows rows;
  ASSERT_TRUE(sheet::read_xlsx(file, &rows, &error));
  ASSERT_EQ(rows.size(), 3u);
  // The code stays text and keeps its leading zeros; as a number it would become 1.
  EXPECT_EQ(rows[1][0], Cell::fromText(QStringLiteral("001")));
  EXPECT_EQ(rows[1][2], Cell::fromNumber(1.25));
  EXPECT_EQ(rows[1][3], Cell::fromNumber(40));
  EXPECT_TRUE(rows[1][4].isEmpty());  // the count column stays empty
  EXPECT_EQ(rows[1][5], Cell::fromDate(QDate(2026, 1, 5)));
  // A stock of 0 is written as the number 0, while the field without a column gives an empty cell.
  // The two must not be mixed up.
  EXPECT_EQ(rows[2][3], Cell::fromNumber(0));

  // A second export with another query writes the new rows (the report is fetched again).
  rs->query_sql = QStringLiteral("select 编号,名称,均价,库存,日期 from 商品 where 编号='002'");
  // Writes over the first workbook. Titles and one record make two rows, so rows kept from the
  // first query would show in the count.
  ASSERT_TRUE(report::export_report(r, sheet::FileKind::Xlsx, file, &error));
  ASSERT_TRUE(sheet::read_xlsx(file, &rows, &error));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][1], Cell::fromText(QStringLiteral("纸")));
}

}  // namespace

namespace {

// Number formats of a workbook's cells as openpyxl reads them, by cell name ("C4"); empty when
// python3 with openpyxl (python3-openpyxl) is not there.
std::map<QString, QString> workbook_number_formats(const QString& file, const QStringList& cells) {
  // The system's python, where the distribution's openpyxl is installed.
  QProcess p;
  // The script gets the file as its first argument and cell names after it, and prints one line
  // for each cell: the name, a tab and the format.
  p.start(
      QStringLiteral("/usr/bin/python3"),
      QStringList{QStringLiteral("-c"),
                  QStringLiteral("import sys, openpyxl\n"
                                 "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                 "for c in sys.argv[2:]: print(c + '\\t' + ws[c].number_format)\n"),
                  file} +
          cells);
  std::map<QString, QString> out;
  // Python not starting, a run over 60 seconds and a script that ends with an error, as it does
  // without openpyxl, all give the empty map.
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return out;
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
    const int tab = line.indexOf(u'\t');
    // Only the first tab splits the line, so "C5", tab, "#,##0.00" is stored under C5. The empty
    // piece after the last line end has no tab and is passed over.
    if (tab > 0) out[line.left(tab)] = line.mid(tab + 1);
  }
  return out;
}

// Text files hold what the grid shows (formats, then the display event); a workbook keeps
// numbers and dates as such, showing them in the grid's formats, and takes the text where the
// event changed it.
TEST_F(ExportTest, FilesHoldWhatTheGridShowsAndWorkbookNumbersStayNumbers) {
  r_.grid()->column(QStringLiteral("资产单价"))->content.format = QStringLiteral("#,##0.00");
  r_.grid()->column(QStringLiteral("入帐日期"))->content.format = QStringLiteral("yyyy年M月d日");
  report::RecordSet* rs = r_.recordSet();
  ASSERT_TRUE(rs->setValue(1, rs->fieldIndex(QStringLiteral("资产单价")), 1234567.5));
  // Changes the text of one cell only, the quantity 2 of A0002. The quantities 0 and 1 show what
  // happens to cells the event leaves alone.
  r_.events.field_display_text = [](report::Field& f, QString& text) {
    if (f.name == QStringLiteral("资产数量") && f.integer() == 2) text = QStringLiteral("两个");
  };
  // Built once, after formats, value and event are in place. The three exports below do not
  // regenerate, so they all write this same state.
  ASSERT_TRUE(r_.generate());
  report::ExportOptions shown;
  shown.regenerate = false;

  for (sheet::FileKind kind : {sheet::FileKind::Csv, sheet::FileKind::Txt}) {
    const QString file = path(kind == sheet::FileKind::Csv ? "shown.csv" : "shown.txt");
    QString error;
    ASSERT_TRUE(report::export_report(r_, kind, file, &error, shown)) << error.toStdString();
    const QString sep = kind == sheet::FileKind::Csv ? QStringLiteral(",") : QStringLiteral("\t");
    // The formatted price 1,234,567.50 holds the comma file's separator and so needs quotes there;
    // in the tab file it does not.
    const QString q = kind == sheet::FileKind::Csv ? QStringLiteral("\"") : QString();
    const QString text = text::gbk_to_qstring(file_bytes(file));
    // In the comma file this is A0001,1,"1,234,567.50",2010年3月2日. The grouping and the date come
    // from the grid's formats.
    EXPECT_TRUE(text.contains(QStringList{QStringLiteral("A0001"), QStringLiteral("1"),
                                          q + QStringLiteral("1,234,567.50") + q,
                                          QStringLiteral("2010年3月2日")}
                                  .join(sep)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringList{QStringLiteral("A0002"), QStringLiteral("两个"),
                                          QStringLiteral("3.00"), QStringLiteral("2010年3月3日")}
                                  .join(sep)))
        << text.toStdString();
  }

  const QString file = path("shown.xlsx");
  QString error;
  ASSERT_TRUE(report::export_report(r_, sheet::FileKind::Xlsx, file, &error, shown));
  sheet::Rows rows;
  ASSERT_TRUE(sheet::read_xlsx(file, &rows, &error));
  ASSERT_EQ(rows.size(), 6u);
  // The cells hold the plain values, 1234567.5 without grouping. The quantity 1 is still a number
  // although its column has a display event, because the event did not change its text.
  EXPECT_EQ(rows[4][1], Cell::fromNumber(1));
  EXPECT_EQ(rows[4][2], Cell::fromNumber(1234567.5));
  EXPECT_EQ(rows[4][3], Cell::fromDate(QDate(2010, 3, 2)));
  EXPECT_EQ(rows[5][1], Cell::fromText(QStringLiteral("两个")));
  // Spreadsheet names count rows from 1: C5 and D5 are rows[4][2] and rows[4][3], the price and
  // date of A0001, and B4 is the quantity of A0000.
  const auto formats = workbook_number_formats(file, {"C5", "D5", "B4"});
  // The skip comes last, so the text files and the cell values have been checked even where the
  // formats cannot be read.
  if (formats.empty()) GTEST_SKIP() << "python3 with openpyxl is needed to read number formats";
  EXPECT_EQ(formats.at("C5"), QStringLiteral("#,##0.00"));
  // The Chinese characters are quoted as literal text and the month letter becomes lower case. A
  // column without a format gets General.
  EXPECT_EQ(formats.at("D5"), QStringLiteral("yyyy\"年\"m\"月\"d\"日\""));
  EXPECT_EQ(formats.at("B4"), QStringLiteral("General"));
}

}  // namespace
