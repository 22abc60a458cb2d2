// The Jet expression functions as SQLite user functions. Translated statements call them by their
// jet_ names; Null arguments give Null unless the Jet function says otherwise.
#include <sqlite3.h>

#include <QDateTime>
#include <QStringList>
#include <cmath>
#include <limits>

#include "platform/db/dialect.h"
#include "platform/db/jet_functions_private.h"
#include "platform/db/money.h"
#include "platform/db/sqlite_messages.h"
#include "platform/db/values.h"

namespace db {

namespace jetfn {

// Scales by 10^digits, rounds to a whole number and scales back. Ties go to the even neighbour:
// 0.125 to 2 digits is 12.5, then 12, so 0.12, while 0.375 is 37.5, then 38, so 0.38. fn_round
// checks the range of `digits` before it calls this.
double round_half_even(double x, int digits) {
  // Infinity and NaN have no decimal digits to round and go back as they came.
  if (!std::isfinite(x)) return x;
  const double scale = std::pow(10.0, digits);
  // Work on the decimal text of the scaled value so that 2.5 stays 2.5 and 0.125*100 stays 12.5.
  const double scaled = x * scale;
  // Fifteen significant digits drop the binary noise of the multiplication. 1.015 * 100 is
  // 101.49999999999999 as a double; read back from its text it is 101.5 and rounds to 102. Without
  // this step it would round to 101.
  const double cleaned = QString::number(scaled, 'g', 15).toDouble();
  double r = std::nearbyint(cleaned);  // default rounding mode: to nearest, ties to even
  return r / scale;
}

// The text call comes before the byte count because it may convert the value to UTF-8, and the
// count must be that of the converted text. A number arrives here in SQLite's own text form;
// value_text gives the Jet form instead.
QString arg_text(sqlite3_value* v) {
  const unsigned char* t = sqlite3_value_text(v);
  const int n = sqlite3_value_bytes(v);
  return stored_text(reinterpret_cast<const char*>(t), n);
}

bool is_null(sqlite3_value* v) {
  return sqlite3_value_type(v) == SQLITE_NULL;
}

// Looks at the first argc arguments only. Callers pass the number of required ones, so a Null in
// an optional argument does not make the whole result Null (fn_datediff passes 3 but may get
// more).
bool any_null(int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i)
    if (is_null(argv[i])) return true;
  return false;
}

// Keeps the storage class of a number, so that the parsers behind it can tell the number 1 from
// the text '1'. A blob is not told apart from a text.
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

// SQLITE_TRANSIENT makes SQLite take its own copy of the bytes; `b` is gone as soon as this
// returns.
void result_text(sqlite3_context* ctx, const QString& s) {
  const QByteArray b = s.toUtf8();
  sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void result_error(sqlite3_context* ctx, const QString& s) {
  const QByteArray b = s.toUtf8();
  sqlite3_result_error(ctx, b.constData(), int(b.size()));
}

// The common exit of the functions that give a date. Callers hand over the outcome of date
// arithmetic unchecked and rely on the test here: an invalid date or a year outside 100 to 9999
// becomes an error of the statement, not a Null.
void result_date(sqlite3_context* ctx, const QDateTime& dt) {
  if (!dt.isValid() || dt.date().year() < 100 || dt.date().year() > 9999) {
    result_error(ctx, QStringLiteral("日期超出范围"));
    return;
  }
  result_text(ctx, format_stored_date(dt));
}

// A whole result comes back as INTEGER, so that 6 / 2 worked out in doubles reads as 3 and not
// 3.0. The bound of 9e15 lies just below 2^53, where doubles still hold each whole number exactly;
// larger and fractional results stay REAL.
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
  // Texts and blobs get here. The order of the attempts matters: a text that could be read both as
  // a number and as a date counts as a number.
  const QString t = arg_text(v).trimmed();
  if (const auto n = text::parse_number(t)) {
    *out = *n;
    return true;
  }
  // True is -1 in Jet, not 1.
  const QString lower = t.toLower();
  if (lower == u"true" || lower == u"yes") {
    *out = -1;
    return true;
  }
  if (lower == u"false" || lower == u"no") {
    *out = 0;
    return true;
  }
  // A date counts as its serial, the number of days with the time as a fraction. This is what lets
  // a stored date, which is a text in SQLite, take part in arithmetic and comparisons of numbers.
  const QDateTime dt = text::read_date(t);
  if (dt.isValid()) {
    *out = text::date_to_ole(dt);
    return true;
  }
  // `*out` has not been written in this case, so callers must test the result before they use it.
  return false;
}

// How a message names what failed: "函数 Left " for a function, "运算符 + " for an operator.
static QString construct_name(const char* fn) {
  const QString name = QString::fromUtf8(fn);
  // Operators start with a sign ("+", "\", "^"), so a leading letter marks a function. Mod is the
  // one operator written in letters and has to be excepted by name.
  const bool word = !name.isEmpty() && name.front().isLetter() && name != u"Mod";
  return (word ? QStringLiteral("函数 %1 ") : QStringLiteral("运算符 %1 ")).arg(name);
}

// On false the error is already set on `ctx` and the caller just returns. A Null fails here too,
// since arg_number refuses it, so callers deal with Null first.
bool need_number(sqlite3_context* ctx, sqlite3_value* v, double* out, const char* fn) {
  if (arg_number(v, out)) return true;
  result_error(
      ctx, QStringLiteral("%1中类型不匹配：'%2' 不是数字").arg(construct_name(fn), arg_text(v)));
  return false;
}

// Only sets the error; the caller still has to return without setting another result.
void result_overflow(sqlite3_context* ctx, const char* fn) {
  result_error(ctx, QStringLiteral("%1溢出").arg(construct_name(fn)));
}

bool need_whole(sqlite3_context* ctx, sqlite3_value* v, qint64* out, const char* fn, double lo,
                double hi) {
  // An INTEGER does not take the way through double, which would lose the last digits of values
  // above 2^53. Only the range test compares it as a double.
  if (sqlite3_value_type(v) == SQLITE_INTEGER) {
    *out = sqlite3_value_int64(v);
    if (double(*out) >= lo && double(*out) <= hi) return true;
    result_overflow(ctx, fn);
    return false;
  }
  double d;
  if (!need_number(ctx, v, &d, fn)) return false;
  const double r = std::nearbyint(d);
  // The test comes before the cast because casting a double outside the range of qint64 is
  // undefined. It is written as a negated "inside" test so that NaN, for which each comparison is
  // false, is refused as well.
  if (!(r >= lo && r <= hi && r >= kInt64Min && r < kInt64Limit)) {
    result_overflow(ctx, fn);
    return false;
  }
  *out = qint64(r);
  return true;
}

// Sets no error, unlike need_date, so that fn_store_date and fn_convert can word their own
// message.
bool arg_date(sqlite3_value* v, QDateTime* out) {
  *out = parse_stored_date(arg_variant(v));
  return out->isValid();
}

// As need_number, for dates: the error is set on false, and Null must have been dealt with before.
bool need_date(sqlite3_context* ctx, sqlite3_value* v, QDateTime* out, const char* fn) {
  if (arg_date(v, out)) return true;
  result_error(
      ctx, QStringLiteral("%1中类型不匹配：'%2' 不是日期").arg(construct_name(fn), arg_text(v)));
  return false;
}

// The text of a value as Jet converts it (CStr).
QString value_text(sqlite3_value* v) {
  // A REAL does not go through SQLite's own conversion, which writes 2.0 as "2.0". The other types
  // have no such difference and use their plain text.
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
      return text::cstr_number_text(sqlite3_value_double(v));
    default:
      return arg_text(v);
  }
}

