/*
 * Checks the conversions between text and dates, numbers and amounts with tables of inputs and
 * expected results. The parsers come in two kinds: to_number takes what it can from the start of a
 * text and falls back to 0, while parse_number and parse_date give no value unless the text fits.
 */
#include "platform/text/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

TEST(Format, DateTexts) {
  EXPECT_EQ(text::date_text(QDate(2026, 12, 31)), "2026-12-31");
  EXPECT_EQ(text::date_text(QDate(2026, 1, 5)), "2026-01-05");
  // An invalid date gives an empty text, not a made-up date.
  EXPECT_EQ(text::date_text(QDate()), "");
  const QString dt = text::datetime_text(QDateTime(QDate(2026, 12, 31), QTime(8, 5, 9)));
  EXPECT_EQ(dt, "2026-12-31 08-05-09");
  // It names backup files.
  EXPECT_FALSE(dt.contains(':') || dt.contains('/') || dt.contains('\\'));
  EXPECT_EQ(text::date_text(), text::date_text(QDate::currentDate()));
}

TEST(Format, ParseDate) {
  EXPECT_EQ(text::parse_date("2026-12-31"), QDate(2026, 12, 31));
  EXPECT_EQ(text::parse_date(" 2026/1/5 "), QDate(2026, 1, 5));
  EXPECT_EQ(text::parse_date("2026-1-5 8:05:09"), QDate(2026, 1, 5));
  // The shape is right but the day doesn't exist, so there is no value instead of a shift into
  // March.
  EXPECT_FALSE(text::parse_date("2026-2-30"));
  EXPECT_FALSE(text::parse_date("31.12.2026"));
  EXPECT_FALSE(text::parse_date(""));
}

TEST(Format, NumberText) {
  // Fifteen significant digits hide binary noise: 0.1 + 0.2 is 0.30000000000000004 as a double and
  // shows as 0.3. Negative zero loses its sign.
  const struct {
    double v;
    const char* text;
  } cases[] = {
      {10.3, "10.3"},
      {5, "5"},
      {0, "0"},
      {-0.0, "0"},
      {-0.5, "-0.5"},
      {1234567, "1234567"},
      {0.1 + 0.2, "0.3"},
      {12.3 * 3, "36.9"},
      {1e-5, "0.00001"},
      {123456789012345.0, "123456789012345"},
      {1e20, "1E+20"},
      {1.5e-7, "1.5E-07"},
      {2.0 / 3, "0.666666666666667"},
  };
  for (const auto& c : cases) EXPECT_EQ(text::number_text(c.v), c.text) << c.v;
}

TEST(Format, ToNumberReadsTheLeadingNumber) {
  // Blanks are skipped even between digits, so "1 2.5x" reads as 12.5. D works as an exponent mark
  // like e, an exponent without digits is dropped ("1e" is 1), a comma ends the number, and an
  // overflow gives 0.
  const struct {
    const char* text;
    double v;
  } cases[] = {
      {"", 0},          {"abc", 0},  {"12abc", 12}, {" 12.5 ", 12.5}, {"-3", -3},   {"+4", 4},
      {"1 2.5x", 12.5}, {".5", 0.5}, {"5.", 5},     {"1e3", 1000},    {"2D2", 200}, {"1e", 1},
      {"1,000", 1},     {"-", 0},    {".", 0},      {"0012", 12},     {"1e999", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(text::to_number(c.text), c.v) << c.text;
}

TEST(Format, ParseNumberWantsTheWholeText) {
  EXPECT_EQ(text::parse_number(" 12.5 "), 12.5);
  EXPECT_EQ(text::parse_number("-3"), -3);
  EXPECT_FALSE(text::parse_number("12abc"));
  EXPECT_FALSE(text::parse_number("1 2"));
  EXPECT_FALSE(text::parse_number(""));
  EXPECT_FALSE(text::parse_number("1;drop table x"));
}

TEST(Format, AmountText) {
  // Halves are judged by the decimal value and go away from zero: 1.005 is stored slightly below
  // the half and still gives 1.01, and 0.125 gives 0.13 where rounding to even would give 0.12. A
  // result of zero carries no minus.
  const struct {
    double v;
    const char* text;
  } cases[] = {
      {12.5, "12.50"},
      {5, "5.00"},
      {0, "0.00"},
      {2.675, "2.68"},
      {1.005, "1.01"},
      {-1.005, "-1.01"},
      {-0.001, "0.00"},
      {9.995, "10.00"},
      {0.125, "0.13"},
      {1234567.891, "1234567.89"},
      {99999.999, "100000.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::amount_text(c.v), c.text) << c.v;
    // The numeric twin rounds the same way: its value is the number the text shows.
    EXPECT_EQ(text::round_amount(c.v), std::strtod(c.text, nullptr)) << c.v;
  }
}

}  // namespace
