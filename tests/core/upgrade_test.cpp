// Edge cases of the schema upgrade, the creation of missing tables and the template seeding.

#include <QFile>

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/core_fixture.h"
#include "core/main_window.h"
#include "core/schema_upgrade.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "platform/text/gbk.h"
#include "support/scripted_prompts.h"

namespace {

// gtest builds a new fixture for every test, so each one starts from its own folder and its own
// not yet upgraded file. The usual path is prepare() to shape the old data, start() to run the
// whole startup including the upgrade, then rows() to read back what was kept. The members are
// destroyed in reverse order, the harness before the folder.
class UpgradeTest : public ::testing::Test {
 protected:
  void SetUp() override { run.create_initial_database(); }

  // Runs statements on the not yet upgraded file.
  void prepare(const QStringList& statements) {
    db::Connection c;
    // A failed ASSERT leaves only this helper, not the test that called it: the statements after
    // the failing one are not run, while the test body goes on with the failure already recorded.
    ASSERT_TRUE(c.open(run.database(), password()));
    for (const QString& s : statements)
      ASSERT_TRUE(c.execute(s)) << s.toStdString() << ": " << c.lastError().toStdString();
  }

  void start() {
    // The window lives only for this call, so calling start() twice in a test stands for two
    // separate starts of the program on the same file.
    MainWindow w;
    ASSERT_EQ(w.initialise_main_window(), MainWindow::StartupOutcome::Running);
    // An upgrade step that fails must still end its transaction, so this is checked after every
    // start, including those that a trigger disturbs.
    EXPECT_FALSE(w.database().connection().inTransaction());
  }

  // The rows of a query, fields joined by "|".
  QStringList rows(const QString& sql) {
    db::Connection c;
    // EXPECT instead of ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(c.open(run.database(), password()));
    db::Recordset rs(&c);
    QStringList out;
    EXPECT_TRUE(rs.open(sql)) << sql.toStdString() << ": " << rs.lastError().toStdString();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
      QStringList cells;
      // An empty field still takes its place in the row: a top-level category reads "101|电子设备|",
      // with nothing after the last bar. Yes/no fields come out as True and False.
      for (int i = 0; i < rs.fieldCount(); ++i) cells << rs.text(i);
      out << cells.join(u'|');
    }
    return out;
  }

  static QString password() { return QString::fromUtf8(core_test::kDatabasePassword); }

  core_test::RunFolder run;
  core_test::StartupHarness harness;
};

// The oldest form of the table has names but no codes. Codes are given from 101 upwards in ID
// order, and an asset that names a category gets "code name" as its text. The quote in O'Neil has
// to survive both the search for the asset and the rewrite.
TEST_F(UpgradeTest, OldestCategoriesAreNumberedAndAssetsRewritten) {
  prepare({QStringLiteral("insert into 资产类别 (类别名称) values ('电子设备')"),
           QStringLiteral("insert into 资产类别 (类别名称) values ('办公家具')"),
           QStringLiteral("insert into 资产类别 (类别名称) values ('O''Neil车辆')"),
           QStringLiteral(
               "insert into 固定资产 (资产编号,资产类别,清理标志) values ('A1','电子设备',no)"),
           QStringLiteral(
               "insert into 固定资产 (资产编号,资产类别,清理标志) values ('A2','O''Neil车辆',no)"),
           QStringLiteral(
               "insert into 固定资产 (资产编号,资产类别,清理标志) values ('A3','其他',no)")});
  start();
  EXPECT_EQ(rows(QStringLiteral("select 类别编码,类别名称,上级编码 from 资产类别 order by ID")),
            QStringList({"101|电子设备|", "102|办公家具|", "103|O'Neil车辆|"}));
  // 其他 is the name of no category, so A3 has no code to take and keeps its text.
  EXPECT_EQ(rows(QStringLiteral("select 资产编号,资产类别 from 固定资产 order by 资产编号")),
            QStringList({"A1|101 电子设备", "A2|103 O'Neil车辆", "A3|其他"}));
}

