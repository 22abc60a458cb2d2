/*
 * Runs a stock document window of any of the four kinds: browsing stored documents, entering or
 * changing one, and passing it to the posting functions. The first show loads the ids into
 * documents_, and current_ points at the one displayed; commands reach their methods through
 * run_command. The toolbar's tag holds the state, and backup_ holds the lines as stored while
 * lines_ is edited, with removed_ collecting stored lines taken out. Saving gathers the controls
 * into a stock::Document and afterwards reloads the list. While code fills the grid, filling_ must
 * be true to keep on_cell_changed from reacting.
 */
#include "consumables/stock_document_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "consumables/ellipsis_delegate.h"
#include "movements/movement_forms.h"
#include "consumables/item_picker_window.h"
#include "consumables/stock_numbers.h"
#include "consumables/stock_posting.h"
#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "core/notice_popup_window.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/format.h"
#include "platform/text/values.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "register/department_drop_down.h"
#include "reporting/print_request.h"
#include "reporting/report_manager_window.h"

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// What sets the kinds apart beyond their party fields. Code that touches total_ must respect
// has_total, since the label is not created without it.
struct KindInfo {
  const char* title;
  const char* prefix;
  const char* template_code;
  bool number_box_follows_state;  // disabled while browsing (stock-in, surplus)
  bool has_total;
};

const KindInfo& info(stock::Kind kind) {
  // Indexed by the value of stock::Kind, so the rows must keep the order of that enum: Issue is 1
  // and finds the CKD row.
  static const KindInfo kinds[] = {
      {"入库登记", "RKD", "JXCRKD", true, true},
      {"领用登记", "CKD", "JXCCKD", false, true},
      {"盘盈登记", "PYD", "JXCPYD", true, false},
      {"盘亏登记", "PKD", "JXCPKD", false, true},
  };
  return kinds[static_cast<int>(kind)];
}

// These two lists decide which commands are enabled in each mode. The captions must match those in
// kCommands exactly, since they are the keys of actions_. 退出 is in both.
QStringList browsing_commands() {
  return {u8("新单"), u8("修改"), u8("删除"), u8("首条"), u8("前条"),
          u8("后条"), u8("末条"), u8("打印"), u8("退出")};
}

QStringList editing_commands() { return {u8("保存"), u8("取消"), u8("增行"), u8("删行"), u8("退出")}; }

