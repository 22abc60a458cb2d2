#include "consumables/item_card_window.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "consumables/item_archive_window.h"
#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "core/notice_popup_window.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/values.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

bool code_in_use(db::Connection& c, const QString& code, bool* used) {
  db::Recordset rs(&c);
  if (!open_checked(rs, QStringLiteral("select ID from 商品 where 编号=") + quote_sql_text(code)))
    return false;
  *used = !rs.eof();
  return true;
}

QString grid_text(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? item->text() : QString();
}

}  // namespace

QString make_next_item_code() {
  db::Connection* c = database_handles().connection;
  if (!c) return {};
  db::Recordset rs(c);
  QString last;
  if (open_checked(rs, QStringLiteral("select 编号 from 商品 order by id desc")) && !rs.eof())
    last = rs.text(0);
  rs.close();
  if (last.isEmpty()) last = QStringLiteral("1000");
  qint64 next = static_cast<qint64>(text::to_number(last)) + 1;
  // A code typed by hand may already hold the next number.
  bool used = true;
  while (code_in_use(*c, QString::number(next), &used) && used) ++next;
  return QString::number(next);
}

ItemCardWindow::ItemCardWindow(ItemArchiveWindow* archive) : QDialog(archive), archive_(archive) {
  setWindowTitle(u8("物品档案"));
  auto* column = new QVBoxLayout(this);
  auto* group = ui::make<QGroupBox>(this, "分组框1", u8("物品信息"));
  auto* form = new QFormLayout(group);
  code_ = ui::make<QLineEdit>(group, kCodeBox);
  name_ = ui::make<QLineEdit>(group, kNameBox);
  category_ = ui::make<QComboBox>(group, kCategoryCombo);
  spec_ = ui::make<QLineEdit>(group, kSpecBox);
  unit_ = ui::make<QComboBox>(group, kUnitCombo);
  unit_->setEditable(true);
  price_ = ui::make<QLineEdit>(group, kPriceBox);
  stock_ = ui::make<QLineEdit>(group, kStockBox);
  remark_ = ui::make<QLineEdit>(group, kRemarkBox);
  form->addRow(u8("编号："), code_);
  form->addRow(u8("名称："), name_);
  form->addRow(u8("分类："), category_);
  form->addRow(u8("规格："), spec_);
  form->addRow(u8("单位："), unit_);
  form->addRow(u8("均价："), price_);
  form->addRow(u8("库存量："), stock_);
  form->addRow(u8("备注："), remark_);
  column->addWidget(group);
  auto* buttons = new QHBoxLayout;
  previous_ = ui::make<QPushButton>(this, kPreviousButton, u8("上一条"));
  next_ = ui::make<QPushButton>(this, kNextButton, u8("下一条"));
  auto* save = ui::make<QPushButton>(this, kSaveButton, u8("保存(&S)"));
  auto* leave = ui::make<QPushButton>(this, kLeaveButton, u8("离开(&C)"));
  for (QPushButton* b : {previous_, next_, save, leave}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  column->addLayout(buttons);
  resize(420, sizeHint().height());

  connect(previous_, &QPushButton::clicked, this, &ItemCardWindow::show_previous_row);
  connect(next_, &QPushButton::clicked, this, &ItemCardWindow::show_next_row);
  connect(save, &QPushButton::clicked, this, &ItemCardWindow::save_item_card);
  connect(leave, &QPushButton::clicked, this, &QDialog::reject);
}

ItemCardWindow::~ItemCardWindow() = default;

bool ItemCardWindow::editing() const { return ui::tag(this) == u8(kModeEdit); }

void ItemCardWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!opened_) open_card();
}

void ItemCardWindow::open_card() {
  opened_ = true;
  fill_combo_from_table(this, unit_, u8("计量单位"), u8("计量单位"), QString(), false);
  category_->clear();
  db::Recordset* rs = database_handles().scratch_recordset;
  if (rs && open_checked(*rs, QStringLiteral("select 名称 from 商品类别 order by ID"))) {
    for (; !rs->eof(); rs->moveNext()) category_->addItem(rs->text(0));
    rs->close();
  }
  category_->setCurrentIndex(-1);
  if (editing()) {
    code_->setReadOnly(true);
    code_->setStyleSheet(QStringLiteral("background-color: rgb(0, 255, 255);"));
    show_item_card_of_selected_row();
  } else {
    code_->setText(make_next_item_code());
    previous_->hide();
    next_->hide();
  }
}

