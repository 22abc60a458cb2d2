#pragma once
// What the movement windows build alike: date boxes and editable combos, the list windows'
// toolbar (a click dispatched by the button's caption) and grid, the criteria of their query
// windows, and the list prints.

#include <QDate>
#include <QString>

#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>
#include <span>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDialog;
class QHBoxLayout;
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

inline constexpr char kOkButton[] = "按钮_确定";
inline constexpr char kCancelButton[] = "按钮_取消";
// A row with 按钮_确定 "确定(&O)", which calls `ok`, and 按钮_取消 with `cancel_caption`,
// which closes the window, at its right.
QHBoxLayout* make_ok_cancel_row(QDialog* window, const QString& cancel_caption,
                                const std::function<void()>& ok);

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

// The list windows' layout: the toolbar, the grid and under it a status bar of three panels
// named `status_bar`, the last taking what the first two leave.
void lay_out_list_window(QWidget* window, QToolBar* toolbar, QTableWidget* grid,
                         const char* status_bar);
// The header row only, with these captions (column 0 first).
void reset_list_grid(QTableWidget* grid, const QStringList& headers);
// Fills row `row` with `cells` (column 0 first) and keeps the record's ID in column 0.
void set_list_row(QTableWidget* grid, int row, const QStringList& cells, int record_id);
// The ID kept for the current row; nullopt when no record row is current.
std::optional<int> current_record_id(const QTableWidget* grid);
// The text of a cell of the current row, "" where there is none.
QString current_cell(const QTableWidget* grid, int column);

// "column between #from# and #to#".
QString between_dates(const QString& column, const QDate& from, const QDate& to);
// "column like '%text%'", the text quoted.
QString containing_text(const QString& column, const QString& text);

// The refusals of a query window, in their order: nothing ticked, or nothing ticked that makes
// a condition. True when the query may run.
bool query_may_run(std::span<QCheckBox* const> checks, const QStringList& conditions);

// The print request of a list: its SQL, the template code, the organisation as Parameter1.
void request_list_print(const char* template_code, const QString& sql);

}  // namespace movements