// An older file whose 资产类别 column is too short for one rewritten text: that asset keeps its
// text and is named once; the numbering and the later steps are kept all the same.
TEST_F(UpgradeTest, AnAssetThatCannotTakeItsNewCategoryTextIsSkippedAndNamed) {
  // Eight characters are the limit that separates the two assets: "101 电子设备仪器" needs 3 + 1 + 6 =
  // 10 and is refused, "102 办公家具" needs 3 + 1 + 4 = 8 and just fits.
  prepare({QStringLiteral("alter table 固定资产 ALTER COLUMN 资产类别 Text(8)"),
           QStringLiteral("insert into 资产类别 (类别名称) values ('电子设备仪器')"),
           QStringLiteral("insert into 资产类别 (类别名称) values ('办公家具')"),
           QStringLiteral("insert into 固定资产 (资产编号,资产名称,资产类别,清理标志) values "
                          "('A1','示波器','电子设备仪器',no)"),
           QStringLiteral("insert into 固定资产 (资产编号,资产名称,资产类别,清理标志) values "
                          "('A2','书柜','办公家具',no)")});
  {
    test_support::ScriptedPrompts prompts;
    start();
    ASSERT_EQ(prompts.shown().size(), 1u);
    const QString text = prompts.last().text;
    EXPECT_EQ(prompts.last().title, QStringLiteral("警告："));
    EXPECT_TRUE(text.contains(QStringLiteral("A1（示波器）：电子设备仪器 → 101 电子设备仪器")))
        << text.toStdString();
    // Only assets that were left behind belong in the warning, so the one that fitted must not
    // appear.
    EXPECT_FALSE(text.contains(QStringLiteral("A2"))) << text.toStdString();
  }
  EXPECT_EQ(rows(QStringLiteral("select 类别编码,类别名称,上级编码 from 资产类别 order by ID")),
            QStringList({"101|电子设备仪器|", "102|办公家具|"}));
  EXPECT_EQ(rows(QStringLiteral("select 资产编号,资产类别 from 固定资产 order by 资产编号")),
            QStringList({"A1|电子设备仪器", "A2|102 办公家具"}));
  // The step is done: the next start neither repeats it nor reports again.
  const QString before = core_test::dump_database(run.database());
  start();
  EXPECT_EQ(core_test::dump_database(run.database()), before);
}

TEST_F(UpgradeTest, ParentCodeIsTheCodeLessItsLastThreeCharacters) {
  // A file that already has codes but no parent column yet.
  prepare({QStringLiteral("alter table 资产类别 add COLUMN 类别编码 char(50)"),
           QStringLiteral("alter table 资产类别 add COLUMN 类别说明 char(50)")});
  // Blanks around a code do not count: " 102003 " gives 102, whereas cutting three characters from
  // the raw text would leave " 1020". Codes of three characters or fewer have no parent. Had the
  // rows been numbered afresh as 101 to 106, all parents would be empty, so the expected values
  // also show that the stored codes are used.
  const std::pair<const char*, const char*> cases[] = {{"101", ""},         {"101001", "101"},
                                                       {" 102003 ", "102"}, {"101001007", "101001"},
                                                       {"9", ""},           {"", ""}};
  QStringList inserts;
  for (const auto& [code, parent] : cases)
    inserts << QStringLiteral("insert into 资产类别 (类别名称,类别编码) values ('c','%1')")
                   .arg(QString::fromUtf8(code));
  // A second call, since the inserts need the columns added by the first one.
  prepare(inserts);
  start();
  const QStringList got = rows(QStringLiteral("select 上级编码 from 资产类别 order by ID"));
  // The loop below indexes got by case number, which needs one row per case; ordering by ID keeps
  // the rows in the order of the inserts.
  ASSERT_EQ(got.size(), int(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(got[int(i)], QString::fromUtf8(cases[i].second)) << "code '" << cases[i].first << "'";
}

TEST_F(UpgradeTest, ACategoryWhoseParentCodeIsRefusedIsNamedAndTheRestKept) {
  prepare({QStringLiteral("alter table 资产类别 add COLUMN 类别编码 char(50)"),
           QStringLiteral("alter table 资产类别 add COLUMN 类别说明 char(50)"),
           QStringLiteral("insert into 资产类别 (类别名称,类别编码) values ('a','101')"),
           QStringLiteral("insert into 资产类别 (类别名称,类别编码) values ('b','101001')"),
           QStringLiteral("insert into 资产类别 (类别名称,类别编码) values ('c','101002')")});
  // In SQLite raise(abort) undoes only the statement that fired the trigger and leaves the
  // transaction open, so the upgrade is able to go on with the other categories.
  core_test::raw_sql(run.database(),
                     QStringLiteral("create trigger refuse_one before update on 资产类别 when "
                                    "old.类别编码='101001' begin select raise(abort, 'refused'); "
                                    "end"));
  {
    test_support::ScriptedPrompts prompts;
    start();
    ASSERT_EQ(prompts.shown().size(), 1u);
    // The line breaks on both sides make sure that the code stands alone on its line, and is not
    // merely part of some longer text.
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("\n101001\n")))
        << prompts.last().text.toStdString();
  }
  // 101002 comes after the refused row and still gets its parent 101, which shows that the step
  // does not stop at the first refusal.
  EXPECT_EQ(rows(QStringLiteral("select 类别编码,上级编码 from 资产类别 order by ID")),
            QStringList({"101|", "101001|", "101002|101"}));
}

