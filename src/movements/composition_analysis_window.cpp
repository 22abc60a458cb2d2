/*
 * Groups the asset table by one chosen column and shows the quantity, value and share of value per
 * group, as a table or as a pie chart. Picking a criterion runs the query and fills both views in
 * the same pass; the two radio buttons merely switch which one is visible. Printing reads the
 * grid's text back into the shared print request, so it sends what the last run left there. Grid
 * rows are numbered with the header as row 0, and the grid keeps a minimum length with the total
 * in its last row.
 */
#include "movements/composition_analysis_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "movements/analysis_grid.h"
#include "movements/composition_pie_chart.h"
#include "platform/db/recordset.h"
#include "platform/text/values.h"
#include "platform/ui/form.h"
#include "reporting/print_request.h"
#include "reporting/report_manager_window.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

constexpr int kColumns = 5;
constexpr int kTwipsPerPixel = 15;
constexpr qint64 kFirstSliceColour = 33023;
constexpr qint64 kSliceColourStep = 35000;
// These texts serve both as the entries of the box and as column names in the query, so a new
// entry must match a column of the table exactly.
const char* const kCriteria[] = {"资产来源", "使用部门", "使用情况"};

}  // namespace

QString composition_sql(const QString& column) {
  const QString c = quote_sql_name(column);
  return QStringLiteral("select ") + c +
         QStringLiteral(",sum(资产数量),sum(资产总价) from 固定资产 group by ") + c +
         QStringLiteral(" order by ") + c;
}

// Counts the header row and the total row along with the groups, and never goes below 20: 3 groups
// give 20, 25 groups give 27. Callers subtract 1 because the header is not a widget row.
int composition_grid_rows(int groups) {
  return std::max(20, groups + 2);
}

CompositionAnalysisWindow::CompositionAnalysisWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("资产构成分析"));
  resize(760, 560);
  auto* top = new QVBoxLayout(this);
  auto* banner = new QLabel(
      QStringLiteral(
          "    资产构成分析功能实现适用于从资产类别、使用部门等角度分析固定资产的构成情况！"),
      this);
  banner->setObjectName(QStringLiteral("标签_说明"));
  banner->setWordWrap(true);
  top->addWidget(banner);

  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("统计标准："), this));
  criterion_ = ui::make<QComboBox>(this, kCriterion);
  for (const char* c : kCriteria) criterion_->addItem(u8(c));
  // Adding items to an empty box selects the first one; clearing that avoids showing a criterion
  // for which nothing has been computed.
  criterion_->setCurrentIndex(-1);
  criterion_->setMinimumContentsLength(8);
  bar->addWidget(criterion_);
  bar->addSpacing(16);
  table_option_ = ui::make<QRadioButton>(this, kTableOption, QStringLiteral("表格"));
  chart_option_ = ui::make<QRadioButton>(this, kChartOption, QStringLiteral("图表"));
  table_option_->setChecked(true);
  bar->addWidget(table_option_);
  bar->addWidget(chart_option_);
  bar->addStretch(1);
  auto* print = ui::make<QPushButton>(this, kPrintButton, QStringLiteral("打印(&P)"));
  auto* close = ui::make<QPushButton>(this, kCloseButton, QStringLiteral("退出(&X)"));
  for (QPushButton* b : {print, close}) b->setAutoDefault(false);
  bar->addWidget(print);
  bar->addWidget(close);
  top->addLayout(bar);

  grid_ = ui::make<QTableWidget>(this, kGrid);
  grid_->setColumnCount(kColumns);
  grid_->setHorizontalHeaderLabels(
      {QString(), u8("项目"), u8("数量"), u8("资产原值"), u8("构成比例")});
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(20);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setColumnWidth(0, 14);
  for (int c = 1; c < kColumns; ++c) grid_->setColumnWidth(c, 2000 / kTwipsPerPixel);
  grid_->setRowCount(composition_grid_rows(0) - 1);
  top->addWidget(grid_, 1);
  chart_ = ui::make<CompositionPieChart>(this, kChart);
  chart_->hide();
  top->addWidget(chart_, 1);

  // "activated" fires on a user's choice even if the same entry is picked again, so picking it
  // again reruns the query.
  connect(criterion_, &QComboBox::activated, this,
          &CompositionAnalysisWindow::run_composition_analysis);
  connect(table_option_, &QRadioButton::clicked, this,
          &CompositionAnalysisWindow::show_table_or_chart);
  connect(chart_option_, &QRadioButton::clicked, this,
          &CompositionAnalysisWindow::show_table_or_chart);
  connect(print, &QPushButton::clicked, this,
          &CompositionAnalysisWindow::print_composition_analysis);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

