#include "platform/text/values.h"

#include <QStringView>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace text {

namespace {

const QDate kOleZero(1899, 12, 30);
constexpr int kFirstYear = 100, kLastYear = 9999;

// A cursor over the text of a date; every reader leaves it where its form ended.
struct Cursor {
  QStringView s;
  qsizetype i = 0;

  bool end() const { return i >= s.size(); }
  bool digit() const { return !end() && s[i] >= u'0' && s[i] <= u'9'; }
  qsizetype digits_ahead() const {
    qsizetype k = i;
    while (k < s.size() && s[k] >= u'0' && s[k] <= u'9') ++k;
    return k - i;
  }
  // A run of exactly `min` to `max` digits, -1 when shorter or longer.
  int number(int min, int max) {
    const qsizetype n = digits_ahead();
    if (n < min || n > max) return -1;
    int v = 0;
    for (qsizetype k = 0; k < n; ++k) v = v * 10 + (s[i++].unicode() - u'0');
    return v;
  }
  bool take(char16_t c) {
    if (end() || s[i] != c) return false;
    ++i;
    return true;
  }
  bool take(QStringView word) {
    if (!s.mid(i).startsWith(word, Qt::CaseInsensitive)) return false;
    i += word.size();
    return true;
  }
  bool take_any(QStringView set) {
    if (end() || !set.contains(s[i])) return false;
    ++i;
    return true;
  }
  bool blanks() {
    const qsizetype from = i;
    while (!end() && s[i].isSpace()) ++i;
    return i > from;
  }
};

QDate make_date(int y, int m, int d) {
  if (y < kFirstYear || y > kLastYear || m < 0 || d < 0) return {};
  return QDate(y, m, d);
}

enum class DateForm { None, YearFirst, Chinese, MonthFirst, Compact };

// The date at the cursor; DateForm::None (cursor unmoved) when the text does not start with one.
DateForm read_date_part(Cursor& c, QDate* out) {
  const qsizetype start = c.i;
  const qsizetype run = c.digits_ahead();
  DateForm form = DateForm::None;
  if (run == 8) {
    const int y = c.number(8, 8);
    *out = make_date(y / 10000, y / 100 % 100, y % 100);
    form = DateForm::Compact;
  } else if (run == 4) {
    const int y = c.number(4, 4);
    if (c.take(u'年')) {
      const int m = c.number(1, 2);
      const int d = c.take(u'月') ? c.number(1, 2) : -1;
      c.take(u'日');
      *out = make_date(y, m, d);
      form = DateForm::Chinese;
    } else if (c.take_any(u"-/.")) {
      const int m = c.number(1, 2);
      const int d = c.take_any(u"-/.") ? c.number(1, 2) : -1;
      *out = make_date(y, m, d);
      form = DateForm::YearFirst;
    }
  } else if (run == 1 || run == 2) {
    const int m = c.number(1, 2);
    if (c.take(u'/')) {
      const int d = c.number(1, 2);
      const int y = c.take(u'/') ? c.number(4, 4) : -1;
      *out = make_date(y, m, d);
      form = DateForm::MonthFirst;
    }
  }
  if (form == DateForm::None) c.i = start;
  return form;
}

// 上午/下午 or AM/PM: 1 morning, 2 afternoon, 0 none.
int read_half_day(Cursor& c) {
  if (c.take(u"上午") || c.take(u"AM")) return 1;
  if (c.take(u"下午") || c.take(u"PM")) return 2;
  return 0;
}

// A time that runs to the end of the text: h:m, h:m:s (a fraction of a second dropped), each
// with an optional half of the day before or after; an hour alone only with one.
bool read_time_part(Cursor& c, QTime* out) {
  int half = read_half_day(c);
  c.blanks();
  const int h = c.number(1, 2);
  if (h < 0) return false;
  int m = 0, s = 0;
  const bool minutes = c.take(u':');
  if (minutes) {
    m = c.number(1, 2);
    if (m < 0) return false;
    if (c.take(u':')) {
      s = c.number(1, 2);
      if (s < 0) return false;
      if (c.take(u'.') && c.number(1, 9) < 0) return false;
    }
  }
  c.blanks();
  if (half == 0) half = read_half_day(c);
  c.blanks();
  if (!c.end() || (!minutes && half == 0)) return false;
  int hour = h;
  if (half != 0) {
    if (h < 1 || h > 12) return false;  // a 12-hour clock
    hour = h % 12 + (half == 2 ? 12 : 0);
  }
  if (hour > 23 || m > 59 || s > 59) return false;
  *out = QTime(hour, m, s);
  return true;
}

}  // namespace

