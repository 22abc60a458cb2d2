// The Jet date functions as SQLite user functions.
#include <sqlite3.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <limits>

#include "platform/db/dialect.h"
#include "platform/db/jet_functions_private.h"
#include "platform/db/values.h"

namespace db::jetfn {

namespace {

// ---- dates ----

JET_FN(fn_date) {
  UNUSED_ARGS;
  // A date without a time is midnight of that day.
  result_date(ctx, QDateTime(QDate::currentDate(), QTime(0, 0)));
}
JET_FN(fn_now) {
  UNUSED_ARGS;
  // The clock is read once for both halves; two readings around midnight could pair the old date
  // with the new time. Milliseconds are dropped.
  const QDateTime now = QDateTime::currentDateTime();
  result_date(ctx, QDateTime(now.date(),
                             QTime(now.time().hour(), now.time().minute(), now.time().second())));
}
JET_FN(fn_time) {
  UNUSED_ARGS;
  const QTime t = QTime::currentTime();
  // A time of day alone is carried by the day of zero_date(), as in TimeSerial and TimeValue.
  result_date(ctx, QDateTime(zero_date().date(), QTime(t.hour(), t.minute(), t.second())));
}

// Part picks both the name for the error text and the case below, so the two must keep the same
// order: 0 is Year, 5 is Second. This serves Year(), Month() and so on; DatePart with its interval
// text is fn_datepart.
template <int Part>
JET_FN(fn_date_part) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  QDateTime dt;
  static const char* names[] = {"Year", "Month", "Day", "Hour", "Minute", "Second"};
  if (!need_date(ctx, argv[0], &dt, names[Part])) return;
  int v = 0;
  switch (Part) {
    case 0:
      v = dt.date().year();
      break;
    case 1:
      v = dt.date().month();
      break;
    case 2:
      v = dt.date().day();
      break;
    case 3:
      v = dt.time().hour();
      break;
    case 4:
      v = dt.time().minute();
      break;
    case 5:
      v = dt.time().second();
      break;
  }
  sqlite3_result_int(ctx, v);
}

JET_FN(fn_weekday) {
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  QDateTime dt;
  if (!need_date(ctx, argv[0], &dt, "Weekday")) return;
  double first = 1;
  if (argc > 1 && !is_null(argv[1]) && !need_number(ctx, argv[1], &first, "Weekday")) return;
  // 0 is vbUseSystem and counts as Sunday here.
  if (first == 0) first = 1;
  sqlite3_result_int(ctx, weekday_of(dt.date(), int(first)));
}

enum class Interval {
  Year,
  Quarter,
  Month,
  DayOfYear,
  Day,
  Weekday,
  Week,
  Hour,
  Minute,
  Second,
  Bad
};

// Case and outer blanks do not matter. The codes are easy to mix up: "m" is the month and "n" the
// minute, "yyyy" is the year and "y" the day of the year. An unknown code gives Bad, which each
// caller turns into an error of its own.
Interval parse_interval(const QString& raw) {
  const QString s = raw.trimmed().toLower();
  if (s == u"yyyy") return Interval::Year;
  if (s == u"q") return Interval::Quarter;
  if (s == u"m") return Interval::Month;
  if (s == u"y") return Interval::DayOfYear;
  if (s == u"d") return Interval::Day;
  if (s == u"w") return Interval::Weekday;
  if (s == u"ww") return Interval::Week;
  if (s == u"h") return Interval::Hour;
  if (s == u"n") return Interval::Minute;
  if (s == u"s") return Interval::Second;
  return Interval::Bad;
}

JET_FN(fn_dateadd) {
  UNUSED_ARGS;
  if (any_null(3, argv)) return sqlite3_result_null(ctx);
  const Interval iv = parse_interval(arg_text(argv[0]));
  if (iv == Interval::Bad)
    return result_error(ctx,
                        QStringLiteral("函数 DateAdd 的时间间隔无效：'%1'").arg(arg_text(argv[0])));
  qint64 k = 0;
  // The count is rounded to a whole number, half to even: 1.5 days add 2 days and 2.5 hours add 2
  // hours.
  if (!need_whole(ctx, argv[1], &k, "DateAdd", kLongMin, kLongMax)) return;
  QDateTime dt;
  if (!need_date(ctx, argv[2], &dt, "DateAdd")) return;
  // Past 10,000 years every result is out of range; QDate takes its months as an int.
  if ((iv == Interval::Year || iv == Interval::Quarter || iv == Interval::Month) &&
      std::abs(k) > 120000)
    return result_error(ctx, QStringLiteral("日期超出范围"));
  QDateTime r;
  switch (iv) {
    case Interval::Year:
      // Adding years or months keeps the time of day, and QDate moves a day that does not exist to
      // the end of the month: 31 January plus one month is 28 or 29 February.
      r = QDateTime(dt.date().addYears(int(k)), dt.time());
      break;
    case Interval::Quarter:
      r = QDateTime(dt.date().addMonths(int(k * 3)), dt.time());
      break;
    case Interval::Month:
      r = QDateTime(dt.date().addMonths(int(k)), dt.time());
      break;
    // All three add plain days; "w" does not skip weekends.
    case Interval::DayOfYear:
    case Interval::Day:
    case Interval::Weekday:
      r = QDateTime(dt.date().addDays(k), dt.time());
      break;
    case Interval::Week:
      r = QDateTime(dt.date().addDays(k * 7), dt.time());
      break;
    case Interval::Hour:
      // `k` has 64 bits, so the product does not overflow as it could in an int.
      r = dt.addSecs(k * 3600);
      break;
    case Interval::Minute:
      r = dt.addSecs(k * 60);
      break;
    case Interval::Second:
      r = dt.addSecs(k);
      break;
    case Interval::Bad:
      break;
  }
  // Results before the year 100 or after 9999 are refused in result_date.
  result_date(ctx, r);
}

// Division that rounds down, where C++ cuts toward zero: -1 / 60 is 0 in C++ and -1 here. The
// correction applies when there is a remainder and the signs differ. It keeps the steps between
// hours and minutes even on both sides of zero.
qint64 floor_div(qint64 a, qint64 b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

JET_FN(fn_datediff) {
  if (any_null(3, argv)) return sqlite3_result_null(ctx);
  const Interval iv = parse_interval(arg_text(argv[0]));
  if (iv == Interval::Bad)
    return result_error(
        ctx, QStringLiteral("函数 DateDiff 的时间间隔无效：'%1'").arg(arg_text(argv[0])));
  QDateTime a, b;
  if (!need_date(ctx, argv[1], &a, "DateDiff") || !need_date(ctx, argv[2], &b, "DateDiff")) return;
  double first = 1;
  if (argc > 3 && !is_null(argv[3]) && !need_number(ctx, argv[3], &first, "DateDiff")) return;
  if (first == 0) first = 1;
  qint64 v = 0;
  const qint64 days = a.date().daysTo(b.date());
  // Seconds counted from the Julian day and the wall clock time, so that each day has 86400 and a
  // change to summer time does not shift the difference. Milliseconds are dropped.
  const qint64 secs_a = a.date().toJulianDay() * 86400 + a.time().msecsSinceStartOfDay() / 1000;
  const qint64 secs_b = b.date().toJulianDay() * 86400 + b.time().msecsSinceStartOfDay() / 1000;
  switch (iv) {
    case Interval::Year:
      // Counts the turns of the year, not full years: 31 December to 1 January is 1.
      v = b.date().year() - a.date().year();
      break;
    case Interval::Quarter:
      // Quarters are numbered 0 to 3 within their year. December 2023 to January 2024 gives 1 * 4
      // + (0 - 3) = 1.
      v = (b.date().year() - a.date().year()) * 4 +
          ((b.date().month() - 1) / 3 - (a.date().month() - 1) / 3);
      break;
    case Interval::Month:
      v = (b.date().year() - a.date().year()) * 12 + (b.date().month() - a.date().month());
      break;
    case Interval::DayOfYear:
    case Interval::Day:
      v = days;
      break;
    case Interval::Weekday:
      // Full spans of seven days, cut toward zero: 13 days are 1. "ww" below counts calendar weeks
      // instead.
      v = days / 7;
      break;
    case Interval::Week: {
      // Calendar weeks: the number of first-days-of-week crossed.
      const qint64 ja = a.date().toJulianDay() - (weekday_of(a.date(), int(first)) - 1);
      // Both dates are moved back to the first day of their week, so the difference divides by 7
      // without remainder. From a Saturday to the next day, with weeks starting on Sunday, the
      // starts are 7 days apart and the result is 1.
      const qint64 jb = b.date().toJulianDay() - (weekday_of(b.date(), int(first)) - 1);
      v = (jb - ja) / 7;
      break;
    }
    case Interval::Hour:
      // Counts the full hours crossed: 10:59 to 11:00 is 1 although a minute has passed. Each side
      // is rounded down before the subtraction; dividing the difference would give 0.
      v = floor_div(secs_b, 3600) - floor_div(secs_a, 3600);
      break;
    case Interval::Minute:
      v = floor_div(secs_b, 60) - floor_div(secs_a, 60);
      break;
    case Interval::Second:
      v = secs_b - secs_a;
      break;
    case Interval::Bad:
      break;
  }
  sqlite3_result_int64(ctx, v);
}

JET_FN(fn_datepart) {
  if (any_null(2, argv)) return sqlite3_result_null(ctx);
  const Interval iv = parse_interval(arg_text(argv[0]));
  QDateTime dt;
  // The date is read before a bad interval is reported, so when both are wrong the message is
  // about the date.
  if (!need_date(ctx, argv[1], &dt, "DatePart")) return;
  double first = 1;
  if (argc > 2 && !is_null(argv[2]) && !need_number(ctx, argv[2], &first, "DatePart")) return;
  if (first == 0) first = 1;
  int v = 0;
  switch (iv) {
    case Interval::Year:
      v = dt.date().year();
      break;
    case Interval::Quarter:
      // The integer division maps months 1 to 3 to 0 and 10 to 12 to 3; the result runs from 1 to
      // 4.
      v = (dt.date().month() - 1) / 3 + 1;
      break;
    case Interval::Month:
      v = dt.date().month();
      break;
    case Interval::DayOfYear:
      v = dt.date().dayOfYear();
      break;
    case Interval::Day:
      v = dt.date().day();
      break;
    case Interval::Weekday:
      v = weekday_of(dt.date(), int(first));
      break;
    case Interval::Week: {
      const QDate jan1(dt.date().year(), 1, 1);
      // Week 1 is the week that holds 1 January, however few of its days fall in the year, so its
      // start may lie in December. 1 January 2022 was a Saturday: with weeks from Sunday the start
      // is 26 December, and 2 January is already in week 2.
      const qint64 start = jan1.toJulianDay() - (weekday_of(jan1, int(first)) - 1);
      const qint64 cur = dt.date().toJulianDay() - (weekday_of(dt.date(), int(first)) - 1);
      v = int((cur - start) / 7 + 1);
      break;
    }
    case Interval::Hour:
      v = dt.time().hour();
      break;
    case Interval::Minute:
      v = dt.time().minute();
      break;
    case Interval::Second:
      v = dt.time().second();
      break;
    case Interval::Bad:
      return result_error(
          ctx, QStringLiteral("函数 DatePart 的时间间隔无效：'%1'").arg(arg_text(argv[0])));
  }
  sqlite3_result_int(ctx, v);
}

JET_FN(fn_dateserial) {
  UNUSED_ARGS;
  if (any_null(3, argv)) return sqlite3_result_null(ctx);
  qint64 y, m, d;
  if (!need_whole(ctx, argv[0], &y, "DateSerial", kIntMin, kIntMax) ||
      !need_whole(ctx, argv[1], &m, "DateSerial", kIntMin, kIntMax) ||
      !need_whole(ctx, argv[2], &d, "DateSerial", kIntMin, kIntMax))
    return;
  int year = int(y);
  // Years of one or two digits get a century: 0 to 29 become 2000 to 2029, and 30 to 99 become
  // 1930 to 1999. Others are taken as they are, and result_date refuses the ones out of range.
  if (year >= 0 && year < 30)
    year += 2000;
  else if (year >= 30 && year < 100)
    year += 1900;
  // Months and days out of range roll over, as DateSerial does.
  QDate base(year, 1, 1);
  // Months are added before days, and from the first of the month, so no day is cut off on the
  // way. (2024, 14, 0) goes to 1 February 2025 and then one day back to 31 January 2025.
  base = base.addMonths(int(m) - 1);
  base = base.addDays(d - 1);
  result_date(ctx, QDateTime(base, QTime(0, 0)));
}

JET_FN(fn_timeserial) {
  UNUSED_ARGS;
  if (any_null(3, argv)) return sqlite3_result_null(ctx);
  qint64 h, m, s;
  if (!need_whole(ctx, argv[0], &h, "TimeSerial", kIntMin, kIntMax) ||
      !need_whole(ctx, argv[1], &m, "TimeSerial", kIntMin, kIntMax) ||
      !need_whole(ctx, argv[2], &s, "TimeSerial", kIntMin, kIntMax))
    return;
  // Parts out of range carry over because only the total counts: (1, -30, 0) is 00:30, and 25
  // hours are 01:00 on the day after zero_date().
  const qint64 secs = h * 3600 + m * 60 + s;
  result_date(ctx, zero_date().addSecs(secs));
}

// CDate / DateValue / TimeValue / the store conversion of date columns.
template <int Mode>  // 0 CDate, 1 DateValue, 2 TimeValue
JET_FN(fn_cdate) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  QDateTime dt;
  static const char* names[] = {"CDate", "DateValue", "TimeValue"};
  if (!need_date(ctx, argv[0], &dt, names[Mode])) return;
  // DateValue keeps the day at midnight. TimeValue keeps the time and moves it to the day of
  // zero_date(), so that times from different days compare equal.
  if (Mode == 1) dt.setTime(QTime(0, 0));
  if (Mode == 2) dt.setDate(zero_date().date());
  result_date(ctx, dt);
}

JET_FN(fn_isdate) {
  UNUSED_ARGS;
  // Null gives 0, not Null, and a number gives 0 whatever its value: only a text that read_date
  // can read is a date here.
  if (is_null(argv[0])) return sqlite3_result_int(ctx, 0);
  const int t = sqlite3_value_type(argv[0]);
  if (t != SQLITE_TEXT) return sqlite3_result_int(ctx, 0);
  sqlite3_result_int(ctx, text::read_date(arg_text(argv[0])).isValid() ? -1 : 0);
}

// date + days, date - days (the day count may carry a time fraction).
JET_FN(fn_date_plus) {
  UNUSED_ARGS;
  if (any_null(2, argv)) return sqlite3_result_null(ctx);
  QDateTime dt;
  double n;
  if (!need_date(ctx, argv[0], &dt, "+")) return;
  if (!need_number(ctx, argv[1], &n, "+")) return;
  // The sum is made on the serial, where 1 is a day, so 0.5 adds twelve hours. A sum outside the
  // range of dates is left to result_date.
  result_date(ctx, text::ole_to_date(text::date_to_ole(dt) + n));
}

JET_FN(fn_date_minus) {
  UNUSED_ARGS;
  if (any_null(2, argv)) return sqlite3_result_null(ctx);
  QDateTime a, b;
  if (!need_date(ctx, argv[0], &a, "-") || !need_date(ctx, argv[1], &b, "-")) return;
  // The result is a number of days with the time as a fraction: six hours are 0.25. A whole number
  // of days comes back as INTEGER.
  result_number(ctx, text::date_to_ole(a) - text::date_to_ole(b));
}

// The three functions that read the clock are marked false: their result changes between calls
// with the same arguments, and SQLite must not reuse it.
const Registration kFunctions[] = {
    {"jet_date", 0, fn_date, false},
    {"jet_now", 0, fn_now, false},
    {"jet_time", 0, fn_time, false},
    {"jet_year", 1, fn_date_part<0>, true},
    {"jet_month", 1, fn_date_part<1>, true},
    {"jet_day", 1, fn_date_part<2>, true},
    {"jet_hour", 1, fn_date_part<3>, true},
    {"jet_minute", 1, fn_date_part<4>, true},
    {"jet_second", 1, fn_date_part<5>, true},
    {"jet_weekday", 1, fn_weekday, true, 2},
    {"jet_dateadd", 3, fn_dateadd, true},
    {"jet_datediff", 3, fn_datediff, true, 5},
    {"jet_datepart", 2, fn_datepart, true, 4},
    {"jet_dateserial", 3, fn_dateserial, true},
    {"jet_timeserial", 3, fn_timeserial, true},
    {"jet_cdate", 1, fn_cdate<0>, true},
    {"jet_datevalue", 1, fn_cdate<1>, true},
    {"jet_timevalue", 1, fn_cdate<2>, true},
    {"jet_isdate", 1, fn_isdate, true},
    {"jet_date_plus", 2, fn_date_plus, true},
    {"jet_date_minus", 2, fn_date_minus, true},
};

}  // namespace

// Gives a view of the static table above, not a copy, so it stays valid as long as the program
// runs. register_jet_functions walks it together with the other lists.
std::span<const Registration> date_functions() {
  return kFunctions;
}

}  // namespace db::jetfn