// Weekday with Sunday = 1 by default (vbSunday); `first` is the vb constant of the first day.
int weekday_of(const QDate& d, int first) {
  const int vb = d.dayOfWeek() % 7 + 1;  // Qt: Monday 1 .. Sunday 7 -> vb: Sunday 1 .. Saturday 7
  // A first day outside 1 to 7 counts as Sunday.
  if (first < 1 || first > 7) first = 1;
  // The 7 added keeps the left side of % from going negative. A Sunday (1) in a week that starts
  // on Monday (2) gives (1 - 2 + 7) % 7 + 1 = 7, the last day.
  return (vb - first + 7) % 7 + 1;
}

namespace {

// ---- numbers ----

// Val: the leading number of a text; blanks are skipped; 0 when there is none.
JET_FN(fn_val) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  const int t = sqlite3_value_type(argv[0]);
  // A number goes back untouched, its storage class kept.
  if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return sqlite3_result_value(ctx, argv[0]);
  result_number(ctx, text::to_number(arg_text(argv[0])));
}

// True is -1 and false 0; a Null gives 0 here, not Null. Only parse_number is asked, so the words
// and dates that arg_number goes on to try are not looked at.
JET_FN(fn_isnumeric) {
  UNUSED_ARGS;
  const int t = sqlite3_value_type(argv[0]);
  if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return sqlite3_result_int(ctx, -1);
  if (t != SQLITE_TEXT) return sqlite3_result_int(ctx, 0);
  sqlite3_result_int(ctx, text::parse_number(arg_text(argv[0])) ? -1 : 0);
}

