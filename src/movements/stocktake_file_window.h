#pragma once
// "Excel数据": a stocktake result file (.xls, .csv, .sdb, named in the tag) shown as a sheet;
// 计算盘点差异 compares it with the active assets into the stocktake window's grid and closes.

#include <QDialog>

#include "movements/terminal_exchange.h"

class QPushButton;
class QTableView;
class TextGridModel;

class StocktakeFileWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kSheet[] = "GSCell1";
  static constexpr char kCompareButton[] = "按钮1";
  static constexpr char kLeaveButton[] = "按钮2";
  static constexpr char kStatusBar[] = "状态条1";

  explicit StocktakeFileWindow(QWidget* parent = nullptr);
  ~StocktakeFileWindow() override;

  // Reads the file the tag names, by its last three characters.
  void load_file();
  void load_stocktake_csv();
  void load_stocktake_sdb();
  void compute_stocktake_differences();
  void leave();

  const StocktakeSheet& sheet() const { return sheet_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void show_sheet();
  void report_unreadable(const QString& error);

  QTableView* view_ = nullptr;
  TextGridModel* model_ = nullptr;
  QPushButton* compare_ = nullptr;
  QPushButton* leave_ = nullptr;
  StocktakeSheet sheet_;
};
