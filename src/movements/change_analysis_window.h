#pragma once
// "固定资产变动分析": the assets booked and the assets disposed of in one month, one row each,
// with a total row; printed through the report manager.

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>

class QComboBox;
class QTableWidget;

struct ChangePeriod {
  int year = 0;
  int month = 0;
};

// The typed year (a whole number 1 to 9999) and month (1 to 12); nullopt with the message that
// names the box at fault (`year_at_fault` says which).
std::optional<ChangePeriod> read_change_period(const QString& year, const QString& month,
                                               QString* message, bool* year_at_fault);
// "#2015-2-1#" and "#2015-2-28#".
QString change_period_first_day(const ChangePeriod& period);
QString change_period_last_day(const ChangePeriod& period);
QString change_additions_sql(const ChangePeriod& period);
QString change_disposals_sql(const ChangePeriod& period);
// The years the year box offers: 1981 to 2020, or to the current year when that is later.
QStringList change_analysis_years(const QDate& today);

class ChangeAnalysisWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kYearBox[] = "组合框_统计年份";
  static constexpr char kMonthBox[] = "组合框_统计月份";
  static constexpr char kBuildButton[] = "按钮_生成报表";
  static constexpr char kPrintButton[] = "按钮_打印";
  static constexpr char kColumnsButton[] = "按钮_配置表格";
  static constexpr char kCloseButton[] = "按钮_退出";
  static constexpr char kGrid[] = "表格_资产变动表";
  static constexpr char kGridSection[] = "表格_资产变动表";
  static constexpr char kTotalCaption[] = "--合 计--";
  static constexpr int kColumns = 13;

  explicit ChangeAnalysisWindow(QWidget* parent = nullptr);
  ~ChangeAnalysisWindow() override;

  void run_change_analysis();
  void print_change_analysis();

  QTableWidget* grid() const { return grid_; }
  // The text of a header cell: row 0 or 1.
  QString header_text(int row, int column) const;

 private:
  void setup_change_analysis_grid();
  void init_change_analysis_period();
  void fill_change_grid_additions(const ChangePeriod& period);
  void fill_change_grid_disposals(const ChangePeriod& period);
  void add_total_row();
  void blank_zero_change_cells();
  // Part row r of the layout is widget row r - 2: both header rows are the horizontal header.
  void set_cell(int row, int column, const QString& text);
  QString cell(int row, int column) const;
  int last_row() const;

  QComboBox* year_ = nullptr;
  QComboBox* month_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QStringList top_texts_;
};