// CInt/CLng/CByte: banker's rounding into the type's range.
template <int Type>  // 0 Integer, 1 Long, 2 Byte
JET_FN(fn_cint) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  static const char* names[] = {"CInt", "CLng", "CByte"};
  double d;
  if (!need_number(ctx, argv[0], &d, names[Type])) return;
  // Rounding comes before the range test. CInt of 32767.4 rounds to 32767 and passes, while
  // 32767.5 rounds to the even 32768 and overflows. In the same way CByte takes -0.5 as 0 and
  // refuses 255.5.
  const double r = std::nearbyint(d);
  const double lo = Type == 0 ? -32768.0 : (Type == 1 ? -2147483648.0 : 0.0);
  const double hi = Type == 0 ? 32767.0 : (Type == 1 ? 2147483647.0 : 255.0);
  if (r < lo || r > hi) return result_overflow(ctx, names[Type]);
  sqlite3_result_int64(ctx, qint64(r));
}

// The result is REAL even when it is whole, since it does not go through result_number.
template <int Type>  // 0 CDbl, 1 CSng, 2 CCur
JET_FN(fn_cdbl) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  static const char* names[] = {"CDbl", "CSng", "CCur"};
  double d;
  if (!need_number(ctx, argv[0], &d, names[Type])) return;
  // Going to float and back leaves the value with single precision: 0.1 becomes about 0.100000001.
  if (Type == 1) d = double(float(d));
  if (Type == 2) d = round_money(d);
  sqlite3_result_double(ctx, d);
}

// Whatever is not zero is true, fractions included: 0.1 gives -1. The words that arg_number knows
// work as well, so 'yes' gives -1 and 'no' gives 0.
JET_FN(fn_cbool) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  double d;
  if (!need_number(ctx, argv[0], &d, "CBool")) return;
  sqlite3_result_int(ctx, d != 0 ? -1 : 0);
}

// The two differ below zero only: for -2.5, Int gives -3 and Fix gives -2.
template <int Mode>  // 0 Int (floor), 1 Fix (toward zero)
JET_FN(fn_int) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  // An INTEGER is its own result. Going through double would change values above 2^53.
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
    // The smallest qint64 has no positive counterpart, and negating it would overflow. That one
    // value goes on to the double path and comes back as REAL.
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
  // A Null second argument leaves `digits` at 0, the same as leaving it out.
  if (argc > 1 && !is_null(argv[1]) && !need_number(ctx, argv[1], &digits, "Round")) return;
  // Tested before the cast to int below. The cast then cuts a fraction off: 1.9 rounds to one
  // decimal.
  if (digits < 0 || digits > 15) return result_error(ctx, QStringLiteral("函数 Round 的参数无效"));
  const double r = round_half_even(d, int(digits));
  // With no decimals asked for, an INTEGER or a text gives a whole INTEGER where it fits, but a
  // REAL stays REAL: Round('2.5') is 2 and Round(2.5) is 2.0.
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
  // The C++ functions would give NaN or minus infinity here and raise no error. Zero is allowed
  // for Sqr but not for Log.
  if ((Op == 0 && d < 0) || (Op == 2 && d <= 0))
    return result_error(ctx, QStringLiteral("函数 %1 的参数无效").arg(QLatin1String(names[Op])));
  sqlite3_result_double(ctx, Op == 0 ? std::sqrt(d) : (Op == 1 ? std::exp(d) : std::log(d)));
}

