#include "consumables/stock_statistics_window.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "consumables/stock_detail_window.h"
#include "consumables/stock_statistics.h"
#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "movements/movement_forms.h"
#include "platform/db/recordset.h"
#include "platform/text/format.h"
#include "platform/text/values.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "reporting/print_request.h"
#include "reporting/report_manager_window.h"

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

const char* const kHeaders[] = {"",     "编号",     "名称",     "规格",     "单位",
                                "最终库存", "期初数量", "入库数量", "出库数量", "期末数量"};

QString cell(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? item->text() : QString();
}

}  // namespace

StockStatisticsWindow::StockStatisticsWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(u8("商品进销存统计"));
  resize(980, 560);
  auto* column = new QVBoxLayout(this);
  auto* group = ui::make<QGroupBox>(this, "分组框1");
  auto* row = new QHBoxLayout(group);
  start_ = movements::make_date_box(group, kStartDate);
  end_ = movements::make_date_box(group, kEndDate);
  const QDate today = QDate::currentDate();
  start_->setDate(QDate(today.year(), today.month(), 1));
  category_ = ui::make<QComboBox>(group, kCategoryCombo);
  category_->setMinimumContentsLength(8);
  row->addWidget(ui::make<QLabel>(group, "标签1", u8("统计期间：")));
  row->addWidget(start_);
  row->addWidget(ui::make<QLabel>(group, "标签2", u8("到")));
  row->addWidget(end_);
  row->addWidget(ui::make<QLabel>(group, "标签3", u8("分类：")));
  row->addWidget(category_);
  row->addStretch(1);
  const struct {
    const char* name;
    const char* caption;
    void (StockStatisticsWindow::*handler)();
  } buttons[] = {
      {kRunButton, "开始统计", &StockStatisticsWindow::run_stock_summary},
      {kSingleButton, "单品查询", &StockStatisticsWindow::run_single_item_summary},
      {kDetailButton, "查看明细", &StockStatisticsWindow::open_item_movement_report},
      {kPrintButton, "打印", &StockStatisticsWindow::print_stock_summary},
  };
  for (const auto& b : buttons) {
    auto* button = ui::make<QPushButton>(group, b.name, u8(b.caption));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, b.handler);
    row->addWidget(button);
    commands_ << button;
  }
  auto* leave = ui::make<QPushButton>(group, kLeaveButton, u8("离开"));
  leave->setAutoDefault(false);
  connect(leave, &QPushButton::clicked, this, &QDialog::reject);
  row->addWidget(leave);
  commands_ << leave;
  column->addWidget(group);

  grid_ = movements::make_list_grid(this, kGrid);
  grid_->setColumnCount(10);
  show_columns();
  connect(grid_, &QTableWidget::cellDoubleClicked, this,
          &StockStatisticsWindow::open_item_movement_report);
  column->addWidget(grid_, 1);
  fill_stock_summary_category_combo();
}

StockStatisticsWindow::~StockStatisticsWindow() = default;

QDate StockStatisticsWindow::start_date() const { return start_->date(); }
QDate StockStatisticsWindow::end_date() const { return end_->date(); }

void StockStatisticsWindow::show_columns() {
  QStringList headers;
  for (const char* h : kHeaders) headers << u8(h);
  grid_->setHorizontalHeaderLabels(headers);
  grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  grid_->setColumnWidth(0, movements::twips(440));
  for (int c = 1; c < 10; ++c) grid_->setColumnWidth(c, movements::twips(1450));
  grid_->setColumnHidden(0, false);
  grid_->setColumnHidden(kStockColumn, true);
}

void StockStatisticsWindow::fill_stock_summary_category_combo() {
  category_->clear();
  db::Recordset* rs = database_handles().scratch_recordset;
  if (rs && open_checked(*rs, QStringLiteral("select 名称 from 商品类别 order by ID"))) {
    for (; !rs->eof(); rs->moveNext()) category_->addItem(rs->text(0));
    rs->close();
  }
  category_->addItem(u8(kAllCategories));
  category_->setCurrentIndex(0);
}

