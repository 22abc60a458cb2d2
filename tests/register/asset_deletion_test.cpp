// Deleting assets with their dependent rows and photo files, and the batch audit.

#include <QDir>
#include <QFile>

#include "core/app_state.h"
#include "platform/db/connection.h"
#include "platform/report/report.h"
#include "platform/report_ui/viewer_ticks.h"
#include "platform/ui/run_directory.h"
#include "register/asset_deletion.h"
#include "register/asset_list.h"
#include "register/register_fixture.h"
#include "support/scripted_prompts.h"

namespace register_test {
namespace {

using test_support::ScriptedPrompts;

// Every table that hangs on an asset, with the statement that counts one asset's rows.
const char* const kDependentCounts[] = {
    "select count(*) from 附属设备 where zcid in (select ID from 固定资产 where 资产编号='%1')",
    "select count(*) from 固定资产 where 资产编号='%1'",
    "select count(*) from 资产借出 where 资产编号='%1'",
    "select count(*) from 资产维修 where 资产编号='%1'",
    "select count(*) from 资产调拨 where 资产编号='%1'",
    "select count(*) from 折旧 where 资产编号='%1'",
    "select count(*) from 照片 where 资产编号='%1'",
    "select count(*) from 图片文件 where 资产编号='%1'",
    "select count(*) from 自定数据 where 资产编号='%1'",
    "select count(*) from 资产配置 where zcbh='%1'",
};

// Provides three assets with dependent rows and three files on disk. A test compares the row
// counts of an asset before and after a deletion, and looks for the files separately, since the
// counts say nothing about them.
class DeletionTest : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    add_asset(QStringLiteral("B1"), QStringLiteral("正常使用"));
    add_asset(QStringLiteral("B2"), QStringLiteral("出借中"));
    add_asset(QStringLiteral("B3"), QStringLiteral("正常使用"));
    // The folder has to exist before the files are opened for writing. x.jpg is placed beside it,
    // not in it, as the target of a name that climbs out.
    QDir(path(QString())).mkpath(QStringLiteral("资产照片"));
    for (const char* f : {"资产照片/A001_1.jpg", "资产照片/B1.jpg", "x.jpg"}) {
      QFile file(path(QString::fromUtf8(f)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("jpg");
    }
    // These are the photo names a deletion works from. B1.jpg stays within 资产照片, while ../x.jpg of
    // A001 resolves to the file one level above. B2 and B3 get no row in this table.
    exec({QStringLiteral("insert into 图片文件 (资产编号,文件名) values ('B1','B1.jpg')"),
          QStringLiteral("insert into 图片文件 (资产编号,文件名) values ('A001','../x.jpg')")});
  }
  // An asset with a row in every dependent table.
  void add_asset(const QString& number, const QString& state) {
    // The asset row goes in first because 附属设备 refers to the asset by its ID, which the third
    // statement selects by number. In the first statement %1 serves twice: B1 gets the name 名B1.
    exec({QStringLiteral("insert into 固定资产 (资产编号,资产名称,登记日期,使用情况,清理标志,审核) "
                         "values ('%1','名%1',#2021-1-1#,'%2',0,0)")
              .arg(number, state),
          QStringLiteral("insert into 自定数据 (资产编号) values ('%1')").arg(number),
          QStringLiteral("insert into 附属设备 (zcid,名称) select ID,'附' from 固定资产 where "
                         "资产编号='%1'")
              .arg(number),
          QStringLiteral("insert into 资产借出 (资产编号) values ('%1')").arg(number),
          QStringLiteral("insert into 资产维修 (资产编号) values ('%1')").arg(number),
          QStringLiteral("insert into 资产调拨 (资产编号) values ('%1')").arg(number),
          QStringLiteral("insert into 折旧 (资产编号) values ('%1')").arg(number),
          QStringLiteral("insert into 照片 (资产编号) values ('%1')").arg(number),
          QStringLiteral("insert into 资产配置 (zcbh,pzid,pztext) values ('%1',1,'v')").arg(number)});
  }
  // `skip`: the query of a table the test has dropped.
  QStringList counts(const QString& number, int skip = -1) {
    // Gives one count per statement, in the order of kDependentCounts. With `skip` the result is
    // one entry shorter, so it can be compared only with a result taken with the same `skip`.
    QStringList out;
    for (int i = 0; i < int(std::size(kDependentCounts)); ++i)
      if (i != skip) out << rows(QString::fromUtf8(kDependentCounts[i]).arg(number));
    return out;
  }
  // Has the full length of ten entries and therefore matches counts() only when nothing was
  // skipped.
  QStringList none() { return QStringList(std::size(kDependentCounts), QStringLiteral("0")); }
  bool exists(const char* relative) { return QFile::exists(path(QString::fromUtf8(relative))); }
  void list_all() {
    load_main_asset_list(QString::fromUtf8(kDefaultAssetListSql));
  }
  // Reads the numbers from the record set behind the list in its order, so that a position in the
  // result can serve as a row number for the helpers below.
  QStringList listed() {
    QStringList out;
    report::RecordSet* rs = main_asset_list()->report().recordSet();
    const int f = rs->fieldIndex(QStringLiteral("资产编号"));
    for (int p = 0; p < rs->recordCount(); ++p) out << rs->text(p, f);
    return out;
  }
  // Gives -1 for a number that is not listed, so callers name an asset the loaded query contains.
  int row_of(const QString& number) { return int(listed().indexOf(number)); }
  void tick(const QString& number) {
    // Raises the click event of the CheckBox column, the way a user's click on the tick box
    // reaches the list.
    main_asset_list()->report().events.content_cell_click(row_of(number),
                                                          QStringLiteral("CheckBox"));
  }
};

TEST_F(DeletionTest, EveryDependentRowOfTheAssetGoesAndNoneOfAnother) {
  const QStringList b1 = counts(QStringLiteral("B1"));
  // Guards against an empty proof: if the assets had no rows to begin with, the comparisons after
  // the deletion would say nothing.
  ASSERT_NE(b1, none());
  const QStringList a001 = counts(QStringLiteral("A001"));
  ASSERT_NE(a001, none());
  QString error;
  // Called below the level of the commands, so no question is asked and no audit or lending state
  // stands in the way.
  ASSERT_TRUE(delete_asset_rows(*database_handles().connection, {QStringLiteral("A001")}, &error))
      << error.toStdString();
  EXPECT_EQ(counts(QStringLiteral("A001")), none());
  // B1 has rows in the same tables, so a statement that lacked its condition on the asset would
  // change these counts.
  EXPECT_EQ(counts(QStringLiteral("B1")), b1);
  EXPECT_FALSE(exists("资产照片/A001_1.jpg"));
  // A name that leads out of the photo folder deletes nothing.
  EXPECT_TRUE(exists("x.jpg"));
  EXPECT_TRUE(exists("资产照片/B1.jpg"));
}

// An empty path is the refusal. Backslashes count as separators, so "..\\x.jpg" is refused like
// "../x.jpg". Leading into a subfolder does not help either: "sub/../../x.jpg" enters sub, returns
// to the photo folder and then leaves it.
TEST_F(DeletionTest, PhotoFileNamesOutsideThePhotoFolderHaveNoPath) {
  struct Case {
    const char* name;
    bool inside;
  } cases[] = {
      {"a.jpg", true},        {"sub/a.jpg", true},   {"sub\\a.jpg", true},
      {"../x.jpg", false},    {"..\\x.jpg", false},  {"sub/../../x.jpg", false},
      {"/etc/passwd", false}, {"", false},           {"..", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString p = asset_photo_file_path(QString::fromUtf8(c.name));
    EXPECT_EQ(!p.isEmpty(), c.inside) << p.toStdString();
  }
}

TEST_F(DeletionTest, AFailureMidWayKeepsEveryRowAndFile) {
  // 资产配置 is the last table of an asset: B1 is gone all but that when the statement fails.
  const int config = int(std::size(kDependentCounts)) - 1;
  // Taken before the table is dropped, but already without its statement, so that both sides of
  // the later comparison have the same nine entries.
  const QStringList a001 = counts(QStringLiteral("A001"), config);
  const QStringList b1 = counts(QStringLiteral("B1"), config);
  exec({QStringLiteral("drop table 资产配置")});
  QString error;
  // Two assets in one call: the failure at B1 must also leave A001 as it was.
  EXPECT_FALSE(delete_asset_rows(*database_handles().connection,
                                 {QStringLiteral("B1"), QStringLiteral("A001")}, &error));
  EXPECT_FALSE(error.isEmpty());
  // The failed call has to end its own transaction; one left open would draw later statements on
  // this shared connection into it.
  EXPECT_FALSE(database_handles().connection->inTransaction());
  EXPECT_EQ(counts(QStringLiteral("A001"), config), a001);
  EXPECT_EQ(counts(QStringLiteral("B1"), config), b1);
  // A removed file cannot be rolled back as rows can, so the photos must still be there when the
  // statements fail.
  EXPECT_TRUE(exists("资产照片/B1.jpg"));
  EXPECT_TRUE(exists("资产照片/A001_1.jpg"));
}

TEST_F(DeletionTest, TheSingleDeletionRefusesAuditedDisposedAndLentAssets) {
  exec({QStringLiteral("update 固定资产 set 审核=1 where 资产编号='B3'")});
  struct Case {
    const char* number;
    bool auditing;
    const char* list_sql;
    const char* message;  // nullptr: the question follows
  } cases[] = {
      {"B3", true, nullptr, "你所选择的资产已经审核通过！\r\n禁止删除已审核资产！"},
      {"B3", false, nullptr, nullptr},
      {"A002", false, "select * from 固定资产 order by 资产编号", "你所选择的资产已经被清理！"},
      {"B2", false, nullptr, "使用情况为出借中的资产不允许删除！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // B3 is audited in both of its cases. With the setting on it is refused; with it off the
    // deletion goes on to its question.
    system_settings().audit_enabled = c.auditing;
    // A002 needs a query of its own because the default list leaves out disposed assets, and
    // without a row it could not be made current.
    load_main_asset_list(c.list_sql ? QString::fromUtf8(c.list_sql)
                                    : QString::fromUtf8(kDefaultAssetListSql));
    set_main_list_current_row(row_of(QString::fromUtf8(c.number)));
    const QStringList before = counts(QString::fromUtf8(c.number));
    ScriptedPrompts prompts;
    // Where the question is expected it is answered with Cancel, so the unchanged counts below
    // also show that cancelling deletes nothing.
    if (!c.message) prompts.answer(ui::Answer::Cancel);
    delete_current_asset();
    // Exactly one box: a refusal ends the command before the question, and a cancelled question is
    // followed by no further message.
    ASSERT_EQ(prompts.shown().size(), 1u);
    if (c.message) {
      EXPECT_EQ(prompts.last().text, QString::fromUtf8(c.message));
    } else {
      EXPECT_EQ(prompts.last().buttons, ui::Buttons::OkCancel);
      EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("你确定要删除编号为[B3]的[名B3]")));
    }
    EXPECT_EQ(counts(QString::fromUtf8(c.number)), before);
  }
}

// The cases build on each other. Deleting B1 at row 1 leaves A001, B2, B3, and row 1 is now B2.
// Deleting B3 at row 2 then leaves A001, B2; row 2 is past the end, so the position falls back to
// row 1, again B2.
TEST_F(DeletionTest, TheSingleDeletionKeepsTheRowPositionClampedToTheList) {
  list_all();
  ASSERT_EQ(listed(), (QStringList{"A001", "B1", "B2", "B3"}));  // by registration date
  struct Case {
    const char* number;
    const char* current_after;
  } cases[] = {{"B1", "B2"}, {"B3", "B2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    set_main_list_current_row(row_of(QString::fromUtf8(c.number)));
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::Ok);
    delete_current_asset();
    EXPECT_EQ(counts(QString::fromUtf8(c.number)), none());
    EXPECT_FALSE(listed().contains(QString::fromUtf8(c.number)));
    EXPECT_EQ(current_asset_text(QStringLiteral("资产编号")), QString::fromUtf8(c.current_after));
  }
}

TEST_F(DeletionTest, AFailedSingleDeletionSaysWhyAndKeepsTheList) {
  list_all();
  set_main_list_current_row(row_of(QStringLiteral("B1")));
  // Dropped after the list is loaded and the row chosen, so the command gets as far as its
  // statements and fails there.
  exec({QStringLiteral("drop table 资产配置")});
  ScriptedPrompts prompts;
  prompts.answer(ui::Answer::Ok);
  delete_current_asset();
  EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("删除失败！\r\n")));
  // The fixed beginning is five characters plus \r\n, seven in all; a longer text means that a
  // reason follows it.
  EXPECT_GT(prompts.last().text.size(), 7);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from 固定资产 where 资产编号='B1'")),
            QStringList{QStringLiteral("1")});
  EXPECT_TRUE(listed().contains(QStringLiteral("B1")));
}