// Jet's + when an operand may be text: two texts concatenate, otherwise numbers add.
JET_FN(fn_add) {
  UNUSED_ARGS;
  if (any_null(2, argv)) return sqlite3_result_null(ctx);
  const int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
  // '1' + '2' is '12', but 1 + '2' goes on to the numbers and is 3.
  if (ta == SQLITE_TEXT && tb == SQLITE_TEXT)
    return result_text(ctx, arg_text(argv[0]) + arg_text(argv[1]));
  // Two INTEGERs add exactly in 64 bits. When the sum does not fit, the addition is done again in
  // doubles below and gives an approximate REAL instead of an error.
  if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) {
    qint64 r;
    if (!__builtin_add_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &r))
      return sqlite3_result_int64(ctx, r);
  }
  double a, b;
  if (!need_number(ctx, argv[0], &a, "+") || !need_number(ctx, argv[1], &b, "+")) return;
  // A stored date that meets a number counts as its serial, and the sum is a plain number;
  // jet_date_plus is the function that gives a date back.
  result_number(ctx, a + b);
}

// a \ b and a Mod b: the operands are rounded to integers first.
template <int Op>  // 0 \, 1 Mod
JET_FN(fn_intdiv) {
  UNUSED_ARGS;
  if (any_null(2, argv)) return sqlite3_result_null(ctx);
  const char* name = Op == 0 ? "\\" : "Mod";
  qint64 x, y;
  if (!need_whole(ctx, argv[0], &x, name, kInt64Min, kInt64Limit) ||
      !need_whole(ctx, argv[1], &y, name, kInt64Min, kInt64Limit))
    return;
  if (y == 0) return sqlite3_result_null(ctx);
  // The one quotient outside the range; its remainder is 0 (x % -1 would trap as well).
  if (y == -1 && x == std::numeric_limits<qint64>::min())
    return Op == 0 ? result_overflow(ctx, name) : sqlite3_result_int64(ctx, 0);
  sqlite3_result_int64(ctx, Op == 0 ? x / y : x % y);
}

JET_FN(fn_pow) {
  UNUSED_ARGS;
  if (any_null(2, argv)) return sqlite3_result_null(ctx);
  double a, b;
  if (!need_number(ctx, argv[0], &a, "^") || !need_number(ctx, argv[1], &b, "^")) return;
  const double r = std::pow(a, b);
  // A result that is no finite number gives Null, not an overflow error: 10 ^ 400, 0 ^ -1, or a
  // negative base with a fractional exponent.
  if (!std::isfinite(r)) return sqlite3_result_null(ctx);
  result_number(ctx, r);
}

// ---- storing into typed columns ----

JET_FN(fn_store_date) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  // A blank text is stored as Null, not refused as a bad date.
  if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && arg_text(argv[0]).trimmed().isEmpty())
    return sqlite3_result_null(ctx);
  QDateTime dt;
  if (!arg_date(argv[0], &dt))
    return result_error(ctx,
                        QStringLiteral("数据类型不匹配：'%1' 不是日期").arg(arg_text(argv[0])));
  // Whatever form the date came in, it is stored in the one form of format_stored_date.
  result_date(ctx, dt);
}