CompositionAnalysisWindow::~CompositionAnalysisWindow() = default;

// Reading one button is enough, since radio buttons with the same parent exclude each other.
void CompositionAnalysisWindow::show_table_or_chart() {
  grid_->setVisible(table_option_->isChecked());
  chart_->setVisible(!table_option_->isChecked());
}

// Part row r of the layout is widget row r - 1: the header row is the horizontal header.
void CompositionAnalysisWindow::set_cell(int row, int column, const QString& text) {
  // Columns from 2 on hold figures and are right-aligned. The table takes ownership of the item,
  // and setting a cell again replaces the old one.
  auto* item = new QTableWidgetItem(text);
  if (column >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  grid_->setItem(row - 1, column, item);
}

QString CompositionAnalysisWindow::cell(int row, int column) const {
  const QTableWidgetItem* item = grid_->item(row - 1, column);
  return item ? item->text() : QString();
}

void CompositionAnalysisWindow::clear_grid() {
  grid_->setRowCount(0);
  set_column_display_format(grid_, 4, QStringLiteral("%##.##"));
  set_column_display_format(grid_, 3, QStringLiteral("#,###.##"));
}

// Text that is not one of the listed criteria, such as the empty text before a choice, returns
// with grid and chart untouched. This check also limits which column names reach the query.
void CompositionAnalysisWindow::run_composition_analysis() {
  const QString column = criterion_->currentText();
  if (!std::any_of(std::begin(kCriteria), std::end(kCriteria),
                   [&](const char* c) { return column == u8(c); }))
    return;
  clear_grid();
  chart_->set_caption(QStringLiteral("按") + column + QStringLiteral("划分资产构成比例"));
  db::Recordset rs(database_handles().connection);
  // The grid has been emptied by now, so a query that does not open leaves no rows from the
  // earlier criterion.
  if (!open_checked(rs, composition_sql(column))) return;
  rs.moveFirst();
  const int n = rs.recordCount();
  chart_->set_slice_count(n);
  grid_->setRowCount(composition_grid_rows(n) - 1);
  // A share needs the final total, so values are collected in the first loop and divided in the
  // second: 30 and 70 give 0.3 and 0.7.
  double total = 0;
  std::vector<double> values;
  for (int i = 1; i <= n && !rs.eof(); ++i, rs.moveNext()) {
    const QString group = rs.text(0);
    const double quantity = rs.dbl(1);
    const double value = rs.dbl(2);
    set_cell(i, 1, group);
    set_cell(i, 2, text::number_text(quantity));
    set_cell(i, 3, text::number_text(value));
    // The setters below take no index and depend on this call. Slices count from 0 while grid rows
    // count from 1.
    chart_->select_slice(i - 1);
    chart_->set_slice_label(group);
    chart_->set_slice_value(value);
    // Colours advance by a fixed step per slice: 33023, then 68023, then 103023.
    chart_->set_slice_colour(windows_rgb_colour(kFirstSliceColour + kSliceColourStep * (i - 1)));
    values.push_back(value);
    total += value;
  }
  // With no value in all there is no share to show.
  for (int i = 1; i <= int(values.size()); ++i)
    set_cell(i, 4, total == 0 ? QString() : text::number_text(values[size_t(i - 1)] / total));
  // The total goes in the last row, not straight after the groups. With 3 groups there are 19
  // widget rows, so rows 4 to 18 stay blank; with 25 groups the total is row 26, directly below
  // them.
  const int last = grid_->rowCount();
  set_cell(last, 1, u8(kTotalCaption));
  set_cell(last, 3, text::number_text(total));
  set_cell(last, 4, QStringLiteral("1"));
  rs.close();
}

void CompositionAnalysisWindow::print_composition_analysis() {
  PrintRequest& r = print_request();
  r.clear();
  r.template_code = QStringLiteral("GDZCGC");
  r.parameter_text = QStringLiteral("Parameter1=") + app_context().organisation_name;
  // Every row between the header and the total, blank ones too.
  const int rows = grid_->rowCount() + 1;
  // With the smallest grid, rows is 20 and the loop sends rows 1 to 18; the total in row 19 is not
  // sent.
  for (int i = 1; i <= rows - 2; ++i)
    r.records.push_back({{u8("项目"), cell(i, 1)},
                         {u8("数量"), cell(i, 2)},
                         {u8("资产原值"), cell(i, 3)},
                         {u8("构成比例"), cell(i, 4)}});
  open_report_manager(this);
}
