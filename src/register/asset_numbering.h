#pragma once
// Automatic asset numbers: the settings live in the one row of syspara (isautobh, bhstr, bhlen,
// bhstart). A number is bhstr + "-" + the counter padded with "0" to bhlen digits (the digits
// alone without a prefix); a chosen category may put its own prefix 类别说明 in front. Every
// successful add writes the counter of the saved number back into bhstart.

#include <QString>

namespace db {
class Connection;
}

// The number to propose, read from syspara each time; nothing is written. Without a syspara row
// the counter starts from nothing and there is no prefix ("1"). A failing query reaches the
// run-time error report and gives "".
QString next_asset_number(db::Connection& connection);
QString next_asset_number();

// The counter a saved number stands for: the digits after its last "-" (any prefix, bhstr or a
// category's, is passed over), or the whole number when it has no "-".
double asset_number_counter(const QString& saved_number);

// Sets bhstart from the saved number (nothing for an empty number; a database without a syspara
// row has no counter to move). False with connection.lastError() when the update fails.
bool update_number_counter(db::Connection& connection, const QString& saved_number);

// The number after choosing a category whose 类别说明 (trimmed) is `prefix`: prefix + "-" + a
// number without "-"; prefix + "-" + the second part of a number with exactly one "-"; any
// other number, and every number with an empty prefix, unchanged.
QString number_with_category_prefix(const QString& number, const QString& prefix);
