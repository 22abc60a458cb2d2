// Jet DDL on SQLite: column types, identities, keys, text lengths, ALTER by rebuild, indexes.
#include <gtest/gtest.h>

#include "platform/db/dialect.h"
#include "platform/db/dialect_fixture.h"

using dialect_test::RawDb;
using dialect_test::Result;

namespace {

// Takes each type the whole way round: Jet DDL is translated and run, then the catalog reads the
// SQLite declaration and maps it back to a kind.
TEST(DialectDdl, JetTypesBecomeTheirKinds) {
  RawDb db;
  db.ok(QStringLiteral(
      "Create table 类型 ([id] integer identity(1,1),[t] Text(50),[t2] text(10),[m] Memo,[b] bit,"
      "[y] yesno,[c] money,[d] DATETIME,[d2] date,[ch] char(50),[f] float,[s] single,[i] int,"
      "[tn] text null,[dec] decimal,[l] long,[r] real,[dbl] double,[cur] currency,[img] image,"
      "[lt] longtext,[vc] varchar(20))"));
  const auto cols = db.columns(QStringLiteral("类型"));
  ASSERT_TRUE(cols);
  using K = db::ColumnKind;
  // In the order of the columns above, with length 0 where there is no limit. A text without a
  // length, such as tn, counts as a memo, char(50) is a text of 50, and float is a double while
  // real is a single.
  const std::pair<K, int> expected[] = {
      {K::Integer, 0}, {K::Text, 50},    {K::Text, 10},   {K::Memo, 0},     {K::YesNo, 0},
      {K::YesNo, 0},   {K::Currency, 0}, {K::Date, 0},    {K::Date, 0},     {K::Text, 50},
      {K::Double, 0},  {K::Single, 0},   {K::Integer, 0}, {K::Memo, 0},     {K::Double, 0},
      {K::Integer, 0}, {K::Single, 0},   {K::Double, 0},  {K::Currency, 0}, {K::Unknown, 0},
      {K::Memo, 0},    {K::Text, 20}};
  // Must stop the test on a mismatch, because the loop below indexes both lists by the same
  // number.
  ASSERT_EQ(cols->size(), std::size(expected));
  for (size_t i = 0; i < cols->size(); ++i) {
    EXPECT_EQ((*cols)[i].kind, expected[i].first) << (*cols)[i].name.toStdString();
    EXPECT_EQ((*cols)[i].text_length, expected[i].second) << (*cols)[i].name.toStdString();
  }
  EXPECT_TRUE((*cols)[0].identity);
  // Affinity: a memo or text keeps '123' as text, a date keeps its text.
  db.ok(
      QStringLiteral("insert into 类型 (t, m, tn, d) values ('0123', '0123', '007', '2015-3-7')"));
  // Sent as raw SQLite, since typeof belongs to SQLite. A column with numeric affinity would have
  // turned '0123' into the number 123 and lost the zero.
  const Result r =
      db.raw(QStringLiteral("select typeof(t), typeof(m), typeof(tn), typeof(d), t, m from 类型"));
  EXPECT_EQ(r.rows[0][0].toString(), QStringLiteral("text"));
  EXPECT_EQ(r.rows[0][1].toString(), QStringLiteral("text"));
  EXPECT_EQ(r.rows[0][2].toString(), QStringLiteral("text"));
  EXPECT_EQ(r.rows[0][3].toString(), QStringLiteral("text"));
  EXPECT_EQ(r.rows[0][5].toString(), QStringLiteral("0123"));
}

// Checks the way back on its own, from a declared type to a kind. Made-up names such as MONEY_REAL
// or YESNO_INT still carry the word from which SQLite derives the affinity, so the values are
// stored suitably while the kind stays readable.
TEST(DialectDdl, DeclarationsMapBack) {
  using K = db::ColumnKind;
  struct Case {
    const char* decl;
    K kind;
    int length;
  };
  // The length in brackets decides between text and memo: TEXT(50) is a text of 50, bare TEXT a
  // memo. Lower-case declarations are understood too, and an empty one gives Unknown.
  const Case cases[] = {
      {"INTEGER", K::Integer, 0}, {"SINGLE_REAL", K::Single, 0},
      {"DOUBLE", K::Double, 0},   {"MONEY_REAL", K::Currency, 0},
      {"DATETEXT", K::Date, 0},   {"YESNO_INT", K::YesNo, 0},
      {"TEXT(50)", K::Text, 50},  {"LONGTEXT", K::Memo, 0},
      {"BLOB", K::Unknown, 0},    {"", K::Unknown, 0},
      {"TEXT", K::Memo, 0},       {"VARCHAR(30)", K::Text, 30},
      {"REAL", K::Double, 0},     {"INT", K::Integer, 0},
      {"BIGINT", K::Integer, 0},  {"NUMERIC", K::Double, 0},
      {"BOOLEAN", K::YesNo, 0},   {"DATETIME", K::Date, 0},
      {"float", K::Double, 0},    {"nvarchar(10)", K::Text, 10},
      {"CLOB", K::Memo, 0},
  };
  for (const Case& c : cases) {
    const db::ColumnInfo info =
        db::column_info_from_declaration(QStringLiteral("x"), QString::fromUtf8(c.decl));
    EXPECT_EQ(info.kind, c.kind) << c.decl;
    EXPECT_EQ(info.text_length, c.length) << c.decl;
  }
}

// An identity has to be the sole INTEGER primary key in SQLite for its numbers to come from the
// rowid. A table that declares a text key as well must therefore keep that key by other means, and
// both must hold together.
TEST(DialectDdl, IdentityIsNeverReusedAndStandsBesideATextKey) {
  RawDb db;
  // Four spellings of an identity: with and without spaces inside, beside a text key, as counter,
  // and as autoincrement with its own primary key.
  for (const char* ddl : {"Create Table 自定项目 ([ID] integer identity(1,1),[项目名称] Text(50) "
                          "PRIMARY KEY,[字段类型] integer)",
                          " CREATE TABLE [syspara] ([ID] integer IDENTITY (1, 1)  NOT NULL "
                          ",[isautobh] bit NULL ,[bhstr] text(10)  NULL )",
                          "create table 计数 (编号 counter, 名 text(5))",
                          "create table 自增 (编号 autoincrement(1,1) primary key, 名 text(5))"})
    db.ok(QString::fromUtf8(ddl));
  for (const char* table : {"自定项目", "syspara", "计数", "自增"}) {
    const auto cols = db.columns(QString::fromUtf8(table));
    ASSERT_TRUE(cols) << table;
    // The catalog sets this flag only for a single primary key column declared INTEGER, so it also
    // shows that 项目名称 did not become part of the SQLite primary key.
    EXPECT_TRUE((*cols)[0].identity) << table;
  }
  db.ok(QStringLiteral("insert into 自定项目 (项目名称,字段类型) values ('颜色',1)"));
  db.ok(QStringLiteral("insert into 自定项目 (项目名称,字段类型) values ('尺寸',2)"));
  // Deletes the highest ID. Without a lasting counter SQLite would give the next row 2 again, one
  // above the highest left; here it must be 3.
  db.ok(QStringLiteral("delete from 自定项目 where ID=2"));
  db.ok(QStringLiteral("insert into 自定项目 (项目名称,字段类型) values ('重量',2)"));
  // Answered by run() from the last inserted rowid of the connection, not by a query.
  EXPECT_EQ(db.value(QStringLiteral("select @@identity")).toInt(), 3);
  EXPECT_EQ(db.value(QStringLiteral("select max(ID) from 自定项目")).toInt(), 3);
  // The text column stays the key: no second row with that name (in any case), no null.
  const Result dup =
      db.run(QStringLiteral("insert into 自定项目 (项目名称,字段类型) values ('颜色',3)"));
  EXPECT_FALSE(dup.ok);
  EXPECT_TRUE(dup.error.contains(QLatin1String("UNIQUE"))) << dup.error.toStdString();
  // The key column is left out and so would be null, which a Jet primary key does not accept.
  EXPECT_FALSE(db.run(QStringLiteral("insert into 自定项目 (字段类型) values (3)")).ok);
  db.ok(QStringLiteral("insert into syspara (isautobh,bhstr) values (yes,'-')"));
  EXPECT_EQ(db.value(QStringLiteral("select ID from syspara")).toInt(), 1);
}

// Text lengths are enforced on insert and on update, though SQLite itself ignores the length in a
// declaration.
TEST(DialectDdl, TextRefusesALongerValue) {
  RawDb db;
  db.ok(QStringLiteral(
      "Create table 商品 ([id] integer identity(1,1),[编号] text(10),[名称] Text(3))"));
  // Both values just fit. Length counts characters, not bytes: '固定资' is 3 characters but 9 bytes
  // in UTF-8.
  db.ok(QStringLiteral("insert into 商品 (编号,名称) values ('0123456789','固定资')"));
  // Eleven characters for a text(10); the error has to name the field.
  const Result r =
      db.run(QStringLiteral("insert into 商品 (编号,名称) values ('01234567890','x')"));
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.contains(QStringLiteral("too long for field 编号"))) << r.error.toStdString();
  // Four characters for a Text(3). The update is refused whole, so the next line still finds the
  // old value.
  EXPECT_FALSE(db.run(QStringLiteral("update 商品 set 名称='固定资产'")).ok);
  EXPECT_EQ(db.value(QStringLiteral("select 名称 from 商品")).toString(), QStringLiteral("固定资"));
  // 255 is the longest text a column can declare, so 256 fails when the table is created.
  EXPECT_FALSE(db.run(QStringLiteral("create table 太长 (a text(256))")).ok);
}

