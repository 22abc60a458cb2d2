/*
 * Lists asset transfers in a grid and runs the toolbar's actions on them. Rows enter through
 * load_transfer_query_grid, which also remembers the SQL behind them so that printing covers the
 * same selection. Each row carries its record id, which deletion reads back from the current row.
 * A successful deletion reloads the full list.
 */
#include "movements/transfer_list_window.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QToolBar>

#include <algorithm>

#include "core/app_state.h"
#include "core/column_chooser.h"
#include "core/data_utilities.h"
#include "core/status_panels.h"
#include "movements/movement_forms.h"
#include "movements/transfer_query_window.h"
#include "movements/transfer_records.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "reporting/report_manager_window.h"

using movements::twips;

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

const QString kInfo = QStringLiteral("信息提示");
// Grid columns 1 to 8, filled from query fields 0 to 7. headers() has one entry more, the blank
// one for column 0, and must stay in step with this number.
constexpr int kDataColumns = 8;

QStringList headers() {
  return {QString(),      u8("资产编号"), u8("资产名称"), u8("调拨日期"), u8("调出部门"),
          u8("调入部门"), u8("批准人"),   u8("存放地点"), u8("使用人")};
}

// At least the given width, wider where a cell needs it, so that no text is cut.
void widen_data_columns(QTableWidget* grid, int least) {
  for (int c = 1; c <= kDataColumns; ++c) {
    grid->resizeColumnToContents(c);
    grid->setColumnWidth(c, std::max(least, grid->columnWidth(c)));
  }
}

}  // namespace

TransferListWindow::TransferListWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("资产调拨查询"));
  resize(900, 560);
  // The captions double as command names: dispatch_toolbar compares against the same literals, so
  // a caption changed only here would leave its button without effect.
  QToolBar* toolbar = movements::make_caption_toolbar(
      this, kToolbar,
      {{"查询", "多条件组合查询"},
       {"全部", "显示全部调拨记录"},
       {"删除", "删除资产调拨记录"},
       {"打印", ""},
       {"配置", "自定义表格列"},
       {"退出", "退出窗口"}},
      [this](const QString& caption) { dispatch_toolbar(caption); });
  grid_ = movements::make_list_grid(this, kGrid);
  movements::lay_out_list_window(this, toolbar, grid_, kStatusBar);
  movements::reset_list_grid(grid_, headers());
  grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  for (int c = 1; c <= kDataColumns; ++c) grid_->setColumnWidth(c, twips(1200));
  grid_->resizeColumnToContents(0);
  apply_grid_column_visibility(this, grid_, ui::tag(grid_), true);
  load_transfer_query_grid(transfer_list_sql());
}

TransferListWindow::~TransferListWindow() = default;

// The query must return the eight shown fields in header order, then the record id as the ninth.
void TransferListWindow::load_transfer_query_grid(const QString& sql) {
  db::Recordset rs(database_handles().connection);
  if (!rs.open(sql)) {
    ui::message_box(QStringLiteral("打开调拨数据库失败!"), ui::Buttons::Ok, ui::Icon::Error, kInfo);
    return;
  }
  // Set only once the query has opened, so after a failure the stored SQL still belongs to the
  // rows on screen.
  shown_sql_ = sql;
  // Going through zero rows discards the old cells before the grid is sized for the new result.
  grid_->setRowCount(0);
  grid_->setRowCount(rs.recordCount());
  set_status_panel_text(this, kStatusBar, 1,
                        QStringLiteral("调拨记录数量：【") + QString::number(rs.recordCount()) +
                            QStringLiteral("】条"));
  for (int r = 0; !rs.eof(); rs.moveNext(), ++r) {
    QStringList cells{QString()};
    // Field f lands in column f + 1, because the list starts with the blank cell of column 0.
    // Field 2, the transfer date, is thus formatted as a date and shown in column 3.
    for (int f = 0; f < kDataColumns; ++f)
      cells << (f == 2 ? format_date_ymd(rs.date(f)) : rs.text(f));
    // Field 8 is the record id; it is handed over with the row and not shown as a cell.
    movements::set_list_row(grid_, r, cells, int(rs.integer(8)));
  }
  rs.close();
  widen_data_columns(grid_, twips(1000));
}

// A caption that matches no branch does nothing.
void TransferListWindow::dispatch_toolbar(const QString& caption) {
  if (caption == u"退出") {
    reject();
  } else if (caption == u"查询") {
    TransferQueryWindow query(this);
    ui::open_modal(&query);
  } else if (caption == u"全部") {
    load_transfer_query_grid(transfer_list_sql());
  } else if (caption == u"删除") {
    delete_transfer_record();
  } else if (caption == u"打印") {
    print_transfer_list();
  } else if (caption == u"配置") {
    open_column_chooser(this, grid_, ui::tag(grid_), true);
  }
}

// Works on the current row and asks for confirmation, naming the asset by the number and name in
// columns 1 and 2. Any answer but OK leaves everything as it is.
void TransferListWindow::delete_transfer_record() {
  const std::optional<int> id = movements::current_record_id(grid_);
  if (!id) {
    ui::message_box(QStringLiteral("请选中要删出的调拨记录！"), ui::Buttons::Ok,
                    ui::Icon::Information, kInfo);
    return;
  }
  if (ui::message_box(QStringLiteral("你确定要删除编号为【") + movements::current_cell(grid_, 1) +
                          QStringLiteral("】的【") + movements::current_cell(grid_, 2) +
                          QStringLiteral("】的调拨记录吗？"),
                      ui::Buttons::OkCancel, ui::Icon::Question, kInfo) != ui::Answer::Ok)
    return;
  TransferStep failed = TransferStep::None;
  QString error;
  // On failure, failed tells which step broke: restoring the asset or deleting the transfer
  // record. The message is chosen from it and the error text added below; the grid is not
  // reloaded.
  if (!delete_transfer(*id, &failed, &error)) {
    ui::message_box((failed == TransferStep::Asset ? QStringLiteral("恢复原资产信息失败!")
                                                   : QStringLiteral("调拨记录删除失败!")) +
                        QStringLiteral("\r\n") + error,
                    ui::Buttons::Ok, ui::Icon::Error, kInfo);
    return;
  }
  ui::message_box(QStringLiteral("调拨记录删除成功!"), ui::Buttons::Ok, ui::Icon::Information,
                  kInfo);
  // Loads the unfiltered list, so a filter set through the query window is gone after a deletion.
  load_transfer_query_grid(transfer_list_sql());
}

void TransferListWindow::print_transfer_list() {
  // The request is placed before the report manager opens and carries the SQL of the rows now
  // shown, including a narrowed selection.
  movements::request_list_print("GDZCDB", shown_sql_);
  open_report_manager(this);
}

void open_transfer_list(QWidget* parent) {
  // The window lives on the stack, so open_modal must not return before the operator has finished
  // with it.
  TransferListWindow w(parent);
  ui::open_modal(&w);
}