// The picture on 画板1: a box with the goods going in or coming out.
QPixmap kind_picture(bool inbound) {
  QPixmap pixmap(48, 48);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(90, 70, 40), 2));
  p.setBrush(QColor(222, 184, 135));
  p.drawRect(8, 24, 32, 20);
  p.drawLine(8, 24, 24, 30);
  p.drawLine(40, 24, 24, 30);
  const QColor arrow = inbound ? QColor(30, 140, 60) : QColor(200, 80, 30);
  p.setPen(QPen(arrow, 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(24, 4, 24, 20);
  // Inbound, the tip at 22 lies below the barbs at 14, so the arrow points down into the box;
  // outbound, 2 lies above 10 and it points up and out.
  const int tip = inbound ? 22 : 2;
  const int back = inbound ? 14 : 10;
  p.drawLine(24, tip, 17, back);
  p.drawLine(24, tip, 31, back);
  return pixmap;
}

QString cell(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? item->text() : QString();
}

// The id of a stored line travels as user data on the item in column 0. A row without that item or
// that data gives 0, which marks a line added in the window.
qint64 row_id(const QTableWidget* grid, int row) {
  const QTableWidgetItem* item = grid->item(row, 0);
  return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

}  // namespace

StockDocumentWindow::StockDocumentWindow(stock::Kind kind, QWidget* parent)
    : QDialog(parent), kind_(kind) {
  setWindowTitle(u8(info(kind).title));
  resize(820, 560);
  // The order matters: build_commands creates the layout that the other two fetch with layout(),
  // and the header must stand above the grid.
  build_commands();
  build_header();
  build_grids();
  setMouseTracking(true);
  // Runs after all controls are built, since findChildren sees only those that exist. Mouse
  // tracking makes moves arrive without a pressed button, which eventFilter needs to hide the
  // department drop-down. The drop-down and its own children are left out, so that moving within
  // it does not close it.
  for (QWidget* w : findChildren<QWidget*>()) {
    if (tree_ && (w == tree_ || tree_->isAncestorOf(w))) continue;
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
  set_browsing_commands(true);
}

StockDocumentWindow::~StockDocumentWindow() = default;

void StockDocumentWindow::build_commands() {
  auto* layout = new QVBoxLayout(this);
  auto* menu_bar = new QMenuBar(this);
  layout->setMenuBar(menu_bar);
  QMenu* file = menu_bar->addMenu(u8("文件(&F)"));
  toolbar_ = ui::make<QToolBar>(this, kToolbar);
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const char* caption : kCommands) {
    // A null caption in kCommands stands for a separator in both the toolbar and the menu.
    if (!caption) {
      toolbar_->addSeparator();
      file->addSeparator();
      continue;
    }
    const QString text = u8(caption);
    // Toolbar and menu share one action per caption, so enabling or disabling it in
    // set_browsing_commands changes both at once.
    auto* action = new QAction(text, this);
    action->setObjectName(text);
    connect(action, &QAction::triggered, this, [this, text] { run_command(text); });
    toolbar_->addAction(action);
    file->addAction(action);
    actions_.insert(text, action);
  }
  layout->addWidget(toolbar_);
}

void StockDocumentWindow::build_header() {
  auto* top = new QHBoxLayout;
  auto* picture = ui::make<QLabel>(this, kPicture);
  picture->setPixmap(kind_picture(stock::is_inbound(kind_)));
  auto* title = ui::make<QLabel>(this, kTitleLabel, u8(info(kind_).title));
  QFont big = title->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  title->setFont(big);
  top->addWidget(picture);
  top->addWidget(title, 1, Qt::AlignCenter);
  static_cast<QVBoxLayout*>(layout())->addLayout(top);

  auto* grid = new QGridLayout;
  number_ = ui::make<QLineEdit>(this, kNumberBox);
  date_ = ui::make<QDateEdit>(this, kDateBox);
  date_->setCalendarPopup(true);
  date_->setDisplayFormat(QStringLiteral("yyyy-M-d"));
  date_->setDate(QDate::currentDate());
  remark_ = ui::make<QLineEdit>(this, kRemarkBox);
  grid->addWidget(new QLabel(u8("单号："), this), 0, 0);
  grid->addWidget(number_, 0, 1);
  grid->addWidget(new QLabel(u8("日期："), this), 0, 2);
  grid->addWidget(date_, 0, 3);
  build_party(grid);
  grid->addWidget(new QLabel(u8("备注："), this), 2, 0);
  grid->addWidget(remark_, 2, 1, 1, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  static_cast<QVBoxLayout*>(layout())->addLayout(grid);
}

// Creates only the controls that the kind uses and leaves the other pointers null; filling,
// clearing and reading the document test them for that reason. Inbound kinds have a supplier, a
// loss has a department combo box, and a requisition has a text box with a drop-down tree.
void StockDocumentWindow::build_party(QGridLayout* grid) {
  if (stock::is_inbound(kind_)) {
    supplier_ = ui::make<QLineEdit>(this, kSupplierBox);
    grid->addWidget(new QLabel(u8("供货单位："), this), 1, 0);
    grid->addWidget(supplier_, 1, 1, 1, 3);
    return;
  }
  recipient_ = ui::make<QComboBox>(this, kRecipientBox);
  recipient_->setEditable(true);
  grid->addWidget(new QLabel(u8("领用部门："), this), 1, 0);
  grid->addWidget(new QLabel(u8("领用人："), this), 1, 2);
  grid->addWidget(recipient_, 1, 3);
  if (kind_ == stock::Kind::Loss) {
    loss_department_ = ui::make<QComboBox>(this, kDepartmentBox);
    loss_department_->setEditable(true);
    grid->addWidget(loss_department_, 1, 1);
    // textActivated comes only from a choice by the user, so setting the department text while
    // browsing does not refill the recipients.
    connect(loss_department_, &QComboBox::textActivated, this,
            [this](const QString& text) { refill_recipients(text); });
    return;
  }
  issue_department_ = ui::make<QLineEdit>(this, kDepartmentBox);
  auto* pick = ui::make<QPushButton>(this, kDepartmentButton, u8("选"));
  pick->setAutoDefault(false);
  pick->setFixedWidth(32);
  auto* row = new QHBoxLayout;
  row->addWidget(issue_department_, 1);
  row->addWidget(pick);
  grid->addLayout(row, 1, 1);
  // Choosing a department in the tree writes its path into the box and reloads the recipients with
  // that same path.
  tree_ = make_department_drop_down(this, kDepartmentTree, issue_department_, pick,
                                    [this](const QString& path) {
                                      issue_department_->setText(path);
                                      refill_recipients(path);
                                    });
}

void StockDocumentWindow::build_grids() {
  lines_ = ui::make<QTableWidget>(this, kLinesGrid);
  // The hidden grid has the same columns as the visible one, so the column constants and
  // fill_grid_row work for both. Its cellChanged is not connected, so filling it triggers no
  // calculation.
  backup_ = ui::make<QTableWidget>(this, kBackupGrid);
  backup_->hide();
  const QStringList headers{u8("编号"), u8("品名"), u8("规格"), u8("单位"),
                            u8("数量"), u8("单价"), u8("金额")};
  const int widths[] = {1200, 1400, 1600, 800, 800, 1000, 1000};
  for (QTableWidget* g : {lines_, backup_}) {
    g->setColumnCount(7);
    g->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < 7; ++c) g->setColumnWidth(c, movements::twips(widths[c]));
  }
  lines_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  // The spare width goes to the texts that run long, not to the amount.
  lines_->horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
  lines_->horizontalHeader()->setSectionResizeMode(kSpecColumn, QHeaderView::Stretch);
  lines_->setSelectionBehavior(QAbstractItemView::SelectItems);
  lines_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  // The ellipsis in the code, name, specification and unit columns opens the item picker through
  // add_line. The row is ignored, because the picker adds or raises a line by its code.
  auto* ellipsis = new EllipsisDelegate(lines_, [this](int) { add_line(); });
  for (int c = kCodeColumn; c <= kUnitColumn; ++c) lines_->setItemDelegateForColumn(c, ellipsis);
  connect(lines_, &QTableWidget::cellChanged, this, &StockDocumentWindow::on_cell_changed);
  auto* column = static_cast<QVBoxLayout*>(layout());
  column->addWidget(lines_, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(u8("操作员："), this));
  operator_ = ui::make<QLabel>(this, kOperatorLabel);
  bottom->addWidget(operator_);
  bottom->addStretch(1);
  // Without a total the label stays null; a surplus is the kind concerned.
  if (info(kind_).has_total) {
    bottom->addWidget(new QLabel(u8("合计"), this));
    total_ = ui::make<QLabel>(this, kTotalLabel, u8("0.00"));
    total_->setMinimumWidth(120);
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total_->setFrameShape(QFrame::StyledPanel);
    bottom->addWidget(total_);
  }
  column->addLayout(bottom);
}

// ---- state and commands ----

QString StockDocumentWindow::state() const { return ui::tag(toolbar_); }

// The values are "0" for a new or empty document, "1" for one being changed, and the document's id
// while it is browsed. save_document chooses between inserting and updating by this text.
void StockDocumentWindow::set_state(const QString& state) { ui::set_tag(toolbar_, state); }

QAction* StockDocumentWindow::command(const QString& caption) const {
  return actions_.value(caption);
}

// Switches the commands only. The state text and the number box are set by the callers.
void StockDocumentWindow::set_browsing_commands(bool browsing) {
  const QStringList on = browsing ? browsing_commands() : editing_commands();
  for (auto it = actions_.begin(); it != actions_.end(); ++it)
    it.value()->setEnabled(on.contains(it.key()));
}

// The enabled state of 保存 serves as the sign that a document is being entered or changed. The item
// picker asks this before it delivers a pick.
bool StockDocumentWindow::accepts_lines() const {
  const QAction* save = command(u8("保存"));
  return save && save->isEnabled();
}

void StockDocumentWindow::run_command(const QString& caption) {
  QAction* action = command(caption);
  // The check is repeated here because the method takes any caption, not just one from an action
  // that can be clicked.
  if (!action || !action->isEnabled()) return;
  static const QHash<QString, void (StockDocumentWindow::*)()> handlers = {
      {u8("新单"), &StockDocumentWindow::new_document},
      {u8("修改"), &StockDocumentWindow::modify_document},
      {u8("保存"), &StockDocumentWindow::save_document},
      {u8("取消"), &StockDocumentWindow::cancel_changes},
      {u8("删除"), &StockDocumentWindow::delete_document},
      {u8("增行"), &StockDocumentWindow::add_line},
      {u8("删行"), &StockDocumentWindow::remove_line},
      {u8("打印"), &StockDocumentWindow::print_document},
      {u8("退出"), &StockDocumentWindow::end_window},
  };
  // The four moves share one method with an argument, so they stay outside the table of handlers.
  // A caption found in neither does nothing, since value() then yields a null pointer.
  if (caption == u8("首条")) return browse(-2);
  if (caption == u8("前条")) return browse(-1);
  if (caption == u8("后条")) return browse(1);
  if (caption == u8("末条")) return browse(2);
  if (auto handler = handlers.value(caption)) (this->*handler)();
}

// ---- opening and showing ----

void StockDocumentWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Loading waits for the first show and not the constructor, because the opener sets the window's
  // tag in between. A later show of the same window keeps the list it has.
  if (!opened_) open_document_list();
}

