/*
 * Lets the user pick a period and a category and lists the matching items with their quantities
 * for that period. Both kinds of run take the same path: the item query fills pending_rows_, the
 * quantities are then worked out into the same rows, and the finished rows go to the model in one
 * step. That order matters, because the quantities start from the stock text left by the item
 * query. Printing reads the texts back from the model, so it shows the result of the last run.
 * Items and categories come through the shared scratch recordset, which is closed again after each
 * successful read.
 */
#include "consumables/stock_statistics_window.h"
#include "consumables/stock_summary_model.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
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
  // The period starts on the first of the current month, so on 17 May it begins at 1 May. The end
  // date keeps the value that make_date_box gave it.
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
  // Each entry becomes one button, in this order from left to right. A command added here is
  // connected and put into commands_ by the loop below, so set_busy covers it too.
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
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a date box
    // would then press one of them.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, b.handler);
    row->addWidget(button);
    commands_ << button;
  }
  auto* leave = ui::make<QPushButton>(group, kLeaveButton, u8("离开"));
  leave->setAutoDefault(false);
  connect(leave, &QPushButton::clicked, this, &QDialog::reject);
  row->addWidget(leave);
  // 离开 is in the list as well, so the window cannot be left through this button while a run is
  // busy.
  commands_ << leave;
  column->addWidget(group);

  grid_ = ui::make<QTableView>(this, kGrid);
  // The grid is the model's parent and deletes it; model_ is a plain pointer that must not be
  // deleted here.
  model_ = new StockSummaryModel(grid_);
  grid_->setModel(model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(movements::twips(300));
  show_columns();
  // A double click makes its row current first, so the handler can take the row from current_row()
  // and ignore the index that the signal carries.
  connect(grid_, &QTableView::doubleClicked, this,
          &StockStatisticsWindow::open_item_movement_report);
  column->addWidget(grid_, 1);
  fill_stock_summary_category_combo();
}

StockStatisticsWindow::~StockStatisticsWindow() = default;

QDate StockStatisticsWindow::start_date() const { return start_->date(); }
QDate StockStatisticsWindow::end_date() const { return end_->date(); }

int StockStatisticsWindow::row_count() const { return model_->rowCount(); }

// A row or column outside the list gives an empty text, as the model checks both.
QString StockStatisticsWindow::cell(int row, int column) const { return model_->text(row, column); }

// Gives -1 when no cell is current, for example after a run has reset the model.
int StockStatisticsWindow::current_row() const {
  const QModelIndex index = grid_->currentIndex();
  return index.isValid() ? index.row() : -1;
}

void StockStatisticsWindow::set_current_row(int row) {
  // Column 1 is used because it is visible, and SelectRows extends the selection to the whole row.
  // A row outside the list gives an invalid index, which leaves no row current.
  grid_->setCurrentIndex(model_->index(row, 1));
}

void StockStatisticsWindow::show_columns() {
  grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  grid_->setColumnWidth(0, movements::twips(440));
  for (int c = 1; c < 10; ++c) grid_->setColumnWidth(c, movements::twips(1450));
  // The name takes the spare width, so that it shows whole.
  grid_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  grid_->setColumnHidden(0, false);
  // Hidden from the user but still filled: compute_stock_summary_quantities parses the stock from
  // this column.
  grid_->setColumnHidden(kStockColumn, true);
}

// 全部分类 is appended last and index 0 is then selected. The window therefore opens on the first
// category by ID, and on 全部分类 only when the table has no category or cannot be read.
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

// Lists the items of the chosen category, or every item when 全部分类 is selected, in which case the
// query gets no where clause.
void StockStatisticsWindow::run_stock_summary() {
  QString sql = QStringLiteral("select * from 商品");
  if (category_->currentText() != u8(kAllCategories))
    sql += QStringLiteral(" where 分类=") + quote_sql_text(category_->currentText());
  set_busy(true);
  fill_stock_summary_item_rows(sql + QStringLiteral(" order by 编号"));
  show_columns();
  compute_stock_summary_quantities();
  set_busy(false);
}

void StockStatisticsWindow::run_single_item_summary() {
  const std::optional<QString> answer = ui::input_box(u8("请输入货品编号"), u8("查询"));
  // No answer and an answer of blanks both end here, before the grid is touched, so the previous
  // list stays.
  if (!answer || answer->trimmed().isEmpty()) return;
  set_busy(true);
  // The answer may stand anywhere in the 编号, so "A1" also lists "A10" and "BA1" and the result can
  // have several rows. The chosen category plays no part.
  fill_stock_summary_item_rows(QStringLiteral("select * from 商品 where 编号 like ") +
                               quote_sql_text(u'%' + answer->trimmed() + u'%') +
                               QStringLiteral(" order by 编号"));
  show_columns();
  compute_stock_summary_quantities();
  set_busy(false);
}

