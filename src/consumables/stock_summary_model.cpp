/*
 * Holds the finished texts of the statistics grid and serves them to the view by row and column.
 * The content changes through set_rows alone, which swaps the whole list.
 */
#include "consumables/stock_summary_model.h"

StockSummaryModel::StockSummaryModel(QObject* parent) : QAbstractTableModel(parent) {
  // The order is that of the columns in a Row, and there must be kColumns entries, since
  // headerData indexes the list up to that bound.
  for (const char* h : {"", "编号", "名称", "规格", "单位", "最终库存", "期初数量", "入库数量",
                        "出库数量", "期末数量"})
    headers_ << QString::fromUtf8(h);
}

int StockSummaryModel::rowCount(const QModelIndex& parent) const {
  // A valid parent means a cell, and cells of a table have no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int StockSummaryModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant StockSummaryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role == Qt::DisplayRole) return rows_[size_t(index.row())][size_t(index.column())];
  // From the stock column on, the texts are numbers and are aligned right.
  if (role == Qt::TextAlignmentRole && index.column() >= 5)
    return int(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant StockSummaryModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < kColumns)
    return headers_[section];
  if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  return QAbstractTableModel::headerData(section, orientation, role);
}

void StockSummaryModel::set_rows(std::vector<Row> rows) {
  // The reset makes the view drop its current cell and selection, so a row index kept from before
  // is no longer valid.
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

QString StockSummaryModel::text(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= kColumns) return {};
  return rows_[size_t(row)][size_t(column)];
}