TEST(DialectDdl, CreateAndDropTablesAndIndexes) {
  RawDb db;
  db.ok(QStringLiteral(
      "Create Table 员工 ([ID] integer identity(1,1),[姓名] Text(50),[编号] Text(20))"));
  Result r = db.run(QStringLiteral("Create Table 员工 ([ID] integer identity(1,1))"));
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.contains(QStringLiteral("表 '员工' 已存在")));
  // A table can have one identity, and identity and counter both ask for it.
  EXPECT_FALSE(
      db.run(QStringLiteral("create table 员工x ([a] integer identity(1,1), [b] counter)")).ok);
  db.ok(QStringLiteral("CREATE INDEX 姓名 ON 员工 (姓名)"));
  // The name is quoted back from the column, and desc affects only the order of the index, not
  // what counts as a duplicate.
  db.ok(QStringLiteral("create unique index 编号 on 员工 (编号 desc)"));
  // Index names belong to their table.
  db.ok(QStringLiteral("Create Table 部门 ([ID] integer identity(1,1),[姓名] Text(50))"));
  db.ok(QStringLiteral("CREATE INDEX 姓名 ON 部门 (姓名)"));
  db.ok(QStringLiteral("insert into 员工 (姓名,编号) values ('张三','E1')"));
  // 'e1' collides with 'E1': text is compared without regard to case in a unique index as well.
  EXPECT_FALSE(db.run(QStringLiteral("insert into 员工 (姓名,编号) values ('李四','e1')")).ok);
  db.ok(QStringLiteral("DROP INDEX 姓名 on 员工"));
  EXPECT_FALSE(db.run(QStringLiteral("DROP INDEX 姓名 on 员工")).ok);
  // Dropping 姓名 on 员工 left the index of the same name on 部门 alone, and 员工 keeps its unique index
  // on 编号.
  EXPECT_EQ(db.index_sql(QStringLiteral("部门")).size(), 1);
  EXPECT_EQ(db.index_sql(QStringLiteral("员工")).size(), 1);
  db.ok(QStringLiteral("DROP TABLE 部门 "));
  // The catalog reports a table that does not exist as a null pointer, not as an empty list.
  EXPECT_FALSE(db.columns(QStringLiteral("部门")));
  EXPECT_FALSE(db.run(QStringLiteral("DROP TABLE 部门")).ok);
  r = db.run(QStringLiteral("create index x on 员工 (没有)"));
  EXPECT_FALSE(r.ok);
}