// B2 is lent. The single deletion refuses such an asset, the batch deletion takes it along. B3 was
// not ticked and keeps its rows.
TEST_F(DeletionTest, TheBatchDeletionTakesTheTickedAssetsLentOnesIncluded) {
  list_all();
  tick(QStringLiteral("B1"));
  tick(QStringLiteral("B2"));
  ScriptedPrompts prompts;
  // One answer is enough: the question uses it, and the closing message is a plain notice.
  prompts.answer(ui::Answer::Ok);
  delete_ticked_assets();
  EXPECT_EQ(prompts.texts().last(), QStringLiteral("删除完毕！"));
  EXPECT_EQ(counts(QStringLiteral("B1")), none());
  EXPECT_EQ(counts(QStringLiteral("B2")), none());
  EXPECT_NE(counts(QStringLiteral("B3")), none());
  EXPECT_EQ(listed(), (QStringList{"A001", "B3"}));
}

TEST_F(DeletionTest, TheBatchDeletionRefusesOrReportsWithoutDeleting) {
  // One audited asset among the ticked ones refuses the whole batch while auditing is on, so B1
  // must survive too although it is not audited.
  exec({QStringLiteral("update 固定资产 set 审核=1 where 资产编号='B2'")});
  struct Case {
    const char* name;
    bool auditing;
    bool empty_list;
    bool broken;
    ui::Answer answer;  // Cancel without a question
    const char* last_text;
  } cases[] = {
      {"nothing shown", false, true, false, ui::Answer::Cancel, "没有行被选中!"},
      {"an audited one, auditing on", true, false, false, ui::Answer::Cancel,
       "你选中的资产包括已审核资产！\r\n审核通过的资产禁止删除！"},
      {"the question answered Cancel", false, false, false, ui::Answer::Cancel,
       "你确定要删除选择的资产吗?\r\n〔提示：在删除固定资产的同时，与该资产相关的借出、归还、调拨、"
       "清理、维修记录都将同时被删除)"},
      {"a failing statement", false, false, true, ui::Answer::Ok, "删除失败！\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    system_settings().audit_enabled = c.auditing;
    // Reloading drops the ticks of the case before, which is why B1 and B2 are ticked again in
    // every case with a filled list.
    load_main_asset_list(c.empty_list ? QStringLiteral("select * from 固定资产 where 1=0")
                                      : QString::fromUtf8(kDefaultAssetListSql));
    if (!c.empty_list) {
      tick(QStringLiteral("B1"));
      tick(QStringLiteral("B2"));
    }
    // The table stays dropped for the rest of the test, so the case that needs this has to be the
    // last one.
    if (c.broken) exec({QStringLiteral("drop table 资产配置")});
    ScriptedPrompts prompts;
    // Queues an answer just for the cases that reach the question: the one whose last text is the
    // question itself, and the failing one, which has to be confirmed before it can fail.
    const bool asks = QString::fromUtf8(c.last_text).startsWith(QStringLiteral("你确定")) || c.broken;
    if (asks) prompts.answer(c.answer);
    delete_ticked_assets();
    EXPECT_TRUE(prompts.last().text.startsWith(QString::fromUtf8(c.last_text)))
        << prompts.last().text.toStdString();
    EXPECT_EQ(rows(QStringLiteral("select count(*) from 固定资产 where 资产编号 in ('B1','B2')")),
              QStringList{QStringLiteral("2")});
  }
}

// Adds nothing to the deletion fixture; the audit tests use the same assets, ticks and list
// helpers.
class BatchAuditTest : public DeletionTest {};

TEST_F(BatchAuditTest, AuditAndUnauditTheTickedAssetsOrTheCurrentOne) {
  // The name of the current user is what the audit writes into 审核人.
  app_context().user_name = QStringLiteral("审核员");
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  list_all();
  tick(QStringLiteral("B1"));
  tick(QStringLiteral("B3"));
  {
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::Ok);
    audit_ticked_assets();
    EXPECT_EQ(prompts.texts(), (QStringList{"你确定要审核选中的资产吗?", "资产批量审核完毕！"}));
  }
  const QString audit_rows = QStringLiteral(
      "select 资产编号,审核,审核人,审核日期 from 固定资产 where 资产编号 like 'B%' order by 资产编号");
  // Each row comes back as its fields joined by "|", with an empty field for no value. B2 was not
  // ticked and stays "B2|False||".
  EXPECT_EQ(rows(audit_rows), (QStringList{QStringLiteral("B1|True|审核员|") + today, "B2|False||",
                                           QStringLiteral("B3|True|审核员|") + today}));
  // The reload cleared the ticks: the current row stands for the selection.
  set_main_list_current_row(row_of(QStringLiteral("B3")));
  {
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::Ok);
    unaudit_ticked_assets();
    EXPECT_EQ(prompts.texts(),
              (QStringList{"你确定要取消审核选中的资产吗?", "资产批量取消审核完毕！"}));
  }
  // Only B3 was the current row, so B1 keeps its audit. Taking the audit back also empties the
  // auditor and the date, not just the flag.
  EXPECT_EQ(rows(audit_rows), (QStringList{QStringLiteral("B1|True|审核员|") + today, "B2|False||",
                                           "B3|False||"}));
}

