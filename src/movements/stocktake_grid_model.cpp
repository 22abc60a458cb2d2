/*
 * Serves rows of texts to the table views and lets the column chooser treat such a view as a plain
 * grid. Headings and rows are replaced as a whole inside a model reset, which makes attached views
 * and proxies read everything again. Reading outside the stored rows gives an empty text or 0.
 */
#include "movements/stocktake_grid_model.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

#include "platform/ui/form.h"
#include "platform/ui/windows.h"

TextGridModel::TextGridModel(const QStringList& header, QObject* parent)
    : QAbstractTableModel(parent), header_(header) {}

int TextGridModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells of a flat table have no children.
  return parent.isValid() ? 0 : int(rows_.size());
}

int TextGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(header_.size());
}

QString TextGridModel::cell(int row, int column) const {
  if (row < 0 || row >= int(rows_.size())) return QString();
  // QStringList::value gives an empty text for a column the row does not have.
  return rows_[size_t(row)].value(column);
}

int TextGridModel::row_data(int row) const {
  return row >= 0 && row < int(row_data_.size()) ? row_data_[size_t(row)] : 0;
}

QVariant TextGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  if (role == Qt::DisplayRole) return cell(index.row(), index.column());
  if (role == Qt::TextAlignmentRole && std::find(right_aligned_.begin(), right_aligned_.end(),
                                                 index.column()) != right_aligned_.end())
    return int(Qt::AlignRight | Qt::AlignVCenter);
  // The number kept with a row travels under column 0 only; 0 also stands for a row that was given
  // none.
  if (role == Qt::UserRole && index.column() == 0) return row_data(index.row());
  return QVariant();
}

QVariant TextGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QVariant();
  // Row headings count from 1 while model rows count from 0.
  return orientation == Qt::Horizontal ? QVariant(header_.value(section)) : QVariant(section + 1);
}

void TextGridModel::set_header(const QStringList& header) {
  beginResetModel();
  header_ = header;
  endResetModel();
}

void TextGridModel::set_rows(std::vector<QStringList> rows, std::vector<int> row_data) {
  beginResetModel();
  rows_ = std::move(rows);
  // Replaced in the same reset as the rows, so no view can pair new rows with old numbers.
  row_data_ = std::move(row_data);
  endResetModel();
}

QTableView* make_grid_view(QWidget* parent, const char* name, QAbstractItemModel* model) {
  auto* view = ui::make<QTableView>(parent, name);
  // The name doubles as the tag, which ViewGridColumns::tag hands on.
  ui::set_tag(view, QString::fromUtf8(name));
  view->setModel(model);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->verticalHeader()->hide();
  view->verticalHeader()->setDefaultSectionSize(20);
  view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  return view;
}

int ViewGridColumns::column_count() const {
  return view_ && view_->model() ? view_->model()->columnCount() : 0;
}

QString ViewGridColumns::cell_text(int row, int column) const {
  if (!view_ || !view_->model()) return QString();
  // Grid row 0 is the heading, so grid row 3 is model row 2. The model is the view's own: behind a
  // proxy these are the filtered rows.
  if (row == 0) return view_->model()->headerData(column, Qt::Horizontal).toString();
  return view_->model()->index(row - 1, column).data().toString();
}

bool ViewGridColumns::is_hidden(int column) const {
  return view_ && view_->isColumnHidden(column);
}

void ViewGridColumns::set_hidden(int column, bool hidden) {
  if (view_) view_->setColumnHidden(column, hidden);
}

QString ViewGridColumns::tag() const {
  return view_ ? ui::tag(view_) : QString();
}
