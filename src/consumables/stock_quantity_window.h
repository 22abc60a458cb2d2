#pragma once
// "库存数量": the items with their average price and current stock, by category or found by
// name or code, exported as a workbook of the list or as the stocktaking sheet
// "低值易耗品盘点表" with an empty column for the counted stock.

#include <QDialog>

#include "consumables/item_lists.h"

class QLineEdit;
class QTableWidget;
class QTreeWidget;
namespace report {
class Report;
}

class StockQuantityWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kTree = kItemTree;
  static constexpr const char* kGrid = kItemGrid;
  static constexpr const char* kNameBox = kItemNameBox;
  static constexpr const char* kNameFind = kItemNameFind;
  static constexpr const char* kCodeBox = kItemCodeBox;
  static constexpr const char* kCodeFind = kItemCodeFind;
  static constexpr char kExportButton[] = "超级按钮_导出电子表格";
  static constexpr char kSheetButton[] = "超级按钮_导出电子表格1";
  static constexpr char kLeaveButton[] = "超级按钮_离开";
  static constexpr char kSaveTitle[] = "请输入要保存的文件名";
  static constexpr char kSaveFilter[] = "电子表格(*.xlsx)";

  explicit StockQuantityWindow(QWidget* parent = nullptr);
  ~StockQuantityWindow() override;

  void find_by_name();
  void find_by_code();
  void export_stock_grid();
  void export_stocktaking_sheet();

  QTableWidget* grid() const { return grid_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool listed_ = false;
  QTreeWidget* tree_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* code_ = nullptr;
};

// The stocktaking sheet of the items that `sql` lists, built in code: nine fields (帐面库存
// bound to 库存, 盘点库存 empty), a column each, and the header's title, organisation and date.
void build_stocktaking_sheet(report::Report& report, const QString& sql);
