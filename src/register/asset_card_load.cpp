// The asset card's creation, the loading of an asset, the navigation and the lists.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "core/app_state.h"
#include "core/command_table.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/format.h"
#include "platform/text/values.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "register/asset_card_window.h"
#include "register/asset_list.h"
#include "register/asset_numbering.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// The menu captions whose windows pick a department (with its employee) and a location.
constexpr char kDepartmentCommand[] = "部门员工";
constexpr char kLocationCommand[] = "存放地点";

const QString kAddCaption = QStringLiteral("固定资产增加 带*号的为必填项目");
const QString kModifyCaption = QStringLiteral("固定资产档案修改 带*号的为必填项目");

const char* const kEditButtons[] = {
    AssetCardWindow::kSaveButton,         AssetCardWindow::kAttachedAddButton,
    AssetCardWindow::kAttachedEditButton, AssetCardWindow::kAttachedDeleteButton,
    AssetCardWindow::kAddPhotoButton,     AssetCardWindow::kDeletePhotoButton,
};

}  // namespace

QString AssetCardWindow::control_text(const char* name) const {
  QWidget* w = findChild<QWidget*>(u8(name));
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
  return QString();
}

void AssetCardWindow::set_control_text(const char* name, const QString& text) {
  QWidget* w = findChild<QWidget*>(u8(name));
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
  if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(text);
  if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(text);
}

void AssetCardWindow::focus_control(const char* name) {
  if (QWidget* w = findChild<QWidget*>(u8(name))) {
    tabs_->setCurrentIndex(0);
    w->setFocus();
  }
}

void AssetCardWindow::connect_handlers() {
  auto button = [this](const char* name) { return ui::control<QPushButton>(this, name); };
  connect(save_button_, &QPushButton::clicked, this, &AssetCardWindow::save_asset_card);
  connect(leave_button_, &QPushButton::clicked, this, &QDialog::reject);
  connect(button(kFirstButton), &QPushButton::clicked, this, &AssetCardWindow::go_to_first_asset);
  connect(button(kPreviousButton), &QPushButton::clicked, this,
          &AssetCardWindow::go_to_previous_asset);
  connect(button(kNextButton), &QPushButton::clicked, this, &AssetCardWindow::go_to_next_asset);
  connect(button(kLastButton), &QPushButton::clicked, this, &AssetCardWindow::go_to_last_asset);
  connect(button(kApproveButton), &QPushButton::clicked, this,
          &AssetCardWindow::approve_asset_on_card);
  connect(button(kCancelAuditButton), &QPushButton::clicked, this,
          &AssetCardWindow::cancel_asset_audit_on_card);
  connect(button(kCardPrintButton), &QPushButton::clicked, this,
          &AssetCardWindow::print_asset_card);
  connect(button(kLabelPrintButton), &QPushButton::clicked, this,
          &AssetCardWindow::print_asset_label);
  connect(button(kCategoryPickerButton), &QPushButton::clicked, this,
          [this] { open_picker(kCategoryPickerCommand); });
  for (const char* b : {kDepartmentPickerButton, kCustodianPickerButton})
    connect(button(b), &QPushButton::clicked, this, [this] { open_picker(kDepartmentCommand); });
  connect(button(kLocationPickerButton), &QPushButton::clicked, this,
          [this] { open_picker(kLocationCommand); });
  for (const auto& [b, list] :
       {std::pair{kSourceOptionsButton, "资产来源"}, std::pair{kStateOptionsButton, "使用情况"},
        std::pair{kUnitOptionsButton, "计量单位"}}) {
    const char* list_name = list;
    connect(button(b), &QPushButton::clicked, this, [this, list_name] { open_options(list_name); });
  }
  connect(ui::control<QLineEdit>(this, kDepartmentBox), &QLineEdit::textChanged, this,
          [this] { fill_custodian_combo_by_department(); });
  for (const char* box : {kQuantityBox, kPriceBox})
    connect(ui::control<QLineEdit>(this, box), &QLineEdit::textEdited, this,
            [this] { recompute_asset_total(); });
  connect(ui::control<QLineEdit>(this, kPriceBox), &QLineEdit::editingFinished, this,
          [this] { recompute_asset_total(); });
  connect(tabs_, &QTabWidget::currentChanged, this,
          [this](int index) { enter_moves_focus_ = index != 2; });
}

