#pragma once
// "商品进销存统计": for a period, each item's opening, inbound, outbound and closing quantity,
// derived backwards from its current stock; printed as a list, and opened into the item's
// movement detail.

#include <QDialog>

#include <array>
#include <vector>

class QComboBox;
class QDateEdit;
class QPushButton;
class QTableView;
class StockSummaryModel;

class StockStatisticsWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kStartDate[] = "日期框_开始日期";
  static constexpr char kEndDate[] = "日期框_终止日期";
  static constexpr char kCategoryCombo[] = "组合框_分类";
  static constexpr char kRunButton[] = "超级按钮_开始统计";
  static constexpr char kSingleButton[] = "超级按钮_开始统计1";
  static constexpr char kDetailButton[] = "超级按钮_查看明细";
  static constexpr char kPrintButton[] = "超级按钮_打印";
  static constexpr char kLeaveButton[] = "超级按钮_离开";
  static constexpr char kGrid[] = "表格_进销存";
  static constexpr char kAllCategories[] = "全部分类";
  // Grid columns: 0 row number, 1 编号, 2 名称, 3 规格, 4 单位, 5 最终库存 (hidden), 6 期初数量,
  // 7 入库数量, 8 出库数量, 9 期末数量.
  enum { kStockColumn = 5, kOpeningColumn = 6, kClosingColumn = 9 };

  explicit StockStatisticsWindow(QWidget* parent = nullptr);
  ~StockStatisticsWindow() override;

  void fill_stock_summary_category_combo();
  void run_stock_summary();
  void run_single_item_summary();
  void print_stock_summary();
  void open_item_movement_report();

  // The list: a view over the rows' texts.
  QTableView* grid() const { return grid_; }
  int row_count() const;
  QString cell(int row, int column) const;
  int current_row() const;
  void set_current_row(int row);
  QDate start_date() const;
  QDate end_date() const;

 private:
  // Columns 0 to 5 of every item `sql` lists, then 6 to 9 of each; one model reset.
  void fill_stock_summary_item_rows(const QString& sql);
  void compute_stock_summary_quantities();
  void show_columns();
  void set_busy(bool busy);

  QDateEdit* start_ = nullptr;
  QDateEdit* end_ = nullptr;
  QComboBox* category_ = nullptr;
  QTableView* grid_ = nullptr;
  StockSummaryModel* model_ = nullptr;
  std::vector<std::array<QString, 10>> pending_rows_;  // filled, waiting for their figures
  QList<QPushButton*> commands_;
};
