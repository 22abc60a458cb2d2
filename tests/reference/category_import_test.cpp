// The category import: the editor's rules for each row, the rows of one file depending on each
// other, a row the database refuses, a failing commit, a re-run, and the window on each file.
#include <gtest/gtest.h>

#include <QTableWidget>
#include <QTemporaryDir>

#include "core/app_state.h"
#include "core/command_table.h"
#include "import_files.h"
#include "platform/ui/form.h"
#include "reference/category_import_window.h"
#include "reference/sheet_import.h"
#include "reference_fixture.h"
#include "support/database_dump.h"
#include "support/modal_script.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

class CategoryImportTest : public reference_test::ReferenceTest {
 protected:
  // One line per category, as code|name|parent|note. Ordering by code makes the result independent
  // of the order of insertion.
  QStringList categories() {
    return rows(
        QStringLiteral("select 类别编码,类别名称,上级编码,类别说明 from 资产类别 "
                       "order by 类别编码"));
  }
  bool import(const std::vector<CategoryImportRow>& rows, QStringList* results, ImportRun* run,
              QString* error) {
    return import_category_rows(rows, results, run, error);
  }
};

// A row holds its line number in the file, then code, name, parent code and note. The order of the
// table matters: a row may depend on an earlier one, as 102001 needs 102 and 105001 fails because
// 105 was refused.
struct Case {
  const char* name;
  CategoryImportRow row;
  const char* check;  // "OK" or the refusal
};

// Stored before: 101 电子设备 and 101001 计算机 below it, 107 twice.
const Case kCases[] = {
    {"a top category", {2, "102", "办公家具", "", "JJ"}, "OK"},
    {"below a category earlier in the file", {3, "102001", "桌子", "102", "ZZ"}, "OK"},
    {"a stored code", {4, "101", "重复", "", ""}, "分类编码已经使用过！"},
    {"a code stored twice", {5, "107", "两行", "", ""}, "分类编码已经使用过！"},
    {"a code stored in other letter case", {6, "ab", "大小写", "", ""}, "分类编码已经使用过！"},
    {"a code earlier in the file", {7, "102", "再来", "", ""}, "分类编码在文件中重复！"},
    {"a parent neither stored nor in the file",
     {8, "103001", "椅子", "103", ""},
     "上级编码[103]不存在！"},
    {"an empty name", {9, "105", "", "", ""}, "类别名称为空，不能导入"},
    {"a parent refused earlier in the file",
     {10, "105001", "子类", "105", ""},
     "上级编码[105]不存在！"},
    {"a code not beginning with its parent's",
     {11, "201002", "打印机", "101", ""},
     "下级编码前缀必须包括上级编码[101]！"},
    {"an empty code", {12, "", "无编码", "", ""}, "资产编码长度不等于0！"},
    {"below a stored category", {13, "101002", "打印机", "101", "DYJ"}, "OK"},
    {"a quote kept", {14, "106", "O'Neil", "", "O'"}, "OK"},
};

// Keeps the order of kCases, so index i of the checks and results belongs to kCases[i].
std::vector<CategoryImportRow> case_rows() {
  std::vector<CategoryImportRow> rows;
  for (const Case& c : kCases) rows.push_back(c.row);
  return rows;
}

