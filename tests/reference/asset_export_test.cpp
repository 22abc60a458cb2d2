// The asset export: the query of the conditions, the files read back by other programs
// (openpyxl, iconv), the accumulated depreciation and net value, and failures that leave no file.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRadioButton>
#include <QSet>

#include "core/app_state.h"
#include "platform/sheet/reader.h"
#include "platform/ui/form.h"
#include "reference/asset_export.h"
#include "reference/asset_export_window.h"
#include "reference_fixture.h"
#include "reporting/print_request.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"

namespace reference_test {
namespace {

using test_support::ScriptedFileDialogs;
using test_support::ScriptedPrompts;

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// Every row of the first sheet as openpyxl reads it: numbers stay numbers, dates "yyyy-mm-dd".
const char kReadWorkbook[] = R"(
import sys, json, datetime, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
out = []
for row in ws.iter_rows(values_only=True):
    out.append([v.strftime('%Y-%m-%d') if isinstance(v, datetime.datetime) else v for v in row])
print(json.dumps(out))
)";

// Runs the script through python's -c, which makes the path sys.argv[1]. The expectations here
// don't stop the test: if python fails, its output doesn't parse and an empty array comes back, so
// callers must assert that they found what they look for before indexing.
QJsonArray workbook_rows(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), u8(kReadWorkbook), path});
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  // json.dumps writes non-ASCII characters as escapes, so the Chinese headings survive whatever
  // output encoding python picks.
  return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// Each test gets the database of the reference fixture, adds assets by SQL and drives the real
// export window with scripted answers for the file dialog and the message box.
class AssetExportTest : public ReferenceTest {
 protected:
  void SetUp() override {
    ReferenceTest::SetUp();
    app_context().organisation_name = u8("示范单位");
  }

  // An asset not disposed; with_custom_row also its 自定数据 row.
  void add_asset(const char* number, double total, const char* department = "办公室",
                 const char* category = "101001 计算机", bool with_custom_row = true,
                 const char* registered = "2020-1-5", const char* source = "购入",
                 const char* state = "正常使用") {
    // The values go into the SQL as they are, so a quote in an argument would end the literal
    // early. One date fills both 登记日期 and 入帐日期 through the repeated %7. The total is written in
    // fixed notation, since the default format would turn 9876543.21 into 9.87654e+06 and lose
    // digits.
    exec({QStringLiteral("insert into 固定资产 (资产编号,资产名称,资产类别,资产总价,使用部门,"
                         "使用情况,资产来源,登记日期,入帐日期,清理标志) values ('%1','物品',"
                         "'%2',%3,'%4','%5','%6',#%7#,#%7#,0)")
              .arg(u8(number), u8(category), QString::number(total, 'f', 2), u8(department),
                   u8(state), u8(source), u8(registered))});
    // An asset without this row drops out as soon as a condition is ticked, because the query then
    // uses an inner join with 自定数据.
    if (with_custom_row)
      exec({QStringLiteral("insert into 自定数据 (资产编号) values ('%1')").arg(u8(number))});
  }

  // Runs 确定 with the file chosen (or none asked for); the box shown.
  test_support::ShownPrompt run_export(AssetExportWindow& w, const QString& file,
                                       bool file_asked = true) {
    // Both scripts must be in place before export_assets() asks anything. For an export expected
    // to fail before the file dialog, no answer is queued and the dialog's title isn't checked.
    ScriptedFileDialogs dialogs;
    if (file_asked) dialogs.save(file);
    ScriptedPrompts prompts;
    w.export_assets();
    if (file_asked) {
      EXPECT_EQ(dialogs.last().request.title, u8("请输入要导出的文件名："));
    }
    // Returned by value, so the box's text and icon outlive the local script.
    return prompts.last();
  }

  // The asset numbers of an exported comma text, heading left out.
  QStringList exported_numbers(AssetExportWindow& w) {
    // The same file name serves every call, so the old file goes first; otherwise a failed export
    // could be hidden by the rows of the case before.
    const QString file = path(QStringLiteral("条件.csv"));
    QFile::remove(file);
    ui::control<QRadioButton>(&w, AssetExportWindow::kCsv)->setChecked(true);
    EXPECT_EQ(run_export(w, file).text, u8("资产数据成功导出！"));
    sheet::Rows rows;
    QString error;
    EXPECT_TRUE(sheet::read_csv(file, &rows, &error)) << error.toStdString();
    QStringList numbers;
    // Row 0 is the heading, and the asset number is the first column of the export.
    for (size_t r = 1; r < rows.size(); ++r) numbers << rows[r][0].toText();
    // The query sets no order, so both sides are compared sorted; expected lists must be written
    // in sorted order.
    numbers.sort();
    return numbers;
  }

