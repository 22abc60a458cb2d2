/*
 * Lists asset loans in a grid and lets the operator filter, delete, undo a return and print.
 * Toolbar clicks arrive in dispatch_toolbar() by caption; its filters differ only in the condition
 * given to list_sql(), and load_loan_query_grid() runs the result and remembers it in shown_sql_
 * for reloading and printing. Row actions read the grid, not the database: text comes from the
 * cells by column number, and the loan's ID and returned flag from data stored on the first cell,
 * so column order matters throughout.
 */
#include "movements/loan_list_window.h"

#include <QAction>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/column_chooser.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "core/status_panels.h"
#include "movements/loan_query_window.h"
#include "movements/loan_records.h"
#include "movements/movement_forms.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "register/detail_panes.h"
#include "reporting/print_request.h"
#include "reporting/report_manager_window.h"

namespace {

// Stored on the item in column 0, whose header and text are empty.
constexpr int kIdRole = Qt::UserRole;
constexpr int kReturnedRole = Qt::UserRole + 1;

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

const QString kInfo = QStringLiteral("信息提示");

}  // namespace

LoanListWindow::LoanListWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("固定资产借出查询"));
  resize(1000, 600);
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(0, 0, 0, 0);
  // The menu has to exist before the toolbar's print action takes it.
  print_menu_ = ui::make<QMenu>(this, kPrintMenu);
  print_menu_->addAction(u8(kPrintVoucher), this, &LoanListWindow::print_voucher);
  print_menu_->addAction(u8(kPrintList), this, &LoanListWindow::print_list);
  toolbar_ = movements::make_caption_toolbar(
      this, kToolbar,
      {{"查询", "多条件组合查询"},
       {"显示全部", "显示全部借出记录"},
       {"显示过期", "显示过未归还的资产"},
       {"查看", "查看归还凭证记录"},
       {"显示归还", "显示已归还资产"},
       {"删除", "删除资产借出记录"},
       {"撤消", "撤消资产归还记录"},
       {"打印", ""},
       {"配置", "自定义表格列"},
       {"离开", "退出窗口"}},
      [this](const QString& caption) { dispatch_toolbar(caption); });
  // The action is found by its caption, so a renamed 打印 entry above has to be renamed here as
  // well.
  QAction* print = toolbar_->findChild<QAction*>(QStringLiteral("打印"));
  print->setMenu(print_menu_);
  // With MenuButtonPopup the arrow opens the menu, while a click on the button itself goes to
  // dispatch_toolbar(), which opens the same menu at the cursor.
  if (auto* tb = qobject_cast<QToolButton*>(toolbar_->widgetForAction(print)))
    tb->setPopupMode(QToolButton::MenuButtonPopup);
  top->addWidget(toolbar_);
  grid_ = movements::make_list_grid(this, kGrid);
  top->addWidget(grid_, 1);
  QStatusBar* bar = make_panel_status_bar(this, kStatusBar, 3);
  status_ = bar;
  top->addWidget(bar);
  // Runs after the status bar is made, because loading writes the record count into it, and before
  // the column visibility is applied, because loading creates the columns.
  load_loan_query_grid(list_sql(QString()));
  apply_grid_column_visibility(this, grid_, ui::tag(grid_), true);
}

LoanListWindow::~LoanListWindow() = default;

// The condition is appended to an existing where clause, so it is empty or begins with " and ". A
// loan whose number has no 固定资产 row drops out of the join.
QString LoanListWindow::list_sql(const QString& condition) {
  return QStringLiteral(
             "select a.ID,b.资产编号,b.资产名称,b.资产总价,b.资产单价,a.借出日期,a.借出部门,"
             "a.批准人,a.拟还日期,a.借用部门,a.借用数量,a.借用人,a.归还日期,a.归还人,a.备注,"
             "a.借出人,a.是否归还 from 资产借出 as a ,固定资产 as b where a.资产编号=b.资产编号") +
         condition + QStringLiteral(" order by a.是否归还 asc");
}

