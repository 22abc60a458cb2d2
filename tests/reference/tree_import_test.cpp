// Departments and storage locations with their parent paths: each case's stored tree and result
// text, a row whose level cannot be made, a failing commit, a re-run, and the window on each
// kind of file.
#include <gtest/gtest.h>

#include <QTableWidget>

#include "core/app_state.h"
#include "import_files.h"
#include "reference/department_import_window.h"
#include "reference/location_import_window.h"
#include "reference/sheet_import.h"
#include "platform/ui/form.h"
#include "reference/tree_import.h"
#include "reference_fixture.h"
#include "core/command_table.h"
#include "support/database_dump.h"
#include "support/modal_script.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"
#include "support/small_disk.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// One row to import and the tree expected after it. The paths in `after` are written in the order
// that paths() sorts them, since the two lists are compared as they stand.
struct Case {
  const char* name;
  QStringList before;  // entries stored first, each "path" (levels joined by "\")
  const char* entry;
  const char* parent_path;
  QStringList after;  // every stored entry afterwards as its path
  bool imported;      // else `reason` is the result text ("" = the registered text)
  const char* reason;
};

// Runs each test once for each tree table. The table is emptied before a test, so paths() shows
// just what the test itself stored or imported.
class TreeImportTest : public reference_test::ReferenceTest,
                       public ::testing::WithParamInterface<const TreeTable*> {
 protected:
  const TreeTable& tree() const { return *GetParam(); }
  QString table() const { return u8(tree().table); }
  void SetUp() override {
    ReferenceTest::SetUp();
    exec({QStringLiteral("delete from ") + table()});
  }
  // Every entry as its path from the top, sorted.
  QStringList paths() {
    // Rebuilds the paths from the parent links: each row comes back as "id|parent|name", is keyed
    // by its id, and is then followed upwards. A name holding "|" would be cut at that sign, so
    // test names must do without it.
    QStringList out;
    const QStringList all = rows(QStringLiteral("select id, 上级, ") + table() +
                                 QStringLiteral(" from ") + table());
    std::map<QString, std::pair<QString, QString>> by_id;
    for (const QString& r : all) {
      const QStringList f = r.split(u'|');
      by_id[f[0]] = {f[1], f[2]};
    }
    for (const auto& [id, node] : by_id) {
      QString path = node.second;
      // Climbs from an entry to the top, putting each parent's name in front: C under B under A
      // grows from "C" to "B\C" to "A\B\C". The climb ends at parent 0 or at an id that is not in
      // the table, so an entry with a lost parent would show as if it stood at the top. The count
      // test also keeps by_id[up] from adding entries to the map while it is being walked.
      for (QString up = node.first; up != QLatin1String("0") && by_id.count(up);
           up = by_id[up].first)
        path = by_id[up].second + u'\\' + path;
      out << path;
    }
    // The map is ordered by the id as text, where "10" comes before "2", so the paths need an
    // order of their own.
    out.sort();
    return out;
  }
  // Stores the starting tree level by level, with the id of one level as the parent of the next
  // and 0 for the top. A level found again is reused, so "A\B" leaves two entries, A and A\B.
  void store(const QStringList& before) {
    for (const QString& p : before) {
      const QStringList levels = p.split(u'\\');
      qint64 parent = 0;
      for (const QString& l : levels) parent = find_or_create_tree_node(tree(), l, parent, nullptr, nullptr);
    }
  }
  bool import(const std::vector<TreeImportRow>& rows, QStringList* results, ImportRun* run,
              QString* error) {
    return import_tree_rows(tree(), rows, results, run, error);
  }
};

