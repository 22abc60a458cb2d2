/*
 * Lists the loans still open and registers their return singly, by ticks or by scanned number. The
 * mode combo steers everything: it decides whether rows carry ticks, whether the number box
 * accepts input and which path return_loaned_assets takes. load_open_loans_grid fills the grid and
 * hides each loan's ID in column 0, from where row_id hands it to return_loan. Changes of the
 * current row and clicks copy row data into the boxes above. The mode is read from the settings
 * file on opening and written back on destruction.
 */
#include "movements/asset_return_window.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/command_table.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "core/notice_popup_window.h"
#include "movements/loan_query_window.h"
#include "movements/loan_records.h"
#include "platform/db/recordset.h"
#include "platform/text/ini.h"
#include "platform/text/values.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/run_directory.h"
#include "platform/ui/windows.h"

namespace {

// The loan's ID is kept on the item of column 0, where it is not displayed; the rows need it
// because one asset number can have several open loans.
constexpr int kIdRole = Qt::UserRole;

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

QString settings_path() {
  return ui::run_path(u8(AssetReturnWindow::kSettingsFile));
}

const QString kInfo = QStringLiteral("信息提示");

}  // namespace


AssetReturnWindow::AssetReturnWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("固定资产归还"));
  resize(900, 560);
  auto* top = new QVBoxLayout(this);
  auto* group = ui::make<QGroupBox>(this, "分组框1");
  auto* form = new QGridLayout(group);
  returner_ = ui::make<QComboBox>(group, kReturner);
  returner_->setEditable(true);
  mode_ = ui::make<QComboBox>(group, kMode);
  mode_->addItems({u8("单项归还"), u8("批量归还"), u8("扫码归还")});
  date_ = ui::make<QDateEdit>(group, kReturnDate);
  date_->setCalendarPopup(true);
  date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  date_->setDate(QDate::currentDate());
  form->addWidget(new QLabel(QStringLiteral("归还人："), group), 0, 0);
  form->addWidget(returner_, 0, 1);
  form->addWidget(new QLabel(QStringLiteral("归还日期："), group), 0, 2);
  form->addWidget(date_, 0, 3);
  form->addWidget(new QLabel(QStringLiteral("归还方式："), group), 0, 4);
  form->addWidget(mode_, 0, 5);
  auto* info = ui::make<QGroupBox>(group, "资产信息", QStringLiteral("资产信息"));
  auto* info_row = new QHBoxLayout(info);
  number_ = ui::make<QLineEdit>(info, kNumberBox);
  name_ = ui::make<QLineEdit>(info, kNameBox);
  spec_ = ui::make<QLineEdit>(info, kSpecBox);
  name_->setReadOnly(true);
  spec_->setReadOnly(true);
  info_row->addWidget(new QLabel(QStringLiteral("资产编号："), info));
  info_row->addWidget(number_);
  info_row->addWidget(new QLabel(QStringLiteral("资产名称："), info));
  info_row->addWidget(name_);
  info_row->addWidget(new QLabel(QStringLiteral("规格型号："), info));
  info_row->addWidget(spec_);
  form->addWidget(info, 1, 0, 1, 6);
  auto* ok = ui::make<QPushButton>(group, kReturnButton, QStringLiteral("归还(&O)"));
  auto* query = ui::make<QPushButton>(group, kQueryButton, QStringLiteral("查询(&F)"));
  auto* close = ui::make<QPushButton>(group, kCloseButton, QStringLiteral("离开(&C)"));
  // Enter in the number box is the scan signal and must not press a button as well.
  for (QPushButton* b : {ok, query, close}) b->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(query);
  buttons->addWidget(close);
  form->addLayout(buttons, 2, 0, 1, 6);
  top->addWidget(group);

  grid_ = ui::make<QTableWidget>(this, kGrid);
  grid_->setColumnCount(13);
  grid_->setHorizontalHeaderLabels({QString(), u8("资产编号"), u8("资产名称"), u8("规格型号"),
                                    u8("借出日期"), u8("借出部门"), u8("借出人"), u8("批准人"),
                                    u8("拟还日期"), u8("借用部门"), u8("借用人"), u8("借用数量"),
                                    u8("备注")});
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->setDefaultSectionSize(19);
  grid_->verticalHeader()->hide();
  top->addWidget(grid_, 1);
  auto* hint = ui::make<QLabel>(
      this, "标签4", QStringLiteral("提示：在列表中选择已借出固定资产，进出归还登记。查询可以快速定位数据。"));
  top->addWidget(hint);

  // Follows keyboard moves, clicks and selection by code alike; scan_number depends on the last.
  connect(grid_, &QTableWidget::currentCellChanged, this,
          [this](int row, int, int, int) { row_changed(row); });
  connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) { row_clicked(row); });
  connect(number_, &QLineEdit::returnPressed, this, &AssetReturnWindow::scan_number);
  // activated comes only from a choice by the user, so the setCurrentIndex calls in set_mode and
  // below do not run set_mode again.
  connect(mode_, &QComboBox::activated, this, &AssetReturnWindow::set_mode);
  connect(ok, &QPushButton::clicked, this, &AssetReturnWindow::return_loaned_assets);
  connect(query, &QPushButton::clicked, this, [this] {
    LoanQueryWindow w(this);
    ui::open_modal(&w);
  });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  // This load runs while the combo is still at its first entry, 单项归还, so the rows start without
  // ticks; the layout for the stored mode is applied afterwards.
  load_open_loans_grid(open_loans_sql());
  const int stored = int(text::to_number(
      text::ini_read(settings_path(), u8(kSettingsSection), u8(kSettingsKey), QStringLiteral("0"))));
  // Only 0 to 2 are entries of the combo: a stored 1 opens in 批量归还, while 7 or -1 falls back to 0.
  mode_->setCurrentIndex(stored >= 0 && stored <= 2 ? stored : 0);
  apply_mode_layout(mode_->currentIndex());
  // Set directly and not through set_mode, which in scan mode would ask for the returner before
  // the window is even shown.
  number_->setReadOnly(mode_->currentIndex() != kScan);
}