// Adding columns to a table that holds a row, with and without the word COLUMN. The table and its
// first column share a name, which must not confuse the translation.
TEST(DialectDdl, AddColumnFailsWhenItExists) {
  RawDb db;
  db.ok(QStringLiteral("Create Table 存放地点 ([ID] integer identity(1,1),[存放地点] Text(50))"));
  db.ok(QStringLiteral("insert into 存放地点 (存放地点) values ('一号楼')"));
  db.ok(QStringLiteral("alter table 存放地点 add COLUMN 上级 int"));
  const Result again = db.run(QStringLiteral("alter table 存放地点 add COLUMN 上级 int"));
  EXPECT_FALSE(again.ok);
  EXPECT_TRUE(again.error.contains(QStringLiteral("字段 '上级' 已存在")))
      << again.error.toStdString();
  db.ok(QStringLiteral("alter table 存放地点 add 标志 bit"));
  db.ok(QStringLiteral("alter table 存放地点 add  COLUMN 项目 text null"));
  db.ok(QStringLiteral("alter table 存放地点 add COLUMN 编码 char(5)"));
  EXPECT_EQ(db.value(QStringLiteral("select 标志 from 存放地点")).toInt(), 0);
  // The length limit also holds for a column added later: six characters do not fit char(5).
  EXPECT_FALSE(db.run(QStringLiteral("update 存放地点 set 编码='123456'")).ok);
  EXPECT_FALSE(db.run(QStringLiteral("alter table 没有 add COLUMN 上级 int")).ok);
}