void StockDocumentWindow::open_document_list() {
  opened_ = true;
  documents_.clear();
  db::Recordset rs(database_handles().connection);
  QString sql = QStringLiteral("select id from 进销主表 where 类别=") +
                QString::number(static_cast<int>(kind_));
  // A number in the window's tag limits the list to the documents of that number; an empty tag
  // lists every document of the kind.
  const QString number = ui::tag(this);
  if (!number.isEmpty()) sql += QStringLiteral(" and 单号=") + quote_sql_text(number);
  if (open_checked(rs, sql + QStringLiteral(" order by id asc")))
    for (; !rs.eof(); rs.moveNext()) documents_.append(rs.integer(0));
  rs.close();
  // Starts on the last document, the one with the highest id. An empty list gives -1, which
  // show_current_document turns into an empty document.
  current_ = documents_.size() - 1;
  removed_.clear();
  set_browsing_commands(true);
  if (info(kind_).number_box_follows_state) number_->setEnabled(false);
  // The departments are loaded again with each list, so a reload after saving also picks up
  // changes to them.
  if (tree_) load_department_drop_down(tree_);
  if (loss_department_)
    fill_combo_from_table(this, loss_department_, u8("部门"), u8("部门"), u8("上级=0"), true);
  show_current_document();
}

void StockDocumentWindow::show_empty_document() {
  // Guards the clearing of the grid and must be reset on the way out, or later edits would no
  // longer be calculated.
  filling_ = true;
  shown_number_.clear();
  number_->clear();
  remark_->clear();
  operator_->clear();
  if (supplier_) supplier_->clear();
  if (issue_department_) issue_department_->clear();
  if (loss_department_) loss_department_->setEditText(QString());
  if (recipient_) recipient_->setEditText(QString());
  lines_->setRowCount(0);
  backup_->setRowCount(0);
  if (total_) total_->setText(text::amount_text(0));
  set_state(QStringLiteral("0"));
  filling_ = false;
}