void StockStatisticsWindow::set_busy(bool busy) {
  // The figures are computed in one go; nothing may start another run or read a half grid.
  for (QPushButton* b : commands_) b->setEnabled(!busy);
}

void StockStatisticsWindow::run_stock_summary() {
  QString sql = QStringLiteral("select * from 商品");
  if (category_->currentText() != u8(kAllCategories))
    sql += QStringLiteral(" where 分类=") + quote_sql_text(category_->currentText());
  set_busy(true);
  grid_->setUpdatesEnabled(false);
  fill_stock_summary_item_rows(sql + QStringLiteral(" order by 编号"));
  show_columns();
  compute_stock_summary_quantities();
  grid_->setUpdatesEnabled(true);
  set_busy(false);
}

void StockStatisticsWindow::run_single_item_summary() {
  const std::optional<QString> answer = ui::input_box(u8("请输入货品编号"), u8("查询"));
  if (!answer || answer->trimmed().isEmpty()) return;
  set_busy(true);
  grid_->setUpdatesEnabled(false);
  fill_stock_summary_item_rows(QStringLiteral("select * from 商品 where 编号 like ") +
                               quote_sql_text(u'%' + answer->trimmed() + u'%') +
                               QStringLiteral(" order by 编号"));
  show_columns();
  compute_stock_summary_quantities();
  grid_->setUpdatesEnabled(true);
  set_busy(false);
}

void StockStatisticsWindow::fill_stock_summary_item_rows(const QString& sql) {
  grid_->setRowCount(0);
  db::Recordset* rs = database_handles().scratch_recordset;
  if (!rs || !open_checked(*rs, sql)) return;
  grid_->setRowCount(rs->recordCount());
  for (int row = 0; !rs->eof() && row < grid_->rowCount(); rs->moveNext(), ++row) {
    const QString texts[] = {QString::number(row + 1), rs->text(u8("编号")), rs->text(u8("名称")),
                             rs->text(u8("规格")),      rs->text(u8("单位")),
                             text::amount_text(rs->dbl(u8("库存")))};
    for (int c = 0; c < 6; ++c) grid_->setItem(row, c, new QTableWidgetItem(texts[c]));
  }
  rs->close();
}

void StockStatisticsWindow::compute_stock_summary_quantities() {
  QHash<QString, stock::MovementSums> sums;
  QString error;
  if (!stock::movement_sums(*database_handles().connection, start_->date(), end_->date(), &sums,
                            &error)) {
    report_database_error(error);
    return;
  }
  for (int row = 0; row < grid_->rowCount(); ++row) {
    const stock::StockFigures f =
        stock::stock_figures(text::parse_number(cell(grid_, row, kStockColumn)).value_or(0.0),
                             sums.value(stock::movement_key(cell(grid_, row, 1))));
    const double figures[] = {f.opening, f.in, f.out, f.closing};
    for (int i = 0; i < 4; ++i) {
      auto* item = new QTableWidgetItem(stock::figure_text(figures[i]));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grid_->setItem(row, kOpeningColumn + i, item);
    }
  }
}

void StockStatisticsWindow::print_stock_summary() {
  if (grid_->rowCount() == 0) return;
  PrintRequest& request = print_request();
  request.clear();
  const char* const fields[] = {"编号", "名称", "规格", "单位", "期初数量", "入库数量",
                                "出库数量", "期末数量"};
  const int columns[] = {1, 2, 3, 4, 6, 7, 8, 9};
  for (int row = 0; row < grid_->rowCount(); ++row) {
    report::RecordSet::Record record;
    for (int i = 0; i < 8; ++i) record.emplace_back(u8(fields[i]), cell(grid_, row, columns[i]));
    request.records.push_back(std::move(record));
  }
  request.template_code = QStringLiteral("JXCHZB");
  request.parameter_text = u8("制表单位=") + app_context().organisation_name;
  open_report_manager(this);
}

void StockStatisticsWindow::open_item_movement_report() {
  if (grid_->currentRow() < 0) return;
  StockDetailWindow detail(this);
  ui::open_modal(&detail);
}
