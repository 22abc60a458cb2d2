/*
 * Checks that a recordset over a SQLite database moves, reads, edits and searches as an ADO
 * recordset does. Tests put rows in place with raw, addAssets or the connection, open a recordset
 * on them, and use scalar to read the database itself, so a value is checked apart from what the
 * recordset shows. An edit runs from setField, preceded by addNew for a new row, to update; moving
 * off the row or closing stores it as well. Two parameterised suites hold tables of cases, one for
 * the text form of stored values and one for search criteria.
 */
#include "db_fixture.h"

using db::AdoType;
using db::Recordset;
using db_test::DbFixture;
using db_test::raw;
using db_test::scalar;

namespace {

using RecordsetTest = DbFixture;

TEST_F(RecordsetTest, EmptyResultIsAtBothEnds) {
  Recordset rs(&conn);
  ASSERT_TRUE(rs.open("select * from 资产 where id=0")) << rs.lastError().toStdString();
  EXPECT_TRUE(rs.eof());
  EXPECT_TRUE(rs.bof());
  EXPECT_EQ(rs.recordCount(), 0);
  EXPECT_EQ(rs.position(), -1);
  EXPECT_FALSE(rs.moveNext());
  EXPECT_FALSE(rs.moveFirst());
  // ok starts as true so that the check proves the call cleared it: with no current row, reading
  // fails even for a column that exists.
  bool ok = true;
  rs.text("名称", &ok);
  EXPECT_FALSE(ok);
}

TEST_F(RecordsetTest, WalksBothWaysWithAdoEnds) {
  addAssets(3);
  Recordset rs(&conn);
  ASSERT_TRUE(rs.open("select 名称 from 资产 order by id"));
  EXPECT_EQ(rs.recordCount(), 3);
  EXPECT_FALSE(rs.bof());
  EXPECT_EQ(rs.position(), 0);
  QStringList seen;
  // The step past the last row lands on EOF, where position is -1. A further moveNext fails, but
  // moveLast still leads back to a row.
  for (; !rs.eof(); rs.moveNext()) seen << rs.text(0);
  EXPECT_EQ(seen, (QStringList{"A001", "A002", "A003"}));
  EXPECT_EQ(rs.position(), -1);
  EXPECT_FALSE(rs.moveNext());
  ASSERT_TRUE(rs.moveLast());
  EXPECT_EQ(rs.text("名称"), "A003");
  ASSERT_TRUE(rs.movePrevious());
  ASSERT_TRUE(rs.movePrevious());
  EXPECT_EQ(rs.position(), 0);
  // Stepping back from row 0 succeeds, because it reaches BOF. Only the next step back, from BOF
  // itself, fails.
  ASSERT_TRUE(rs.movePrevious());
  EXPECT_TRUE(rs.bof());
  EXPECT_FALSE(rs.eof());
  EXPECT_FALSE(rs.movePrevious());
  ASSERT_TRUE(rs.moveTo(1));
  EXPECT_EQ(rs.text("名称"), "A002");
  // Positions count from 0, so 3 is one past the end of three rows. The refused move leaves the
  // current row where it was.
  EXPECT_FALSE(rs.moveTo(3));
  EXPECT_EQ(rs.position(), 1);
}

TEST_F(RecordsetTest, TypeCodesAreKnownForAnEmptyResult) {
  Recordset rs(&conn);
  ASSERT_TRUE(rs.open("select * from 资产 where id=0"));
  ASSERT_EQ(rs.fieldCount(), 9);  // the rowid column is not a field
  // The order is that of the table's columns. With no row to look at, the types have to come from
  // the column declarations.
  const std::vector<AdoType> expected = {AdoType::Integer, AdoType::Integer,  AdoType::Single,
                                         AdoType::Double,  AdoType::Currency, AdoType::Date,
                                         AdoType::Boolean, AdoType::Text,     AdoType::Memo};
  for (int i = 0; i < rs.fieldCount(); ++i)
    EXPECT_EQ(int(rs.fieldType(i)), int(expected[size_t(i)])) << rs.fieldName(i).toStdString();
  ASSERT_TRUE(rs.open("资产", Recordset::Mode::Table));
  ASSERT_EQ(rs.fieldCount(), 9);
  EXPECT_EQ(rs.fieldType(7), AdoType::Text);
}

// An expression has no declared column type, so rows are needed here: the type follows the value,
// and max(日期) is still told from a plain text.
TEST_F(RecordsetTest, ExpressionTypesFollowTheirValues) {
  addAssets(2);
  Recordset rs(&conn);
  ASSERT_TRUE(rs.open(
      "select count(*) as n, max(日期) as d, sum(数量) * 1.5 as s, max(名称) as t from 资产"));
  EXPECT_EQ(rs.fieldType(0), AdoType::Integer);
  EXPECT_EQ(rs.fieldType(1), AdoType::Date);
  EXPECT_EQ(rs.fieldType(2), AdoType::Double);
  EXPECT_EQ(rs.fieldType(3), AdoType::Text);
  EXPECT_EQ(rs.text("n"), "2");
  // The two rows hold 10 and 20, so the sum is 30 * 1.5 = 45. A whole Double reads without a
  // decimal point.
  EXPECT_EQ(rs.text("s"), "45");
}

// A NULL field is a successful read: ok is true and the value is the type's empty one ("", 0 or an
// invalid date). Only isNull and an invalid value() tell it from a stored '' or 0.
TEST_F(RecordsetTest, NullReadsAsEmptyButIsToldApart) {
  // The columns not named here are NULL too, except 标志, which has a default.
  raw(conn, "INSERT INTO 资产 (名称, 备注) VALUES ('', NULL)");
  Recordset rs(&conn);
  ASSERT_TRUE(rs.open("select * from 资产"));
  bool ok = false;
  EXPECT_EQ(rs.text("名称", &ok), "");
  EXPECT_TRUE(ok);
  EXPECT_FALSE(rs.isNull("名称"));
  EXPECT_EQ(rs.text("备注", &ok), "");
  EXPECT_TRUE(ok);
  EXPECT_TRUE(rs.isNull("备注"));
  EXPECT_EQ(rs.integer("数量", &ok), 0);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(rs.isNull("数量"));
  EXPECT_FALSE(rs.date("日期", &ok).isValid());
  EXPECT_TRUE(ok);
  EXPECT_FALSE(rs.yesNo("比率", &ok));
  EXPECT_FALSE(rs.value("备注").isValid());
  EXPECT_EQ(rs.yesNo("标志"), false);  // the column's default
}

struct TextCase {
  const char* column;
  const char* stored;  // SQLite literal
  const char* text;
};

class FieldTextTest : public DbFixture, public ::testing::WithParamInterface<TextCase> {};

// The value goes in as a SQLite literal and not through setField, so forms that setField might
// have normalised reach the reader. A date at midnight reads without its time, '2015-3-7' is
// padded, a flag reads as True or False, and numbers appear without exponent or trailing zeros.
TEST_P(FieldTextTest, ReadsAsAdoGivesIt) {
  const TextCase& c = GetParam();
  raw(conn, QStringLiteral("INSERT INTO 资产 (%1) VALUES (%2)")
                .arg(c.column, c.stored)
                .toUtf8()
                .constData());
  Recordset rs(&conn);
  ASSERT_TRUE(rs.open("select * from 资产"));
  bool ok = false;
  EXPECT_EQ(rs.text(QString::fromUtf8(c.column), &ok).toStdString(), c.text);
  EXPECT_TRUE(ok);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldTextTest,
    ::testing::Values(TextCase{"日期", "'2015-03-07 00:00:00'", "2015-03-07"},
                      TextCase{"日期", "'2015-03-07 08:05:00'", "2015-03-07 08:05:00"},
                      TextCase{"日期", "'2015-3-7'", "2015-03-07"}, TextCase{"标志", "-1", "True"},
                      TextCase{"标志", "0", "False"}, TextCase{"重量", "0.1", "0.1"},
                      TextCase{"重量", "1234567.5", "1234567.5"}, TextCase{"重量", "3.0", "3"},
                      TextCase{"重量", "100000000000", "100000000000"},
                      TextCase{"重量", "-0.000125", "-0.000125"},
                      TextCase{"单价", "12.3456", "12.3456"}, TextCase{"比率", "0.05", "0.05"},
                      TextCase{"数量", "42", "42"}, TextCase{"名称", "'资产A'", "资产A"}));

TEST_F(RecordsetTest, ReadsByNameIgnoringCaseAndByPosition) {
  raw(conn, "CREATE TABLE m (Code TEXT, Price MONEY_REAL, Day DATETEXT)");
  raw(conn, "INSERT INTO m VALUES ('x1', 2.5, '2020-02-29 13:30:00')");
  Recordset rs(&conn);
  ASSERT_TRUE(rs.open("select * from m"));
  EXPECT_EQ(rs.text("CODE"), "x1");
  // Square brackets around a name are dropped before the lookup, as is the difference in case.
  EXPECT_EQ(rs.text("[code]"), "x1");
  EXPECT_EQ(rs.dbl(1), 2.5);
  EXPECT_EQ(rs.integer("price"), 2);  // half to even
  EXPECT_EQ(rs.date("day"), QDateTime(QDate(2020, 2, 29), QTime(13, 30)));
  bool ok = true;
  EXPECT_EQ(rs.text("nothing", &ok), "");
  EXPECT_FALSE(ok);
  // The column exists and holds 'x1', so ok is false because of the conversion and not because of
  // the name.
  rs.integer("code", &ok);
  EXPECT_FALSE(ok);  // not a number
  EXPECT_EQ(rs.fieldIndex("nothing"), -1);
}

TEST_F(RecordsetTest, DuplicateNamesFoundByTheirPlainName) {
  raw(conn, "CREATE TABLE a (id INTEGER, v TEXT)");
  raw(conn, "CREATE TABLE b (id INTEGER, w TEXT)");
  raw(conn, "INSERT INTO a VALUES (1, 'va')");
  raw(conn, "INSERT INTO b VALUES (2, 'wb')");
  Recordset rs(&conn);
  // Each table has one row, so the join without a condition gives exactly one.
  ASSERT_TRUE(rs.open("select a.id as [a.id], a.v, b.id as [b.id], b.w from a, b"));
  EXPECT_EQ(rs.fieldName(0), "a.id");
  // No field is called just id. The plain name matches the part after the dot and the first such
  // field wins, so a.id is read; b.id needs its full name.
  EXPECT_EQ(rs.text("id"), "1");
  EXPECT_EQ(rs.text("b.id"), "2");
  EXPECT_EQ(rs.text("A.ID"), "1");
}

TEST_F(RecordsetTest, AddNewOnAnEmptyQueryGivesTheIdentity) {
  Recordset rs(&conn);
  // The query finds no row, but it supplies the columns that addNew needs.
  ASSERT_TRUE(rs.open("select * from 资产 where id=0"));
  ASSERT_TRUE(rs.addNew());
  // The new row is the current one at once, before it is stored, so its fields can be set and
  // read.
  EXPECT_FALSE(rs.eof());
  ASSERT_TRUE(rs.setField("名称", "新资产"));
  ASSERT_TRUE(rs.setField("日期", "2015-3-7"));
  ASSERT_TRUE(rs.setField("标志", true));
  ASSERT_TRUE(rs.setField("单价", 1.23456));
  EXPECT_EQ(rs.text("名称"), "新资产");  // the pending value reads back
  ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
  // update brings the generated id into the current row, so no second query is needed to learn it.
  const qint64 id = rs.integer("id");
  EXPECT_GT(id, 0);
  EXPECT_EQ(id, conn.lastIdentity());
  EXPECT_EQ(rs.recordCount(), 1);
  EXPECT_EQ(rs.text("日期"), "2015-03-07");
  EXPECT_EQ(rs.text("标志"), "True");
  // The stored forms differ from what text() shows: the date keeps its midnight time, True is -1,
  // and 1.23456 was rounded to four decimals on writing.
  EXPECT_EQ(
      scalar(conn,
             QStringLiteral(
                 "SELECT 日期 || '|' || 标志 || '|' || 单价 || '|' || 标志 FROM 资产 WHERE id=%1")
                 .arg(id)),
      "2015-03-07 00:00:00|-1|1.2346|-1");
}

TEST_F(RecordsetTest, WritesAreCheckedAgainstTheColumn) {
  Recordset rs(&conn);
  ASSERT_TRUE(rs.open("资产", Recordset::Mode::Table));
  ASSERT_TRUE(rs.addNew());
  EXPECT_FALSE(rs.setField("名称", "12345678901"));  // Text(10)
  EXPECT_TRUE(rs.lastError().contains("名称"));
  // Ten characters fit Text(10) although they take 30 bytes in UTF-8: the limit counts characters.
  EXPECT_TRUE(rs.setField("名称", "一二三四五六七八九十"));
  EXPECT_FALSE(rs.setField("数量", "abc"));
  // The form is valid but February has no 30th day, so the date is refused and not carried over
  // into March.
  EXPECT_FALSE(rs.setField("日期", "2015-02-30"));
  EXPECT_FALSE(rs.setField("没有", 1));
  // The refused fields have not spoiled the new row. It is still pending and is stored with the
  // name that was accepted.
  ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
  EXPECT_EQ(scalar(conn, "SELECT count(*) FROM 资产"), "1");
}

TEST_F(RecordsetTest, TableModeEditsAndDeletesInTableOrder) {
  addAssets(3);
  // The ids become 11, 2 and 3, so the rows come as A002, A003, A001.
  raw(conn, "UPDATE 资产 SET id = id + 10 WHERE id = 1");  // table order is rowid order
  Recordset rs(&conn);
  ASSERT_TRUE(rs.open("[资产]", Recordset::Mode::Table));
  ASSERT_EQ(rs.recordCount(), 3);
  EXPECT_EQ(rs.text("名称"), "A002");
  ASSERT_TRUE(rs.setField("名称", "B002"));
  ASSERT_TRUE(rs.update());
  ASSERT_TRUE(rs.moveNext());
  // This deletes A003. The count drops at once, but the position stays at the gap until the next
  // move, so moveNext reaches A001 and skips nothing.
  ASSERT_TRUE(rs.deleteCurrent());
  EXPECT_EQ(rs.recordCount(), 2);
  ASSERT_TRUE(rs.moveNext());  // the row after the deleted one
  EXPECT_EQ(rs.text("名称"), "A001");
  EXPECT_EQ(scalar(conn, "SELECT group_concat(名称) FROM (SELECT 名称 FROM 资产 ORDER BY rowid)"),
            "B002,A001");
}

TEST_F(RecordsetTest, DeletingEveryRowInALoop) {
  addAssets(5);
  Recordset rs(&conn);
  ASSERT_TRUE(rs.open("资产", Recordset::Mode::Table));
  int deleted = 0;
  // The loop relies on deleteCurrent not advancing by itself. If it did, the moveNext after it
  // would pass over every second row and fewer than five would be deleted.
  while (!rs.eof()) {
    ASSERT_TRUE(rs.deleteCurrent());
    ++deleted;
    rs.moveNext();
  }
  EXPECT_EQ(deleted, 5);
  EXPECT_EQ(scalar(conn, "SELECT count(*) FROM 资产"), "0");
}

TEST_F(RecordsetTest, MovingOffAnEditedRowStoresIt) {
  addAssets(2);
  Recordset rs(&conn);
  ASSERT_TRUE(rs.open("资产", Recordset::Mode::Table));
  ASSERT_TRUE(rs.setField("数量", 7));
  // No update is called: the move itself writes the 7, and movePrevious does the same for the 8
  // below.
  ASSERT_TRUE(rs.moveNext());
  EXPECT_EQ(scalar(conn, "SELECT 数量 FROM 资产 WHERE 名称='A001'"), "7");
  ASSERT_TRUE(rs.setField("数量", 8));
  ASSERT_TRUE(rs.movePrevious());
  EXPECT_EQ(scalar(conn, "SELECT 数量 FROM 资产 WHERE 名称='A002'"), "8");
  ASSERT_TRUE(rs.setField("数量", 9));
  rs.close();  // close stores a pending edit too
  EXPECT_EQ(scalar(conn, "SELECT 数量 FROM 资产 WHERE 名称='A001'"), "9");
  ASSERT_TRUE(rs.open("资产", Recordset::Mode::Table));
  ASSERT_TRUE(rs.setField("数量", 1));
  // The pending 1 is dropped, so the move that follows has nothing to store and the 9 from before
  // stays.
  rs.cancelUpdate();
  ASSERT_TRUE(rs.moveNext());
  EXPECT_EQ(scalar(conn, "SELECT 数量 FROM 资产 WHERE 名称='A001'"), "9");
}

TEST_F(RecordsetTest, EditThroughAQueryWithoutKeyColumn) {
  raw(conn, "INSERT INTO 用户 VALUES ('甲', 'abc'), ('乙', '0123456789abcdef0123456789abcdef')");
  Recordset rs(&conn);
  // Only 甲 is found, since the other value has 32 characters. The query does not select 用户名, yet
  // the row must still be identified for an update, and whatever identifies it must not show up as
  // a field.
  ASSERT_TRUE(rs.open("select 密码 from 用户 where len(密码)<32")) << rs.lastError().toStdString();
  ASSERT_EQ(rs.fieldCount(), 1);
  ASSERT_EQ(rs.recordCount(), 1);
  // The new value has 32 characters, so once stored the row no longer meets the query's own
  // condition. The edit must still reach it.
  ASSERT_TRUE(rs.setField("密码", "900150983cd24fb0d6963f7d28e17f72"))
      << rs.lastError().toStdString();
  ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
  rs.close();
  EXPECT_EQ(scalar(conn, "SELECT 密码 FROM 用户 WHERE 用户名='甲'"),
            "900150983cd24fb0d6963f7d28e17f72");
  ASSERT_TRUE(rs.open("select 用户名 from 用户 where 用户名='乙'"));
  ASSERT_TRUE(rs.deleteCurrent()) << rs.lastError().toStdString();
  EXPECT_EQ(scalar(conn, "SELECT group_concat(用户名) FROM 用户"), "甲");
}

TEST_F(RecordsetTest, SelectIdentityGivesTheLastAddedRow) {
  Recordset rs(&conn);
  ASSERT_TRUE(rs.open("资产", Recordset::Mode::Table));
  ASSERT_TRUE(rs.addNew());
  ASSERT_TRUE(rs.setField("名称", "x"));
  ASSERT_TRUE(rs.update());
  const qint64 id = rs.integer("id");
  // A second recordset on the same connection sees the identity, which belongs to the connection
  // and not to the recordset that added the row.
  Recordset probe(&conn);
  ASSERT_TRUE(probe.open("select @@identity")) << probe.lastError().toStdString();
  EXPECT_EQ(probe.integer(0), id);
}

struct FindCase {
  const char* criterion;
  int start;          // position to search from
  const char* found;  // 名称 of the row found; "" = none (EOF)
};

class FindTest : public DbFixture, public ::testing::WithParamInterface<FindCase> {};

// The search begins with the current row itself: A003 is found from position 2 but not from 3, and
// it never wraps round to earlier rows. A search without a match ends at EOF. Unlike in SQL, "=
// null" matches a field that is NULL.
TEST_P(FindTest, FindsFromTheCurrentRowOn) {
  addAssets(5);  // A001..A005, 数量 10..50, 日期 2015-03-02..06, 标志 -1,0,-1,0,-1
  Recordset rs(&conn);
  ASSERT_TRUE(rs.open("select * from 资产 order by id"));
  ASSERT_TRUE(rs.moveTo(GetParam().start));
  const bool found = rs.find(QString::fromUtf8(GetParam().criterion));
  // An empty name means that no match is expected, so one value gives both the expected result of
  // find and the branch to check.
  const std::string expected = GetParam().found;
  EXPECT_EQ(found, !expected.empty()) << rs.lastError().toStdString();
  if (expected.empty()) {
    EXPECT_TRUE(rs.eof());
  } else {
    EXPECT_EQ(rs.text("名称").toStdString(), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindTest,
    ::testing::Values(FindCase{"名称='A003'", 0, "A003"}, FindCase{"名称 = 'a003'", 0, "A003"},
                      FindCase{"名称='A003'", 3, ""}, FindCase{"名称='A003'", 2, "A003"},
                      FindCase{"数量 = 40", 0, "A004"}, FindCase{"数量>=30", 0, "A003"},
                      FindCase{"数量 > 30", 0, "A004"}, FindCase{"数量<20", 1, ""},
                      FindCase{"数量<>10", 0, "A002"}, FindCase{"数量 <= 20", 1, "A002"},
                      FindCase{"名称 like 'a00*'", 1, "A002"},
                      FindCase{"名称 like '*5'", 0, "A005"}, FindCase{"名称 like 'B*'", 0, ""},
                      FindCase{"日期 = #2015-3-4#", 0, "A003"},
                      FindCase{"日期 > '2015-03-05'", 0, "A005"},
                      FindCase{"标志 = False", 0, "A002"}, FindCase{"[名称]='A002'", 0, "A002"},
                      FindCase{"备注 = null", 3, "A004"}));

// Three kinds of bad criterion are refused: an unknown operator, an unknown column, and a value
// that does not fit a numeric column. Unlike a search without a match, none of them moves to EOF.
TEST_F(RecordsetTest, BadFindCriterionFailsWithAText) {
  addAssets(1);
  Recordset rs(&conn);
  ASSERT_TRUE(rs.open("select * from 资产"));
  EXPECT_FALSE(rs.find("名称 ~ 'x'"));
  EXPECT_FALSE(rs.lastError().isEmpty());
  EXPECT_FALSE(rs.find("没有='x'"));
  EXPECT_FALSE(rs.find("数量 = abc"));
  EXPECT_EQ(rs.position(), 0);  // a refused criterion does not move
}

}  // namespace

namespace {

TEST_F(RecordsetTest, JetTableLayoutGivesAdoTypesAndIdentity) {
  // The table is created through execute, so the declared types pass through the connection's own
  // handling of the statement before the recordset reads them back.
  ASSERT_TRUE(
      conn.execute("create table 样表 (id integer identity(1,1) primary key, a text(10), b memo, "
                   "c money, d datetime, e bit, f single, g float, h integer)"))
      << conn.lastError().toStdString();
  Recordset rs(&conn);
  ASSERT_TRUE(rs.open("select * from 样表 where id=0")) << rs.lastError().toStdString();
  // These are the plain numbers, in the order of the columns above, so a changed value in the
  // AdoType enum would be noticed here.
  const std::vector<int> expected = {3, 202, 203, 6, 7, 11, 4, 5, 3};
  ASSERT_EQ(rs.fieldCount(), int(expected.size()));
  for (int i = 0; i < rs.fieldCount(); ++i)
    EXPECT_EQ(int(rs.fieldType(i)), expected[size_t(i)]) << rs.fieldName(i).toStdString();
  ASSERT_TRUE(rs.addNew());
  ASSERT_TRUE(rs.setField("d", "2015-3-7 8:05"));
  // A Boolean column takes the text 是 as true, and reads back as True.
  ASSERT_TRUE(rs.setField("e", "是"));
  ASSERT_TRUE(rs.setField("c", "12.34567"));
  ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
  EXPECT_EQ(rs.text("d"), "2015-03-07 08:05:00");
  EXPECT_EQ(rs.text("e"), "True");
  EXPECT_EQ(rs.text("c"), "12.3457");
  EXPECT_EQ(rs.integer("id"), conn.lastIdentity());
  Recordset probe(&conn);
  ASSERT_TRUE(probe.open("select @@identity"));
  EXPECT_EQ(probe.integer(0), rs.integer("id"));
}

TEST_F(RecordsetTest, ActionQueryOpenedAsRecordsetRunsIt) {
  addAssets(2);
  Recordset rs(&conn);
  // Opening succeeds because the statement ran, but a delete yields no rows, so the recordset
  // stays closed. Callers must check isOpen before reading.
  ASSERT_TRUE(rs.open("delete from 资产 where 名称='A001'")) << rs.lastError().toStdString();
  EXPECT_FALSE(rs.isOpen());
  EXPECT_EQ(scalar(conn, "SELECT count(*) FROM 资产"), "1");
}

// The unclosed literal makes open fail with a reason. The recordset then stays closed and reports
// EOF, so a loop over its rows ends at once.
TEST_F(RecordsetTest, UntranslatableQueryFailsWithItsText) {
  Recordset rs(&conn);
  EXPECT_FALSE(rs.open("select * from 资产 where 名称 = 'x"));
  EXPECT_FALSE(rs.lastError().isEmpty());
  EXPECT_FALSE(rs.isOpen());
  EXPECT_TRUE(rs.eof());
}

}  // namespace