// Writes fresh items into the row; the amount is worked out here and not taken from the line, so
// price 2.5 and quantity 3 give 7.5. On lines_ each setItem raises cellChanged, so callers hold
// filling_ meanwhile.
void StockDocumentWindow::fill_grid_row(QTableWidget* grid, int row, const stock::Line& line) {
  const QString price = text::amount_text(stock::cell_number(line.price));
  const QString amount = text::amount_text(
      text::round_amount(stock::cell_number(line.price) * stock::cell_number(line.quantity)));
  const QString texts[] = {line.code, line.name, line.spec, line.unit, line.quantity, price, amount};
  for (int c = 0; c < 7; ++c) {
    auto* item = new QTableWidgetItem(texts[c]);
    if (c == kAmountColumn) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setItem(row, c, item);
  }
  // The new item in column 0 has lost the id of the one it replaces, so the id is set again. For a
  // line with id 0 nothing is stored, and row_id still reads 0.
  if (line.id) grid->item(row, 0)->setData(Qt::UserRole, line.id);
}

void StockDocumentWindow::show_current_document() {
  // Reloading from the database drops the pending removals. This is what lets cancel_changes undo
  // 删行.
  removed_.clear();
  // Positions just before the first and just after the last document are allowed and show an empty
  // one.
  if (current_ < 0 || current_ >= documents_.size()) return show_empty_document();
  const qint64 id = documents_[current_];
  db::Recordset rs(database_handles().connection);
  // A document that can no longer be read, or whose row is gone since the list was loaded, is
  // shown as empty.
  if (!open_checked(rs, QStringLiteral("select * from 进销主表 where id=") + QString::number(id)) ||
      rs.eof())
    return show_empty_document();
  filling_ = true;
  set_state(QString::number(id));
  // Kept apart from the number box, whose text can be edited, so that deleting can name the number
  // as it was loaded.
  shown_number_ = rs.text(u8("单号"));
  number_->setText(shown_number_);
  remark_->setText(rs.text(u8("备注")));
  date_->setDate(rs.date(u8("日期")).date());
  operator_->setText(rs.text(u8("操作员")));
  if (supplier_) supplier_->setText(rs.text(u8("供货单位")));
  if (issue_department_) issue_department_->setText(rs.text(u8("领用部门")));
  if (loss_department_) loss_department_->setEditText(rs.text(u8("领用部门")));
  if (recipient_) recipient_->setEditText(rs.text(u8("领用人")));
  // The same recordset is used again for the lines, so the header query is closed first.
  rs.close();
  lines_->setRowCount(0);
  backup_->setRowCount(0);
  if (open_checked(rs, QStringLiteral("select * from 进销明细 where masterid=") +
                           QString::number(id) + QStringLiteral(" order by id"))) {
    const int count = rs.recordCount();
    lines_->setRowCount(count);
    backup_->setRowCount(count);
    // The row count was set beforehand, so the loop stops at whichever ends first, the records or
    // the rows.
    for (int row = 0; !rs.eof() && row < count; rs.moveNext(), ++row) {
      stock::Line line{rs.integer(u8("id")), rs.text(u8("编号")), rs.text(u8("品名")),
                       rs.text(u8("规格")), rs.text(u8("单位")),
                       text::number_text(rs.dbl(u8("数量"))), text::number_text(rs.dbl(u8("单价")))};
      // Both grids get the same line with the same id. Later, backup_ gives the stored values of a
      // line however its row in lines_ was edited.
      fill_grid_row(lines_, row, line);
      fill_grid_row(backup_, row, line);
    }
  }
  // Released before the totals, which set the flag themselves and put back the value they found.
  filling_ = false;
  recalc_document_totals();
}