void AssetCardWindow::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  QWidget* focus = focusWidget();
  // Enter moves on like Tab, except in the multi-line remark, the grids and the custom fields.
  if (enter && enter_moves_focus_ && !qobject_cast<QPlainTextEdit*>(focus) &&
      !qobject_cast<QTableWidget*>(focus)) {
    focusNextChild();
    return;
  }
  if (enter) return;  // never the dialog's default button
  QDialog::keyPressEvent(event);
}

void AssetCardWindow::set_edit_buttons_enabled(bool enabled) {
  const bool allowed = enabled && app_context().can_manage_assets;
  for (const char* name : kEditButtons)
    if (auto* b = ui::control<QPushButton>(this, name)) b->setEnabled(allowed);
}

void AssetCardWindow::create_card() {
  created_ = true;
  fill_asset_card_combos();
  build_custom_field_controls();
  set_edit_buttons_enabled(true);
  attached_grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  const QString tag = mode();
  const SystemSettings& settings = system_settings();
  if (tag == u8(kModeModify)) {
    setWindowTitle(kModifyCaption);
    ui::control<QLineEdit>(this, kNumberBox)->setEnabled(false);
    load_asset_into_card();
    continuous_frame_->hide();
    browse_group_->show();
    if (settings.audit_enabled) {
      audit_group_->show();
      const bool may_audit = app_context().can_audit_assets;
      ui::control<QPushButton>(this, kApproveButton)->setVisible(may_audit);
      ui::control<QPushButton>(this, kCancelAuditButton)->setVisible(may_audit);
    } else {
      audit_group_->hide();
      close_up_layout();
    }
  } else if (tag == u8(kModeAdd)) {
    setWindowTitle(kAddCaption);
    set_control_text(kRegistrarBox, app_context().user_name);
    if (settings.auto_numbering) set_control_text(kNumberBox, next_asset_number());
    audit_group_->hide();
    close_up_layout();
    ui::control<QCheckBox>(this, kContinuousCheck)->setToolTip(QStringLiteral("选中可连续增加记录!"));
    ui::control<QCheckBox>(this, kCopyRecordCheck)
        ->setToolTip(QStringLiteral("选中可自动内容到新记录!"));
  } else if (tag == u8(kModeCopy)) {
    ui::set_tag(this, u8(kModeAdd));
    set_control_text(kRegistrarBox, app_context().user_name);
    audit_group_->hide();
    close_up_layout();
    load_asset_into_card(true);
    if (settings.auto_numbering) set_control_text(kNumberBox, next_asset_number());
    setWindowTitle(kAddCaption);
    ui::control<QLineEdit>(this, kNumberBox)->setFocus();
  }
}

namespace {

void set_date(QDateEdit* box, const db::Recordset& rs, const char* column) {
  bool ok = false;
  const QDateTime d = rs.date(QString::fromUtf8(column), &ok);
  if (ok && d.isValid()) box->setDate(d.date());
}

}  // namespace