TEST_F(CategoryImportTest, EachRowIsCheckedByTheEditorsRules) {
  // Sets up the stored codes that the table relies on: 107 twice, so that a lookup finding two
  // rows still counts as used, and AB, which must block the file's ab.
  exec({u8("insert into 资产类别 (类别名称,类别编码,类别说明,上级编码) values ('甲','107','','')"),
        u8("insert into 资产类别 (类别名称,类别编码,类别说明,上级编码) values ('乙','107','','')"),
        u8("insert into 资产类别 (类别名称,类别编码,类别说明,上级编码) values ('丙','AB','','')")});
  // This check stores nothing, yet 102001 passes because its parent 102 was accepted earlier in
  // the same list. The import below must come to the same verdict for each row.
  const QStringList checks = check_category_rows(case_rows());
  ASSERT_EQ(checks.size(), qsizetype(std::size(kCases)));
  for (size_t i = 0; i < std::size(kCases); ++i)
    EXPECT_EQ(checks[qsizetype(i)], u8(kCases[i].check)) << kCases[i].name;

  ImportRun run(database_handles().connection);
  QStringList results;
  QString error;
  // The import succeeds as a whole although rows are refused; a refusal is reported only in that
  // row's result and in the run.
  ASSERT_TRUE(import(case_rows(), &results, &run, &error)) << error.toStdString();
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const QString check = u8(kCases[i].check);
    // A refused row's result is the failure prefix followed by the text of the check, so row 4
    // reads 导入失败！分类编码已经使用过！
    EXPECT_EQ(results[qsizetype(i)], check == u"OK" ? u8("导入成功！") : u8("导入失败！") + check)
        << kCases[i].name;
  }
  EXPECT_EQ(categories(), (QStringList{u8("101|电子设备||DZ"), u8("101001|计算机|101|JSJ"),
                                       u8("101002|打印机|101|DYJ"), u8("102|办公家具||JJ"),
                                       u8("102001|桌子|102|ZZ"), u8("106|O'Neil||O'"),
                                       u8("107|甲||"), u8("107|乙||"), u8("AB|丙||")}));
  EXPECT_EQ(run.imported(), 4);
  ASSERT_EQ(run.refused().size(), std::size(kCases) - 4);
  EXPECT_EQ(run.refused()[0].file_row, 4);
}

// Blanks are cut at both ends only, so 通用 设备 keeps the one inside. The parent cell of a single
// blank must become empty, or the row would be refused for an unknown parent.
TEST_F(CategoryImportTest, CellsAreTrimmedAsTheEditorTrimsThem) {
  ImportRun run(database_handles().connection);
  QStringList results;
  QString error;
  ASSERT_TRUE(
      import({{2, u8("  104 "), u8(" 通用 设备 "), u8(" "), u8(" TY ")}}, &results, &run, &error));
  EXPECT_EQ(rows(u8("select 类别名称,上级编码,类别说明 from 资产类别 where 类别编码='104'")),
            QStringList{u8("通用 设备||TY")});
}

TEST_F(CategoryImportTest, ARowTheDatabaseRefusesTakesItsChildrenAndKeepsTheOthers) {
  // The trigger makes 108 pass the check and fail only at its insert, which is the case the checks
  // cannot foresee.
  test_support::raw_sql(database(),
                        u8("create trigger 拒绝 before insert on 资产类别 when new.类别编码 = "
                           "'108' begin select raise(abort, '不收108'); end"));
  ImportRun run(database_handles().connection);
  QStringList results;
  QString error;
  ASSERT_TRUE(import({{2, u8("108"), u8("坏"), u8(""), u8("")},
                      {3, u8("108001"), u8("坏的下级"), u8("108"), u8("")},
                      {4, u8("109"), u8("好"), u8(""), u8("")}},
                     &results, &run, &error));
  EXPECT_TRUE(results[0].contains(u8("不收108"))) << results[0].toStdString();
  // The child is judged by what was really stored, so it gets the message for a missing parent
  // although 108 comes before it in the file.
  EXPECT_EQ(results[1], u8("导入失败！上级编码[108]不存在！"));
  // The pattern matches codes of exactly three characters, so 108 would show up here if it had
  // been stored, while 101001 stays out.
  EXPECT_EQ(rows(u8("select 类别编码 from 资产类别 where 类别编码 like '10_' order by 1")),
            (QStringList{u8("101"), u8("109")}));
}

TEST_F(CategoryImportTest, AFailingCommitStoresNothingAndARerunAddsNothing) {
  // This local hides the fixture's query function rows(), so stored data is read through
  // categories() in this test.
  const std::vector<CategoryImportRow> rows = {{2, u8("102"), u8("办公家具"), u8(""), u8("")},
                                               {3, u8("102001"), u8("桌子"), u8("102"), u8("")}};
  // Runs the import with a commit that fails. It comes before the two normal passes, so the first
  // of them also shows that nothing was left behind to block the codes.
  import_test::expect_failed_commit_stores_nothing(
      database(), [&](ImportRun* run, QStringList* results, QString* error) {
        // The callback receives the run before the results, while import takes them the other way
        // round.
        return import(rows, results, run, error);
      });
  for (int pass = 0; pass < 2; ++pass) {
    ImportRun run(database_handles().connection);
    QStringList results;
    QString error;
    ASSERT_TRUE(import(rows, &results, &run, &error)) << error.toStdString();
    // The first pass stores both rows. In the second both codes are already in use, so each row is
    // refused and the count is 0.
    EXPECT_EQ(run.imported(), pass == 0 ? 2 : 0);
    EXPECT_EQ(rows.size(), 2u);
  }
  // The two categories of the fixture and the two imported ones, however often the import runs.
  EXPECT_EQ(categories().size(), 4);
}

