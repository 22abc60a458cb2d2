#include "platform/text/format.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace text {

QString date_text(const QDate& date) {
  return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString date_text() {
  return date_text(QDate::currentDate());
}

QString datetime_text(const QDateTime& when) {
  return when.isValid() ? when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")) : QString();
}

QString datetime_text() {
  return datetime_text(QDateTime::currentDateTime());
}

std::optional<QDate> parse_date(const QString& s) {
  static const QRegularExpression re(QStringLiteral(
      R"(^\s*(\d{4})[-/](\d{1,2})[-/](\d{1,2})(?:\s+\d{1,2}:\d{1,2}(?::\d{1,2})?)?\s*$)"));
  const auto m = re.match(s);
  if (!m.hasMatch()) return std::nullopt;
  const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  if (!d.isValid()) return std::nullopt;
  return d;
}

QString number_text(double v) {
  if (!std::isfinite(v)) return QString::number(v);
  if (v == 0) return QStringLiteral("0");
  // 15 significant digits, as the values were typed and as amounts add up without noise.
  char buf[64];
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

double to_number(const QString& s) {
  double v = 0;
  return scan_number(s, false, &v) ? v : 0;
}

std::optional<double> parse_number(const QString& s) {
  double v = 0;
  if (!scan_number(s, true, &v)) return std::nullopt;
  return v;
}

QString amount_text(double v) {
  if (!std::isfinite(v)) return QString::number(v);
  // Round the decimal text of the value (15 significant digits), not the binary value, so
  // that 2.675 gives 2.68 as it reads.
  const double mag = std::fabs(v);
  const int exp10 = mag >= 1 ? static_cast<int>(std::floor(std::log10(mag))) : 0;
  const int decimals = std::max(3, 14 - exp10);
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, mag);
  std::string s = buf;
  const auto dot = s.find('.');
  std::string whole = s.substr(0, dot), frac = s.substr(dot + 1);
  bool up = frac[2] >= '5';
  frac = frac.substr(0, 2);
  if (up) {
    std::string digits = whole + frac;
    int k = static_cast<int>(digits.size()) - 1;
    while (k >= 0 && digits[k] == '9') digits[k--] = '0';
    if (k >= 0)
      ++digits[k];
    else
      digits.insert(digits.begin(), '1');
    whole = digits.substr(0, digits.size() - 2);
    frac = digits.substr(digits.size() - 2);
  }
  std::string out = whole + "." + frac;
  if (v < 0 && out.find_first_not_of("0.") != std::string::npos) out.insert(out.begin(), '-');
  return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

void pin_local_time_zone() {
  if (qEnvironmentVariableIsSet("TZ")) return;
  qputenv("TZ", ":/etc/localtime");
}

}  // namespace text
