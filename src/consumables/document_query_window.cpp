/*
 * Queries the stock document headers of a period into a grid and opens the chosen one. The
 * constructor builds the criteria and connects the buttons; run_document_query turns the criteria
 * into SQL and fills the grid through the application's scratch recordset. Each row carries its
 * kind code in a hidden column, which open_document_of_query_row hands on together with the
 * document number.
 */
#include "consumables/document_query_window.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "consumables/stock_document_opener.h"
#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "movements/movement_forms.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// Indexed by the 类别 code of 进销主表, 0 to 3, so the order must not change. The same names fill the
// kind box and the grid's fourth column.
const char* const kKindNames[] = {"入库单", "领用单", "盘盈单", "盘亏单"};

QString or_dashes(const QString& text) { return text.isEmpty() ? QStringLiteral("--") : text; }

}  // namespace

DocumentQueryWindow::DocumentQueryWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(u8("单据查询"));
  resize(900, 520);
  auto* column = new QVBoxLayout(this);
  auto* criteria = new QHBoxLayout;
  start_ = movements::make_date_box(this, kStartDate);
  end_ = movements::make_date_box(this, kEndDate);
  const QDate today = QDate::currentDate();
  // The period starts on the first of the current month: opened on 17 March, it begins on 1 March.
  start_->setDate(QDate(today.year(), today.month(), 1));
  kind_ = ui::make<QComboBox>(this, kKindCombo);
  // The item data, not the index, is what the query reads: -1 means no restriction, while 盘盈单
  // stands at index 3 but carries code 2.
  kind_->addItem(u8("不限"), -1);
  for (int k = 0; k < 4; ++k) kind_->addItem(u8(kKindNames[k]), k);
  kind_->setCurrentIndex(0);
  auto* run = ui::make<QPushButton>(this, kRunButton, u8("开始统计"));
  auto* open = ui::make<QPushButton>(this, kOpenButton, u8("查看单据"));
  auto* leave = ui::make<QPushButton>(this, kLeaveButton, u8("离开"));
  criteria->addWidget(ui::make<QLabel>(this, "标签1", u8("查询期间：")));
  criteria->addWidget(start_);
  criteria->addWidget(ui::make<QLabel>(this, "标签2", u8("到")));
  criteria->addWidget(end_);
  criteria->addWidget(ui::make<QLabel>(this, "标签3", u8("单据类别：")));
  criteria->addWidget(kind_);
  criteria->addStretch(1);
  for (QPushButton* b : {run, open, leave}) {
    // In a QDialog a push button is auto-default unless told otherwise, and Enter in a date box
    // could then press it.
    b->setAutoDefault(false);
    criteria->addWidget(b);
  }
  column->addLayout(criteria);

  grid_ = movements::make_list_grid(this, kGrid);
  grid_->setColumnCount(9);
  grid_->setHorizontalHeaderLabels({QString(), u8("日期"), u8("单号"), u8("类别"), u8("供货单位"),
                                    u8("领用部门"), u8("领用人"), u8("操作员"), u8("备注")});
  // Column 0 has no text; it exists to hold the kind code of the row under Qt::UserRole.
  grid_->setColumnHidden(0, true);
  grid_->horizontalHeader()->setStretchLastSection(true);
  // A document number whole: prefix, hyphen, eight date digits and the serial.
  grid_->setColumnWidth(2, grid_->fontMetrics().horizontalAdvance(QStringLiteral("PKD-202612319999")));
  column->addWidget(grid_, 1);
  column->addWidget(ui::make<QStatusBar>(this, "状态条1"));

  connect(run, &QPushButton::clicked, this, &DocumentQueryWindow::run_document_query);
  connect(open, &QPushButton::clicked, this, &DocumentQueryWindow::open_document_of_query_row);
  connect(grid_, &QTableWidget::cellDoubleClicked, this,
          &DocumentQueryWindow::open_document_of_query_row);
  connect(leave, &QPushButton::clicked, this, &QDialog::reject);
}

DocumentQueryWindow::~DocumentQueryWindow() = default;

void DocumentQueryWindow::run_document_query() {
  const int kind = kind_->currentData().toInt();
  // The dates go in as #...# literals, and between takes in both end dates. With kind 1 the
  // condition " and 类别=1" follows; with -1 none is added.
  QString sql = QStringLiteral("select * from 进销主表 where 日期 between #") +
                format_date_ymd(start_->date()) + QStringLiteral("# and #") +
                format_date_ymd(end_->date()) + u'#';
  if (kind >= 0 && kind <= 3) sql += QStringLiteral(" and 类别=") + QString::number(kind);
  sql += QStringLiteral(" order by 日期");
  db::Recordset* rs = database_handles().scratch_recordset;
  grid_->setUpdatesEnabled(false);
  // The old rows go before the query is opened, so a failed query leaves an empty grid and not the
  // result of earlier criteria.
  grid_->setRowCount(0);
  if (rs && open_checked(*rs, sql)) {
    grid_->setRowCount(rs->recordCount());
    // The row bound keeps the loop within the rows just allocated, even if the recordset yields
    // more than recordCount announced.
    for (int row = 0; !rs->eof() && row < grid_->rowCount(); rs->moveNext(), ++row) {
      const qint64 k = rs->integer(u8("类别"));
      const QString texts[] = {
          QString(),
          format_date_ymd(rs->date(u8("日期"))),
          rs->text(u8("单号")),
          k >= 0 && k <= 3 ? u8(kKindNames[k]) : QString(),
          or_dashes(rs->text(u8("供货单位"))),
          or_dashes(rs->text(u8("领用部门"))),
          or_dashes(rs->text(u8("领用人"))),
          rs->text(u8("操作员")),
          rs->text(u8("备注")),
      };
      // setItem hands the item to the table, which deletes it. Column 0 must have its item before
      // the code can be stored on it.
      for (int c = 0; c < 9; ++c) grid_->setItem(row, c, new QTableWidgetItem(texts[c]));
      grid_->item(row, 0)->setData(Qt::UserRole, k);
    }
    rs->close();
  }
  grid_->setUpdatesEnabled(true);
}

// Serves both the button and the double click; the cell position sent by the signal is dropped and
// the current row used. Without a current row or a document number nothing happens.
void DocumentQueryWindow::open_document_of_query_row() {
  const int row = grid_->currentRow();
  if (row < 0) return;
  const QTableWidgetItem* number = grid_->item(row, 2);
  if (!number || number->text().isEmpty()) return;
  open_stock_document(grid_->item(row, 0)->data(Qt::UserRole).toInt(), number->text(), this);
}