void StockStatisticsWindow::fill_stock_summary_item_rows(const QString& sql) {
  // The old list goes first, so a query that fails leaves an empty grid instead of the rows of an
  // earlier run.
  model_->set_rows({});
  db::Recordset* rs = database_handles().scratch_recordset;
  if (!rs || !open_checked(*rs, sql)) return;
  std::vector<StockSummaryModel::Row> rows;
  rows.reserve(size_t(rs->recordCount()));
  // The field positions are looked up once, before the loop, and then serve every record.
  const int code = rs->fieldIndex(u8("编号")), name = rs->fieldIndex(u8("名称")),
            spec = rs->fieldIndex(u8("规格")), unit = rs->fieldIndex(u8("单位")),
            stock = rs->fieldIndex(u8("库存"));
  for (; !rs->eof(); rs->moveNext()) {
    StockSummaryModel::Row row;
    // The size is taken before the row is added, so the first item gets number 1.
    row[0] = QString::number(rows.size() + 1);
    row[1] = rs->text(code);
    row[2] = rs->text(name);
    row[3] = rs->text(spec);
    row[4] = rs->text(unit);
    // The stock is kept as its displayed text and parsed again later, so the period figures are
    // derived from the rounded value that the list holds.
    row[5] = text::amount_text(rs->dbl(stock));
    rows.push_back(std::move(row));
  }
  rs->close();
  // The rows wait here without being shown; the model receives them once their figures are filled
  // in.
  pending_rows_ = std::move(rows);
}

// Works back from the current stock. With stock 100, 30 in and 20 out within the period, 10 in and
// 5 out after it, closing is 100 + 5 - 10 = 95 and opening is 95 - 30 + 20 = 85. One query fetches
// the sums of all items, even when a single item was asked for.
void StockStatisticsWindow::compute_stock_summary_quantities() {
  QHash<QString, stock::MovementSums> sums;
  QString error;
  const bool ok = stock::movement_sums(*database_handles().connection, start_->date(),
                                       end_->date(), &sums, &error);
  if (!ok) report_database_error(error);
  for (StockSummaryModel::Row& row : pending_rows_) {
    // After a failed query the items are still listed, but their four figures stay blank so that
    // they cannot be taken for real zeros.
    if (!ok) break;
    // An item without document lines is absent from the table; value() then yields four zero sums,
    // and its opening and closing both equal the stock.
    const stock::StockFigures f =
        stock::stock_figures(text::parse_number(row[kStockColumn]).value_or(0.0),
                             sums.value(stock::movement_key(row[1])));
    const double figures[] = {f.opening, f.in, f.out, f.closing};
    // The array follows the column order, so i = 0 to 3 fills columns 6 to 9.
    for (int i = 0; i < 4; ++i) row[size_t(kOpeningColumn + i)] = stock::figure_text(figures[i]);
  }
  model_->set_rows(std::move(pending_rows_));
  // Must be empty before the next run: a failed item query returns without setting it, and
  // leftover rows would then be shown again.
  pending_rows_.clear();
}

void StockStatisticsWindow::print_stock_summary() {
  if (row_count() == 0) return;
  PrintRequest& request = print_request();
  // Drops the records of an earlier print before this list is added.
  request.clear();
  const char* const fields[] = {"编号", "名称", "规格", "单位", "期初数量", "入库数量",
                                "出库数量", "期末数量"};
  // Runs parallel to the field names above: the fifth name, 期初数量, takes column 6, because the
  // hidden stock column 5 is not printed. Change both arrays together.
  const int columns[] = {1, 2, 3, 4, 6, 7, 8, 9};
  for (int row = 0; row < row_count(); ++row) {
    report::RecordSet::Record record;
    for (int i = 0; i < 8; ++i) record.emplace_back(u8(fields[i]), cell(row, columns[i]));
    request.records.push_back(std::move(record));
  }
  request.template_code = QStringLiteral("JXCHZB");
  request.parameter_text = u8("制表单位=") + app_context().organisation_name;
  // Comes last, when the records, the template code and the parameter text are all in the request.
  open_report_manager(this);
}

void StockStatisticsWindow::open_item_movement_report() {
  if (current_row() < 0) return;
  // The detail window lives on the stack and is destroyed when this handler returns.
  StockDetailWindow detail(this);
  ui::open_modal(&detail);
}
