// The Jet expression functions as SQLite user functions. Translated statements call them by their
// jet_ names; Null arguments give Null unless the Jet function says otherwise.
#include <sqlite3.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <limits>

#include "platform/db/dialect.h"
#include "platform/db/jet_functions.h"
#include "platform/db/values.h"

namespace db {

namespace jetfn {

QString number_text(double d) {
  return text::cstr_number_text(d);
}

QString date_text(const QDateTime& dt) {
  // The general date form of a Chinese-locale system: date without leading zeros, the time when
  // it is not midnight, a time alone on the zero date.
  const bool zero_day = dt.date() == zero_date().date();
  const bool midnight = dt.time() == QTime(0, 0);
  QString out;
  if (!zero_day || midnight) out = dt.toString(QStringLiteral("yyyy-M-d"));
  if (!midnight) {
    if (!out.isEmpty()) out += u' ';
    out += dt.toString(QStringLiteral("H:mm:ss"));
  }
  return out;
}

double round_half_even(double x, int digits) {
  if (!std::isfinite(x)) return x;
  const double scale = std::pow(10.0, digits);
  // Work on the decimal text of the scaled value so that 2.5 stays 2.5 and 0.125*100 stays 12.5.
  const double scaled = x * scale;
  const double cleaned = QString::number(scaled, 'g', 15).toDouble();
  double r = std::nearbyint(cleaned);  // default rounding mode: to nearest, ties to even
  return r / scale;
}

}  // namespace jetfn

namespace {

using jetfn::date_text;
using jetfn::number_text;
using jetfn::round_half_even;

QString arg_text(sqlite3_value* v) {
  const unsigned char* t = sqlite3_value_text(v);
  const int n = sqlite3_value_bytes(v);
  return QString::fromUtf8(reinterpret_cast<const char*>(t), n);
}

bool is_null(sqlite3_value* v) {
  return sqlite3_value_type(v) == SQLITE_NULL;
}

bool any_null(int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i)
    if (is_null(argv[i])) return true;
  return false;
}

QVariant arg_variant(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_value_double(v));
    case SQLITE_NULL:
      return QVariant();
    default:
      return QVariant(arg_text(v));
  }
}

void result_text(sqlite3_context* ctx, const QString& s) {
  const QByteArray b = s.toUtf8();
  sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void result_error(sqlite3_context* ctx, const QString& s) {
  const QByteArray b = s.toUtf8();
  sqlite3_result_error(ctx, b.constData(), int(b.size()));
}

void result_date(sqlite3_context* ctx, const QDateTime& dt) {
  if (!dt.isValid() || dt.date().year() < 100 || dt.date().year() > 9999) {
    result_error(ctx, QStringLiteral("date out of range"));
    return;
  }
  result_text(ctx, format_stored_date(dt));
}

void result_number(sqlite3_context* ctx, double d) {
  if (d == std::trunc(d) && std::fabs(d) < 9e15)
    sqlite3_result_int64(ctx, qint64(d));
  else
    sqlite3_result_double(ctx, d);
}

// A number from an argument as Jet converts it: numbers as they are, numeric texts, dates as
// their serial; false when it is none of those.
bool arg_number(sqlite3_value* v, double* out) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      *out = double(sqlite3_value_int64(v));
      return true;
    case SQLITE_FLOAT:
      *out = sqlite3_value_double(v);
      return true;
    case SQLITE_NULL:
      return false;
    default:
      break;
  }
  const QString t = arg_text(v).trimmed();
  bool ok = false;
  *out = t.toDouble(&ok);
  if (ok) return true;
  const QString lower = t.toLower();
  if (lower == u"true" || lower == u"yes") {
    *out = -1;
    return true;
  }
  if (lower == u"false" || lower == u"no") {
    *out = 0;
    return true;
  }
  const QDateTime dt = parse_date_text(t);
  if (dt.isValid()) {
    *out = date_to_serial(dt);
    return true;
  }
  return false;
}

bool need_number(sqlite3_context* ctx, sqlite3_value* v, double* out, const char* fn) {
  if (arg_number(v, out)) return true;
  result_error(ctx, QStringLiteral("type mismatch in %1: '%2' is not a number")
                        .arg(QLatin1String(fn), arg_text(v)));
  return false;
}

bool arg_date(sqlite3_value* v, QDateTime* out) {
  *out = parse_stored_date(arg_variant(v));
  return out->isValid();
}

bool need_date(sqlite3_context* ctx, sqlite3_value* v, QDateTime* out, const char* fn) {
  if (arg_date(v, out)) return true;
  result_error(ctx, QStringLiteral("type mismatch in %1: '%2' is not a date")
                        .arg(QLatin1String(fn), arg_text(v)));
  return false;
}

// The text of a value as Jet converts it (CStr).
QString value_text(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
      return number_text(sqlite3_value_double(v));
    default:
      return arg_text(v);
  }
}

#define JET_FN(name) void name(sqlite3_context* ctx, int argc, sqlite3_value** argv)
#define UNUSED_ARGS \
  (void)argc;       \
  (void)argv

// ---- dates ----

JET_FN(fn_date) {
  UNUSED_ARGS;
  result_date(ctx, QDateTime(QDate::currentDate(), QTime(0, 0)));
}
JET_FN(fn_now) {
  UNUSED_ARGS;
  const QDateTime now = QDateTime::currentDateTime();
  result_date(ctx, QDateTime(now.date(),
                             QTime(now.time().hour(), now.time().minute(), now.time().second())));
}
JET_FN(fn_time) {
  UNUSED_ARGS;
  const QTime t = QTime::currentTime();
  result_date(ctx, QDateTime(zero_date().date(), QTime(t.hour(), t.minute(), t.second())));
}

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

// Weekday with Sunday = 1 by default (vbSunday); `first` is the vb constant of the first day.
int weekday_of(const QDate& d, int first) {
  const int vb = d.dayOfWeek() % 7 + 1;  // Qt: Monday 1 .. Sunday 7 -> vb: Sunday 1 .. Saturday 7
  if (first < 1 || first > 7) first = 1;
  return (vb - first + 7) % 7 + 1;
}

