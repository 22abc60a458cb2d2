#pragma once
// "进销存明细": every document line of one item (the statistics list's current row) in a
// period, as a report headed by the item's opening quantity; the document of a line opens in
// its own window.

#include <QDialog>

class QDateEdit;
class StockStatisticsWindow;
namespace report {
class DisplayViewer;
class Report;
}  // namespace report

class StockDetailWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kStartDate[] = "日期框_开始日期";
  static constexpr char kEndDate[] = "日期框_终止日期";
  static constexpr char kRunButton[] = "超级按钮_开始统计";
  static constexpr char kOpenButton[] = "超级按钮_离开2";
  static constexpr char kExportButton[] = "超级按钮_导出电子表格";
  static constexpr char kPreviewButton[] = "超级按钮_打印明细表";
  static constexpr char kLeaveButton[] = "超级按钮_离开";
  static constexpr char kViewer[] = "GRDisplayViewer1";

  explicit StockDetailWindow(StockStatisticsWindow* statistics);
  ~StockDetailWindow() override;

  void run_item_movement_report();
  void open_document_of_report_row();
  void export_item_movement_report();
  void preview_item_movement_report();

  report::DisplayViewer* viewer() const { return viewer_; }
  report::Report& report() const;

 private:
  StockStatisticsWindow* statistics_;
  QDateEdit* start_ = nullptr;
  QDateEdit* end_ = nullptr;
  report::DisplayViewer* viewer_ = nullptr;
};

// The opening quantity of an item for a period from its stock figure, as the statistics give it.
double compute_item_opening_quantity(const QString& code, double stock, const QDate& start,
                                     const QDate& end);
