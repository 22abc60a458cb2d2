#pragma once

#include <QDateTime>
#include <QString>

// Conversions shared by the Jet functions and the translator.
namespace db::jetfn {

// A number as CStr writes it (shortest form, up to 15 digits, 1E+20).
QString number_text(double d);
// A date as CStr writes it on this system ('2015-3-7', '2015-3-7 8:05:00').
QString date_text(const QDateTime& dt);
// Half-to-even rounding to `digits` decimals, on the decimal value.
double round_half_even(double x, int digits);

}  // namespace db::jetfn