JET_FN(fn_weekday) {
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  QDateTime dt;
  if (!need_date(ctx, argv[0], &dt, "Weekday")) return;
  double first = 1;
  if (argc > 1 && !is_null(argv[1]) && !need_number(ctx, argv[1], &first, "Weekday")) return;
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
                        QStringLiteral("invalid DateAdd interval '%1'").arg(arg_text(argv[0])));
  double n = 0;
  if (!need_number(ctx, argv[1], &n, "DateAdd")) return;
  QDateTime dt;
  if (!need_date(ctx, argv[2], &dt, "DateAdd")) return;
  const qint64 k = qint64(std::nearbyint(n));
  QDateTime r;
  switch (iv) {
    case Interval::Year:
      r = QDateTime(dt.date().addYears(int(k)), dt.time());
      break;
    case Interval::Quarter:
      r = QDateTime(dt.date().addMonths(int(k * 3)), dt.time());
      break;
    case Interval::Month:
      r = QDateTime(dt.date().addMonths(int(k)), dt.time());
      break;
    case Interval::DayOfYear:
    case Interval::Day:
    case Interval::Weekday:
      r = QDateTime(dt.date().addDays(k), dt.time());
      break;
    case Interval::Week:
      r = QDateTime(dt.date().addDays(k * 7), dt.time());
      break;
    case Interval::Hour:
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
  result_date(ctx, r);
}

qint64 floor_div(qint64 a, qint64 b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

JET_FN(fn_datediff) {
  if (any_null(3, argv)) return sqlite3_result_null(ctx);
  const Interval iv = parse_interval(arg_text(argv[0]));
  if (iv == Interval::Bad)
    return result_error(ctx,
                        QStringLiteral("invalid DateDiff interval '%1'").arg(arg_text(argv[0])));
  QDateTime a, b;
  if (!need_date(ctx, argv[1], &a, "DateDiff") || !need_date(ctx, argv[2], &b, "DateDiff")) return;
  double first = 1;
  if (argc > 3 && !is_null(argv[3]) && !need_number(ctx, argv[3], &first, "DateDiff")) return;
  if (first == 0) first = 1;
  qint64 v = 0;
  const qint64 days = a.date().daysTo(b.date());
  const qint64 secs_a = a.date().toJulianDay() * 86400 + a.time().msecsSinceStartOfDay() / 1000;
  const qint64 secs_b = b.date().toJulianDay() * 86400 + b.time().msecsSinceStartOfDay() / 1000;
  switch (iv) {
    case Interval::Year:
      v = b.date().year() - a.date().year();
      break;
    case Interval::Quarter:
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
      v = days / 7;
      break;
    case Interval::Week: {
      // Calendar weeks: the number of first-days-of-week crossed.
      const qint64 ja = a.date().toJulianDay() - (weekday_of(a.date(), int(first)) - 1);
      const qint64 jb = b.date().toJulianDay() - (weekday_of(b.date(), int(first)) - 1);
      v = (jb - ja) / 7;
      break;
    }
    case Interval::Hour:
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
      return result_error(ctx,
                          QStringLiteral("invalid DatePart interval '%1'").arg(arg_text(argv[0])));
  }
  sqlite3_result_int(ctx, v);
}

JET_FN(fn_dateserial) {
  UNUSED_ARGS;
  if (any_null(3, argv)) return sqlite3_result_null(ctx);
  double y, m, d;
  if (!need_number(ctx, argv[0], &y, "DateSerial") ||
      !need_number(ctx, argv[1], &m, "DateSerial") || !need_number(ctx, argv[2], &d, "DateSerial"))
    return;
  int year = int(std::nearbyint(y));
  if (year >= 0 && year < 30)
    year += 2000;
  else if (year >= 30 && year < 100)
    year += 1900;
  // Months and days out of range roll over, as DateSerial does.
  QDate base(year, 1, 1);
  base = base.addMonths(int(std::nearbyint(m)) - 1);
  base = base.addDays(qint64(std::nearbyint(d)) - 1);
  result_date(ctx, QDateTime(base, QTime(0, 0)));
}

JET_FN(fn_timeserial) {
  UNUSED_ARGS;
  if (any_null(3, argv)) return sqlite3_result_null(ctx);
  double h, m, s;
  if (!need_number(ctx, argv[0], &h, "TimeSerial") ||
      !need_number(ctx, argv[1], &m, "TimeSerial") || !need_number(ctx, argv[2], &s, "TimeSerial"))
    return;
  const qint64 secs = qint64(h) * 3600 + qint64(m) * 60 + qint64(s);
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
  if (Mode == 1) dt.setTime(QTime(0, 0));
  if (Mode == 2) dt.setDate(zero_date().date());
  result_date(ctx, dt);
}

JET_FN(fn_isdate) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_int(ctx, 0);
  const int t = sqlite3_value_type(argv[0]);
  if (t != SQLITE_TEXT) return sqlite3_result_int(ctx, 0);
  sqlite3_result_int(ctx, parse_date_text(arg_text(argv[0])).isValid() ? -1 : 0);
}

// date + days, date - days (the day count may carry a time fraction).
JET_FN(fn_date_plus) {
  UNUSED_ARGS;
  if (any_null(2, argv)) return sqlite3_result_null(ctx);
  QDateTime dt;
  double n;
  if (!need_date(ctx, argv[0], &dt, "+")) return;
  if (!need_number(ctx, argv[1], &n, "+")) return;
  result_date(ctx, serial_to_date(date_to_serial(dt) + n));
}

JET_FN(fn_date_minus) {
  UNUSED_ARGS;
  if (any_null(2, argv)) return sqlite3_result_null(ctx);
  QDateTime a, b;
  if (!need_date(ctx, argv[0], &a, "-") || !need_date(ctx, argv[1], &b, "-")) return;
  result_number(ctx, date_to_serial(a) - date_to_serial(b));
}