  ReportObjectsScope report_objects_;
};

// Without a tick the query reads 固定资产 alone and uses no alias. One tick is enough to switch to the
// join, where the columns need the prefix a., even if the ticked combo is empty and adds no
// condition of its own.
TEST(AssetExportQuery, TickedBoxesJoinTheCustomRowsAndEmptyCombosAddNothing) {
  AssetExportConditions none;
  EXPECT_EQ(build_asset_export_query(none), u8("select * from 固定资产 where 清理标志=no"));
  AssetExportConditions empty_combos;
  empty_combos.by_source = empty_combos.by_category = empty_combos.by_department = true;
  EXPECT_EQ(build_asset_export_query(empty_combos),
            u8("select * from 固定资产 as a  inner join 自定数据 as b on a.资产编号=b.资产编号 "
               "where a.清理标志=no"));
  AssetExportConditions some;
  // The source is ticked but left empty, so it must not appear among the conditions, while dates
  // and state do.
  some.by_booking = some.by_state = some.by_source = true;
  some.booked_from = QDate(2020, 1, 5);
  some.booked_to = QDate(2021, 12, 31);
  // The quote has to come out doubled, as 闲''置, or it would end the SQL literal.
  some.state = u8("闲'置");
  EXPECT_EQ(build_asset_export_query(some),
            u8("select * from 固定资产 as a  inner join 自定数据 as b on a.资产编号=b.资产编号 "
               "where a.清理标志=no and a.入帐日期 between #2020-1-5# and #2021-12-31# and "
               "a.使用情况='闲''置'"));
}

