#include "platform/db/money.h"

#include <QString>
#include <cmath>

namespace db {

bool money_units(double value, qint64* units) {
  if (!std::isfinite(value)) return false;
  const double scaled = value * 10000.0;
  double r = std::round(scaled);
  // Only a fraction within a hair of one half can round otherwise on the decimal value than on
  // the binary one (0.19945 is 1994.4999... ten-thousandths): read that one as decimal text.
  const double frac = std::fabs(scaled - std::trunc(scaled));
  if (frac != 0.5 && std::fabs(frac - 0.5) < 1e-6)
    r = std::round(QString::number(scaled, 'f', 6).toDouble());
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return false;
  *units = qint64(r);
  return true;
}

qint64 money_divide(qint64 units, qint64 count) {
  const __int128 q = __int128(units) / count, rem = __int128(units) % count;
  const __int128 twice = (rem < 0 ? -rem : rem) * 2;
  if (twice < count || (twice == count && q % 2 == 0)) return qint64(q);
  return qint64(q + ((units < 0) != (count < 0) ? -1 : 1));
}

}  // namespace db
