/*
 * Reads one stocktake result file into sheet_, shows it, and turns it into comparison rows for the
 * open StocktakeWindow. The caller puts the file path in the window's tag before load_file, which
 * picks the reader from it. The grid gets a copy, so the comparison works on sheet_ and not on
 * what the view holds. The source mode in window_handoff() decides how the sheet is judged and
 * goes back to 0 with this window. stocktake_comparison_running() is shared with StocktakeWindow
 * and holds back its commands while the loop here lets events through.
 */
#include "movements/stocktake_file_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include <QSet>

#include "core/app_state.h"
#include "core/status_panels.h"
#include "movements/stocktake_analysis.h"
#include "movements/stocktake_grid_model.h"
#include "movements/stocktake_window.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

const QString kInfo = QStringLiteral("信息提示");
constexpr int kEventsEvery = 500;
constexpr int kColumnWidth = 130;

// Spreadsheet column names: A, B, ... Z, AA, ...
QStringList column_letters(int count) {
  QStringList letters;
  for (int c = 0; c < count; ++c) {
    QString name;
    // There is no zero digit, hence the n - 1 in both places: c = 26 starts with n = 27, prepends
    // A, goes on with n = 1 and prepends A again, giving AA.
    for (int n = c + 1; n > 0; n = (n - 1) / 26) name.prepend(QChar(u'A' + (n - 1) % 26));
    letters << name;
  }
  return letters;
}

}  // namespace

StocktakeFileWindow::StocktakeFileWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(u8("Excel数据"));
  resize(960, 600);
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(6, 6, 6, 0);
  model_ = new TextGridModel({}, this);
  view_ = make_grid_view(this, kSheet, model_);
  // make_grid_view hides the row numbers; this sheet needs them to point at a line of the file.
  view_->verticalHeader()->show();
  view_->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
  top->addWidget(view_, 1);
  auto* buttons = new QHBoxLayout;
  compare_ = ui::make<QPushButton>(this, kCompareButton, u8("计算盘点差异"));
  leave_ = ui::make<QPushButton>(this, kLeaveButton, u8("离开"));
  buttons->addStretch(1);
  buttons->addWidget(compare_);
  buttons->addWidget(leave_);
  for (QPushButton* b : {compare_, leave_}) b->setAutoDefault(false);
  top->addLayout(buttons);
  top->addWidget(make_panel_status_bar(this, kStatusBar, 1));
  connect(compare_, &QPushButton::clicked, this,
          &StocktakeFileWindow::compute_stocktake_differences);
  connect(leave_, &QPushButton::clicked, this, &StocktakeFileWindow::leave);
}

StocktakeFileWindow::~StocktakeFileWindow() {
  // StocktakeWindow::read_data sets the mode to 1 for one source and leaves it alone for the
  // others, so a 1 left behind would change how the next file is compared.
  window_handoff().stocktake_source_mode = 0;
}

void StocktakeFileWindow::show_sheet() {
  int columns = 0;
  // Rows may differ in length; the longest sets the number of columns and shorter ones read empty
  // past their end.
  for (const QStringList& row : sheet_) columns = std::max(columns, int(row.size()));
  model_->set_header(column_letters(columns));
  model_->set_rows(sheet_);
  for (int c = 0; c < columns; ++c) view_->setColumnWidth(c, kColumnWidth);
}

void StocktakeFileWindow::report_unreadable(const QString& error) {
  ui::message_box(u8("读取盘点数据文件失败！\r\n") + ui::tag(this) + u8("\r\n") + error,
                  ui::Buttons::Ok, ui::Icon::Warning, kInfo, this);
}

void StocktakeFileWindow::load_file() {
  // Lower case makes A.XLS count as xls. A name ending in .xlsx yields lsx, matches no branch and
  // shows an empty sheet.
  const QString kind = ui::tag(this).right(3).toLower();
  sheet_.clear();
  if (kind == u"xls") {
    QString error;
    if (!load_stocktake_xls_rows(ui::tag(this), &sheet_, &error)) {
      sheet_.clear();
      report_unreadable(error);
    }
    show_sheet();
  } else if (kind == u"csv") {
    compare_->setEnabled(false);
    leave_->setEnabled(false);
    load_stocktake_csv();
    compare_->setEnabled(true);
    leave_->setEnabled(true);
  } else if (kind == u"sdb") {
    load_stocktake_sdb();
  } else {
    show_sheet();
  }
}