// A row that is not imported still lets import() return true: a refusal is told in the row's
// result text, and false is left for a run that fails as a whole. The case with an empty name
// expects no entry at all, so the parent A of its path must not be made either.
TEST_P(TreeImportTest, EachCaseStoresItsTreeAndShowsItsResult) {
  const Case cases[] = {
      {"path_of_two_levels", {}, "C", "A\\B", {"A", "A\\B", "A\\B\\C"}, true, ""},
      {"levels_found_not_made_again", {"A\\B"}, "C", "A\\B", {"A", "A\\B", "A\\B\\C"}, true, ""},
      {"one_level", {}, "C", "A", {"A", "A\\C"}, true, ""},
      {"empty_path_is_the_top", {}, "C", "", {"C"}, true, ""},
      {"blank_path_is_the_top", {}, "C", "   ", {"C"}, true, ""},
      {"same_name_other_parent", {"X\\C"}, "C", "Y", {"X", "X\\C", "Y", "Y\\C"}, true, ""},
      {"existing_entry", {"A\\C"}, "C", "A", {"A", "A\\C"}, false, ""},
      {"empty_levels_skipped", {}, "C", "\\A\\\\B\\", {"A", "A\\B", "A\\B\\C"}, true, ""},
      {"eight_levels",
       {},
       "I",
       "A\\B\\C\\D\\E\\F\\G\\H",
       {"A", "A\\B", "A\\B\\C", "A\\B\\C\\D", "A\\B\\C\\D\\E", "A\\B\\C\\D\\E\\F",
        "A\\B\\C\\D\\E\\F\\G", "A\\B\\C\\D\\E\\F\\G\\H", "A\\B\\C\\D\\E\\F\\G\\H\\I"},
       true,
       ""},
      {"blanks_kept_in_names", {}, " 财务 部", "总 部", {"总 部", "总 部\\ 财务 部"}, true, ""},
      {"quote_in_name", {}, "O'Neil", "", {"O'Neil"}, true, ""},
      {"empty_name", {}, "  ", "A", {}, false, "名称为空，不能导入"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole test, not once for each case, so the entries of the case
    // before are removed here.
    exec({QStringLiteral("delete from ") + table()});
    store(c.before);
    ImportRun run(database_handles().connection);
    QStringList results;
    QString error;
    // The 2 is the row's number in the file, where row 1 holds the headings.
    ASSERT_TRUE(import({{2, u8(c.entry), u8(c.parent_path)}}, &results, &run, &error))
        << error.toStdString();
    EXPECT_EQ(paths(), c.after);
    // An imported row shows the tree's own success text. One that is not imported shows the case's
    // reason, or, where that is empty, the tree's text for an entry already there, as with C under
    // A when A\C is stored.
    const QString expected = c.imported ? u8(tree().imported_text)
                             : *c.reason ? u8(c.reason)
                                         : u8(tree().registered_text);
    EXPECT_EQ(results, QStringList{expected});
    EXPECT_EQ(run.imported(), c.imported ? 1 : 0);
  }
}

TEST_P(TreeImportTest, ALevelThatCannotBeMadeRefusesItsRowAndKeepsTheOthers) {
  // The trigger refuses the one name 坏 and lets others through. The column holding the name is
  // called the same as the table, which is why table() appears twice and one text serves both
  // trees.
  test_support::raw_sql(database(), QStringLiteral("create trigger 拒绝 before insert on ") +
                                        table() + QStringLiteral(" when new.") + table() +
                                        QStringLiteral(" = '坏' begin select raise(abort, "
                                                       "'不收坏'); end"));
  ImportRun run(database_handles().connection);
  QStringList results;
  QString error;
  // Row 3 fails in the middle of its path, after 新 was made; row 4 fails at its entry, after its
  // parent 乙 was made. Row 5 comes after both, so it shows that the run goes on past a refused
  // row.
  ASSERT_TRUE(import({{2, u8("一"), u8("甲")},
                      {3, u8("二"), u8("新\\坏\\丙")},
                      {4, u8("坏"), u8("乙")},
                      {5, u8("三"), u8("")}},
                     &results, &run, &error));
  // Neither 新 (made before the level that failed) nor 乙 stays.
  EXPECT_EQ(paths(), (QStringList{u8("三"), u8("甲"), u8("甲\\一")}));
  ASSERT_EQ(run.refused().size(), 2u);
  // Refusals carry the row number of the file, whereas results is indexed by position: file row 3
  // is results[1].
  EXPECT_EQ(run.refused()[0].file_row, 3);
  EXPECT_EQ(run.refused()[1].file_row, 4);
  // The database's own words from raise() must reach the text shown for the row.
  EXPECT_TRUE(results[1].contains(u8("不收坏"))) << results[1].toStdString();
  EXPECT_EQ(results[0], u8(tree().imported_text));
}

TEST_P(TreeImportTest, AFailingCommitStoresNothingAndARerunAddsNothing) {
  const std::vector<TreeImportRow> rows = {{2, u8("一"), u8("甲\\乙")}, {3, u8("二"), u8("甲")}};
  const QString before = test_support::dump_database(database());
  {
    ImportRun run(database_handles().connection);
    QStringList results;
    QString error;
    bool ok;
    {
      // The limit lasts for the import alone. `ok` is declared outside this block so that the
      // checks and the dump below run after the limit is gone.
      test_support::FileSizeLimit no_writes(0);
      ok = import(rows, &results, &run, &error);
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(test_support::dump_database(database()), before);
  }
  // The first pass also shows that the failed run left nothing in the way. In the second, both
  // entries are found under their parents, so the count is 0 and the tree stays as it was. 甲
  // appears once because row 3 uses the one that row 2 made.
  for (int pass = 0; pass < 2; ++pass) {
    ImportRun run(database_handles().connection);
    QStringList results;
    QString error;
    ASSERT_TRUE(import(rows, &results, &run, &error)) << error.toStdString();
    EXPECT_EQ(paths(), (QStringList{u8("甲"), u8("甲\\乙"), u8("甲\\乙\\一"), u8("甲\\二")}));
    EXPECT_EQ(run.imported(), pass == 0 ? 2 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Trees, TreeImportTest,
                         ::testing::Values(&kDepartmentTree, &kLocationTree),
                         [](const auto& info) {
                           // Names the two runs by comparing the pointer with the department
                           // table's address, so a third table added to the values would need a
                           // name of its own here.
                           return std::string(info.param == &kDepartmentTree ? "departments"
                                                                             : "locations");
                         });

// A separate fixture without a parameter, because TEST_F cannot be used on one that takes a
// parameter.
class TreeImportWindowTest : public reference_test::ReferenceTest {};

// The same rows from each kind of file, through the window: the grid, the results, the box.
TEST_F(TreeImportWindowTest, EachKindOfFileImportsThroughTheWindow) {
  // The empty third row must be skipped without shifting the numbers: 财务科 is file row 2, 出纳组 is
  // row 4 and the row without a name is row 5.
  const std::vector<QStringList> table = {{u8("部门名称"), u8("上级部门")},
                                          {u8("财务科"), u8("总部")},
                                          {},
                                          {u8("出纳组"), u8("总部\\财务科")},
                                          {u8(""), u8("总部")}};
  QTemporaryDir dir;
  // The extensions differ in their case on purpose, so the kind of file has to be recognised from
  // .XLS and .Csv too.
  const QString xls = dir.filePath(QStringLiteral("部门.XLS"));
  const QString xlsx = dir.filePath(QStringLiteral("部门.xlsx"));
  const QString csv = dir.filePath(QStringLiteral("部门.Csv"));
  ASSERT_TRUE(import_test::write_xls(xls, table));
  ASSERT_TRUE(import_test::write_xlsx(xlsx, import_test::typed_rows(table)));
  ASSERT_TRUE(import_test::write_gbk(
      csv, u8("部门名称,上级部门\r\n财务科,总部\r\n\r\n出纳组,总部\\财务科\r\n,总部\r\n")));
  for (const QString& file : {xls, xlsx, csv}) {
    SCOPED_TRACE(file.toStdString());
    // Without this the second file would find its departments already stored and report them so
    // instead of importing them.
    exec({QStringLiteral("delete from 部门")});
    DepartmentImportWindow w(window());
    test_support::ScriptedFileDialogs dialogs;
    test_support::ScriptedPrompts prompts;
    // The answer is laid ready first, because choose_file() asks for the file while it runs.
    dialogs.open(file);
    w.choose_file();
    EXPECT_EQ(dialogs.last().request.title, u8("请选择要导入的出租房数据表"));
    QTableWidget* grid = w.grid();
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), u8("导入结果"));
    // Grid row 1 is the second data row, and its header shows file row 4 because the blank row
    // still counts.
    EXPECT_EQ(grid->verticalHeaderItem(1)->text(), QStringLiteral("4"));
    w.run_import();
    EXPECT_EQ(grid->item(0, 2)->text(), u8("部门档案导入成功"));
    EXPECT_EQ(grid->item(1, 2)->text(), u8("部门档案导入成功"));
    EXPECT_EQ(grid->item(2, 2)->text(), u8("名称为空，不能导入"));
    EXPECT_EQ(prompts.last().text,
              u8("导入2行，未导入1行。\n第一个未导入的是第5行：名称为空，不能导入"));
    // Three entries from two imported rows: 总部 is made as the parent of 财务科 and is not counted as
    // an import.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from 部门")), QStringList{"3"});
  }
}

TEST_F(TreeImportWindowTest, AFileTheReaderRefusesSaysWhy) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("地点.xls"));
  // The extension is right and the content is not, so it is the reading of the file that has to
  // refuse it.
  import_test::write_bytes(path, "not a workbook");
  LocationImportWindow w(window());
  test_support::ScriptedFileDialogs dialogs;
  test_support::ScriptedPrompts prompts;
  dialogs.open(path);
  w.choose_file();
  EXPECT_TRUE(prompts.last().text.contains(u8("不是有效的Excel文件"))) << prompts.last().text.toStdString();
  EXPECT_EQ(w.windowTitle(), u8("导入存放地点"));
  // With no rows read there is nothing to import, so the button must stay disabled.
  EXPECT_FALSE(ui::control<QWidget>(&w, TreeImportWindow::kImport)->isEnabled());
}

}  // namespace

namespace {

TEST_F(TreeImportWindowTest, TheMenuOpensEachImport) {
  // Both handlers are set before the commands run, since a modal window holds its command until it
  // is closed. The handlers are chosen by window type, and reject() lets the command return.
  test_support::ModalScript modal;
  modal.on<DepartmentImportWindow>([](DepartmentImportWindow* w) {
    EXPECT_EQ(w->windowTitle(), u8("导入部门档案"));
    w->reject();
  });
  modal.on<LocationImportWindow>([](LocationImportWindow* w) {
    EXPECT_EQ(w->windowTitle(), u8("导入存放地点"));
    w->reject();
  });
  EXPECT_TRUE(run_menu_command(u8("导入部门档案")));
  EXPECT_TRUE(run_menu_command(u8("导入存放地点")));
  // Shows that both windows did open: a handler that was not used would still be pending.
  EXPECT_EQ(modal.pending(), 0u);
}

}  // namespace