void AssetCardWindow::load_asset_into_card(bool for_copy) {
  const QString number = current_asset_text(u8(kAssetNumberField));
  if (!for_copy)
    setWindowTitle(kModifyCaption + QStringLiteral(" 资产编号【") + number + QStringLiteral("】"));
  db::Connection* c = database_handles().connection;
  if (!c) return;
  db::Recordset rs(c);
  if (!open_checked(rs, QStringLiteral("select * from 固定资产 where 资产编号=") +
                            quote_sql_text(number)))
    return;
  if (rs.eof()) {
    rs.close();
    return;
  }
  // A copy is a new asset: it takes neither the source's identity nor its attached items.
  card_asset_id_ = for_copy ? 0 : rs.integer(QStringLiteral("ID"));
  auto text = [&rs](const char* column) { return rs.text(u8(column)); };
  auto number_of = [&rs](const char* column) { return rs.dbl(u8(column)); };
  set_control_text(kNumberBox, text("资产编号"));
  // The update writes both back: a modified asset keeps its registration; a copy is registered
  // today by the operator.
  if (!for_copy) {
    set_date(ui::control<QDateEdit>(this, kRegisterDateBox), rs, "登记日期");
    set_control_text(kRegistrarBox, text("登记人员"));
  }
  set_control_text(kNameBox, text("资产名称"));
  set_control_text(kCategoryBox, text("资产类别"));
  set_control_text(kModelBox, text("规格型号"));
  set_control_text(kMakerBox, text("生产厂家"));
  set_date(ui::control<QDateEdit>(this, kMadeDateBox), rs, "出厂日期");
  set_control_text(kSourceCombo, text("资产来源"));
  set_control_text(kStateCombo, text("使用情况"));
  set_control_text(kDepartmentBox, text("使用部门"));
  set_control_text(kLocationBox, text("存放地点"));
  set_control_text(kCustodianCombo, text("使用人"));
  set_date(ui::control<QDateEdit>(this, kEntryDateBox), rs, "入帐日期");
  set_control_text(kLifeBox, text::number_text(number_of("预计使用年限")));
  set_control_text(kResidualBox, text::number_text(number_of("净残值率")));
  set_control_text(kUnitCombo, text("计量单位"));
  set_control_text(kQuantityBox, text::number_text(number_of("资产数量")));
  set_control_text(kPriceBox, text::amount_text(number_of("资产单价")));
  set_control_text(kTotalBox, text::amount_text(number_of("资产总价")));
  set_control_text(kRemarkBox, text("备注"));
  ui::control<QLineEdit>(this, kQuantityBox)->setEnabled(!rs.yesNo(QStringLiteral("mark")));
  const bool audited = rs.yesNo(QStringLiteral("审核"));
  bool date_ok = false;
  const QDateTime audit_date = rs.date(QStringLiteral("审核日期"), &date_ok);
  const QString auditor = text("审核人");
  rs.close();

  if (for_copy) {
    set_edit_buttons_enabled(true);
  } else {
    apply_audit_state(audited, auditor, date_ok ? format_date_ymd(audit_date) : QString());
  }
  fill_attached_grid();
  load_custom_values_into_card();
  photos_open_ = false;
  if (!for_copy) show_asset_photo(QStringLiteral("第一条"));
  fill_configuration_grid(control_text(kCategoryBox), true);
}

void AssetCardWindow::apply_audit_state(bool audited, const QString& auditor,
                                        const QString& audit_date) {
  ui::control<QLabel>(this, kAuditorLabel)->setText(audited ? auditor : QString());
  ui::control<QLabel>(this, kAuditDateLabel)->setText(audited ? audit_date : QString());
  ui::control<QLabel>(this, kAuditStateLabel)
      ->setText(audited ? QStringLiteral("已审核") : QStringLiteral("未审核"));
  auto* approve = ui::control<QPushButton>(this, kApproveButton);
  auto* cancel = ui::control<QPushButton>(this, kCancelAuditButton);
  if (!system_settings().audit_enabled) {
    set_edit_buttons_enabled(true);
    approve->setEnabled(true);
    cancel->setEnabled(true);
    return;
  }
  set_edit_buttons_enabled(!audited);
  approve->setEnabled(!audited);
  cancel->setEnabled(audited);
}

void AssetCardWindow::fill_attached_grid() {
  attached_grid_->setRowCount(0);
  db::Connection* c = database_handles().connection;
  if (!c || card_asset_id_ == 0) return;
  db::Recordset rs(c);
  if (!open_checked(rs, QStringLiteral("select 编码,入帐日期,名称,数量,单价,金额,备注,id from "
                                       "附属设备 where zcid=") +
                            QString::number(card_asset_id_)))
    return;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    const int row = attached_grid_->rowCount();
    attached_grid_->insertRow(row);
    bool ok = false;
    const QDateTime d = rs.date(1, &ok);
    const QString cells[] = {
        rs.text(0),
        ok ? format_date_ymd(d) : QString(),
        rs.text(2).trimmed(),
        QString::number(rs.integer(3)),
        text::amount_text(rs.dbl(4)),
        text::amount_text(rs.dbl(5)),
        rs.text(6).trimmed(),
    };
    for (int col = 0; col < 7; ++col) {
      auto* item = new QTableWidgetItem(cells[col]);
      if (col >= 3 && col <= 5) item->setTextAlignment(Qt::AlignCenter);
      if (col == 0) item->setData(Qt::UserRole, rs.integer(7));
      attached_grid_->setItem(row, col, item);
    }
  }
  rs.close();
  if (attached_grid_->rowCount() > 0) attached_grid_->setCurrentCell(0, 0);
  attached_grid_->resizeColumnsToContents();
}

