#pragma once
// Date and number texts that the whole program shows and stores.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace text {

// "2026-12-31"; an invalid date gives "".
QString date_text(const QDate& date);
QString date_text();  // today
// "2026-12-31 08-05-09": usable in a file name (no ':' or '/'); invalid gives "".
QString datetime_text(const QDateTime& when);
QString datetime_text();  // now

// Reads "2026-12-31", "2026-1-5", "2026/1/5", optionally followed by a time "8:05:09";
// nullopt when the text is not such a date.
std::optional<QDate> parse_date(const QString& s);

// Plain decimal text of a number: no thousands separators, no trailing zeros, at most 15
// significant digits (so 0.1 + 0.2 shows "0.3"), an exponent only outside 1e-5 .. 1e15:
// 10.3 -> "10.3", 5 -> "5", -0.5 -> "-0.5", 1e20 -> "1E+20".
QString number_text(double v);

// Value of the number at the start of the text, 0 when there is none: blanks are skipped
// anywhere in the number, an optional sign, digits, an optional '.' and digits, an optional
// exponent (E or D); the first other character ends it. "12abc" -> 12, " 1 2.5x" -> 12.5,
// "" -> 0, "abc" -> 0.
double to_number(const QString& s);

// The whole text (trimmed) is a decimal number; nullopt otherwise. For checking typed input
// before it goes into a statement.
std::optional<double> parse_number(const QString& s);

// Makes the C library keep the local time zone it read once. Without TZ set, glibc checks the
// zone file again on every local-time conversion, and the program converts a date per cell.
// Call first thing in main(), before any thread or time conversion; a TZ already set is kept.
void pin_local_time_zone();

// Two decimals, rounded half away from zero on the decimal value shown: 12.5 -> "12.50",
// 2.675 -> "2.68", -0.001 -> "0.00".
QString amount_text(double v);

}  // namespace text