TEST_F(AssetExportTest, AWorkbookReadByOpenpyxlHoldsNumbersAndTwoDecimalDepreciation) {
  add_asset("A003", 9876543.21);
  add_asset("A004", 1234.5);
  // Twelve rows of 10.01 add up to 120.12, which leaves a net value of 1234.5 - 120.12 = 1114.38.
  // A sum in binary floating point can carry a tail, so the result is compared as a two-decimal
  // amount.
  QStringList twelve;
  for (int i = 0; i < 12; ++i)
    twelve << QStringLiteral("insert into 折旧 (资产编号,本月折旧) values ('a004',10.01)");
  exec(twelve);
  AssetExportWindow w;
  EXPECT_TRUE(database_handles().connection_string.startsWith(
      u8("Driver={Microsoft Access Driver (*.mdb)};Dbq=") + database()));
  const QString file = path(QStringLiteral("资产.xlsx"));
  const test_support::ShownPrompt shown = run_export(w, file);
  EXPECT_EQ(shown.text, u8("资产数据成功导出！"));
  EXPECT_EQ(shown.title, u8("信息提示"));

  const QJsonArray rows = workbook_rows(file);
  // The heading isn't assumed to be the first row: rows are searched until one holds 资产编号, and -1
  // means that none did.
  int heading = -1;
  for (int r = 0; r < rows.size() && heading < 0; ++r)
    if (rows[r].toArray().contains(u8("资产编号"))) heading = r;
  ASSERT_GE(heading, 0);
  const QJsonArray titles = rows[heading].toArray();
  // Columns are found by title, not by position. This one is certain to exist because the heading
  // row was chosen by it; the other three are asserted below before they are used as indexes.
  const int number = int(titles.toVariantList().indexOf(u8("资产编号")));
  const int total = int(titles.toVariantList().indexOf(u8("原值")));
  const int depreciation = int(titles.toVariantList().indexOf(u8("累计折旧")));
  const int net = int(titles.toVariantList().indexOf(u8("净值")));
  ASSERT_TRUE(total >= 0 && depreciation >= 0 && net >= 0);
  struct Expected {
    double total, depreciation, net;
  };
  // A002 is disposed; a004's depreciation rows count for A004 (text compares without case).
  const QMap<QString, Expected> expected{{u8("A001"), {4500.5, 71.26, 4429.24}},
                                         {u8("A003"), {9876543.21, 0, 9876543.21}},
                                         {u8("A004"), {1234.5, 120.12, 1114.38}}};
  QMap<QString, Expected> got;
  // Each row below the heading is taken as an asset. A totals row or the disposed A002 would add a
  // key and fail the comparison of the keys.
  for (int r = heading + 1; r < rows.size(); ++r) {
    const QJsonArray row = rows[r].toArray();
    for (int c : {total, depreciation, net})
      EXPECT_TRUE(row[c].isDouble()) << "row " << r << " column " << c;
    got[row[number].toString()] = {row[total].toDouble(), row[depreciation].toDouble(),
                                   row[net].toDouble()};
  }
  // Stops the test on a difference, so the loop below never reads a missing asset as zeros.
  ASSERT_EQ(got.keys(), expected.keys());
  for (auto it = expected.begin(); it != expected.end(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    EXPECT_DOUBLE_EQ(got[it.key()].total, it->total);
    EXPECT_DOUBLE_EQ(got[it.key()].depreciation, it->depreciation);
    EXPECT_DOUBLE_EQ(got[it.key()].net, it->net);
  }
}

// The same export as text: amounts appear in their printed form with thousands separators, unlike
// the plain numbers of the workbook.
TEST_F(AssetExportTest, CommaAndTabTextAreGbkWithCrLfLines) {
  add_asset("A003", 9876543.21);
  for (const char* radio : {AssetExportWindow::kCsv, AssetExportWindow::kText}) {
    SCOPED_TRACE(radio);
    AssetExportWindow w;
    ui::control<QRadioButton>(&w, radio)->setChecked(true);
    // This compares pointers, which works because the loop variable was taken from the same
    // constants.
    const QString file = path(radio == AssetExportWindow::kCsv ? QStringLiteral("资产.csv")
                                                               : QStringLiteral("资产.txt"));
    EXPECT_EQ(run_export(w, file).text, u8("资产数据成功导出！"));
    QProcess iconv;
    // iconv ends with an error on bytes that aren't valid GBK, so its exit code is the check of
    // the encoding.
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("GBK"),
                                          QStringLiteral("-t"), QStringLiteral("UTF-8"), file});
    ASSERT_TRUE(iconv.waitForFinished(30000));
    EXPECT_EQ(iconv.exitCode(), 0) << iconv.readAllStandardError().toStdString();
    const QByteArray text = iconv.readAllStandardOutput();
    EXPECT_TRUE(text.contains(u8("资产编号").toUtf8()));
    EXPECT_TRUE(text.contains("9,876,543.21")) << text.toStdString();
    EXPECT_GT(text.count("\r\n"), 2);
    // Equal counts mean that no line feed stands without its carriage return.
    EXPECT_EQ(text.count("\n"), text.count("\r\n"));
  }
}

