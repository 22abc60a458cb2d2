/*
 * Keeps one grid of stocktake rows, filled from the register on opening, from the terminal's
 * zc_total.dat, or by StocktakeFileWindow from a result file. Each filling goes through set_rows,
 * which replaces the model's rows and lifts the filter. The view shows the model through a
 * filtering proxy, and printing takes the rows the proxy lets through. Two process-wide flags mark
 * a running analysis or comparison; both loops process events, so reading, filtering and printing
 * test the flags first.
 */
#include "movements/stocktake_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/column_chooser.h"
#include "core/command_table.h"
#include "core/main_window.h"
#include "core/status_panels.h"
#include "movements/stocktake_analysis.h"
#include "movements/stocktake_file_window.h"
#include "movements/stocktake_grid_model.h"
#include "movements/terminal_download_window.h"
#include "movements/terminal_port_window.h"
#include "platform/ui/file_dialogs.h"
#include "platform/text/values.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/run_directory.h"
#include "platform/ui/windows.h"
#include "reporting/print_request.h"
#include "reporting/report_manager_window.h"

namespace {

namespace col = stocktake_column;

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

const QString kInfo = QStringLiteral("信息提示");
constexpr int kEventsEvery = 500;

void info(const QString& text, QWidget* parent) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information, kInfo, parent);
}

// Hides the rows whose difference does not fit the chosen list; the rows stay in the model.
class StocktakeFilter : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  void set_item(const QString& item) {
    item_ = item;
    // The proxy cannot notice that item_ changed; without this call it would keep the old
    // selection of rows.
    invalidateFilter();
  }

 protected:
  bool filterAcceptsRow(int row, const QModelIndex&) const override {
    // The cast holds because build_controls sets a TextGridModel as source. The row passed in is
    // already a source row, so no mapping is needed.
    const auto* m = static_cast<const TextGridModel*>(sourceModel());
    return stocktake_row_shown(item_, m->cell(row, col::kDifference));
  }

 private:
  QString item_;
};

StocktakeFilter* filter_of(QSortFilterProxyModel* proxy) {
  // The header declares proxy_ by its base class because the filter class is local to this file;
  // build_controls creates no other kind, which makes the cast valid.
  return static_cast<StocktakeFilter*>(proxy);
}

}  // namespace

// One flag for the whole process, handed out by reference so that callers both test and set it. It
// does not depend on a window being alive.
bool& stocktake_analysis_running() {
  static bool running = false;
  return running;
}

bool& stocktake_comparison_running() {
  static bool running = false;
  return running;
}

StocktakeWindow::StocktakeWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(u8("固定资产盘点"));
  // The window deletes itself when closed, so it must be created with new, as
  // open_stocktake_window does.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(1000, 620);
  build_controls();
  ViewGridColumns columns(grid_);
  // Needs the grid and its columns, hence after build_controls. choose_columns passes the same
  // grid name, so both speak of the same settings.
  apply_grid_column_visibility(columns, u8(kGrid), true);
  load_book_list();
}

StocktakeWindow::~StocktakeWindow() {
  if (auto* main = ui::find_window<MainWindow>()) {
    main->raise();
    main->activateWindow();
  }
}

void StocktakeWindow::build_controls() {
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(6, 6, 6, 0);
  auto* band = new QHBoxLayout;
  source_ = ui::make<QComboBox>(this, kSource);
  // read_data tells the sources apart by their position here: 0 is the terminal, 1 to 3 are files.
  // Reordering the items means changing it too.
  source_->addItems({u8("盘点机"), u8("Excel文件"), u8("WinCE"), u8("其他Excel格式")});
  source_->setCurrentIndex(1);
  filter_ = ui::make<QComboBox>(this, kFilter);
  filter_->addItems(stocktake_filter_items());
  // Setting the index in code does not emit activated, so apply_filter does not run; the proxy
  // gets its own starting item below.
  filter_->setCurrentIndex(5);
  read_ = ui::make<QPushButton>(this, kReadButton, u8("读入数据(&R)"));
  auto* columns = ui::make<QPushButton>(this, kColumnsButton, u8("配置表格(&S)"));
  print_ = ui::make<QPushButton>(this, kPrintButton, u8("打印(&P)"));
  auto* exit = ui::make<QPushButton>(this, kExitButton, u8("退出(&X)"));
  band->addWidget(new QLabel(u8("盘点数据来源："), this));
  band->addWidget(source_);
  band->addSpacing(12);
  band->addWidget(new QLabel(u8("数据列示模式："), this));
  band->addWidget(filter_);
  band->addStretch(1);
  for (QPushButton* b : {read_, columns, print_, exit}) {
    b->setAutoDefault(false);
    band->addWidget(b);
  }
  top->addLayout(band);
  // The leading bar yields an empty heading for the narrow column 0. The order must agree with the
  // stocktake_column constants used to read the rows.
  model_ = new TextGridModel(
      u8("|资产编号|资产名称|规格型号|存放地点|帐面数量|实盘数量|差   异|使用部门").split(u'|'),
      this);
  proxy_ = new StocktakeFilter(this);
  proxy_->setSourceModel(model_);
  filter_of(proxy_)->set_item(u8("全部列表"));
  grid_ = make_grid_view(this, kGrid, proxy_);
  // Twips of the design: 100, 2500 for columns 1 to 4, 2000 for 5 to 7, 2500.
  const int widths[] = {7, 167, 167, 167, 167, 133, 133, 133, 167};
  // At 15 twips to the pixel, 2500 becomes 167 and 100 becomes 7. The table must have an entry for
  // each column up to kCount.
  for (int c = 0; c < col::kCount; ++c) grid_->setColumnWidth(c, widths[c]);
  top->addWidget(grid_, 1);
  top->addWidget(make_panel_status_bar(this, kStatusBar, 2));
  connect(read_, &QPushButton::clicked, this, &StocktakeWindow::read_data);
  connect(columns, &QPushButton::clicked, this, &StocktakeWindow::choose_columns);
  connect(print_, &QPushButton::clicked, this, &StocktakeWindow::print_stocktake);
  connect(exit, &QPushButton::clicked, this, &StocktakeWindow::leave);
  // activated fires on the user's choice even if the item is unchanged, so picking the same item
  // again reapplies it after set_rows has lifted the filter.
  connect(filter_, &QComboBox::activated, this,
          [this](int index) { apply_filter(filter_->itemText(index)); });
}