QDateTime read_date(const QString& text, Qt::TimeSpec spec) {
  Cursor c{QStringView(text).trimmed()};
  if (c.s.isEmpty()) return {};
  QDate date;
  QTime time(0, 0);
  const DateForm form = read_date_part(c, &date);
  if (form == DateForm::None) {
    if (!read_time_part(c, &time)) return {};
    date = kOleZero;
  } else if (!c.end()) {
    if (form == DateForm::Compact) return {};
    // A blank (or ISO's "T") before the time; the Chinese form needs none.
    const bool parted = c.blanks() || (form == DateForm::YearFirst && c.take(u'T'));
    if (!parted && form != DateForm::Chinese) return {};
    if (!read_time_part(c, &time)) return {};
  }
  if (!date.isValid()) return {};
  return QDateTime(date, time, spec);
}

double date_to_ole(const QDateTime& value) {
  if (!value.isValid()) return std::nan("");
  const double days = double(kOleZero.daysTo(value.date()));
  const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
  return days >= 0 ? days + fraction : days - fraction;
}

QDateTime ole_to_date(double serial, Qt::TimeSpec spec) {
  if (!std::isfinite(serial) || std::fabs(serial) > 3e6) return {};
  const double whole = std::trunc(serial);
  qint64 day = qint64(whole);
  // To the millisecond first, so that 0.99999999 of a day is the next midnight, not 23:59:59.
  const qint64 ms = std::llround(std::fabs(serial - whole) * 86400000.0);
  qint64 secs = (ms + 500) / 1000;
  if (secs >= 86400) {
    // The time counts forward from the day also before the zero date.
    secs -= 86400;
    ++day;
  }
  const QDate date = kOleZero.addDays(day);
  if (date.year() < kFirstYear || date.year() > kLastYear) return {};
  return QDateTime(date, QTime(0, 0).addSecs(int(secs)), spec);
}