// Every way of closing ends here, so the mode is remembered even when nothing was returned. A
// failed write is reported and otherwise ignored.
AssetReturnWindow::~AssetReturnWindow() {
  if (!text::ini_write(settings_path(), u8(kSettingsSection), u8(kSettingsKey),
                       QString::number(mode_->currentIndex())))
    report_database_error(QStringLiteral("无法写入 ") + settings_path());
}

// Ends inside the where clause, so callers can append " and ..." as scan_number does. The join
// takes 规格型号 from 固定资产 and leaves out loans whose asset number has no row there.
QString AssetReturnWindow::open_loans_sql() {
  return QStringLiteral(
      "select a.ID,a.资产编号,a.资产名称,b.规格型号,a.借出日期,a.借出部门,a.借出人,a.批准人,"
      "a.拟还日期,a.借用部门,a.借用数量,a.借用人,a.是否归还,a.归还日期,a.归还人,a.备注 from "
      "资产借出 as a,固定资产 as b  where a.资产编号=b.资产编号 and 是否归还=0");
}

// Replaces all rows with the result of `sql`, which must deliver ID and the twelve named fields.
// Ticks are lost on each load.
void AssetReturnWindow::load_open_loans_grid(const QString& sql) {
  // Emptied before the query, so after a failure the grid shows no outdated loans. It also makes
  // the current row invalid, which row_changed has to tolerate.
  grid_->setRowCount(0);
  db::Recordset rs(database_handles().connection);
  if (!open_checked(rs, sql)) return;
  const bool ticks = mode_->currentIndex() == kBatch;
  // The rows are created up front from the record count, since setItem needs an existing row.
  grid_->setRowCount(rs.recordCount());
  const char* fields[] = {"资产编号", "资产名称", "规格型号", "借出日期", "借出部门", "借出人",
                          "批准人",   "拟还日期", "借用部门", "借用人",   "借用数量", "备注"};
  for (int r = 0; !rs.eof(); rs.moveNext(), ++r) {
    auto* mark = new QTableWidgetItem;
    mark->setData(kIdRole, int(rs.dbl(u8("ID"))));
    // Without the selectable flag the marker cell only carries the ID and, in batch mode, the
    // tick.
    mark->setFlags(ticks ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsEnabled);
    if (ticks) mark->setCheckState(Qt::Unchecked);
    grid_->setItem(r, 0, mark);
    // Column c shows fields[c - 1], so column 1 is 资产编号 and column 12 is 备注. The other methods
    // address cells by these numbers, so a moved field changes what they read.
    for (int c = 1; c <= 12; ++c) {
      const QString name = u8(fields[c - 1]);
      QString text;
      // Columns 4 and 8 are the two dates, and column 11 is the quantity cut to a whole number:
      // 3.0 shows as "3".
      if (c == 4 || c == 8) text = format_date_ymd(rs.date(name));
      else if (c == 11) text = QString::number(qint64(rs.dbl(name)));
      else text = rs.text(name);
      auto* item = new QTableWidgetItem(text);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      grid_->setItem(r, c, item);
    }
  }
  grid_->resizeColumnsToContents();
  apply_mode_layout(mode_->currentIndex());
}

