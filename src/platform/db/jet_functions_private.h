// What the files of the Jet functions share: reading arguments, giving results, registering.
#pragma once

#include <sqlite3.h>

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <span>

#include "platform/db/jet_functions.h"

namespace db::jetfn {

QString arg_text(sqlite3_value* v);
bool is_null(sqlite3_value* v);
bool any_null(int argc, sqlite3_value** argv);
QVariant arg_variant(sqlite3_value* v);
void result_text(sqlite3_context* ctx, const QString& s);
void result_error(sqlite3_context* ctx, const QString& s);
void result_date(sqlite3_context* ctx, const QDateTime& dt);
void result_number(sqlite3_context* ctx, double d);
// A number from an argument as Jet converts it: numbers as they are, numeric texts, dates as
// their serial; false when it is none of those.
bool arg_number(sqlite3_value* v, double* out);
bool need_number(sqlite3_context* ctx, sqlite3_value* v, double* out, const char* fn);
bool arg_date(sqlite3_value* v, QDateTime* out);
bool need_date(sqlite3_context* ctx, sqlite3_value* v, QDateTime* out, const char* fn);
// A number argument rounded to a whole number (half to even, as Jet converts it); false, with
// Jet's overflow error, when it lies outside [lo, hi] (never an out-of-range cast).
bool need_whole(sqlite3_context* ctx, sqlite3_value* v, qint64* out, const char* fn, double lo,
                double hi);
void result_overflow(sqlite3_context* ctx, const char* fn);
// The range of Jet's Long and Integer, which counts and date parts convert to.
constexpr double kLongMin = -2147483648.0, kLongMax = 2147483647.0;
constexpr double kIntMin = -32768.0, kIntMax = 32767.0;
// The range of a 64-bit integer: 2^63 itself is already outside it.
constexpr double kInt64Min = -9223372036854775808.0, kInt64Limit = 9223372036854775808.0;

// The text of a value as Jet converts it (CStr).
QString value_text(sqlite3_value* v);
// Weekday with Sunday = 1 by default (vbSunday); `first` is the vb constant of the first day.
int weekday_of(const QDate& d, int first);

#define JET_FN(name) void name(sqlite3_context* ctx, int argc, sqlite3_value** argv)
#define UNUSED_ARGS \
  (void)argc;       \
  (void)argv

struct Registration {
  const char* name;
  int args;  // -1: any number
  void (*fn)(sqlite3_context*, int, sqlite3_value**);
  bool deterministic;
  // Above `args`: each count up to this one is registered, so that SQLite itself refuses a
  // call with too few or too many arguments.
  int max_args = 0;
};

std::span<const Registration> date_functions();
std::span<const Registration> text_functions();

}  // namespace db::jetfn
