// The asset card's checks and save, the total, the clearing for the next record and the rule
// of a chosen category.

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QTableWidget>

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
#include "register/asset_card_window.h"
#include "register/asset_commands.h"
#include "register/asset_list.h"
#include "register/asset_numbering.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// The typed numbers, by the name the card shows them under.
struct NumberField {
  const char* control;
  const char* label;
  // A pointer to member, so one loop in read_card can store each parsed number in its own field.
  double AssetCardValues::*value;
};
// The order is also the order of checking: validate_asset_card stops at the first box that doesn't
// parse.
const NumberField kNumberFields[] = {
    {AssetCardWindow::kLifeBox, "使用年限", &AssetCardValues::life},
    {AssetCardWindow::kResidualBox, "净残值率", &AssetCardValues::residual},
    {AssetCardWindow::kQuantityBox, "数量", &AssetCardValues::quantity},
    {AssetCardWindow::kPriceBox, "单价", &AssetCardValues::price},
    {AssetCardWindow::kTotalBox, "资产总价", &AssetCardValues::total},
};

// The width of each text column the card writes, so that a refused value gets the focus.
const std::pair<const char*, int> kTextLimits[] = {
    {AssetCardWindow::kNumberBox, 50},     {AssetCardWindow::kRegistrarBox, 50},
    {AssetCardWindow::kNameBox, 100},      {AssetCardWindow::kCategoryBox, 100},
    {AssetCardWindow::kModelBox, 100},     {AssetCardWindow::kMakerBox, 100},
    {AssetCardWindow::kDepartmentBox, 250}, {AssetCardWindow::kLocationBox, 250},
    {AssetCardWindow::kCustodianCombo, 50}, {AssetCardWindow::kStateCombo, 20},
    {AssetCardWindow::kSourceCombo, 50},   {AssetCardWindow::kUnitCombo, 20},
    {AssetCardWindow::kRemarkBox, 255},
};

// An empty number box counts as 0; anything else must be a number as a whole.
std::optional<double> typed_number(const QString& text) {
  // The 0.0 is a present value, unlike the empty optional that stands for text which is no number.
  if (text.trimmed().isEmpty()) return 0.0;
  return text::parse_number(text);
}

}  // namespace

// Checks the required boxes, then the numbers, then the asset number against the table, and stops
// at the first problem. The query comes last, so the database is asked only once the typed values
// hold up. Nothing is written here.
bool AssetCardWindow::validate_asset_card() {
  const struct {
    const char* control;
    const char* message;
  } required[] = {
      {kNumberBox, "资产编号为必填项目，请你重新输入！"},
      {kNameBox, "资产名称为必填项目，请你重新输入！"},
      {kCategoryBox, "资产类别为必填项目，请你重新输入！"},
  };
  for (const auto& r : required) {
    // A number of blanks is no number: the one stored is the trimmed one.
    const QString value = control_text(r.control);
    // Compares addresses, not text; this works because the table above holds the very same
    // constant.
    const bool empty = r.control == kNumberBox ? value.trimmed().isEmpty() : value.isEmpty();
    if (!empty) continue;
    show_information(u8(r.message));
    focus_control(r.control);
    return false;
  }
  for (const NumberField& f : kNumberFields) {
    // Tests whether a value is present, not whether it is nonzero, so a box with 0 or nothing in
    // it passes.
    if (typed_number(control_text(f.control))) continue;
    show_information(u8(f.label) + QStringLiteral("必须是数字，请你重新输入！"));
    focus_control(f.control);
    return false;
  }
  db::Connection* c = database_handles().connection;
  if (!c) return false;
  db::Recordset rs(c);
  // Looks for the trimmed number, the form that read_card puts into values.number.
  if (!open_checked(rs, QStringLiteral("select * from 固定资产 where 资产编号=") +
                            quote_sql_text(control_text(kNumberBox).trimmed())))
    return false;
  const bool found = !rs.eof();
  rs.close();
  // Only adding is stopped by a match; in modify mode the row found may be the asset being edited.
  if (found && mode() == u8(kModeAdd)) {
    show_information(QStringLiteral("系统中已有相同编号的固定资\r\n 产，请您重新输入！"));
    return false;
  }
  return true;
}

