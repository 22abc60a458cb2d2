#include "platform/text/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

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

// The value rounded to two decimals as "[-]whole.ff", in buf. Rounds the decimal text of the
// value (15 significant digits), not the binary value, so that 2.675 gives 2.68 as it reads.
// Depreciation rounds twice per record: no allocation, no printf.
std::string_view rounded_amount_digits(double v, char (&buf)[400]) {
  const double mag = std::fabs(v);
  const int exp10 = mag >= 1 ? static_cast<int>(std::floor(std::log10(mag))) : 0;
  const int decimals = std::max(3, 14 - exp10);
  // Two places in front: one for a carry ("9.995" -> "10.00"), one for the sign.
  char* begin = buf + 2;
  const auto written =
      std::to_chars(begin, buf + sizeof buf, mag, std::chars_format::fixed, decimals);
  char* const end = std::find(begin, written.ptr, '.') + 3;
  if (*end >= '5') {
    char* k = end - 1;
    for (; k >= begin && (*k == '9' || *k == '.'); --k)
      if (*k == '9') *k = '0';
    if (k >= begin)
      ++*k;
    else
      *--begin = '1';
  }
  if (v < 0 && std::any_of(begin, end, [](char c) { return c != '0' && c != '.'; })) *--begin = '-';
  return std::string_view(begin, size_t(end - begin));
}

}  // namespace

QString amount_text(double v) {
  if (!std::isfinite(v)) return QString::number(v);
  char buf[400];
  const std::string_view out = rounded_amount_digits(v, buf);
  return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

double round_amount(double v) {
  if (!std::isfinite(v)) return v;
  char buf[400];
  const std::string_view out = rounded_amount_digits(v, buf);
  double r = 0;
  std::from_chars(out.data(), out.data() + out.size(), r);
  return r;
}

void pin_local_time_zone() {
  if (qEnvironmentVariableIsSet("TZ")) return;
  qputenv("TZ", ":/etc/localtime");
}

}  // namespace text