TEST_F(BatchAuditTest, ManyNumbersAreAuditedInRunsAllOfThem) {
  db::Connection& c = *database_handles().connection;
  QStringList numbers;
  // One transaction around the 1001 inserts; it is committed before the audit call, so that the
  // call starts with none open.
  ASSERT_TRUE(c.beginTrans());
  for (int i = 0; i < 1001; ++i) {
    // Padded to four digits, M0000 to M1000, which keeps the numbers distinct and lets the pattern
    // M% count exactly these.
    numbers << QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0'));
    ASSERT_TRUE(c.execute(QStringLiteral("insert into 固定资产 (资产编号,审核) values ('%1',0)")
                              .arg(numbers.last())));
  }
  ASSERT_TRUE(c.commitTrans());
  QString error;
  ASSERT_TRUE(set_assets_audited(c, numbers, true, QStringLiteral("审核员"), QDate(2026, 3, 4),
                                 &error))
      << error.toStdString();
  // Comparing with <>0 holds whichever nonzero value the database keeps for true. All 1001 must be
  // counted, so a run that was left out would show.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from 固定资产 where 资产编号 like 'M%' and "
                                "审核<>0 and 审核人='审核员' and 审核日期=#2026-3-4#")),
            QStringList{QStringLiteral("1001")});
  // Takes the audit back from M0000 to M0500. The null date has to arrive as null in 审核日期, which
  // the count below asks for.
  ASSERT_TRUE(set_assets_audited(c, numbers.mid(0, 501), false, QString(), QDate(), &error));
  EXPECT_EQ(rows(QStringLiteral("select count(*) from 固定资产 where 资产编号 like 'M%' and "
                                "审核=0 and 审核日期 is null")),
            QStringList{QStringLiteral("501")});
}

TEST_F(BatchAuditTest, NothingShownOrAFailureChangesNothing) {
  load_main_asset_list(QStringLiteral("select * from 固定资产 where 1=0"));
  {
    ScriptedPrompts prompts;
    // No answer is queued because neither command gets as far as a question when the list is
    // empty.
    audit_ticked_assets();
    unaudit_ticked_assets();
    EXPECT_EQ(prompts.texts(), (QStringList{"没有行被选中!", "没有行被选中!"}));
  }
  list_all();
  tick(QStringLiteral("B1"));
  tick(QStringLiteral("B2"));
  // 审核人 holds 50 characters.
  app_context().user_name = QString(51, u'审');
  // With 51 characters the user name is one too long for the column, so the update itself fails
  // after the question was confirmed. Neither B1 nor B2 may end up audited.
  ScriptedPrompts prompts;
  prompts.answer(ui::Answer::Ok);
  audit_ticked_assets();
  EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("资产批量审核失败！\r\n")))
      << prompts.last().text.toStdString();
  EXPECT_EQ(rows(QStringLiteral("select count(*) from 固定资产 where 审核<>0")),
            QStringList{QStringLiteral("1")});  // A002 only
}

}  // namespace
}  // namespace register_test
