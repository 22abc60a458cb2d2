// A prepared statement with bound values stores, finds and refuses exactly what the same text
// with the values written as literals does.
#include <QDate>
#include <QString>
#include <QVariant>

#include "db_fixture.h"
#include "platform/db/recordset.h"

namespace {

using db_test::DbFixture;
using db_test::scalar;

// Two connections use the same database: conn writes and other reads, so a check sees what was
// really stored and not what conn or a statement still holds in memory.
class PreparedStatement : public DbFixture {
 protected:
  void SetUp() override {
    // The base SetUp has to come first, since the table is created through the connection it
    // leaves in conn.
    DbFixture::SetUp();
    ASSERT_TRUE(conn.execute(QStringLiteral(
        "create table 物品 ([ID] integer identity(1,1), [编号] text(5), [日期] datetime, "
        "[单价] money, [数量] integer, [重量] float, [标志] bit, [备注] memo)")))
        << conn.lastError().toStdString();
    ASSERT_TRUE(other.open(path, "secret"));
  }

  // What the table holds, as a second connection reads it.
  QString rows() {
    return scalar(other, QStringLiteral("SELECT group_concat(r, '|') FROM (SELECT "
                                        "quote(编号)||','||quote(日期)||','||quote(单价)||','||"
                                        "quote(数量)||','||quote(重量)||','||quote(标志) AS r "
                                        "FROM 物品 ORDER BY ID)"));
  }

