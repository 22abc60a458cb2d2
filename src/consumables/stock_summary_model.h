#pragma once
// The rows of the in/out/stock statistics as a table model: ten columns of texts (row number,
// 编号, 名称, 规格, 单位, 最终库存, 期初数量, 入库数量, 出库数量, 期末数量), filled in one go, so
// that a list of thousands of items costs no widget item per cell.

#include <QAbstractTableModel>
#include <QStringList>

#include <array>
#include <vector>

class StockSummaryModel : public QAbstractTableModel {
 public:
  static constexpr int kColumns = 10;
  using Row = std::array<QString, kColumns>;

  explicit StockSummaryModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // Replaces every row.
  void set_rows(std::vector<Row> rows);
  const std::vector<Row>& rows() const { return rows_; }
  QString text(int row, int column) const;

 private:
  std::vector<Row> rows_;
  QStringList headers_;
};
