/*
 * Lists repair records in a grid and lets the user filter, delete and print them. Toolbar clicks
 * arrive in dispatch_toolbar by caption, and load_repair_query_grid does all the filling, for the
 * first display, the full list, the query window's result and the reload after a deletion. It
 * remembers its statement in shown_sql_, which printing passes on, so the print request carries
 * the same query as the grid.
 */
#include "movements/repair_list_window.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QToolBar>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/status_panels.h"
#include "movements/movement_forms.h"
#include "movements/repair_query_window.h"
#include "movements/repair_records.h"
#include "platform/db/recordset.h"
#include "platform/text/values.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "reporting/report_manager_window.h"

using movements::twips;

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

const QString kInfo = QStringLiteral("信息提示");
// Counts the blank column 0 too, so it must equal the number of headings and of cells given for a
// row; index 7, the last, is the remark.
constexpr int kColumns = 8;

}  // namespace

RepairListWindow::RepairListWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("资产维修查询"));
  resize(860, 520);
  // The captions here are the ones dispatch_toolbar compares with, so a renamed button needs the
  // same change there; a caption it does not know does nothing.
  QToolBar* toolbar = movements::make_caption_toolbar(
      this, kToolbar,
      {{"查询", "多条件组合查询"},
       {"全部", "显示全部维修记录"},
       {"删除", "删除维修记录"},
       {"打印", "打印维修记录"},
       {"退出", "退出窗口"}},
      [this](const QString& caption) { dispatch_toolbar(caption); });
  grid_ = movements::make_list_grid(this, kGrid);
  movements::lay_out_list_window(this, toolbar, grid_, kStatusBar);
  movements::reset_list_grid(grid_, {QString(), u8("资产编号"), u8("资产名称"), u8("维修日期"),
                                     u8("维修原因"), u8("维修情况"), u8("维修费用"), u8("备注")});
  grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  // These widths last only when the first load fails, since a successful load ends by fitting the
  // columns to their contents.
  for (int c = 1; c < kColumns; ++c) grid_->setColumnWidth(c, twips(1200));
  // Loading comes last because it needs the grid and the status bar to exist.
  load_repair_query_grid(u8(kRepairListSql));
}

RepairListWindow::~RepairListWindow() = default;

void RepairListWindow::load_repair_query_grid(const QString& sql) {
  db::Recordset rs(database_handles().connection);
  if (!rs.open(sql)) {
    ui::message_box(QStringLiteral("打开资产维修数据表时表生错误!"), ui::Buttons::Ok,
                    ui::Icon::Error, kInfo);
    return;
  }
  // Set only once the query has opened, so after a failure both the grid and the statement to
  // print are still the previous ones.
  shown_sql_ = sql;
  // Going through 0 discards the old cells before the new rows are made.
  grid_->setRowCount(0);
  grid_->setRowCount(rs.recordCount());
  set_status_panel_text(this, kStatusBar, 1,
                        QStringLiteral("维修记录共：【") + QString::number(rs.recordCount()) +
                            QStringLiteral("】条"));
  for (int r = 0; !rs.eof(); rs.moveNext(), ++r) {
    movements::set_list_row(
        grid_, r,
        {QString(), rs.text(u8("资产编号")), rs.text(u8("资产名称")),
         format_date_ymd(rs.date(u8("修理日期"))), rs.text(u8("修理原因")), rs.text(u8("修理状况")),
         text::number_text(rs.dbl(u8("修理费用"))), rs.text(u8("备注"))},
        int(rs.integer(u8("ID"))));
    grid_->item(r, kColumns - 1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  rs.close();
  grid_->resizeColumnsToContents();
}

void RepairListWindow::dispatch_toolbar(const QString& caption) {
  if (caption == u"退出") {
    reject();
  } else if (caption == u"查询") {
    RepairQueryWindow query(this);
    ui::open_modal(&query);
  } else if (caption == u"全部") {
    load_repair_query_grid(u8(kRepairListSql));
  } else if (caption == u"删除") {
    delete_repair_record();
  } else if (caption == u"打印") {
    print_repair_list();
  }
}

void RepairListWindow::delete_repair_record() {
  const std::optional<int> id = movements::current_record_id(grid_);
  if (!id) {
    ui::message_box(QStringLiteral("请选中要删除的记录！"), ui::Buttons::Ok, ui::Icon::Information,
                    kInfo);
    return;
  }
  using movements::current_cell;
  // Cells 1 to 3 hold the number, name and repair date, so the question names the record as the
  // user sees it.
  if (ui::message_box(QStringLiteral("你确定要删除编号为【") + current_cell(grid_, 1) +
                          QStringLiteral("】的【") + current_cell(grid_, 2) +
                          QStringLiteral("】在") + current_cell(grid_, 3) +
                          QStringLiteral("的修理记录吗？"),
                      ui::Buttons::OkCancel, ui::Icon::Information, kInfo) != ui::Answer::Ok)
    return;
  QString error;
  if (!delete_repair(*id, &error)) {
    ui::message_box(QStringLiteral("删除维修记录失败!\r\n") + error, ui::Buttons::Ok,
                    ui::Icon::Information, kInfo);
    return;
  }
  // Reloads with the unfiltered statement, so a filter in force before the deletion no longer
  // applies.
  load_repair_query_grid(u8(kRepairListSql));
}

void RepairListWindow::print_repair_list() {
  movements::request_list_print("GDZCWX", shown_sql_);
  open_report_manager(this);
}

void open_repair_list(QWidget* parent) {
  RepairListWindow w(parent);
  ui::open_modal(&w);
}