// Brings heading, marker cells and width of column 0 in line with the mode, for rows already
// loaded. It neither reads the database nor changes the combo.
void AssetReturnWindow::apply_mode_layout(int mode) {
  auto* header = new QTableWidgetItem(mode == kBatch ? u8("选择") : QString());
  grid_->setHorizontalHeaderItem(0, header);
  for (int r = 0; r < grid_->rowCount(); ++r) {
    QTableWidgetItem* mark = grid_->item(r, 0);
    if (!mark) continue;
    if (mode == kBatch) {
      mark->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      // Only cells without a check state get an empty tick, so ticks already set survive a
      // repeated call.
      if (mark->data(Qt::CheckStateRole).isNull()) mark->setCheckState(Qt::Unchecked);
    } else {
      mark->setFlags(Qt::ItemIsEnabled);
      // A null check state removes the box altogether; Qt::Unchecked would still draw an empty
      // one.
      mark->setData(Qt::CheckStateRole, QVariant());
    }
  }
  if (mode == kBatch) grid_->resizeColumnToContents(0);
  else grid_->setColumnWidth(0, 12);
}

// Scanning asks for a returner first, because a scanned number leads straight to the return.
// Outside scan mode the number box only displays the selected row.
void AssetReturnWindow::set_mode(int mode) {
  mode_->setCurrentIndex(mode);
  apply_mode_layout(mode);
  if (mode != kScan) {
    number_->setReadOnly(true);
    return;
  }
  // A returner made of blanks counts as missing.
  if (!returner_->currentText().trimmed().isEmpty()) {
    number_->setReadOnly(false);
    number_->setFocus();
    return;
  }
  ui::message_box(QStringLiteral("请先设置好归还人和归还日期。"), ui::Buttons::Ok,
                  ui::Icon::Information);
  returner_->setFocus();
}

void AssetReturnWindow::row_changed(int row) {
  // Row -1 arrives whenever the grid is emptied, for example at the start of a reload.
  if (row < 0 || row >= grid_->rowCount()) return;
  number_->setText(grid_->item(row, 1)->text());
  name_->setText(grid_->item(row, 2)->text());
  // Column 9 is the borrowing department, so the returners offered are the staff of the department
  // that holds the asset.
  fill_combo_from_table(this, returner_, u8("员工"), u8("姓名"),
                        QStringLiteral("部门名称=") + quote_sql_text(grid_->item(row, 9)->text()),
                        true);
}

void AssetReturnWindow::row_clicked(int row) {
  if (row < 0 || row >= grid_->rowCount()) return;
  number_->setText(grid_->item(row, 1)->text());
  name_->setText(grid_->item(row, 2)->text());
  spec_->setText(grid_->item(row, 3)->text());
  // Column 10 is the borrower, proposed as returner. The click is reported after the change of the
  // current cell, so this text is set after row_changed has refilled the list.
  returner_->setEditText(grid_->item(row, 10)->text());
}

// Must be read while the row still exists; removing the row or reloading the grid deletes the item
// that holds the ID.
int AssetReturnWindow::row_id(int row) const {
  return grid_->item(row, 0)->data(kIdRole).toInt();
}

