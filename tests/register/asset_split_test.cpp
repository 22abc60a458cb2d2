// Splitting an asset of several pieces into assets of one piece each.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/app_state.h"
#include "core/command_table.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "register/asset_list.h"
#include "register/asset_split_window.h"
#include "register/register_fixture.h"
#include "support/database_dump.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace register_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;
using W = AssetSplitWindow;

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// The first line of the failure message. A reason may follow it after a line break.
const char kFailure[] = "保存拆分结果失败!请检查系统内是否有重复的资产编号!";
const char kQuestion[] = "资产拆分结果保存完毕,是否删除被拆分资产?";
// The hyphen in the pattern keeps the source A007 itself out of the result, so only its pieces are
// read.
const char kPieces[] =
    "select 资产编号,资产名称,资产数量,资产单价,资产总价,使用部门,审核,清理标志,登记人员 "
    "from 固定资产 where 资产编号 like 'A007-%' order by 资产编号";

// Each test starts with A007 stored and current in the main list: 4 pieces at 250, 1000 in total.
// The helpers run the split through the menu and build the rows expected from it.
class SplitTest : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // An audited source with a custom value, a configuration row, a photo and an attached item.
    exec({u8("insert into 固定资产 (资产编号,登记日期,登记人员,资产名称,资产数量,资产单价,"
             "资产总价,使用部门,出厂日期,入帐日期,预计使用年限,净残值率,清理标志,审核) values "
             "('A007',#2021-2-3#,'管理员','空调',4,250,1000,'办公室',#2020-5-6#,#2021-2-3#,8,"
             "0.05,0,1)"),
          u8("insert into 自定数据 (资产编号,颜色) values ('A007','红色')"),
          u8("insert into 资产配置 (zcbh,pzid,pztext) values ('A007',1,'1.5匹')"),
          u8("insert into 照片 (资产编号) values ('A007')"),
          u8("insert into 附属设备 (zcid,名称) select ID,'遥控器' from 固定资产 where 资产编号='A007'")});
    // Done after the inserts, since the list has to be loaded again to hold A007.
    select_source();
  }
  // Loads the list and stops with A007 as the current row, which is how the menu command learns
  // what to split. If A007 is not found, the test is marked as failed.
  void select_source() {
    load_main_asset_list(u8("select * from 固定资产 order by 资产编号"));
    for (int r = 0; r < main_list_row_count(); ++r) {
      set_main_list_current_row(r);
      if (current_asset_text(u8(kAssetNumberField)) == u8("A007")) return;
    }
    FAIL() << "no source";
  }
  // 分拆资产 from the menu: `count` pieces generated and saved.
  void split(const char* count, bool expect_closed = true) {
    ModalScript modal;
    // This runs while the window is open. It captures by value and does its own checks there,
    // since w is of no use once the command has returned.
    modal.on<W>([count, expect_closed](W* w) {
      ui::control<QComboBox>(w, W::kCountCombo)->setEditText(u8(count));
      QTest::mouseClick(ui::control<QPushButton>(w, W::kGenerateButton), Qt::LeftButton);
      QTest::mouseClick(ui::control<QPushButton>(w, W::kSaveButton), Qt::LeftButton);
      // A saved split closes the window and a refused one leaves it open, so callers that expect a
      // failure pass false.
      EXPECT_EQ(w->isVisible(), !expect_closed);
      // A window that stayed open is closed here, otherwise the menu command would not come back.
      if (w->isVisible()) w->reject();
    });
    ASSERT_TRUE(run_menu_command(u8("分拆资产")));
  }
  // Builds the rows as rows() gives them, fields parted by bars: pieces(2, "x") gives "A007-1|x"
  // and "A007-2|x".
  static QStringList pieces(int n, const char* rest) {
    QStringList out;
    for (int i = 1; i <= n; ++i) out << u8("A007-%1|").arg(i) + u8(rest);
    return out;
  }
};

