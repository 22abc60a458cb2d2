#pragma once
// What the movement windows build alike: date boxes and editable combos, the list windows'
// toolbar (a click dispatched by the button's caption) and grid, the criteria of their query
// windows, and the list prints.

#include <QDate>
#include <QString>

#include <functional>
#include <initializer_list>

class QComboBox;
class QDateEdit;
class QTableWidget;
class QToolBar;
class QWidget;

namespace movements {

// A grid width given in twips, in pixels.
constexpr int twips(int t) {
  return t / 15;
}

// A date box with the calendar drop-down, showing today.
QDateEdit* make_date_box(QWidget* parent, const char* name);
// The same, disabled until its criterion is ticked, wide enough for any date.
QDateEdit* make_criterion_date_box(QWidget* parent, const char* name);
QComboBox* make_edit_combo(QWidget* parent, const char* name);

struct ToolbarButton {
  const char* caption;
  const char* tip;
};
// A text-only toolbar; each action is named by its caption and calls `dispatch` with it.
QToolBar* make_caption_toolbar(QWidget* window, const char* name,
                               std::initializer_list<ToolbarButton> buttons,
                               const std::function<void(const QString&)>& dispatch);

// A read-only grid of whole rows, one selected at a time, tagged with its name (the column
// chooser's section).
QTableWidget* make_list_grid(QWidget* window, const char* name);

// "column between #from# and #to#".
QString between_dates(const QString& column, const QDate& from, const QDate& to);
// "column like '%text%'", the text quoted.
QString containing_text(const QString& column, const QString& text);

// The print request of a list: its SQL, the template code, the organisation as Parameter1.
void request_list_print(const char* template_code, const QString& sql);

}  // namespace movements
