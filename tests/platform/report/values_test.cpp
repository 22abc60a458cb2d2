// The value table through the report's fields: a record set reads texts as the data layer does.
#include <gtest/gtest.h>

#include "platform/report/report.h"
#include "support/value_cases.h"

namespace {

using report::FieldKind;

// Each test gets a fresh report whose record set has one field of each kind and a single appended
// record. The tests write a value into that record through one field and read it back, often as
// another kind.
class FieldValues : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* rs = r.recordSet();
    date = rs->addField(QStringLiteral("日期"), FieldKind::Date);
    yes_no = rs->addField(QStringLiteral("标志"), FieldKind::Boolean);
    number = rs->addField(QStringLiteral("数量"), FieldKind::Float);
    text = rs->addField(QStringLiteral("编号"), FieldKind::Text);
    whole = rs->addField(QStringLiteral("序号"), FieldKind::Integer);
    // The fields are all declared before prepareRecordset, and the appended record is the one that
    // later setText and setDbl calls fill.
    r.prepareRecordset();
    rs->append();
  }

  report::Report r;
  report::Field* date = nullptr;
  report::Field* yes_no = nullptr;
  report::Field* number = nullptr;
  report::Field* text = nullptr;
  report::Field* whole = nullptr;
};

TEST_F(FieldValues, DateTexts) {
  for (const auto& c : value_cases::kDates) {
    // setText tells by its result whether it took the text. A null value in the table marks a text
    // that must be refused, so the two sides have to agree.
    const bool stored = date->setText(QString::fromUtf8(c.text));
    EXPECT_EQ(stored, c.value != nullptr) << c.text << " " << c.why;
    if (stored && c.value) {
      EXPECT_EQ(date->date().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), c.value) << c.text;
    }
    // A text field read as a date reads the same way.
    ASSERT_TRUE(text->setText(QString::fromUtf8(c.text)));
    bool ok = false;
    const QDateTime read = text->date(&ok);
    EXPECT_EQ(ok, c.value != nullptr) << "text " << c.text;
    if (ok && c.value) {
      EXPECT_EQ(read.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), c.value) << c.text;
    }
  }
}

TEST_F(FieldValues, YesNoTexts) {
  for (const auto& c : value_cases::kYesNo) {
    if (!*c.text) continue;  // an empty text is Null (EmptyTextIsNull)
    const bool stored = yes_no->setText(QString::fromUtf8(c.text));
    EXPECT_EQ(stored, c.value.has_value()) << c.text << " " << c.why;
    if (stored && c.value) {
      EXPECT_EQ(yes_no->value().toBool(), *c.value) << c.text;
    }
  }
}

TEST_F(FieldValues, NumberTexts) {
  for (const auto& c : value_cases::kNumbers) {
    // An empty text is accepted and makes the field Null, whatever the table says of it, so it is
    // left to EmptyTextIsNull.
    if (!*c.text) continue;
    const bool stored = number->setText(QString::fromUtf8(c.text));
    EXPECT_EQ(stored, c.value.has_value()) << c.text << " " << c.why;
    if (stored && c.value) {
      EXPECT_DOUBLE_EQ(number->dbl(), *c.value) << c.text;
    }
  }
  for (const auto& c : value_cases::kWholeNumbers) {
    // Read from a text field, and written into an integer field.
    ASSERT_TRUE(text->setText(QString::fromUtf8(c.text)));
    bool ok = false;
    const qint64 n = text->integer(&ok);
    EXPECT_EQ(ok, c.value.has_value()) << c.text << " " << c.why;
    if (ok && c.value) {
      EXPECT_EQ(n, *c.value) << c.text;
    }
    EXPECT_EQ(whole->setText(QString::fromUtf8(c.text)), c.value.has_value()) << c.text;
    // The number is read back only where the text had to be accepted. What a refused text leaves
    // in the field is not checked.
    if (c.value) {
      EXPECT_EQ(whole->integer(), *c.value) << c.text;
    }
  }
  // This is the first whole number a double cannot hold. A path through double would give
  // 9007199254740992, so the text must be read as an integer directly.
  ASSERT_TRUE(whole->setText(QStringLiteral("9007199254740993")));  // 2^53 + 1
  EXPECT_EQ(whole->integer(), 9007199254740993LL);
  // Halves go to the even neighbour: 2.5 gives 2 where rounding away from zero would give 3, and
  // 3.5 gives 4 where cutting off would give 3. The rule is checked both on reading a Float field
  // and on writing to an Integer field.
  const std::pair<double, qint64> halves[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}};
  for (const auto& [v, n] : halves) {
    ASSERT_TRUE(number->setDbl(v));
    EXPECT_EQ(number->integer(), n) << v;
    ASSERT_TRUE(whole->setDbl(v));
    EXPECT_EQ(whole->integer(), n) << v;
  }
  // The value has 16 significant digits. Its text keeps no trace of the last one.
  ASSERT_TRUE(number->setDbl(150448074.6000001));
  EXPECT_EQ(number->text(), QStringLiteral("150448074.6"));
  // Small numbers are written out in plain decimals, not as 1e-05.
  ASSERT_TRUE(text->setDbl(1e-5));
  EXPECT_EQ(text->text(), QStringLiteral("0.00001"));
}