// A table with everything a rebuild could lose: an identity, a text key, an index on the column to
// be changed, and rows with IDs 1 and 2.
class AlterColumn : public ::testing::Test {
 protected:
  void SetUp() override {
    db.ok(
        QStringLiteral("Create Table 自定数据 ([ID] integer identity(1,1),[资产编号] Text(50) "
                       "PRIMARY KEY,[颜色] TEXT(50),[备注] Memo)"));
    db.ok(QStringLiteral("create index 颜色 on 自定数据 (颜色)"));
    db.ok(QStringLiteral("insert into 自定数据 (资产编号,颜色,备注) values ('A1','12','x')"));
    db.ok(QStringLiteral("insert into 自定数据 (资产编号,颜色,备注) values ('A2','3.5','y')"));
    db.ok(QStringLiteral("insert into 自定数据 (资产编号,颜色,备注) values ('A3',null,'z')"));
    // Leaves the counter at 3 while the highest ID is 2, so that a rebuild which forgets the
    // counter can be told from one that carries it over.
    db.ok(QStringLiteral("delete from 自定数据 where 资产编号='A3'"));
  }
  // Writes the whole table as one string: column names joined by commas, a slash, then the rows
  // parted by bars, as in "ID,颜色/1,12|2,NULL". Sorting by ID makes two dumps comparable, and null
  // is spelled out to differ from an empty text.
  QString dump() {
    const Result r = db.raw(QStringLiteral("select * from 自定数据 order by ID"));
    QStringList out;
    for (const auto& row : r.rows) {
      QStringList cells;
      for (const QVariant& v : row) cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
      out << cells.join(u',');
    }
    return r.names.join(u',') + u'/' + out.join(u'|');
  }
  RawDb db;
};

TEST_F(AlterColumn, RebuildsTheTableWithItsRowsOrderAndIndexes) {
  db.ok(QStringLiteral("alter table 自定数据 alter column [颜色]  decimal "));
  // The column keeps its third place and the rows their IDs. As a double, 12 prints without
  // decimals.
  EXPECT_EQ(dump(), QStringLiteral("ID,资产编号,颜色,备注/1,A1,12,x|2,A2,3.5,y"));
  const auto cols = db.columns(QStringLiteral("自定数据"));
  EXPECT_EQ((*cols)[2].kind, db::ColumnKind::Double);
  EXPECT_TRUE((*cols)[0].identity);
  EXPECT_EQ(db.index_sql(QStringLiteral("自定数据")).size(), 2);  // the key and 颜色
  // Goes beyond the count of indexes: the key on 资产编号 must still refuse a duplicate after the
  // rebuild.
  EXPECT_FALSE(db.run(QStringLiteral("insert into 自定数据 (资产编号) values ('A1')")).ok);
  // The identity goes on counting after the deleted row.
  db.ok(QStringLiteral("insert into 自定数据 (资产编号) values ('A4')"));
  // A new table that only received rows 1 and 2 would have given 3 here.
  EXPECT_EQ(db.value(QStringLiteral("select ID from 自定数据 where 资产编号='A4'")).toInt(), 4);
  db.ok(QStringLiteral("alter table 自定数据 alter column 颜色 TEXT(50)"));
  EXPECT_EQ(db.value(QStringLiteral("select 颜色 from 自定数据 where ID=2")).toString(),
            QStringLiteral("3.5"));
  db.ok(QStringLiteral("update 自定数据 set 颜色='2015-3-7' where ID=2"));
  // Nulls in the other rows leave a single value for the change to DATETIME to convert.
  db.ok(QStringLiteral("update 自定数据 set 颜色=null where ID<>2"));
  db.ok(QStringLiteral("alter table 自定数据 alter column 颜色 DATETIME"));
  // The conversion also rewrites the value: '2015-3-7' becomes the full form with two-digit month
  // and day and a time.
  EXPECT_EQ(db.value(QStringLiteral("select 颜色 from 自定数据 where ID=2")).toString(),
            QStringLiteral("2015-03-07 00:00:00"));
  EXPECT_EQ((*db.columns(QStringLiteral("自定数据")))[2].kind, db::ColumnKind::Date);
}

