// Whole-number arithmetic and counts at the edges of their range: Jet's overflow error, never a
// wrapped number or a trap.
#include <gtest/gtest.h>

#include "platform/db/dialect_fixture.h"

using dialect_test::RawDb;

namespace {

// The operands here do not fit the whole number, count or date the function needs. The query must
// fail with an error naming that function, not return a clipped or wrapped value.
TEST(DialectOverflow, OutOfRangeOperandsAndCountsFailAsOverflow) {
  RawDb db;
  struct Case {
    const char* expr;
    const char* fn;  // the function named in the error
  };
  // The lowest 64-bit number is written as a subtraction because its digits without the sign
  // exceed the 64-bit range. Divided by -1 it would give 9223372036854775808, one more than fits.
  // The count 3e9 is past 2147483647, which the next test shows Left accepting.
  const Case cases[] = {
      {"1e19 \\ -1", "\\"},
      {"1e19 mod -1", "Mod"},
      {"1e19 \\ 2", "\\"},
      {"-1e19 \\ 3", "\\"},
      {"(-9223372036854775807 - 1) \\ -1", "\\"},
      {"5 \\ 1e300", "\\"},
      {"Left('abc', 1e20)", "Left"},
      {"Right('abc', 3e9)", "Right"},
      {"Mid('abc', 1, 1e20)", "Mid"},
      {"Mid('abc', 1e20)", "Mid"},
      {"Space(1e12)", "Space"},
      {"String(1e12, 'x')", "String"},
      {"Chr(1e30)", "Chr"},
      {"InStrRev('abc', 'b', 1e20)", "InStrRev"},
      {"DateAdd('d', 1e20, #2015-03-07#)", "DateAdd"},
      {"DateAdd('yyyy', -1e10, #2015-03-07#)", "DateAdd"},
      {"DateSerial(1e19, 1, 1)", "DateSerial"},
      {"DateSerial(2015, 1e10, 1)", "DateSerial"},
      {"DateSerial(2015, 1, -1e19)", "DateSerial"},
      {"TimeSerial(1e19, 0, 0)", "TimeSerial"},
      {"TimeSerial(0, 0, -1e30)", "TimeSerial"},
      {"Format(1e10, 'dddd')", "Format"},
      {"Format(1e10, 'ddd')", "Format"},
      {"Format(1e10, 'yyyy-mm-dd')", "Format"},
      {"Format(-1e7, 'Long Date')", "Format"},
      {"Format(2958466, 'yyyy')", "Format"},  // the day after 9999-12-31
  };
  for (const Case& c : cases) {
    const auto r = db.run(QStringLiteral("select ") + QString::fromUtf8(c.expr));
    EXPECT_FALSE(r.ok) << c.expr << " gave "
                       << (r.rows.empty() ? "" : r.rows[0][0].toString().toStdString());
    EXPECT_TRUE(r.error.contains(QStringLiteral("%1 溢出").arg(QString::fromUtf8(c.fn))))
        << c.expr << ": " << r.error.toStdString();
  }
}

// Operands are rounded to whole numbers, halves to the even neighbour, before the division, and
// the quotient is then cut toward zero. So 7.5 becomes 8 and gives 4, while 6.5 becomes 6 and
// gives 3.
TEST(DialectOverflow, WholeNumberOperatorsRoundTheirOperandsFirst) {
  RawDb db;
  struct Case {
    const char* expr;
    qint64 expected;
  };
  // The lowest 64-bit number mod -1 is 0 although the matching division overflows, so the two
  // operators need different handling. DateSerial counts 32767 days on from 2014-12-31 and reaches
  // 2104-09-17, hence day 17; TimeSerial rounds 1.5 hours to 2.
  const Case cases[] = {
      {"7.6 \\ 2", 4},  // 8 \ 2
      {"7.4 \\ 2", 3},
      {"7.5 \\ 2", 4},  // half to even: 8
      {"6.5 \\ 2", 3},  // half to even: 6
      {"-7.6 \\ 2", -4},
      {"7.6 mod 3", 2},
      {"8 mod 2.5", 0},  // 8 mod 2
      {"-7 mod 3", -1},
      {"(-9223372036854775807 - 1) mod -1", 0},
      {"9223372036854775807 \\ 1", 9223372036854775807LL},
      {"DatePart('yyyy', DateAdd('yyyy', 100, #2015-03-07#))", 2115},
      {"Len(Left('abc', 2147483647))", 3},
      {"Day(DateSerial(2015, 1, 32767))", 17},
      {"Hour(TimeSerial(1.5, 0, 0))", 2},
  };
  for (const Case& c : cases) {
    const auto r = db.run(QStringLiteral("select ") + QString::fromUtf8(c.expr));
    ASSERT_TRUE(r.ok) << c.expr << ": " << r.error.toStdString();
    EXPECT_EQ(r.rows.at(0).at(0).toLongLong(), c.expected) << c.expr;
  }
}

// The operands come from a stored row instead of constants, so the overflow appears only as rows
// are read. It must fail the query whether the expression is selected or used as a filter.
TEST(DialectOverflow, AStoredRowOutOfRangeFailsTheQueryItAppearsIn) {
  RawDb db;
  db.ok(
      QStringLiteral("Create Table 固定资产 ([ID] integer identity(1,1),[资产单价] money,"
                     "[资产数量] money)"));
  db.ok(QStringLiteral("insert into 固定资产 (资产单价,资产数量) values (1e19,-1)"));
  for (const char* q :
       {"select 资产单价 \\ 资产数量 from 固定资产", "select 资产单价 mod 资产数量 from 固定资产",
        "select ID from 固定资产 where 资产单价 \\ 资产数量 > 0"}) {
    const auto r = db.run(QString::fromUtf8(q));
    EXPECT_FALSE(r.ok) << q;
    EXPECT_TRUE(r.error.contains(QStringLiteral("溢出"))) << q << ": " << r.error.toStdString();
  }
}

}  // namespace

