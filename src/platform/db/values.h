#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

#include "platform/db/types.h"
#include "platform/text/values.h"

namespace db {

// A stored UTF-8 text exactly as stored: a leading U+FEFF is part of the value (QString::fromUtf8
// takes it for a byte-order mark and drops it).
QString stored_text(const char* p, qsizetype n);

// The zero date of the Jet engine (day 0 of its date serial numbers).
inline constexpr int kZeroYear = 1899, kZeroMonth = 12, kZeroDay = 30;
QDateTime zero_date();

// The stored form of a date value: 'YYYY-MM-DD HH:MM:SS'. Accepts QDate, QDateTime, QTime and
// date texts (text::read_date); nullopt when the value is not a date. A null/empty QVariant is
// not a date either (the caller stores NULL).
std::optional<QString> normalize_date(const QVariant& value);
QString format_stored_date(const QDateTime& value);

// Reads a stored date (or any date text/number that found its way into a date column; a number
// is a Jet date serial: days since the zero date). Invalid when it is not a date.
QDateTime parse_stored_date(const QVariant& stored);

// The stored form of a yes/no value: -1 true, 0 false. Accepts bool, numbers (non-zero = true)
// and the texts text::read_yes_no takes; nullopt otherwise.
std::optional<int> normalize_yes_no(const QVariant& value);

// Money keeps four decimals (rounded half away from zero, as the Currency type).
double round_money(double value);

// A number from a value: numbers as they are; texts when they are wholly a number
// (text::parse_number). nullopt otherwise.
std::optional<double> to_double(const QVariant& value);

// The value to store in a column of `kind`: a date normalised, a yes/no as -1/0, money rounded,
// integers and reals from numeric texts. nullopt with an error text when the value does not fit
// (e.g. 'abc' into a number column). A null QVariant stays null.
std::optional<QVariant> normalize_for_column(const QVariant& value, ColumnKind kind,
                                             QString* error = nullptr);

}  // namespace db