// Steps -2 and 2 jump to the ends, -1 and 1 move by one. The clamp allows one place beyond each
// end: with 3 documents, 后条 from index 2 leads to 3 and an empty document, pressing it again stays
// there, and 前条 returns to index 2.
void StockDocumentWindow::browse(int step) {
  const int n = documents_.size();
  if (step == -2) current_ = n ? 0 : -1;
  else if (step == 2) current_ = n - 1;
  else current_ = std::clamp(current_ + step, -1, n);
  show_current_document();
}

// ---- the grid ----

void StockDocumentWindow::remove_rows_without_code() {
  // Goes from the bottom up, because removing a row shifts those below it and a forward loop would
  // skip the next one.
  for (int row = lines_->rowCount() - 1; row >= 0; --row) {
    if (!cell(lines_, row, kCodeColumn).trimmed().isEmpty()) continue;
    // A stored line emptied of its 编号 leaves the document as if 删行 had removed it.
    if (const qint64 id = row_id(lines_, row)) {
      // The code, quantity and price come from backup_, matched by id, since the row itself has
      // been edited. A line added in the window has id 0 and leaves no trace in removed_.
      for (int b = 0; b < backup_->rowCount(); ++b)
        if (row_id(backup_, b) == id)
          removed_.append({id, cell(backup_, b, kCodeColumn), cell(backup_, b, kQuantityColumn),
                           cell(backup_, b, kPriceColumn)});
    }
    lines_->removeRow(row);
  }
}