TEST_F(FieldValues, EmptyTextIsNull) {
  const std::pair<report::Field*, const char*> cases[] = {
      {date, "2026-1-5"}, {yes_no, "yes"}, {number, "1"}};
  for (const auto& [f, valid] : cases) {
    // A valid value goes in first, so that isNull afterwards proves that the empty text cleared
    // it.
    ASSERT_TRUE(f->setText(QString::fromUtf8(valid)));
    EXPECT_TRUE(f->setText(QString())) << f->name.toStdString();
    EXPECT_TRUE(f->isNull()) << f->name.toStdString();
  }
}

TEST_F(FieldValues, DatesAsSerials) {
  // The whole part counts days from 1899-12-30 and the fraction is the time. Before that day the
  // time is taken off: day -1 at 06:00 is -1 - 0.25 = -1.25. The integer is the day without
  // rounding, so 46387.5 gives 46387 and not the even 46388.
  const struct {
    const char* when;
    double serial;
    qint64 day;
  } cases[] = {
      {"1899-12-29 06:00", -1.25, -1},  // the time counts forward from the negative day
      {"1899-12-30 18:00", 0.75, 0},
      {"2026-12-31 12:00", 46387.5, 46387},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(date->setText(QString::fromUtf8(c.when)));
    EXPECT_DOUBLE_EQ(date->dbl(), c.serial) << c.when;
    EXPECT_EQ(date->integer(), c.day) << c.when;
  }
}

// A field read as another kind converts as CDbl and CDate do: a date text as its serial, a
// number as a date serial.
TEST_F(FieldValues, AFieldReadAsAnotherKindConvertsAsCDblAndCDate) {
  const struct {
    const char* text;
    std::optional<double> serial;
  } texts[] = {
      {"2015-3-7", 42070}, {"2015-03-07 06:00", 42070.25}, {"1899-12-29 06:00", -1.25},
      {"12.5", 12.5},      {"abc", std::nullopt},
  };
  for (const auto& c : texts) {
    ASSERT_TRUE(text->setText(QString::fromUtf8(c.text)));
    bool ok = false;
    const double d = text->dbl(&ok);
    EXPECT_EQ(ok, c.serial.has_value()) << c.text;
    if (ok && c.serial) EXPECT_DOUBLE_EQ(d, *c.serial) << c.text;
  }
  const struct {
    report::Field* field;
    double value;
    QDateTime date;  // invalid: not a date
  } numbers[] = {
      {number, 42070.25, QDateTime(QDate(2015, 3, 7), QTime(6, 0))},
      {number, -1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
      {whole, 42070, QDateTime(QDate(2015, 3, 7), QTime(0, 0))},
      {number, 1e10, QDateTime()},
  };
  for (const auto& c : numbers) {
    // Storing 1e10 succeeds, as it is a fine number. Only reading it as a date fails, and that is
    // reported through ok.
    ASSERT_TRUE(c.field->setDbl(c.value));
    bool ok = false;
    const QDateTime d = c.field->date(&ok);
    EXPECT_EQ(ok, c.date.isValid()) << c.value;
    if (ok) EXPECT_EQ(d, c.date) << c.value;
  }
}

}  // namespace
