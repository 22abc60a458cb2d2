/*
 * Shows the movements of one item over a period as a report. The window takes its first dates from
 * the statistics window and runs at once; each later run reads the item from that window's current
 * row again, but the period from its own date boxes. A run stops the viewer, reloads the template,
 * sets the opening quantity and the query, then starts the viewer. The report object is shared
 * through report_objects(), so the viewer must let go of it before the window is destroyed.
 */
#include "consumables/stock_detail_window.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "consumables/report_windows.h"
#include "consumables/stock_statistics.h"
#include "consumables/stock_statistics_window.h"
#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "movements/movement_forms.h"
#include "platform/report/export.h"
#include "platform/report/report.h"
#include "platform/report_ui/viewer.h"
#include "platform/text/values.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "register/asset_list.h"
#include "reporting/print_output.h"
#include "reporting/print_request.h"

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

}  // namespace

double compute_item_opening_quantity(const QString& code, double stock, const QDate& start,
                                     const QDate& end) {
  // The code limits the sums to the one item. An item missing from the result gets default sums
  // through value(), which is not treated as an error.
  QHash<QString, stock::MovementSums> sums;
  QString error;
  if (!stock::movement_sums(*database_handles().connection, start, end, &sums, &error, code)) {
    report_database_error(error);
    // After the error has been shown, the stock figure itself serves as the opening quantity, so
    // the caller still gets a number and the report can run.
    return stock;
  }
  return stock::stock_figures(stock, sums.value(stock::movement_key(code))).opening;
}

// The statistics window is both parent and data source: its current row is read on each run, so it
// has to outlive this dialog.
StockDetailWindow::StockDetailWindow(StockStatisticsWindow* statistics)
    : QDialog(statistics), statistics_(statistics) {
  setWindowTitle(u8("进销存明细"));
  resize(960, 560);
  auto* column = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  start_ = movements::make_date_box(this, kStartDate);
  end_ = movements::make_date_box(this, kEndDate);
  start_->setDate(statistics->start_date());
  end_->setDate(statistics->end_date());
  row->addWidget(ui::make<QLabel>(this, "标签1", u8("统计期间：")));
  row->addWidget(start_);
  row->addWidget(ui::make<QLabel>(this, "标签2", u8("到")));
  row->addWidget(end_);
  row->addStretch(1);
  // The handlers capture this and run on a click only, so viewer_ may still be unset here. It has
  // to exist before the run at the end of the constructor.
  add_window_buttons(this, row,
                     {{kRunButton, "开始统计", [this] { run_item_movement_report(); }},
                      {kOpenButton, "查看单据", [this] { open_document_of_report_row(); }},
                      {kExportButton, "导出电子表格", [this] { export_item_movement_report(); }},
                      {kPreviewButton, "打印明细表", [this] { preview_item_movement_report(); }}},
                     kLeaveButton);
  column->addLayout(row);
  viewer_ = ui::make<report::DisplayViewer>(this, kViewer);
  column->addWidget(viewer_, 1);
  run_item_movement_report();
}

// The report is not owned by this window and lives on, so the viewer is detached from it while
// both still exist.
StockDetailWindow::~StockDetailWindow() { viewer_->setReport(nullptr); }

report::Report& StockDetailWindow::report() const {
  return *report_objects().stock_detail_report;
}

void StockDetailWindow::run_item_movement_report() {
  // The viewer shows the same report object that is about to be reloaded, so it is stopped first.
  // When the template fails to load it stays stopped.
  if (viewer_->isRunning()) viewer_->stop();
  report::Report& r = report();
  if (!load_consumables_report(r, QStringLiteral("JxcDetail"))) return;
  const int current = statistics_->current_row();
  const QString code = statistics_->cell(current, 1);
  // A stock cell that does not parse as a number counts as 0.
  const double stock =
      text::parse_number(statistics_->cell(current, StockStatisticsWindow::kStockColumn))
          .value_or(0.0);
  const double opening = compute_item_opening_quantity(code, stock, start_->date(), end_->date());
  // The opening quantity is printed whole, with the fraction cut off toward zero: 12.7 appears as
  // 12 and -3.5 as -3.
  if (report::Parameter* p = r.parameter(u8("期初数量")))
    p->setText(QString::number(static_cast<qint64>(std::trunc(opening))));
  // The query joins each line to its document and its item by equality, so a line whose code is no
  // longer in 商品 does not appear. The average price is the item's present one, not that of the
  // document. Both dates of the period are included, and ordering by document id gives the order
  // of entry rather than of date.
  if (r.grid())
    r.recordSet()->query_sql =
        QStringLiteral(" select b.类别,b.单号,b.日期,b.供货单位,b.领用部门,b.领用人,a.编号,a.品名,"
                       "a.规格,a.单位,a.数量,a.单价,c.均价 from 进销明细 as a ,进销主表 as b,商品 as "
                       "c  where a.masterid=b.id and a.编号=c.编号 and a.编号=") +
        quote_sql_text(code) + QStringLiteral(" and b.日期 between #") +
        format_date_ymd(start_->date()) + QStringLiteral("# and #") +
        format_date_ymd(end_->date()) + QStringLiteral("# order by b.id");
  // The report is attached only now, when its parameter and query are complete.
  viewer_->setReport(&r);
  QString error;
  if (!viewer_->start(&error)) report_database_error(error);
  viewer_->refresh();
}

void StockDetailWindow::open_document_of_report_row() {
  open_document_of_viewer_row(viewer_, report(), this);
}

void StockDetailWindow::export_item_movement_report() {
  const QString path = ui::save_file_name(this, u8("请输入要导出的文件名："), QString(),
                                          u8("电子表格(*.xlsx)"), QStringLiteral("xlsx"));
  // An empty path means that the file dialog was cancelled.
  if (path.isEmpty()) return;
  QString error;
  report::ExportResult result;
  if (!report::export_report(report(), sheet::FileKind::Xlsx, path, &error, {}, &result)) {
    ui::message_box(u8("导出失败！") + QStringLiteral("\r\n") + error, ui::Buttons::Ok,
                    ui::Icon::Warning);
    return;
  }
  // A successful export can still carry a notice about its result; no box appears when there is
  // none.
  const QString notice = report::export_notice(result);
  if (!notice.isEmpty()) ui::message_box(notice, ui::Buttons::Ok, ui::Icon::Information);
}

void StockDetailWindow::preview_item_movement_report() { preview_consumables_report(report(), this); }
