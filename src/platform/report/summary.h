#pragma once
// Summary boxes: a function over a field of a range of records.

#include <QString>

namespace report {

class Report;
struct Box;

// The box's summary (sum, count, average, minimum, maximum of its data field over records
// first..last, every record when last < 0) in the box's format. Count counts the records whose
// field has a value (every record when the box names no field); the others skip empty values,
// and give "" when no record has one.
QString summary_text(const Report& report, const Box& box, int first = 0, int last = -1);

// For running totals worked out page by page: true when the box's summary is a count or a sum
// of a number field, so that its value over first..last is the sum of the values over parts.
bool summary_adds_up(const Report& report, const Box& box);
// The count or sum over records first..last (clamped to the records), as a number.
double summary_part(const Report& report, const Box& box, int first, int last);
// That number as summary_text shows it.
QString summary_number_text(const Box& box, double value);

}  // namespace report
