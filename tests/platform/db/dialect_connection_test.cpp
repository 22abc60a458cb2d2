// The dialect through the connection and recordset the program uses.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"

namespace {

// Gives each test a new password-protected database with two tables and two rows in each. The keys
// are spelled 'a002' in one table and 'A002' in the other, so a join that minded the case of
// letters would lose that pair.
class DialectConnection : public ::testing::Test {
 protected:
  // An ASSERT that fails here also skips the test body, so no test runs on a database that is only
  // half filled.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("gdzc.mdb"));
    QString error;
    ASSERT_TRUE(db::Connection::create(path, QStringLiteral("pw"), &error)) << error.toStdString();
    ASSERT_TRUE(conn.open(path, QStringLiteral("pw"))) << conn.lastError().toStdString();
    for (const char* s : {
             "Create Table 固定资产 ([ID] integer identity(1,1),[资产编号] Text(50),[登记日期] "
             "DATETIME,[资产数量] integer,[清理标志] bit)",
             "Create Table 自定数据 ([ID] integer identity(1,1),[资产编号] Text(50) PRIMARY "
             "KEY,[颜色] TEXT(50))",
             "insert into 固定资产 (资产编号,登记日期,资产数量,清理标志) values "
             "('A001',#2015-3-7#,1,no)",
             "insert into 固定资产 (资产编号,登记日期,资产数量,清理标志) values "
             "('a002','2015-10-1',2,1)",
             "insert into 自定数据 (资产编号,颜色) values ('A001','红色')",
             "insert into 自定数据 (资产编号,颜色) values ('A002','12')",
         })
      ASSERT_TRUE(conn.execute(QString::fromUtf8(s)))
          << s << ": " << conn.lastError().toStdString();
  }
  // Declared before conn, so it is destroyed after it: the connection goes first, and only then is
  // the directory with the database file removed.
  QTemporaryDir dir;
  db::Connection conn;
};

TEST_F(DialectConnection, JoinStarNamesAndTypedReads) {
  db::Recordset rs(&conn);
  ASSERT_TRUE(rs.open(QStringLiteral(
      "select * from 固定资产 as a inner join 自定数据 as b on a.资产编号=b.资产编号 "
      "where a.清理标志=no order by a.资产编号 asc")))
      << rs.lastError().toStdString();
  // The filter keeps A001 alone, because the flag of a002 was stored as 1, which counts as yes.
  ASSERT_EQ(rs.recordCount(), 1);
  QStringList names;
  for (int i = 0; i < rs.fieldCount(); ++i) names << rs.fieldName(i);
  // A name found on both sides of the join, here ID and 资产编号, gets its alias in front; a name
  // found once stays bare.
  EXPECT_EQ(names.join(u','),
            QStringLiteral("a.ID,a.资产编号,登记日期,资产数量,清理标志,b.ID,b.资产编号,颜色"));
  EXPECT_EQ(rs.date(QStringLiteral("登记日期")).date(), QDate(2015, 3, 7));
  EXPECT_FALSE(rs.yesNo(QStringLiteral("清理标志")));
  EXPECT_EQ(rs.text(QStringLiteral("颜色")), QStringLiteral("红色"));
  rs.close();
  // The case of Latin letters does not matter to the join and the filter.
  ASSERT_TRUE(
      rs.open(QStringLiteral("select a.资产编号 from 固定资产 as a, 自定数据 as b where "
                             "a.资产编号=b.资产编号 and a.清理标志=yes")));
  // The remaining pair is a002 with A002. The value comes back in the spelling of table a, so
  // matching without regard to case does not change what is stored.
  ASSERT_EQ(rs.recordCount(), 1);
  EXPECT_EQ(rs.text(0), QStringLiteral("a002"));
}