// rows() also expects the query to open, so this covers both halves: the table exists, and it
// holds nothing.
TEST_F(UpgradeTest, EmptyReportFolderGivesAnEmptyTemplateTable) {
  start();
  EXPECT_TRUE(rows(QStringLiteral("select * from [报表模板]")).isEmpty());
}

TEST_F(UpgradeTest, TemplatesSeededWithTheirDisplayNamesExceptZctmkp) {
  report::Report engine;
  // The template goes through the engine once so that the file holds the text the engine itself
  // writes; the stored text can then be compared with saveToText() directly.
  ASSERT_TRUE(engine.loadFromText(QStringLiteral("Report\n  Title=档案卡\nEnd\n")));
  const QByteArray grf = text::qstring_to_gbk(engine.saveToText());
  for (const char* name : {"zctmkp.grf", "gdzckp.grf", "主界面视图.grf", "Lyhz.grf"})
    run.write_file(QStringLiteral("report/") + QString::fromUtf8(name), grf);
  run.write_file(QStringLiteral("report/broken.grf"), "this is not a template");
  run.write_file(QStringLiteral("report/readme.txt"), "not a template file");
  start();
  // The IDs follow the sorted file names, capitals before small letters and Chinese last, not the
  // order in which the files were written. Display names are looked up by exact case: Lyhz has
  // one, while the small-letter gdzckp falls back to its own code.
  EXPECT_EQ(rows(QStringLiteral("select 文件名,名称,分类,默认 from [报表模板] order by ID")),
            QStringList({"Lyhz|低值易耗品领用汇总表|低值易耗品领用汇总表|True",
                         "broken|broken|broken|True", "gdzckp|gdzckp|gdzckp|True",
                         "主界面视图|主界面视图|主界面视图|True"}));
  const QStringList texts =
      rows(QStringLiteral("select 文件 from [报表模板] where 文件名='主界面视图'"));
  ASSERT_EQ(texts.size(), 1);
  // The title is Chinese, so reading the GBK file in a wrong encoding would show up in this
  // comparison.
  EXPECT_EQ(texts[0], engine.saveToText());
  // A file the engine cannot read is kept as it stands.
  EXPECT_EQ(rows(QStringLiteral("select 文件 from [报表模板] where 文件名='broken'")),
            QStringList{QStringLiteral("this is not a template")});
}

