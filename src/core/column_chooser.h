#pragma once
// Which columns of a list window's grid are shown, remembered per grid in GRIDSET.INI of the
// run folder: section = the grid's tag (or a name given), key = the column number from 1 (column
// 0 is the fixed one), value "真" shown or "假" hidden. A missing file, section or key counts as
// "真"; any other value leaves the column as the window made it. Only the chooser writes.

#include <QList>
#include <QString>

class QTableWidget;
class QWidget;

inline constexpr char kGridSettingsFile[] = "GRIDSET.INI";
inline constexpr char kColumnShown[] = "真";
inline constexpr char kColumnHidden[] = "假";
// A grid's dynamic property: its number of fixed rows (1 when unset). The first fixed row is
// the grid's horizontal header, so fixed row r > 0 is the widget's row r - 1.
inline constexpr char kFixedRowsProperty[] = "fixed_rows";

// What the chooser needs of a grid, in the grid's own column numbers.
class GridColumns {
 public:
  virtual ~GridColumns() = default;
  virtual int column_count() const = 0;
  virtual int fixed_rows() const = 0;
  // The text of a cell; row 0 is the first fixed row.
  virtual QString cell_text(int row, int column) const = 0;
  virtual bool is_hidden(int column) const = 0;
  virtual void set_hidden(int column, bool hidden) = 0;
  virtual QString tag() const = 0;
};

// A QTableWidget seen as such a grid.
class TableGridColumns : public GridColumns {
 public:
  explicit TableGridColumns(QTableWidget* grid) : grid_(grid) {}
  int column_count() const override;
  int fixed_rows() const override;
  QString cell_text(int row, int column) const override;
  bool is_hidden(int column) const override;
  void set_hidden(int column, bool hidden) override;
  QString tag() const override;

 private:
  QTableWidget* grid_;
};

QString grid_settings_path();

// The caption of a column: the last fixed row names the columns (row 0 with one fixed row,
// row 1 with two).
QString column_caption(const GridColumns& grid, int column);

void apply_grid_column_visibility(GridColumns& grid, const QString& name, bool use_name);
void apply_grid_column_visibility(QWidget* window, QTableWidget* grid, const QString& name,
                                  bool use_name);

// Keys 1 .. shown.size() of the section: "真" for a shown column, "假" otherwise. False with the
// reason; the file is then as it was.
bool save_column_visibility(const QString& section, const QList<bool>& shown, QString* error);

// Hands the window, the grid and the section to ColumnChooserWindow and opens it modally.
void open_column_chooser(QWidget* window, QTableWidget* grid, const QString& name, bool use_name);
// The same for a grid that is no QTableWidget (a view over a model); `grid` lives until it closes.
void open_column_chooser(QWidget* window, GridColumns& grid, const QString& name, bool use_name);