// Recalculates each amount from price and quantity, then the total, and drops rows without a code.
// It does nothing for a kind without a total, so callers that need the rows dropped there call
// remove_rows_without_code themselves.
void StockDocumentWindow::recalc_document_totals() {
  if (!info(kind_).has_total) return;
  // The amounts written below raise cellChanged, which would call this method again without the
  // flag. The earlier value is restored, not simply false, so a caller that is itself filling
  // stays guarded.
  const bool was_filling = filling_;
  filling_ = true;
  qint64 cents = 0;
  for (int row = 0; row < lines_->rowCount(); ++row) {
    const double amount = text::round_amount(stock::cell_number(cell(lines_, row, kPriceColumn)) *
                                             stock::cell_number(cell(lines_, row, kQuantityColumn)));
    // Summing whole cents keeps binary fractions from adding up: three amounts of 0.1 count 10
    // each and give 30, that is exactly 0.3 after the division. llround also brings a product such
    // as 749.9999 to 750.
    cents += std::llround(amount * 100);
    auto* item = new QTableWidgetItem(text::amount_text(amount));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lines_->setItem(row, kAmountColumn, item);
  }
  total_->setText(text::amount_text(static_cast<double>(cents) / 100.0));
  remove_rows_without_code();
  filling_ = was_filling;
}

// Reacts to edits by the user only. With a total the whole grid is recalculated whichever cell
// changed, so a row still without a code disappears on that edit. Without one, only a change of
// quantity or price matters, and just that row's amount is rewritten.
void StockDocumentWindow::on_cell_changed(int row, int column) {
  if (filling_) return;
  if (info(kind_).has_total) return recalc_document_totals();
  if (column != kQuantityColumn && column != kPriceColumn) return;
  filling_ = true;
  const double amount = text::round_amount(stock::cell_number(cell(lines_, row, kPriceColumn)) *
                                           stock::cell_number(cell(lines_, row, kQuantityColumn)));
  auto* item = new QTableWidgetItem(text::amount_text(amount));
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lines_->setItem(row, kAmountColumn, item);
  filling_ = false;
}

// The comparison is exact, including case and blanks. The first match wins, and -1 tells
// add_picked_item to append a row.
int StockDocumentWindow::find_picked_item_row_in_document(const QString& code) const {
  for (int row = 0; row < lines_->rowCount(); ++row)
    if (cell(lines_, row, kCodeColumn) == code) return row;
  return -1;
}

// Called by the item picker, once per pick. A code already in the grid raises its quantity by 1,
// so 3 becomes 4, and takes over the picked texts and price; a new code gets a row of its own with
// quantity 1.
void StockDocumentWindow::add_picked_item(const PickedItem& picked) {
  filling_ = true;
  int row = find_picked_item_row_in_document(picked.code);
  double quantity = 1;
  if (row < 0) {
    row = lines_->rowCount();
    lines_->insertRow(row);
  } else {
    quantity = stock::cell_number(cell(lines_, row, kQuantityColumn)) + 1;
  }
  // Read before fill_grid_row replaces the item that carries it. Losing it would turn a stored
  // line into an added one when the document is saved.
  const qint64 id = row_id(lines_, row);
  fill_grid_row(lines_, row,
                {id, picked.code, picked.name, picked.spec, picked.unit,
                 text::number_text(quantity), picked.price});
  filling_ = false;
  // Either branch also clears away the blank row that new_document puts into the grid, now that a
  // real line exists.
  if (info(kind_).has_total) recalc_document_totals();
  else remove_rows_without_code();
}

// ---- commands ----

void StockDocumentWindow::new_document() {
  set_state(QStringLiteral("0"));
  removed_.clear();
  set_browsing_commands(false);
  filling_ = true;
  remark_->clear();
  if (supplier_) supplier_->clear();
  operator_->setText(app_context().user_name);
  date_->setDate(QDate::currentDate());
  lines_->setRowCount(0);
  // The count goes to 0 first to discard the old cells with their ids, then to 1 for a blank row
  // to type into.
  lines_->setRowCount(1);
  if (total_) total_->setText(text::amount_text(0));
  filling_ = false;
  QString error;
  // The number is built from the kind's prefix and today's date. It only fills the box; the save
  // uses whatever the box holds by then.
  const QString next = stock::make_next_document_number(
      *database_handles().connection, u8(info(kind_).prefix), QDate::currentDate(), &error);
  if (!error.isEmpty()) report_database_error(error);
  number_->setText(next);
  if (info(kind_).number_box_follows_state) {
    number_->setEnabled(true);
    number_->setFocus();
  }
}

