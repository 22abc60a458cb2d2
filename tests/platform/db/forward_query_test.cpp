#include "db_fixture.h"
#include "platform/db/forward_query.h"

using db::ForwardQuery;
using db::Recordset;
using db_test::DbFixture;
using db_test::raw;

namespace {

using ForwardQueryTest = DbFixture;

// Every read of a field of the current row, as one text, the same for both kinds of reader.
template <typename Rows>
std::string reads(const Rows& r, int f) {
  bool ok = false;
  QStringList out;
  out << (r.isNull(f) ? "null" : "value");
  out << r.text(f, &ok) + (ok ? "" : "!");
  out << QString::number(r.integer(f, &ok)) + (ok ? "" : "!");
  out << QString::number(r.dbl(f, &ok), 'g', 17) + (ok ? "" : "!");
  out << r.date(f, &ok).toString(Qt::ISODate) + (ok ? "" : "!");
  out << QString::number(r.yesNo(f, &ok)) + (ok ? "" : "!");
  const QVariant v = r.value(f);
  out << QString::number(v.typeId()) + ":" + v.toString();
  return out.join(u'|').toStdString();
}

// The rows, read one by one, give what the recordset gives over the same query: names, types
// (an expression's settled by its first value, which here comes after NULLs), every read.
TEST_F(ForwardQueryTest, RowsReadAsTheRecordsetReadsThem) {
  addAssets(3);
  raw(conn,
      "UPDATE 资产 SET 比率 = 0.1, 重量 = 2.5, 单价 = 3.1416, 备注 = 'yes' WHERE id = 2; "
      "UPDATE 资产 SET 名称 = '2015-03-07', 备注 = '2015-03-07 08:05:09' WHERE id = 3; "
      "INSERT INTO 资产 (数量) VALUES (NULL)");
  raw(conn, "CREATE TABLE 部门 (id INTEGER PRIMARY KEY AUTOINCREMENT, 名称 TEXT(10))");
  raw(conn, "INSERT INTO 部门 (名称) VALUES ('A002')");
  const char* queries[] = {
      "select * from 资产 order by id",
      "select iif(id < 2, null, 日期) as d, iif(id < 3, null, 数量) as n, "
      "iif(id < 2, null, 重量 / 4) as w, iif(id = 3, 备注, null) as t from 资产 order by id",
      "select * from 资产 as a, 部门 as b where a.名称 = b.名称",
      "select 名称 from 资产 where 名称 = 'A001' or 数量 = 30",
      "select id from 资产 where 1 = 0",
  };
  for (const char* sql : queries) {
    SCOPED_TRACE(sql);
    Recordset rs(&conn);
    ASSERT_TRUE(rs.open(QString::fromUtf8(sql))) << rs.lastError().toStdString();
    ForwardQuery q(&conn);
    ASSERT_TRUE(q.open(QString::fromUtf8(sql))) << q.lastError().toStdString();
    ASSERT_EQ(q.fieldCount(), rs.fieldCount());
    for (int f = 0; f < rs.fieldCount(); ++f) EXPECT_EQ(q.fieldName(f), rs.fieldName(f));
    int rows = 0;
    for (; q.next(); ++rows) {
      ASSERT_FALSE(rs.eof());
      for (int f = 0; f < rs.fieldCount(); ++f)
        EXPECT_EQ(reads(q, f), reads(rs, f)) << rs.fieldName(f).toStdString() << " row " << rows;
      rs.moveNext();
    }
    EXPECT_TRUE(q.lastError().isEmpty()) << q.lastError().toStdString();
    EXPECT_EQ(rows, rs.recordCount());
    for (int f = 0; f < rs.fieldCount(); ++f) {
      EXPECT_EQ(q.fieldType(f), rs.fieldType(f)) << rs.fieldName(f).toStdString();
      EXPECT_FALSE(q.isOpen());
    }
  }
}

TEST_F(ForwardQueryTest, ExpressionTypesAreKnownOnlyOnceAValueIsRead) {
  addAssets(2);
  ForwardQuery q(&conn);
  ASSERT_TRUE(q.open("select 名称, iif(id = 1, null, 日期) as d from 资产 order by id"));
  EXPECT_TRUE(q.fieldTypeKnown(0));
  EXPECT_FALSE(q.fieldTypeKnown(1));
  ASSERT_TRUE(q.next());
  EXPECT_FALSE(q.fieldTypeKnown(1));
  ASSERT_TRUE(q.next());
  EXPECT_TRUE(q.fieldTypeKnown(1));
  EXPECT_EQ(q.fieldType(1), db::AdoType::Date);
  EXPECT_EQ(q.text(1), "2015-03-03");
  EXPECT_FALSE(q.next());
}

// Only a plain SELECT is read: an action query is refused, not run; a failure while stepping
// ends the rows with the database's text.
TEST_F(ForwardQueryTest, RefusesWhatIsNoSelectAndReportsAFailureWhileStepping) {
  addAssets(3);
  ForwardQuery q(&conn);
  for (const char* sql : {"delete from 资产", "select @@identity", "select nothing from nowhere"}) {
    SCOPED_TRACE(sql);
    EXPECT_FALSE(q.open(QString::fromUtf8(sql)));
    EXPECT_FALSE(q.lastError().isEmpty());
    EXPECT_FALSE(q.next());
  }
  EXPECT_EQ(db_test::scalar(conn, "select count(*) from 资产"), "3");

  raw(conn, "UPDATE 资产 SET 重量 = 1e300 WHERE id = 3");
  ASSERT_TRUE(q.open("select CLng(重量) as n from 资产 order by id"));
  int rows = 0;
  while (q.next()) ++rows;
  EXPECT_EQ(rows, 2);
  EXPECT_FALSE(q.lastError().isEmpty());
  // The statement went back: the same query opens again.
  ASSERT_TRUE(q.open("select CLng(重量) as n from 资产 order by id"));
  EXPECT_TRUE(q.next());
}

}  // namespace