void StocktakeFileWindow::load_stocktake_csv() {
  setWindowTitle(u8("正在读取数据...."));
  int skipped = 0;
  QString error;
  const bool read = load_stocktake_csv_rows(ui::tag(this), &sheet_, &skipped, &error);
  // Shown before any message, so the user sees behind the box which lines did arrive.
  show_sheet();
  setWindowTitle(u8("分析盘点数据完成"));
  if (!read) {
    report_unreadable(error);
  } else if (skipped > 0) {
    // A name holding a comma makes seven fields: the line would be lost without a word.
    ui::message_box(u8("有") + QString::number(skipped) +
                        u8("行数据不是六个用逗号分开的字段（名称等中含有逗号），没有读入。"),
                    ui::Buttons::Ok, ui::Icon::Warning, kInfo, this);
  }
}

void StocktakeFileWindow::load_stocktake_sdb() {
  setWindowTitle(u8("正在读取数据...."));
  QString error;
  const bool read = load_stocktake_sdb_rows(ui::tag(this), &sheet_, &error);
  show_sheet();
  setWindowTitle(u8("分析盘点数据完成"));
  if (!read) report_unreadable(error);
}

void StocktakeFileWindow::compute_stocktake_differences() {
  auto* stocktake = ui::find_window<StocktakeWindow>();
  // The loop below calls processEvents, so a second click can arrive while the first run is still
  // at work; the flag turns it away.
  if (!stocktake || stocktake_comparison_running()) return;
  const int mode = window_handoff().stocktake_source_mode;
  // In mode 1 a single row is enough to compare; in the other modes a sheet of one row counts as
  // empty.
  const bool empty = mode == 1 ? sheet_.empty() : sheet_.size() <= 1;
  if (empty) {
    // Cutting the stocktake grid for nothing would lose the result it shows.
    ui::message_box(u8("没有可以比较的盘点数据！"), ui::Buttons::Ok, ui::Icon::Information, kInfo,
                    this);
    return;
  }
  // Raised before the grid is emptied and before events run, because StocktakeWindow tests it
  // before reading, filtering or printing.
  stocktake_comparison_running() = true;
  stocktake->set_busy(true);
  stocktake->set_rows({});
  set_status_panel_text(stocktake, StocktakeWindow::kStatusBar, 0, u8("正在计算盘点差异....."));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  int skipped = 0;
  const std::vector<SheetCount> counts = sheet_counts(sheet_, mode, &skipped);
  const QString total = QString::number(mode == 1 ? sheet_.size() + 1 : sheet_.size());
  BookRegister active;
  std::vector<QStringList> rows;
  if (active.read(database_handles().connection, true)) {
    rows.reserve(counts.size());
    for (size_t i = 0; i < counts.size(); ++i) {
      const SheetCount& c = counts[i];
      // source_row indexes sheet_, so the sheet must stay unchanged until this loop ends.
      rows.push_back(comparison_row(c.code, c.counted, sheet_[size_t(c.source_row)], active));
      // Progress shows after each 500 rows and after the last: 1200 counts report 500, 1000 and
      // 1200.
      if (i % kEventsEvery == kEventsEvery - 1 || i + 1 == counts.size()) {
        set_status_panel_text(
            stocktake, StocktakeWindow::kStatusBar, 0,
            u8("共") + total + u8("条数据,正在计算:第") + QString::number(i + 1) + u8("条数据"));
        QApplication::processEvents();
      }
    }
    // Mode 1 also lists the active assets that the file does not name. With A1, A2 and A3 in the
    // register and A1 and A3 in the file, one row for A2 is added at the end.
    if (mode == 1) {
      // Compared as stored: the grid's column 1 holds the register's numbers as stored.
      QSet<QString> listed;
      for (const QStringList& r : rows) listed.insert(r.value(stocktake_column::kNumber));
      for (const BookAsset& a : active.assets()) {
        if (listed.contains(a.number)) continue;
        // Keeps a number that occurs twice in the register from being added twice.
        listed.insert(a.number);
        rows.push_back(missing_asset_row(a));
      }
    }
  }
  stocktake->set_rows(std::move(rows));
  // Flag, buttons and cursor are all restored before the box below, which would otherwise wait
  // under a busy cursor.
  stocktake_comparison_running() = false;
  stocktake->set_busy(false);
  QApplication::restoreOverrideCursor();
  if (skipped > 0)
    ui::message_box(
        u8("有") + QString::number(skipped) + u8("行数据不是“资产编号,盘点数量”的格式，没有计算。"),
        ui::Buttons::Ok, ui::Icon::Warning, kInfo, this);
  accept();
}

void StocktakeFileWindow::leave() {
  if (stocktake_comparison_running()) {
    ui::message_box(u8("数据统计中,不允许退出!"), ui::Buttons::Ok, ui::Icon::None, QString(), this);
    return;
  }
  reject();
}

void StocktakeFileWindow::closeEvent(QCloseEvent* event) {
  // Closing by the title bar is refused silently; the button goes through leave, which tells the
  // user why.
  if (stocktake_comparison_running()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}
