/*
 * Records one repair for the asset of the main list's current row. open_asset_repair checks the
 * command's gate, builds the window and shows it only if prepare_repair_window found the asset in
 * the register. The OK button leads to register_repair, which gathers the fields through entry,
 * checks the fee and hands the record to write_repair. The window closes as accepted only after a
 * successful write.
 */
#include "movements/repair_entry_window.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "movements/movement_forms.h"
#include "movements/movement_sql.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "register/asset_commands.h"
#include "register/asset_list.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

void inform(const QString& text) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("信息提示"));
}

}  // namespace

RepairEntryWindow::RepairEntryWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("固定资产维修登记窗口"));
  auto* top = new QVBoxLayout(this);
  auto* frame = new QGroupBox(QStringLiteral("请确认您要进行维修登记的固定资产："), this);
  auto* asset = new QFormLayout(frame);
  number_ = ui::make<QLineEdit>(frame, kNumberBox);
  name_ = ui::make<QLineEdit>(frame, kNameBox);
  // Number and name come from the current row and cannot be typed over, so the record stays tied
  // to the asset that was looked up.
  number_->setReadOnly(true);
  name_->setReadOnly(true);
  asset->addRow(QStringLiteral("资产编号："), number_);
  asset->addRow(QStringLiteral("资产名称："), name_);
  top->addWidget(frame);

  auto* form = new QFormLayout;
  date_ = movements::make_date_box(this, kDateBox);
  reason_ = ui::make<QLineEdit>(this, kReasonBox);
  state_ = ui::make<QLineEdit>(this, kStateBox);
  fee_ = ui::make<QLineEdit>(this, kFeeBox);
  remark_ = ui::make<QLineEdit>(this, kRemarkBox);
  form->addRow(QStringLiteral("修理日期："), date_);
  form->addRow(QStringLiteral("修理原因："), reason_);
  form->addRow(QStringLiteral("维修状况："), state_);
  form->addRow(QStringLiteral("维修费用："), fee_);
  form->addRow(QStringLiteral("备注："), remark_);
  top->addLayout(form);

  top->addLayout(movements::make_ok_cancel_row(this, QStringLiteral("取消(&X)"),
                                               [this] { register_repair(); }));
  resize(420, sizeHint().height());
}

RepairEntryWindow::~RepairEntryWindow() = default;

bool RepairEntryWindow::prepare_repair_window() {
  const QString number = current_asset_text(u8(kAssetNumberField));
  const std::optional<bool> found = movements::asset_number_exists(number);
  // Three outcomes: a failed query returns quietly because the error report has already shown it,
  // an unknown number gets the box below, and a known one fills the fields.
  if (!found) return false;
  if (!*found) {
    inform(QStringLiteral("没有选择要输入维修记录的资产！"));
    return false;
  }
  number_->setText(number);
  name_->setText(current_asset_text(u8("资产名称")));
  return true;
}

RepairEntry RepairEntryWindow::entry() const {
  // The order must follow the members of RepairEntry. All but the date are strings, so two swapped
  // texts would still compile and land in the wrong columns.
  return {number_->text(), name_->text(), date_->date(),  reason_->text(),
          state_->text(),  fee_->text(),  remark_->text()};
}

void RepairEntryWindow::register_repair() {
  const RepairEntry e = entry();
  // Checked before any SQL is built. A refusal keeps the window open with the fee selected, so the
  // next keystroke replaces it.
  const QString refusal = repair_fee_refusal(e.fee_text);
  if (!refusal.isEmpty()) {
    inform(refusal);
    fee_->setFocus();
    fee_->selectAll();
    return;
  }
  QString error;
  if (!write_repair(e, &error)) {
    // The input stays, so that the operator can put it right and try again.
    inform(QStringLiteral("维修登记失败!\r\n") + error);
    return;
  }
  inform(QStringLiteral("登记成功！"));
  accept();
}

void open_asset_repair(QWidget* parent) {
  if (!may_open_asset_repair()) return;
  RepairEntryWindow w(parent);
  if (w.prepare_repair_window()) ui::open_modal(&w);
}
