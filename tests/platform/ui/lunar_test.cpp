/*
 * Checks the conversion between solar and Chinese lunar dates in both directions, along with the
 * names shown for months and days. Known calendar days anchor the results to fixed points, and a
 * walk through the whole supported range checks that the days between them join up without gaps.
 * The remaining tests cover the edges of that range, names for numbers out of range, leap months
 * and year lengths.
 */
#include "platform/ui/lunar.h"

#include <gtest/gtest.h>

namespace {

// One row serves three checks: solar to lunar, lunar to text, and lunar back to solar. The last
// member of the lunar date marks a leap month, which repeats the number of the month before it and
// reads with 闰 in front.
struct KnownDay {
  QDate solar;
  ui::LunarDate lunar;
  const char* text;
};

// Days as the published almanacs give them.
const KnownDay kKnownDays[] = {
    {QDate(1900, 1, 31), {1900, 1, 1, false}, "正月初一"},
    {QDate(1949, 10, 1), {1949, 8, 10, false}, "八月初十"},
    {QDate(1985, 2, 20), {1985, 1, 1, false}, "正月初一"},
    {QDate(2000, 2, 5), {2000, 1, 1, false}, "正月初一"},
    {QDate(2008, 2, 7), {2008, 1, 1, false}, "正月初一"},
    {QDate(2020, 5, 23), {2020, 4, 1, true}, "闰四月初一"},
    {QDate(2023, 3, 22), {2023, 2, 1, true}, "闰二月初一"},
    {QDate(2023, 3, 21), {2023, 2, 30, false}, "二月三十"},
    {QDate(2024, 2, 10), {2024, 1, 1, false}, "正月初一"},
    {QDate(2024, 9, 17), {2024, 8, 15, false}, "八月十五"},
    {QDate(2025, 1, 29), {2025, 1, 1, false}, "正月初一"},
    {QDate(2026, 2, 16), {2025, 12, 29, false}, "腊月廿九"},
    {QDate(2026, 2, 17), {2026, 1, 1, false}, "正月初一"},
    {QDate(2100, 2, 9), {2100, 1, 1, false}, "正月初一"},
};

TEST(Lunar, KnownDaysMatchThePublishedCalendar) {
  for (const auto& k : kKnownDays) {
    SCOPED_TRACE(k.solar.toString(Qt::ISODate).toStdString());
    const auto lunar = ui::lunar_from_solar(k.solar);
    ASSERT_TRUE(lunar.has_value());
    EXPECT_EQ(*lunar, k.lunar);
    EXPECT_EQ(ui::lunar_text(*lunar), QString::fromUtf8(k.text));
    EXPECT_EQ(ui::solar_from_lunar(k.lunar), k.solar);
  }
}

// The range runs from 1900-01-31, the first day of lunar 1900, to 2100-12-31. It ends with the
// solar year, although lunar year 2100 goes on into 2101. An invalid QDate gives no result either.
TEST(Lunar, OutsideTheTableThereIsNoLunarDate) {
  EXPECT_FALSE(ui::lunar_from_solar(QDate(1900, 1, 30)).has_value());
  EXPECT_FALSE(ui::lunar_from_solar(QDate(2101, 1, 1)).has_value());
  EXPECT_FALSE(ui::lunar_from_solar(QDate()).has_value());
  EXPECT_TRUE(ui::lunar_from_solar(QDate(2100, 12, 31)).has_value());
}

// Every day of the range converts back to itself and follows the day before it by exactly one
// lunar day: this catches a wrong month length anywhere in the table.
TEST(Lunar, EveryDayRoundTripsAndAdvancesByOne) {
  std::optional<ui::LunarDate> previous;
  for (QDate d = ui::lunar_range_first(); d <= ui::lunar_range_last(); d = d.addDays(1)) {
    const auto lunar = ui::lunar_from_solar(d);
    // ASSERT rather than EXPECT, because the loop visits about 73,000 days and one bad table entry
    // could otherwise report a flood of failures.
    ASSERT_TRUE(lunar.has_value()) << d.toString(Qt::ISODate).toStdString();
    ASSERT_EQ(ui::solar_from_lunar(*lunar), d) << d.toString(Qt::ISODate).toStdString();
    // The first day of the range has no predecessor to compare with.
    if (previous) {
      if (lunar->day != 1) {
        ASSERT_EQ(lunar->day, previous->day + 1);
      } else {
        // On a first day the month before must have ended on day 29 or 30, the two lengths a lunar
        // month can have.
        ASSERT_TRUE(previous->day == 29 || previous->day == 30);
      }
    }
    previous = lunar;
  }
}

TEST(Lunar, MonthAndDayNames) {
  EXPECT_EQ(ui::lunar_month_name(1), "正月");
  EXPECT_EQ(ui::lunar_month_name(11), "冬月");
  EXPECT_EQ(ui::lunar_month_name(12), "腊月");
  EXPECT_EQ(ui::lunar_month_name(6, true), "闰六月");
  EXPECT_EQ(ui::lunar_month_name(13), "");
  const char* const days[][2] = {{"1", "初一"},  {"10", "初十"}, {"11", "十一"}, {"19", "十九"},
                                 {"20", "二十"}, {"21", "廿一"}, {"29", "廿九"}, {"30", "三十"}};
  // The first column holds the day number as text, so atoi turns it back into a number.
  for (const auto& d : days) EXPECT_EQ(ui::lunar_day_name(atoi(d[0])), QString::fromUtf8(d[1]));
  EXPECT_EQ(ui::lunar_day_name(0), "");
  // A calendar cell names the month on its first day and the day otherwise.
  EXPECT_EQ(ui::lunar_cell_text({2026, 1, 1, false}), "正月");
  EXPECT_EQ(ui::lunar_cell_text({2026, 1, 2, false}), "初二");
}

// A leap month of 0 means the year has none. Lunar 2025 has one, so it runs to 384 days.
TEST(Lunar, LeapMonthsAndYearLengths) {
  EXPECT_EQ(ui::lunar_leap_month(2023), 2);
  EXPECT_EQ(ui::lunar_leap_month(2020), 4);
  EXPECT_EQ(ui::lunar_leap_month(2025), 6);
  EXPECT_EQ(ui::lunar_leap_month(2026), 0);
  // A year runs from one new year's day to the next.
  EXPECT_EQ(ui::lunar_year_days(2025), QDate(2025, 1, 29).daysTo(QDate(2026, 2, 17)));
  // Month 4 of 2026 has no leap twin, so its length is 0. Day 31 exists in no lunar month and
  // yields an invalid QDate.
  EXPECT_EQ(ui::lunar_month_days(2026, 4, true), 0);
  EXPECT_FALSE(ui::solar_from_lunar({2026, 1, 31, false}).isValid());
}

}  // namespace