TEST_F(AlterColumn, SameTypeIsANoOpAndAFailedConversionLeavesTheTable) {
  const QString before = dump();
  const Result same = db.ok(QStringLiteral("Alter Table 自定数据 ALTER COLUMN 颜色 Text(50)"));
  // One statement is the sign that the translator recognised the type as unchanged and planned no
  // rebuild.
  EXPECT_EQ(same.translation.statements.size(), 1);
  EXPECT_EQ(dump(), before);
  db.ok(QStringLiteral("update 自定数据 set 颜色='红色' where 资产编号='A1'"));
  const QString with_text = dump();
  const Result bad = db.run(QStringLiteral("alter table 自定数据 alter column 颜色 integer"));
  EXPECT_FALSE(bad.ok);
  // The message quotes the value that would not convert, so a user can find the row.
  EXPECT_TRUE(bad.error.contains(QStringLiteral("红色"))) << bad.error.toStdString();
  EXPECT_EQ(dump(), with_text);
  // Both indexes are still there, so the failed attempt was rolled back in full and not only its
  // rows.
  EXPECT_EQ(db.index_sql(QStringLiteral("自定数据")).size(), 2);
  // Shorter than a stored value: refused, nothing lost.
  EXPECT_FALSE(db.run(QStringLiteral("alter table 自定数据 alter column 颜色 text(1)")).ok);
  EXPECT_EQ(dump(), with_text);
  EXPECT_FALSE(db.run(QStringLiteral("alter table 自定数据 alter column 没有 integer")).ok);
}

// SQLite refuses to drop a column that an index uses, so the index on 颜色 has to go with the
// column.
TEST_F(AlterColumn, DropColumnAlsoWhenIndexed) {
  db.ok(QStringLiteral("alter table 自定数据 drop column 颜色"));
  EXPECT_EQ(dump(), QStringLiteral("ID,资产编号,备注/1,A1,x|2,A2,y"));
  // What remains is the index that keeps the text key.
  EXPECT_EQ(db.index_sql(QStringLiteral("自定数据")).size(), 1);
  db.ok(QStringLiteral("Alter Table 自定数据 Drop COLUMN 备注"));
  EXPECT_FALSE(db.run(QStringLiteral("Alter Table 自定数据 Drop COLUMN 备注")).ok);
  db.ok(QStringLiteral("Alter Table  自定数据 ADD COLUMN 备注 Text(255) "));
  // A column added again under an old name starts empty: the former values x and y do not return.
  EXPECT_EQ(dump(), QStringLiteral("ID,资产编号,备注/1,A1,NULL|2,A2,NULL"));
}

// Replays an upgrade in sequence: the column named like its table is dropped and added longer, a
// parent column follows, and the rows are replaced.
TEST(DialectDdl, OldDepartmentTableIsRebuiltAsATree) {
  RawDb db;
  db.ok(QStringLiteral("Create Table 部门 ([ID] integer identity(1,1),[部门] Text(50))"));
  db.ok(QStringLiteral("insert into 部门 (部门) values ('办公室')"));
  for (const char* s :
       {"Alter Table 部门 Drop COLUMN 部门", "Alter Table  部门 ADD COLUMN 部门 Text(255) ",
        "Alter Table  部门 ADD COLUMN 上级 integer ", "Delete From 部门",
        "insert into 部门 (部门,上级) values ('办公室',0)"})
    db.ok(QString::fromUtf8(s));
  // The first row had ID 1. Neither the changes of columns nor deleting all rows resets the
  // counter, so the new row gets 2.
  EXPECT_EQ(db.value(QStringLiteral("select ID from 部门")).toInt(), 2);
}

}  // namespace