JET_FN(fn_store_yesno) {
  UNUSED_ARGS;
  // A Null is stored as 0, while jet_store_date and jet_money keep a Null. jet_convert keeps it
  // too, even for the kind "yesno".
  if (is_null(argv[0])) return sqlite3_result_int(ctx, 0);
  const auto v = normalize_yes_no(arg_variant(argv[0]));
  if (!v)
    return result_error(ctx,
                        QStringLiteral("数据类型不匹配：'%1' 不是是/否值").arg(arg_text(argv[0])));
  sqlite3_result_int(ctx, *v);
}

JET_FN(fn_money) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  double d;
  if (!arg_number(argv[0], &d))
    return result_error(ctx,
                        QStringLiteral("数据类型不匹配：'%1' 不是数字").arg(arg_text(argv[0])));
  // The same rounding as CCur; what differs is the error text, which speaks of the data type and
  // names no function.
  sqlite3_result_double(ctx, round_money(d));
}

// jet_convert(value, kind, text length, column name): the value converted to a column kind, an
// error when it does not convert (so that a changed column type never loses data silently).
JET_FN(fn_convert) {
  UNUSED_ARGS;
  // Holds for each kind, so the branches below need not think of Null.
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  const QString kind = arg_text(argv[1]);
  const qint64 length = sqlite3_value_int64(argv[2]);
  // The column name is the optional fourth argument and serves the error text only.
  const QString column = argc > 3 ? arg_text(argv[3]) : QString();
  // Sets the error and gives nothing back, so that `return fail(...)` ends the function. `what` is
  // the noun for what the value should have become.
  auto fail = [&](const char* what) {
    result_error(ctx, QStringLiteral("无法把 '%1' 转换为%2（字段 %3）")
                          .arg(value_text(argv[0]), QString::fromUtf8(what), column));
  };
  const int t = sqlite3_value_type(argv[0]);
  if (kind == u"text" || kind == u"memo") {
    QString s = value_text(argv[0]);
    if (t == SQLITE_BLOB) return fail("文本");
    // A text that is too long is refused, not cut. The length counts UTF-16 units, as
    // QString::size does; 0 or less means no limit, and a memo has none at all.
    if (kind == u"text" && length > 0 && s.size() > length) return fail("字段大小以内的文本");
    return result_text(ctx, s);
  }
  if (kind == u"date") {
    // Blank texts become Null for dates, and further down for numbers, but stay texts for "text"
    // and "memo".
    if (t == SQLITE_TEXT && arg_text(argv[0]).trimmed().isEmpty()) return sqlite3_result_null(ctx);
    QDateTime dt;
    if (!arg_date(argv[0], &dt)) return fail("日期");
    return result_date(ctx, dt);
  }
  if (kind == u"yesno") {
    const auto v = normalize_yes_no(arg_variant(argv[0]));
    if (!v) return fail("是/否值");
    return sqlite3_result_int(ctx, *v);
  }
  // No conversion at all: the value keeps its storage class whatever it is.
  if (kind == u"blob") return sqlite3_result_value(ctx, argv[0]);
  double d;
  if (t == SQLITE_TEXT && arg_text(argv[0]).trimmed().isEmpty()) return sqlite3_result_null(ctx);
  // The blob is ruled out first because arg_number would read its bytes as text.
  if (t == SQLITE_BLOB || !arg_number(argv[0], &d)) return fail("数字");
  if (kind == u"integer") {
    const double r = std::nearbyint(d);
    // 9.2e18 lies just inside the range of qint64 (about 9.223e18), so the cast below cannot
    // overflow.
    if (std::fabs(r) > 9.2e18) return fail("整数");
    return sqlite3_result_int64(ctx, qint64(r));
  }
  if (kind == u"single") return sqlite3_result_double(ctx, double(float(d)));
  if (kind == u"currency") return sqlite3_result_double(ctx, round_money(d));
  // A kind not named above also ends here, as a REAL of full precision.
  sqlite3_result_double(ctx, d);
}

// ---- money ----