// Runs on Enter in the number box. It narrows the grid to the open loans of that number and goes
// on to the return only when there is exactly one.
void AssetReturnWindow::scan_number() {
  name_->clear();
  spec_->clear();
  // Kept as a copy, because selecting the row below runs row_changed, which writes into the same
  // box.
  const QString number = number_->text();
  load_open_loans_grid(open_loans_sql() + QStringLiteral(" and a.资产编号=") +
                       quote_sql_text(number));
  // With no match the grid stays empty; with several the operator sees them all and nothing is
  // returned automatically.
  if (grid_->rowCount() != 1) return;
  name_->setText(grid_->item(0, 2)->text());
  spec_->setText(grid_->item(0, 3)->text());
  // Makes row 0 current, which return_loaned_assets requires in scan mode, and triggers
  // row_changed at once.
  grid_->setCurrentCell(0, 1);
  number_->setText(number);
  return_loaned_assets();
}

void AssetReturnWindow::return_loaned_assets() {
  switch (mode_->currentIndex()) {
    case kSingle: return return_single(false);
    case kScan:
      // In scan mode only the first row is accepted, the one scan_number selects; any other
      // current row does nothing.
      if (grid_->currentRow() == 0) return_single(true);
      return;
    case kBatch: return return_ticked();
  }
}

// Returns the loan of the current row after a confirmation. `scan` changes only the ending: a
// message to confirm for a single return, a passing notice and a ready number box for a scan.
void AssetReturnWindow::return_single(bool scan) {
  const int row = grid_->currentRow();
  if (row < 0 || row >= grid_->rowCount()) {
    ui::message_box(QStringLiteral("没有借出记录被选中！"), ui::Buttons::Ok, ui::Icon::Information,
                    kInfo);
    return;
  }
  // Copied before removeRow, which moves the current row and so lets row_changed overwrite the
  // box; the notice at the end still names the returned asset.
  const QString number = number_->text();
  const QString returner = returner_->currentText();
  const QDate day = date_->date();
  if (ui::message_box(QStringLiteral("资产编号为【") + number + QStringLiteral("】的【") +
                          name_->text() + QStringLiteral("】\r\n由") + returner +
                          format_date_ymd(day) + QStringLiteral("归还,确定吗？"),
                      ui::Buttons::OkCancel, ui::Icon::Question, kInfo) != ui::Answer::Ok)
    return;
  QString error;
  if (!return_loan(row_id(row), day, returner, &error)) {
    ui::message_box(QStringLiteral("归还失败！\r\n") + error, ui::Buttons::Ok,
                    ui::Icon::Information, kInfo);
    return;
  }
  // Done only after return_loan succeeded, so a failed return leaves its row in place.
  grid_->removeRow(row);
  if (!scan) {
    ui::message_box(QStringLiteral("登记成功！"), ui::Buttons::Ok, ui::Icon::Information, kInfo);
    return;
  }
  // With the old number selected, the next scan replaces it without any clearing.
  number_->selectAll();
  number_->setFocus();
  show_notice(QStringLiteral("信息：资产【") + number + QStringLiteral("】成功归还登记！"));
}

// Returns all ticked loans with the same date and returner, and without asking for confirmation.
void AssetReturnWindow::return_ticked() {
  // The IDs are collected first; the current row plays no part, only the ticks.
  QList<int> ids;
  for (int r = 0; r < grid_->rowCount(); ++r)
    if (grid_->item(r, 0)->checkState() == Qt::Checked) ids << row_id(r);
  if (ids.isEmpty()) {
    ui::message_box(QStringLiteral("没有选择要归还的记录！"), ui::Buttons::Ok,
                    ui::Icon::Information, QStringLiteral("提示"));
    return;
  }
  // Each loan is returned on its own, and a failure does not stop the rest: of 5 ticked loans with
  // 2 failures, 3 are registered and the message gives 2 with the last reason.
  int failed = 0;
  QString last_error;
  for (int id : ids)
    if (!return_loan(id, date_->date(), returner_->currentText(), &last_error)) ++failed;
  // Loans that are still open come back from the database unticked, so the operator can tick them
  // and try again.
  load_open_loans_grid(open_loans_sql());
  if (failed > 0)
    ui::message_box(QStringLiteral("有") + QString::number(failed) +
                        QStringLiteral("条借出记录没有归还成功！\r\n") + last_error,
                    ui::Buttons::Ok, ui::Icon::Information, kInfo);
}
