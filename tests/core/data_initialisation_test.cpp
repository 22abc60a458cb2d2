/*
 * Checks the window that empties groups of tables, by filling the tables, choosing an option,
 * answering its question and looking at what is left. The helpers take their table names from the
 * same option list that the window offers, while the expected tables are written out by hand in
 * the test, so a changed option is noticed. Rows are added and counted through separate
 * connections to the file, which means the window's deletions must be committed to be seen. The
 * recorded reloads show which parts of the main window were told to refresh.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

#include <set>

#include "core/app_state.h"
#include "core/data_initialisation_window.h"
#include "core/list_reloads.h"
#include "core/system_fixture.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;

// The helpers depend on one another: `all_tables` defines the set, `fill_every_table` puts a row
// into each member, and `empty_tables` reports which members have none.
class DataInitialisationTest : public core_test::SystemWindowTest {
 protected:
  // Every table an option empties, as far as the file has it.
  QStringList all_tables() {
    // A set, because several options name the same table; filling it twice could repeat a key.
    std::set<QString> names;
    for (const InitialisationOption& o : initialisation_options())
      for (const QString& t : o.tables) names.insert(t);
    QStringList out;
    // Options may name tables that an older file does not have. Dropping those here keeps the raw
    // SQL below from failing on them.
    const QStringList present = connection().userTables();
    for (const QString& t : names)
      if (present.contains(t)) out << t;
    return out;
  }
  // One row more in each of those tables.
  void fill_every_table() {
    // Each call inserts one more row with the same fixed text, so a table with a text key would
    // refuse a second call unless it was emptied in between.
    for (const QString& t : all_tables()) {
      // Key and required text columns get a value; the others their defaults.
      QStringList columns, values;
      for (const QString& row : core_test::raw_rows(
               run.database(),
               QStringLiteral("select name, pk, \"notnull\", type from pragma_table_info('%1')")
                   .arg(t))) {
        // A row reads like `name=t:ID|pk=i:1|notnull=i:0|type=t:INTEGER`, so the four cells keep
        // the order of the select list.
        const QStringList cells = row.split(u'|');
        const bool needed = cells[1] != "pk=i:0" || cells[2] != "notnull=i:0";
        // Integer columns are left out: SQLite numbers an integer primary key itself, and other
        // columns take their default.
        if (needed && !cells[3].contains("INT", Qt::CaseInsensitive)) {
          // Seven characters, the length of `name=t:`, are cut to leave the bare column name.
          columns << u'"' + cells[0].mid(7) + u'"';
          values << QStringLiteral("'x'");
        }
      }
      // A table that needs no value takes the `default values` form, since SQLite does not accept
      // an empty column list.
      core_test::raw_sql(run.database(),
                         columns.isEmpty()
                             ? QStringLiteral("insert into \"%1\" default values").arg(t)
                             : QStringLiteral("insert into \"%1\" (%2) values (%3)")
                                   .arg(t, columns.join(u','), values.join(u',')));
    }
  }
  // The tables without a row.
  QStringList empty_tables() {
    QStringList out;
    for (const QString& t : all_tables())
      if (core_test::raw_rows(run.database(), QStringLiteral("select 1 from \"%1\" limit 1").arg(t))
              .isEmpty())
        out << t;
    return out;
  }
  // Chooses the option and answers its question.
  QStringList run_option(const char* radio, ui::Answer answer) {
    // The prompts have to exist before the click, which asks the question at once. The returned
    // texts are in the order shown: the question, then the outcome if the option ran.
    ScriptedPrompts prompts;
    prompts.answer(answer);
    DataInitialisationWindow w(window());
    ui::control<QRadioButton>(&w, radio)->setChecked(true);
    ui::control<QPushButton>(&w, DataInitialisationWindow::kOkButton)->click();
    return prompts.texts();
  }
};

TEST_F(DataInitialisationTest, EachOptionEmptiesItsTablesAndKeepsTheOthers) {
  struct Case {
    const char* radio;
    const char* question;
    // Compared with the full list of empty tables, so a table emptied without being named here
    // fails the test just like one that was missed.
    QStringList emptied;
    QStringList reloads;
  };
  const QString list = QStringLiteral("list:") + kUndisposedAssetsSql;
  const Case cases[] = {
      {DataInitialisationWindow::kAssets,
       "你确定要删除所有资产数据吗？",
       {"固定资产", "资产借出", "资产维修", "资产调拨", "折旧", "附属设备", "自定数据", "资产配置",
        "照片", "图片文件"},
       {list, "trees"}},
      {DataInitialisationWindow::kBaseData,
       "你确定要删除所有基础数据吗？",
       {"部门", "存放地点", "员工", "计量单位", "职务", "资产来源", "资产状态"},
       {"trees"}},
      {DataInitialisationWindow::kAssetsAndBaseData,
       "你确定要删除所有基础数据和资产数据吗？",
       {"固定资产", "资产借出", "资产维修", "资产调拨", "计量单位", "职务", "资产来源", "资产状态",
        "部门", "存放地点", "员工", "折旧", "自定数据", "照片", "图片文件", "附属设备", "资产配置"},
       {list, "trees"}},
      {DataInitialisationWindow::kConsumables,
       "你确定要删除所有低耗品数据吗？",
       {"商品", "商品类别", "进销主表", "进销明细"},
       {}},
      {DataInitialisationWindow::kCategories,
       "你确定要删除所有资产类别吗？",
       {"资产类别", "类别配置", "资产配置"},
       {}},
  };
  QDir().mkpath(run.path("资产照片"));
  run.write_file("资产照片/A1.jpg", "jpeg");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    // Start from a full register each time.
    exec({"delete from 资产类别"});
    // Removes what the previous case left, both rows that survived and their keys, so that the
    // fill starts from nothing.
    for (const QString& t : all_tables()) exec({"delete from " + t});
    fill_every_table();
    ASSERT_TRUE(empty_tables().isEmpty());
    // The list keeps growing across cases; without this the earlier reloads would be counted
    // again.
    reloads().clear();
    EXPECT_EQ(run_option(c.radio, ui::Answer::Ok),
              QStringList({QString::fromUtf8(c.question), "初始完成！"}));
    QStringList emptied = c.emptied;
    // Both sides are sorted because the expected tables are written in an order of their own.
    emptied.sort();
    QStringList now = empty_tables();
    now.sort();
    EXPECT_EQ(now, emptied);
    EXPECT_EQ(reloads(), c.reloads);
    EXPECT_FALSE(connection().inTransaction());
  }
  // Adding a photo copies into the folder: it stays, with its files.
  EXPECT_TRUE(QFileInfo::exists(run.path("资产照片/A1.jpg")));
}

TEST_F(DataInitialisationTest, CancelAndNoChoiceChangeNothing) {
  fill_every_table();
  for (const auto& option : initialisation_options()) {
    SCOPED_TRACE(option.radio);
    // One text alone means that the question was asked and no outcome followed.
    EXPECT_EQ(run_option(option.radio, ui::Answer::Cancel),
              QStringList({QString::fromUtf8(option.question)}));
  }
  {
    ScriptedPrompts prompts;
    DataInitialisationWindow w(window());
    ui::control<QPushButton>(&w, DataInitialisationWindow::kOkButton)->click();
    EXPECT_TRUE(prompts.shown().empty());
  }
  // One fill at the start serves all the options, because none of them may have removed a row.
  EXPECT_TRUE(empty_tables().isEmpty());
  EXPECT_TRUE(reloads().isEmpty());
}

// A delete refused in the middle: the earlier ones are rolled back.
TEST_F(DataInitialisationTest, AFailingDeleteRollsEverythingBack) {
  // Has to come before the trigger is of use: it fires per deleted row, so an empty table would
  // let the delete pass.
  fill_every_table();
  core_test::raw_sql(run.database(),
                     "create trigger 保留折旧 before delete on 折旧 begin select "
                     "raise(abort, '折旧记录不能删除'); end");
  const QString before = core_test::dump_database(run.database());
  // These are the two options that empty `折旧`. The second can start without a new fill because the
  // first was rolled back.
  for (const char* radio :
       {DataInitialisationWindow::kAssets, DataInitialisationWindow::kAssetsAndBaseData}) {
    SCOPED_TRACE(radio);
    const QStringList shown = run_option(radio, ui::Answer::Ok);
    // Fatal, since the lines below index the second text.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith("初始失败！")) << shown[1].toStdString();
    EXPECT_TRUE(shown[1].contains("折旧记录不能删除"));
    // Comparing whole dumps also covers the tables deleted from before the refusal.
    EXPECT_EQ(core_test::dump_database(run.database()), before);
    EXPECT_FALSE(connection().inTransaction());
  }
  EXPECT_TRUE(reloads().isEmpty());
}

// An older file, before its photo upgrade, has no 图片文件: the combined option still runs.
TEST_F(DataInitialisationTest, TheCombinedOptionWithoutThePictureTable) {
  // Makes sure that the table exists at first, so that dropping it really changes the file.
  ASSERT_TRUE(connection().userTables().contains("图片文件"));
  exec({"drop table 图片文件"});
  fill_every_table();
  EXPECT_EQ(run_option(DataInitialisationWindow::kAssetsAndBaseData, ui::Answer::Ok).last(),
            "初始完成！");
  // One table from the asset half and one from the base data half show that the option ran through
  // both.
  EXPECT_TRUE(core_test::raw_rows(run.database(), "select 1 from 固定资产").isEmpty());
  EXPECT_TRUE(core_test::raw_rows(run.database(), "select 1 from 员工").isEmpty());
}

}  // namespace