void ItemCardWindow::show_item_card_of_selected_row() {
  const QTableWidget* grid = archive_->grid();
  const int row = grid->currentRow();
  if (row < 0) return;
  code_->setText(grid_text(grid, row, 1));
  name_->setText(grid_text(grid, row, 2));
  spec_->setText(grid_text(grid, row, 4));
  unit_->setEditText(grid_text(grid, row, 5));
  remark_->setText(grid_text(grid, row, 8));
  // 均价 and 库存 as stored: the grid shows them rounded to two decimals.
  price_->setText(grid_text(grid, row, 6));
  stock_->setText(grid_text(grid, row, 7));
  stored_category_.clear();
  db::Recordset rs(database_handles().connection);
  if (open_checked(rs, QStringLiteral("select 分类, 均价, 库存 from 商品 where 编号=") +
                           quote_sql_text(code_->text())) &&
      !rs.eof()) {
    stored_category_ = rs.text(0);
    price_->setText(text::number_text(rs.dbl(1)));
    stock_->setText(text::number_text(rs.dbl(2)));
  }
  category_->setCurrentIndex(category_->findText(stored_category_));
  code_->setFocus();
}

void ItemCardWindow::save_item_card() {
  const struct {
    QLineEdit* box;
    const char* field;
  } numbers[] = {{price_, "均价"}, {stock_, "库存量"}};
  double values[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    const QString t = numbers[i].box->text().trimmed();
    const std::optional<double> v = t.isEmpty() ? std::optional<double>(0) : text::parse_number(t);
    if (!v) {
      ui::message_box(u8("“") + u8(numbers[i].field) + u8("”必须是数字！"), ui::Buttons::Ok,
                      ui::Icon::Information);
      numbers[i].box->setFocus();
      return;
    }
    values[i] = *v;
  }
  db::Connection& c = *database_handles().connection;
  const QString code = code_->text();
  bool exists = false;
  if (!code_in_use(c, code, &exists)) return;
  if (exists && !editing()) {
    ui::message_box(u8("物品编号不能重复！"), ui::Buttons::Ok, ui::Icon::Information);
    code_->setFocus();
    return;
  }
  // An item whose category is no longer listed keeps it unless another one is chosen.
  const QString category = category_->currentIndex() >= 0 ? category_->currentText()
                           : exists                        ? stored_category_
                                                           : QString();
  const QString sql =
      exists ? QStringLiteral("update 商品 set 名称=?, 分类=?, 规格=?, 单位=?, 均价=?, 库存=?, 备注=? "
                              "where 编号=?")
             : QStringLiteral("insert into 商品 (名称, 分类, 规格, 单位, 均价, 库存, 备注, 编号) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?)");
  std::unique_ptr<db::Statement> s = c.prepare(sql);
  const QVariant bound[] = {name_->text(), category,  spec_->text(),   unit_->currentText(),
                            values[0],     values[1], remark_->text(), code};
  bool ok = s != nullptr;
  for (int i = 0; ok && i < 8; ++i) ok = s->bind(i + 1, bound[i]);
  if (!ok || !s->execute()) {
    ui::message_box(u8("保存失败!") + QStringLiteral("\r\n") + (s ? s->lastError() : c.lastError()),
                    ui::Buttons::Ok, ui::Icon::Information);
    return;
  }
  QTableWidget* grid = archive_->grid();
  const int row = grid->currentRow();
  archive_->refill_item_grid();
  if (editing()) {
    grid->setCurrentCell(std::min(row, grid->rowCount() - 1), 1);
    stored_category_ = category;
    show_notice(u8("成功保存！"));
    return;
  }
  grid->setCurrentCell(std::min(row + 1, grid->rowCount() - 1), 1);
  if (ui::message_box(u8("是否继续添加？"), ui::Buttons::YesNo, ui::Icon::Question) !=
      ui::Answer::Yes) {
    accept();
    return;
  }
  clear_for_next_item();
}

void ItemCardWindow::clear_for_next_item() {
  for (QLineEdit* box : {remark_, spec_, price_, name_, stock_}) box->clear();
  unit_->setEditText(QString());
  category_->setCurrentIndex(-1);
  code_->setText(make_next_item_code());
}

void ItemCardWindow::show_previous_row() {
  QTableWidget* grid = archive_->grid();
  if (grid->currentRow() <= 0) return;
  grid->setCurrentCell(grid->currentRow() - 1, 1);
  show_item_card_of_selected_row();
}

void ItemCardWindow::show_next_row() {
  QTableWidget* grid = archive_->grid();
  if (grid->currentRow() < 0 || grid->currentRow() + 1 >= grid->rowCount()) return;
  grid->setCurrentCell(grid->currentRow() + 1, 1);
  show_item_card_of_selected_row();
}
