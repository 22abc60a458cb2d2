// The checked forms that window handlers use for failures of the database.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/core_fixture.h"
#include "core/database_errors.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "support/scripted_prompts.h"

namespace {

// Supplies an open connection to a newly created database. Members are destroyed in reverse order,
// so the connection goes first, then the harness resets the shared state, and the run folder goes
// last while nothing uses its file any more.
class CheckedDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    run.create_initial_database();
    ASSERT_TRUE(c.open(run.database(), QString::fromUtf8(core_test::kDatabasePassword)));
  }
  core_test::RunFolder run;
  core_test::StartupHarness harness;  // resets the shared state
  db::Connection c;
};

TEST_F(CheckedDatabase, ARefusalIsReportedWithTheDatabasesTextAndASuccessIsNot) {
  struct Case {
    const char* name;
    std::function<bool(db::Connection&)> run;
    bool ok;
    // Null for the calls that succeed; it is read only after a refusal.
    const char* text_part;  // in the box when refused
  };
  // The cases run on one connection, so a refused statement must leave it usable for the next. The
  // last one commits without having begun a transaction, which shows that `db_checked` works with
  // a plain result and not just with SQL text.
  const Case cases[] = {
      {"a statement that runs",
       [](db::Connection& c) { return execute_checked(c, QStringLiteral("delete from 计量单位")); },
       true, nullptr},
      {"a statement on a missing table",
       [](db::Connection& c) { return execute_checked(c, QStringLiteral("delete from 没有的表")); },
       false, "没有的表"},
      {"a text too long for its column",
       [](db::Connection& c) {
         // Three hundred characters are over the column's limit; the message has to name the
         // column concerned.
         return execute_checked(
             c, QStringLiteral("insert into 用户 (姓名) values ('%1')").arg(QString(300, u'长')));
       },
       false, "姓名"},
      {"a query that opens",
       [](db::Connection& c) {
         db::Recordset rs(&c);
         return open_checked(rs, QStringLiteral("select * from 用户"));
       },
       true, nullptr},
      {"a query that does not open leaves the recordset closed",
       [](db::Connection& c) {
         db::Recordset rs(&c);
         const bool ok = open_checked(rs, QStringLiteral("select 没有的列 from 用户"));
         // Checked inside the case, because the recordset is gone once the function returns.
         EXPECT_FALSE(rs.isOpen());
         return ok;
       },
       false, "没有的列"},
      {"any call that answers true or false",
       [](db::Connection& c) { return db_checked(c.commitTrans(), c); }, false, "事务"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // New for each case, so the count below covers one call.
    test_support::ScriptedPrompts prompts;
    EXPECT_EQ(k.run(c), k.ok);
    if (k.ok) {
      EXPECT_TRUE(prompts.shown().empty());
      continue;
    }
    ASSERT_EQ(prompts.shown().size(), 1u);
    const test_support::ShownPrompt box = prompts.last();
    EXPECT_EQ(box.title, QStringLiteral("警告："));
    EXPECT_EQ(box.buttons, ui::Buttons::Ok);
    // The box is built from a fixed code and the database's own text, so the start is compared
    // exactly and the rest merely searched for the telling part.
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("错误代码：") +
                                    QString::fromLatin1(kDatabaseErrorCode) +
                                    QStringLiteral(",错误信息：")))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QString::fromUtf8(k.text_part))) << box.text.toStdString();
  }
}

// A failure whose database gave no reason still says something: never an empty box.
TEST_F(CheckedDatabase, AFailureWithoutAReasonStillShowsAText) {
  const QString prefix = QStringLiteral("错误代码：") + QString::fromLatin1(kDatabaseErrorCode) +
                         QStringLiteral(",错误信息：");
  // Three ways to have no reason: an empty text, a connection without an error so far, and a
  // recordset that has no connection at all.
  const std::function<bool()> failures[] = {
      [] { return report_database_error(QString()); },
      [this] { return db_checked(false, c); },  // a connection that has not failed yet
      [] {
        db::Recordset rs;
        return db_checked(false, rs);
      },
  };
  for (const auto& fail : failures) {
    test_support::ScriptedPrompts prompts;
    // The reporting call itself answers false, so a handler can return its result directly.
    EXPECT_FALSE(fail());
    ASSERT_EQ(prompts.shown().size(), 1u);
    const QString text = prompts.last().text;
    ASSERT_TRUE(text.startsWith(prefix)) << text.toStdString();
    EXPECT_EQ(text.mid(prefix.size()), QStringLiteral("数据库操作失败，数据库没有给出原因。"));
  }
}

// A pending change that cannot be stored is never dropped without a word: close() tells its
// caller, a recordset dropped or re-opened with it tells the run-time error report.
TEST_F(CheckedDatabase, APendingChangeThatCannotBeStoredIsReported) {
  // Without this the recordsets dropped further down would have nowhere to report to.
  install_database_error_report();
  ASSERT_TRUE(c.execute(QStringLiteral("insert into 资产类别 (ID, 类别名称) values (1, '房屋')")));
  // Leaves a new row pending whose key 1 is already in the table. Setting the fields succeeds; the
  // refusal comes when the row is to be stored, which is the step each block below triggers in its
  // own way.
  auto refused_edit = [this](db::Recordset& rs) {
    ASSERT_TRUE(rs.open(QStringLiteral("资产类别"), db::Recordset::Mode::Table));
    ASSERT_TRUE(rs.addNew());
    ASSERT_TRUE(rs.setField(QStringLiteral("ID"), 1));  // the key is taken
    ASSERT_TRUE(rs.setField(QStringLiteral("类别名称"), QStringLiteral("车辆")));
  };
  const QString refusal = QStringLiteral("由于将在索引或主键中创建重复的值");
  {
    test_support::ScriptedPrompts prompts;
    db::Recordset rs(&c);
    refused_edit(rs);
    // The recordset ends closed although the result is false, so the change is given up and the
    // caller has to act on the answer.
    EXPECT_FALSE(rs.close());
    EXPECT_TRUE(rs.lastError().contains(refusal)) << rs.lastError().toStdString();
    EXPECT_FALSE(rs.isOpen());
    EXPECT_TRUE(prompts.shown().empty());  // the caller was told
  }
  using Owned = std::unique_ptr<db::Recordset>;
  // Destroying, re-opening and disconnecting: none of these callers looks at a result, so the
  // message box is the one sign that a change was lost.
  const std::function<void(Owned&)> unasked[] = {
      [](Owned& rs) { rs.reset(); },
      [](Owned& rs) { rs->open(QStringLiteral("select * from 资产类别")); },
      [](Owned& rs) { rs->setConnection(nullptr); },
  };
  for (const auto& close : unasked) {
    test_support::ScriptedPrompts prompts;
    // Held by pointer so that the first case can destroy it. It is declared after the prompts and
    // so goes before them, which keeps any message from its destructor inside the script.
    auto rs = std::make_unique<db::Recordset>(&c);
    refused_edit(*rs);
    close(rs);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().title, QStringLiteral("警告："));
    EXPECT_TRUE(prompts.last().text.contains(refusal)) << prompts.last().text.toStdString();
  }
  db::Recordset rs(&c);
  ASSERT_TRUE(rs.open(QStringLiteral("select count(*) from 资产类别")));
  // Still the row inserted at the start: none of the four refused rows reached the table.
  EXPECT_EQ(rs.integer(0), 1);
}

}  // namespace
