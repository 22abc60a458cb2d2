#pragma once
// Chinese lunar (farmer's) calendar dates for 1900-01-31 .. 2100-12-31, computed from the
// published table of lunar month lengths and leap months.

#include <QDate>
#include <QString>

#include <optional>

namespace ui {

struct LunarDate {
  int year = 0;       // lunar year (the Gregorian year in which it begins)
  int month = 0;      // 1..12
  int day = 0;        // 1..30
  bool leap = false;  // a leap (intercalary) month repeating `month`
  bool operator==(const LunarDate&) const = default;
};

// First and last Gregorian day the table covers.
QDate lunar_range_first();
QDate lunar_range_last();

// The lunar date of a Gregorian day; nullopt outside the covered range.
std::optional<LunarDate> lunar_from_solar(const QDate& date);

// The Gregorian day of a lunar date; an invalid QDate when the lunar date does not exist.
QDate solar_from_lunar(const LunarDate& lunar);

// Leap month of a lunar year (1..12), 0 when it has none or is outside 1900..2100.
int lunar_leap_month(int year);
// Days of a lunar month (29 or 30); 0 when the month does not exist.
int lunar_month_days(int year, int month, bool leap);
// Days of a lunar year (353..385); 0 outside 1900..2100.
int lunar_year_days(int year);

// "正月", "二月", ... "冬月", "腊月"; "闰四月" for a leap month. Empty for a bad month.
QString lunar_month_name(int month, bool leap = false);
// "初一" .. "初十", "十一" .. "十九", "二十", "廿一" .. "廿九", "三十". Empty for a bad day.
QString lunar_day_name(int day);
// The text a calendar cell shows under the day number: the month name on the first day of a
// month, else the day name.
QString lunar_cell_text(const LunarDate& lunar);
// Month and day: "正月初一", "闰二月初一".
QString lunar_text(const LunarDate& lunar);

}  // namespace ui
