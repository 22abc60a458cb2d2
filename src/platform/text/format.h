#pragma once
// Date and number texts that the whole program shows and stores.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

#include "platform/text/values.h"

namespace text {

// "2026-12-31"; an invalid date gives "".
QString date_text(const QDate& date);
QString date_text();  // today
// "2026-12-31 08-05-09": usable in a file name (no ':' or '/'); invalid gives "".
QString datetime_text(const QDateTime& when);
QString datetime_text();  // now

// The date of a date text in any form read_date takes; nullopt when the text is not a date.
std::optional<QDate> parse_date(const QString& s);

// Makes the C library keep the local time zone it read once. Without TZ set, glibc checks the
// zone file again on every local-time conversion, and the program converts a date per cell.
// Call first thing in main(), before any thread or time conversion; a TZ already set is kept.
void pin_local_time_zone();

// Two decimals, rounded half away from zero on the decimal value shown: 12.5 -> "12.50",
// 2.675 -> "2.68", -0.001 -> "0.00".
QString amount_text(double v);
// The number amount_text shows: the same rounding, so a computed amount and its text agree.
double round_amount(double v);

}  // namespace text
