// TOP n with ORDER BY keeps the rows that tie with the n-th on the ORDER BY, as Jet does; without
// ORDER BY, or ordered by a key, it is n rows.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/db/connection.h"
#include "platform/db/dialect_fixture.h"
#include "platform/db/recordset.h"

using dialect_test::RawDb;

namespace {

// Cells are joined with a comma and rows with a bar, so two rows of two cells give "70,丁|70,戊".
// Nothing is escaped: the tests split the text on the bar again, so their data must hold neither
// sign.
QString joined(const dialect_test::Result& r) {
  QStringList out;
  for (const auto& row : r.rows) {
    QStringList cells;
    for (const QVariant& v : row) cells << v.toString();
    out << cells.join(u',');
  }
  return out.join(u'|');
}

TEST(TopTies, TopKeepsTheRowsTiedWithTheLastOne) {
  RawDb db;
  // The identity numbers the rows in the order they are inserted, 甲 as 1 up to 戊 as 5; the cases
  // that select ID count on this.
  db.ok(
      "Create Table 成绩 ([ID] integer identity(1,1),[姓名] text(10),[部门] text(10),"
      "[分数] integer)");
  for (const char* row :
       {"'甲','一',90", "'乙','二',80", "'丙','一',80", "'丁','二',70", "'戊','一',70"})
    db.ok(QStringLiteral("insert into 成绩 (姓名,部门,分数) values (%1)")
              .arg(QString::fromUtf8(row)));
  // For an any_order case `rows` must be written in sorted order, because the result is sorted
  // before the comparison.
  struct Case {
    const char* name;
    const char* sql;
    const char* rows;
    bool any_order;  // the rows tie on every key: their order is not set
  };
  // Top 2 by 分数 desc reads 90, 80 and the second 80 ties, so three rows come back. The lowest
  // score, 70, belongs to IDs 4 and 5, so the sub-select with top 1 yields two IDs. Among the
  // groups, 一 has three rows against two, but both have the minimum 70, hence one row in one case
  // and two in the other.
  const Case cases[] = {
      {"a tie at the n-th row is kept", "select top 2 姓名 from 成绩 order by 分数 desc, ID",
       "甲|乙", false},
      {"ties on every key are kept", "select top 2 分数 from 成绩 order by 分数 desc", "80|80|90",
       true},
      {"no tie past the n-th", "select top 1 分数 from 成绩 order by 分数 desc", "90", false},
      {"ascending, ties broken by a second key",
       "select top 1 姓名 from 成绩 order by 分数, 部门 desc", "丁", false},
      {"three tied for the last place", "select top 4 分数 from 成绩 order by 分数 desc",
       "70|70|80|80|90", true},
      {"ordered by the identity: n rows", "select top 2 ID from 成绩 order by ID desc", "5|4",
       false},
      {"no ORDER BY: n rows in table order", "select top 2 ID from 成绩", "1|2", false},
      {"in a sub-select",
       "select count(*) from 成绩 where ID in (select top 1 ID from 成绩 order by 分数)", "2",
       false},
      {"over groups", "select top 1 部门, count(*) from 成绩 group by 部门 order by count(*) desc",
       "一,3", false},
      {"over groups tied", "select top 1 部门 from 成绩 group by 部门 order by min(分数)", "一|二",
       true},
      {"TOP larger than the rows", "select top 9 ID from 成绩 order by 分数 desc, ID", "1|2|3|4|5",
       false},
      {"the names of the columns are kept", "select top 1 分数 as s, 姓名 from 成绩 order by 分数",
       "70,丁|70,戊", true},
  };
  for (const Case& c : cases) {
    const auto r = db.run(QString::fromUtf8(c.sql));
    ASSERT_TRUE(r.ok) << c.name << ": " << r.error.toStdString();
    QStringList rows = joined(r).split(u'|');
    // The other cases stay unsorted, so for them the order of the rows is checked too.
    if (c.any_order) rows.sort();
    EXPECT_EQ(rows.join(u'|').toStdString(), c.rows) << c.name;
  }
  // Keeping the ties must not add a helper column to the result or rename one: the alias and the
  // plain name come back alone.
  EXPECT_EQ(db.run("select top 1 分数 as s, 姓名 from 成绩 order by 分数").names,
            (QStringList{"s", "姓名"}));
}

// Several rows on one rank: the rank after them is their first place plus their number, so a
// row past them is not taken however few ranks are above it.
TEST(TopTies, SeveralRowsSharingARankAreAllKeptAndTheNextRankIsNot) {
  RawDb db;
  db.ok("Create Table 成绩 ([ID] integer identity(1,1),[分数] integer)");
  for (int score : {90, 80, 80, 80, 70, 60})
    db.ok(QStringLiteral("insert into 成绩 (分数) values (%1)").arg(score));
  // The ranks are 1 for 90, 2 for the three 80s, 5 for 70 and 6 for 60. A row is taken when its
  // rank is at most n, so top 4 still stops before 70.
  const struct {
    int top;
    const char* rows;  // sorted
  } cases[] = {
      {1, "90"},          {2, "80|80|80|90"},  // the n-th row's rank is shared by three
      {3, "80|80|80|90"},                      // 70 ranks fifth, not third
      {4, "80|80|80|90"}, {5, "70|80|80|80|90"}, {6, "60|70|80|80|80|90"},
  };
  for (const auto& c : cases) {
    const auto r =
        db.run(QStringLiteral("select top %1 分数 from 成绩 order by 分数 desc").arg(c.top));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    QStringList rows = joined(r).split(u'|');
    // The scores have two digits, so sorting them as text also sorts them by value.
    rows.sort();
    EXPECT_EQ(rows.join(u'|').toStdString(), c.rows) << "top " << c.top;
  }
}

TEST(TopTies, TiedRowsOpenedInARecordsetCanBeEdited) {
  QTemporaryDir dir;
  const QString path = dir.filePath("gdzc.mdb");
  QString error;
  ASSERT_TRUE(db::Connection::create(path, "secret", &error));
  db::Connection conn;
  ASSERT_TRUE(conn.open(path, "secret"));
  ASSERT_TRUE(
      conn.execute("Create Table 成绩 ([ID] integer identity(1,1),[分数] integer,[备注] "
                   "text(10))"));
  for (int score : {90, 80, 80})
    ASSERT_TRUE(conn.execute(QStringLiteral("insert into 成绩 (分数) values (%1)").arg(score)));
  db::Recordset rs(&conn);
  ASSERT_TRUE(rs.open("select top 2 * from 成绩 order by 分数 desc"))
      << rs.lastError().toStdString();
  // IDs 2 and 3 share 80, the second place, so top 2 opens with three records.
  ASSERT_EQ(rs.recordCount(), 3);
  ASSERT_EQ(rs.fieldCount(), 3);
  while (!rs.eof()) {
    // The write goes to 备注 and not to the ORDER BY column, so the ranking that chose these records
    // is unchanged while the loop runs.
    ASSERT_TRUE(rs.setField("备注", QStringLiteral("前二")));
    ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
    rs.moveNext();
  }
  // A second connection reads the file, so the count shows what was stored and not what the
  // recordset holds in memory. Three matches mean that the tied row was updated as well.
  db::Connection other;
  ASSERT_TRUE(other.open(path, "secret"));
  db::Recordset check(&other);
  ASSERT_TRUE(check.open("select count(*) from 成绩 where 备注='前二'"));
  EXPECT_EQ(check.integer(0), 3);
}

}  // namespace
