// The straight-line rule and the category text of the category summary, as plain functions.

#include <gtest/gtest.h>

#include "movements/depreciation.h"
#include "platform/report/report.h"

namespace {

// Checks the monthly and accumulated amounts, the month count behind them, the category label and
// the reading of a record's fields, without a window or a database. The amounts run from a table
// of cases through the capped function, and a separate test calls the uncapped rule beneath it.
// Dates are written as yyyy-MM-dd text and turned into QDate here; text in another form gives an
// invalid date, which the functions under test take as no date at all.
QDate d(const char* ymd) {
  return QDate::fromString(QString::fromLatin1(ymd), QStringLiteral("yyyy-MM-dd"));
}

// One row of the table: the inputs, then both amounts expected. The why text is printed when a
// check fails, since the loop has no other way to tell which row it was.
struct Case {
  const char* why;
  double value, rate;
  int years;
  const char* entry;
  const char* period;
  double monthly, accumulated;  // as the record gets them (capped at the value)
};

// The first row by hand: 12,000 x 0.95 / 60 months = 190 a month, and March 2014 to June 2015 is k
// = 15, so 2,850. Depreciation starts the month after entry (k = 1) and its last month is k =
// years x 12, here 60. The capped rows: 1,000 / 36 rounds to 27.78, and 36 of those are 1,000.08,
// which the record gets as 1,000.
const Case kCases[] = {
    {"worked example: 15 months", 12000, 0.05, 5, "2014-03-15", "2015-06-30", 190, 2850},
    {"the entry month", 12000, 0.05, 5, "2014-03-15", "2014-03-31", 0, 0},
    {"earlier in the entry year", 12000, 0.05, 5, "2014-03-15", "2014-01-31", 0, 0},
    {"an earlier year, later month", 12000, 0.05, 5, "2014-03-15", "2013-12-31", 0, 0},
    {"the first month after: k = 1", 12000, 0.05, 5, "2014-03-15", "2014-04-01", 190, 190},
    {"the day plays no part", 12000, 0.05, 5, "2014-03-31", "2014-04-01", 190, 190},
    {"the last month of the life", 12000, 0.05, 5, "2014-03-15", "2019-03-01", 190, 11400},
    {"the month after the life", 12000, 0.05, 5, "2014-03-15", "2019-04-01", 0, 11400},
    {"worked example: 36th month, capped", 1000, 0, 3, "2010-01-10", "2013-01-31", 27.78, 1000},
    {"worked example: after the life, capped", 1000, 0, 3, "2010-01-10", "2013-05-01", 0, 1000},
    {"no life: Y = 0", 5000, 0.04, 0, "2010-01-10", "2013-05-01", 0, 0},
    {"a negative life", 5000, 0.04, -2, "2010-01-10", "2013-05-01", 0, 0},
    {"m in double: 33,333.33 x 7", 2000000, 0, 5, "2020-01-15", "2020-08-03", 33333.33, 233333.31},
    {"an exact half cent rounds up: 1,000.50 / 12", 1000.5, 0, 1, "2020-01-01", "2020-02-01", 83.38,
     83.38},
    {"29 February entry, end of life", 1200, 0, 1, "2024-02-29", "2025-02-28", 100, 1200},
};

TEST(StraightLineDepreciation, RecordAmounts) {
  for (const Case& c : kCases) {
    // The period comes before the entry date in the arguments. Both are QDate, so a swap compiles
    // and gives wrong months.
    const DepreciationAmounts a =
        record_depreciation(c.years, c.rate, c.value, d(c.period), d(c.entry));
    EXPECT_DOUBLE_EQ(a.monthly, c.monthly) << c.why;
    EXPECT_DOUBLE_EQ(a.accumulated, c.accumulated) << c.why;
  }
}

// Pins which of the two functions holds the cap: the rule may pass the asset's value by the
// rounding of the monthly amount, and only record_depreciation cuts it back.
TEST(StraightLineDepreciation, TheRuleItselfDoesNotCap) {
  // 27.78 x 36 rounded, and 27.78 x 36 unrounded after the life.
  DepreciationAmounts a =
      compute_straight_line_depreciation(3, 0, 1000, d("2013-01-31"), d("2010-01-10"));
  EXPECT_DOUBLE_EQ(a.monthly, 27.78);
  EXPECT_DOUBLE_EQ(a.accumulated, 1000.08);
  a = compute_straight_line_depreciation(3, 0, 1000, d("2013-05-01"), d("2010-01-10"));
  EXPECT_EQ(a.monthly, 0);
  EXPECT_DOUBLE_EQ(a.accumulated, 27.78 * 36);
  // A lower bound as well, so that a cap moved into the rule would show here as 1,000.
  EXPECT_GT(a.accumulated, 1000.07);
}

// First the entry date is missing, then the period. Both have to end in zero, not in a month count
// taken from an invalid date.
TEST(StraightLineDepreciation, WithoutADateNothingIsComputed) {
  EXPECT_EQ(record_depreciation(5, 0, 1000, d("2020-01-01"), QDate()).accumulated, 0);
  EXPECT_EQ(record_depreciation(5, 0, 1000, QDate(), d("2020-01-01")).accumulated, 0);
}

// The later date goes first. Only year and month count: 2015-01 against 2014-12 is 12 x 1 + (1 -
// 12) = 1, though a single day lies between them.
TEST(StraightLineDepreciation, MonthsCountCalendarMonths) {
  EXPECT_EQ(calendar_months_between(d("2014-04-01"), d("2014-03-31")), 1);
  EXPECT_EQ(calendar_months_between(d("2015-01-01"), d("2014-12-31")), 1);
  EXPECT_EQ(calendar_months_between(d("2014-03-01"), d("2014-03-31")), 0);
  EXPECT_EQ(calendar_months_between(d("2013-01-31"), d("2010-01-10")), 36);
}

// The label is the first three bytes of the code, a space and the name of that top-level category,
// so 001002 becomes 001 with its name. A text already at the top level, or an empty one, gives no
// label and the caller keeps what it has.
TEST(CategorySummaryLabel, GroupsUnderTheTopLevelCategory) {
  TopCategoryNames names;
  names.add(QStringLiteral("001"), QStringLiteral("电子设备"));
  names.add(QStringLiteral("00A"), QStringLiteral("字母类"));
  names.add(QStringLiteral("001"), QStringLiteral("第二行"));  // the first row counts
  const struct {
    const char* text;
    const char* label;  // nullptr: unchanged
  } cases[] = {
      {"001002 计算机", "001 电子设备"},
      {"001002001 笔记本", "001 电子设备"},
      {"001002", "001 电子设备"},
      {"001 电子设备", nullptr},
      {"001", nullptr},
      {"", nullptr},
      {"009001 桌椅", "009 "},        // no top-level row: an empty name
      {"00a001 小写", "00a 字母类"},  // Latin letters without regard to case
      {"01 短码", "01 "},             // not three bytes: shorter codes too
      {"甲001 汉字", "甲0 "},         // a double-byte character counts two bytes
  };
  for (const auto& c : cases) {
    const auto got = category_summary_label(QString::fromUtf8(c.text), names);
    if (!c.label) {
      EXPECT_FALSE(got) << c.text;
    } else {
      // Fatal on purpose: the next line dereferences the result.
      ASSERT_TRUE(got) << c.text;
      EXPECT_EQ(*got, QString::fromUtf8(c.label)) << c.text;
    }
  }
}

// A record whose fields have the kinds a user's template gave them.
struct OneRecord {
  report::Report r;
  report::Field* years;
  report::Field* rate;
  report::Field* value;
  report::Field* entry;
  // The kinds must be chosen before the record set is prepared; the single record is appended
  // last, and the tests then fill it through the field pointers.
  OneRecord(report::FieldKind number_kind, report::FieldKind date_kind) {
    report::RecordSet* rs = r.recordSet();
    years = rs->addField(QStringLiteral("预计使用年限"), number_kind);
    rate = rs->addField(QStringLiteral("净残值率"), number_kind);
    value = rs->addField(QStringLiteral("资产总价"), number_kind);
    entry = rs->addField(QStringLiteral("入帐日期"), date_kind);
    r.prepareRecordset();
    rs->append();
  }
};

// The same asset twice, once in typed fields and once as text. The text date has no leading zero
// in its month, so the reader must accept 2014-3-15 as well.
TEST(DepreciationInputs, TextFieldsGiveTheSameAmounts) {
  using K = report::FieldKind;
  OneRecord typed(K::Float, K::Date);
  typed.years->setInteger(5);
  typed.rate->setDbl(0.05);
  typed.value->setDbl(12000);
  typed.entry->setDate(QDateTime(d("2014-03-15"), QTime()));
  OneRecord texts(K::Text, K::Text);
  texts.years->setText(QStringLiteral("5"));
  texts.rate->setText(QStringLiteral("0.05"));
  texts.value->setText(QStringLiteral("12000"));
  texts.entry->setText(QStringLiteral("2014-3-15"));
  for (const OneRecord* o : {&typed, &texts}) {
    EXPECT_EQ(depreciation_years_of(o->years), 5);
    EXPECT_DOUBLE_EQ(depreciation_number_of(o->rate), 0.05);
    EXPECT_DOUBLE_EQ(depreciation_number_of(o->value), 12000);
    EXPECT_EQ(depreciation_date_of(o->entry), d("2014-03-15"));
  }
  // Fields left unset, a text that is no number and a null field pointer give zero or an invalid
  // date, which the rule then turns into zero amounts.
  OneRecord empty(K::Text, K::Text);
  empty.value->setText(QStringLiteral("abc"));
  EXPECT_EQ(depreciation_years_of(empty.years), 0);
  EXPECT_EQ(depreciation_number_of(empty.value), 0);
  EXPECT_FALSE(depreciation_date_of(empty.entry).isValid());
  EXPECT_EQ(depreciation_years_of(nullptr), 0);
}

}  // namespace