TEST_F(AssetExportTest, ConditionsNarrowTheAssetsByTheirStoredForms) {
  // The stored forms carry blanks that the combos must handle: the department 财务 部 is looked up
  // below as 财务部, and the category ' 办公 家具 ' with code '102 ' as '102 办公 家具', with its outer
  // blanks gone and the inner one kept.
  exec({u8("insert into 部门 (部门,上级) values ('财务 部',0)"),
        u8("insert into 资产类别 (类别名称,类别编码,类别说明,上级编码) values (' 办公 家具 ','102 "
           "','JJ','')"),
        u8("insert into 资产来源 (资产来源) values ('调入')"),
        u8("insert into 资产状态 (状态) values ('闲置')")});
  // B1 matches each single condition. B2 lies below the department through the backslash and is
  // dated on the last day of the range. B3 merely starts with the same characters, so a plain
  // prefix match would wrongly include it. B4 has no custom row and shows up only when nothing is
  // ticked.
  add_asset("B1", 1, "财务部", "102 办公 家具", true, "2021-3-1", "调入", "闲置");
  add_asset("B2", 1, "财务部\\出纳", "102 办公 家具", true, "2021-3-31");
  add_asset("B3", 1, "财务部审计");
  add_asset("B4", 1, "财务部", "101001 计算机", false);  // no custom-field row
  struct Case {
    const char* name;
    const char* box;
    const char* combo;  // its item of that text is chosen; "" empties the combo
    const char* value;
    QStringList numbers;
  } cases[] = {
      {"nothing ticked",
       nullptr,
       nullptr,
       nullptr,
       {u8("A001"), u8("B1"), u8("B2"), u8("B3"), u8("B4")}},
      {"an empty combo ticked",
       AssetExportWindow::kBySource,
       AssetExportWindow::kSource,
       "",
       {u8("A001"), u8("B1"), u8("B2"), u8("B3")}},
      {"a department and those below it",
       AssetExportWindow::kByDepartment,
       AssetExportWindow::kDepartment,
       "财务部",
       {u8("B1"), u8("B2")}},
      {"a category with blanks",
       AssetExportWindow::kByCategory,
       AssetExportWindow::kCategory,
       "102 办公 家具",
       {u8("B1"), u8("B2")}},
      {"a source", AssetExportWindow::kBySource, AssetExportWindow::kSource, "调入", {u8("B1")}},
      {"a usage state", AssetExportWindow::kByState, AssetExportWindow::kState, "闲置", {u8("B1")}},
      {"registration dates with the end day",
       AssetExportWindow::kByRegistration,
       nullptr,
       nullptr,
       {u8("B1"), u8("B2")}},
      {"booking dates with the end day",
       AssetExportWindow::kByBooking,
       nullptr,
       nullptr,
       {u8("B1"), u8("B2")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AssetExportWindow w;
    if (c.box) ui::control<QCheckBox>(&w, c.box)->setChecked(true);
    if (c.combo) {
      auto* combo = ui::control<QComboBox>(&w, c.combo);
      // findText gives -1 for a text that isn't an item; that is accepted for the empty value,
      // which clears the combo, and fails the case for a real one.
      const int item = combo->findText(u8(c.value));
      ASSERT_TRUE(*c.value == 0 || item >= 0) << c.value;
      combo->setCurrentIndex(item);
      // Set after the index, because choosing an item rewrites the edit text.
      combo->setEditText(u8(c.value));
    }
    // The dates are filled in for each case, ticked or not. A001 still being listed without a tick
    // shows that a date range counts only through its box. With the box ticked, B2 of 2021-3-31
    // tests that the end day belongs to the range.
    for (auto [from, to] :
         {std::pair{AssetExportWindow::kRegisteredFrom, AssetExportWindow::kRegisteredTo},
          std::pair{AssetExportWindow::kBookedFrom, AssetExportWindow::kBookedTo}}) {
      ui::control<QDateEdit>(&w, from)->setDate(QDate(2021, 3, 1));
      ui::control<QDateEdit>(&w, to)->setDate(QDate(2021, 3, 31));
    }
    EXPECT_EQ(exported_numbers(w), c.numbers);
  }
}

// The first two cases fail after the file was chosen, the last two before the dialog appears,
// which file_asked states.
TEST_F(AssetExportTest, AFailureSaysWhyAndLeavesNoFile) {
  struct Case {
    const char* name;
    QStringList statements;
    bool tick;
    const char* file;
    bool file_asked;
  } cases[] = {
      {"no such folder", {}, false, "无此目录/d.xlsx", true},
      {"the query refused", {u8("drop table 自定数据")}, true, "c.xlsx", true},
      {"no template", {u8("delete from 报表模板 where 文件名='GDZCDRLB'")}, false, "a.xlsx", false},
      {"the depreciation unreadable", {u8("drop table 折旧")}, false, "b.xlsx", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database, so a dropped table stays dropped. The later cases leave the
    // box unticked, which keeps the lost 自定数据 out of their query.
    exec(c.statements);
    AssetExportWindow w;
    if (c.tick) ui::control<QCheckBox>(&w, AssetExportWindow::kByRegistration)->setChecked(true);
    const QString file = path(u8(c.file));
    const test_support::ShownPrompt shown = run_export(w, file, c.file_asked);
    EXPECT_TRUE(shown.text.startsWith(u8("资产数据导出失败："))) << shown.text.toStdString();
    // The box must say more than the fixed prefix, that is, give a reason.
    EXPECT_GT(shown.text.size(), u8("资产数据导出失败：").size());
    EXPECT_EQ(shown.icon, ui::Icon::Warning);
    EXPECT_FALSE(QFile::exists(file));
  }
}

}  // namespace
}  // namespace reference_test