  db::Connection other;
};

TEST_F(PreparedStatement, BoundValuesAreStoredAndRefusedAsTheirLiterals) {
  struct Case {
    const char* column;
    QVariant value;
    const char* literal;  // the same value written in the text
  };
  // No case says whether its value is stored or refused: the run with the literal decides, and the
  // bound run must match it. The value and the literal must therefore denote the same thing.
  // Halving a double is exact, so 0.3989 * 0.5 is the very number that 0.19945 reads as, and 0.1 +
  // 0.2 needs all 17 digits of its literal.
  const Case cases[] = {
      {"编号", QStringLiteral("A1"), "'A1'"},
      {"编号", QStringLiteral("it's"), "'it''s'"},
      {"编号", QStringLiteral("ABCDEF"), "'ABCDEF'"},  // longer than the column
      {"编号", 12, "12"},
      {"编号", QVariant(), "NULL"},
      {"日期", QDate(2015, 3, 7), "#2015-3-7#"},
      {"日期", QDateTime(QDate(2015, 3, 7), QTime(8, 5)), "#2015-3-7 8:05#"},
      {"日期", QStringLiteral("2015年3月7日"), "'2015年3月7日'"},
      {"日期", QStringLiteral("abc"), "'abc'"},
      {"日期", 42070.25, "42070.25"},
      {"单价", 0.3989 * 0.5, "0.19945"},
      {"单价", -2.5, "-2.5"},
      {"单价", QStringLiteral("十元"), "'十元'"},
      {"单价", QStringLiteral(""), "''"},
      {"数量", 2.5, "2.5"},
      {"数量", QStringLiteral("3.5"), "'3.5'"},
      {"数量", qint64(-7), "-7"},
      {"重量", 1e-5, "0.00001"},
      {"标志", true, "True"},
      {"标志", false, "False"},
      {"标志", QStringLiteral("是"), "'是'"},
      {"标志", 1, "1"},
      {"标志", 0.0, "0"},
      {"编号", 2.5, "2.5"},
      {"编号", 1e-5, "0.00001"},
      {"编号", QDate(2015, 3, 7), "#2015-3-7#"},
      {"日期", 42070, "42070"},
      {"日期", QStringLiteral(" "), "' '"},
      {"单价", 1000, "1000"},
      {"单价", -0.00005, "-0.00005"},
      {"单价", 1e300, "1e300"},
      {"数量", 1e300, "1e+300"},
      {"数量", -2.5, "-2.5"},
      {"重量", 3, "3"},
      {"重量", -2.5, "-2.5"},
      {"重量", 0.1 + 0.2, "0.30000000000000004"},
  };
  for (const Case& c : cases) {
    const QString column = QString::fromUtf8(c.column);
    SCOPED_TRACE(column.toStdString() + " " + c.literal);
    const QString text = QStringLiteral("insert into 物品 (%1) values (%2)");
    ASSERT_TRUE(conn.execute(QStringLiteral("delete from 物品")));
    // Twice each: the first run translates, the later ones reuse that translation.
    QStringList literal_errors;
    for (int i = 0; i < 2; ++i) {
      const bool ok = conn.execute(text.arg(column, QString::fromUtf8(c.literal)));
      // An empty text stands for success, so one comparison later covers both the outcome and the
      // wording of the error.
      literal_errors << (ok ? QString() : conn.lastError());
    }
    // This must be read before the table is emptied again. It holds two equal rows if the literal
    // was accepted and none if it was refused.
    const QString by_literal = rows();

    ASSERT_TRUE(conn.execute(QStringLiteral("delete from 物品")));
    auto st = conn.prepare(text.arg(column, QStringLiteral("?")));
    ASSERT_TRUE(st);
    ASSERT_EQ(st->parameterCount(), 1);
    ASSERT_TRUE(st->bind(1, c.value));
    // The value is bound once and run twice, so it has to stay bound after an execute. A binding
    // lost after the first run would make the second row or error differ.
    for (int i = 0; i < 2; ++i) {
      const bool ok = st->execute();
      EXPECT_EQ(ok ? QString() : st->lastError(), literal_errors[i]);
    }
    EXPECT_EQ(rows(), by_literal);
  }
}

// One insert statement is rebound for each of 20 rows, then an update has only some of its
// parameters rebound between runs. Last come the ways in which bind and prepare refuse.
TEST_F(PreparedStatement, RunsManyTimesWithNewValuesAndFindsByBoundKeys) {
  auto insert = conn.prepare(
      QStringLiteral("insert into 物品 (编号, 日期, 单价, 数量, 标志) values (?, ?, ?, ?, ?)"));
  ASSERT_TRUE(insert);
  ASSERT_TRUE(conn.beginTrans());
  for (int i = 1; i <= 20; ++i) {
    insert->bind(1, QStringLiteral("K%1").arg(i));
    insert->bind(2, QDate(2020, 1, i));
    insert->bind(3, i * 1.25);
    insert->bind(4, i);
    insert->bind(5, i % 2 == 0);
    ASSERT_TRUE(insert->execute()) << insert->lastError().toStdString();
    // The table is new and its identity starts at 1 with step 1, so row i gets identity i.
    EXPECT_EQ(conn.lastIdentity(), i);
    EXPECT_EQ(conn.rowsAffected(), 1);
  }
  // The commit has to precede the reads below, because another connection does not see rows of an
  // open transaction.
  ASSERT_TRUE(conn.commitTrans());
  EXPECT_EQ(scalar(other, QStringLiteral("SELECT count(*) FROM 物品")), QStringLiteral("20"));
  // Row 4 is even, so its flag was bound as true, which is stored as -1. A date without a time is
  // stored with midnight.
  EXPECT_EQ(scalar(other, QStringLiteral("SELECT 日期||' '||标志 FROM 物品 WHERE 编号='K4'")),
            QStringLiteral("2020-01-04 00:00:00 -1"));

  auto update =
      conn.prepare(QStringLiteral("update 物品 set 单价 = 单价 + ? where 日期 >= ? and 编号 <> ?"));
  ASSERT_TRUE(update);
  // This is half of the last decimal kept in 单价, so the result shows when rounding takes place.
  update->bind(1, 0.00005);
  // The month is not padded. Compared as plain text, '2020-1-15' sorts after a stored '2020-01-20
  // 00:00:00' and would match nothing, so the bound text has to be taken as a date.
  update->bind(2, QStringLiteral("2020-1-15"));
  update->bind(3, QStringLiteral("k20"));  // texts compare without regard to case
  ASSERT_TRUE(update->execute()) << update->lastError().toStdString();
  // Rows 15 to 20 meet the date condition and K20 is excluded, which leaves five.
  EXPECT_EQ(conn.rowsAffected(), 5);
  // Only the date is bound anew; parameters 1 and 3 keep their values. Rows 19 and 20 qualify, and
  // K20 is again excluded.
  update->bind(2, QDate(2020, 1, 19));
  ASSERT_TRUE(update->execute());
  EXPECT_EQ(conn.rowsAffected(), 1);
  // K19 starts at 19 * 1.25 = 23.75 and is updated twice. Each run rounds to four decimals:
  // 23.75005 becomes 23.7501, then 23.75015 becomes 23.7502. Rounding only at the end would give
  // 23.7501.
  EXPECT_EQ(scalar(other, QStringLiteral("SELECT 单价 FROM 物品 WHERE 编号='K19'")),
            QStringLiteral("23.7502"));

  // The statement has five parameters, counted from 1. An index beyond them is refused, with the
  // reason on the statement.
  EXPECT_FALSE(insert->bind(6, 1));
  EXPECT_FALSE(insert->lastError().isEmpty());
  // The literal is not closed. A failed prepare returns no statement, so its reason has to be read
  // from the connection.
  EXPECT_FALSE(conn.prepare(QStringLiteral("insert into 物品 (编号) values ('x)")));
  EXPECT_FALSE(conn.lastError().isEmpty());
}

TEST_F(PreparedStatement, ARecordsetOpensAPreparedQueryWithItsKeysBound) {
  for (int i = 1; i <= 5; ++i)
    ASSERT_TRUE(conn.execute(
        QStringLiteral("insert into 物品 (编号, 日期, 数量) values ('K%1', #2020-1-%1#, %1)")
            .arg(i)));
  auto query = conn.prepare(QStringLiteral("select * from 物品 where 编号 = ? or 日期 >= ?"));
  ASSERT_TRUE(query);
  db::Recordset rs(&conn);
  // A row is found by either condition: k2 with 5 January gives row 2 by its key and row 5 by its
  // date. A null key equals no row, so only the date finds rows there.
  const struct {
    QVariant key, from;
    const char* numbers;
  } cases[] = {
      {QStringLiteral("k2"), QDate(2020, 1, 5), "2,5"},  // texts compare without case
      {QStringLiteral("K1"), QStringLiteral("2020-1-4"), "1,4,5"},
      {QVariant(), QDate(2020, 1, 3), "3,4,5"},
      {QStringLiteral("x"), QDate(2030, 1, 1), ""},
  };
  for (const auto& c : cases) {
    query->bind(1, c.key);
    query->bind(2, c.from);
    // The same recordset is opened again for each case, so its former rows must give way to those
    // of the new values.
    ASSERT_TRUE(rs.open(*query)) << rs.lastError().toStdString();
    QStringList numbers;
    for (; !rs.eof(); rs.moveNext()) numbers << rs.text(QStringLiteral("数量"));
    EXPECT_EQ(numbers.join(u','), QString::fromUtf8(c.numbers)) << c.numbers;
  }
  // The rows of a prepared query can be edited as those of its text.
  query->bind(1, QStringLiteral("K3"));
  // No row is dated 2030 or later, so K3 is the only row and the current one for the edit.
  query->bind(2, QDate(2030, 1, 1));
  ASSERT_TRUE(rs.open(*query));
  ASSERT_TRUE(rs.setField(QStringLiteral("数量"), 30));
  ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
  EXPECT_EQ(scalar(other, QStringLiteral("SELECT 数量 FROM 物品 WHERE 编号='K3'")),
            QStringLiteral("30"));
  db::Connection another;
  ASSERT_TRUE(another.open(path, "secret"));
  // The query was prepared on conn. A recordset of another connection refuses it, even though both
  // have the same database open.
  db::Recordset elsewhere(&another);
  EXPECT_FALSE(elsewhere.open(*query));
  EXPECT_FALSE(elsewhere.lastError().isEmpty());
}

// Texts of every encoded width, one after another through the same statement (a long one
// before a short one), are stored in Qt's UTF-8 and found as their literals are.
TEST_F(PreparedStatement, TextsOfEveryWidthAreStoredAndFoundAsTheirLiterals) {
  const QString texts[] = {
      QStringLiteral("ab"),
      QStringLiteral("aé中文字符"),
      QStringLiteral("é"),
      QString::fromUtf8("\xF0\x9F\x98\x80x"),  // outside the basic plane: a surrogate pair
      QString(QChar(0xD800)) + u'z',               // a stray surrogate
      QStringLiteral(""),
      QString(QChar(0x7FF)) + QChar(0x800) + QChar(0xFFFF),
  };
  auto stored = [&] {
    // hex() compares the stored bytes themselves, so no decoding on the way back can hide a
    // difference.
    return scalar(other, QStringLiteral("SELECT group_concat(hex(备注), '|') FROM 物品"));
  };
  auto insert = conn.prepare(QStringLiteral("insert into 物品 (备注) values (?)"));
  auto find = conn.prepare(QStringLiteral("select * from 物品 where 备注 = ?"));
  ASSERT_TRUE(insert && find);
  db::Recordset rs(&conn);
  for (const QString& t : texts) {
    SCOPED_TRACE(t.toStdString());
    ASSERT_TRUE(conn.execute(QStringLiteral("delete from 物品")));
    // The text goes between the quotes unescaped, so an entry added to texts must not contain a
    // single quote.
    ASSERT_TRUE(conn.execute(QStringLiteral("insert into 物品 (备注) values ('%1')").arg(t)));
    const QString by_literal = stored();
    // The literal's result is itself checked against Qt's encoding. Otherwise both ways could be
    // wrong alike and still agree.
    EXPECT_EQ(by_literal, QString::fromLatin1(t.toUtf8().toHex().toUpper()));
    ASSERT_TRUE(conn.execute(QStringLiteral("delete from 物品")));
    ASSERT_TRUE(insert->bind(1, t));
    ASSERT_TRUE(insert->execute()) << insert->lastError().toStdString();
    EXPECT_EQ(stored(), by_literal);
    ASSERT_TRUE(find->bind(1, t));
    ASSERT_TRUE(rs.open(*find)) << rs.lastError().toStdString();
    EXPECT_FALSE(rs.eof());
  }
}

}  // namespace