TEST_F(SplitTest, ThePiecesAreNewAssetsOfOneUnitEach) {
  struct Case {
    const char* count;
    // The count need not match the source's quantity of 4: 6 gives six pieces and 1 gives one,
    // each still with quantity 1.
    int pieces;
  } const cases[] = {{"4", 4}, {"6", 6}, {"1", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // The pieces of the case before have the same numbers, A007-1 onwards, and would make this
    // split fail.
    exec({u8("delete from 固定资产 where 资产编号 like 'A007-%'"),
          u8("delete from 自定数据 where 资产编号 like 'A007-%'")});
    select_source();
    ScriptedPrompts prompts;
    // No keeps A007 in place, which the next case needs as its source.
    prompts.answer(ui::Answer::No);
    split(c.count);
    EXPECT_EQ(prompts.last().text, u8(kQuestion));
    EXPECT_EQ(prompts.last().buttons, ui::Buttons::YesNo);
    // A piece costs 250 and its total is 1 x 250, not the source's 1000. 审核 is False although the
    // source was stored with 1.
    EXPECT_EQ(rows(u8(kPieces)), pieces(c.pieces, "空调|1|250|250|办公室|False|False|管理员"));
    // Each has its own 自定数据 row and nothing else of the source's.
    EXPECT_EQ(rows(u8("select count(*), count(颜色) from 自定数据 where 资产编号 like 'A007-%'")),
              QStringList{u8("%1|0").arg(c.pieces)});
    EXPECT_EQ(rows(u8("select count(*) from 资产配置 where zcbh like 'A007-%'")), QStringList{"0"});
    EXPECT_EQ(rows(u8("select count(*) from 照片 where 资产编号 like 'A007-%'")), QStringList{"0"});
    EXPECT_EQ(rows(u8("select count(*) from 附属设备 a, 固定资产 b where a.zcid=b.ID and "
                      "b.资产编号 like 'A007-%'")),
              QStringList{"0"});
    // No keeps the source.
    EXPECT_EQ(rows(u8("select 资产数量 from 固定资产 where 资产编号='A007'")), QStringList{"4"});
  }
  // The main list shows the new assets.
  load_main_asset_list(u8(kDefaultAssetListSql));
  QStringList listed;
  for (int r = 0; r < main_list_row_count(); ++r) {
    set_main_list_current_row(r);
    listed << current_asset_text(u8(kAssetNumberField));
  }
  // The last case split into one piece, so A007-1 is the piece that is still there.
  EXPECT_TRUE(listed.contains(u8("A007-1")));
}

TEST_F(SplitTest, YesDeletesTheSourceThroughItsOwnQuestion) {
  system_settings().audit_enabled = false;
  ScriptedPrompts prompts;
  // The answers are used in order: Yes to the split's own question, then Ok to the one the
  // deletion asks.
  prompts.answer(ui::Answer::Yes).answer(ui::Answer::Ok);
  split("2");
  // Stops the test here if a prompt is missing, because the next lines index the first two.
  ASSERT_GE(prompts.shown().size(), 2u);
  EXPECT_EQ(prompts.shown()[0].text, u8(kQuestion));
  EXPECT_TRUE(prompts.shown()[1].text.startsWith(u8("你确定要删除编号为[A007]的[空调]的所有记录吗?")));
  // No hyphen in this pattern, so A007 would be listed too if it were still there.
  EXPECT_EQ(rows(u8("select 资产编号 from 固定资产 where 资产编号 like 'A007%' order by 资产编号")),
            (QStringList{u8("A007-1"), u8("A007-2")}));
}

TEST_F(SplitTest, SavingTwiceStoresNothingTheSecondTime) {
  {
    // The inner block ends these prompts before the second split sets up its own.
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::No);
    split("3");
  }
  const QString before = test_support::dump_database(database());
  ScriptedPrompts prompts;
  split("3", false);
  // The failure must be the only prompt: after a refused save, the question about deleting the
  // source may not come up.
  EXPECT_EQ(prompts.texts(), QStringList{u8(kFailure)});
  EXPECT_EQ(prompts.last().title, u8("信息提示"));
  EXPECT_EQ(test_support::dump_database(database()), before);
}

