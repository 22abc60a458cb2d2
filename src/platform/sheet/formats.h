#pragma once
// Number formats that show a date, shared by the workbook readers.

#include <QString>

namespace sheet::detail {

// The built-in format ids that show a date or time.
bool is_builtin_date_format(int id);
// A custom format code shows a date or time.
bool is_date_format_code(const QString& code);

}  // namespace sheet::detail