// ---- text ----

JET_FN(fn_len) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  sqlite3_result_int(ctx, int(value_text(argv[0]).size()));
}

bool need_count(sqlite3_context* ctx, sqlite3_value* v, qint64* out, const char* fn, qint64 min) {
  double d;
  if (!need_number(ctx, v, &d, fn)) return false;
  *out = qint64(std::nearbyint(d));
  if (*out < min) {
    result_error(ctx,
                 QStringLiteral("invalid argument to %1: %2").arg(QLatin1String(fn)).arg(*out));
    return false;
  }
  return true;
}

JET_FN(fn_mid) {
  if (any_null(argc, argv)) return sqlite3_result_null(ctx);
  const QString s = value_text(argv[0]);
  qint64 start, len = std::numeric_limits<int>::max();
  if (!need_count(ctx, argv[1], &start, "Mid", 1)) return;
  if (argc > 2 && !need_count(ctx, argv[2], &len, "Mid", 0)) return;
  if (start > s.size()) return result_text(ctx, QString());
  result_text(ctx, s.mid(start - 1, qsizetype(std::min<qint64>(len, s.size()))));
}

JET_FN(fn_left) {
  UNUSED_ARGS;
  if (any_null(2, argv)) return sqlite3_result_null(ctx);
  qint64 n;
  if (!need_count(ctx, argv[1], &n, "Left", 0)) return;
  const QString s = value_text(argv[0]);
  result_text(ctx, s.left(qsizetype(std::min<qint64>(n, s.size()))));
}

JET_FN(fn_right) {
  UNUSED_ARGS;
  if (any_null(2, argv)) return sqlite3_result_null(ctx);
  qint64 n;
  if (!need_count(ctx, argv[1], &n, "Right", 0)) return;
  const QString s = value_text(argv[0]);
  result_text(ctx, s.right(qsizetype(std::min<qint64>(n, s.size()))));
}

template <int Side>  // 0 both, 1 left, 2 right
JET_FN(fn_trim) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  QString s = value_text(argv[0]);
  qsizetype b = 0, e = s.size();
  if (Side != 2)
    while (b < e && s[b] == u' ') ++b;
  if (Side != 1)
    while (e > b && s[e - 1] == u' ') --e;
  result_text(ctx, s.mid(b, e - b));
}

JET_FN(fn_instr) {
  // InStr([start,] s1, s2[, compare]); text comparison ignores case unless compare is 0.
  int i = 0;
  qint64 start = 1;
  if (argc >= 3 && (sqlite3_value_type(argv[0]) == SQLITE_INTEGER ||
                    sqlite3_value_type(argv[0]) == SQLITE_FLOAT)) {
    if (!need_count(ctx, argv[0], &start, "InStr", 1)) return;
    i = 1;
  } else if (argc == 4) {
    if (is_null(argv[0])) return sqlite3_result_null(ctx);
    if (!need_count(ctx, argv[0], &start, "InStr", 1)) return;
    i = 1;
  }
  if (argc - i < 2) return result_error(ctx, QStringLiteral("wrong number of arguments to InStr"));
  if (is_null(argv[i]) || is_null(argv[i + 1])) return sqlite3_result_null(ctx);
  Qt::CaseSensitivity cs = Qt::CaseInsensitive;
  if (argc - i > 2) {
    double c;
    if (!need_number(ctx, argv[i + 2], &c, "InStr")) return;
    if (c == 0) cs = Qt::CaseSensitive;
  }
  const QString s1 = value_text(argv[i]), s2 = value_text(argv[i + 1]);
  if (start > s1.size()) return sqlite3_result_int(ctx, 0);
  if (s2.isEmpty()) return sqlite3_result_int64(ctx, start);
  const qsizetype at = s1.indexOf(s2, qsizetype(start - 1), cs);
  sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

JET_FN(fn_instrrev) {
  if (any_null(2, argv)) return sqlite3_result_null(ctx);
  const QString s1 = value_text(argv[0]), s2 = value_text(argv[1]);
  qint64 start = -1;
  if (argc > 2 && !is_null(argv[2])) {
    double d;
    if (!need_number(ctx, argv[2], &d, "InStrRev")) return;
    start = qint64(d);
  }
  const qsizetype from = start < 0 ? -1 : qsizetype(start - 1);
  const qsizetype at = s1.lastIndexOf(s2, from, Qt::CaseInsensitive);
  sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

template <bool Upper>
JET_FN(fn_case) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  const QString s = value_text(argv[0]);
  result_text(ctx, Upper ? s.toUpper() : s.toLower());
}

JET_FN(fn_space) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  qint64 n;
  if (!need_count(ctx, argv[0], &n, "Space", 0)) return;
  result_text(ctx, QString(qsizetype(std::min<qint64>(n, 1 << 20)), u' '));
}

JET_FN(fn_string) {
  UNUSED_ARGS;
  if (any_null(2, argv)) return sqlite3_result_null(ctx);
  qint64 n;
  if (!need_count(ctx, argv[0], &n, "String", 0)) return;
  QChar c;
  if (sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
    const QString s = arg_text(argv[1]);
    if (s.isEmpty()) return result_error(ctx, QStringLiteral("invalid argument to String"));
    c = s[0];
  } else {
    double code;
    if (!need_number(ctx, argv[1], &code, "String")) return;
    c = QChar(char16_t(int(code) & 0xffff));
  }
  result_text(ctx, QString(qsizetype(std::min<qint64>(n, 1 << 20)), c));
}

JET_FN(fn_replace) {
  if (any_null(3, argv)) return sqlite3_result_null(ctx);
  QString s = value_text(argv[0]);
  const QString find = value_text(argv[1]), with = value_text(argv[2]);
  (void)argc;
  if (find.isEmpty()) return result_text(ctx, s);
  result_text(ctx, s.replace(find, with, Qt::CaseInsensitive));
}

