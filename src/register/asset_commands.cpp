#include "register/asset_commands.h"

#include <QLineEdit>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/values.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "register/asset_card_window.h"
#include "register/asset_list.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// The one 固定资产 row of the current asset's number, read by `read`; false when not exactly
// one row matches or the query fails.
template <class Read>
bool read_single_current_row(Read read) {
  db::Connection* c = database_handles().connection;
  if (!c) return false;
  const QString number = current_asset_text(u8(kAssetNumberField));
  db::Recordset rs(c);
  if (!rs.open(QStringLiteral("select * from 固定资产 where 资产编号=") + quote_sql_text(number) +
               QStringLiteral(" ")))
    return false;
  bool result = false;
  if (rs.recordCount() == 1) {
    rs.moveFirst();
    result = read(rs);
  }
  rs.close();
  return result;
}

bool has_current_row() {
  return main_list_row_count() >= 1 && main_list_current_row() >= 0;
}

void open_card(const QString& mode) {
  AssetCardWindow card(main_asset_list() ? main_asset_list()->window() : nullptr);
  ui::set_tag(&card, mode);
  ui::open_modal(&card);
}

// As the menu says of an item whose window has not landed yet.
void not_yet_provided(const QString& caption) {
  ui::message_box(QStringLiteral("「") + caption + QStringLiteral("」尚未提供。"), ui::Buttons::Ok,
                  ui::Icon::Information, QStringLiteral("信息提示"));
}

}  // namespace

void show_information(const QString& text, const QString& title) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information,
                  title.isEmpty() ? QStringLiteral("信息提示") : title);
}

bool is_current_asset_cleared() {
  return read_single_current_row(
      [](db::Recordset& rs) { return rs.yesNo(QStringLiteral("清理标志")); });
}

bool is_asset_audited(const QString& asset_number) {
  db::Connection* c = database_handles().connection;
  if (!c) return false;
  db::Recordset rs(c);
  if (!rs.open(QStringLiteral("select 审核 from 固定资产 where 资产编号=") +
               quote_sql_text(asset_number)))
    return false;
  bool audited = false;
  if (rs.recordCount() >= 1) {
    rs.moveFirst();
    audited = rs.yesNo(0);
  }
  rs.close();
  return audited;
}

bool is_selected_asset_on_loan() {
  return read_single_current_row([](db::Recordset& rs) {
    return rs.text(QStringLiteral("使用情况")) == u8(kOnLoanState);
  });
}

AssetCommandWindows& asset_command_windows() {
  static AssetCommandWindows windows;
  return windows;
}

void open_asset_add() {
  open_card(u8(AssetCardWindow::kModeAdd));
}

void open_asset_copy() {
  if (main_list_current_row() < 0) return;
  if (ui::message_box(QStringLiteral("你确定从当前选定资产复制一条新资产吗?"), ui::Buttons::YesNo,
                      ui::Icon::Information, QStringLiteral("提示")) != ui::Answer::Yes)
    return;
  open_card(u8(AssetCardWindow::kModeCopy));
}

void open_asset_split() {
  if (main_list_current_row() < 0) return;
  const std::optional<qint64> quantity =
      text::read_whole_number(current_asset_text(QStringLiteral("资产数量")));
  if (quantity.value_or(0) < 2) {
    show_information(QStringLiteral("拆分的资产数量必须要大于或者等于2,小于2的资产不允许拆分"),
                     QStringLiteral("提示"));
    return;
  }
  if (!asset_command_windows().split) return not_yet_provided(QStringLiteral("分拆资产"));
  asset_command_windows().split(current_asset_text(u8(kAssetNumberField)));
}

void open_asset_modify() {
  if (!has_current_row()) return;
  const QString id = current_asset_text(QStringLiteral("id"));
  if (is_current_asset_cleared()) {
    ui::message_box(QStringLiteral("资产资产已经被清理，不允许被操作！"));
    return;
  }
  if (id.isEmpty()) return;
  // While the batch lending window is open, the command feeds it instead of opening the card.
  if (QWidget* lending = ui::find_window(kBatchLendWindow)) {
    if (current_asset_text(QStringLiteral("使用情况")) == u8(kOnLoanState)) {
      show_information(QStringLiteral("选中资产已经出借！不能重复借出！"));
      return;
    }
    if (auto* box = ui::control<QLineEdit>(lending, kBatchLendNumberBox))
      box->setText(current_asset_text(u8(kAssetNumberField)));
    lending->show();
    lending->raise();
    return;
  }
  if (main_list_current_row() >= 0) open_card(u8(AssetCardWindow::kModeModify));
}

void open_batch_modify() {
  QStringList numbers;
  bool any_audited = false;
  if (!collect_ticked_asset_numbers(numbers, any_audited)) {
    ui::message_box(QStringLiteral("你没有选择要编辑的资产！"));
    return;
  }
  if (system_settings().audit_enabled && any_audited) {
    show_information(QStringLiteral("你选中的资产包括已审核资产！\r\n审核通过的资产禁止编辑！"));
    return;
  }
  if (!asset_command_windows().batch_modify) return not_yet_provided(QStringLiteral("批量修改"));
  asset_command_windows().batch_modify();
}

bool may_open_asset_transfer() {
  if (main_list_current_row() < 0) {
    show_information(QStringLiteral("没有资产被选中！"));
    return false;
  }
  if (is_asset_audited(current_asset_text(u8(kAssetNumberField)))) {
    show_information(QStringLiteral("选中资产已经审核，审核通过的资产禁止调拨！"));
    return false;
  }
  return true;
}

namespace {

bool refuse_cleared() {
  if (!is_current_asset_cleared()) return true;
  show_information(QStringLiteral("你所选择的资产已经被清理！"));
  return false;
}

}  // namespace

bool may_open_asset_repair() {
  return refuse_cleared();
}

bool may_open_asset_disposal() {
  return refuse_cleared();
}

bool may_open_asset_loan() {
  return refuse_cleared();
}
