// The asset card's attached items: the tab with its grid and fields, new, change, save, cancel,
// delete and the labels of the items.

#include <QDateEdit>
#include <cmath>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/format.h"
#include "platform/text/values.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "register/asset_card_window.h"
#include "register/asset_commands.h"
#include "reporting/print_request.h"
#include "reporting/report_manager_window.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

void plain_box(const QString& text) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::None, QStringLiteral(" "));
}

bool any_row(db::Connection* c, const QString& sql, qint64 except_id, bool* failed) {
  db::Recordset rs(c);
  if (!open_checked(rs, sql)) {
    *failed = true;
    return false;
  }
  bool found = false;
  for (; !rs.eof() && !found; rs.moveNext())
    found = except_id == 0 || rs.integer(QStringLiteral("ID")) != except_id;
  rs.close();
  return found;
}

}  // namespace

void AssetCardWindow::build_attached_page() {
  auto* attached = new QWidget;
  tabs_->addTab(attached, QStringLiteral("附属资产"));
  auto* column = new QVBoxLayout(attached);
  column->addWidget(new QLabel(QStringLiteral("注意:附属资产不参与计算资产折旧."), attached));
  attached_grid_ = ui::make<QTableWidget>(attached, kAttachedGrid);
  attached_grid_->setColumnCount(7);
  attached_grid_->setHorizontalHeaderLabels(
      {QStringLiteral("编码"), QStringLiteral("入帐日期"), QStringLiteral("名称"),
       QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("金额"),
       QStringLiteral("备注")});
  attached_grid_->verticalHeader()->setVisible(false);
  attached_grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  attached_grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  const int widths[] = {200, 1000, 1400, 800, 800, 800};
  for (int c = 0; c < 6; ++c) attached_grid_->setColumnWidth(c, std::max(60, widths[c] / 15));
  column->addWidget(attached_grid_, 1);

  auto* group = ui::make<QGroupBox>(attached, kAttachedGroup);
  auto* fields = new QGridLayout(group);
  fields->setContentsMargins(6, 4, 6, 4);
  fields->setVerticalSpacing(3);
  const struct {
    const char* label;
    const char* name;
    int row, col, span;
  } cells[] = {
      {"编    码：", kAttachedCodeBox, 0, 0, 1},       {"入帐日期：", kAttachedDateBox, 0, 2, 1},
      {"附属资产名称：", kAttachedNameBox, 0, 4, 1},   {"数    量：", kAttachedQuantityBox, 1, 0, 1},
      {"单  价：", kAttachedPriceBox, 1, 2, 1},        {"金额：", kAttachedAmountBox, 1, 4, 1},
      {"备    注：", kAttachedRemarkBox, 2, 0, 5},
  };
  for (const auto& c : cells) {
    fields->addWidget(new QLabel(u8(c.label), group), c.row, c.col);
    QWidget* field = nullptr;
    if (c.name == kAttachedDateBox) {
      auto* date = ui::make<QDateEdit>(group, c.name);
      date->setCalendarPopup(true);
      date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
      date->setDate(QDate::currentDate());
      field = date;
    } else {
      field = ui::make<QLineEdit>(group, c.name);
    }
    fields->addWidget(field, c.row, c.col + 1, 1, c.span);
  }
  column->addWidget(group);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  const std::pair<const char*, const char*> captions[] = {
      {kAttachedAddButton, "新增(&A)"},    {kAttachedEditButton, "修改(&E)"},
      {kAttachedDeleteButton, "删除(&D)"}, {kAttachedSaveButton, "保存(&S)"},
      {kAttachedCancelButton, "取消(&X)"}, {kAttachedLabelButton, "条码打印"}};
  const std::function<void()> actions[] = {
      [this] { add_attached_item(); },    [this] { edit_attached_item(); },
      [this] { delete_attached_item(); }, [this] { save_attached_item(); },
      [this] { cancel_attached_item(); }, [this] { print_attached_item_labels(); }};
  for (int i = 0; i < 6; ++i) {
    auto* b = ui::make<QPushButton>(attached, captions[i].first, u8(captions[i].second));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, actions[i]);
    buttons->addWidget(b);
  }
  ui::control<QPushButton>(attached, kAttachedSaveButton)->setEnabled(false);
  ui::control<QPushButton>(attached, kAttachedCancelButton)->setEnabled(false);
  column->addLayout(buttons);
  for (const char* box : {kAttachedQuantityBox, kAttachedPriceBox})
    connect(ui::control<QLineEdit>(attached, box), &QLineEdit::textChanged, this,
            [this] { recompute_attached_amount(); });
}

