#pragma once
// The read-only grids of the terminal and stocktake windows, which hold up to a whole register:
// a table model over rows of cell texts (column 0 the narrow fixed one, as in the window's
// design), the view that shows it, and the view seen as a grid by the column chooser.

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

#include "core/column_chooser.h"

class QTableView;
class QWidget;

class TextGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TextGridModel(const QStringList& header, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  const QStringList& header() const { return header_; }
  void set_header(const QStringList& header);
  // Replaces every row (a row shorter than the header reads empty past its end).
  void set_rows(std::vector<QStringList> rows, std::vector<int> row_data = {});
  void clear_rows() { set_rows({}); }
  const std::vector<QStringList>& rows() const { return rows_; }
  QString cell(int row, int column) const;
  int row_data(int row) const;
  void set_right_aligned(const std::vector<int>& columns) { right_aligned_ = columns; }

 private:
  QStringList header_;
  std::vector<QStringList> rows_;
  std::vector<int> row_data_;
  std::vector<int> right_aligned_;
};

// A read-only view of the grid, row selection, 20 pixels a row.
QTableView* make_grid_view(QWidget* parent, const char* name, QAbstractItemModel* model);

// The view as the column chooser sees a grid: one fixed row (the header), the view's column
// visibility, the view's tag.
class ViewGridColumns : public GridColumns {
 public:
  explicit ViewGridColumns(QTableView* view) : view_(view) {}
  int column_count() const override;
  int fixed_rows() const override { return 1; }
  QString cell_text(int row, int column) const override;
  bool is_hidden(int column) const override;
  void set_hidden(int column, bool hidden) override;
  QString tag() const override;

 private:
  QTableView* view_;
};
