/*
 * Lists disposed assets above tabs with the history of the selected one, and can restore an asset
 * or print the list. load_disposal_query_grid fills the list from a query and remembers that
 * query, so that printing covers what is on screen. Each row carries its record ID unseen in the
 * first cell, and the detail and restore actions read it from there. Toolbar clicks come back as
 * caption texts, which dispatch_toolbar maps to actions.
 */
#include "movements/disposal_list_window.h"

#include <QAction>
#include <QHeaderView>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "core/status_panels.h"
#include "movements/disposal_query_window.h"
#include "movements/disposal_records.h"
#include "movements/movement_forms.h"
#include "platform/db/recordset.h"
#include "platform/text/values.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "register/asset_commands.h"
#include "register/asset_list.h"
#include "register/detail_panes.h"
#include "reporting/report_manager_window.h"

namespace {

// The ID sits under this role in column 0, whose text is empty, so it is never displayed.
constexpr int kIdRole = Qt::UserRole;

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

QTableWidget* make_grid(QWidget* parent, const char* name) {
  QTableWidget* g = movements::make_list_grid(parent, name);
  g->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  return g;
}

}  // namespace

DisposalListWindow::DisposalListWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("固定资产清理查询"));
  // Wide enough for the five columns of 3000 twips without a scroll bar.
  resize(1016, 660);
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(0, 0, 0, 0);
  // dispatch_toolbar compares these captions literally: changing one here means changing it there
  // as well, or its button does nothing.
  toolbar_ = movements::make_caption_toolbar(
      this, kToolbar,
      {{"查询", "多条件组合查询"},
       {"全部", "显示全部已清理资产"},
       {"恢复", "取消资产清理"},
       {"打印", "打印清理资产明细表"},
       {"配置", "自定义表格列"},
       {"退出", "退出窗口"}},
      [this](const QString& caption) { dispatch_toolbar(caption); });
  top->addWidget(toolbar_);

  grid_ = make_grid(this, kGrid);
  grid_->setColumnCount(6);
  grid_->setHorizontalHeaderLabels(
      {QString(), u8("资产编号"), u8("资产名称"), u8("资产原值"), u8("清理日期"), u8("清理方式")});
  // Qt does not let a section be narrower than the header's minimum, so this is lowered before the
  // 12-pixel first column is set.
  grid_->horizontalHeader()->setMinimumSectionSize(12);
  grid_->setColumnWidth(0, 12);
  for (int c = 1; c <= 5; ++c) grid_->setColumnWidth(c, movements::twips(3000));
  grid_->verticalHeader()->setDefaultSectionSize(movements::twips(350));
  top->addWidget(grid_, 1);

  tabs_ = ui::make<QTabWidget>(this, kDetailTabs);
  // The order matters: show_disposed_asset_details passes the index of the open tab to
  // fill_history_page to say which page to fill.
  const char* const pages[][2] = {{kConfigurationGrid, "配置信息"},
                                  {kAccessoryGrid, "附属资产"},
                                  {kTransferGrid, "调拨记录"},
                                  {kRepairGrid, "维修记录"},
                                  {kLoanGrid, "借出记录"}};
  for (const auto& p : pages) tabs_->addTab(make_grid(tabs_, p[0]), u8(p[1]));
  set_detail_grid_headers(this);
  // The list takes what the window gains; the details keep their height.
  tabs_->setFixedHeight(220);
  top->addWidget(tabs_);
  top->addWidget(make_panel_status_bar(this, kStatusBar, 3));

  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
    // Moving between cells of one row changes the current cell but not the asset, so the details
    // are not queried again.
    if (row != previous) show_disposed_asset_details();
  });
  // A click on the row that is already current causes no row change. Handling it separately lets
  // the user open another tab and click the same row to fill that page.
  connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) {
    if (row >= 0) show_disposed_asset_details();
  });
  // The list opens with every disposed asset.
  load_disposal_query_grid(u8(kAllDisposedSql));
}