JET_FN(fn_strcomp) {
  if (any_null(2, argv)) return sqlite3_result_null(ctx);
  Qt::CaseSensitivity cs = Qt::CaseInsensitive;
  if (argc > 2) {
    double c;
    if (!need_number(ctx, argv[2], &c, "StrComp")) return;
    if (c == 0) cs = Qt::CaseSensitive;
  }
  const int r = QString::compare(value_text(argv[0]), value_text(argv[1]), cs);
  sqlite3_result_int(ctx, r < 0 ? -1 : (r > 0 ? 1 : 0));
}

JET_FN(fn_asc) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  const QString s = value_text(argv[0]);
  if (s.isEmpty()) return result_error(ctx, QStringLiteral("invalid argument to Asc: empty text"));
  sqlite3_result_int(ctx, s[0].unicode());
}

JET_FN(fn_chr) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  double c;
  if (!need_number(ctx, argv[0], &c, "Chr")) return;
  result_text(ctx, QString(QChar(char16_t(int(c) & 0xffff))));
}

JET_FN(fn_str) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  double d;
  if (!need_number(ctx, argv[0], &d, "Str")) return;
  const QString t = number_text(d);
  result_text(ctx, d >= 0 ? u' ' + t : t);
}

JET_FN(fn_cstr) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  result_text(ctx, value_text(argv[0]));
}

// The text of a date-column value, as CStr of a date gives it.
JET_FN(fn_date_text) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  QDateTime dt;
  if (!arg_date(argv[0], &dt)) return result_text(ctx, value_text(argv[0]));
  result_text(ctx, date_text(dt));
}

JET_FN(fn_concat) {
  // Jet's &: Null counts as empty text; the result is Null only when every operand is Null.
  QString out;
  bool all_null = true;
  for (int i = 0; i < argc; ++i) {
    if (is_null(argv[i])) continue;
    all_null = false;
    out += value_text(argv[i]);
  }
  if (all_null) return sqlite3_result_null(ctx);
  result_text(ctx, out);
}

// ---- numbers ----

// Val: the leading number of a text; blanks are skipped; 0 when there is none.
JET_FN(fn_val) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  const int t = sqlite3_value_type(argv[0]);
  if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return sqlite3_result_value(ctx, argv[0]);
  QString s = arg_text(argv[0]);
  s.remove(u' ').remove(u'\t').remove(u'\n').remove(u'\r');
  static const QRegularExpression num(
      QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?"));
  const QRegularExpressionMatch m = num.match(s);
  if (!m.hasMatch()) return sqlite3_result_int(ctx, 0);
  QString txt = m.captured(0);
  txt.replace(u'd', u'e').replace(u'D', u'e');
  result_number(ctx, txt.toDouble());
}

JET_FN(fn_isnumeric) {
  UNUSED_ARGS;
  const int t = sqlite3_value_type(argv[0]);
  if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return sqlite3_result_int(ctx, -1);
  if (t != SQLITE_TEXT) return sqlite3_result_int(ctx, 0);
  bool ok = false;
  arg_text(argv[0]).trimmed().toDouble(&ok);
  sqlite3_result_int(ctx, ok ? -1 : 0);
}

// CInt/CLng/CByte: banker's rounding into the type's range.
template <int Type>  // 0 Integer, 1 Long, 2 Byte
JET_FN(fn_cint) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  static const char* names[] = {"CInt", "CLng", "CByte"};
  double d;
  if (!need_number(ctx, argv[0], &d, names[Type])) return;
  const double r = std::nearbyint(d);
  const double lo = Type == 0 ? -32768.0 : (Type == 1 ? -2147483648.0 : 0.0);
  const double hi = Type == 0 ? 32767.0 : (Type == 1 ? 2147483647.0 : 255.0);
  if (r < lo || r > hi)
    return result_error(ctx, QStringLiteral("overflow in %1").arg(QLatin1String(names[Type])));
  sqlite3_result_int64(ctx, qint64(r));
}

template <int Type>  // 0 CDbl, 1 CSng, 2 CCur
JET_FN(fn_cdbl) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  static const char* names[] = {"CDbl", "CSng", "CCur"};
  double d;
  if (!need_number(ctx, argv[0], &d, names[Type])) return;
  if (Type == 1) d = double(float(d));
  if (Type == 2) d = round_money(d);
  sqlite3_result_double(ctx, d);
}

JET_FN(fn_cbool) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  double d;
  if (!need_number(ctx, argv[0], &d, "CBool")) return;
  sqlite3_result_int(ctx, d != 0 ? -1 : 0);
}

template <int Mode>  // 0 Int (floor), 1 Fix (toward zero)
JET_FN(fn_int) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) return sqlite3_result_value(ctx, argv[0]);
  double d;
  if (!need_number(ctx, argv[0], &d, Mode == 0 ? "Int" : "Fix")) return;
  result_number(ctx, Mode == 0 ? std::floor(d) : std::trunc(d));
}

JET_FN(fn_abs) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
    const qint64 v = sqlite3_value_int64(argv[0]);
    if (v != std::numeric_limits<qint64>::min()) return sqlite3_result_int64(ctx, v < 0 ? -v : v);
  }
  double d;
  if (!need_number(ctx, argv[0], &d, "Abs")) return;
  sqlite3_result_double(ctx, std::fabs(d));
}

JET_FN(fn_sgn) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  double d;
  if (!need_number(ctx, argv[0], &d, "Sgn")) return;
  sqlite3_result_int(ctx, d > 0 ? 1 : (d < 0 ? -1 : 0));
}

// Round(x[, digits]): banker's rounding (half to even), as the VBA Round that Jet calls.
JET_FN(fn_round) {
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  double d, digits = 0;
  if (!need_number(ctx, argv[0], &d, "Round")) return;
  if (argc > 1 && !is_null(argv[1]) && !need_number(ctx, argv[1], &digits, "Round")) return;
  if (digits < 0 || digits > 15)
    return result_error(ctx, QStringLiteral("invalid argument to Round"));
  const double r = round_half_even(d, int(digits));
  if (digits == 0 && sqlite3_value_type(argv[0]) != SQLITE_FLOAT) return result_number(ctx, r);
  sqlite3_result_double(ctx, r);
}