void StockDocumentWindow::modify_document() {
  // An empty number or a position beyond the ends of the list means that no stored document is on
  // display.
  if (number_->text().isEmpty() || current_ < 0 || current_ >= documents_.size()) {
    ui::message_box(u8("没有可修改数据"), ui::Buttons::Ok, ui::Icon::Information);
    return;
  }
  // Starts the edit with no removals, so that removed_ holds only lines taken out from here on.
  removed_.clear();
  set_state(QStringLiteral("1"));
  set_browsing_commands(false);
  if (info(kind_).number_box_follows_state) number_->setEnabled(true);
  else number_->setReadOnly(true);
}

// A snapshot of the controls for the posting functions, with cells passed as text and not checked
// here. Rows without a code are included too, as the postings pass them over.
stock::Document StockDocumentWindow::current_document() const {
  stock::Document d;
  d.kind = kind_;
  // Position -1 or one past the end gives id 0, as no stored document is shown there.
  d.id = current_ >= 0 && current_ < documents_.size() ? documents_[current_] : 0;
  d.number = number_->text();
  d.date = date_->date().startOfDay();
  d.remark = remark_->text();
  // The operator is the user now logged in, not the name on the label, so a change is recorded
  // under whoever saves it.
  d.operator_name = app_context().user_name;
  if (supplier_) d.supplier = supplier_->text();
  if (issue_department_) d.department = issue_department_->text();
  if (loss_department_) d.department = loss_department_->currentText();
  if (recipient_) d.recipient = recipient_->currentText();
  for (int row = 0; row < lines_->rowCount(); ++row)
    d.lines.append({row_id(lines_, row), cell(lines_, row, kCodeColumn),
                    cell(lines_, row, kNameColumn), cell(lines_, row, kSpecColumn),
                    cell(lines_, row, kUnitColumn), cell(lines_, row, kQuantityColumn),
                    cell(lines_, row, kPriceColumn)});
  d.removed = removed_;
  return d;
}

// The lines as they were loaded, taken from backup_. Deleting needs these, because the stock was
// posted with them and not with whatever lines_ shows.
QList<stock::Line> StockDocumentWindow::stored_lines() const {
  QList<stock::Line> out;
  for (int row = 0; row < backup_->rowCount(); ++row)
    out.append({row_id(backup_, row), cell(backup_, row, kCodeColumn),
                cell(backup_, row, kNameColumn), cell(backup_, row, kSpecColumn),
                cell(backup_, row, kUnitColumn), cell(backup_, row, kQuantityColumn),
                cell(backup_, row, kPriceColumn)});
  return out;
}

void StockDocumentWindow::save_document() {
  const QString state_now = state();
  // Other states are document ids from browsing, and there is nothing to save then.
  if (state_now != u8("0") && state_now != u8("1")) return;
  const bool is_new = state_now == u8("0");
  const stock::Document d = current_document();
  db::Connection& c = *database_handles().connection;
  const stock::Outcome out = is_new ? stock::save_new_document(c, d)
                                    : stock::save_edited_document(c, d);
  // A refusal or a failure returns without touching the grid, the state or the commands, so the
  // entry stays open and can be corrected and saved again.
  if (out.status == stock::Outcome::Status::Refused) {
    ui::message_box(out.message, ui::Buttons::Ok, ui::Icon::Information);
    return;
  }
  if (out.status == stock::Outcome::Status::Failed) {
    ui::message_box(out.message + QStringLiteral("\r\n") + out.reason, ui::Buttons::Ok,
                    ui::Icon::Information, u8("信息提示"));
    return;
  }
  if (is_new) {
    show_notice(u8("成功保存！"));
    // Clearing the tag widens the list to the whole kind. The list ends with the highest id, so
    // the document just saved comes up by itself; with the old number still in the tag it could be
    // left out.
    ui::set_tag(this, QString());
    open_document_list();
    return;
  }
  // Back to browsing the saved document, in the list the window was opened with.
  const qint64 saved = out.header_id;
  open_document_list();
  // The tag is kept after an edit, so a window opened on one number stays on it. If the edit gave
  // the document another number, it is no longer in that list, indexOf gives -1, and the last
  // document listed is shown instead.
  current_ = documents_.indexOf(saved);
  if (current_ < 0) current_ = documents_.size() - 1;
  show_current_document();
}

void StockDocumentWindow::cancel_changes() {
  // Nothing was written before saving, so reading the document again is enough to undo the entry.
  // It also clears removed_.
  set_browsing_commands(true);
  show_current_document();
}

