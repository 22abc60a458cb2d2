// What a statement leaves behind: the rows it changed, and a reason whenever it fails.
#include <QString>

#include <functional>

#include "db_fixture.h"

namespace {

using db::Recordset;
using db_test::DbFixture;
using db_test::scalar;

class StatementResult : public DbFixture {
 protected:
  void SetUp() override {
    DbFixture::SetUp();
    addAssets(5);  // 数量 10 .. 50
  }
};

TEST_F(StatementResult, RowsAffectedCountsTheRowsOfTheLastWriteOnly) {
  struct Step {
    const char* name;
    // A std::function lets statements and transaction calls stand in one table of steps. The
    // lambda below keeps only the pointer, which is sound for string literals.
    std::function<bool(db::Connection&)> run;
    qint64 rows;
  };
  auto sql = [](const char* text) {
    return [text](db::Connection& c) { return c.execute(QString::fromUtf8(text)); };
  };
  // Each step builds on the ones before, so their order matters. Five rows gain X and three
  // copies, making nine; deleting X leaves the eight that the last delete counts. The refused
  // insert repeats an existing id and must reset the count to 0.
  const Step steps[] = {
      {"an update of three rows", sql("UPDATE 资产 SET 数量 = 1 WHERE 数量 <= 30"), 3},
      {"an update that matches nothing", sql("UPDATE 资产 SET 数量 = 2 WHERE 数量 < 0"), 0},
      {"one row added", sql("INSERT INTO 资产 (名称) VALUES ('X')"), 1},
      {"a select after a write", sql("SELECT * FROM 资产"), 0},
      {"rows added from a query",
       sql("INSERT INTO 资产 (名称) SELECT 名称 FROM 资产 WHERE 数量 = 1"), 3},
      {"a layout change", sql("CREATE TABLE 另表 (a integer)"), 0},
      {"a delete of one row", sql("DELETE FROM 资产 WHERE 名称 = 'X'"), 1},
      {"a refused write", sql("INSERT INTO 资产 (id) VALUES (1)"), 0},
      {"a transaction begun", [](db::Connection& c) { return c.beginTrans(); }, 0},
      {"a delete of all rows", sql("DELETE FROM 资产"), 8},
      {"the transaction rolled back", [](db::Connection& c) { return c.rollbackTrans(); }, 0},
  };
  for (const Step& s : steps) {
    // The result is ignored because one step is meant to fail; only the count matters.
    s.run(conn);
    EXPECT_EQ(conn.rowsAffected(), s.rows) << s.name << ": " << conn.lastError().toStdString();
  }
}

TEST_F(StatementResult, ARecordsetsWritesSetRowsAffected) {
  ASSERT_TRUE(conn.execute(QStringLiteral("DELETE FROM 资产 WHERE 数量 > 20")));
  ASSERT_EQ(conn.rowsAffected(), 3);
  Recordset rs(&conn);
  ASSERT_TRUE(rs.open(QStringLiteral("select * from 资产 order by 数量")));
  // Opening a query resets the count, so the 3 of the delete above does not linger.
  EXPECT_EQ(conn.rowsAffected(), 0) << "opening a query";
  ASSERT_TRUE(rs.setField(QStringLiteral("名称"), QStringLiteral("改")));
  ASSERT_TRUE(rs.update());
  EXPECT_EQ(conn.rowsAffected(), 1) << "an edit";
  ASSERT_TRUE(rs.addNew());
  ASSERT_TRUE(rs.setField(QStringLiteral("名称"), QStringLiteral("新")));
  ASSERT_TRUE(rs.update());
  EXPECT_EQ(conn.rowsAffected(), 1) << "a new row";
  ASSERT_TRUE(rs.moveFirst());
  ASSERT_TRUE(rs.deleteCurrent());
  EXPECT_EQ(conn.rowsAffected(), 1) << "a delete";
  // The row deleted under the recordset: its edit changes nothing and says so.
  ASSERT_TRUE(rs.moveNext());
  // The row goes through the connection while the recordset still stands on it, so update finds
  // nothing to change and has to fail.
  ASSERT_TRUE(conn.execute(QStringLiteral("DELETE FROM 资产 WHERE 名称 = 'A002'")));
  ASSERT_TRUE(rs.setField(QStringLiteral("名称"), QStringLiteral("迟")));
  EXPECT_FALSE(rs.update());
  EXPECT_EQ(conn.rowsAffected(), 0) << "an edit of a row gone";
}

TEST_F(StatementResult, VacuumCompactsTheFileOutsideATransactionOnly) {
  ASSERT_TRUE(conn.beginTrans());
  // Each text takes 1200 bytes in UTF-8, about 360 KB in all, so deleting these rows frees whole
  // pages.
  for (int i = 0; i < 300; ++i)
    ASSERT_TRUE(conn.execute(
        QStringLiteral("INSERT INTO 资产 (备注) VALUES ('%1')").arg(QString(400, u'长'))));
  ASSERT_TRUE(conn.commitTrans());
  ASSERT_TRUE(conn.execute(QStringLiteral("DELETE FROM 资产 WHERE 备注 IS NOT NULL")));
  // Without free pages at this point, the count of 0 after VACUUM would prove nothing.
  ASSERT_NE(scalar(conn, QStringLiteral("PRAGMA freelist_count")), QStringLiteral("0"));

  ASSERT_TRUE(conn.beginTrans());
  EXPECT_FALSE(conn.execute(QStringLiteral("VACUUM")));
  EXPECT_EQ(conn.lastError(), QStringLiteral("事务进行中不能执行 VACUUM：请先提交或回滚事务"));
  // The refusal must leave the transaction open, so that the caller can still commit or roll it
  // back.
  EXPECT_TRUE(conn.inTransaction());
  ASSERT_TRUE(conn.rollbackTrans());

  // Lower case and a closing semicolon are accepted as well.
  ASSERT_TRUE(conn.execute(QStringLiteral("vacuum;"))) << conn.lastError().toStdString();
  EXPECT_EQ(scalar(conn, QStringLiteral("PRAGMA freelist_count")), QStringLiteral("0"));
  EXPECT_EQ(scalar(conn, QStringLiteral("SELECT count(*) FROM 资产")), QStringLiteral("5"));
}

TEST_F(StatementResult, EveryRefusedStatementSaysWhy) {
  const char* statements[] = {
      "VACUUM 资产",
      "",
      ";",
      "select * from 资产 where",
      "insert into 资产 (id) values (1)",
      "update 资产 set 日期 = 'abc'",
      "drop table 没有的表",
  };
  // Each text goes through both execute and open, which report on different objects. Empty
  // statements count as refused too, and a message of blanks does not pass as a reason.
  for (const char* sql : statements) {
    EXPECT_FALSE(conn.execute(QString::fromUtf8(sql))) << sql;
    EXPECT_FALSE(conn.lastError().trimmed().isEmpty()) << sql;
    Recordset rs(&conn);
    EXPECT_FALSE(rs.open(QString::fromUtf8(sql))) << sql;
    EXPECT_FALSE(rs.lastError().trimmed().isEmpty()) << sql;
  }
  // A connection that was never opened must also fail with a reason.
  db::Connection closed;
  EXPECT_FALSE(closed.execute(QStringLiteral("VACUUM")));
  EXPECT_FALSE(closed.lastError().isEmpty());
}

}  // namespace