template <int Op>  // 0 Sqr, 1 Exp, 2 Log
JET_FN(fn_math) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  static const char* names[] = {"Sqr", "Exp", "Log"};
  double d;
  if (!need_number(ctx, argv[0], &d, names[Op])) return;
  if ((Op == 0 && d < 0) || (Op == 2 && d <= 0))
    return result_error(ctx,
                        QStringLiteral("invalid argument to %1").arg(QLatin1String(names[Op])));
  sqlite3_result_double(ctx, Op == 0 ? std::sqrt(d) : (Op == 1 ? std::exp(d) : std::log(d)));
}

// Jet's + when an operand may be text: two texts concatenate, otherwise numbers add.
JET_FN(fn_add) {
  UNUSED_ARGS;
  if (any_null(2, argv)) return sqlite3_result_null(ctx);
  const int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
  if (ta == SQLITE_TEXT && tb == SQLITE_TEXT)
    return result_text(ctx, arg_text(argv[0]) + arg_text(argv[1]));
  if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) {
    qint64 r;
    if (!__builtin_add_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &r))
      return sqlite3_result_int64(ctx, r);
  }
  double a, b;
  if (!need_number(ctx, argv[0], &a, "+") || !need_number(ctx, argv[1], &b, "+")) return;
  result_number(ctx, a + b);
}

// a \ b and a Mod b: the operands are rounded to integers first.
template <int Op>  // 0 \, 1 Mod
JET_FN(fn_intdiv) {
  UNUSED_ARGS;
  if (any_null(2, argv)) return sqlite3_result_null(ctx);
  double a, b;
  const char* name = Op == 0 ? "\\" : "Mod";
  if (!need_number(ctx, argv[0], &a, name) || !need_number(ctx, argv[1], &b, name)) return;
  const qint64 x = qint64(std::nearbyint(a)), y = qint64(std::nearbyint(b));
  if (y == 0) return sqlite3_result_null(ctx);
  sqlite3_result_int64(ctx, Op == 0 ? x / y : x % y);
}

JET_FN(fn_pow) {
  UNUSED_ARGS;
  if (any_null(2, argv)) return sqlite3_result_null(ctx);
  double a, b;
  if (!need_number(ctx, argv[0], &a, "^") || !need_number(ctx, argv[1], &b, "^")) return;
  const double r = std::pow(a, b);
  if (!std::isfinite(r)) return sqlite3_result_null(ctx);
  result_number(ctx, r);
}

// ---- storing into typed columns ----

JET_FN(fn_store_date) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && arg_text(argv[0]).trimmed().isEmpty())
    return sqlite3_result_null(ctx);
  QDateTime dt;
  if (!arg_date(argv[0], &dt))
    return result_error(
        ctx, QStringLiteral("data type mismatch: '%1' is not a date").arg(arg_text(argv[0])));
  result_date(ctx, dt);
}

JET_FN(fn_store_yesno) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_int(ctx, 0);
  const auto v = normalize_yes_no(arg_variant(argv[0]));
  if (!v)
    return result_error(
        ctx,
        QStringLiteral("data type mismatch: '%1' is not a yes/no value").arg(arg_text(argv[0])));
  sqlite3_result_int(ctx, *v);
}

JET_FN(fn_money) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  double d;
  if (!arg_number(argv[0], &d))
    return result_error(
        ctx, QStringLiteral("data type mismatch: '%1' is not a number").arg(arg_text(argv[0])));
  sqlite3_result_double(ctx, round_money(d));
}

// jet_convert(value, kind, text length, column name): the value converted to a column kind, an
// error when it does not convert (so that a changed column type never loses data silently).
JET_FN(fn_convert) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  const QString kind = arg_text(argv[1]);
  const qint64 length = sqlite3_value_int64(argv[2]);
  const QString column = argc > 3 ? arg_text(argv[3]) : QString();
  auto fail = [&](const char* what) {
    result_error(ctx, QStringLiteral("cannot convert '%1' to %2 for field %3")
                          .arg(value_text(argv[0]), QLatin1String(what), column));
  };
  const int t = sqlite3_value_type(argv[0]);
  if (kind == u"text" || kind == u"memo") {
    QString s = value_text(argv[0]);
    if (t == SQLITE_BLOB) return fail("text");
    if (kind == u"text" && length > 0 && s.size() > length) return fail("a text that short");
    return result_text(ctx, s);
  }
  if (kind == u"date") {
    if (t == SQLITE_TEXT && arg_text(argv[0]).trimmed().isEmpty()) return sqlite3_result_null(ctx);
    QDateTime dt;
    if (!arg_date(argv[0], &dt)) return fail("a date");
    return result_date(ctx, dt);
  }
  if (kind == u"yesno") {
    const auto v = normalize_yes_no(arg_variant(argv[0]));
    if (!v) return fail("yes/no");
    return sqlite3_result_int(ctx, *v);
  }
  if (kind == u"blob") return sqlite3_result_value(ctx, argv[0]);
  double d;
  if (t == SQLITE_TEXT && arg_text(argv[0]).trimmed().isEmpty()) return sqlite3_result_null(ctx);
  if (t == SQLITE_BLOB || !arg_number(argv[0], &d)) return fail("a number");
  if (kind == u"integer") {
    const double r = std::nearbyint(d);
    if (std::fabs(r) > 9.2e18) return fail("an integer");
    return sqlite3_result_int64(ctx, qint64(r));
  }
  if (kind == u"single") return sqlite3_result_double(ctx, double(float(d)));
  if (kind == u"currency") return sqlite3_result_double(ctx, round_money(d));
  sqlite3_result_double(ctx, d);
}

// ---- Format ----