// Gathers the whole card into one AssetSave without touching the database. Returns nothing if a
// number doesn't parse or read_custom_values gives no result, so a half-read card never reaches
// save_asset_rows.
std::optional<AssetSave> AssetCardWindow::read_card(bool is_new) {
  AssetSave save;
  save.is_new = is_new;
  AssetCardValues& v = save.values;
  v.number = control_text(kNumberBox).trimmed();
  // The box text as it stands, while values.number is trimmed: " A01" stays " A01" here and
  // becomes "A01" there.
  save.loaded_number = control_text(kNumberBox);
  v.registered = ui::control<QDateEdit>(this, kRegisterDateBox)->date();
  v.registrar = control_text(kRegistrarBox);
  v.name = control_text(kNameBox);
  v.category = control_text(kCategoryBox);
  v.model = control_text(kModelBox);
  v.maker = control_text(kMakerBox);
  v.made = ui::control<QDateEdit>(this, kMadeDateBox)->date();
  v.department = control_text(kDepartmentBox);
  v.location = control_text(kLocationBox);
  v.custodian = control_text(kCustodianCombo);
  v.state = control_text(kStateCombo);
  v.source = control_text(kSourceCombo);
  v.entered = ui::control<QDateEdit>(this, kEntryDateBox)->date();
  v.unit = control_text(kUnitCombo);
  v.remark = control_text(kRemarkBox);
  for (const NumberField& f : kNumberFields) {
    const std::optional<double> n = typed_number(control_text(f.control));
    if (!n) return std::nullopt;
    v.*f.value = *n;
  }
  // isHidden tells whether the grid itself was hidden, not whether it is on screen, so the rows
  // are also read while another tab is in front. With the grid hidden, save.config stays unset,
  // which differs from an empty list.
  if (!config_grid_->isHidden()) {
    std::vector<AssetConfigValue> items;
    for (int row = 0; row < config_grid_->rowCount(); ++row) {
      const QTableWidgetItem* value = config_grid_->item(row, 1);
      // Each row must have an item in column 0, whose user data holds the ID. Column 1 may have
      // none if nothing was entered, and then counts as empty text.
      items.push_back({config_grid_->item(row, 0)->data(Qt::UserRole).toLongLong(),
                       value ? value->text() : QString()});
    }
    save.config = std::move(items);
  }
  std::optional<std::vector<CustomFieldValue>> custom = read_custom_values();
  if (!custom) return std::nullopt;
  save.custom = std::move(*custom);
  return save;
}

// Validates, reads the card, saves it and then either prepares the next record or closes the
// dialog. On any failure the dialog stays open with the typed values.
void AssetCardWindow::save_asset_card() {
  if (!validate_asset_card()) return;
  const bool is_new = mode() == u8(kModeAdd);
  // A mode other than add or modify stores nothing, even if the checks passed.
  if (!is_new && mode() != u8(kModeModify)) return;
  const std::optional<AssetSave> save = read_card(is_new);
  db::Connection* c = database_handles().connection;
  if (!save || !c) return;
  QString error;
  if (!save_asset_rows(*c, *save, &error)) {
    show_information(QStringLiteral("保存数据失败！\r\n") + error);
    // Runs only after a refused save and picks the first text over its column's width, such as a
    // unit of 21 characters against 20. If none is too long, the focus stays where it is.
    for (const auto& [control, limit] : kTextLimits) {
      if (control_text(control).size() <= limit) continue;
      focus_control(control);
      break;
    }
    return;
  }
  const QString number = is_new ? save->values.number : save->loaded_number;
  show_notice(QStringLiteral("信息：固定资产[") + number + QStringLiteral("]成功保存！"));
  // Continuous adding keeps the dialog open. With 复制记录 ticked the values stay for the next asset;
  // without automatic numbering the old number stays too, and validate_asset_card refuses it until
  // it is changed.
  if (is_new && ui::control<QCheckBox>(this, kContinuousCheck)->isChecked()) {
    load_main_asset_list(asset_list_state().shown_list_sql);
    if (!ui::control<QCheckBox>(this, kCopyRecordCheck)->isChecked()) clear_asset_card();
    if (system_settings().auto_numbering) {
      set_control_text(kNumberBox, next_asset_number());
      const QString category = control_text(kCategoryBox);
      // Reached only for a copied record, since clearing empties the category. The fresh number
      // needs the category's prefix put on again.
      if (!category.isEmpty()) apply_category_to_asset_card(category);
    }
    return;
  }
  // Must be read before the reload, which moves the current row. If row 9 was current and only 9
  // rows remain, the min below picks row 8.
  const int row = main_list_current_row();
  load_main_asset_list(asset_list_state().shown_list_sql);
  // The reload makes the first row current; the row the user was on comes back, or the last.
  if (row >= 0) set_main_list_current_row(std::min(row, main_list_row_count() - 1));
  accept();
}