// A money operand in ten-thousandths; false with an error (not a number, or past the range).
bool need_money(sqlite3_context* ctx, sqlite3_value* v, qint64* units, const char* op) {
  // Two failures with two messages: need_number sets the one for a value that is no number, and
  // the overflow is set below.
  double d;
  if (!need_number(ctx, v, &d, op)) return false;
  if (money_units(d, units)) return true;
  result_overflow(ctx, op);
  return false;
}

// a + b, a - b and a * b where a side is Currency: a Currency result, exact to four decimals.
template <int Op>  // 0 +, 1 -, 2 *
JET_FN(fn_money_op) {
  UNUSED_ARGS;
  if (any_null(2, argv)) return sqlite3_result_null(ctx);
  static const char* names[] = {"+", "-", "*"};
  const char* name = names[Op];
  qint64 r;
  if (Op == 2) {
    // The product of the values as they are, rounded once.
    double a, b;
    if (!need_number(ctx, argv[0], &a, name) || !need_number(ctx, argv[1], &b, name)) return;
    if (!money_units(a * b, &r)) return result_overflow(ctx, name);
  } else {
    // Whole units add without binary error: 0.1 + 0.2 is 1000 + 2000 = 3000 units, which is 0.3.
    // For the product, rounding the operands first would do harm: 10 * 0.12345 is 1.2345, but the
    // factor alone does not fit four decimals.
    qint64 a, b;
    if (!need_money(ctx, argv[0], &a, name) || !need_money(ctx, argv[1], &b, name)) return;
    if (Op == 0 ? __builtin_add_overflow(a, b, &r) : __builtin_sub_overflow(a, b, &r))
      return result_overflow(ctx, name);
  }
  sqlite3_result_double(ctx, money_value(r));
}

// Sum and Avg of Currency values, counted in ten-thousandths.
struct MoneySum {
  // SQLite hands out the state as zeroed memory and no constructor runs, so these starting values
  // have to stay all zero.
  qint64 units = 0;
  qint64 count = 0;
};

template <bool Avg>
void money_step(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  (void)argc;
  // Nulls are left out before the state is asked for. A group of nothing but Nulls therefore has
  // no state, and money_final gives Null for it. Avg does not count them either.
  if (is_null(argv[0])) return;
  // The first call for a group allocates the state; later calls for the same group get the same
  // memory back.
  auto* st = static_cast<MoneySum*>(sqlite3_aggregate_context(ctx, sizeof(MoneySum)));
  if (!st) return sqlite3_result_error_nomem(ctx);
  const char* name = Avg ? "Avg" : "Sum";
  qint64 u;
  if (!need_money(ctx, argv[0], &u, name)) return;
  // The running sum is tested at each row, so a sum that leaves the range on the way is an error
  // even if later rows would bring it back.
  if (__builtin_add_overflow(st->units, u, &st->units)) return result_overflow(ctx, name);
  ++st->count;
}

template <bool Avg>
void money_final(sqlite3_context* ctx) {
  // Size 0 asks for the state without allocating it: the pointer is null when no step created one.
  auto* st = static_cast<MoneySum*>(sqlite3_aggregate_context(ctx, 0));
  if (!st || st->count == 0) return sqlite3_result_null(ctx);
  // Avg divides the units, not the money values, so the average is itself a whole number of
  // ten-thousandths.
  sqlite3_result_double(ctx, money_value(Avg ? money_divide(st->units, st->count) : st->units));
}

// ---- aggregates First / Last ----

struct FirstLast {
  // As for MoneySum, the starting values must match zeroed memory.
  bool set = false;
  sqlite3_value* value = nullptr;
};

template <bool Last>
void agg_step(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  (void)argc;
  auto* st = static_cast<FirstLast*>(sqlite3_aggregate_context(ctx, sizeof(FirstLast)));
  if (!st) return sqlite3_result_error_nomem(ctx);
  // First stays with the first row it sees, even if that row holds Null: over Null, 5 it gives
  // Null. Which row is first or last depends on the order in which SQLite feeds them.
  if (st->set && !Last) return;
  if (st->value) sqlite3_value_free(st->value);
  // The argument is valid during this call only, so a copy is kept. The copy belongs to the state:
  // Last frees the old one above before it takes the next, and agg_final frees the one that
  // remains.
  st->value = sqlite3_value_dup(argv[0]);
  st->set = true;
}

