// A select over one table without ORDER BY gives its rows in the order they were added, whatever
// index SQLite would rather read.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/connection_private.h"
#include "platform/db/jet_shape.h"
#include "platform/db/recordset.h"

namespace {

// Three users whose order of adding, 管理员, 李四, 张三, is the exact reverse of the order in the unique
// index on their names. A query that read the index instead of the table would therefore show it
// at once.
class TableOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("gdzc.mdb"));
    QString error;
    ASSERT_TRUE(db::Connection::create(path, QStringLiteral("pw"), &error)) << error.toStdString();
    ASSERT_TRUE(conn.open(path, QStringLiteral("pw"))) << conn.lastError().toStdString();
    // The unique index on 姓名 covers `select 姓名`, and reads 张三, 李四, 管理员.
    for (const char* s : {
             "Create Table 用户 ([ID] integer identity(1,1),[姓名] Text(50),[部门] Text(50))",
             "Create Unique Index ix_用户_姓名 On 用户 ([姓名])",
             "insert into 用户 (姓名,部门) values ('管理员','财务')",
             "insert into 用户 (姓名,部门) values ('李四','后勤')",
             "insert into 用户 (姓名,部门) values ('张三','财务')",
         })
      ASSERT_TRUE(conn.execute(QString::fromUtf8(s)))
          << s << ": " << conn.lastError().toStdString();
  }

  // The first column of every row, in the order the query gives them, joined by commas.
  std::string column(const char* jet) {
    // EXPECT does not stop the function, so the loop tests isOpen() itself; a query that fails to
    // open gives an empty string.
    db::Recordset rs(&conn);
    QStringList out;
    EXPECT_TRUE(rs.open(QString::fromUtf8(jet))) << jet << ": " << rs.lastError().toStdString();
    for (; rs.isOpen() && !rs.eof(); rs.moveNext()) out << rs.text(0);
    return out.join(u',').toStdString();
  }

  // Stands before conn so that the connection is destroyed first and the file is no longer in use
  // when the directory goes.
  QTemporaryDir dir;
  db::Connection conn;
};

const std::string kTableOrder = "管理员,李四,张三";

TEST_F(TableOrder, OneTableWithoutOrderByGivesTheOrderRowsWereAdded) {
  for (const char* jet : {
           "select 姓名 from 用户",
           "select * from 用户",
           "SELECT [姓名] FROM [用户]",
           "select u.姓名 from 用户 as u",
           "select 姓名 from 用户 where 姓名 > ''",
           "select 姓名 from 用户 where 姓名 in ('张三','管理员','李四')",
       }) {
    // With a star the first column is ID, so the same row order reads 1,2,3 there.
    EXPECT_EQ(column(jet), std::string(jet).find('*') != std::string::npos ? "1,2,3" : kTableOrder)
        << jet;
  }
}

TEST_F(TableOrder, TopTakesTheFirstAddedMatchingRow) {
  // Here the order decides which row is returned, not just how rows are listed: by the index it
  // would be 张三.
  EXPECT_EQ(column("select top 1 姓名 from 用户"), "管理员");
  EXPECT_EQ(column("select top 1 姓名 from 用户 where 姓名<>'管理员'"), "李四");
  // The same text with another literal shares the first one's translation.
  EXPECT_EQ(column("select top 1 姓名 from 用户 where 姓名<>'李四'"), "管理员");
  db::TranslateOptions options;
  // Both calls below pass the same options, so the two texts differ in nothing but the literal.
  options.expose_rowids = true;
  std::vector<db::BoundValue> values;
  const auto first = db::internals(conn).translation(
      QStringLiteral("select top 1 姓名 from 用户 where 姓名<>'管理员'"), options, nullptr,
      &values);
  const auto other = db::internals(conn).translation(
      QStringLiteral("select top 1 姓名 from 用户 where 姓名<>'张三'"), options, nullptr, &values);
  // Compares the pointers, not the contents: the second call must return the very object of the
  // first. The literals therefore cannot be part of the translation and come back through values.
  EXPECT_EQ(first.get(), other.get());
  EXPECT_EQ(column("select top 1 姓名 from 用户 where 姓名<>'张三'"), "管理员");
  // The first and third users are in 财务, so the limit of 2 takes both and skips ID 2.
  EXPECT_EQ(column("select top 2 ID from 用户 where 部门='财务'"), "1,3");
}

