// Employees from workbooks and comma-separated files: each case's stored row, colour and
// reason, a failing commit, a re-run, and the button of the department and employee window.
#include <gtest/gtest.h>

#include <QTableWidget>

#include "core/app_state.h"
#include "import_files.h"
#include "reference/department_employee_window.h"
#include "reference/employee_import_window.h"
#include "reference/sheet_import.h"
#include "reference_fixture.h"
#include "support/database_dump.h"
#include "support/modal_script.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"
#include "support/small_disk.h"

namespace {

// Turns the plain character tables below into QString, so that the cases can be written as
// ordinary literals.
QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// Thirteen columns, in the order in which each case's line gives its values. A fourteenth field is
// an error, as the last case shows.
const char kHeading[] =
    "编号,姓名,性别,学历,出生年月,联系电话,部门名称,录用时间,职务,身份证号,现住所,是否离职,个人简历";

struct Case {
  const char* name;
  const char* line;    // the file's line
  const char* stored;  // the 员工 row stored for its 编号 (编号|姓名|性别|出生年月|录用时间|是否离职),
                       // nullptr: none new
  const char* colour;  // "green", "red" or "" (not coloured)
  const char* reason;  // the result cell (a part of it)
};

const Case kCases[] = {
    {"a_full_row", "N1,李四,男,本科,1990-1-5,138,总部\\财务部,2015-3-1,会计,110,北京,否,简历",
     "N1|李四|True|1990-01-05|2015-03-01|False", "green", ""},
    {"woman_who_left", "N2,王五,女,,1985-2-3,,,2010-1-1,,,,是,", "N2|王五|False|1985-02-03|2010-01-01|True",
     "green", ""},
    {"empty_dates_stay_none", "N3,赵六,男,,,,,,,,,,", "N3|赵六|True|||False", "green", ""},
    {"quote_in_name", "N4,O'Neil,女,,,,,,,,,,", "N4|O'Neil|False|||False", "green", ""},
    {"stored_number", "E001,别人,男,,,,,,,,,,", nullptr, "", "编号已经登记，没有导入"},
    {"repeated_in_file", "N1,又一个,男,,,,,,,,,,", nullptr, "", "编号已经登记，没有导入"},
    {"empty_number", ",无号,男,,,,,,,,,,", nullptr, "", "编号为空，没有导入"},
    {"sex_neither", "N5,钱七,未知,,,,,,,,,,", nullptr, "red", "性别只能是男或女"},
    {"not_a_date", "N6,孙八,男,,1990-13-1,,,,,,,,", nullptr, "red", "出生年月"},
    {"fourteen_fields", "N7,周九,男,,,,,,,,,,,多", nullptr, "red", "这一行有14列，多于13列"},
};

class EmployeeImportTest : public reference_test::ReferenceTest {
 protected:
  // Writes the lines in GBK with Windows line ends. The mixed case of the extension checks that
  // .Csv is taken for a comma-separated file. Each call overwrites the file of the one before.
  QString csv(const QStringList& lines) {
    const QString file = path(u8("员工.Csv"));
    import_test::write_gbk(file, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    return file;
  }
  // One entry per employee with the columns joined by a bar, in the form that the cases' stored
  // text uses.
  QStringList employees() {
    return rows(u8("select 编号, 姓名, 性别, 出生年月, 录用时间, 是否离职 from 员工 order by 编号"));
  }
  // The brush style has to be looked at, because a cell without a background still reports a
  // colour, black. Any other colour comes back as its name, so that a failure shows it.
  static QString colour_of(QTableWidget* grid, int row) {
    const QColor c = grid->item(row, 2)->background().color();
    if (grid->item(row, 2)->background().style() == Qt::NoBrush) return QString();
    return c == QColor(0, 255, 0) ? QStringLiteral("green")
           : c == QColor(255, 0, 0) ? QStringLiteral("red")
                                    : c.name();
  }
};

TEST_F(EmployeeImportTest, EachRowIsStoredColouredAndNamedAsItsCaseSays) {
  QStringList lines{u8(kHeading)};
  for (const Case& c : kCases) lines << u8(c.line);
  EmployeeImportWindow w(window());
  test_support::ScriptedFileDialogs dialogs;
  test_support::ScriptedPrompts prompts;
  dialogs.open(csv(lines));
  w.open_sheet();
  EXPECT_EQ(dialogs.last().request.filter, u8("电子表格(*.xls *.xlsx);;CSV文件(*.csv)"));
  QTableWidget* grid = w.grid();
  // The heading isn't a grid row, so grid row r belongs to kCases[r]. The loop below depends on
  // that.
  ASSERT_EQ(grid->rowCount(), int(std::size(kCases)));
  w.run_import();
  // Starts with E001, which was there before the import and must come through unchanged, although
  // the file offers the same number with another name.
  QStringList expected_rows{u8("E001|张三|True|1980-05-01|2005-07-01|False")};
  for (int r = 0; r < grid->rowCount(); ++r) {
    const Case& c = kCases[r];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(colour_of(grid, r), u8(c.colour));
    const QString result = grid->item(r, EmployeeImportWindow::kResultColumn)->text();
    // A case without a reason must leave the result cell empty, not just lack some text.
    if (*c.reason) EXPECT_TRUE(result.contains(u8(c.reason))) << result.toStdString();
    else EXPECT_TRUE(result.isEmpty()) << result.toStdString();
    if (c.stored) expected_rows << u8(c.stored);
  }
  // Puts the expected rows in order of 编号, as the query returns them.
  expected_rows.sort();
  EXPECT_EQ(employees(), expected_rows);
  EXPECT_EQ(prompts.last().text,
            u8("数据导入完成！红色数据为导入失败数据！\n导入4行，未导入6行。\n"
               "第一个未导入的是第6行：编号已经登记，没有导入"));
  // Again: every row is skipped or fails as before, nothing new.
  w.run_import();
  // On the second run the numbers stored by the first are already taken, so row 0, which was
  // imported before, is now skipped with a reason.
  EXPECT_EQ(employees(), expected_rows);
  EXPECT_TRUE(grid->item(0, EmployeeImportWindow::kResultColumn)->text().contains(u8("已经登记")));
}

TEST_F(EmployeeImportTest, AWorkbookReplacesTheRowsAndGivesItsNumbersAndDatesAsText) {
  const QString file = path(u8("员工.xls"));
  // The row fills just eight of the thirteen columns, so the import must cope with a short row.
  // The two date cells are expected back as 1992-07-08 and 2020-01-02.
  ASSERT_TRUE(import_test::write_xls(
      file, {u8(kHeading).split(u','),
             {u8("1001"), u8("吴十"), u8("女"), u8("大专"), u8("date:1992-7-8"), u8(""), u8("总部"),
              u8("date:2020-1-2")}}));
  EmployeeImportWindow w(window());
  test_support::ScriptedFileDialogs dialogs;
  test_support::ScriptedPrompts prompts;
  // A first file is opened but not imported. Its row X1 must be gone once the workbook is opened,
  // which the row count of 1 and the final query both show.
  dialogs.open(csv({u8(kHeading), u8("X1,甲,男,,,,,,,,,,")}));
  w.open_sheet();
  dialogs.open(file);
  w.open_sheet();
  ASSERT_EQ(w.grid()->rowCount(), 1);
  w.run_import();
  // Leaves out E001, which the import didn't bring.
  EXPECT_EQ(rows(u8("select 编号, 姓名, 性别, 出生年月, 录用时间, 部门名称 from 员工 where 编号<>'E001'")),
            QStringList{u8("1001|吴十|False|1992-07-08|2020-01-02|总部")});
}

TEST_F(EmployeeImportTest, NothingToImportSaysSo) {
  EmployeeImportWindow w(window());
  test_support::ScriptedPrompts prompts;
  // No file has been opened, so the import has no rows and must say so.
  w.run_import();
  EXPECT_EQ(prompts.last().text, u8("没有可导入数据！"));
}

TEST_F(EmployeeImportTest, AFailingCommitStoresNothing) {
  const QString before = test_support::dump_database(database());
  // Both rows are valid and have thirteen fields, so a failure must come from the writing and not
  // from the checks on their contents.
  std::vector<EmployeeImportRow> rows = {
      {2, u8("N1,李四,男,,,,,,,,,,").split(u','), 13},
      {3, u8("N2,王五,女,,,,,,,,,,").split(u','), 13}};
  ImportRun run(database_handles().connection);
  std::vector<EmployeeImportResult> results;
  QString error;
  bool ok;
  {
    // While this object lives, files can't grow, so the database can't write its changes. The
    // scope ends before the dump, which runs without the limit.
    test_support::FileSizeLimit no_writes(0);
    ok = import_employee_rows(rows, &results, &run, &error);
  }
  EXPECT_FALSE(ok);
  // The whole database must be as it was, so neither of the two rows may remain.
  EXPECT_EQ(test_support::dump_database(database()), before);
}

TEST_F(EmployeeImportTest, TheButtonOfTheEmployeeWindowOpensTheImport) {
  DepartmentEmployeeWindow employees(window());
  test_support::ModalScript modal;
  // The script closes the import window as soon as it opens, so the dispatch call below can
  // return.
  modal.on<EmployeeImportWindow>([](EmployeeImportWindow* w) {
    EXPECT_TRUE(w->windowTitle().trimmed().isEmpty());
    w->reject();
  });
  employees.dispatch_department_employee_toolbar(u8("导入员工"));
  // No handler is left waiting, which proves that the window did open. Without this check the test
  // would also pass if the button did nothing.
  EXPECT_EQ(modal.pending(), 0u);
}

}  // namespace