// A refused ALTER inside an open transaction must undo only its own work. The insert made before
// it has to survive the commit.
TEST_F(DialectConnection, AFailedColumnChangeLeavesTheTableAndTheTransaction) {
  ASSERT_TRUE(conn.beginTrans());
  ASSERT_TRUE(conn.execute(QStringLiteral("insert into 固定资产 (资产编号) values ('A003')")));
  // '12' would convert to a number but '红色' does not, and one such value is enough to refuse the
  // whole change.
  EXPECT_FALSE(conn.execute(QStringLiteral("Alter Table 自定数据 ALTER COLUMN [颜色] decimal ")));
  EXPECT_FALSE(conn.lastError().isEmpty());
  ASSERT_TRUE(conn.commitTrans());
  db::Recordset rs(&conn);
  ASSERT_TRUE(rs.open(QStringLiteral("select 颜色 from 自定数据 order by ID")));
  ASSERT_EQ(rs.recordCount(), 2);
  EXPECT_EQ(rs.text(0), QStringLiteral("红色"));
  EXPECT_EQ(rs.fieldType(0), db::AdoType::Text);
  rs.close();
  ASSERT_TRUE(rs.open(QStringLiteral("select count(*) from 固定资产")));
  // Two rows from the setup and A003 make 3, which shows that the failed statement did not roll
  // back the transaction around it.
  EXPECT_EQ(rs.integer(0), 3);
  rs.close();
  // Once every value converts, the change goes through and the column reads as a number.
  ASSERT_TRUE(conn.execute(QStringLiteral("update 自定数据 set 颜色='7' where 资产编号='A001'")));
  ASSERT_TRUE(conn.execute(QStringLiteral("Alter Table 自定数据 ALTER COLUMN [颜色] decimal ")))
      << conn.lastError().toStdString();
  ASSERT_TRUE(rs.open(QStringLiteral("select sum(颜色) as s from 自定数据")));
  // The values are now '7' and '12', so the sum is 19.
  EXPECT_DOUBLE_EQ(rs.dbl(QStringLiteral("s")), 19.0);
  rs.close();
  ASSERT_TRUE(rs.open(QStringLiteral("select 颜色 from 自定数据")));
  EXPECT_EQ(rs.fieldType(0), db::AdoType::Double);
}

TEST_F(DialectConnection, SchemaUpgradeStatementsFailOnlyWhereTheyShould) {
  EXPECT_TRUE(conn.execute(QStringLiteral("Alter Table 固定资产 ADD COLUMN 审核 bit")));
  EXPECT_FALSE(conn.execute(QStringLiteral("Alter Table 固定资产 ADD COLUMN 审核 bit")));
  EXPECT_TRUE(conn.execute(QStringLiteral("Alter Table 固定资产 ALTER COLUMN 资产数量 MONEY")));
  // Asking for the type the column already has succeeds, unlike adding a column twice, so this
  // step can be repeated on an upgraded table.
  EXPECT_TRUE(conn.execute(QStringLiteral("Alter Table 固定资产 ALTER COLUMN 资产数量 MONEY")));
  EXPECT_FALSE(conn.execute(QStringLiteral(
      "Create Table 自定数据 ([ID] integer identity(1,1),[资产编号] Text(50) PRIMARY KEY)")));
  EXPECT_FALSE(conn.execute(QStringLiteral("DROP INDEX 姓名 on 固定资产")));
  db::Recordset rs(&conn);
  // Identities start at 1, so no row matches; an empty result still describes its columns, which
  // is what the checks below read.
  ASSERT_TRUE(rs.open(QStringLiteral("select * from 固定资产 where id=0")));
  // Five columns from the setup plus 审核. A new column goes to the end, at index 5, and the retyped
  // 资产数量 keeps its place at index 3.
  EXPECT_EQ(rs.fieldCount(), 6);
  EXPECT_EQ(rs.fieldType(3), db::AdoType::Currency);
  EXPECT_EQ(rs.fieldType(5), db::AdoType::Boolean);
  rs.close();
  ASSERT_TRUE(conn.execute(QStringLiteral("update 固定资产 set 资产数量=资产数量/3")));
  ASSERT_TRUE(rs.open(QStringLiteral("select 资产数量 from 固定资产 where 资产编号='A001'")));
  // The quantity of A001 was 1, and a currency column keeps four decimals, so 1/3 is stored as
  // 0.3333.
  EXPECT_DOUBLE_EQ(rs.dbl(0), 0.3333);
}

}  // namespace

namespace {

// A name that holds "]" is written with the bracket doubled; a lone one still ends the name.
TEST_F(DialectConnection, ADoubledClosingBracketStandsForItselfInAName) {
  ASSERT_TRUE(conn.execute(QStringLiteral("alter table 自定数据 add column [型]]号 A] text(20)")))
      << conn.lastError().toStdString();
  // Doubling applies to names in brackets only: the quoted value 'x]' holds its bracket once.
  ASSERT_TRUE(
      conn.execute(QStringLiteral("update 自定数据 set [型]]号 A]='x]' where 资产编号='A001'")));
  db::Recordset rs(&conn);
  ASSERT_TRUE(
      rs.open(QStringLiteral("select b.[型]]号 A] from 自定数据 as b where b.[型]]号 A]='x]'")))
      << rs.lastError().toStdString();
  ASSERT_EQ(rs.recordCount(), 1);
  EXPECT_EQ(rs.fieldName(0), QStringLiteral("型]号 A"));
  EXPECT_EQ(rs.text(0), QStringLiteral("x]"));
  rs.close();
  // Here the name ends at the first bracket, after 型, and the rest, 号 A], makes no valid select.
  EXPECT_FALSE(rs.open(QStringLiteral("select [型]号 A] from 自定数据")));
}

}  // namespace
