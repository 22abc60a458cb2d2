// The Jet text functions and Format as SQLite user functions.
#include <sqlite3.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/db/dialect.h"
#include "platform/db/jet_functions_private.h"
#include "platform/db/values.h"

namespace db::jetfn {

namespace {

// ---- text ----

JET_FN(fn_len) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  sqlite3_result_int(ctx, int(value_text(argv[0]).size()));
}

// Adds a lower bound to need_whole, so rounding and the Long range come first: 0.5 rounds to 0 and
// is refused as a start of Mid, while 1.5 rounds to 2 and is taken. On false the error already
// stands in ctx, so a caller only has to return without setting a result.
bool need_count(sqlite3_context* ctx, sqlite3_value* v, qint64* out, const char* fn, qint64 min) {
  if (!need_whole(ctx, v, out, fn, kLongMin, kLongMax)) return false;
  if (*out < min) {
    result_error(ctx, QStringLiteral("函数 %1 的参数无效：%2").arg(QLatin1String(fn)).arg(*out));
    return false;
  }
  return true;
}

JET_FN(fn_mid) {
  if (any_null(argc, argv)) return sqlite3_result_null(ctx);
  const QString s = value_text(argv[0]);
  // Without a third argument len keeps this huge value, and the clamp at the end turns it into
  // "the rest of the text".
  qint64 start, len = std::numeric_limits<int>::max();
  if (!need_count(ctx, argv[1], &start, "Mid", 1)) return;
  if (argc > 2 && !need_count(ctx, argv[2], &len, "Mid", 0)) return;
  // A start behind the last character gives empty text, not an error. A start equal to the size
  // still passes and gives the last character.
  if (start > s.size()) return result_text(ctx, QString());
  // Jet counts characters from 1 and QString from 0: Mid('abcdef', 3, 2) becomes mid(2, 2), "cd".
  // The length is clamped in 64 bits before the cast, so it can't be cut short by the conversion.
  result_text(ctx, s.mid(start - 1, qsizetype(std::min<qint64>(len, s.size()))));
}

JET_FN(fn_left) {
  UNUSED_ARGS;
  if (any_null(2, argv)) return sqlite3_result_null(ctx);
  qint64 n;
  if (!need_count(ctx, argv[1], &n, "Left", 0)) return;
  const QString s = value_text(argv[0]);
  // A count above the length gives the whole text, and a count of 0 gives empty text.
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

// Side is fixed at compile time, so each variant is a separate function that can stand in
// kFunctions. The indexes b and e close in on the half-open range to keep. Only the plain space is
// removed; tabs and no-break spaces stay. For a text of spaces alone the range ends up empty.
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
  // Three arguments can mean (start, s1, s2) or (s1, s2, compare), and the storage class of the
  // first one decides. InStr(2, 'abcb', 'b') searches from 2, while InStr('abcb', 'b', 0) is a
  // case-sensitive search from 1. A number held as text is therefore read as s1 here.
  if (argc >= 3 && (sqlite3_value_type(argv[0]) == SQLITE_INTEGER ||
                    sqlite3_value_type(argv[0]) == SQLITE_FLOAT)) {
    if (!need_count(ctx, argv[0], &start, "InStr", 1)) return;
    i = 1;
  } else if (argc == 4) {
    // With four arguments the first can only be the start, so any value that converts to a number
    // will do, a numeric text too.
    if (is_null(argv[0])) return sqlite3_result_null(ctx);
    if (!need_count(ctx, argv[0], &start, "InStr", 1)) return;
    i = 1;
  }
  if (argc - i < 2) return result_error(ctx, QStringLiteral("函数 InStr 的参数个数不对"));
  if (is_null(argv[i]) || is_null(argv[i + 1])) return sqlite3_result_null(ctx);
  Qt::CaseSensitivity cs = Qt::CaseInsensitive;
  if (argc - i > 2) {
    double c;
    if (!need_number(ctx, argv[i + 2], &c, "InStr")) return;
    if (c == 0) cs = Qt::CaseSensitive;
  }
  const QString s1 = value_text(argv[i]), s2 = value_text(argv[i + 1]);
  // This test precedes the one for an empty s2, so InStr('', '') is 0, while InStr('abc', '')
  // gives back the start, 1.
  if (start > s1.size()) return sqlite3_result_int(ctx, 0);
  if (s2.isEmpty()) return sqlite3_result_int64(ctx, start);
  const qsizetype at = s1.indexOf(s2, qsizetype(start - 1), cs);
  // indexOf counts from the beginning of s1 whatever the start was, so adding 1 is enough:
  // InStr(3, 'abcabc', 'b') finds index 4 and gives 5. Not found is -1 and becomes 0.
  sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

JET_FN(fn_instrrev) {
  if (any_null(2, argv)) return sqlite3_result_null(ctx);
  const QString s1 = value_text(argv[0]), s2 = value_text(argv[1]);
  qint64 start = -1;
  // A Null start counts as left out, unlike a Null text, which has made the whole result Null
  // above.
  if (argc > 2 && !is_null(argv[2])) {
    if (!need_whole(ctx, argv[2], &start, "InStrRev", kLongMin, kLongMax)) return;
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
  // The count is capped at 1,048,576 characters (1 << 20) to bound the memory one call can take; a
  // larger count gives the shorter text without an error.
  result_text(ctx, QString(qsizetype(std::min<qint64>(n, 1 << 20)), u' '));
}

JET_FN(fn_string) {
  UNUSED_ARGS;
  if (any_null(2, argv)) return sqlite3_result_null(ctx);
  qint64 n;
  if (!need_count(ctx, argv[0], &n, "String", 0)) return;
  QChar c;
  // The storage class decides how the second argument is read: String(3, '65') repeats the first
  // character and gives "666", String(3, 65) repeats the character with that code and gives "AAA".
  if (sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
    const QString s = arg_text(argv[1]);
    if (s.isEmpty()) return result_error(ctx, QStringLiteral("函数 String 的参数无效"));
    c = s[0];
  } else {
    qint64 code;
    if (!need_whole(ctx, argv[1], &code, "String", kLongMin, kLongMax)) return;
    // Only the low 16 bits count, so the cast is defined for every Long: 65601 is 65536 + 65 and
    // gives "A", and -1 gives code unit 0xFFFF.
    c = QChar(char16_t(code & 0xffff));
  }
  result_text(ctx, QString(qsizetype(std::min<qint64>(n, 1 << 20)), c));
}

JET_FN(fn_replace) {
  if (any_null(3, argv)) return sqlite3_result_null(ctx);
  QString s = value_text(argv[0]);
  const QString find = value_text(argv[1]), with = value_text(argv[2]);
  (void)argc;
  // QString::replace with an empty search text would insert the replacement around every
  // character, so the text goes back unchanged before that call.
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
  // QString::compare promises only the sign of its result, so it is reduced to exactly -1, 0 or 1,
  // which a query may compare with.
  sqlite3_result_int(ctx, r < 0 ? -1 : (r > 0 ? 1 : 0));
}

JET_FN(fn_asc) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  const QString s = value_text(argv[0]);
  if (s.isEmpty()) return result_error(ctx, QStringLiteral("函数 Asc 的参数无效：空文本"));
  // This is the first UTF-16 code unit, not a code page value. A character beyond U+FFFF gives its
  // high surrogate: U+1F600 gives 55357.
  sqlite3_result_int(ctx, s[0].unicode());
}

JET_FN(fn_chr) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  qint64 c;
  if (!need_whole(ctx, argv[0], &c, "Chr", kLongMin, kLongMax)) return;
  result_text(ctx, QString(QChar(char16_t(c & 0xffff))));
}

JET_FN(fn_str) {
  UNUSED_ARGS;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  double d;
  if (!need_number(ctx, argv[0], &d, "Str")) return;
  const QString t = text::cstr_number_text(d);
  // A number that isn't negative gets a space in the place of the sign: 5 gives " 5" and -5 gives
  // "-5".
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
  // A value that can't be read as a date is not an error here; its plain text is the result.
  if (!arg_date(argv[0], &dt)) return result_text(ctx, value_text(argv[0]));
  result_text(ctx, text::cstr_date_text(dt));
}

JET_FN(fn_concat) {
  // Jet's &: Null counts as empty text; the result is Null only when every operand is Null.
  QString out;
  // Kept apart from out because an empty out doesn't tell the cases apart: '' & Null is empty
  // text, Null & Null is Null. A call without arguments gives Null too.
  bool all_null = true;
  for (int i = 0; i < argc; ++i) {
    if (is_null(argv[i])) continue;
    all_null = false;
    out += value_text(argv[i]);
  }
  if (all_null) return sqlite3_result_null(ctx);
  result_text(ctx, out);
}

// ---- Format ----

// The named date formats of Format; empty when `lower` is none of them.
QString named_date_format(const QDateTime& dt, const QString& lower) {
  // An empty format means the general date, so for it the caller must not take an empty result as
  // "no such name".
  if (lower.isEmpty() || lower == u"general date") return text::cstr_date_text(dt);
  if (lower == u"short date") return dt.toString(QStringLiteral("yyyy-M-d"));
  if (lower == u"medium date") return dt.toString(QStringLiteral("yy-MM-dd"));
  if (lower == u"long date") return dt.toString(QStringLiteral("yyyy'年'M'月'd'日'"));
  if (lower == u"short time") return dt.toString(QStringLiteral("HH:mm"));
  // AP switches hh to the 12-hour clock: 15:04 gives 03:04 and the afternoon mark.
  if (lower == u"medium time") return dt.toString(QStringLiteral("hh:mm AP"));
  if (lower == u"long time") return dt.toString(QStringLiteral("H:mm:ss"));
  return {};
}

// A run of one letter gives the bare number and a longer one pads to two digits: 7 is "7" for len
// 1 and "07" for len 2.
QString two_digits(int v, int len) {
  return len >= 2 ? QString::number(v).rightJustified(2, u'0') : QString::number(v);
}

// The length of the run chooses the form: d and dd are the day number, ddd and dddd the weekday
// name, five letters the short date and six or more the long one.
QString day_part(const QDate& d, int len) {
  if (len <= 2) return two_digits(d.day(), len);
  if (len == 5) return d.toString(QStringLiteral("yyyy-M-d"));
  if (len >= 6) return d.toString(QStringLiteral("yyyy'年'M'月'd'日'"));
  static const char* const days[] = {"星期一", "星期二", "星期三", "星期四",
                                     "星期五", "星期六", "星期日"};
  // QDate counts Monday as 1, which the order of the table follows. weekday_of with Sunday as 1
  // would pick the wrong name here.
  return QString::fromUtf8(days[d.dayOfWeek() - 1]);
}

QString week_part(const QDate& d, int len) {
  if (len == 1) return QString::number(weekday_of(d, 1));
  const QDate jan1(d.year(), 1, 1);
  // Both days are moved back to the Sunday of their week, so their distance is a multiple of 7,
  // and the week holding January 1 is week 1. When January 1 is a Monday, start is the day before
  // it, and January 7, a Sunday, is 7 days later: 7 / 7 + 1 = week 2.
  const qint64 start = jan1.toJulianDay() - (weekday_of(jan1, 1) - 1);
  const qint64 cur = d.toJulianDay() - (weekday_of(d, 1) - 1);
  return QString::number((cur - start) / 7 + 1);
}

// One run of a date pattern letter (lower case) of length `len`; m after h is minutes.
QString date_part(const QDateTime& dt, QChar lc, int len, bool after_hour) {
  const QDate d = dt.date();
  const QTime t = dt.time();
  switch (lc.unicode()) {
    case u'y':
      if (len >= 3) return QString::number(d.year()).rightJustified(4, u'0');
      if (len == 2) return QString::number(d.year() % 100).rightJustified(2, u'0');
      // A single y is the day of the year, not a short year: February 1 gives 32.
      return QString::number(d.dayOfYear());
    case u'm':
      // Only m and mm can mean minutes; mmm and longer is the month even right after an hour.
      if (after_hour && len <= 2) return two_digits(t.minute(), len);
      if (len >= 3) return QStringLiteral("%1月").arg(d.month());
      return two_digits(d.month(), len);
    case u'd':
      return day_part(d, len);
    case u'h':
      return two_digits(t.hour(), len);
    case u'n':
      return two_digits(t.minute(), len);
    case u's':
      return two_digits(t.second(), len);
    case u'q':
      // Integer division groups the months by three: May gives (5 - 1) / 3 + 1 = 2.
      return QString::number((d.month() - 1) / 3 + 1);
    case u'w':
      return week_part(d, len);
  }
  return {};
}

QString format_date(const QDateTime& dt, const QString& fmt) {
  if (!dt.isValid()) return {};  // callers refuse such a value first; the parts need a date
  const QString lower = fmt.trimmed().toLower();
  const QString named = named_date_format(dt, lower);
  // For a valid date an empty result means that no name matched, and the format is then read as a
  // pattern. The pattern loop uses fmt itself, since lower has lost the case of its literal text.
  if (!named.isEmpty() || lower.isEmpty()) return named;
  QString out;
  const int n = int(fmt.size());
  int i = 0;
  bool last_was_hour = false;
  while (i < n) {
    const QChar c = fmt[i];
    const QChar lc = c.toLower();
    if (c == u'"') {
      // A quote that isn't closed takes the rest of the format as literal text.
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
    if (QStringLiteral("ymdhnsqw").contains(lc)) {
      int j = i;
      while (j < n && fmt[j].toLower() == lc) ++j;
      // The whole run goes to date_part at once, because its length chooses the form. In "yyyy-mm
      // hh:mm" the first mm follows a year and is the month, the second follows hh and a colon and
      // is the minutes. Quoted and escaped text leaves last_was_hour as it is.
      out += date_part(dt, lc, j - i, last_was_hour);
      i = j;
      last_was_hour = lc == u'h';
      continue;
    }
    // A separator keeps the hour so that "hh:mm" reads minutes.
    if (c != u':' && c != u' ' && c != u'/') last_was_hour = false;
    out += c == u'/' ? u'-' : c;  // '/' is the date separator of the system
    ++i;
  }
  return out;
}

// Expects bare digits without sign or point. A comma follows a digit when the number of digits
// still to come is a multiple of three: in "1234567" six remain after the 1 and three after the 4,
// giving "1,234,567".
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

// The literal text of a format part: quoted runs without their quotes, a backslash's character.
QString format_literal(const QString& part) {
  QString out;
  for (int i = 0; i < part.size(); ++i) {
    if (part[i] == u'"') {
      const int end = int(part.indexOf(u'"', i + 1));
      out += part.mid(i + 1, (end < 0 ? part.size() : end) - i - 1);
      // The index is left on the closing quote and the ++i of the loop steps over it; format_date,
      // which has no such step, moves past the quote itself.
      i = end < 0 ? int(part.size()) : end;
    } else if (part[i] == u'\\' && i + 1 < part.size()) {
      out += part[++i];
    } else {
      out += part[i];
    }
  }
  return out;
}

// Declared ahead because the two functions call each other: a named format passes its pattern to
// format_number, which asks for names first. The patterns passed are not names themselves, so this
// goes one level deep.
QString format_number(double d, const QString& fmt_in);

// A named number format (`lower` in lower case); none for a pattern.
std::optional<QString> named_number_format(double d, const QString& lower) {
  if (lower.isEmpty() || lower == u"general number") return text::cstr_number_text(d);
  if (lower == u"fixed") return QString::number(round_half_even(d, 2), 'f', 2);
  if (lower == u"standard") return format_number(d, QStringLiteral("#,##0.00"));
  if (lower == u"percent") return format_number(d, QStringLiteral("0.00%"));
  // The currency sign is quoted so that it lands in the literal prefix, and the minus goes before
  // it: -5 gives "-￥5.00".
  if (lower == u"currency") return format_number(d, QStringLiteral("\"￥\"#,##0.00"));
  if (lower == u"scientific") return QString::number(d, 'E', 2);
  if (lower == u"yes/no") return d != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
  if (lower == u"true/false") return d != 0 ? QStringLiteral("True") : QStringLiteral("False");
  if (lower == u"on/off") return d != 0 ? QStringLiteral("On") : QStringLiteral("Off");
  return std::nullopt;
}

// Number formats: the named ones and the pattern characters 0 # . , % (one section; a second
// section ';' is used for negative numbers).
QString format_number(double d, const QString& fmt_in) {
  // Names come first, because a word such as "fixed" holds no digit placeholder and would
  // otherwise be printed as literal text.
  if (auto named = named_number_format(d, fmt_in.trimmed().toLower())) return *named;
  QString fmt = fmt_in;
  const QStringList sections = fmt_in.split(u';');
  bool negative = d < 0;
  if (sections.size() > 1) {
    // The negative section brings its own mark, so the value loses its sign: -2.5 with
    // "0.00;(0.00)" gives "(2.50)". When that section is empty, the first one is used and the
    // minus stays.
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
    // A comma counts only once the number has begun; an earlier one belongs to the prefix. The
    // quoted runs skipped above keep a 0 inside quotes from being taken for a digit.
    if (c == u'0' || c == u'#' || c == u'.' || (c == u',' && first >= 0)) {
      if (first < 0) first = i;
      last = i;
    }
  }
  // Without a digit placeholder the result is the literal text alone and the value does not appear
  // in it.
  if (first < 0) return format_literal(fmt);
  const QString prefix = format_literal(fmt.left(first));
  const QString suffix = format_literal(fmt.mid(last + 1));
  const QString pat = fmt.mid(first, last - first + 1);
  // The scaling must precede the rounding so that the decimals are those of the percentage: 0.1256
  // with "0.0%" becomes 12.56 and gives "12.6%".
  if (prefix.contains(u'%') || suffix.contains(u'%')) d *= 100;
  const int dot = int(pat.indexOf(u'.'));
  const QString int_pat = dot < 0 ? pat : pat.left(dot);
  const QString frac_pat = dot < 0 ? QString() : pat.mid(dot + 1);
  const bool thousands = int_pat.contains(u',');
  const int min_frac = int(frac_pat.count(u'0'));
  // 0 stands for a digit that is shown in any case and # for one shown only when needed: "0.0#"
  // has between one and two decimals, so 2.5 is first written as "2.50" and then cut to "2.5".
  const int max_frac = int(frac_pat.count(u'0') + frac_pat.count(u'#'));
  const int min_int = int(int_pat.count(u'0'));
  // Half away from zero on the decimal value (1.005 is 1.01, not the binary 1.00499...).
  const double scaled =
      QString::number(std::fabs(d) * std::pow(10.0, max_frac), 'g', 15).toDouble();
  // For 1.005 and two decimals the product is 100.49999999999999; its 15 significant digits read
  // 100.5, std::round gives 101, and the division gives 1.01.
  const double rounded = std::round(scaled) / std::pow(10.0, max_frac);
  QString num = QString::number(rounded, 'f', max_frac);
  QString ip = num, fp;
  const int ndot = int(num.indexOf(u'.'));
  if (ndot >= 0) {
    ip = num.left(ndot);
    fp = num.mid(ndot + 1);
  }
  while (fp.size() > min_frac && fp.endsWith(u'0')) fp.chop(1);
  // Without a 0 before the point the lone zero is dropped: 0.5 with "#.##" gives ".5".
  if (ip == u"0" && min_int == 0) ip.clear();
  while (ip.size() < min_int) ip.prepend(u'0');
  // Grouping comes after the zeros were put in front so that they are grouped as well: 7 with
  // "0,000" gives "0,007".
  if (thousands) ip = group_thousands(ip);
  QString out = ip;
  if (!fp.isEmpty() || (dot >= 0 && min_frac > 0))
    out += u'.' + fp;
  else if (dot >= 0 && max_frac == 0)
    out += u'.';
  // Tested on the rounded value, so -0.001 with "0.00" gives "0.00" and not "-0.00".
  const bool is_zero = rounded == 0;
  return (negative && !is_zero ? QStringLiteral("-") : QString()) + prefix + out + suffix;
}

// Names are settled first; after that a single date letter outside quotes makes the format a date
// format. So "yyyy" is one, while 0.00 "m" and an empty format are not.
bool is_date_format(const QString& fmt) {
  const QString lower = fmt.trimmed().toLower();
  static const QStringList named = {"general date", "short date",  "medium date", "long date",
                                    "short time",   "medium time", "long time"};
  if (named.contains(lower)) return true;
  // The named number formats hold letters of date patterns (the s of "standard").
  static const QStringList number_names = {"general number", "currency",   "fixed",
                                           "standard",       "percent",    "scientific",
                                           "yes/no",         "true/false", "on/off"};
  if (number_names.contains(lower)) return false;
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
  const bool is_number = t == SQLITE_INTEGER || t == SQLITE_FLOAT;
  // SQLite has no storage class for dates, so a date is recognised either by the hint of the
  // caller or by a text that meets a date format.
  if (date_hint || (t == SQLITE_TEXT && is_date_format(fmt))) {
    QDateTime dt;
    if (arg_date(argv[0], &dt)) return result_text(ctx, format_date(dt, fmt));
    // A number that is no date lies outside the date range, as CDate of it.
    if (is_number) return result_overflow(ctx, "Format");
    return result_text(ctx, value_text(argv[0]));
  }
  if (is_number) {
    const double d = sqlite3_value_double(argv[0]);
    if (!is_date_format(fmt)) return result_text(ctx, format_number(d, fmt));
    // A plain number under a date format is taken as a date serial, whose fraction is the time of
    // day: .5 is noon.
    const QDateTime dt = text::ole_to_date(d);
    if (!dt.isValid()) return result_overflow(ctx, "Format");
    return result_text(ctx, format_date(dt, fmt));
  }
  // A text: a numeric text takes number formats; others come back as they are, or through the
  // text placeholders @ and & / the case marks < and >.
  const QString s = arg_text(argv[0]);
  const auto number = text::parse_number(s);
  const double d = number.value_or(0);
  // Under @, < or > a numeric text has to keep its own characters, so it is left to the branches
  // below instead of being rewritten as a number.
  if (number && !fmt.isEmpty() && !fmt.contains(u'@') && !fmt.contains(u'<') && !fmt.contains(u'>'))
    return result_text(ctx, format_number(d, fmt));
  if (fmt == u"<") return result_text(ctx, s.toLower());
  if (fmt == u">") return result_text(ctx, s.toUpper());
  if (fmt.contains(u'@') || fmt.contains(u'&')) {
    // Placeholders fill from the right, as Format does without "!".
    const int slot_count = int(fmt.count(u'@') + fmt.count(u'&'));
    QString src = s;
    QString out;
    // Negative when the text is shorter than the placeholders; pos then starts below 0 and the
    // first slots find no character. 'ab' with "@@@" starts at -1 and gives " ab", while & would
    // add nothing for the missing one. A longer text puts its surplus in front: 'abcd' with "@@"
    // gives "abcd".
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

// The counts here are what the functions rely on when they read argv without looking at argc: an
// argument beyond `args` must be tested for first. The flag `true` promises SQLite the same result
// for the same arguments, so a function that reads the clock or other changing state must not
// carry it.
const Registration kFunctions[] = {
    {"jet_len", 1, fn_len, true},
    {"jet_mid", 2, fn_mid, true, 3},
    {"jet_left", 2, fn_left, true},
    {"jet_right", 2, fn_right, true},
    {"jet_trim", 1, fn_trim<0>, true},
    {"jet_ltrim", 1, fn_trim<1>, true},
    {"jet_rtrim", 1, fn_trim<2>, true},
    {"jet_instr", 2, fn_instr, true, 4},
    {"jet_instrrev", 2, fn_instrrev, true, 4},
    {"jet_ucase", 1, fn_case<true>, true},
    {"jet_lcase", 1, fn_case<false>, true},
    {"jet_space", 1, fn_space, true},
    {"jet_string", 2, fn_string, true},
    {"jet_replace", 3, fn_replace, true, 6},
    {"jet_strcomp", 2, fn_strcomp, true, 3},
    {"jet_asc", 1, fn_asc, true},
    {"jet_chr", 1, fn_chr, true},
    {"jet_str", 1, fn_str, true},
    {"jet_cstr", 1, fn_cstr, true},
    {"jet_date_text", 1, fn_date_text, true},
    {"jet_concat", -1, fn_concat, true},
    {"jet_format", 1, fn_format, true, 3},
};

}  // namespace

// The span points into an array of static storage, so it stays valid for the whole run of the
// program.
std::span<const Registration> text_functions() {
  return kFunctions;
}

}  // namespace db::jetfn
