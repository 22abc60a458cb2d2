// The Jet dialect against a real SQLite database: each case is a Jet statement and what Jet
// gives for it.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "platform/db/dialect.h"
#include "platform/db/dialect_fixture.h"
#include "platform/db/values.h"

#include <QRegularExpression>

using dialect_test::RawDb;
using dialect_test::Result;

namespace {

// Gives the current local day in the stored date form, with the time at midnight, which is what
// Date() must yield; Now() carries a time of day and needs its own check.
QString today() {
  return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

// Googletest builds a new fixture object for each test, so row ids and contents do not carry over
// from one test to the next, and each starts with the three tables empty.
class Dialect : public ::testing::Test {
 protected:
  // The tables are created with Jet statements, not SQLite ones, because the declared types drive
  // the rest: DATETIME, bit and money columns each get their own handling when a literal is
  // compared with them or written into them.
  void SetUp() override {
    db.ok(
        QStringLiteral("Create Table 进销主表 ([id] integer identity(1,1),[单号] text(15),[日期] "
                       "DATETIME,[备注] text(250))"));
    db.ok(
        QStringLiteral("Create Table 资产 ([ID] integer identity(1,1),[资产编号] "
                       "Text(50),[清理标志] bit,[审核] bit,"
                       "[是否归还] bit,[数量] integer,[单价] float)"));
    db.ok(
        QStringLiteral("Create table 商品 ([id] integer identity(1,1),[编号] text(10),[均价] "
                       "money,[库存] money)"));
  }
  RawDb db;
};

// ---- dates ----

TEST_F(Dialect, DatesAreStoredInFullFormWhateverFormTheyAreWrittenIn) {
  struct Case {
    const char* jet;
    // A null pointer means that the column must hold Null, which is kept apart from empty text.
    const char* stored;
  };
  // The spellings differ but must meet in one form. '2015-3-7 8:05' gains its zeros and seconds
  // and becomes 2015-03-07 08:05:00, #3/7/2015# is read month first, and an empty string becomes
  // Null.
  const Case cases[] = {
      {"insert into 进销主表 (单号,日期) values ('a',#2015-3-7#)", "2015-03-07 00:00:00"},
      {"insert into 进销主表 (单号,日期) values ('b',#2015-03-07 08:05:00#)",
       "2015-03-07 08:05:00"},
      {"insert into 进销主表 (单号,日期) values ('c','2015-3-7')", "2015-03-07 00:00:00"},
      {"insert into 进销主表 (单号,日期) values ('d','2015-3-7 8:05')", "2015-03-07 08:05:00"},
      {"insert into 进销主表 (单号,日期) values ('e',#3/7/2015#)", "2015-03-07 00:00:00"},
      {"insert into 进销主表 (单号,日期) values ('f','1899-12-30')", "1899-12-30 00:00:00"},
      {"insert into 进销主表 (单号,日期) values ('g','')", nullptr},
      {"insert into 进销主表 (单号,日期) values ('h',null)", nullptr},
      {"insert into 进销主表 (单号,日期) values ('i','2015/3/7')", "2015-03-07 00:00:00"},
  };
  for (const Case& c : cases) {
    db.ok(QString::fromUtf8(c.jet));
    // The newest row is the one just inserted, so ordering by id downwards finds it. The statement
    // uses SQLite's own limit, where Jet would say top 1.
    const QVariant v = db.raw(QStringLiteral("select 日期 from 进销主表 order by id desc limit 1"))
                           .rows.at(0)
                           .at(0);
    if (c.stored)
      EXPECT_EQ(v.toString().toStdString(), c.stored) << c.jet;
    else
      EXPECT_TRUE(v.isNull()) << c.jet;
  }
  db.ok(QStringLiteral("update 进销主表 set 日期='2016-1-2' where 单号='a'"));
  EXPECT_EQ(db.value(QStringLiteral("select 日期 from 进销主表 where 单号='a'")).toString(),
            QStringLiteral("2016-01-02 00:00:00"));
  db.ok(QStringLiteral("update 进销主表 set 日期=#2016-1-2 23:59:59# where 单号='a'"));
  EXPECT_EQ(db.value(QStringLiteral("select 日期 from 进销主表 where 单号='a'")).toString(),
            QStringLiteral("2016-01-02 23:59:59"));
  // A non-literal written into a date column is normalised too.
  db.ok(QStringLiteral("update 进销主表 set 日期=备注 where 单号='a'"));
  // SQLite works out every right-hand side from the row as it was, so this statement puts the old
  // Null 备注 into 日期. Only the next update sees the new text, and that is the one the check of
  // 2017-05-06 rests on.
  db.ok(QStringLiteral("update 进销主表 set 备注='2017-5-6', 日期=备注 where 单号='b'"));
  db.ok(QStringLiteral("update 进销主表 set 日期=备注 where 单号='b'"));
  EXPECT_EQ(db.value(QStringLiteral("select 日期 from 进销主表 where 单号='b'")).toString(),
            QStringLiteral("2017-05-06 00:00:00"));
  // Text that is no date is refused, as Jet refuses it.
  EXPECT_FALSE(
      db.run(QStringLiteral("insert into 进销主表 (单号,日期) values ('x','next week')")).ok);
  // Row b has the text 'b' in 单号, so the failure can only show up from the row's value and not
  // from a literal in the statement.
  EXPECT_FALSE(db.run(QStringLiteral("update 进销主表 set 日期=单号 where 单号='b'")).ok);
  // The literal has the right shape but names a day that does not exist. It must fail even in a
  // condition of a select, rather than quietly match no row.
  EXPECT_FALSE(db.run(QStringLiteral("select * from 进销主表 where 日期=#2015-2-30#")).ok);
}

// Zero-padded, year-first text sorts in time order, but only when both sides have that form.
// Compared as plain text, '2015-3-7' would come after '2015-10-1' because '3' is greater than '1',
// so literals in conditions need the same normalising as stored values.
TEST_F(Dialect, DatesCompareAndSortInTimeOrder) {
  db.ok(QStringLiteral("insert into 进销主表 (单号,日期) values ('a','2015-3-7')"));
  db.ok(QStringLiteral("insert into 进销主表 (单号,日期) values ('b',#2015-10-1#)"));
  db.ok(QStringLiteral("insert into 进销主表 (单号,日期) values ('c','2015-03-07 08:05:00')"));
  db.ok(QStringLiteral("insert into 进销主表 (单号,日期) values ('d',#2014-12-31#)"));
  struct Case {
    const char* where;
    const char* expected;  // 单号 in id order
  };
  // A date without a time means midnight. Row c, at 08:05 on 7 March, therefore does not equal
  // #2015-3-7#, is greater than it, and falls outside a between that ends on '2015-3-7'. Several
  // cases leave out the blank after the closing #, which must still end the literal.
  const Case cases[] = {
      {"日期=#2015-3-7#", "a"},
      {"日期='2015-3-7'", "a"},
      {"日期='2015-03-07'", "a"},
      {"日期=#2015-03-07 08:05:00#", "c"},
      {"日期<'2015-3-7'", "d"},
      {"日期>'2015-3-7'", "bc"},
      {"日期<=#2015-3-7#", "ad"},
      {"日期>=#2015-3-7 8:05#", "bc"},
      {"日期<>'2015-3-7'", "bcd"},
      {"日期 between '2015-1-1' and '2015-3-7'", "a"},
      {"日期 between #2015-3-1# and #2015-9-30#", "ac"},
      {"日期 not between #2015-3-1# and #2015-9-30#", "bd"},
      {"日期 between #2015-3-1#and #2015-12-31#", "abc"},
      {"日期 in ('2015-3-7', #2014-12-31#)", "ad"},
      {"'2015-3-7'=日期", "a"},
      {"#2015-10-1#<=日期", "b"},
      {"日期>#2015-3-7#and 单号<>'b'", "c"},
      {"日期 < Date()", "abcd"},
      {"DateAdd('yyyy', 1, 日期) > #2016-3-7#", "bc"},
      {"日期 + 1 = #2015-3-8#", "a"},
      {"日期 - 1 = #2015-3-6#", "a"},
      {"Year(日期)=2015 and Month(日期)=3 and Day(日期)=7", "ac"},
  };
  for (const Case& c : cases) {
    // The matching 单号 values are joined into one string, so the order by id is needed for a fixed
    // result such as "bcd".
    const Result r = db.ok(QStringLiteral("select 单号 from 进销主表 where ") +
                           QString::fromUtf8(c.where) + QStringLiteral(" order by id"));
    QString got;
    for (const auto& row : r.rows) got += row[0].toString();
    EXPECT_EQ(got.toStdString(), c.expected) << c.where;
  }
  // Row d is from 2014, a and c share a day but a is at midnight, and b is from October, which
  // gives dacb.
  const Result sorted = db.ok(QStringLiteral("select 单号 from 进销主表 order by 日期"));
  QString order;
  for (const auto& row : sorted.rows) order += row[0].toString();
  EXPECT_EQ(order, QStringLiteral("dacb"));
}

// DateAdd clamps to the end of a shorter month: 2016-2-29 plus a year is 2017-02-28, and 2015-1-31
// plus a month is 2015-02-28. DateDiff counts the boundaries crossed, not the full units elapsed:
// from 23:00 to 01:00 the next day is one day, and from 31 December to 1 January is one year.
// DateSerial carries an overflow on, so month 14 of 2015 is February 2016.
TEST_F(Dialect, DateFunctionsAndArithmetic) {
  struct Case {
    const char* expr;
    // An empty QVariant stands for Null. Other values are compared as text, so the integer 3 here
    // matches a result that prints as 3.
    QVariant expected;
  };
  // In Format an m means the month, but minutes after an h: 'yyyy-m' gives 2015-3 while 'hh:mm'
  // gives 08:05. In DateAdd and DateDiff minutes are 'n'. For 'y q ww w', 7 March 2015 is day
  // 31+28+7=66 of the year, in quarter 1 and week 10, and a Saturday is 7 because the week is
  // counted from Sunday as 1.
  const Case cases[] = {
      {"DateAdd('yyyy', 1, #2016-2-29#)", "2017-02-28 00:00:00"},
      {"DateAdd('YYYY', 4, #2016-2-29#)", "2020-02-29 00:00:00"},
      {"DateAdd('m', 1, #2015-1-31#)", "2015-02-28 00:00:00"},
      {"DateAdd('d', -1, #2015-3-1#)", "2015-02-28 00:00:00"},
      {"DateAdd('q', 1, #2015-3-7#)", "2015-06-07 00:00:00"},
      {"DateAdd('ww', 2, #2015-3-7#)", "2015-03-21 00:00:00"},
      {"DateAdd('h', 25, #2015-3-7#)", "2015-03-08 01:00:00"},
      {"DateAdd('n', 90, #2015-3-7#)", "2015-03-07 01:30:00"},
      {"DateAdd('s', 61, #2015-3-7#)", "2015-03-07 00:01:01"},
      {"DateAdd('yyyy', null, #2015-3-7#)", QVariant()},
      {"DateDiff('d', #2015-3-7#, #2015-3-10#)", 3},
      {"DateDiff('d', #2015-3-7 23:00#, #2015-3-8 01:00#)", 1},
      {"DateDiff('m', #2015-1-31#, #2015-2-1#)", 1},
      {"DateDiff('yyyy', #2015-12-31#, #2016-1-1#)", 1},
      {"DateDiff('q', #2015-3-31#, #2015-4-1#)", 1},
      {"DateDiff('h', #2015-3-7#, #2015-3-8#)", 24},
      {"DateDiff('n', #2015-3-7#, #2015-3-7 1:30#)", 90},
      {"DateDiff('s', #2015-3-7#, #2015-3-7 0:01#)", 60},
      {"DateDiff('w', #2015-3-1#, #2015-3-16#)", 2},
      {"DateDiff('d', #2015-3-10#, #2015-3-7#)", -3},
      {"DatePart('q', #2015-8-1#)", 3},
      {"DateSerial(2015, 14, 1)", "2016-02-01 00:00:00"},
      {"#2015-3-7# + 30", "2015-04-06 00:00:00"},
      {"#2015-3-7# - #2015-3-1#", 6},
      {"Weekday(#2015-3-7#)", 7},
      {"Hour(#2015-3-7 8:05:09#) & ':' & Minute(#2015-3-7 8:05:09#) & ':' & Second(#2015-3-7 "
       "8:05:09#)",
       "8:5:9"},
      {"CDate('2015-3-7')", "2015-03-07 00:00:00"},
      {"Year(#1899-12-30#)", 1899},
      {"Year(null)", QVariant()},
      {"Format(#2015-3-7 8:05:09#, 'yyyy-mm-dd')", "2015-03-07"},
      {"Format(#2015-3-7 8:05:09#, 'yyyy年m月d日')", "2015年3月7日"},
      {"Format(#2015-3-7 8:05:09#, 'hh:nn:ss')", "08:05:09"},
      {"Format(#2015-3-7 8:05:09#, 'yyyymmdd')", "20150307"},
      {"Format(#2015-3-7#, 'yyyy-m')", "2015-3"},
      {"Format(#2015-3-7 8:05:09#, 'hh:mm')", "08:05"},
      {"Format(#2015-3-7#, 'Short Date')", "2015-3-7"},
      {"Format(#2015-3-7#, 'Long Date')", "2015年3月7日"},
      {"Format(#2015-3-7 8:05:09#, 'dddd h:m')", "星期六 8:5"},
      {"Format(#2015-3-7#, 'y q ww w')", "66 1 10 7"},
      {"Format(#2015-3-7#, 'yy/mmm/dd')", "15-3月-07"},
      {"Format(#2015-3-7 8:05:09#, '\"at\" h\\h')", "at 8h"},
      {"Format(42070, 'dddd')", "星期六"},  // a number in a date format is a date serial
      {"Format(2958465, 'yyyy-mm-dd')", "9999-12-31"},
      {"Format(-657434, 'yyyy-mm-dd')", "0100-01-01"},
      {"CStr(#2015-3-7#)", "2015-3-7"},
      {"CStr(#2015-3-7 8:05:00#)", "2015-3-7 8:05:00"},
      {"'日期：' & #2015-3-7#", "日期：2015-3-7"},
  };
  for (const Case& c : cases) {
    // A select without a from clause evaluates the expression once, so no table or row is
    // involved.
    const QVariant v = db.value(QStringLiteral("select ") + QString::fromUtf8(c.expr));
    if (c.expected.isNull())
      EXPECT_TRUE(v.isNull()) << c.expr;
    else
      EXPECT_EQ(v.toString().toStdString(), c.expected.toString().toStdString()) << c.expr;
  }
  EXPECT_EQ(db.value(QStringLiteral("select Date()")).toString(), today());
  const QDateTime now = db::parse_stored_date(db.value(QStringLiteral("select Now()")));
  // The statement and the test read the clock at different moments, so a few seconds of difference
  // are allowed in either direction.
  EXPECT_LE(std::abs(now.secsTo(QDateTime::currentDateTime())), 5);
  EXPECT_EQ(db.value(QStringLiteral("select Format(Date(),'yyyy-mm-dd')")).toString(),
            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

TEST_F(Dialect, DueAssetsByDateAddOnColumns) {
  db.ok(
      QStringLiteral("Create Table [固定资产] ([ID] integer identity(1,1),[资产编号] "
                     "Text(50),[出厂日期] DATETIME,[预计使用年限] integer,[清理标志] bit)"));
  // The four rows differ in one respect each. 'old' falls due in 2005, 'new' only in 2500, 'gone'
  // is due but flagged yes in 清理标志, and 'nodate' has no date to add to.
  db.ok(
      QStringLiteral("insert into 固定资产 (资产编号,出厂日期,预计使用年限,清理标志) values "
                     "('old',#2000-1-1#,5,no)"));
  db.ok(
      QStringLiteral("insert into 固定资产 (资产编号,出厂日期,预计使用年限,清理标志) values "
                     "('new','2000-1-1',500,no)"));
  db.ok(
      QStringLiteral("insert into 固定资产 (资产编号,出厂日期,预计使用年限,清理标志) values "
                     "('gone',#2000-1-1#,5,yes)"));
  db.ok(
      QStringLiteral("insert into 固定资产 (资产编号,出厂日期,预计使用年限,清理标志) values "
                     "('nodate',null,5,no)"));
  // Both the count of years and the start date come from columns here, so DateAdd has to work row
  // by row. For 'nodate' it gives Null, and a comparison with Null is not true, so that row drops
  // out without a condition of its own.
  const Result r =
      db.ok(QStringLiteral("select * From [固定资产] where "
                           "DateAdd('YYYY',[预计使用年限],[出厂日期])<Date() and [清理标志]=no"));
  // A wrong row count must stop the test here, because the next line indexes the first row.
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0][1].toString(), QStringLiteral("old"));
}

// ---- yes/no ----

TEST_F(Dialect, YesNoIsStoredAsMinusOneOrZeroAndComparesWithEverySpelling) {
  // Any nonzero number counts as true, so 2 is stored as -1 just as 1 is.
  const char* const truths[] = {"yes", "true", "1", "-1", "on", "'yes'", "2"};
  // Null is on this list because a yes/no column has two states only: writing Null stores 0.
  const char* const falses[] = {"no", "false", "0", "off", "'no'", "null"};
  for (const char* t : truths) {
    // The spelling is pasted in without quotes, so yes arrives as a keyword and 'yes', which
    // brings its own quotes, as text.
    db.ok(QStringLiteral("insert into 资产 (资产编号,清理标志) values ('t',%1)")
              .arg(QLatin1String(t)));
    // Checking the stored number matters because later conditions compare against -1 and 0; a
    // stored 1 or 2 would look true and still fail an equality.
    EXPECT_EQ(db.raw(QStringLiteral("select 清理标志 from 资产 order by id desc limit 1"))
                  .rows[0][0]
                  .toLongLong(),
              -1)
        << t;
  }
  for (const char* f : falses) {
    db.ok(QStringLiteral("insert into 资产 (资产编号,清理标志) values ('f',%1)")
              .arg(QLatin1String(f)));
    EXPECT_EQ(db.raw(QStringLiteral("select 清理标志 from 资产 order by id desc limit 1"))
                  .rows[0][0]
                  .toLongLong(),
              0)
        << f;
  }
  // An unset yes/no column is false.
  db.ok(QStringLiteral("insert into 资产 (资产编号) values ('unset')"));
  EXPECT_EQ(db.value(QStringLiteral("select 审核 from 资产 where 资产编号='unset'")).toLongLong(),
            0);

  // The extra one is the 'unset' row, whose 清理标志 was never written and so counts as false. That
  // makes 7 true rows and 6+1=7 false ones.
  const int n_true = int(std::size(truths)), n_false = int(std::size(falses)) + 1;
  // A plain SQLite comparison of a stored -1 with 1 would be false, so a literal has to be turned
  // into the column's own form wherever it stands: on the left, on the right or inside an in list.
  // The bare column and its negation must work as conditions too.
  const std::pair<const char*, int> conditions[] = {
      {"清理标志=yes", n_true},    {"清理标志=true", n_true}, {"清理标志=1", n_true},
      {"清理标志=-1", n_true},     {"清理标志<>no", n_true},  {"清理标志", n_true},
      {"1=清理标志", n_true},      {"清理标志=no", n_false},  {"清理标志=0", n_false},
      {"清理标志=false", n_false}, {"not 清理标志", n_false}, {"清理标志 in (1)", n_true},
  };
  for (const auto& [cond, count] : conditions)
    EXPECT_EQ(
        db.value(QStringLiteral("select count(*) from 资产 where %1").arg(QString::fromUtf8(cond)))
            .toInt(),
        count)
        << cond;

  db.ok(QStringLiteral("update 资产 set 审核=1, 是否归还=yes where 资产编号='unset'"));
  EXPECT_EQ(db.value(QStringLiteral("select 审核 from 资产 where 资产编号='unset'")).toLongLong(),
            -1);
  EXPECT_EQ(
      db.value(QStringLiteral("select 是否归还 from 资产 where 资产编号='unset'")).toLongLong(),
      -1);
  // 是否归还 was set on the 'unset' row alone, so all the others, 7+7-1=13, still hold the default 0.
  EXPECT_EQ(db.value(QStringLiteral("select count(*) from 资产 where 是否归还=0")).toInt(),
            n_true + n_false - 1);
  // Copying one yes/no column to another sets 审核 on the 7 rows marked 't' whose 清理标志 is true. The
  // 'unset' row already had it from the update above, hence one more in the count.
  db.ok(QStringLiteral("update 资产 set 审核=清理标志 where 资产编号='t'"));
  EXPECT_EQ(db.value(QStringLiteral("select count(*) from 资产 where 审核=yes")).toInt(),
            n_true + 1);
  // Text that spells neither yes nor no fails the update instead of being stored as false.
  EXPECT_FALSE(db.run(QStringLiteral("update 资产 set 审核='perhaps'")).ok);
}

// ---- query forms ----

class DialectQueries : public ::testing::Test {
 protected:
  // The rows are chosen for the cases that follow. 'OFFICE' matches the department 'Office' only
  // when case is ignored, 李四 has a Null 备注, and 张三 has two loans while the others have none.
  void SetUp() override {
    // The order of the inserts fixes the identity values, which the tests rely on: 办公室 is 1, 财务科
    // is 2 and Office is 3, and the employees are numbered 1 to 3 in the same way.
    for (const char* s : {
             "Create Table 部门 ([ID] integer identity(1,1),[部门] Text(255),[上级] integer)",
             "Create Table 员工 ([ID] integer identity(1,1),[姓名] Text(50),[部门] "
             "Text(255),[备注] Memo)",
             "Create Table 借出 ([ID] integer identity(1,1),[姓名] Text(50),[数量] integer)",
             "insert into 部门 (部门,上级) values ('办公室',0)",
             "insert into 部门 (部门,上级) values ('财务科',1)",
             "insert into 部门 (部门,上级) values ('Office',0)",
             "insert into 员工 (姓名,部门,备注) values ('张三','办公室','O''Brien')",
             "insert into 员工 (姓名,部门,备注) values ('李四','财务科',null)",
             "insert into 员工 (姓名,部门,备注) values ('abc','OFFICE','x')",
             "insert into 借出 (姓名,数量) values ('张三',1)",
             "insert into 借出 (姓名,数量) values ('张三',2)",
         })
      db.ok(QString::fromUtf8(s));
  }
  // Runs a Jet query that must succeed and flattens one column into a string such as "1|2", so
  // rows and their order are checked in one comparison. A Null shows as NULL, which keeps it apart
  // from empty text, and a query without rows gives an empty string.
  QString column(const QString& jet, int col = 0) {
    const Result r = db.ok(jet);
    QStringList out;
    for (const auto& row : r.rows)
      out << (row.at(size_t(col)).isNull() ? QStringLiteral("NULL")
                                           : row.at(size_t(col)).toString());
    return out.join(u'|');
  }
  RawDb db;
};

TEST_F(DialectQueries, StatementForms) {
  // Only the first column is looked at, so "select Top 1 * from [部门] order by id desc" expects 3,
  // the id of the last department.
  struct Case {
    const char* jet;
    const char* expected;  // first column, rows joined by |
  };
  // The count over the nested joins comes to 4: each of the three employees finds a department,
  // then the left join doubles 张三 for his two loans and keeps the others once. With & a Null acts
  // as empty text, giving "李四-", but two Nulls joined stay Null. Text may be quoted with " as well
  // as ', and a keyword may follow a closing quote without a blank.
  const Case cases[] = {
      {"select top 2 部门 from 部门 order by id", "办公室|财务科"},
      {"select Top 1 * from [部门] order by id desc", "3"},
      {"select 姓名 from 员工 where 部门 in (select top 1 部门 from 部门 order by id)", "张三"},
      {"select distinct 姓名 from 借出", "张三"},
      {"select Distinct 姓名 from 借出 order by 姓名 asc", "张三"},
      {"select a.姓名 from 员工 as a, 部门 as b where a.部门=b.部门 and b.上级=0 order by a.id",
       "张三|abc"},
      {"select a.姓名 from 员工 a, 部门 b where a.部门=b.部门 and b.上级=1", "李四"},
      {"select b.部门 from 员工 as a inner join 部门 as b on a.部门=b.部门 where a.姓名='李四'",
       "财务科"},
      {"select a.姓名, b.数量 from 员工 as a left join 借出 as b on a.姓名=b.姓名 order by a.id, "
       "b.数量",
       "张三|张三|李四|abc"},
      {"select c.数量 from (员工 as a inner join 部门 as b on a.部门=b.部门) inner join 借出 as c "
       "on c.姓名=a.姓名 order by c.数量",
       "1|2"},
      {"select count(*) from ((员工 as a inner join 部门 as b on a.部门=b.部门) left join 借出 as "
       "c on c.姓名=a.姓名)",
       "4"},
      {"select 姓名 & '-' & 备注 from 员工 order by id", "张三-O'Brien|李四-|abc-x"},
      {"select 备注 & 备注 from 员工 where 姓名='李四'", "NULL"},
      {"select [姓名] from [员工] where [部门]='财务科'", "李四"},
      {"select 姓名 from 员工 where 姓名 like '张%'", "张三"},
      {"select 姓名 from 员工 where 姓名 like '_四'", "李四"},
      {"select 姓名 from 员工 where 姓名 like '%B%'", "abc"},
      {"select 姓名 from 员工 where 姓名 not like '%三' order by id", "李四|abc"},
      {"select 姓名, (select count(*) from 借出 where 借出.姓名=员工.姓名) from 员工 order by id",
       "张三|李四|abc"},
      {"select (select count(*) from 借出 where 借出.姓名=员工.姓名) from 员工 order by id",
       "2|0|0"},
      {"select (select top 1 部门 from 部门 order by id desc) from 员工 where id=1", "Office"},
      {"select 姓名 from 员工 where 部门='办公室'and 姓名='张三'", "张三"},
      {"select 姓名 from 员工 where 部门='xx'or 姓名='李四'", "李四"},
      {"select 姓名 from 员工 where 备注 is null", "李四"},
      {"select 姓名 from 员工 where not 备注 is null order by id", "张三|abc"},
      {"select 姓名 from 员工 where exists (select * from 借出 where 借出.姓名=员工.姓名)", "张三"},
      {"select 姓名 from 员工 where 备注='O''Brien'", "张三"},
      {"select 姓名 from 员工 where 备注=\"O'Brien\"", "张三"},
      {"select sum(数量) as 数量 from 借出 where 姓名='张三'", "3"},
      {"select 姓名, sum(数量) from 借出 group by 姓名 having sum(数量)>2", "张三"},
      {"select 部门 from 部门 where id=1 union select 部门 from 部门 where id=2 order by 部门",
       "办公室|财务科"},
      {"select 姓名 from 员工 where 姓名='张三';", "张三"},
      {"select 部门 from 部门 where 上级=0 order by 部门 desc", "办公室|Office"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(column(QString::fromUtf8(c.jet)).toStdString(), c.expected) << c.jet;
}

TEST_F(DialectQueries, TextComparesGroupsAndOrdersWithoutCase) {
  // The four rows get ids 1 to 4 in insert order: gdzclb, GDZCLB, b and A. The expected strings
  // below are mostly these ids.
  db.ok(QStringLiteral("Create Table [报表模板] ([ID] integer identity(1,1),[文件名] Text(50))"));
  db.ok(QStringLiteral("insert into [报表模板] (文件名) values ('gdzclb')"));
  db.ok(QStringLiteral("insert into [报表模板] (文件名) values ('GDZCLB')"));
  db.ok(QStringLiteral("insert into [报表模板] (文件名) values ('b')"));
  db.ok(QStringLiteral("insert into [报表模板] (文件名) values ('A')"));
  EXPECT_EQ(column(QStringLiteral("select id from [报表模板] where 文件名='GDZCLB'")),
            QStringLiteral("1|2"));
  EXPECT_EQ(column(QStringLiteral("select id from [报表模板] where 文件名 in ('Gdzclb')")),
            QStringLiteral("1|2"));
  // Only b lies between the bounds: A equals 'a' when case is ignored and so is not greater, and
  // both spellings of gdzclb come after 'C'.
  EXPECT_EQ(column(QStringLiteral("select id from [报表模板] where 文件名 > 'a' and 文件名 < 'C'")),
            QStringLiteral("3"));
  // The left side is a function result and not a column, so a case rule attached to the column
  // alone would not reach it. The next check turns the operands round for the same reason.
  EXPECT_EQ(column(QStringLiteral("select id from [报表模板] where Left(文件名,2)='GD'")),
            QStringLiteral("1|2"));
  EXPECT_EQ(column(QStringLiteral("select id from [报表模板] where 'gd' = Left(文件名,2)")),
            QStringLiteral("1|2"));
  EXPECT_EQ(column(QStringLiteral("select id from [报表模板] where 文件名 like 'GDZ%'")),
            QStringLiteral("1|2"));
  EXPECT_EQ(
      column(QStringLiteral("select count(*) from [报表模板] group by 文件名 order by 文件名")),
      QStringLiteral("1|1|2"));
  // The two spellings of gdzclb collapse into one row, and either may be the one returned, so the
  // result is lowered before it is compared.
  EXPECT_EQ(
      column(QStringLiteral("select distinct 文件名 from [报表模板] order by 文件名")).toLower(),
      QStringLiteral("a|b|gdzclb"));
  EXPECT_EQ(
      column(QStringLiteral("select 文件名 from [报表模板] where id>2 order by Left(文件名,1)")),
      QStringLiteral("A|b"));
  EXPECT_EQ(column(QStringLiteral("select id from [报表模板] where UCase(文件名)='gdzclb'")),
            QStringLiteral("1|2"));
  // Both ends belong to the range, and they match without regard to case. In byte order 'A' would
  // sort below 'a' and be lost.
  EXPECT_EQ(column(QStringLiteral("select id from [报表模板] where 文件名 between 'a' and 'B'")),
            QStringLiteral("3|4"));
  // The same rule has to hold when a function result is looked up in a list, where 'g' finds
  // GDZCLB and 'B' finds b.
  EXPECT_EQ(column(QStringLiteral("select id from [报表模板] where Left(文件名,1) in ('g', 'B')")),
            QStringLiteral("1|2|3"));
  EXPECT_EQ(column(QStringLiteral("select max(文件名) from [报表模板] where id>2")),
            QStringLiteral("b"));
}

// A column name is prefixed only when the result would otherwise contain it twice. In the first
// query ID and 姓名 occur in both tables and get their alias, while 部门, 备注 and 数量 stay bare.
TEST_F(DialectQueries, SelectStarOverAJoinNamesRepeatedColumnsByTheirAlias) {
  Result r = db.ok(
      QStringLiteral("select * from 员工 as a, 借出 as b where a.姓名=b.姓名 order by b.数量"));
  EXPECT_EQ(r.names.join(u','), QStringLiteral("a.ID,a.姓名,部门,备注,b.ID,b.姓名,数量"));
  ASSERT_EQ(r.rows.size(), 2u);
  // Column 4 is b.ID. Ordered by 数量, the second row is the second loan, whose id is 2.
  EXPECT_EQ(r.rows[1][4].toInt(), 2);
  // With only 数量 taken from b there is no clash left, so the columns from a.* lose the prefix
  // again.
  r = db.ok(
      QStringLiteral("select a.*, b.数量 from 员工 as a inner join 借出 as b on a.姓名=b.姓名"));
  EXPECT_EQ(r.names.join(u','), QStringLiteral("ID,姓名,部门,备注,数量"));
  // Without an alias the table's own name serves as the prefix.
  r = db.ok(QStringLiteral(
      "select 员工.姓名, 借出.姓名, 数量 from 员工, 借出 where 员工.姓名=借出.姓名"));
  EXPECT_EQ(r.names.join(u','), QStringLiteral("员工.姓名,借出.姓名,数量"));
  r = db.ok(QStringLiteral("select * from 员工"));
  EXPECT_EQ(r.names.join(u','), QStringLiteral("ID,姓名,部门,备注"));
  // Expressions without a name are numbered from Expr1000 upwards. A column that has an alias uses
  // up no number, so the third column is Expr1001 and not Expr1002.
  r = db.ok(QStringLiteral("select count(*), sum(数量) as 合计, max(数量) from 借出"));
  EXPECT_EQ(r.names.join(u','), QStringLiteral("Expr1000,合计,Expr1001"));
}

// The new table has to keep the declared kinds and not just the values. Without them a date or
// yes/no column in the copy would be treated as plain text or a plain number by later statements.
TEST_F(DialectQueries, SelectIntoMakesATableWithTheSourceKindsAndRows) {
  db.ok(
      QStringLiteral("Create Table 源 ([ID] integer identity(1,1),[名] Text(20),[日] DATETIME,[钱] "
                     "money,[是] bit)"));
  db.ok(QStringLiteral("insert into 源 (名,日,钱,是) values ('x',#2015-3-7#,1.23456,yes)"));
  const Result r = db.ok(QStringLiteral("select 名, 日, 钱, 是, 钱*2 as 双 into 新表 from 源"));
  EXPECT_EQ(r.translation.kind, db::Translation::Kind::SelectInto);
  const auto cols = db.columns(QStringLiteral("新表"));
  // The columns are read through a dereference below, so the test must stop here if the new table
  // is not known.
  ASSERT_TRUE(cols);
  ASSERT_EQ(cols->size(), 5u);
  EXPECT_EQ((*cols)[0].kind, db::ColumnKind::Text);
  EXPECT_EQ((*cols)[0].text_length, 20);
  EXPECT_EQ((*cols)[1].kind, db::ColumnKind::Date);
  EXPECT_EQ((*cols)[2].kind, db::ColumnKind::Currency);
  EXPECT_EQ((*cols)[3].kind, db::ColumnKind::YesNo);
  // Each part of the text shows that its kind survived: the date prints in its short form, the
  // money value 1.23456 was rounded to four decimals, and yes reads back as -1.
  EXPECT_EQ(column(QStringLiteral("select 名 & '|' & 日 & '|' & 钱 & '|' & 是 from 新表")),
            QStringLiteral("x|2015-3-7|1.2346|-1"));
  // The target table exists by now, so a second select into it is refused instead of replacing or
  // extending it.
  EXPECT_FALSE(db.run(QStringLiteral("select 名 into 新表 from 源")).ok);
}

TEST_F(DialectQueries, ExposedRowidsForEditableQueries) {
  db::TranslateOptions opt;
  // With this option the row ids of the source tables are added behind the columns the query asked
  // for, so a caller can tell which stored row each result row came from.
  opt.expose_rowids = true;
  Result r = db.ok(QStringLiteral("select a.姓名, b.数量 from 员工 as a inner join 借出 as b on "
                                  "a.姓名=b.姓名 order by b.数量"),
                   opt);
  // The two requested columns take positions 0 and 1, so the row ids follow at 2 and 3, in the
  // order in which the tables are joined.
  EXPECT_EQ(r.translation.visible_columns, 2);
  ASSERT_EQ(r.translation.rowids.size(), 2);
  EXPECT_EQ(r.translation.rowids[0].table, QStringLiteral("员工"));
  EXPECT_EQ(r.translation.rowids[0].alias, QStringLiteral("a"));
  EXPECT_EQ(r.translation.rowids[0].result_column, 2);
  EXPECT_EQ(r.translation.rowids[1].table, QStringLiteral("借出"));
  EXPECT_EQ(r.translation.rowids[1].result_column, 3);
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[1][2].toInt(), 1);  // 员工 张三
  EXPECT_EQ(r.rows[1][3].toInt(), 2);  // the second loan
  // The star expands to four columns, which moves the single row id to position 4. visible_columns
  // has to count the expanded columns for a caller to find where the hidden ones begin.
  r = db.ok(QStringLiteral("select * from 员工 where id=2"), opt);
  EXPECT_EQ(r.translation.visible_columns, 4);
  ASSERT_EQ(r.translation.rowids.size(), 1);
  EXPECT_EQ(r.rows[0][4].toInt(), 2);
  // In these forms a result row can stand for several stored rows, or for rows of different
  // tables, so there is no single row to point to. The query still succeeds, but its list of row
  // ids is empty.
  for (const char* s : {"select distinct 姓名 from 借出", "select count(*) from 借出",
                        "select 姓名, sum(数量) from 借出 group by 姓名",
                        "select 姓名 from 员工 union select 姓名 from 借出"}) {
    r = db.ok(QString::fromUtf8(s), opt);
    EXPECT_TRUE(r.translation.rowids.isEmpty()) << s;
  }
}

TEST_F(DialectQueries, IdentityOfTheLastInsert) {
  // The fixture has already put three departments in, so this one receives id 4.
  db.ok(QStringLiteral("insert into 部门 (部门,上级) values ('新',0)"));
  const Result r = db.ok(QStringLiteral("select @@identity"));
  EXPECT_EQ(r.translation.kind, db::Translation::Kind::Identity);
  EXPECT_EQ(r.rows.at(0).at(0).toInt(), 4);
}

// ---- functions ----

TEST(DialectFunctions, JetFunctionsGiveJetResults) {
  // The expressions use no table, so a bare database is enough and the fixtures with their data
  // are not needed.
  RawDb db;
  struct Case {
    const char* expr;
    QVariant expected;  // null: Null
  };
  // CInt and Round send a half to the even neighbour: 2.5 gives 2, 3.5 gives 4, and 2.345 to two
  // places gives 2.34. Format sends it away from zero, so -1.005 prints as -1.01. Int goes down
  // and Fix goes towards zero, so -2.5 gives -3 and -2. Negation binds more loosely than ^, which
  // makes -2 ^ 2 equal -4. True is -1, and division by zero is Null, not an error.
  const Case cases[] = {
      {"IIf(1>2, 'a', 'b')", "b"},
      {"IIf(null, 'a', 'b')", "b"},
      {"IIf(1=1, 1, 1/0)", 1},
      {"Len('固定资产')", 4},
      {"Len(12.5)", 4},
      {"Len(null)", QVariant()},
      {"Mid('abcdef', 2, 3)", "bcd"},
      {"Mid('abcdef', 4)", "def"},
      {"Mid('abc', 5)", ""},
      {"Left('固定资产', 2)", "固定"},
      {"Right('固定资产', 2)", "资产"},
      {"Left('ab', 5)", "ab"},
      {"Trim('  a b  ')", "a b"},
      {"LTrim('  a ')", "a "},
      {"RTrim('  a ')", "  a"},
      {"InStr('abcabc', 'c')", 3},
      {"InStr(4, 'abcabc', 'c')", 6},
      {"InStr('abc', 'C')", 3},
      {"InStr('abc', 'x')", 0},
      {"InStr('abc', null)", QVariant()},
      {"UCase('abc固定')", "ABC固定"},
      {"LCase('ABC')", "abc"},
      {"Val('12.5abc')", 12.5},
      {"Val(' 1 2 3')", 123},
      {"Val('abc')", 0},
      {"Val('-3')", -3},
      {"CStr(12)", "12"},
      {"CStr(1.5)", "1.5"},
      {"CStr(3.0)", "3"},
      {"CInt(2.5)", 2},
      {"CInt(3.5)", 4},
      {"CInt('-2.5')", -2},
      {"CLng(123456.7)", 123457},
      {"CDbl('1.25')", 1.25},
      {"Int(-2.5)", -3},
      {"Fix(-2.5)", -2},
      {"Int(2.7)", 2},
      {"Abs(-3)", 3},
      {"Round(2.5)", 2},
      {"Round(3.5)", 4},
      {"Round(2.345, 2)", 2.34},
      {"Round(2.355, 2)", 2.36},
      {"Round(-1.5)", -2},
      {"Nz(null, 5)", 5},
      {"Nz(7, 5)", 7},
      {"Nz(null, '')", ""},
      {"IsNull(null)", -1},
      {"IsNull(1)", 0},
      {"Format(1234.5, '0.00')", "1234.50"},
      {"Format(1234.5, '#,##0.00')", "1,234.50"},
      {"Format(0.5, '0%')", "50%"},
      {"Format(3, '000')", "003"},
      {"Format(-1.005, '0.00')", "-1.01"},
      {"Format('abc', '>')", "ABC"},
      {"Format(12)", "12"},
      {"Format(1234.5, 'Standard')", "1,234.50"},
      {"Format(1234.5, 'Currency')", "￥1,234.50"},
      {"Format(0.125, 'Percent')", "12.50%"},
      {"Format(0, 'Yes/No')", "No"},
      {"Format(5, '\"共\"0\"件\"')", "共5件"},
      {"Format(5, '0\\元')", "5元"},
      {"7 / 2", 3.5},
      {"7 \\ 2", 3},
      {"7 mod 3", 1},
      {"1 / 0", QVariant()},
      {"2 ^ 3", 8},
      {"-2 ^ 2", -4},
      {"'a' + 'b'", "ab"},
      {"'1' + 2", 3},
      {"null & 'x'", "x"},
      {"'x' & null", "x"},
      {"1 & 2", "12"},
      {"1.5 & ''", "1.5"},
      {"Space(3) & '|'", "   |"},
      {"String(3, '*')", "***"},
      {"Sgn(-4)", -1},
      {"Replace('a-b-c', '-', '+')", "a+b+c"},
      {"Switch(1=2, 'x', 1=1, 'y')", "y"},
      {"Choose(2, 'a', 'b', 'c')", "b"},
      {"IsNumeric('12')", -1},
      {"IsDate('2015-3-7')", -1},
      {"Asc('A')", 65},
      {"Chr(65)", "A"},
      {"Str(5)", " 5"},
      {"StrComp('a', 'A')", 0},
      {"CBool(5)", -1},
      {"CCur(1.23456)", 1.2346},
      {"Left$('abc', 1)", "a"},
      {"5 - -5", 10},
      {"5--5", 10},
  };
  for (const Case& c : cases) {
    const QVariant v = db.value(QStringLiteral("select ") + QString::fromUtf8(c.expr));
    // Null is tested first, because turned into text it would be empty and could not be told from
    // an empty string.
    if (c.expected.isNull()) {
      EXPECT_TRUE(v.isNull()) << c.expr << " gave " << v.toString().toStdString();
    } else if (c.expected.typeId() == QMetaType::Double) {
      // A fractional result is compared as a number with googletest's small tolerance, so the last
      // binary digits of a value such as 2.34 do not decide the outcome.
      EXPECT_DOUBLE_EQ(v.toDouble(), c.expected.toDouble()) << c.expr;
    } else {
      // Compared as text, an expected integer 2 matches both an integer result and a real 2.0,
      // since Qt prints either as 2.
      EXPECT_EQ(v.toString().toStdString(), c.expected.toString().toStdString()) << c.expr;
    }
  }
  // Conversions that Jet refuses fail the statement.
  for (const char* bad :
       {"CInt('abc')", "CInt(40000)", "CDbl('x')", "Year('abc')", "Mid('abc', 0)"})
    EXPECT_FALSE(db.run(QStringLiteral("select ") + QLatin1String(bad)).ok) << bad;
}

TEST(DialectFunctions, AggregatesOverNoRows) {
  RawDb db;
  db.ok(QStringLiteral("Create Table t ([ID] integer identity(1,1),[n] money)"));
  // Without a group by, an aggregate query gives one row even for an empty table. The counts are
  // then 0 and the other aggregates Null.
  const Result r = db.ok(QStringLiteral(
      "select sum(n), count(*), count(n), avg(n), min(n), max(n), first(n), last(n) from t"));
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_TRUE(r.rows[0][0].isNull());
  EXPECT_EQ(r.rows[0][1].toInt(), 0);
  EXPECT_EQ(r.rows[0][2].toInt(), 0);
  // Positions 3 to 7 are avg, min, max, first and last; the two counts before them were checked on
  // their own.
  for (int i = 3; i < 8; ++i) EXPECT_TRUE(r.rows[0][size_t(i)].isNull()) << i;
  db.ok(QStringLiteral("insert into t (n) values (1)"));
  // The insert order matters: first must return the 1 added earlier and last this 3.
  db.ok(QStringLiteral("insert into t (n) values (3)"));
  const Result s = db.ok(QStringLiteral("select sum(n), avg(n), first(n), last(n) from t"));
  EXPECT_EQ(s.rows[0][0].toInt(), 4);
  EXPECT_DOUBLE_EQ(s.rows[0][1].toDouble(), 2.0);
  EXPECT_EQ(s.rows[0][2].toInt(), 1);
  EXPECT_EQ(s.rows[0][3].toInt(), 3);
}

// ---- money and arithmetic ----

TEST_F(Dialect, MoneyKeepsFourDecimalsAndDividesAsADecimal) {
  db.ok(QStringLiteral("insert into 商品 (编号,均价,库存) values ('S001',20,100)"));
  db.ok(QStringLiteral(
      "Update 商品 set 库存=库存+5,均价=(均价*库存+5*3)/(库存+5) where 编号='S001'"));
  // 2015/105 is 19.19047..., kept as 19.1905. Had 均价 been computed with the 库存 already raised to
  // 105, it would be 2115/110, about 19.2273.
  EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 均价 from 商品")).toDouble(),
                   19.1905);  // (20*100+5*3)/(100+5): old values
  // SQLite divides two integers to an integer, which would store 0 here. The division has to be
  // made in decimals first and then rounded to the four places of the money column.
  db.ok(QStringLiteral("Update 商品 set 均价=2/3 where 编号='S001'"));
  EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 均价 from 商品")).toDouble(), 0.6667);
  db.ok(QStringLiteral("Update 商品 set 均价=1.23456789, 库存='7.5' where 编号='S001'"));
  EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 均价 from 商品")).toDouble(), 1.2346);
  EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 库存 from 商品")).toDouble(), 7.5);
  // 0.00005 lies exactly halfway between two money values and must become 0.0001, not 0. The
  // quoted '3' is accepted for a money column because the text is a number.
  db.ok(QStringLiteral("insert into 商品 (编号,均价,库存) values ('S002',0.00005,'3')"));
  EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 均价 from 商品 where 编号='S002'")).toDouble(),
                   0.0001);
  EXPECT_FALSE(db.run(QStringLiteral("update 商品 set 库存='abc'")).ok);
  // Division by zero gives Null.
  EXPECT_TRUE(db.value(QStringLiteral("select 库存/0 from 商品 where 编号='S002'")).isNull());
  // Whole numbers divide as decimals.
  db.ok(QStringLiteral("insert into 资产 (资产编号,数量) values ('n',7)"));
  EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 数量/2 from 资产")).toDouble(), 3.5);
  // The doubled backslash is C++ escaping; the statement contains a single one, Jet's integer
  // division, so 7 gives 3 where the plain slash gave 3.5.
  EXPECT_EQ(db.value(QStringLiteral("select 数量\\2 from 资产")).toInt(), 3);
  // An integer column rounds what is written into it.
  db.ok(QStringLiteral("update 资产 set 数量=2.5"));
  // 2.5 is stored as 2 and not 3, the same result as CInt(2.5).
  EXPECT_EQ(db.value(QStringLiteral("select 数量 from 资产")).toInt(), 2);
}

// Two minus signs in a row open a comment in SQLite. Passed through unchanged, 库存--5 would lose
// everything after the column name, the where clause included, and the update would touch every
// row without changing its value.
TEST_F(Dialect, ANegativeOperandNeverBecomesAComment) {
  db.ok(QStringLiteral("insert into 商品 (编号,均价,库存) values ('S001',20,100)"));
  const Result r = db.ok(QStringLiteral("Update 商品 set 库存=库存--5 where 编号='S001'"));
  EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 库存 from 商品")).toDouble(), 105);
  // C++ joins the adjacent string pieces, so the statement again contains two minus signs side by
  // side. Starting from 105 it gives 110, and the spaced form below adds 5.5 to reach 115.5.
  db.ok(
      QStringLiteral("Update 商品 set 库存=库存-"
                     "-5"
                     " where 编号='S001'"));
  EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 库存 from 商品")).toDouble(), 110);
  db.ok(QStringLiteral("Update 商品 set 库存=库存- -5.5 where 编号='S001'"));
  EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 库存 from 商品")).toDouble(), 115.5);
  for (const char* s :
       {"Update 商品 set 库存=库存--5 where 编号='S001'", "select 库存/*2 from 商品",
        "select 库存-(-(-1)) from 商品", "select 1--1"}) {
    // Here the statements are only translated, not run, so the generated SQL itself can be
    // searched.
    const db::Translation t = db::translate(QString::fromUtf8(s), db);
    for (const QString& out : t.statements) {
      // Outside literals no comment opener may appear.
      QString bare = out;
      // Quoted text may rightly contain these characters, so it is cut out before the search. A
      // doubled quote inside a literal needs no special care, as the pattern then simply matches
      // two literals in a row.
      bare.remove(QRegularExpression(QStringLiteral("'[^']*'")));
      EXPECT_FALSE(bare.contains(QLatin1String("--"))) << out.toStdString();
      EXPECT_FALSE(bare.contains(QLatin1String("/*"))) << out.toStdString();
    }
  }
  EXPECT_FALSE(db.run(QStringLiteral("select 库存/*2 from 商品")).ok);
}

// ---- literals ----

TEST_F(Dialect, TextLiteralsStayLiterals) {
  // Each text contains something that has a meaning outside quotes: a quote character, a comment
  // opener, a statement separator, a date literal or a bracketed name. Inside a literal none of
  // them may be interpreted.
  const char* const texts[] = {"O'Brien", "a''b",       "--x", "/*", "'; drop table 商品; --",
                               "\"q\"",   "#2015-3-7#", "[x]"};
  for (const char* t : texts) {
    QString lit = QString::fromUtf8(t);
    // A quote inside a Jet literal is written twice, so a''b goes into the statement as a''''b and
    // must come back with its original two quotes.
    lit.replace(u'\'', QStringLiteral("''"));
    db.ok(QStringLiteral("insert into 进销主表 (单号,备注) values ('x','%1')").arg(lit));
    // The literal is used once as a stored value and once in the condition, so both uses have to
    // yield the same text before the row is found and compared with the original.
    EXPECT_EQ(db.value(QStringLiteral("select 备注 from 进销主表 where 备注='%1'").arg(lit))
                  .toString()
                  .toStdString(),
              t);
    // The table is emptied so that the next text can only be matched by its own row.
    db.ok(QStringLiteral("delete from 进销主表"));
  }
  // This also shows that the drop table text was stored and not carried out: without the table 商品
  // the count itself would fail.
  EXPECT_EQ(db.value(QStringLiteral("select count(*) from 商品")).toInt(), 0);
}

// ---- refusals ----

TEST_F(Dialect, WhatCannotBeTranslatedFailsWithItsName) {
  struct Case {
    const char* jet;
    // A part of the message that must appear, usually the name or word that caused the refusal, so
    // that the user can see what was wrong with the statement.
    const char* in_error;
  };
  // The cases range from an unknown function, table or column to a wrong number of arguments, a
  // second statement, an unclosed quote and empty input. Two statements are refused together, so
  // the harmless first one does not run either.
  const Case cases[] = {
      {"select Foo(1) from 商品", "Foo"},
      {"select * from 商品; delete from 商品", "一次只能执行一条"},
      {"select top 10 percent * from 商品", "PERCENT"},
      {"select * from 商品 where 编号='x", "缺少结尾的引号"},
      {"select * from 没有", "没有"},
      {"update 没有 set a=1", "没有"},
      {"insert into 商品 (没有) values (1)", "没有"},
      {"transform sum(x) select 1", "transform"},
      {"select Mid('a') from 商品", "Mid"},
      {"update 商品 as a inner join 进销主表 as b on a.id=b.id set a.库存=1", "join"},
      {"", "空的 SQL 语句"},
  };
  for (const Case& c : cases) {
    const Result r = db.run(QString::fromUtf8(c.jet));
    EXPECT_FALSE(r.ok) << c.jet;
    // Case is ignored because a keyword may be reported in a different case from the one it was
    // written in.
    EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.in_error), Qt::CaseInsensitive))
        << c.jet << " -> " << r.error.toStdString();
  }
  // The connection must still answer after all these failures, and the table must be as empty as
  // before.
  EXPECT_EQ(db.value(QStringLiteral("select count(*) from 进销主表")).toInt(), 0);
}