TEST_F(UpgradeTest, ShippedTemplatesWithoutARowAreStoredAtEveryStartNeverOverwritten) {
  run.write_file(QStringLiteral("report/GDZCKP.grf"), "Report\n  Title=\"卡片\"\nEnd\n");
  start();
  ASSERT_EQ(rows(QStringLiteral("select 文件名 from [报表模板]")), QStringList{"GDZCKP"});
  db::Connection c;
  ASSERT_TRUE(c.open(run.database(), password()));
  ASSERT_TRUE(
      c.execute(QStringLiteral("update [报表模板] set 文件='用户改过' where 文件名='GDZCKP'")));
  // Closed before the next start opens the file through its own connection.
  c.close();
  // A newer installation ships a changed template, one more, and one whose code differs only
  // in the case of its letters.
  run.write_file(QStringLiteral("report/GDZCKP.grf"), "Report\n  Title=\"新卡片\"\nEnd\n");
  run.write_file(QStringLiteral("report/GDZCLB.grf"), "Report\nEnd\n");
  run.write_file(QStringLiteral("report/gdzckp.grf"), "Report\nEnd\n");
  start();
  const QStringList after =
      rows(QStringLiteral("select 文件名,名称,文件 from [报表模板] order by ID"));
  // Two rows and not three: gdzckp is taken for the GDZCKP that already has a row.
  ASSERT_EQ(after.size(), 2) << after.join(u'\n').toStdString();
  EXPECT_EQ(after[0], QStringLiteral("GDZCKP|固定资产档案卡|用户改过"));
  EXPECT_TRUE(after[1].startsWith(QStringLiteral("GDZCLB|固定资产档案统计表|")));
  const QString before = core_test::dump_database(run.database());
  start();
  EXPECT_EQ(core_test::dump_database(run.database()), before);
}

// An upper item of 0 marks the top level. Employees refer to a department by its name, so the
// rebuild must leave those names as they were.
TEST_F(UpgradeTest, FlatDepartmentsBecomeTopLevelTreeItems) {
  prepare({QStringLiteral("insert into 部门 (部门) values ('办公室')"),
           QStringLiteral("insert into 部门 (部门) values ('财务科')"),
           QStringLiteral("insert into 员工 (姓名,部门名称) values ('张三','办公室')")});
  start();
  EXPECT_EQ(rows(QStringLiteral("select 部门,上级 from 部门 order by ID")),
            QStringList({"办公室|0", "财务科|0"}));
  EXPECT_EQ(rows(QStringLiteral("select 姓名,部门名称 from 员工")), QStringList{"张三|办公室"});
}

TEST_F(UpgradeTest, AFailedDepartmentRebuildLosesNoName) {
  prepare({QStringLiteral("insert into 部门 (部门) values ('办公室')"),
           QStringLiteral("insert into 部门 (部门) values ('财务科')")});
  // The rows cannot be added back: without the transaction the names would be gone.
  core_test::raw_sql(run.database(),
                     QStringLiteral("create trigger refuse_departments before insert on 部门 "
                                    "begin select raise(abort, 'refused'); end"));
  {
    test_support::ScriptedPrompts prompts;
    start();
    // The step cannot be kept and says why.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().title, QStringLiteral("警告："));
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("refused")))
        << prompts.last().text.toStdString();
  }
  // Selecting every column shows that the new column 上级 was rolled back together with the rows;
  // the table has its old shape, and the next start can recognise the step as still to be done.
  EXPECT_EQ(rows(QStringLiteral("select * from 部门 order by ID")),
            QStringList({"1|办公室", "2|财务科"}));
  // Once the obstacle is gone, the next start completes the rebuild.
  core_test::raw_sql(run.database(), QStringLiteral("drop trigger refuse_departments"));
  start();
  EXPECT_EQ(rows(QStringLiteral("select 部门,上级 from 部门 order by ID")),
            QStringList({"办公室|0", "财务科|0"}));
}

TEST_F(UpgradeTest, LocationsBecomeTopLevelAndAuditRightGoesToTheAdministratorOnly) {
  prepare({QStringLiteral("insert into 存放地点 (存放地点) values ('一号楼')"),
           QStringLiteral("insert into 用户 (姓名,密码,数据管理) values ('李四','x',yes)")});
  start();
  EXPECT_EQ(rows(QStringLiteral("select 存放地点,上级 from 存放地点")), QStringList{"一号楼|0"});
  // The new right is not derived from the others: 李四 may manage data and still gets False.
  EXPECT_EQ(rows(QStringLiteral("select 姓名,资产审核 from 用户 order by ID")),
            QStringList({"管理员|True", "李四|False"}));
  EXPECT_TRUE(rows(QStringLiteral("select * from syspara")).isEmpty());
}