void LoanListWindow::load_loan_query_grid(const QString& sql) {
  // Rows go first, so a failed query leaves an empty grid under its headings; shown_sql_ then
  // already holds the failed text.
  grid_->setRowCount(0);
  grid_->setColumnCount(17);
  grid_->setHorizontalHeaderLabels(
      {QString(), u8("资产编号"), u8("资产名称"), u8("原  值"), u8("累计折旧"), u8("净  值"),
       u8("借出日期"), u8("借出部门"), u8("借出人"), u8("批准人"), u8("拟还日期"),
       u8("借用部门"), u8("借用数量"), u8("借用人"), u8("归还日期"), u8("归还人"), u8("备注")});
  shown_sql_ = sql;
  db::Recordset rs(database_handles().connection);
  if (!open_checked(rs, sql)) return;
  set_status_panel_text(this, kStatusBar, 1,
                        QStringLiteral("     【资产借出记录数量共：") +
                            QString::number(rs.recordCount()) + QStringLiteral("条】"));
  grid_->setRowCount(rs.recordCount());
  for (int r = 0; !rs.eof(); rs.moveNext(), ++r) {
    const QString total = QString::number(rs.dbl(u8("资产总价")), 'f', 2);
    // One entry for a heading, in the same order; the voucher, delete and undo methods address
    // these positions by number.
    const QString cells[] = {QString(),
                             rs.text(u8("资产编号")),
                             rs.text(u8("资产名称")),
                             total,
                             QStringLiteral("0.00"),
                             total,
                             format_date_ymd(rs.date(u8("借出日期"))),
                             rs.text(u8("借出部门")),
                             rs.text(u8("借出人")),
                             rs.text(u8("批准人")),
                             format_date_ymd(rs.date(u8("拟还日期"))),
                             rs.text(u8("借用部门")),
                             QString::number(qint64(rs.dbl(u8("借用数量")))),
                             rs.text(u8("借用人")),
                             return_date_text(rs, u8("归还日期")),
                             rs.text(u8("归还人")),
                             rs.text(u8("备注"))};
    for (int c = 0; c < 17; ++c) grid_->setItem(r, c, new QTableWidgetItem(cells[c]));
    // Every query passed in has to select ID and 是否归还, though neither is shown as a column.
    grid_->item(r, 0)->setData(kIdRole, int(rs.dbl(u8("ID"))));
    grid_->item(r, 0)->setData(kReturnedRole, rs.yesNo(u8("是否归还")));
    for (int c : {3, 4, 5}) grid_->item(r, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  grid_->resizeColumnsToContents();
  // The three fixed widths follow the automatic sizing, which would overwrite them.
  grid_->setColumnWidth(2, 167);
  grid_->setColumnWidth(7, 233);
  grid_->setColumnWidth(11, 233);
}

void LoanListWindow::dispatch_toolbar(const QString& caption) {
  if (caption == u"离开") {
    reject();
  } else if (caption == u"查询") {
    LoanQueryWindow query(this);
    ui::set_tag(&query, u8(kQueryTag));
    ui::open_modal(&query);
  } else if (caption == u"显示全部") {
    load_loan_query_grid(list_sql(QString()));
  } else if (caption == u"显示过期") {
    // Strictly before today: a loan due today is not yet overdue.
    load_loan_query_grid(list_sql(QStringLiteral(" and a.是否归还=0 and  a.拟还日期<#") +
                                  format_date_ymd(QDate::currentDate()) + QStringLiteral("#")));
  } else if (caption == u"显示归还") {
    load_loan_query_grid(list_sql(QStringLiteral(" and a.是否归还<>0")));
  } else if (caption == u"删除") {
    delete_current_loan();
  } else if (caption == u"撤消") {
    undo_current_return();
  } else if (caption == u"打印") {
    print_menu_->popup(QCursor::pos());
  } else if (caption == u"配置") {
    open_column_chooser(this, grid_, ui::tag(grid_), true);
  }
}

int LoanListWindow::current_data_row() const {
  const int row = grid_->currentRow();
  // Without a current row the answer is -1, which cell() turns into empty text.
  return row >= 0 && row < grid_->rowCount() ? row : -1;
}

QString LoanListWindow::cell(int row, int column) const {
  if (row < 0) return QString();
  QTableWidgetItem* item = grid_->item(row, column);
  return item ? item->text() : QString();
}

void LoanListWindow::delete_current_loan() {
  const int row = current_data_row();
  // Works before the row test because cell() gives empty text for row -1, so with nothing selected
  // control falls to the next message.
  if (!cell(row, 14).isEmpty()) {
    ui::message_box(QStringLiteral("该资产已经归还，不能被删除！"), ui::Buttons::Ok,
                    ui::Icon::Information, kInfo);
    return;
  }
  if (row < 0) {
    ui::message_box(QStringLiteral("请选中要删除的借出记录！"), ui::Buttons::Ok,
                    ui::Icon::Question, kInfo);
    return;
  }
  if (ui::message_box(QStringLiteral("你确定要删除编号为【") + cell(row, 1) +
                          QStringLiteral("】的【") + cell(row, 2) + QStringLiteral("】的记录吗？"),
                      ui::Buttons::OkCancel, ui::Icon::Question, kInfo) != ui::Answer::Ok)
    return;
  QString error;
  if (!delete_loan(grid_->item(row, 0)->data(kIdRole).toInt(), &error))
    ui::message_box(QStringLiteral("删除失败！\r\n") + error, ui::Buttons::Ok,
                    ui::Icon::Information, kInfo);
  // Reloads with the filter kept, after a failure as well.
  load_loan_query_grid(shown_sql_);
}

void LoanListWindow::undo_current_return() {
  const int row = current_data_row();
  // A return with no returner is still a return: the loan's flag says so, not the name.
  if (row >= 0 && !grid_->item(row, 0)->data(kReturnedRole).toBool()) {
    ui::message_box(QStringLiteral("该资产没有归还，不能被删除！"), ui::Buttons::Ok,
                    ui::Icon::Information, kInfo);
    return;
  }
  // The flag test above skips row -1, where there is no item to read.
  if (row < 0) {
    ui::message_box(QStringLiteral("请选中要操作的借出记录！"), ui::Buttons::Ok,
                    ui::Icon::Information, kInfo);
    return;
  }
  if (ui::message_box(QStringLiteral("你确定删除编号【") + cell(row, 1) + QStringLiteral("】的【") +
                          cell(row, 2) + QStringLiteral("】的归还记录吗？"),
                      ui::Buttons::OkCancel, ui::Icon::Question, kInfo) != ui::Answer::Ok)
    return;
  QString error;
  if (!undo_loan_return(grid_->item(row, 0)->data(kIdRole).toInt(), &error))
    ui::message_box(QStringLiteral("撤消失败！\r\n") + error, ui::Buttons::Ok,
                    ui::Icon::Information, kInfo);
  // Goes back to the full list: under 显示归还 the loan just undone would no longer match the filter.
  load_loan_query_grid(list_sql(QString()));
}

void LoanListWindow::print_voucher() {
  const int row = current_data_row();
  if (row < 0) {
    ui::message_box(QStringLiteral("请选中要操作的借出记录！"), ui::Buttons::Ok,
                    ui::Icon::Information, kInfo);
    return;
  }
  // The order follows the voucher's fields, not the grid: lending date, number, name, quantity,
  // lender, borrower, lending department, borrowing department, approver, due date, remarks.
  // Moving a grid column means changing the numbers here.
  fill_loan_voucher_request({cell(row, 6), cell(row, 1), cell(row, 2), cell(row, 12),
                             cell(row, 8), cell(row, 13), cell(row, 7), cell(row, 11),
                             cell(row, 9), cell(row, 10), cell(row, 16)});
  open_report_manager(this);
}

void LoanListWindow::print_list() {
  // Passes the SQL behind the grid, so the printed list has the filter now shown.
  movements::request_list_print("GDZCJC", shown_sql_);
  open_report_manager(this);
}
