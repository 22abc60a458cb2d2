#include "platform/text/format.h"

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
  const QDateTime when = read_date(s);
  if (!when.isValid()) return std::nullopt;
  return when.date();
}

namespace {

// The value rounded to two decimals as "[-]whole.ff". Rounds the decimal text of the value (15
// significant digits), not the binary value, so that 2.675 gives 2.68 as it reads.
std::string rounded_amount_digits(double v) {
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
  return out;
}

}  // namespace

QString amount_text(double v) {
  if (!std::isfinite(v)) return QString::number(v);
  const std::string out = rounded_amount_digits(v);
  return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

double round_amount(double v) {
  if (!std::isfinite(v)) return v;
  return std::strtod(rounded_amount_digits(v).c_str(), nullptr);
}

void pin_local_time_zone() {
  if (qEnvironmentVariableIsSet("TZ")) return;
  qputenv("TZ", ":/etc/localtime");
}

}  // namespace text
