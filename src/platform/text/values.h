#pragma once
// The one reading and writing of dates, yes/no and numbers as text, shared by the data layer,
// the report engine, the spreadsheet layer and the program's own code, so that a value means the
// same thing wherever it is read.

#include <QDateTime>
#include <QString>

#include <optional>

namespace text {

// ---- dates ----

// Reads a date text in every form the program writes and Jet's CDate takes (blanks around are
// ignored):
//   2026-1-5, 2026-01-05, 2026/1/5, 2026.1.5   year first, the separators may differ
//   2026年1月5日 (日 may be left out)          no blank needed before a time
//   1/5/2026                                 month first when the year comes last
//   20260105                                 eight digits, a date alone
// each optionally followed (after blanks or "T") by a time, or a time alone (on the zero date
// 1899-12-30): 8:05, 8:05:09, 8:05:09.250 (the fraction is dropped), 2:00:00 PM, 2 PM, 下午 2:00.
// Years run from 100 to 9999, as Jet's dates. Invalid when the text is none of these.
QDateTime read_date(const QString& s, Qt::TimeSpec spec = Qt::LocalTime);

// Jet's (OLE Automation) date serial: days since 1899-12-30, the time of day as a fraction.
// Before that day the day part is negative and the time still counts forward from it, so
// 1899-12-29 06:00 is -1.25 (and -0.5 is the same moment as 0.5).
double date_to_ole(const QDateTime& value);
// Rounded to whole seconds; invalid outside Jet's date range (years 100 to 9999) or for NaN.
QDateTime ole_to_date(double serial, Qt::TimeSpec spec = Qt::LocalTime);

// A date as the user reads it and as files carry it: "2026-01-05", with a time of day
// "2026-01-05 08:05:09"; invalid gives "".
QString display_date_text(const QDateTime& value);
// A date as Jet's CStr (and "&") writes it on a Chinese-locale system: "2026-1-5",
// "2026-1-5 8:05:09", a time alone on the zero date as "8:05:09".
QString cstr_date_text(const QDateTime& value);

// ---- yes/no ----

// True for yes/true/on/是 and a number other than 0, false for no/false/off/否 and 0 (Latin
// letters in any case, blanks around ignored); nullopt for anything else.
std::optional<bool> read_yes_no(const QString& s);

// ---- numbers ----

// The whole text (blanks around allowed) is a decimal number: optional sign, digits with an
// optional '.', an optional exponent (E or D); nullopt otherwise, also for inf and nan.
std::optional<double> parse_number(const QString& s);

// A text as CDbl converts it: the whole text a number (parse_number), else a date text
// (read_date) as its serial; nullopt otherwise.
std::optional<double> cdbl_number(const QString& s);

// Val: the number at the start of the text, 0 when there is none; blanks are skipped anywhere in
// the number, the first other character ends it. "12abc" -> 12, " 1 2.5x" -> 12.5, "abc" -> 0.
double to_number(const QString& s);

// A number rounded to a whole number as Jet rounds (half to even: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2);
// nullopt when it is not finite or does not fit a 64-bit integer.
std::optional<qint64> whole_number(double v);
// The whole text as a number (parse_number), then whole_number.
std::optional<qint64> read_whole_number(const QString& s);

// A number as the user reads it: no thousands separators, no trailing zeros, at most 15
// significant digits (so 0.1 + 0.2 shows "0.3"), an exponent only outside 1e-5 .. 1e15:
// 10.3 -> "10.3", 1e-5 -> "0.00001", 1e20 -> "1E+20", 1.5e-7 -> "1.5E-07".
QString number_text(double v);

// A number as Jet's CStr (and "&") writes it: 15 significant digits, an exponent below 1e-4 and
// from 1e15 on: 1e-5 -> "1E-05", 0.0001 -> "0.0001", 1e15 -> "1E+15".
QString cstr_number_text(double v);
// Jet's Str: the CStr text with a blank before a number that is not negative.
QString str_number_text(double v);

}  // namespace text