TEST_F(SplitTest, ANumberAlreadyThereOrAnOrphanCustomRowStoresNothing) {
  struct Case {
    const char* name;
    QStringList statements;  // raw, outside the data layer
    // Whether a second line with the cause must follow the fixed failure text.
    bool with_reason;
  } const cases[] = {
      // The custom row of a new asset fails: its asset goes too.
      {"orphan custom row", {u8("insert into \"自定数据\" (\"资产编号\") values ('A007-3')")}, true},
      // Like a file that held a number twice, the fixture's has no unique number index.
      {"number held twice",
       {u8("insert into \"固定资产\" (\"资产编号\",\"清理标志\") values ('A007-2',0)"),
        u8("insert into \"固定资产\" (\"资产编号\",\"清理标志\") values ('A007-2',0)")},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows of one case stay for the next, so the dump to compare with is taken anew after them
    // in each round.
    for (const QString& s : c.statements) test_support::raw_sql(database(), s);
    select_source();
    const QString before = test_support::dump_database(database());
    ScriptedPrompts prompts;
    split("4", false);
    ASSERT_EQ(prompts.shown().size(), 1u);
    // Takes what stands before the first line break, which is the whole text when there is none.
    EXPECT_EQ(prompts.last().text.section(u8("\r\n"), 0, 0), u8(kFailure));
    EXPECT_EQ(prompts.last().text.contains(u8("\r\n")), c.with_reason);
    // In the first case only A007-3 clashes. Equal dumps show that the pieces without a clash were
    // not left behind either.
    EXPECT_EQ(test_support::dump_database(database()), before);
  }
}

TEST_F(SplitTest, BadInputIsRefusedWithAMessage) {
  struct Case {
    const char* count;  // generated first ("3"), then typed
    // Counted from 0 here and from 1 in the message: row 1 gives 第2行.
    int row;
    int column;  // a cell changed before saving (0: none)
    const char* cell;
    const char* message;
  } const cases[] = {
      {"", 0, 0, nullptr, "拆分数量必须是1到100之间的整数！"},
      {"0", 0, 0, nullptr, "拆分数量必须是1到100之间的整数！"},
      {"101", 0, 0, nullptr, "拆分数量必须是1到100之间的整数！"},
      {"两", 0, 0, nullptr, "拆分数量必须是1到100之间的整数！"},
      {nullptr, 1, 16, "一", "第2行的数量不是有效的数值！"},
      {nullptr, 0, 17, "", "第1行的单价不是有效的数值！"},
      {nullptr, 2, 18, "1,0", "第3行的资产总价不是有效的数值！"},
      {nullptr, 0, 6, "2020-13-45", "第1行的出厂日期不是有效的日期！"},
      {nullptr, 2, 11, "不是日期", "第3行的入帐日期不是有效的日期！"},
  };
  const QString before = test_support::dump_database(database());
  {
    // The window is driven directly, without the menu. The tag carries the number of the source
    // and must be set before the load.
    W w;
    ui::set_tag(&w, u8("A007"));
    w.load_split_source_asset();
    ScriptedPrompts prompts;
    w.save_split_rows();
    EXPECT_EQ(prompts.texts(), QStringList{u8("请先生成预拆分资产档案！")});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    W w;
    ui::set_tag(&w, u8("A007"));
    w.load_split_source_asset();
    // Three good rows come first, so that a cell can be spoilt or a bad count can be tried over
    // them.
    ui::control<QComboBox>(&w, W::kCountCombo)->setEditText(u8("3"));
    w.generate_split_rows();
    ScriptedPrompts prompts;
    if (c.count) {
      ui::control<QComboBox>(&w, W::kCountCombo)->setEditText(u8(c.count));
      w.generate_split_rows();
      // A refused count, such as 0 or 101 just outside the range, must leave the three earlier
      // rows in the grid.
      EXPECT_EQ(w.grid()->rowCount(), 3);
    } else {
      // Set from code, so it also reaches the date columns 6 and 11, which the user cannot edit.
      w.grid()->item(c.row, c.column)->setText(u8(c.cell));
      w.save_split_rows();
    }
    EXPECT_EQ(prompts.texts(), QStringList{u8(c.message)});
    EXPECT_EQ(w.result(), 0);
  }
  // One comparison for all cases, since none of them may write anything.
  EXPECT_EQ(test_support::dump_database(database()), before);
}

TEST_F(SplitTest, TheGridShowsThePanelsValues) {
  W w;
  ui::set_tag(&w, u8("A007"));
  w.load_split_source_asset();
  EXPECT_EQ(ui::control<QLineEdit>(&w, W::kPriceBox)->text(), u8("250.00"));
  EXPECT_EQ(ui::control<QLineEdit>(&w, W::kTotalBox)->text(), u8("1000.00"));
  EXPECT_EQ(ui::control<QLineEdit>(&w, W::kQuantityBox)->text(), u8("4"));
  ui::control<QComboBox>(&w, W::kCountCombo)->setEditText(u8("2"));
  w.generate_split_rows();
  QTableWidget* g = w.grid();
  ASSERT_EQ(g->columnCount(), 20);
  ASSERT_EQ(g->rowCount(), 2);
  EXPECT_EQ(g->horizontalHeaderItem(1)->text(), u8("资产编号"));
  EXPECT_EQ(g->horizontalHeaderItem(19)->text(), u8("备注"));
  QStringList second;
  // Starts at 1: the texts of column 0 are not part of this test. Column 6 holds 2020-5-6, column
  // 11 holds 2021-2-3, and columns 16 to 18 hold quantity, price and total.
  for (int col = 1; col < 20; ++col) second << g->item(1, col)->text();
  EXPECT_EQ(second.join(u'|'), u8("A007-2|空调||||2020-5-6||办公室|||2021-2-3||8|0.05||1|250.00|"
                                  "250.00|"));
  // Only quantity, price and total are for the user to change.
  for (int col = 1; col < 20; ++col)
    EXPECT_EQ(bool(g->item(0, col)->flags() & Qt::ItemIsEditable), col >= 16 && col <= 18) << col;
}

}  // namespace
}  // namespace register_test
