/*
 * Holds constant tables that pair an input text with the result a reader must give, so a test can
 * loop over the rows and compare. A row that must be refused carries nullptr or an empty optional
 * instead of a value, which keeps "not readable" apart from midnight, false and zero. The rows
 * depend on no order or shared state.
 */
#pragma once
// Dates, yes/no and numbers as text, as every layer must read them: one table, run through the
// text readers, the data layer and the report engine alike.

#include <QString>

#include <optional>
#include <ostream>

namespace value_cases {

struct DateCase {
  const char* text;
  // Expected result spelled out in full even where the input leaves parts out: "8:05:09" expects
  // "1899-12-30 08:05:09". Check for nullptr before making a string of it.
  const char* value;  // "yyyy-MM-dd HH:mm:ss"; nullptr: not a date
  // Empty where the row speaks for itself, so a failure message should show the text as well.
  const char* why;
};

// The place of the year decides the order: "1/5/2026" is 5 January, and "13/1/2026" is refused
// rather than swapped to 13 January. With AM or PM the hour must be 1 to 12, so 12:30 AM becomes
// 00:30 while 0:30 AM fails.
inline constexpr DateCase kDates[] = {
    {"2026-12-31", "2026-12-31 00:00:00", ""},
    {"2026-1-5", "2026-01-05 00:00:00", "no leading zeros"},
    {"2026/1/5", "2026-01-05 00:00:00", ""},
    {"2026.1.5", "2026-01-05 00:00:00", "dots"},
    {" 2026-01-05 ", "2026-01-05 00:00:00", "blanks around"},
    {"2026-1-5 8:05", "2026-01-05 08:05:00", "a time without seconds"},
    {"2026-01-05 08:05:09", "2026-01-05 08:05:09", "the stored form"},
    {"2026-01-05T08:05:09", "2026-01-05 08:05:09", "ISO's separator"},
    {"2026-1-5 8:05:09.75", "2026-01-05 08:05:09", "a fraction of a second is dropped"},
    {"2015年3月7日", "2015-03-07 00:00:00", ""},
    {"2015年3月7", "2015-03-07 00:00:00", "日 may be left out"},
    {"2015年3月7日 8:05", "2015-03-07 08:05:00", ""},
    {"2015年3月7日8:05", "2015-03-07 08:05:00", "no blank needed after 日"},
    {"20150307", "2015-03-07 00:00:00", "eight digits"},
    {"1/5/2026", "2026-01-05 00:00:00", "month first when the year comes last"},
    {"1/5/2026 2:00:00 PM", "2026-01-05 14:00:00", ""},
    {"2026-1-5 12:30 AM", "2026-01-05 00:30:00", "12 AM is just after midnight"},
    {"2026-1-5 12:30 PM", "2026-01-05 12:30:00", "12 PM is noon"},
    {"2026-1-5 2 pm", "2026-01-05 14:00:00", "an hour alone with pm, any case"},
    {"2026-1-5 下午 2:00", "2026-01-05 14:00:00", ""},
    {"2026-1-5 2:00:00上午", "2026-01-05 02:00:00", "the half of the day after the time"},
    {"8:05:09", "1899-12-30 08:05:09", "a time alone is on the zero date"},
    {"2024-2-29", "2024-02-29 00:00:00", ""},
    {"0100-01-01", "0100-01-01 00:00:00", "the first day Jet holds"},
    {"9999-12-31 23:59:59", "9999-12-31 23:59:59", ""},
    {"0099-12-31", nullptr, "before the first year Jet holds"},
    {"2023-2-29", nullptr, ""},
    {"2026-13-1", nullptr, "no month 13"},
    {"2026-2-30", nullptr, ""},
    {"31.12.2026", nullptr, "day first is not read"},
    {"13/1/2026", nullptr, "month first: 13 is no month"},
    {"2026-1-5 24:00", nullptr, "no hour 24"},
    {"2026-1-5 8:60", nullptr, ""},
    {"2026-1-5 13:00 PM", nullptr, "a 12-hour clock"},
    {"2026-1-5 0:30 AM", nullptr, ""},
    {"2026-1-5 8:05 AM PM", nullptr, "one half of the day"},
    {"20150307 08:00", nullptr, "eight digits stand alone"},
    {"2015030", nullptr, ""},
    {"2026-01-0508:00", nullptr, "no blank before the time"},
    {"2026-1-5x", nullptr, ""},
    {"2026", nullptr, "a year alone"},
    {"8", nullptr, ""},
    {"abc", nullptr, "a bare number is no time, nor a word"},
};

struct YesNoCase {
  const char* text;
  // Three outcomes: compare the whole optional, since one holding false still tests as true in a
  // condition.
  std::optional<bool> value;
  const char* why;
};

// Numbers are compared with zero before any rounding: " 0.5 " is true, though cut to an integer it
// would be 0 and so false.
inline constexpr YesNoCase kYesNo[] = {
    {"yes", true, ""},
    {"YES", true, "any case"},
    {"True", true, ""},
    {"on", true, "as a check box writes it"},
    {"是", true, ""},
    {"-1", true, "Jet's true"},
    {"1", true, ""},
    {"2", true, "any number but 0"},
    {" 0.5 ", true, ""},
    {"no", false, ""},
    {"False", false, ""},
    {"OFF", false, ""},
    {"否", false, ""},
    {"0", false, ""},
    {"-0.0", false, "zero however written"},
    {"", std::nullopt, ""},
    {"y", std::nullopt, "no abbreviations"},
    {"yes!", std::nullopt, ""},
    {"1 2", std::nullopt, "not one number"},
    {"abc", std::nullopt, ""},
};

struct NumberCase {
  const char* text;
  std::optional<double> value;
  const char* why;
};

// The whole text must be one decimal number, so "12abc" does not yield 12. A bare strtod would let
// "inf", "nan" and "0x10" through.
inline constexpr NumberCase kNumbers[] = {
    {"12.5", 12.5, ""},
    {" -3 ", -3, "blanks around"},
    {"+4", 4, ""},
    {".5", 0.5, "no digit before the point"},
    {"5.", 5, ""},
    {"1e3", 1000, "an exponent"},
    {"1E-3", 0.001, ""},
    {"2D2", 200, "VBA's D exponent"},
    {"0012", 12, ""},
    {"", std::nullopt, "empty"},
    {"12abc", std::nullopt, ""},
    {"1 2", std::nullopt, "a blank inside"},
    {"1,000", std::nullopt, ""},
    {"inf", std::nullopt, "not a finite number"},
    {"nan", std::nullopt, ""},
    {"1e999", std::nullopt, "past the largest double"},
    {"0x10", std::nullopt, ""},
    {"-", std::nullopt, "a sign alone"},
    {"1e", std::nullopt, ""},
};

// Whole numbers round half to even, as Jet writes a fraction into an integer.
struct WholeCase {
  const char* text;
  // Empty also for a number too large for the type: 1e20 is past the long long limit of about
  // 9.22e18, so the range must be checked before the cast.
  std::optional<long long> value;
  const char* why;
};

inline constexpr WholeCase kWholeNumbers[] = {
    {"2.5", 2, "half to even: down"},
    {"3.5", 4, ""},
    {"-2.5", -2, "and below zero"},
    {"0.5", 0, ""},
    {"2.4999", 2, "just below the half"},
    {"2.5001", 3, ""},
    {"12", 12, "a whole number as it stands"},
    {"1e20", std::nullopt, ""},
    {"abc", std::nullopt, "not a number"},
};

}  // namespace value_cases
