#pragma once
// Controls the movement windows build alike.

class QDateEdit;
class QWidget;

namespace movements {

// A date box with a drop-down calendar, showing today as year-month-day.
QDateEdit* date_box(QWidget* parent, const char* name);
// The same for a query criterion: disabled until its check box is ticked, wide enough for any
// date.
QDateEdit* criterion_date_box(QWidget* parent, const char* name);

}  // namespace movements
