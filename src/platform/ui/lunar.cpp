/*
 * Converts between Gregorian days and lunar dates by counting days from 1900-01-31, which is day 1
 * of month 1 of lunar year 1900. Month and year lengths come from one constant table, and both
 * conversions walk it in the same order: years, then months, with a leap month directly after the
 * regular month of the same number. A length of 0 stands for a month or year that does not exist,
 * and callers rely on that. The naming functions at the end turn the numbers into Chinese text and
 * use no table of lengths.
 */
#include "platform/ui/lunar.h"

#include <array>

namespace ui {
namespace {

// One entry per lunar year 1900..2100. Bits 15..4: months 1..12, a set bit is a month of 30
// days, a clear bit 29 days. Bits 3..0: the leap month (0: none). Bit 16: the leap month has
// 30 days.
constexpr std::array<unsigned, 201> kLunarInfo = {
    0x04bd8, 0x04ae0, 0x0a570, 0x054d5, 0x0d260,
    0x0d950, 0x16554, 0x056a0, 0x09ad0, 0x055d2,  // 1900
    0x04ae0, 0x0a5b6, 0x0a4d0, 0x0d250, 0x1d255,
    0x0b540, 0x0d6a0, 0x0ada2, 0x095b0, 0x14977,  // 1910
    0x04970, 0x0a4b0, 0x0b4b5, 0x06a50, 0x06d40,
    0x1ab54, 0x02b60, 0x09570, 0x052f2, 0x04970,  // 1920
    0x06566, 0x0d4a0, 0x0ea50, 0x16a95, 0x05ad0,
    0x02b60, 0x186e3, 0x092e0, 0x1c8d7, 0x0c950,  // 1930
    0x0d4a0, 0x1d8a6, 0x0b550, 0x056a0, 0x1a5b4,
    0x025d0, 0x092d0, 0x0d2b2, 0x0a950, 0x0b557,  // 1940
    0x06ca0, 0x0b550, 0x15355, 0x04da0, 0x0a5b0,
    0x14573, 0x052b0, 0x0a9a8, 0x0e950, 0x06aa0,  // 1950
    0x0aea6, 0x0ab50, 0x04b60, 0x0aae4, 0x0a570,
    0x05260, 0x0f263, 0x0d950, 0x05b57, 0x056a0,  // 1960
    0x096d0, 0x04dd5, 0x04ad0, 0x0a4d0, 0x0d4d4,
    0x0d250, 0x0d558, 0x0b540, 0x0b6a0, 0x195a6,  // 1970
    0x095b0, 0x049b0, 0x0a974, 0x0a4b0, 0x0b27a,
    0x06a50, 0x06d40, 0x0af46, 0x0ab60, 0x09570,  // 1980
    0x04af5, 0x04970, 0x064b0, 0x074a3, 0x0ea50,
    0x06b58, 0x05ac0, 0x0ab60, 0x096d5, 0x092e0,  // 1990
    0x0c960, 0x0d954, 0x0d4a0, 0x0da50, 0x07552,
    0x056a0, 0x0abb7, 0x025d0, 0x092d0, 0x0cab5,  // 2000
    0x0a950, 0x0b4a0, 0x0baa4, 0x0ad50, 0x055d9,
    0x04ba0, 0x0a5b0, 0x15176, 0x052b0, 0x0a930,  // 2010
    0x07954, 0x06aa0, 0x0ad50, 0x05b52, 0x04b60,
    0x0a6e6, 0x0a4e0, 0x0d260, 0x0ea65, 0x0d530,  // 2020
    0x05aa0, 0x076a3, 0x096d0, 0x04afb, 0x04ad0,
    0x0a4d0, 0x1d0b6, 0x0d250, 0x0d520, 0x0dd45,  // 2030
    0x0b5a0, 0x056d0, 0x055b2, 0x049b0, 0x0a577,
    0x0a4b0, 0x0aa50, 0x1b255, 0x06d20, 0x0ada0,  // 2040
    0x14b63, 0x09370, 0x049f8, 0x04970, 0x064b0,
    0x168a6, 0x0ea50, 0x06b20, 0x1a6c4, 0x0aae0,  // 2050
    0x092e0, 0x0d2e3, 0x0c960, 0x0d557, 0x0d4a0,
    0x0da50, 0x05d55, 0x056a0, 0x0a6d0, 0x055d4,  // 2060
    0x052d0, 0x0a9b8, 0x0a950, 0x0b4a0, 0x0b6a6,
    0x0ad50, 0x055a0, 0x0aba4, 0x0a5b0, 0x052b0,  // 2070
    0x0b273, 0x06930, 0x07337, 0x06aa0, 0x0ad50,
    0x14b55, 0x04b60, 0x0a570, 0x054e4, 0x0d160,  // 2080
    0x0e968, 0x0d520, 0x0daa0, 0x16aa6, 0x056d0,
    0x04ae0, 0x0a9d4, 0x0a2d0, 0x0d150, 0x0f252,  // 2090
    0x0d520,                                      // 2100
};

// These bounds and the table's size belong together: 2100 - 1900 + 1 = 201 entries.
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;

bool in_range(int year) {
  return year >= kFirstYear && year <= kLastYear;
}
// The index is not checked, so a caller has to make sure of in_range first. 1900 reads entry 0 and
// 2100 entry 200.
unsigned info(int year) {
  return kLunarInfo[static_cast<size_t>(year - kFirstYear)];
}

int leap_days(int year) {
  // This also covers a year out of range, for which lunar_leap_month gives 0, so info() is not
  // reached with a bad index.
  if (lunar_leap_month(year) == 0) return 0;
  return (info(year) & 0x10000) ? 30 : 29;
}

}  // namespace

QDate lunar_range_first() {
  return QDate(1900, 1, 31);
}

// Lunar year 2100 runs on into 2101, so this limit cuts off its last days.
QDate lunar_range_last() {
  return QDate(2100, 12, 31);
}

int lunar_leap_month(int year) {
  if (!in_range(year)) return 0;
  return static_cast<int>(info(year) & 0xf);
}

int lunar_month_days(int year, int month, bool leap) {
  if (!in_range(year) || month < 1 || month > 12) return 0;
  // A leap month exists only if it is the one the table names for that year; asking for another
  // gives 0.
  if (leap) return lunar_leap_month(year) == month ? leap_days(year) : 0;
  // The mask moves down from bit 16: month 1 tests 0x8000 (bit 15) and month 12 tests 0x10 (bit
  // 4).
  return (info(year) & (0x10000u >> month)) ? 30 : 29;
}

int lunar_year_days(int year) {
  if (!in_range(year)) return 0;
  int days = 0;
  for (int m = 1; m <= 12; ++m) days += lunar_month_days(year, m, false);
  return days + leap_days(year);
}

std::optional<LunarDate> lunar_from_solar(const QDate& date) {
  if (!date.isValid() || date < lunar_range_first() || date > lunar_range_last())
    return std::nullopt;
  // Counts from zero: 1900-01-31 itself has offset 0.
  qint64 offset = lunar_range_first().daysTo(date);
  int year = kFirstYear;
  for (; year <= kLastYear; ++year) {
    const int days = lunar_year_days(year);
    // The offset left over is the day's place within this year. Lunar 1900 has 384 days, so
    // 1901-02-19 with offset 384 leaves 0 and falls on the first day of 1901.
    if (offset < days) break;
    offset -= days;
  }
  if (year > kLastYear) return std::nullopt;  // past the last lunar year of the table
  const int leap = lunar_leap_month(year);
  for (int month = 1; month <= 12; ++month) {
    // The regular month is taken before its leap twin; solar_from_lunar adds them in the same
    // order.
    for (bool is_leap : {false, true}) {
      if (is_leap && leap != month) continue;
      const int days = lunar_month_days(year, month, is_leap);
      // Offset 0 within the month is day 1, hence the + 1.
      if (offset < days) return LunarDate{year, month, static_cast<int>(offset) + 1, is_leap};
      offset -= days;
    }
  }
  // Not reached in practice: the offset is below the year's length, which is the sum of the same
  // months.
  return std::nullopt;
}

QDate solar_from_lunar(const LunarDate& lunar) {
  // One test for existence: the length is 0 for a bad year or month and for a leap month the year
  // does not have. Day 30 of a 29-day month is refused as well.
  const int length = lunar_month_days(lunar.year, lunar.month, lunar.leap);
  if (length == 0 || lunar.day < 1 || lunar.day > length) return QDate();
  qint64 offset = 0;
  for (int y = kFirstYear; y < lunar.year; ++y) offset += lunar_year_days(y);
  const int leap = lunar_leap_month(lunar.year);
  for (int m = 1; m < lunar.month; ++m) {
    offset += lunar_month_days(lunar.year, m, false);
    // A leap month lying wholly before the wanted month counts too. When the wanted month has the
    // leap month's number, the loop stops short of it and the lines below decide.
    if (m == leap) offset += leap_days(lunar.year);
  }
  // The leap month begins after the regular one: for leap month 4, day 1, the offset is months 1
  // to 4, with nothing added for the day.
  if (lunar.leap) offset += lunar_month_days(lunar.year, lunar.month, false);
  offset += lunar.day - 1;
  const QDate result = lunar_range_first().addDays(offset);
  // Table dates after 2100-12-31 exist but lie outside the range, so they come back invalid.
  return result <= lunar_range_last() ? result : QDate();
}

QString lunar_month_name(int month, bool leap) {
  static const char* const kNames[] = {"正月", "二月", "三月", "四月", "五月", "六月",
                                       "七月", "八月", "九月", "十月", "冬月", "腊月"};
  if (month < 1 || month > 12) return QString();
  const QString name = QString::fromUtf8(kNames[month - 1]);
  return leap ? QStringLiteral("闰") + name : name;
}

QString lunar_day_name(int day) {
  static const char* const kDigits[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
  if (day < 1 || day > 30) return QString();
  // kDigits starts at zero, so each span subtracts its own base: day 10 reads index 9, day 11
  // index 0 and day 21 index 0 again. Days 20 and 30 do not follow the pattern and have their own
  // lines.
  if (day <= 10) return QStringLiteral("初") + QString::fromUtf8(kDigits[day - 1]);
  if (day < 20) return QStringLiteral("十") + QString::fromUtf8(kDigits[day - 11]);
  if (day == 20) return QStringLiteral("二十");
  if (day < 30) return QStringLiteral("廿") + QString::fromUtf8(kDigits[day - 21]);
  return QStringLiteral("三十");
}

QString lunar_cell_text(const LunarDate& lunar) {
  return lunar.day == 1 ? lunar_month_name(lunar.month, lunar.leap) : lunar_day_name(lunar.day);
}

// A bad month or day adds an empty string, so the text may be a part only or empty.
QString lunar_text(const LunarDate& lunar) {
  return lunar_month_name(lunar.month, lunar.leap) + lunar_day_name(lunar.day);
}

}  // namespace ui