// Long flat lists are no nesting: the ticked-assets print query lists hundreds of numbers.
TEST(DialectLongLists, AnInListOfFiveHundredValuesAndAWideSelectList) {
  RawDb db;
  db.ok("Create Table 固定资产 ([ID] integer identity(1,1),[资产编号] text(20))");
  QStringList numbers;
  for (int i = 1; i <= 500; ++i) {
    // The number is padded with zeros to six digits, so 1 becomes ZC000001, and every value has 8
    // characters. The width check at the end depends on that length.
    const QString number = QStringLiteral("ZC%1").arg(i, 6, 10, QLatin1Char('0'));
    // Only 100, 200, 300, 400 and 500 are stored, so the list of 500 values must find exactly 5
    // rows.
    if (i % 100 == 0)
      db.ok(QStringLiteral("insert into 固定资产 (资产编号) values ('%1')").arg(number));
    numbers << u'\'' + number + u'\'';
  }
  // The statement is run without demanding success, so that the assertion below can print the
  // error text if the long list is refused.
  const auto r = db.run(QStringLiteral("select count(*) from 固定资产 where 资产编号 in (%1)")
                            .arg(numbers.join(u',')));
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.rows.at(0).at(0).toInt(), 5);
  QStringList columns;
  // Every column adds a different number, so a column that is lost or out of place changes the
  // value at its position.
  for (int i = 0; i < 500; ++i) columns << QStringLiteral("(Len(资产编号) + %1)").arg(i);
  const auto wide = db.run(QStringLiteral("select %1 from 固定资产").arg(columns.join(u',')));
  ASSERT_TRUE(wide.ok) << wide.error.toStdString();
  // The last column adds 499 to the length 8 of a number such as ZC000100, which gives 507.
  EXPECT_EQ(wide.rows.at(0).at(499).toInt(), 8 + 499);
}

}  // namespace
