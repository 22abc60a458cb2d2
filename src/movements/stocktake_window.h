#pragma once
// "固定资产盘点" (modeless): the active assets with their book quantity, the counts read from the
// terminal (through TerminalPortWindow and the analysis here) or from a result file (through
// StocktakeFileWindow), the difference per asset, a filter by kind of result, the column
// chooser and the stocktake print.

#include <QDialog>
#include <QStringList>

#include <vector>

class QComboBox;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class TextGridModel;

// Yes while the terminal analysis, respectively the file comparison, fills the grid.
bool& stocktake_analysis_running();
bool& stocktake_comparison_running();

class StocktakeWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kSource[] = "组合框_数据来源";
  static constexpr char kFilter[] = "组合框1";
  static constexpr char kReadButton[] = "按钮_读数据";
  static constexpr char kColumnsButton[] = "按钮_配置表格";
  static constexpr char kPrintButton[] = "按钮_打印";
  static constexpr char kExitButton[] = "按钮_退出";
  static constexpr char kGrid[] = "表格_盘点表";
  static constexpr char kStatusBar[] = "状态条1";
  static constexpr char kFileFilter[] = "EXCEL文件(*.xls)|*.xls|数据文件(*.sdb)|*.sdb";

  explicit StocktakeWindow(QWidget* parent = nullptr);
  ~StocktakeWindow() override;

  void read_data();
  // Reads zc_total.dat of the run folder and fills the grid.
  void analyse_stocktake_file();
  void apply_filter(const QString& item);
  void print_stocktake();
  void choose_columns();
  void leave();

  // For the file comparison: the grid's rows, replaced whole; the commands that would cut the
  // grid under a running loop are disabled while `busy`.
  void set_rows(std::vector<QStringList> rows);
  void set_busy(bool busy);
  TextGridModel* model() const { return model_; }
  // The rows shown (the filter applied), in grid order.
  std::vector<QStringList> visible_rows() const;
  QTableView* grid() const { return grid_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void build_controls();
  void load_book_list();

  QComboBox* source_ = nullptr;
  QComboBox* filter_ = nullptr;
  QPushButton* read_ = nullptr;
  QPushButton* print_ = nullptr;
  QTableView* grid_ = nullptr;
  TextGridModel* model_ = nullptr;
  QSortFilterProxyModel* proxy_ = nullptr;
};

// The command 资产盘点: the open window brought to the front, else a new one.
void open_stocktake_window(QWidget* main_window);
// 资产盘点 (modeless) and 下载盘点数据到盘点机 (modal).
void register_stocktake_commands(QWidget* main_window);