// SQLite calls this after an aborted statement too, which makes it the right place to free the
// copy.
void agg_final(sqlite3_context* ctx) {
  auto* st = static_cast<FirstLast*>(sqlite3_aggregate_context(ctx, 0));
  if (!st || !st->value) return sqlite3_result_null(ctx);
  // SQLite copies the value into the result, so it can be freed right after, but not before.
  sqlite3_result_value(ctx, st->value);
  sqlite3_value_free(st->value);
  st->value = nullptr;
}

// The names are what the translated SQL calls, so a changed name must change there too. A trailing
// number is the highest argument count of a function with optional arguments. The aggregates are
// not listed, as they need a step and a final function; register_jet_functions adds them itself.
const Registration kFunctions[] = {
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
    {"jet_round", 1, fn_round, true, 2},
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
    {"jet_money_add", 2, fn_money_op<0>, true},
    {"jet_money_sub", 2, fn_money_op<1>, true},
    {"jet_money_mul", 2, fn_money_op<2>, true},
    {"jet_convert", 3, fn_convert, true, 4},
};

}  // namespace

}  // namespace jetfn

// Functions belong to one SQLite connection, so this has to run on each connection before
// translated statements do. It stops at the first failure and leaves what was registered until
// then in place. `error` may be null.
bool register_jet_functions(sqlite3* db, QString* error) {
  using jetfn::Registration;
  for (auto list : {jetfn::date_functions(), jetfn::text_functions(),
                    std::span<const Registration>(jetfn::kFunctions)}) {
    for (const Registration& r : list) {
      // The flag lets SQLite reuse a result for the same arguments. The functions that read the
      // clock must not carry it.
      const int flags = SQLITE_UTF8 | (r.deterministic ? SQLITE_DETERMINISTIC : 0);
      int rc = SQLITE_OK;
      // Registers one entry per argument count. The test n == r.args lets the first round run even
      // where max_args is below args; after that the loop goes up to max_args, so jet_datediff is
      // registered with 3, 4 and 5 arguments.
      for (int n = r.args; rc == SQLITE_OK && (n == r.args || n <= r.max_args); ++n)
        rc = sqlite3_create_function_v2(db, r.name, n, flags, nullptr, r.fn, nullptr, nullptr,
                                        nullptr);
      if (rc != SQLITE_OK) {
        if (error)
          *error = QStringLiteral("无法注册函数 %1：%2")
                       .arg(QLatin1String(r.name), sqlite_error_text(db));
        return false;
      }
    }
  }
  // For an aggregate the scalar slot stays null and the step and final slots are filled. The chain
  // of || stops at the first failure, so the error text read below belongs to that call.
  const int flags = SQLITE_UTF8;
  if (sqlite3_create_function_v2(db, "jet_first", 1, flags, nullptr, nullptr,
                                 jetfn::agg_step<false>, jetfn::agg_final, nullptr) != SQLITE_OK ||
      sqlite3_create_function_v2(db, "jet_last", 1, flags, nullptr, nullptr, jetfn::agg_step<true>,
                                 jetfn::agg_final, nullptr) != SQLITE_OK ||
      sqlite3_create_function_v2(db, "jet_money_sum", 1, flags, nullptr, nullptr,
                                 jetfn::money_step<false>, jetfn::money_final<false>,
                                 nullptr) != SQLITE_OK ||
      sqlite3_create_function_v2(db, "jet_money_avg", 1, flags, nullptr, nullptr,
                                 jetfn::money_step<true>, jetfn::money_final<true>,
                                 nullptr) != SQLITE_OK) {
    if (error) *error = sqlite_error_text(db);
    return false;
  }
  return true;
}

}  // namespace db