QString format_date(const QDateTime& dt, const QString& fmt) {
  const QString lower = fmt.trimmed().toLower();
  if (lower.isEmpty() || lower == u"general date") return date_text(dt);
  if (lower == u"short date") return dt.toString(QStringLiteral("yyyy-M-d"));
  if (lower == u"medium date") return dt.toString(QStringLiteral("yy-MM-dd"));
  if (lower == u"long date") return dt.toString(QStringLiteral("yyyy'年'M'月'd'日'"));
  if (lower == u"short time") return dt.toString(QStringLiteral("HH:mm"));
  if (lower == u"medium time") return dt.toString(QStringLiteral("hh:mm AP"));
  if (lower == u"long time") return dt.toString(QStringLiteral("H:mm:ss"));
  QString out;
  const int n = int(fmt.size());
  int i = 0;
  auto run = [&](QChar c) {
    int j = i;
    while (j < n && fmt[j].toLower() == c) ++j;
    const int len = j - i;
    i = j;
    return len;
  };
  bool last_was_hour = false;
  while (i < n) {
    const QChar c = fmt[i];
    const QChar lc = c.toLower();
    if (c == u'"') {
      const int end = int(fmt.indexOf(u'"', i + 1));
      out += fmt.mid(i + 1, (end < 0 ? n : end) - i - 1);
      i = end < 0 ? n : end + 1;
      continue;
    }
    if (c == u'\\' && i + 1 < n) {
      out += fmt[i + 1];
      i += 2;
      continue;
    }
    if (lc == u'y') {
      const int len = run(u'y');
      if (len >= 3)
        out += QString::number(dt.date().year()).rightJustified(4, u'0');
      else if (len == 2)
        out += QString::number(dt.date().year() % 100).rightJustified(2, u'0');
      else
        out += QString::number(dt.date().dayOfYear());
      last_was_hour = false;
    } else if (lc == u'm') {
      const int len = run(u'm');
      if (last_was_hour && len <= 2) {
        out += len == 2 ? QString::number(dt.time().minute()).rightJustified(2, u'0')
                        : QString::number(dt.time().minute());
      } else if (len >= 4)
        out += QStringLiteral("%1月").arg(dt.date().month());
      else if (len == 3)
        out += QStringLiteral("%1月").arg(dt.date().month());
      else if (len == 2)
        out += QString::number(dt.date().month()).rightJustified(2, u'0');
      else
        out += QString::number(dt.date().month());
      last_was_hour = false;
    } else if (lc == u'd') {
      const int len = run(u'd');
      if (len == 1)
        out += QString::number(dt.date().day());
      else if (len == 2)
        out += QString::number(dt.date().day()).rightJustified(2, u'0');
      else if (len == 5)
        out += dt.toString(QStringLiteral("yyyy-M-d"));
      else if (len >= 6)
        out += dt.toString(QStringLiteral("yyyy'年'M'月'd'日'"));
      else {
        static const char* const days[] = {"星期一", "星期二", "星期三", "星期四",
                                           "星期五", "星期六", "星期日"};
        out += QString::fromUtf8(days[dt.date().dayOfWeek() - 1]);
      }
      last_was_hour = false;
    } else if (lc == u'h') {
      const int len = run(u'h');
      out += len >= 2 ? QString::number(dt.time().hour()).rightJustified(2, u'0')
                      : QString::number(dt.time().hour());
      last_was_hour = true;
      continue;
    } else if (lc == u'n') {
      const int len = run(u'n');
      out += len >= 2 ? QString::number(dt.time().minute()).rightJustified(2, u'0')
                      : QString::number(dt.time().minute());
      last_was_hour = false;
    } else if (lc == u's') {
      const int len = run(u's');
      out += len >= 2 ? QString::number(dt.time().second()).rightJustified(2, u'0')
                      : QString::number(dt.time().second());
      last_was_hour = false;
    } else if (lc == u'q') {
      run(u'q');
      out += QString::number((dt.date().month() - 1) / 3 + 1);
      last_was_hour = false;
    } else if (lc == u'w') {
      const int len = run(u'w');
      if (len == 1)
        out += QString::number(weekday_of(dt.date(), 1));
      else {
        const QDate jan1(dt.date().year(), 1, 1);
        const qint64 start = jan1.toJulianDay() - (weekday_of(jan1, 1) - 1);
        const qint64 cur = dt.date().toJulianDay() - (weekday_of(dt.date(), 1) - 1);
        out += QString::number((cur - start) / 7 + 1);
      }
      last_was_hour = false;
    } else if (c == u'/') {
      out += u'-';  // the date separator of the system
      ++i;
    } else {
      if (c == u':' || c == u' ') {
        // keep last_was_hour across the separator so that "hh:mm" reads minutes
      } else {
        last_was_hour = false;
      }
      out += c;
      ++i;
    }
  }
  return out;
}

QString group_thousands(const QString& digits) {
  QString out;
  const int n = int(digits.size());
  for (int i = 0; i < n; ++i) {
    out += digits[i];
    const int rest = n - i - 1;
    if (rest > 0 && rest % 3 == 0) out += u',';
  }
  return out;
}