// 1.5 and 4.5 have exact binary forms, so a change of the number type cannot alter their text and
// any difference would come from the conversion step.
TEST_F(UpgradeTest, PricesAndQuantitiesKeepTheirValuesInTheWiderTypes) {
  prepare(
      {QStringLiteral("insert into 固定资产 (资产编号,资产数量,资产单价,资产总价,清理标志) values "
                      "('A1',3,1.5,4.5,no)")});
  start();
  EXPECT_EQ(rows(QStringLiteral("select 资产数量,资产单价,资产总价 from 固定资产")),
            QStringList{"3|1.5|4.5"});
}

TEST_F(UpgradeTest, QueryIndexesAreCreatedAndAssetNumbersAreUnique) {
  start();
  db::Connection c;
  ASSERT_TRUE(c.open(run.database(), password()));
  EXPECT_TRUE(
      c.execute(QStringLiteral("insert into 固定资产 (资产编号,清理标志) values ('A1',no)")));
  // The unique index ignores case, so a1 collides with A1.
  EXPECT_FALSE(
      c.execute(QStringLiteral("insert into 固定资产 (资产编号,清理标志) values ('a1',no)")));
  c.close();
  QStringList missing;
  for (const char* ix :
       {"ix_固定资产_资产编号", "ix_固定资产_清理标志", "ix_资产借出_资产编号",
        "ix_资产调拨_资产编号", "ix_资产维修_资产编号", "ix_资产配置_zcbh", "ix_附属设备_zcid",
        "ix_类别配置_lbcode", "ix_进销明细_masterid", "ix_进销明细_编号", "ix_商品_编号",
        "ix_固定资产_入帐日期", "ix_固定资产_清理日期"}) {
    // The stored index names carry a prefix ending in a dot, hence the pattern. Names that are not
    // found are collected, so that one run reports all of them.
    if (core_test::raw_rows(run.database(),
                            QStringLiteral("select name from sqlite_master where type='index' and "
                                           "name like '%.%1'")
                                .arg(QString::fromUtf8(ix)))
            .size() != 1)
      missing << QString::fromUtf8(ix);
  }
  EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
}

// A unique index cannot be built over two rows numbered A1. The index of the same name is created
// all the same, without uniqueness, and neither row is dropped.
TEST_F(UpgradeTest, RepeatedAssetNumbersStillGetTheirIndexAndKeepTheirRows) {
  prepare(
      {QStringLiteral("insert into 固定资产 (资产编号,资产名称,清理标志) values ('A1','甲',no)"),
       QStringLiteral("insert into 固定资产 (资产编号,资产名称,清理标志) values ('A1','乙',no)")});
  start();
  EXPECT_EQ(rows(QStringLiteral("select 资产编号,资产名称 from 固定资产 order by ID")),
            QStringList({"A1|甲", "A1|乙"}));
  EXPECT_EQ(core_test::raw_rows(run.database(),
                                QStringLiteral("select name from sqlite_master where type='index' "
                                               "and name like '%.ix_固定资产_资产编号'"))
                .size(),
            1);
}

TEST_F(UpgradeTest, AListingThatFailsSkipsTheCreationOfMissingTables) {
  EXPECT_FALSE(list_database_tables(run.database(), QStringLiteral("wrong")).ok);
  const TableListing listing = list_database_tables(run.database(), password());
  ASSERT_TRUE(listing.ok);
  EXPECT_TRUE(listing.names.contains(QStringLiteral("固定资产")));
  // The initial file has no syspara, which makes it the table to watch below.
  EXPECT_FALSE(listing.names.contains(QStringLiteral("syspara")));

  DatabaseSession session;
  ASSERT_TRUE(session.open(run.database(), password()));
  session.bind();
  database_handles().database_path = run.database();
  // The session is opened with the right password, and only the listing gets the wrong one. A
  // failed listing has no names; taken at its word it would mean that every table is missing, so
  // nothing may be created from it.
  database_handles().database_password = QStringLiteral("wrong");
  create_missing_tables();
  EXPECT_FALSE(
      list_database_tables(run.database(), password()).names.contains(QStringLiteral("syspara")));
  // With the right password the same call does create the table, so the check above did not pass
  // for some other reason.
  database_handles().database_password = password();
  create_missing_tables();
  EXPECT_TRUE(
      list_database_tables(run.database(), password()).names.contains(QStringLiteral("syspara")));
}

}  // namespace