DisposalListWindow::~DisposalListWindow() = default;

void DisposalListWindow::load_disposal_query_grid(const QString& sql) {
  // Stored before the query runs, since print_list hands this text on to the report manager.
  shown_sql_ = sql;
  // Emptied first, so that a failed query leaves an empty list and a count of 0 instead of the
  // rows of an earlier one.
  grid_->setRowCount(0);
  db::Recordset rs(database_handles().connection);
  if (open_checked(rs, sql)) {
    grid_->setRowCount(rs.recordCount());
    for (int r = 0; !rs.eof(); rs.moveNext(), ++r) {
      // The order follows the header labels set in the constructor. Column 0 stays blank, column 1
      // holds the asset number that the details are looked up by, and column 3 is the amount,
      // aligned right below.
      const QString cells[] = {QString(),
                               rs.text(u8("资产编号")),
                               rs.text(u8("资产名称")),
                               text::number_text(rs.dbl(u8("资产总价"))),
                               format_date_ymd(rs.date(u8("清理日期"))),
                               rs.text(u8("清理方式"))};
      for (int c = 0; c < 6; ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        if (c == 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The grid takes ownership of the item and deletes it when the row goes.
        grid_->setItem(r, c, item);
      }
      // Has to follow the loop above, which creates the item for column 0.
      grid_->item(r, 0)->setData(kIdRole, rs.integer(u8("ID")));
    }
    rs.close();
  }
  set_status_panel_text(this, kStatusBar, 1,
                        QStringLiteral("清理资产记录数量：【") +
                            QString::number(grid_->rowCount()) + QStringLiteral("】条"));
}

void DisposalListWindow::dispatch_toolbar(const QString& caption) {
  if (caption == u"退出") {
    reject();
  } else if (caption == u"查询") {
    DisposalQueryWindow query(this);
    ui::open_modal(&query);
  } else if (caption == u"全部") {
    load_disposal_query_grid(u8(kAllDisposedSql));
  } else if (caption == u"恢复") {
    restore_disposed_asset();
  } else if (caption == u"打印") {
    print_list();
  }
}

void DisposalListWindow::show_disposed_asset_details() {
  const int row = grid_->currentRow();
  // The current row is -1 when nothing is selected, as after the list has been emptied, and item()
  // would then return null.
  if (row < 0 || row >= grid_->rowCount()) return;
  const QString number = grid_->item(row, 1)->text();
  const qint64 id = grid_->item(row, 0)->data(kIdRole).toLongLong();
  // The configuration grid is filled whichever tab is open; of the history pages, the call below
  // is given just the current one.
  fill_configuration_grid(ui::control<QTableWidget>(this, kConfigurationGrid), true, number);
  fill_history_page(this, tabs_->currentIndex(), number, id);
}

void DisposalListWindow::restore_disposed_asset() {
  const int row = grid_->currentRow();
  // An invalid QVariant stands for no selection, which keeps it apart from a real ID of any value,
  // 0 included.
  const QVariant id =
      row >= 0 && row < grid_->rowCount() ? grid_->item(row, 0)->data(kIdRole) : QVariant();
  if (!id.isValid()) {
    show_information(QStringLiteral("请选中要恢复清理记录的固定资产！"));
    return;
  }
  QString error;
  if (!restore_disposed_asset_by_id(id.toLongLong(), &error)) {
    show_information(QStringLiteral("恢复失败！\r\n") + error);
    return;
  }
  // Restoring changes both lists: the main list is reloaded with the query it was showing, while
  // this one goes back to all disposed assets, even if a narrower query was on screen.
  load_main_asset_list(asset_list_state().shown_list_sql);
  load_disposal_query_grid(u8(kAllDisposedSql));
  show_information(QStringLiteral("恢复成功！"));
}

void DisposalListWindow::print_list() {
  // The print request is placed before the report manager opens, with the query last loaded, so a
  // filtered list prints filtered.
  movements::request_list_print("GDZCQL", shown_sql_);
  open_report_manager(this);
}