// Number formats: the named ones and the pattern characters 0 # . , % (one section; a second
// section ';' is used for negative numbers).
QString format_number(double d, const QString& fmt_in) {
  const QString lower = fmt_in.trimmed().toLower();
  if (lower.isEmpty() || lower == u"general number") return number_text(d);
  if (lower == u"fixed") return QString::number(round_half_even(d, 2), 'f', 2);
  if (lower == u"standard") return format_number(d, QStringLiteral("#,##0.00"));
  if (lower == u"percent") return format_number(d, QStringLiteral("0.00%"));
  if (lower == u"currency") return format_number(d, QStringLiteral("\"￥\"#,##0.00"));
  if (lower == u"scientific") {
    QString s = QString::number(d, 'E', 2);
    return s;
  }
  if (lower == u"yes/no") return d != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
  if (lower == u"true/false") return d != 0 ? QStringLiteral("True") : QStringLiteral("False");
  if (lower == u"on/off") return d != 0 ? QStringLiteral("On") : QStringLiteral("Off");
  QString fmt = fmt_in;
  const QStringList sections = fmt_in.split(u';');
  bool negative = d < 0;
  if (sections.size() > 1) {
    if (d < 0 && !sections[1].isEmpty()) {
      fmt = sections[1];
      d = -d;
      negative = false;
    } else if (d == 0 && sections.size() > 2 && !sections[2].isEmpty()) {
      fmt = sections[2];
    } else {
      fmt = sections[0];
    }
  }
  // Split into prefix, number pattern and suffix.
  int first = -1, last = -1;
  for (int i = 0; i < fmt.size(); ++i) {
    const QChar c = fmt[i];
    if (c == u'"') {
      const int end = int(fmt.indexOf(u'"', i + 1));
      i = end < 0 ? int(fmt.size()) : end;
      continue;
    }
    if (c == u'0' || c == u'#' || c == u'.' || (c == u',' && first >= 0)) {
      if (first < 0) first = i;
      last = i;
    }
  }
  auto literal = [](const QString& part) {
    QString out;
    for (int i = 0; i < part.size(); ++i) {
      if (part[i] == u'"') {
        const int end = int(part.indexOf(u'"', i + 1));
        out += part.mid(i + 1, (end < 0 ? part.size() : end) - i - 1);
        i = end < 0 ? int(part.size()) : end;
      } else if (part[i] == u'\\' && i + 1 < part.size()) {
        out += part[++i];
      } else {
        out += part[i];
      }
    }
    return out;
  };
  if (first < 0) return literal(fmt);
  const QString prefix = literal(fmt.left(first));
  const QString suffix = literal(fmt.mid(last + 1));
  const QString pat = fmt.mid(first, last - first + 1);
  if (prefix.contains(u'%') || suffix.contains(u'%')) d *= 100;
  const int dot = int(pat.indexOf(u'.'));
  const QString int_pat = dot < 0 ? pat : pat.left(dot);
  const QString frac_pat = dot < 0 ? QString() : pat.mid(dot + 1);
  const bool thousands = int_pat.contains(u',');
  const int min_frac = int(frac_pat.count(u'0'));
  const int max_frac = int(frac_pat.count(u'0') + frac_pat.count(u'#'));
  const int min_int = int(int_pat.count(u'0'));
  // Half away from zero on the decimal value (1.005 is 1.01, not the binary 1.00499...).
  const double scaled =
      QString::number(std::fabs(d) * std::pow(10.0, max_frac), 'g', 15).toDouble();
  const double rounded = std::round(scaled) / std::pow(10.0, max_frac);
  QString num = QString::number(rounded, 'f', max_frac);
  QString ip = num, fp;
  const int ndot = int(num.indexOf(u'.'));
  if (ndot >= 0) {
    ip = num.left(ndot);
    fp = num.mid(ndot + 1);
  }
  while (fp.size() > min_frac && fp.endsWith(u'0')) fp.chop(1);
  if (ip == u"0" && min_int == 0) ip.clear();
  while (ip.size() < min_int) ip.prepend(u'0');
  if (thousands) ip = group_thousands(ip);
  QString out = ip;
  if (!fp.isEmpty() || (dot >= 0 && min_frac > 0))
    out += u'.' + fp;
  else if (dot >= 0 && max_frac == 0)
    out += u'.';
  const bool is_zero = rounded == 0;
  return (negative && !is_zero ? QStringLiteral("-") : QString()) + prefix + out + suffix;
}

bool is_date_format(const QString& fmt) {
  const QString lower = fmt.trimmed().toLower();
  static const QStringList named = {"general date", "short date",  "medium date", "long date",
                                    "short time",   "medium time", "long time"};
  if (named.contains(lower)) return true;
  QString bare;
  for (int i = 0; i < lower.size(); ++i) {
    if (lower[i] == u'"') {
      const int end = int(lower.indexOf(u'"', i + 1));
      i = end < 0 ? int(lower.size()) : end;
      continue;
    }
    bare += lower[i];
  }
  for (QChar c : bare)
    if (c == u'y' || c == u'm' || c == u'd' || c == u'h' || c == u'n' || c == u's' || c == u'q' ||
        c == u'w')
      return true;
  return false;
}

// jet_format(value, format[, is_date]): Format; is_date says that the value comes from a date
// column or expression.
JET_FN(fn_format) {
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  const QString fmt = argc > 1 && !is_null(argv[1]) ? arg_text(argv[1]) : QString();
  const bool date_hint = argc > 2 && sqlite3_value_int(argv[2]) != 0;
  const int t = sqlite3_value_type(argv[0]);
  if (date_hint || (t == SQLITE_TEXT && is_date_format(fmt))) {
    QDateTime dt;
    if (arg_date(argv[0], &dt)) return result_text(ctx, format_date(dt, fmt));
    return result_text(ctx, value_text(argv[0]));
  }
  if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
    const double d = sqlite3_value_double(argv[0]);
    if (is_date_format(fmt)) return result_text(ctx, format_date(serial_to_date(d), fmt));
    return result_text(ctx, format_number(d, fmt));
  }
  // A text: a numeric text takes number formats; others come back as they are, or through the
  // text placeholders @ and & / the case marks < and >.
  const QString s = arg_text(argv[0]);
  bool ok = false;
  const double d = s.trimmed().toDouble(&ok);
  if (ok && !fmt.isEmpty() && !fmt.contains(u'@') && !fmt.contains(u'<') && !fmt.contains(u'>'))
    return result_text(ctx, format_number(d, fmt));
  if (fmt == u"<") return result_text(ctx, s.toLower());
  if (fmt == u">") return result_text(ctx, s.toUpper());
  if (fmt.contains(u'@') || fmt.contains(u'&')) {
    // Placeholders fill from the right, as Format does without "!".
    const int slot_count = int(fmt.count(u'@') + fmt.count(u'&'));
    QString src = s;
    QString out;
    int take = int(src.size()) - slot_count;
    QString lead = take > 0 ? src.left(take) : QString();
    int pos = take > 0 ? take : take;
    out += lead;
    for (QChar c : fmt) {
      if (c == u'@' || c == u'&') {
        if (pos >= 0 && pos < src.size())
          out += src[pos];
        else if (c == u'@')
          out += u' ';
        ++pos;
      } else {
        out += c;
      }
    }
    return result_text(ctx, out);
  }
  result_text(ctx, s);
}