namespace {

QString repeated(const char* piece, int n) {
  QString out;
  for (int i = 0; i < n; ++i) out += QLatin1String(piece);
  return out;
}

// Input nested this deeply must end in an error text and not exhaust the stack. The chain of
// additions has no parentheses, but grouping from the left still makes its expression tree one
// level deeper per operator.
TEST(DialectNesting, DeeplyNestedStatementsAreRefusedWithAClearError) {
  RawDb db;
  struct Case {
    const char* name;
    QString sql;
  };
  const Case cases[] = {
      {"4,000 parentheses", "select " + repeated("(", 4000) + "1" + repeated(")", 4000)},
      {"50,000 unary minus", "select " + repeated("-", 50000) + "1"},
      {"50,000 NOT", "select 1 where " + repeated("not ", 50000) + "1=1"},
      {"20,000 additions", "select 1" + repeated("+1", 20000)},
      {"5,000 nested calls", "select " + repeated("Abs(", 5000) + "1" + repeated(")", 5000)},
      {"3,000 nested sub-selects",
       repeated("select * from (", 3000) + "select 1 as x" + repeated(")", 3000)},
      {"3,000 parenthesised sources",
       "select * from " + repeated("(", 3000) + "t" + repeated(")", 3000)},
  };
  // No statement here creates the table t, so the last case must be refused for its nesting before
  // the missing table is reported.
  for (const Case& c : cases) {
    const auto r = db.run(c.sql);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_TRUE(r.error.contains(QStringLiteral("查询过于复杂")))
        << c.name << ": " << r.error.toStdString();
  }
  // Nesting as deep as real statements go still works.
  EXPECT_EQ(db.value("select " + repeated("(", 150) + "1" + repeated(")", 150)).toInt(), 1);
  // Forty minus signs cancel out to 1. In SQLite's own syntax two of them in a row start a
  // comment, so this also shows that they are read as operators.
  EXPECT_EQ(db.value("select " + repeated("-", 40) + "1").toInt(), 1);
  EXPECT_EQ(db.value("select 0" + repeated("+1", 40)).toInt(), 40);
  // Long chains of AND and OR, as a search over many values builds them.
  EXPECT_EQ(db.value("select 1 where 1=0" + repeated(" or 1=0", 300) + " or 1=1").toInt(), 1);
  // Only the last term is false, so a chain cut short would return a row.
  EXPECT_EQ(db.run("select 1 where 1=1" + repeated(" and 1=1", 300) + " and 1=0").rows.size(), 0u);
}

}  // namespace

namespace {

// A date is its day number in arithmetic; before 1899-12-30 the time of day still counts away
// from zero (1899-12-29 06:00 is -1.25), as Jet's serial does.
TEST(DialectDates, DatesBeforeTheZeroDayWithATimeAsNumbers) {
  // The stored row lets a column be compared with a literal of the same moment. With a single row
  // in d, a select gives one value even when its expression reads no column.
  RawDb db;
  db.ok("Create Table d ([ID] integer identity(1,1),[日期] datetime)");
  db.ok("insert into d (日期) values (#1899-12-29 06:00:00#)");
  struct Case {
    const char* expr;
    double expected;
  };
  // The day part is negative and the time is added away from zero: 1899-12-28 18:00 is day -2 with
  // 0.75, so -2.75. Adding 1 to -1.25 gives -0.25, which as a date is 06:00 on day zero and so
  // reads back as 0.25. Int goes down to -2, while Fix cuts to -1.
  const Case cases[] = {
      {"CDbl(#1899-12-29 06:00:00#)", -1.25},
      {"CDbl(#1899-12-28 18:00:00#)", -2.75},
      {"CDbl(日期)", -1.25},
      {"日期 * 1", -1.25},
      {"日期 / 1", -1.25},
      {"-日期", 1.25},
      {"日期 - #1899-12-30#", -1.25},
      {"CDbl(日期 + 1)", 0.25},
      {"Int(日期)", -2},
      {"Fix(CDbl(日期))", -1},
  };
  for (const Case& c : cases) {
    const QVariant v = db.value(QStringLiteral("select %1 from d").arg(QString::fromUtf8(c.expr)));
    // Exact comparison works because quarters have an exact binary form.
    EXPECT_EQ(v.toDouble(), c.expected) << c.expr;
  }
}

}  // namespace
