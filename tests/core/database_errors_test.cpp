// The checked forms that window handlers use for failures of the database.

#include <gtest/gtest.h>

#include <functional>

#include "core/core_fixture.h"
#include "core/database_errors.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "support/scripted_prompts.h"

namespace {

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
    const char* text_part;  // in the box when refused
  };
  const Case cases[] = {
      {"a statement that runs",
       [](db::Connection& c) { return execute_checked(c, QStringLiteral("delete from 计量单位")); },
       true, nullptr},
      {"a statement on a missing table",
       [](db::Connection& c) { return execute_checked(c, QStringLiteral("delete from 没有的表")); },
       false, "没有的表"},
      {"a text too long for its column",
       [](db::Connection& c) {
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
         EXPECT_FALSE(rs.isOpen());
         return ok;
       },
       false, "没有的列"},
      {"any call that answers true or false",
       [](db::Connection& c) { return db_checked(c.commitTrans(), c); }, false, "事务"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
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
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("错误代码：") +
                                    QString::fromLatin1(kDatabaseErrorCode) +
                                    QStringLiteral(",错误信息：")))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QString::fromUtf8(k.text_part))) << box.text.toStdString();
  }
}

}  // namespace