// ---- aggregates First / Last ----

struct FirstLast {
  bool set = false;
  sqlite3_value* value = nullptr;
};

template <bool Last>
void agg_step(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  (void)argc;
  auto* st = static_cast<FirstLast*>(sqlite3_aggregate_context(ctx, sizeof(FirstLast)));
  if (!st) return sqlite3_result_error_nomem(ctx);
  if (st->set && !Last) return;
  if (st->value) sqlite3_value_free(st->value);
  st->value = sqlite3_value_dup(argv[0]);
  st->set = true;
}

void agg_final(sqlite3_context* ctx) {
  auto* st = static_cast<FirstLast*>(sqlite3_aggregate_context(ctx, 0));
  if (!st || !st->value) return sqlite3_result_null(ctx);
  sqlite3_result_value(ctx, st->value);
  sqlite3_value_free(st->value);
  st->value = nullptr;
}

struct Registration {
  const char* name;
  int args;  // -1: any number
  void (*fn)(sqlite3_context*, int, sqlite3_value**);
  bool deterministic;
};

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
    {"jet_weekday", -1, fn_weekday, true},
    {"jet_dateadd", 3, fn_dateadd, true},
    {"jet_datediff", -1, fn_datediff, true},
    {"jet_datepart", -1, fn_datepart, true},
    {"jet_dateserial", 3, fn_dateserial, true},
    {"jet_timeserial", 3, fn_timeserial, true},
    {"jet_cdate", 1, fn_cdate<0>, true},
    {"jet_datevalue", 1, fn_cdate<1>, true},
    {"jet_timevalue", 1, fn_cdate<2>, true},
    {"jet_isdate", 1, fn_isdate, true},
    {"jet_date_plus", 2, fn_date_plus, true},
    {"jet_date_minus", 2, fn_date_minus, true},
    {"jet_len", 1, fn_len, true},
    {"jet_mid", -1, fn_mid, true},
    {"jet_left", 2, fn_left, true},
    {"jet_right", 2, fn_right, true},
    {"jet_trim", 1, fn_trim<0>, true},
    {"jet_ltrim", 1, fn_trim<1>, true},
    {"jet_rtrim", 1, fn_trim<2>, true},
    {"jet_instr", -1, fn_instr, true},
    {"jet_instrrev", -1, fn_instrrev, true},
    {"jet_ucase", 1, fn_case<true>, true},
    {"jet_lcase", 1, fn_case<false>, true},
    {"jet_space", 1, fn_space, true},
    {"jet_string", 2, fn_string, true},
    {"jet_replace", -1, fn_replace, true},
    {"jet_strcomp", -1, fn_strcomp, true},
    {"jet_asc", 1, fn_asc, true},
    {"jet_chr", 1, fn_chr, true},
    {"jet_str", 1, fn_str, true},
    {"jet_cstr", 1, fn_cstr, true},
    {"jet_date_text", 1, fn_date_text, true},
    {"jet_concat", -1, fn_concat, true},
    {"jet_val", 1, fn_val, true},
    {"jet_isnumeric", 1, fn_isnumeric, true},
    {"jet_cint", 1, fn_cint<0>, true},
    {"jet_clng", 1, fn_cint<1>, true},
    {"jet_cbyte", 1, fn_cint<2>, true},
    {"jet_cdbl", 1, fn_cdbl<0>, true},
    {"jet_csng", 1, fn_cdbl<1>, true},
    {"jet_ccur", 1, fn_cdbl<2>, true},
    {"jet_cbool", 1, fn_cbool, true},
    {"jet_int", 1, fn_int<0>, true},
    {"jet_fix", 1, fn_int<1>, true},
    {"jet_abs", 1, fn_abs, true},
    {"jet_sgn", 1, fn_sgn, true},
    {"jet_round", -1, fn_round, true},
    {"jet_sqr", 1, fn_math<0>, true},
    {"jet_exp", 1, fn_math<1>, true},
    {"jet_log", 1, fn_math<2>, true},
    {"jet_add", 2, fn_add, true},
    {"jet_intdiv", 2, fn_intdiv<0>, true},
    {"jet_mod", 2, fn_intdiv<1>, true},
    {"jet_pow", 2, fn_pow, true},
    {"jet_store_date", 1, fn_store_date, true},
    {"jet_store_yesno", 1, fn_store_yesno, true},
    {"jet_money", 1, fn_money, true},
    {"jet_convert", -1, fn_convert, true},
    {"jet_format", -1, fn_format, true},
};

}  // namespace

bool register_jet_functions(sqlite3* db, QString* error) {
  for (const Registration& r : kFunctions) {
    const int flags = SQLITE_UTF8 | (r.deterministic ? SQLITE_DETERMINISTIC : 0);
    const int rc = sqlite3_create_function_v2(db, r.name, r.args, flags, nullptr, r.fn, nullptr,
                                              nullptr, nullptr);
    if (rc != SQLITE_OK) {
      if (error)
        *error = QStringLiteral("cannot register %1: %2")
                     .arg(QLatin1String(r.name), QString::fromUtf8(sqlite3_errmsg(db)));
      return false;
    }
  }
  const int flags = SQLITE_UTF8;
  if (sqlite3_create_function_v2(db, "jet_first", 1, flags, nullptr, nullptr, agg_step<false>,
                                 agg_final, nullptr) != SQLITE_OK ||
      sqlite3_create_function_v2(db, "jet_last", 1, flags, nullptr, nullptr, agg_step<true>,
                                 agg_final, nullptr) != SQLITE_OK) {
    if (error) *error = QString::fromUtf8(sqlite3_errmsg(db));
    return false;
  }
  return true;
}

}  // namespace db
