#pragma once

#include <QDateTime>
#include <QString>

// Conversions shared by the Jet functions and the translator.
namespace db::jetfn {

// Half-to-even rounding to `digits` decimals, on the decimal value.
double round_half_even(double x, int digits);

}  // namespace db::jetfn
