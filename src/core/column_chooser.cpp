/*
 * Applies remembered column visibility to a grid and stores a new choice. Grids are reached
 * through the GridColumns interface, so the same code serves a table widget and other views.
 * Sections are named by the grid's tag or by a given name, and saving and applying must use the
 * same one to meet again. The chooser dialog receives its grid and section through the shared
 * window_handoff().
 */
#include "core/column_chooser.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

#include "core/app_state.h"
#include "core/column_chooser_window.h"
#include "platform/text/ini.h"
#include "platform/ui/run_directory.h"
#include "platform/ui/windows.h"

int TableGridColumns::column_count() const {
  return grid_ ? grid_->columnCount() : 0;
}

// A property that is unset or not a number makes toInt report failure and gives 1; a null grid
// gives 0.
int TableGridColumns::fixed_rows() const {
  if (!grid_) return 0;
  bool ok = false;
  const int rows = grid_->property(kFixedRowsProperty).toInt(&ok);
  return ok ? rows : 1;
}

// Row 0 reads the header and row r reads widget row r - 1, so row 1 is the widget's first row. A
// cell without an item gives an empty text.
QString TableGridColumns::cell_text(int row, int column) const {
  if (!grid_) return QString();
  const QTableWidgetItem* item =
      row == 0 ? grid_->horizontalHeaderItem(column) : grid_->item(row - 1, column);
  return item ? item->text() : QString();
}

bool TableGridColumns::is_hidden(int column) const {
  return grid_ && grid_->isColumnHidden(column);
}

void TableGridColumns::set_hidden(int column, bool hidden) {
  if (grid_) grid_->setColumnHidden(column, hidden);
}

QString TableGridColumns::tag() const {
  return grid_ ? ui::tag(grid_) : QString();
}

QString grid_settings_path() {
  return ui::run_path(QString::fromUtf8(kGridSettingsFile));
}

QString column_caption(const GridColumns& grid, int column) {
  // The lower bound of 1 keeps the row from becoming -1 when a grid reports no fixed rows: 0 and 1
  // both give row 0, and 2 gives row 1.
  return grid.cell_text(std::max(grid.fixed_rows(), 1) - 1, column);
}

void apply_grid_column_visibility(GridColumns& grid, const QString& name, bool use_name) {
  const QString section = use_name ? name : grid.tag();
  // One read of the file for all columns; a missing or unreadable file reads as all shown.
  const text::IniFile settings(grid_settings_path());
  for (int i = 1; i < grid.column_count(); ++i) {
    const QString value =
        settings.value(section, QString::number(i), QString::fromUtf8(kColumnShown));
    if (value == QString::fromUtf8(kColumnShown))
      grid.set_hidden(i, false);
    else if (value == QString::fromUtf8(kColumnHidden))
      grid.set_hidden(i, true);
  }
}

void apply_grid_column_visibility(QWidget*, QTableWidget* grid, const QString& name,
                                  bool use_name) {
  TableGridColumns columns(grid);
  apply_grid_column_visibility(columns, name, use_name);
}

bool save_column_visibility(const QString& section, const QList<bool>& shown, QString* error) {
  const QString path = grid_settings_path();
  // Starts from the present file, so the sections of other grids are carried into the save.
  // Changes stay in memory until save_as, which is why an early return leaves the file alone.
  text::IniFile settings(path);
  for (int k = 0; k < shown.size(); ++k) {
    // Element k belongs to column k + 1, matching the keys that apply_grid_column_visibility
    // reads.
    if (!settings.set_value(section, QString::number(k + 1),
                            QString::fromUtf8(shown[k] ? kColumnShown : kColumnHidden))) {
      if (error) *error = QStringLiteral("节名“%1”不能写入设置文件。").arg(section);
      return false;
    }
  }
  if (!settings.save_as(path)) {
    if (error) *error = QStringLiteral("无法写入文件 %1。").arg(path);
    return false;
  }
  return true;
}

void open_column_chooser(QWidget* window, QTableWidget* grid, const QString& name, bool use_name) {
  WindowHandoff& handoff = window_handoff();
  handoff.column_chooser_section = use_name ? name : ui::tag(grid);
  handoff.column_chooser_window = window;
  handoff.column_chooser_grid = grid;
  // Must be null here, because the dialog prefers a handed GridColumns over the table widget.
  handoff.column_chooser_columns = nullptr;
  // The hand-over has to be complete by now: the dialog's constructor already reads the grid to
  // fill its list.
  ColumnChooserWindow chooser(window);
  ui::open_modal(&chooser);
}

void open_column_chooser(QWidget* window, GridColumns& grid, const QString& name, bool use_name) {
  WindowHandoff& handoff = window_handoff();
  handoff.column_chooser_section = use_name ? name : grid.tag();
  handoff.column_chooser_window = window;
  handoff.column_chooser_grid = nullptr;
  handoff.column_chooser_columns = &grid;
  ColumnChooserWindow chooser(window);
  ui::open_modal(&chooser);
  // The caller's grid may be gone after this call, so the shared pointer must not outlive it.
  handoff.column_chooser_columns = nullptr;
}
