/*
 * Checks how texts and OLE serial numbers become dates, yes/no values and numbers, and how these
 * become text again. Part of the input comes from the shared tables in value_cases, where each row
 * carries the reason for its result; the rest stands here. Two forms of output are compared side
 * by side: the display text for users and the text that Jet's CStr gives.
 */
#include "platform/text/values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/value_cases.h"

namespace {

// Turns an invalid date into "-", so the tables can state "no date" as a plain text and a failure
// prints readably.
QString shown(const QDateTime& d) {
  return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QStringLiteral("-");
}

TEST(Values, DateTexts) {
  for (const auto& c : value_cases::kDates) {
    // A null value in the shared table means that the text must not be read as a date.
    const QString want = c.value ? QString::fromUtf8(c.value) : QStringLiteral("-");
    EXPECT_EQ(shown(text::read_date(QString::fromUtf8(c.text))), want) << c.text << " " << c.why;
  }
  EXPECT_FALSE(text::read_date(QString()).isValid());
  EXPECT_FALSE(text::read_date(QStringLiteral("   ")).isValid());
  // A sheet's dates are wall-clock values kept in UTC.
  EXPECT_EQ(text::read_date(QStringLiteral("2026-1-5"), Qt::UTC).timeSpec(), Qt::UTC);
}

TEST(Values, OleSerialBothWays) {
  // The whole part counts days from 1899-12-30, the fraction is the time of day and counts forward
  // even for negative serials. So -1.25 is one day back, 1899-12-29, plus a quarter of a day:
  // 06:00, not 18:00 two days back.
  const struct {
    const char* when;
    double serial;
    const char* why;
  } cases[] = {
      {"1899-12-30 00:00:00", 0, "the zero date"},
      {"1899-12-30 12:00:00", 0.5, ""},
      {"1899-12-31 06:00:00", 1.25, ""},
      {"1899-12-29 06:00:00", -1.25, "before the zero date the time still counts forward"},
      {"1899-12-29 00:00:00", -1, ""},
      {"1899-12-28 18:00:00", -2.75, ""},
      {"1900-03-01 00:00:00", 61, ""},
      {"2026-12-31 12:00:00", 46387.5, ""},
      {"0100-01-01 00:00:00", -657434, "the first day"},
      {"9999-12-31 00:00:00", 2958465, "the last day"},
  };
  for (const auto& c : cases) {
    const QDateTime when = QDateTime::fromString(c.when, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_DOUBLE_EQ(text::date_to_ole(when), c.serial) << c.when << " " << c.why;
    EXPECT_EQ(shown(text::ole_to_date(c.serial)), c.when) << c.serial;
  }
  // These work in one direction only, because several serials mean the same moment. -1.9999999999
  // is 1899-12-29 plus nearly a full day, which rounds to midnight of the 30th. The range limit
  // applies to the day, not to the bare number: -657434.5 is noon of the first day and valid,
  // though it is smaller than -657434.
  const struct {
    double serial;
    const char* when;
    const char* why;
  } reads[] = {
      {-0.5, "1899-12-30 12:00:00", "-0.5 and 0.5 are the same moment"},
      {46388 - 1e-9, "2027-01-01 00:00:00", "a hair before midnight is midnight"},
      {-1.9999999999, "1899-12-30 00:00:00", "and carries forward before the zero date too"},
      {46387.000011574, "2026-12-31 00:00:01", "whole seconds"},
      {-657434.5, "0100-01-01 12:00:00", ""},
      {-657435, "-", "before the first day"},
      {2958466, "-", "after the last day"},
      {1e300, "-", ""},
      {std::numeric_limits<double>::quiet_NaN(), "-", ""},
      {std::numeric_limits<double>::infinity(), "-", ""},
  };
  for (const auto& r : reads)
    EXPECT_EQ(shown(text::ole_to_date(r.serial)), r.when) << r.serial << " " << r.why;
  // An invalid date has no serial, and 0 would mean 1899-12-30. NaN equals nothing, not even
  // itself, so isnan is needed here.
  EXPECT_TRUE(std::isnan(text::date_to_ole(QDateTime())));
  EXPECT_EQ(text::ole_to_date(0.5, Qt::UTC).timeSpec(), Qt::UTC);
}

TEST(Values, DateAsText) {
  // Both forms leave out a time of midnight. The display pads month, day and hour with zeros, CStr
  // pads only minutes and seconds. The zero date at midnight keeps its date in CStr too, since
  // otherwise nothing would be left to write.
  const struct {
    QDateTime when;
    const char* display;
    const char* cstr;
  } cases[] = {
      {QDateTime(QDate(2026, 1, 5), QTime(0, 0)), "2026-01-05", "2026-1-5"},
      {QDateTime(QDate(2026, 1, 5), QTime(8, 5, 9)), "2026-01-05 08:05:09", "2026-1-5 8:05:09"},
      // Jet writes a time alone for the zero date; the display keeps the date.
      {QDateTime(QDate(1899, 12, 30), QTime(8, 5)), "1899-12-30 08:05:00", "8:05:00"},
      {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), "1899-12-30", "1899-12-30"},
      {QDateTime(QDate(2026, 1, 5), QTime(8, 0), Qt::UTC), "2026-01-05 08:00:00",
       "2026-1-5 8:00:00"},
      {QDateTime(), "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::display_date_text(c.when), c.display) << c.display;
    EXPECT_EQ(text::cstr_date_text(c.when), c.cstr) << c.cstr;
  }
}

TEST(Values, YesNoTexts) {
  for (const auto& c : value_cases::kYesNo)
    EXPECT_EQ(text::read_yes_no(QString::fromUtf8(c.text)), c.value) << c.text << " " << c.why;
}

TEST(Values, NumberTexts) {
  for (const auto& c : value_cases::kNumbers)
    EXPECT_EQ(text::parse_number(QString::fromUtf8(c.text)), c.value) << c.text << " " << c.why;
  for (const auto& c : value_cases::kWholeNumbers)
    EXPECT_EQ(text::read_whole_number(QString::fromUtf8(c.text)), c.value)
        << c.text << " " << c.why;
}

TEST(Values, WholeNumbersStayInRange) {
  // The lower limit, -2^63, fits exactly, while 2^63 does not. Doubles of this size lie 2048
  // apart, so the third case is the next one below the limit. The range has to be checked before
  // the cast, which is undefined outside it. 1.5 gives 2 and -1.5 gives -2: the fraction is
  // rounded, not cut off.
  const struct {
    double v;
    std::optional<qint64> whole;
  } cases[] = {
      {-9223372036854775808.0, std::numeric_limits<qint64>::min()},
      {9223372036854775808.0, std::nullopt},  // 2^63 is one past the largest
      {-9223372036854777856.0, std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
      {-std::numeric_limits<double>::infinity(), std::nullopt},
      {1.5, 2},
      {-1.5, -2},
  };
  for (const auto& c : cases) EXPECT_EQ(text::whole_number(c.v), c.whole) << c.v;
}

// The text a user sees and the text of Jet's CStr differ only where Jet switches to an
// exponent; both keep 15 significant digits.
TEST(Values, NumberAsText) {
  double sum = 0;
  // The exact total is 150448074.6. The repeated additions may leave an error in the last bits,
  // which rounding to 15 digits hides.
  for (int i = 0; i < 1000; ++i) sum += 150448.0746;  // noise in the last binary digits
  // The two columns part at 1e-5: the display writes 0.00001, CStr 1E-05. Upwards they agree: 15
  // digits are still written out, and 1e15, which needs 16, switches to an exponent.
  const struct {
    double v;
    const char* display;
    const char* cstr;
  } cases[] = {
      {10.3, "10.3", "10.3"},
      {0.1 + 0.2, "0.3", "0.3"},
      {150448074.6000001, "150448074.6", "150448074.6"},
      {sum, "150448074.6", "150448074.6"},
      {-0.5, "-0.5", "-0.5"},
      {-0.0, "0", "0"},
      {2.0 / 3, "0.666666666666667", "0.666666666666667"},
      {0.0001, "0.0001", "0.0001"},
      {1e-5, "0.00001", "1E-05"},
      {1.5e-7, "1.5E-07", "1.5E-07"},
      {123456789012345.0, "123456789012345", "123456789012345"},
      {1e15, "1E+15", "1E+15"},
      {1e20, "1E+20", "1E+20"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::number_text(c.v), c.display) << c.display;
    EXPECT_EQ(text::cstr_number_text(c.v), c.cstr) << c.cstr;
  }
  // The place of the sign is kept, so a positive number starts with a blank. Text built from this
  // needs trimming before it is compared.
  EXPECT_EQ(text::str_number_text(5), " 5");
  EXPECT_EQ(text::str_number_text(-5), "-5");
  EXPECT_EQ(text::str_number_text(1e-5), " 1E-05");
}

}  // namespace