QString display_date_text(const QDateTime& value) {
  if (!value.isValid()) return {};
  return value.toString(value.time() == QTime(0, 0) ? QStringLiteral("yyyy-MM-dd")
                                                    : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString cstr_date_text(const QDateTime& value) {
  if (!value.isValid()) return {};
  const bool zero_day = value.date() == kOleZero;
  const bool midnight = value.time() == QTime(0, 0);
  QString out;
  if (!zero_day || midnight) out = value.toString(QStringLiteral("yyyy-M-d"));
  if (!midnight) {
    if (!out.isEmpty()) out += u' ';
    out += value.toString(QStringLiteral("H:mm:ss"));
  }
  return out;
}

std::optional<bool> read_yes_no(const QString& s) {
  const QStringView t = QStringView(s).trimmed();
  for (const char* yes : {"yes", "true", "on"})
    if (t.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0) return true;
  for (const char* no : {"no", "false", "off"})
    if (t.compare(QLatin1String(no), Qt::CaseInsensitive) == 0) return false;
  if (t == u"是") return true;
  if (t == u"否") return false;
  if (const auto n = parse_number(s)) return *n != 0;
  return std::nullopt;
}

namespace {

// Scans a number the way the text-to-number conversion reads it; `strict` refuses blanks inside
// and anything after it. Returns false when no digit was found (or, strict, the text had more).
bool scan_number(const QString& s, bool strict, double* out) {
  std::string n;
  qsizetype i = 0;
  const qsizetype len = s.size();
  auto skip_inner = [&] {
    if (strict) return;
    while (i < len && (s[i] == QLatin1Char(' ') || s[i] == QLatin1Char('\t') ||
                       s[i] == QLatin1Char('\r') || s[i] == QLatin1Char('\n')))
      ++i;
  };
  auto skip_outer = [&] {
    while (i < len && s[i].isSpace()) ++i;
  };
  auto digit = [&] { return i < len && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'); };
  // Appends a run of digits to `into`, blanks between them passed over where not strict; says
  // whether there was any digit.
  auto digit_run = [&](std::string& into) {
    bool got = false;
    while (true) {
      if (digit()) {
        into += static_cast<char>(s[i++].unicode());
        got = true;
      } else {
        const qsizetype before = i;
        skip_inner();
        if (i == before || !digit()) break;
      }
    }
    return got;
  };
  skip_outer();
  if (i < len && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
    n += static_cast<char>(s[i].unicode());
    ++i;
    skip_inner();
  }
  bool any = digit_run(n);
  skip_inner();
  if (i < len && s[i] == QLatin1Char('.')) {
    ++i;
    n += '.';
    if (digit_run(n)) any = true;
  }
  if (!any) return false;
  skip_inner();
  if (i < len && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E') ||
                  s[i] == QLatin1Char('d') || s[i] == QLatin1Char('D'))) {
    const qsizetype mark = i;
    std::string e = "e";
    ++i;
    skip_inner();
    if (i < len && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
      e += static_cast<char>(s[i++].unicode());
      skip_inner();
    }
    if (digit_run(e))
      n += e;
    else
      i = mark;
  }
  if (strict) {
    skip_outer();
    if (i != len) return false;
  }
  double v = std::strtod(n.c_str(), nullptr);
  if (!std::isfinite(v)) return false;
  *out = v;
  return true;
}

}  // namespace

std::optional<double> cdbl_number(const QString& s) {
  if (const auto n = parse_number(s)) return n;
  const QDateTime d = read_date(s);
  if (d.isValid()) return date_to_ole(d);
  return std::nullopt;
}

double to_number(const QString& s) {
  double v = 0;
  return scan_number(s, false, &v) ? v : 0;
}

std::optional<double> parse_number(const QString& s) {
  double v = 0;
  if (!scan_number(s, true, &v)) return std::nullopt;
  return v;
}

std::optional<qint64> whole_number(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  const double r = std::nearbyint(v);  // the default rounding mode: ties to even
  if (r < -9223372036854775808.0 || r >= 9223372036854775808.0) return std::nullopt;
  return qint64(r);
}

std::optional<qint64> read_whole_number(const QString& s) {
  const auto d = parse_number(s);
  if (!d) return std::nullopt;
  return whole_number(*d);
}

QString number_text(double v) {
  if (!std::isfinite(v)) return QString::number(v);
  if (v == 0) return QStringLiteral("0");
  char buf[64];
  {
    // Most values were typed: their shortest exact text has at most 15 digits and is the answer.
    const auto sci = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    int digits = 0;
    for (const char* p = buf; p < sci.ptr && *p != 'e'; ++p) digits += *p >= '0' && *p <= '9';
    const double mag = std::fabs(v);
    if (digits <= 15 && mag >= 1e-5 && mag < 1e15) {
      const auto fixed = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
      return QString::fromLatin1(buf, qsizetype(fixed.ptr - buf));
    }
  }
  // 15 significant digits, as the values were typed and as amounts add up without noise.
  std::snprintf(buf, sizeof buf, "%.14e", v);
  const double rounded = std::strtod(buf, nullptr);
  const double mag = std::fabs(rounded);
  std::string s;
  if (mag >= 1e-5 && mag < 1e15) {
    const int exp10 = static_cast<int>(std::floor(std::log10(mag)));
    const int decimals = std::max(0, 14 - exp10);
    std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
    s = buf;
    if (s.find('.') != std::string::npos) {
      while (s.back() == '0') s.pop_back();
      if (s.back() == '.') s.pop_back();
    }
  } else {
    std::snprintf(buf, sizeof buf, "%.14E", rounded);
    s = buf;  // d.ddddddddddddddE+xx
    const auto e = s.find('E');
    std::string mant = s.substr(0, e), ex = s.substr(e + 1);
    while (mant.back() == '0') mant.pop_back();
    if (mant.back() == '.') mant.pop_back();
    const char sign = ex[0];
    ex.erase(0, 1);
    while (ex.size() > 2 && ex[0] == '0') ex.erase(0, 1);
    s = mant + "E" + sign + ex;
  }
  if (s == "-0") s = "0";
  return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

QString cstr_number_text(double d) {
  if (std::isnan(d)) return QStringLiteral("NaN");
  if (d == std::trunc(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
  QString s = QString::number(d, 'g', 15);
  const qsizetype e = s.indexOf(u'e');
  if (e < 0) return s;
  // 1E+20 / 1E-05, as VBA writes them.
  const QString mant = s.left(e);
  QString exp = s.mid(e + 1);
  QChar sign = u'+';
  if (exp.startsWith(u'-') || exp.startsWith(u'+')) {
    sign = exp[0];
    exp = exp.mid(1);
  }
  while (exp.size() > 2 && exp.startsWith(u'0')) exp = exp.mid(1);
  if (exp.size() < 2) exp.prepend(u'0');
  return mant + u'E' + sign + exp;
}

QString str_number_text(double d) {
  const QString t = cstr_number_text(d);
  return d >= 0 ? u' ' + t : t;
}

}  // namespace text
