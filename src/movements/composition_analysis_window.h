#pragma once
// "资产构成分析": the whole register summed by source, department or usage state, as a grid
// or a pie chart, and printed through the report manager.

#include <QDialog>
#include <QString>

class CompositionPieChart;
class QComboBox;
class QRadioButton;
class QTableWidget;

// The grouping query over every asset (disposed ones too), in the column's order so that the
// groups come the same way every time. `column` is one of the criterion's items.
QString composition_sql(const QString& column);
// Rows of the grid, its header included: one per group, the header and the total, at least 20.
int composition_grid_rows(int groups);

class CompositionAnalysisWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kCriterion[] = "组合框_统计标准";
  static constexpr char kTableOption[] = "单选框_表格";
  static constexpr char kChartOption[] = "单选框_图表";
  static constexpr char kPrintButton[] = "按钮_打印";
  static constexpr char kCloseButton[] = "按钮_退出";
  static constexpr char kGrid[] = "表格_资产构成";
  static constexpr char kChart[] = "饼图_资产构成";
  static constexpr char kTotalCaption[] = "合 计";

  explicit CompositionAnalysisWindow(QWidget* parent = nullptr);
  ~CompositionAnalysisWindow() override;

  void run_composition_analysis();
  void print_composition_analysis();

  QTableWidget* grid() const { return grid_; }
  CompositionPieChart* chart() const { return chart_; }

 private:
  void clear_grid();
  void set_cell(int row, int column, const QString& text);
  QString cell(int row, int column) const;
  void show_table_or_chart();

  QComboBox* criterion_ = nullptr;
  QRadioButton* table_option_ = nullptr;
  QRadioButton* chart_option_ = nullptr;
  QTableWidget* grid_ = nullptr;
  CompositionPieChart* chart_ = nullptr;
};