// Empties the listed boxes only; the dates, the registrar and the unit carry over to the next
// record. Emptied number boxes are read as 0 by typed_number.
void AssetCardWindow::clear_asset_card() {
  for (const char* name :
       {kNumberBox, kCategoryBox, kNameBox, kModelBox, kMakerBox, kQuantityBox, kPriceBox,
        kTotalBox, kLocationBox, kDepartmentBox, kCustodianCombo, kStateCombo, kSourceCombo,
        kLifeBox, kResidualBox, kRemarkBox})
    set_control_text(name, QString());
  // Else the next save would write the last asset's custom values into the new one.
  clear_custom_controls();
  if (system_settings().auto_numbering) set_control_text(kNumberBox, next_asset_number());
}

// Puts the category's prefix on the number, where numbering is automatic, and fills the
// configuration grid for the category. A failed lookup returns before the grid is touched.
void AssetCardWindow::apply_category_to_asset_card(const QString& category_text) {
  // The text is the code, one blank and the name; the name may hold blanks itself, so the
  // prefix comes from the row of the code.
  const qsizetype blank = category_text.indexOf(u' ');
  // "0102 Office chairs" has its first blank at 4 and gives "0102". Text without a blank, or
  // starting with one, gives no code and leaves the number alone.
  const QString code = blank > 0 ? category_text.left(blank) : QString();
  db::Connection* c = database_handles().connection;
  if (!c) return;
  // In modify mode the asset already has its number, which choosing a category must not change.
  if (!code.isEmpty() && system_settings().auto_numbering && mode() != u8(kModeModify)) {
    db::Recordset rs(c);
    if (!open_checked(rs, QStringLiteral("select 类别说明 from 资产类别 where 类别编码=") +
                              quote_sql_text(code)))
      return;
    const QString prefix = rs.eof() ? QString() : rs.text(0).trimmed();
    rs.close();
    set_control_text(kNumberBox, number_with_category_prefix(control_text(kNumberBox), prefix));
  }
  if (category_text.isEmpty()) return;
  fill_configuration_grid(category_text, false);
  show_configuration_panel(true, kCategoryWidth);
  // Can only be decided after the grid is filled. Hiding it also matters for saving, as read_card
  // skips a hidden grid.
  if (config_grid_->rowCount() == 0) {
    config_label_->hide();
    config_grid_->hide();
  }
}

// Writes quantity times price into the total box, for example 3 times 12.5 as 37.5 before
// formatting. Saving reads that box and doesn't multiply again, so the text standing there is what
// counts.
void AssetCardWindow::recompute_asset_total() {
  const double total = text::to_number(control_text(kQuantityBox)) *
                       text::to_number(control_text(kPriceBox));
  set_control_text(kTotalBox, text::amount_text(total));
}