// A written ORDER BY wins over the order of adding: by name the result is reversed, and by falling
// ID the last user added comes first.
TEST_F(TableOrder, AnExplicitOrderHolds) {
  EXPECT_EQ(column("select 姓名 from 用户 order by 姓名"), "张三,李四,管理员");
  EXPECT_EQ(column("select top 1 姓名 from 用户 order by ID desc"), "张三");
}

TEST_F(TableOrder, SelectIntoCopiesInTableOrder) {
  ASSERT_TRUE(conn.execute(QStringLiteral("select 姓名 into 用户副本 from 用户")))
      << conn.lastError().toStdString();
  // Gives the copy a covering index like that of the source, so the select below is put to the
  // same test on the new table.
  ASSERT_TRUE(conn.execute(QStringLiteral("Create Unique Index ix_副本 On 用户副本 ([姓名])")));
  EXPECT_EQ(column("select 姓名 from 用户副本"), kTableOrder);
}

// The select matches users 1 and 3 and stands on the first. The update must reach that row alone,
// although both have the same value in 部门.
TEST_F(TableOrder, EditsThroughAnOrderedSelectReachTheirRow) {
  db::Recordset rs(&conn);
  ASSERT_TRUE(rs.open(QStringLiteral("select 姓名, 部门 from 用户 where 部门='财务'")));
  ASSERT_FALSE(rs.eof());
  EXPECT_EQ(rs.text(0), QStringLiteral("管理员"));
  ASSERT_TRUE(rs.setField(QStringLiteral("部门"), QStringLiteral("办公室")));
  ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
  rs.close();
  // Only the first value changed; the third user is still in 财务.
  EXPECT_EQ(column("select 部门 from 用户"), "办公室,后勤,财务");
}

// Joins, groups, unions and subqueries promise no order here, so only the number of rows is
// checked.
TEST_F(TableOrder, OtherFormsStillRun) {
  ASSERT_TRUE(conn.execute(
      QStringLiteral("Create Table 部门 ([ID] integer identity(1,1),[名称] Text(50))")));
  ASSERT_TRUE(conn.execute(QStringLiteral("insert into 部门 (名称) values ('财务')")));
  ASSERT_TRUE(conn.execute(QStringLiteral("insert into 部门 (名称) values ('后勤')")));
  struct Case {
    const char* jet;
    int rows;
  };
  for (const Case& c : {
           // Each user's department matches exactly one row of 部门, so the join keeps three rows.
           Case{"select u.姓名 from 用户 as u inner join 部门 as d on u.部门=d.名称", 3},
           Case{"select 用户.姓名 from 用户, 部门 where 用户.部门=部门.名称", 3},
           Case{"select distinct 部门 from 用户", 2},
           Case{"select 部门, count(*) as n from 用户 group by 部门", 2},
           Case{"select count(*) from 用户", 1},
           Case{"select max(姓名) from 用户 where 部门='财务'", 1},
           Case{"select 姓名 from 用户 union select 名称 from 部门", 5},
           Case{"select * from (select 姓名 from 用户) as t", 3},
           Case{"select top 1 姓名 from 用户 where ID in (select ID from 用户 where 部门='财务')",
                1},
       }) {
    // Counts rows by the commas between them, so n rows give n-1 commas and an empty string counts
    // as none. This works because no value in the tables contains a comma.
    const std::string rows = column(c.jet);
    EXPECT_EQ(rows.empty() ? 0 : 1 + std::count(rows.begin(), rows.end(), ','), c.rows) << c.jet;
  }
}

}  // namespace
