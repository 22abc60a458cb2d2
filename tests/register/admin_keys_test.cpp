// F12 and F11 on 树型框导航 for the administrator.

#include <QTest>
#include <QTreeWidget>

#include "core/app_state.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "register/navigation_tree.h"
#include "register/register_fixture.h"
#include "support/scripted_prompts.h"

namespace register_test {
namespace {

using test_support::ScriptedPrompts;

// Presses keys on the navigation tree and reads the results back from the custom-field table. The
// assets added here are the ones F11 has to find.
class AdminKeysTest : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // Without custom-field rows: an undisposed asset, a disposed one, one with a quote.
    exec({QStringLiteral("insert into 固定资产 (资产编号,清理标志) values ('A004',0)"),
          QStringLiteral("insert into 固定资产 (资产编号,清理标志) values ('A005',1)"),
          QStringLiteral("insert into 固定资产 (资产编号,清理标志) values ('Q''1',0)")});
    tree = ui::control<QTreeWidget>(window(), kNavigationTree);
  }
  // The key goes straight to the tree widget, so the tests do not depend on which control has the
  // focus.
  void press(Qt::Key key) { QTest::keyClick(tree, key); }
  QStringList custom_rows() {
    return rows(QStringLiteral("select 资产编号 from 自定数据 order by 资产编号"));
  }
  QTreeWidget* tree = nullptr;
};

TEST_F(AdminKeysTest, AnotherUserGetsNoReaction) {
  // The user is changed after the window was set up, so the right has to be judged when the key is
  // pressed.
  app_context().user_name = QStringLiteral("李四");
  const QStringList before = custom_rows();
  ScriptedPrompts prompts;
  press(Qt::Key_F12);
  press(Qt::Key_F11);
  // Neither the input box of F12 nor the outcome message of F11 may appear, and the rows must be
  // unchanged, so a silent repair would be caught too.
  EXPECT_TRUE(prompts.shown().empty());
  EXPECT_EQ(custom_rows(), before);
}

// Each run shows two boxes: the input box first, then the outcome. A select counts as a success
// like a write, and a refused statement gives the failure line followed by a line break and the
// details.
TEST_F(AdminKeysTest, F12RunsTheTypedStatementAndTellsTheOutcome) {
  struct Case {
    const char* name;
    QString typed;
    QString text_begins;
  } cases[] = {
      {"a select", QStringLiteral("select * from 固定资产"), QStringLiteral("命令执行成功！")},
      {"a write", QStringLiteral("update 固定资产 set 备注='改' where 资产编号='A001'"),
       QStringLiteral("命令执行成功！")},
      {"a refused statement", QStringLiteral("select * from 没有这个表"),
       QStringLiteral("命令执行失败！\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPrompts prompts;
    // The typed text is queued before the key press, because the input box is answered while the
    // key is being handled.
    prompts.input(c.typed);
    press(Qt::Key_F12);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].text, QStringLiteral("请输入命令符"));
    EXPECT_EQ(prompts.shown()[0].title, QStringLiteral("执行"));
    EXPECT_EQ(prompts.last().icon, ui::Icon::None);
    EXPECT_TRUE(prompts.last().text.startsWith(c.text_begins)) << prompts.last().text.toStdString();
  }
  // Reads the value back, because the success message alone would not show that the update took
  // effect.
  EXPECT_EQ(rows(QStringLiteral("select 备注 from 固定资产 where 资产编号='A001'")),
            QStringList{QStringLiteral("改")});
  // The loop compares only the start of the message. This run checks that the rest names the table
  // that was not found.
  ScriptedPrompts prompts;
  prompts.input(QStringLiteral("select * from 没有这个表"));
  press(Qt::Key_F12);
  EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("没有这个表")));
}

TEST_F(AdminKeysTest, F12CancelledDoesNothing) {
  ScriptedPrompts prompts;
  // An input of nullopt stands for Cancel. One box in all means that no statement was run and
  // reported.
  prompts.input(std::nullopt);
  press(Qt::Key_F12);
  EXPECT_EQ(prompts.shown().size(), 1u);
}

TEST_F(AdminKeysTest, F11InsertsExactlyTheMissingRowsInOneCommittedStep) {
  const QStringList before = custom_rows();
  {
    ScriptedPrompts prompts;
    press(Qt::Key_F11);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("整理数据关系成功！"));
  }
  // An open transaction would make the new rows visible on this connection though they were not
  // committed, so the rows alone would not prove the commit.
  EXPECT_FALSE(database_handles().connection->inTransaction());
  QStringList expected = before;
  // Disposed assets get their row too, as A005 shows, and Q'1 shows that a quote in the number
  // does not break the insert.
  expected << QStringLiteral("A004") << QStringLiteral("A005") << QStringLiteral("Q'1");
  expected.sort();
  QStringList after = custom_rows();
  // Both lists are sorted here by Qt, since the order of the database need not be the same for
  // signs such as the quote.
  after.sort();
  EXPECT_EQ(after, expected);
  // The colour of A001 is kept.
  EXPECT_EQ(rows(QStringLiteral("select 颜色 from 自定数据 where 资产编号='A001'")),
            QStringList{QStringLiteral("红色")});
  // A second run finds nothing missing and says so the same way.
  ScriptedPrompts prompts;
  press(Qt::Key_F11);
  EXPECT_EQ(prompts.last().text, QStringLiteral("整理数据关系成功！"));
  QStringList again = custom_rows();
  again.sort();
  EXPECT_EQ(again, expected);
}

TEST_F(AdminKeysTest, AFailedRepairIsReportedAndLeavesNothingHalfDone) {
  // A row the custom-field table refuses (its number is longer than the column allows) makes
  // the one insert fail as a whole.
  exec({QStringLiteral("drop table 自定数据"),
        QStringLiteral(
            "Create Table 自定数据 ([ID] integer identity(1,1),[资产编号] Text(4) PRIMARY KEY)"),
        QStringLiteral("insert into 自定数据 (资产编号) values ('A001')"),
        QStringLiteral("insert into 固定资产 (资产编号,清理标志) values ('A000000006',0)")});
  // The column takes four characters, so A004, A005 and Q'1 would fit and only the ten of
  // A000000006 do not. Equality with this list afterwards therefore shows that the rows that fit
  // were not kept either.
  const QStringList before = custom_rows();
  ScriptedPrompts prompts;
  press(Qt::Key_F11);
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_EQ(prompts.last().title, QStringLiteral("警告："));
  EXPECT_FALSE(database_handles().connection->inTransaction());
  EXPECT_EQ(custom_rows(), before);
}

}  // namespace
}  // namespace register_test