void AssetCardWindow::fill_configuration_grid(const QString& category_text, bool load_values) {
  config_grid_->setRowCount(0);
  db::Connection* c = database_handles().connection;
  if (!c) return;
  db::Recordset rs(c);
  if (!open_checked(rs, QStringLiteral("select * from 类别配置 where lbcode=") +
                            quote_sql_text(category_text) + QStringLiteral(" order by wz")))
    return;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    const int row = config_grid_->rowCount();
    config_grid_->insertRow(row);
    auto* name = new QTableWidgetItem(rs.text(QStringLiteral("itemname")));
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    name->setData(Qt::UserRole, rs.integer(QStringLiteral("ID")));
    config_grid_->setItem(row, 0, name);
    // A refill for another category starts from empty values.
    config_grid_->setItem(row, 1, new QTableWidgetItem);
  }
  rs.close();
  if (load_values) {
    const QString number = control_text(kNumberBox);
    for (int row = 0; row < config_grid_->rowCount(); ++row) {
      db::Recordset value(c);
      if (!open_checked(value, QStringLiteral("select * from 资产配置 where zcbh=") +
                                   quote_sql_text(number) + QStringLiteral(" and pzid=") +
                                   QString::number(
                                       config_grid_->item(row, 0)->data(Qt::UserRole).toLongLong())))
        return;
      if (value.recordCount() == 1)
        config_grid_->item(row, 1)->setText(value.text(QStringLiteral("pztext")));
      value.close();
    }
    show_configuration_panel(config_grid_->rowCount() > 0,
                             config_grid_->rowCount() > 0 ? kWidth : kNarrowWidth);
  }
}

void AssetCardWindow::show_configuration_panel(bool shown, int width) {
  config_label_->setVisible(shown);
  config_grid_->setVisible(shown);
  resize(width, height());
}

void AssetCardWindow::fill_asset_card_combos() {
  const struct {
    const char* combo;
    const char* table;
    const char* column;
  } lists[] = {
      {kSourceCombo, "资产来源", "资产来源"},
      {kStateCombo, "资产状态", "状态"},
      {kCustodianCombo, "员工", "姓名"},
      {kUnitCombo, "计量单位", "计量单位"},
  };
  for (const auto& l : lists)
    fill_combo_from_table(this, ui::control<QComboBox>(this, l.combo), u8(l.table), u8(l.column),
                          QString(), false);
}

void AssetCardWindow::fill_custodian_combo_by_department() {
  const QString department = control_text(kDepartmentBox);
  if (department.isEmpty()) return;
  fill_combo_from_table(this, ui::control<QComboBox>(this, kCustodianCombo),
                        QStringLiteral("员工"), QStringLiteral("姓名"),
                        path_condition(QStringLiteral("部门名称"), department), true);
}

void AssetCardWindow::navigate_to(int row) {
  if (auto* photo = ui::control<QLabel>(this, kPhotoBox)) photo->clear();
  set_main_list_current_row(row);
  load_asset_into_card();
}

void AssetCardWindow::go_to_first_asset() {
  navigate_to(0);
}

void AssetCardWindow::go_to_previous_asset() {
  const int row = main_list_current_row();
  if (row >= 1) navigate_to(row - 1);
}

void AssetCardWindow::go_to_next_asset() {
  const int row = main_list_current_row();
  if (row + 1 <= main_list_row_count() - 1) navigate_to(row + 1);
}

void AssetCardWindow::go_to_last_asset() {
  navigate_to(main_list_row_count() - 1);
}
