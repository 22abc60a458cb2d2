#pragma once
// Small helpers that every subsystem uses to build SQL text, format dates, fill combo boxes and
// the consumable-item grid, and the reading of config.ini. None of them shows a message
// of its own.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

class QComboBox;
class QTableWidget;
class QWidget;

namespace db {
class Connection;
}

// config.ini in the data folder, section 基本参数: 折旧方法 and 界面风格 into system_settings().
void read_config_ini();

// The SQL literal of a text: 'a''b' for a'b.
QString quote_sql_text(const QString& text);

// A table or column name in brackets, a "]" inside it doubled: [a]]b] for a]b.
QString quote_sql_name(const QString& name);

// The column holds exactly `path` or a path below it ("财务" and "财务\出纳", not "财务审计部"
// nor "财务1科"). A range rather than LIKE, so that "%" and "_" in names stay literal.
QString path_condition(const QString& column, const QString& path);

// The column begins with `prefix`, "%" and "_" taken literally.
QString prefix_condition(const QString& column, const QString& prefix);

// 2015-3-7: no leading zeros, no time. An invalid date gives "".
QString format_date_ymd(const QDate& date);
QString format_date_ymd(const QDateTime& date);

// A date-time as the original platform stores it: days since 30 December 1899 with the time as
// a fraction; before that day the day part is negative and the fraction still positive
// (29 December 1899 06:00 is -1.25).
double ole_date_value(const QDateTime& when);

// A stored date value as a number that compares in time order, also before 1899: values are
// clamped to the platform's date range first (-657434 .. 2958465), then a negative x becomes
// 2 * trunc(x) - x.
double convert_ole_date_to_linear(double ole_date);

// Refills the combo's list with `column` of every row of `table` (optionally " where " +
// condition, which the caller builds with quote_sql_text), keeping the text typed in it. A
// query the database refuses reaches the run-time error report and leaves the list empty.
void fill_combo_from_table(db::Connection& connection, QComboBox* combo, const QString& table,
                           const QString& column, const QString& condition, bool use_condition);
// The same on the program's connection.
void fill_combo_from_table(QWidget* window, QComboBox* combo, const QString& table,
                           const QString& column, const QString& condition, bool use_condition);

// Fills a consumable-item grid (9 columns; the header labels are the caller's) from a SELECT
// over 商品 yielding ID, 编号, 名称, 规格, 单位, 分类, 均价, 备注 and 库存. The SQL is kept as
// the grid's tag; the item's ID is the row data (item_grid_row_data). Writes the record count
// into the status bar of each item window that is open.
void fill_item_grid(QWidget* window, QTableWidget* grid, const QString& sql);
// The status bar of the item windows that fill_item_grid writes the record count into.
inline constexpr char kItemWindowStatusBar[] = "状态条1";

// The row data that fill_item_grid stored for a row; invalid when the SQL had no ID.
QVariant item_grid_row_data(const QTableWidget* grid, int row);
