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

}  // namespace report