void AssetCardWindow::set_attached_editing(bool editing) {
  for (const char* name : {kAttachedAddButton, kAttachedEditButton, kAttachedDeleteButton})
    ui::control<QPushButton>(this, name)->setEnabled(!editing);
  for (const char* name : {kAttachedSaveButton, kAttachedCancelButton})
    ui::control<QPushButton>(this, name)->setEnabled(editing);
  // A row picked while an item is open would not be the item saved.
  attached_grid_->setEnabled(!editing);
}

void AssetCardWindow::recompute_attached_amount() {
  const double amount = text::to_number(control_text(kAttachedPriceBox)) *
                        text::to_number(control_text(kAttachedQuantityBox));
  set_control_text(kAttachedAmountBox, QString::number(amount, 'f', 2));
}

void AssetCardWindow::add_attached_item() {
  const QString number = control_text(kNumberBox);
  if (number.isEmpty()) {
    show_information(QStringLiteral("资产还没有保存!"));
    return;
  }
  db::Connection* c = database_handles().connection;
  if (!c) return;
  bool failed = false;
  const bool stored = any_row(
      c, QStringLiteral("select * from 固定资产 where 资产编号=") + quote_sql_text(number), 0,
      &failed);
  if (failed) return;
  if (!stored) {
    show_information(QStringLiteral("主资产还没有保存,请先保存主资产再新增附属资产!"));
    return;
  }
  ui::set_tag(ui::control<QGroupBox>(this, kAttachedGroup), QStringLiteral("0"));
  for (const char* box : {kAttachedNameBox, kAttachedQuantityBox, kAttachedPriceBox,
                          kAttachedAmountBox, kAttachedRemarkBox})
    set_control_text(box, QString());
  edited_attached_id_ = 0;
  edited_attached_row_ = -1;
  set_attached_editing(true);
  ui::control<QLineEdit>(this, kAttachedNameBox)->setFocus();
}

void AssetCardWindow::edit_attached_item() {
  const int row = attached_grid_->currentRow();
  if (row < 0) return;
  auto cell = [this, row](int col) {
    const QTableWidgetItem* item = attached_grid_->item(row, col);
    return item ? item->text() : QString();
  };
  set_control_text(kAttachedCodeBox, cell(0));
  const QDateTime d = text::read_date(cell(1));
  if (d.isValid()) ui::control<QDateEdit>(this, kAttachedDateBox)->setDate(d.date());
  set_control_text(kAttachedNameBox, cell(2));
  set_control_text(kAttachedQuantityBox, cell(3));
  set_control_text(kAttachedPriceBox, cell(4));
  set_control_text(kAttachedAmountBox, cell(5));
  set_control_text(kAttachedRemarkBox, cell(6));
  ui::set_tag(ui::control<QGroupBox>(this, kAttachedGroup), QStringLiteral("1"));
  edited_attached_id_ = attached_grid_->item(row, 0)->data(Qt::UserRole).toLongLong();
  edited_attached_row_ = row;
  set_attached_editing(true);
  ui::control<QLineEdit>(this, kAttachedNameBox)->setFocus();
}

void AssetCardWindow::cancel_attached_item() {
  set_attached_editing(false);
}