void StocktakeWindow::load_book_list() {
  BookRegister active;
  std::vector<QStringList> rows;
  // If the register cannot be read, the grid is left empty and the status bar reports 0 rows.
  if (active.read(database_handles().connection, true)) {
    rows.reserve(active.assets().size());
    for (const BookAsset& a : active.assets()) rows.push_back(book_list_row(a));
  }
  set_rows(std::move(rows));
  set_status_panel_text(this, kStatusBar, 0,
                        QStringLiteral("     记录数量：") + QString::number(model_->rowCount()) +
                            QStringLiteral("条"));
}

void StocktakeWindow::set_rows(std::vector<QStringList> rows) {
  model_->set_rows(std::move(rows));
  // A new reading shows all of its rows; the combo keeps the item chosen last.
  filter_of(proxy_)->set_item(u8("全部列表"));
}

void StocktakeWindow::set_busy(bool busy) {
  // The column and exit buttons stay enabled: the first only changes which columns show, and leave
  // tests the analysis flag itself.
  for (QWidget* w : {static_cast<QWidget*>(read_), static_cast<QWidget*>(filter_),
                     static_cast<QWidget*>(print_)})
    w->setEnabled(!busy);
}

void StocktakeWindow::read_data() {
  if (stocktake_analysis_running() || stocktake_comparison_running()) return;
  const int source = source_->currentIndex();
  // The terminal's counts are not read here; analyse_stocktake_file does that and ends the port
  // window opened now.
  if (source == 0) {
    TerminalPortWindow port(this);
    ui::set_tag(&port, u8(TerminalPortWindow::kUploadTag));
    ui::open_modal(&port);
    return;
  }
  // Also catches -1, which the combo returns when nothing is selected.
  if (source < 1 || source > 3) return;
  const QString file = ui::open_file_name(this, u8("请选择盘点数据文件"), QString(),
                                          u8(kFileFilter), source == 2 ? 1 : 0);
  if (file.isEmpty()) return;
  // Set only once a file is chosen, so a cancelled dialog leaves the mode alone. The reader's
  // destructor puts it back to 0.
  if (source == 3) window_handoff().stocktake_source_mode = 1;
  StocktakeFileWindow reader(this);
  // load_file takes the path from the tag, so the tag comes first; the sheet is filled before the
  // window opens.
  ui::set_tag(&reader, file);
  reader.load_file();
  ui::open_modal(&reader);
}

void StocktakeWindow::analyse_stocktake_file() {
  if (auto* port = ui::find_window<TerminalPortWindow>()) port->done(QDialog::Accepted);
  info(u8("开始分析盘点机数据!"), this);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Emptied before the file is read, so after a failure no earlier result can pass for the new
  // one.
  model_->clear_rows();
  const QString path = ui::run_path(QStringLiteral("zc_total.dat"));
  std::vector<CountLine> lines;
  QString error;
  const bool read = read_count_list(path, &lines, &error);
  if (!read || lines.empty()) {
    // Each way out must undo the one setOverrideCursor above, since Qt stacks these cursors.
    QApplication::restoreOverrideCursor();
    info(read ? u8("没有盘点数据资料!")
              : u8("没有盘点数据资料!\r\n") + QDir::toNativeSeparators(path) + u8("：") + error,
         this);
    return;
  }
  // Raised only after the early return, which therefore has no flag or disabled button to restore.
  stocktake_analysis_running() = true;
  set_busy(true);
  BookRegister everything;  // disposed assets are looked up too
  std::vector<QStringList> rows;
  if (everything.read(database_handles().connection, false)) {
    rows.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      rows.push_back(analysis_row(lines[i], everything));
      // Events run at i = 499, 999 and so on, to keep the window painted. Clicks get in as well,
      // which is what the flag is for.
      if (i % kEventsEvery == kEventsEvery - 1) QApplication::processEvents();
    }
  }
  set_rows(std::move(rows));
  QApplication::restoreOverrideCursor();
  stocktake_analysis_running() = false;
  set_busy(false);
  info(u8("盘点机数据分析完毕!"), this);
  // Counts the rows of the model, not those the filter shows.
  set_status_panel_text(
      this, kStatusBar, 0,
      QStringLiteral("共有数据") + QString::number(model_->rowCount()) + QStringLiteral("条"));
}