void StockDocumentWindow::delete_document() {
  if (number_->text().isEmpty() || current_ < 0 || current_ >= documents_.size()) return;
  if (ui::message_box(u8("你确定要删除吗？"), ui::Buttons::YesNo, ui::Icon::Question) !=
      ui::Answer::Yes)
    return;
  stock::Document d = current_document();
  // The number as loaded takes precedence over the text in the box, which may have been changed
  // since.
  d.number = shown_number_.isEmpty() ? d.number : shown_number_;
  const stock::Outcome out = stock::delete_document(*database_handles().connection, d, stored_lines());
  if (!out.done()) {
    // An empty message asks for no box, as stock::Outcome allows for a refusal.
    if (!out.message.isEmpty())
      ui::message_box(out.message + QStringLiteral("\r\n") + out.reason, ui::Buttons::Ok,
                      ui::Icon::Information, u8("信息提示"));
    return;
  }
  show_notice(u8("操作成功！"));
  // The documents of the kind are listed without the number filter, since the number the window
  // was opened for may have no document left.
  ui::set_tag(this, QString());
  open_document_list();
}

void StockDocumentWindow::add_line() {
  if (!accepts_lines()) return;
  // The picker gets no callback. It finds its document through ItemPickerWindow::target() and
  // calls add_picked_item while this call is still waiting for it to close.
  ItemPickerWindow picker(this);
  ui::open_modal(&picker);
}

void StockDocumentWindow::remove_line() {
  // There is no current row in a grid that has not been entered, and the command then does
  // nothing.
  const int row = lines_->currentRow();
  if (lines_->rowCount() == 0 || row < 0) return;
  if (const qint64 id = row_id(lines_, row)) {
    // The stored values, not the edited cells: they are what the stock holds of the line.
    for (int b = 0; b < backup_->rowCount(); ++b)
      if (row_id(backup_, b) == id)
        removed_.append({id, cell(backup_, b, kCodeColumn), cell(backup_, b, kQuantityColumn),
                         cell(backup_, b, kPriceColumn)});
  }
  filling_ = true;
  lines_->removeRow(row);
  filling_ = false;
  // The total follows at once. For a kind without a total this call returns straight away.
  recalc_document_totals();
}

void StockDocumentWindow::print_document() {
  if (current_ < 0 || current_ >= documents_.size()) return;
  PrintRequest& request = print_request();
  // The request object is shared by the program, so values left from an earlier print are cleared
  // before the new ones are set.
  request.clear();
  request.template_code = u8(info(kind_).template_code);
  // Prints the document as stored, by its id, joined to its lines. A document without lines gives
  // no rows.
  request.query_sql =
      QStringLiteral("select * from 进销主表 as a ,进销明细 as b  where a.id=b.masterid and a.类别=") +
      QString::number(static_cast<int>(kind_)) + QStringLiteral(" and a.id=") +
      QString::number(documents_[current_]);
  request.parameter_text = u8("使用单位=") + app_context().organisation_name;
  open_report_manager(this);
}

void StockDocumentWindow::end_window() { close(); }

// Reloads the recipient list with the employees whose 部门名称 equals the given text. For a
// requisition that text is the path from the department tree.
void StockDocumentWindow::refill_recipients(const QString& department) {
  if (!recipient_) return;
  recipient_->clear();
  // A person of the department chosen before is no recipient of this one.
  recipient_->setEditText(QString());
  fill_combo_from_table(this, recipient_, u8("员工"), u8("姓名"),
                        u8("部门名称=") + quote_sql_text(department), true);
}

// Hides the open department tree as soon as the mouse moves over another control. The event is
// passed on, so the control under the mouse still gets it.
bool StockDocumentWindow::eventFilter(QObject* watched, QEvent* event) {
  if (tree_ && tree_->isVisible() && event->type() == QEvent::MouseMove && watched != tree_)
    tree_->hide();
  return QDialog::eventFilter(watched, event);
}

// The tag is cleared here and again in done, because a dialog can also finish through accept or
// reject without a close event. A number left in it would limit the next open_document_list.
void StockDocumentWindow::closeEvent(QCloseEvent* event) {
  ui::set_tag(this, QString());
  QDialog::closeEvent(event);
}

void StockDocumentWindow::done(int result) {
  ui::set_tag(this, QString());
  QDialog::done(result);
}