// The same categories from each kind of file, through the window.
TEST_F(CategoryImportTest, EachKindOfFileImportsThroughTheWindow) {
  const std::vector<QStringList> table = {
      {u8("类别编码"), u8("类别名称"), u8("上级编码"), u8("类别说明")},
      {u8("102"), u8("办公家具"), u8(""), u8("JJ")},
      {},
      {u8("102001"), u8("桌,椅"), u8("102"), u8("ZY")},
      {u8("101"), u8("已有"), u8(""), u8("")}};
  QTemporaryDir dir;
  // The mixed case of the extensions checks that the kind of file is found without regard to case.
  const QString xls = dir.filePath(QStringLiteral("类别.XLS"));
  const QString xlsx = dir.filePath(QStringLiteral("类别.xlsx"));
  const QString csv = dir.filePath(QStringLiteral("类别.Csv"));
  ASSERT_TRUE(import_test::write_each_kind(
      table, xls, xlsx, csv,
      u8("类别编码,类别名称,上级编码,类别说明\r\n102,办公家具,,JJ\r\n\r\n102001,\"桌,椅\",102,ZY\r\n"
         "101,已有,,\r\n")));
  for (const QString& file : {xls, xlsx, csv}) {
    SCOPED_TRACE(file.toStdString());
    // Removes 102 and 102001 left by the previous file, whose codes would otherwise be refused as
    // already used. Code 101 stays and gives the refused third row.
    exec({u8("delete from 资产类别 where 类别编码 like '102%'")});
    CategoryImportWindow w(window());
    test_support::ScriptedFileDialogs dialogs;
    test_support::ScriptedPrompts prompts;
    // The answer must be queued before load_import_grid asks for a file.
    dialogs.open(file);
    ASSERT_TRUE(w.load_import_grid());
    EXPECT_EQ(dialogs.last().request.filter, u8(kImportFileFilter));
    QTableWidget* grid = w.grid();
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), u8("类别编码"));
    EXPECT_EQ(grid->horizontalHeaderItem(4)->text(), u8("检查结果"));
    EXPECT_EQ(grid->horizontalHeaderItem(5)->text(), u8("导入结果"));
    EXPECT_EQ(grid->verticalHeaderItem(0)->text(), QStringLiteral("2"));
    // Loading alone does not release the import button; the data has not been checked yet.
    EXPECT_FALSE(ui::control<QWidget>(&w, CategoryImportWindow::kImport)->isEnabled());
    w.check_data();
    EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("OK"));
    EXPECT_EQ(grid->item(2, 4)->text(), u8("分类编码已经使用过！"));
    // The grid is editable: the import checks the cells again as they are then.
    grid->item(1, 2)->setText(u8("109"));
    // Grid row 1 now names parent 109, which is neither stored nor in the file, so the row is
    // refused although 102 was valid. Only 102 goes in, and the summary counts 1 imported and 2
    // not.
    w.run_import();
    EXPECT_EQ(grid->item(0, 5)->text(), u8("导入成功！"));
    EXPECT_EQ(grid->item(1, 5)->text(), u8("导入失败！上级编码[109]不存在！"));
    EXPECT_EQ(prompts.last().text,
              u8("导入1行，未导入2行。\n第一个未导入的是第4行：上级编码[109]不存在！"));
    EXPECT_EQ(w.windowTitle(), u8("导入资产类别"));
    EXPECT_EQ(rows(u8("select 类别名称 from 资产类别 where 类别编码 like '102%'")),
              QStringList{u8("办公家具")});
  }
}

// The handler must close the window, since the menu command returns only after that. With
// pending() at 0 the window is known to have opened.
TEST_F(CategoryImportTest, TheMenuOpensTheWindow) {
  test_support::ModalScript modal;
  modal.on<CategoryImportWindow>([](CategoryImportWindow* w) {
    EXPECT_EQ(w->windowTitle(), u8("导入资产类别"));
    w->reject();
  });
  EXPECT_TRUE(run_menu_command(u8("导入资产分类")));
  EXPECT_EQ(modal.pending(), 0u);
}

}  // namespace
