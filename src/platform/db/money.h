#pragma once

#include <QtGlobal>

// Jet's Currency: a fixed point of four decimals. Money arithmetic and sums count in
// ten-thousandths, so that 0.1 + 0.2 is exactly the 0.3 that a stored 0.3 is.
namespace db {

// The value rounded to four decimals (halves away from zero, on its decimal value, as stored
// money is rounded), in ten-thousandths; false when it is not finite or past Currency's range.
bool money_units(double value, qint64* units);

// The double nearest to `units` ten-thousandths: the same double as the decimal text reads as.
inline double money_value(qint64 units) {
  return double(units) / 10000.0;
}

// `units` / `count` rounded half to even, as Jet's Avg of a Currency column.
qint64 money_divide(qint64 units, qint64 count);

}  // namespace db