void StocktakeWindow::apply_filter(const QString& item) {
  // The combo is disabled during a run; this test also covers callers that do not come through it.
  if (stocktake_analysis_running() || stocktake_comparison_running()) return;
  filter_of(proxy_)->set_item(item);
}

std::vector<QStringList> StocktakeWindow::visible_rows() const {
  std::vector<QStringList> rows;
  rows.reserve(size_t(proxy_->rowCount()));
  // Proxy rows are mapped back to the model: if the filter leaves model rows 1 and 4, proxy row 1
  // yields row 4.
  for (int r = 0; r < proxy_->rowCount(); ++r)
    rows.push_back(model_->rows()[size_t(proxy_->mapToSource(proxy_->index(r, 0)).row())]);
  return rows;
}

void StocktakeWindow::print_stocktake() {
  if (stocktake_analysis_running() || stocktake_comparison_running()) return;
  PrintRequest& request = print_request();
  // The request is a shared object, so records of an earlier print would otherwise be printed
  // again.
  request.clear();
  request.template_code = QStringLiteral("GDZCPDB");
  request.parameter_text = QStringLiteral("单位名称=") + app_context().organisation_name;
  for (const QStringList& row : visible_rows()) {
    report::RecordSet::Record record{{u8("资产编号"), row.value(col::kNumber)},
                                     {u8("资产名称"), row.value(col::kName)},
                                     {u8("规格型号"), row.value(col::kModel)},
                                     {u8("存放地点"), row.value(col::kLocation)},
                                     {u8("帐面数量"), row.value(col::kBook)},
                                     {u8("盘点数量"), row.value(col::kCounted)},
                                     {u8("差异"), row.value(col::kDifference)},
                                     {u8("使用部门"), row.value(col::kDepartment)}};
    // 盘点数量 and 差异 print as numbers (their location subtotals sum them), so a marker
    // such as "未盘点" or "无此资产" would print blank there: it goes to 备注.
    for (const int c : {col::kDifference, col::kCounted}) {
      const QString t = row.value(c).trimmed();
      // Empty cells and a dash are not remarks. With a difference of "-" and a count of "未盘点", the
      // first is passed over and the second goes to 备注.
      if (!t.isEmpty() && t != u"-" && !text::parse_number(t)) {
        record.emplace_back(u8("备注"), t);
        // One remark per record; the difference is looked at first and wins over the count.
        break;
      }
    }
    request.records.push_back(std::move(record));
  }
  open_report_manager(this);
}

void StocktakeWindow::choose_columns() {
  // The wrapper lives only for this call, and so must every use of the reference passed on.
  ViewGridColumns columns(grid_);
  open_column_chooser(this, columns, u8(kGrid), true);
}

void StocktakeWindow::leave() {
  if (stocktake_analysis_running()) {
    info(u8("盘点正在运算中,不能退出!"), this);
    return;
  }
  // Goes through closeEvent, and an accepted close then deletes the window.
  close();
}

void StocktakeWindow::closeEvent(QCloseEvent* event) {
  // Deleting the window here would pull the grid away from the analysis loop that is still
  // running.
  if (stocktake_analysis_running()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void StocktakeWindow::changeEvent(QEvent* event) {
  // Once the window is active it gives up staying on top. Changing a window flag hides the window,
  // hence the show(). The hint is gone by then, so the activation that follows does not come back
  // in here.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() &&
      (windowFlags() & Qt::WindowStaysOnTopHint)) {
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    show();
  }
  QDialog::changeEvent(event);
}

void open_stocktake_window(QWidget* main_window) {
  // At most one stocktake window is opened this way; StocktakeFileWindow relies on finding it by
  // its class.
  if (QWidget* open = ui::find_window(StocktakeWindow::staticMetaObject.className())) {
    open->show();
    open->raise();
    open->activateWindow();
    return;
  }
  ui::open_modeless(new StocktakeWindow(main_window));
}

void register_stocktake_commands(QWidget* main_window) {
  // The commands may outlive the main window. QPointer then turns null, and the new window gets no
  // parent instead of a dangling one.
  QPointer<QWidget> window(main_window);
  set_menu_command(QStringLiteral("资产盘点"), [window] { open_stocktake_window(window.data()); });
  set_menu_command(QStringLiteral("下载盘点数据到盘点机"), [window] {
    TerminalDownloadWindow w(window.data());
    ui::open_modal(&w);
  });
}