void AssetCardWindow::save_attached_item() {
  const QString mode = ui::tag(ui::control<QGroupBox>(this, kAttachedGroup));
  const bool is_new = mode == u"0";
  if (!is_new && mode != u"1") return;
  // A whole quantity and a numeric price only: what is stored is what the grid shows.
  const std::optional<double> quantity = text::parse_number(control_text(kAttachedQuantityBox));
  if (!quantity || *quantity != std::floor(*quantity) || std::abs(*quantity) > 2147483647.0) {
    show_information(QStringLiteral("数量必须是整数，请你重新输入！"));
    ui::control<QLineEdit>(this, kAttachedQuantityBox)->setFocus();
    return;
  }
  const std::optional<double> price = text::parse_number(control_text(kAttachedPriceBox));
  if (!price) {
    show_information(QStringLiteral("单价必须是数字，请你重新输入！"));
    ui::control<QLineEdit>(this, kAttachedPriceBox)->setFocus();
    return;
  }
  db::Connection* c = database_handles().connection;
  if (!c) return;
  const QString code = control_text(kAttachedCodeBox);
  bool failed = false;
  if (any_row(c, QStringLiteral("select * from 固定资产 where 资产编号=") + quote_sql_text(code),
              0, &failed)) {
    plain_box(QStringLiteral("附属资产编码不能与系统中存在的主资产编码重复！"));
    return;
  }
  if (failed) return;
  if (any_row(c, QStringLiteral("select * from 附属设备 where 编码=") + quote_sql_text(code),
              is_new ? 0 : edited_attached_id_, &failed)) {
    plain_box(QStringLiteral("附属资产编码已经使用，请重新输入！"));
    return;
  }
  if (failed) return;
  // The asset the card shows, also one entered on this card.
  qint64 asset_id = 0;
  if (is_new) {
    db::Recordset a(c);
    if (!open_checked(a, QStringLiteral("select ID from 固定资产 where 资产编号=") +
                             quote_sql_text(control_text(kNumberBox))))
      return;
    asset_id = a.eof() ? 0 : a.integer(0);
    a.close();
    if (asset_id == 0) {
      show_information(QStringLiteral("主资产还没有保存,请先保存主资产再新增附属资产!"));
      return;
    }
  }
  const QDate date = ui::control<QDateEdit>(this, kAttachedDateBox)->date();
  const double amount = text::to_number(control_text(kAttachedAmountBox));
  db::Recordset rs(c);
  const QString source =
      is_new ? QStringLiteral("select * from 附属设备 where 1=0")
             : QStringLiteral("select top 1 * from 附属设备 where ID=") +
                   QString::number(edited_attached_id_);
  if (!open_checked(rs, source)) return;
  if (!is_new && rs.eof()) {
    rs.close();
    report_database_error(QStringLiteral("附属资产已不存在"));
    return;
  }
  bool ok = !is_new || rs.addNew();
  const std::pair<const char*, QVariant> values[] = {
      {"编码", code},
      {"入帐日期", QDateTime(date, QTime(0, 0))},
      {"名称", control_text(kAttachedNameBox)},
      {"数量", qint64(*quantity)},
      {"单价", *price},
      {"金额", amount},
      {"备注", control_text(kAttachedRemarkBox)},
  };
  for (const auto& [field, value] : values) ok = ok && rs.setField(u8(field), value);
  if (ok && is_new) ok = rs.setField(QStringLiteral("zcid"), asset_id);
  ok = ok && rs.update();
  if (!ok) {
    const QString why = rs.lastError();
    rs.cancelUpdate();
    rs.close();
    show_information(QStringLiteral("保存失败！\r\n") + why);
    return;
  }
  const qint64 id = is_new ? rs.integer(QStringLiteral("ID")) : edited_attached_id_;
  rs.close();
  int row = edited_attached_row_;
  if (is_new) {
    row = attached_grid_->rowCount();
    attached_grid_->insertRow(row);
  }
  const QString cells[] = {code,
                           format_date_ymd(date),
                           control_text(kAttachedNameBox),
                           control_text(kAttachedQuantityBox),
                           control_text(kAttachedPriceBox),
                           control_text(kAttachedAmountBox),
                           control_text(kAttachedRemarkBox)};
  for (int col = 0; col < 7; ++col) {
    auto* item = new QTableWidgetItem(cells[col]);
    if (col >= 3 && col <= 5) item->setTextAlignment(Qt::AlignCenter);
    if (col == 0) item->setData(Qt::UserRole, id);
    attached_grid_->setItem(row, col, item);
  }
  set_attached_editing(false);
  attached_grid_->resizeColumnsToContents();
}

void AssetCardWindow::delete_attached_item() {
  const int row = attached_grid_->currentRow();
  if (row < 0) return;
  const QVariant id = attached_grid_->item(row, 0) ? attached_grid_->item(row, 0)->data(Qt::UserRole)
                                                   : QVariant();
  if (!id.isValid()) {
    attached_grid_->removeRow(row);
    return;
  }
  if (ui::message_box(QStringLiteral("你确定要删除选定附属资产吗？\r\n(附属资产删除后不可恢复！)"),
                      ui::Buttons::OkCancel, ui::Icon::Question, QStringLiteral("信息提示"),
                      this) != ui::Answer::Ok)
    return;
  db::Connection* c = database_handles().connection;
  if (!c) return;
  const QString sql = QStringLiteral("delete from 附属设备 where id=") + QString::number(id.toLongLong());
  database_handles().scratch_sql = sql;
  if (!c->execute(sql)) {
    plain_box(QStringLiteral("删除失败\r\n") + c->lastError());
    return;
  }
  attached_grid_->removeRow(row);
}

void AssetCardWindow::print_attached_item_labels() {
  PrintRequest& request = print_request();
  request.clear();
  request.template_code = QStringLiteral("fstmbq").toUpper();
  auto cell = [this](int row, int col) {
    const QTableWidgetItem* item = attached_grid_->item(row, col);
    return item ? item->text() : QString();
  };
  // As records, so that a value holding "&", "=" or a line break prints whole.
  for (int row = 0; row < attached_grid_->rowCount(); ++row)
    request.records.push_back({{QStringLiteral("资产编号"), cell(row, 0)},
                               {QStringLiteral("资产名称"), cell(row, 2)},
                               {QStringLiteral("数量"), cell(row, 3)},
                               {QStringLiteral("使用部门"), control_text(kDepartmentBox).trimmed()},
                               {QStringLiteral("使用人"), control_text(kCustodianCombo).trimmed()},
                               {QStringLiteral("原值"), cell(row, 5)}});
  open_report_manager(this);
}
