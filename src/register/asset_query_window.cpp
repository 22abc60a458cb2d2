/*
 * Builds a dialog in which a tick decides whether a condition counts and the control beside it
 * supplies the value. Confirming checks the ticks, turns them into SQL fragments, joins these into
 * one list query, stores that query as the shared scratch SQL and hands it to the main list.
 * Controls are found by name, so the constructor has to create them before it wires or fills them.
 * Audit conditions take part only while auditing is enabled in the system settings.
 */
#include "register/asset_query_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

#include "core/app_state.h"
#include "core/command_table.h"
#include "core/data_utilities.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "register/asset_commands.h"
#include "register/asset_list.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// Pixel layout shared by all rows: row 5 starts at 14 + 30 * 5 = 164, and fields start at 112 to
// leave room for the check boxes.
constexpr int kRowHeight = 30;
constexpr int kTop = 14;
constexpr int kValueLeft = 112;
constexpr int kValueWidth = 262;

int row_top(int row) {
  return kTop + kRowHeight * row;
}

// The box starts disabled because its check box starts unticked; the toggled handler in the
// constructor enables it.
QDateEdit* make_date_box(QWidget* parent, const char* name, int left, int row) {
  auto* box = ui::make<QDateEdit>(parent, name);
  box->setCalendarPopup(true);
  box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  box->setDate(QDate::currentDate());
  box->setEnabled(false);
  box->setGeometry(left, row_top(row), 118, 24);
  return box;
}

// Editable, so a value missing from the list can still be queried; NoInsert keeps typed text from
// being added to the list.
QComboBox* make_combo(QWidget* parent, const char* name, int row) {
  auto* combo = ui::make<QComboBox>(parent, name);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setGeometry(kValueLeft, row_top(row), kValueWidth, 24);
  return combo;
}

QString date_text(const QWidget* w, const char* name) {
  return QStringLiteral("#") + format_date_ymd(ui::control<QDateEdit>(w, name)->date()) +
         QStringLiteral("#");
}

// The text of a line edit or the edit text of a combo.
QString value_text(const QWidget* w, const char* name) {
  if (auto* edit = ui::control<QLineEdit>(w, name)) return edit->text();
  if (auto* combo = ui::control<QComboBox>(w, name)) return combo->currentText();
  return QString();
}

// A control that cannot be found counts as unticked.
bool ticked(const QWidget* w, const char* name) {
  auto* box = ui::control<QCheckBox>(w, name);
  return box && box->isChecked();
}

}  // namespace

AssetQueryWindow::AssetQueryWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("固定资产查询"));
  // Twelve rows, 0 to 11, end at row_top(12) = 374, and 8 pixels of margin give a height of 382.
  setFixedSize(540, row_top(12) + 8);
  struct Row {
    const char* check;
    const char* caption;
  } const rows[] = {
      {kRegisterDateCheck, "登记日期"}, {kNameCheck, "资产名称"},   {kNumberCheck, "资产编号"},
      {kDepartmentCheck, "使用部门"},   {kCategoryCheck, "资产类别"}, {kEntryDateCheck, "入帐日期"},
      {kSourceCheck, "资产来源"},       {kStateCheck, "使用情况"},  {kUserCheck, "使用人"},
      {kModelCheck, "规格型号"},        {kLocationCheck, "存放地点"}, {kAuditCheck, "审核"},
  };
  // The index in rows[] is the row on the form. The loops below place their fields by the same
  // numbers, so moving a caption means changing the row number of its field too.
  for (int i = 0; i < 12; ++i) {
    auto* box = ui::make<QCheckBox>(this, rows[i].check, u8(rows[i].caption));
    box->setGeometry(16, row_top(i), 92, 24);
  }
  for (auto [from, to, check, row] :
       {std::tuple{kRegisterDateFrom, kRegisterDateTo, kRegisterDateCheck, 0},
        std::tuple{kEntryDateFrom, kEntryDateTo, kEntryDateCheck, 5}}) {
    QDateEdit* first = make_date_box(this, from, kValueLeft, row);
    auto* between = ui::make<QLabel>(this, "标签_至", QStringLiteral("至"));
    between->setGeometry(kValueLeft + 122, row_top(row), 20, 24);
    QDateEdit* second = make_date_box(this, to, kValueLeft + 144, row);
    // The check box must already exist here, since it is looked up by name. The lambda can hold
    // the two date boxes as plain pointers because they are children of this dialog, which is also
    // the connection's context.
    connect(ui::control<QCheckBox>(this, check), &QCheckBox::toggled, this,
            [first, second](bool on) {
              first->setEnabled(on);
              second->setEnabled(on);
              if (on) first->setFocus();
            });
  }
  for (auto [name, row] : {std::pair{kNameBox, 1}, std::pair{kNumberBox, 2},
                           std::pair{kDepartmentBox, 3}, std::pair{kCategoryBox, 4},
                           std::pair{kModelBox, 9}, std::pair{kLocationBox, 10}}) {
    ui::make<QLineEdit>(this, name)->setGeometry(kValueLeft, row_top(row), kValueWidth, 24);
  }
  make_combo(this, kSourceCombo, 6);
  make_combo(this, kStateCombo, 7);
  make_combo(this, kUserCombo, 8);
  // Not editable, and index -1 leaves it without a choice at first. query_fragments goes by the
  // index, 0 for audited and 1 for not audited, so the order of these two items must not change.
  auto* audit = ui::make<QComboBox>(this, kAuditCombo);
  audit->addItems({QStringLiteral("已审核"), QStringLiteral("未审核")});
  audit->setCurrentIndex(-1);
  audit->setGeometry(kValueLeft, row_top(11), kValueWidth, 24);

  for (auto [name, row, command] :
       {std::tuple{kDepartmentPickerButton, 3, kDepartmentPickerCommand},
        std::tuple{kCategoryPickerButton, 4, kCategoryPickerCommand},
        std::tuple{kLocationPickerButton, 10, kLocationPickerCommand}}) {
    auto* button = ui::make<QPushButton>(this, name, QStringLiteral("选择"));
    button->setGeometry(kValueLeft + kValueWidth + 6, row_top(row), 52, 24);
    // Without this, Enter in a line edit could press one of the dialog's buttons, as QDialog does
    // with auto-default buttons, on top of the query that Enter in the number box starts.
    button->setAutoDefault(false);
    // The lambda keeps its own QString copy of the menu key, because the click comes long after
    // this loop has ended.
    const QString key = u8(command);
    connect(button, &QPushButton::clicked, this, [key] { run_menu_command(key); });
  }
  struct Action {
    const char* name;
    const char* caption;
    void (AssetQueryWindow::*run)();
  } const actions[] = {{kOkButton, "确定(&O)", &AssetQueryWindow::run_asset_query},
                       {kShowAllButton, "显示全部(&A)", &AssetQueryWindow::show_all_assets},
                       {kCloseButton, "关闭(&C)", nullptr}};
  for (int i = 0; i < 3; ++i) {
    auto* button = ui::make<QPushButton>(this, actions[i].name, u8(actions[i].caption));
    button->setGeometry(440, row_top(0) + 40 * i, 88, 28);
    button->setAutoDefault(false);
    // A null handler marks the close button, which rejects the dialog and runs no query.
    if (actions[i].run)
      connect(button, &QPushButton::clicked, this, actions[i].run);
    else
      connect(button, &QPushButton::clicked, this, &QDialog::reject);
  }
  auto* number = ui::control<QLineEdit>(this, kNumberBox);
  connect(number, &QLineEdit::returnPressed, this, &AssetQueryWindow::run_asset_query);
  for (QLineEdit* edit : {number, ui::control<QLineEdit>(this, kNameBox)})
    edit->installEventFilter(this);
  // Comes last because it looks up the combos and the number box created above.
  init_asset_query_window();
}

// Hides the audit row when auditing is off and loads the choices for source, state and user from
// their tables. Hiding does not clear the tick, which is why the query methods test the setting
// again.
void AssetQueryWindow::init_asset_query_window() {
  const bool audit = system_settings().audit_enabled;
  ui::control<QCheckBox>(this, kAuditCheck)->setVisible(audit);
  ui::control<QComboBox>(this, kAuditCombo)->setVisible(audit);
  const struct {
    const char* combo;
    const char* table;
    const char* column;
  } lists[] = {{kSourceCombo, "资产来源", "资产来源"},
               {kStateCombo, "资产状态", "状态"},
               {kUserCombo, "员工", "姓名"}};
  for (const auto& list : lists)
    fill_combo_from_table(this, ui::control<QComboBox>(this, list.combo), u8(list.table),
                          u8(list.column), QString(), false);
  ui::control<QLineEdit>(this, kNumberBox)->setFocus();
}

// Colours the watched number and name boxes while they hold the focus. The event is passed on to
// the base class in every case, so normal focus handling goes on.
bool AssetQueryWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
      // The focus colour 0xC06000 is written blue byte first: red 00, green 60, blue C0.
      edit->setStyleSheet(event->type() == QEvent::FocusIn
                              ? QStringLiteral("color: white; background-color: #0060C0;")
                              : QStringLiteral("color: black; background-color: white;"));
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Looks at ticks alone and not at values; a ticked condition with an empty value gets past this
// test and is caught by the empty fragment list in run_asset_query.
bool AssetQueryWindow::any_condition_ticked() const {
  for (const char* check :
       {kRegisterDateCheck, kNameCheck, kNumberCheck, kDepartmentCheck, kCategoryCheck,
        kEntryDateCheck, kSourceCheck, kStateCheck, kUserCheck, kModelCheck, kLocationCheck}) {
    if (ticked(this, check)) return true;
  }
  return system_settings().audit_enabled && ticked(this, kAuditCheck);
}

QStringList AssetQueryWindow::query_fragments() const {
  QStringList fragments;
  // BETWEEN includes both end dates. A ticked date condition always yields a fragment, since a
  // date box cannot be blank.
  const auto dates = [&](const char* check, const char* column, const char* from, const char* to) {
    if (ticked(this, check))
      fragments << QStringLiteral("a.") + u8(column) + QStringLiteral(" between ") +
                       date_text(this, from) + QStringLiteral(" and ") + date_text(this, to);
  };
  // `op` is the fragment up to the literal; `like` wraps the value in "%".
  const auto text = [&](const char* check, const char* box, const char* op, bool like) {
    // A ticked condition with an empty value is left out rather than compared with an empty text.
    // With `like`, the value 12 is searched as %12% and so matches anywhere in the column.
    const QString value = value_text(this, box);
    if (!ticked(this, check) || value.isEmpty()) return;
    fragments << u8(op) + quote_sql_text(like ? QStringLiteral("%") + value + QStringLiteral("%")
                                              : value);
  };
  dates(kRegisterDateCheck, "登记日期", kRegisterDateFrom, kRegisterDateTo);
  text(kNameCheck, kNameBox, "a.资产名称 like ", true);
  text(kNumberCheck, kNumberBox, "a.资产编号 like ", true);
  text(kDepartmentCheck, kDepartmentBox, "a.使用部门=", false);
  text(kCategoryCheck, kCategoryBox, "a.资产类别=", false);
  dates(kEntryDateCheck, "入帐日期", kEntryDateFrom, kEntryDateTo);
  text(kSourceCheck, kSourceCombo, "a.资产来源 =", false);
  text(kStateCheck, kStateCombo, "a.使用情况=", false);
  text(kUserCheck, kUserCombo, "a.使用人=", false);
  text(kModelCheck, kModelBox, "a.规格型号=", false);
  text(kLocationCheck, kLocationBox, "a.存放地点=", false);
  if (system_settings().audit_enabled && ticked(this, kAuditCheck)) {
    // Index -1, nothing chosen, adds no fragment.
    const int item = ui::control<QComboBox>(this, kAuditCombo)->currentIndex();
    if (item == 0) fragments << QStringLiteral("a.审核=yes");
    if (item == 1) fragments << QStringLiteral("a.审核=no");
  }
  return fragments;
}

// The two tables are joined on the asset number, so an asset without a 自定数据 row does not appear in
// the list. The fragments rely on the alias a, and b.* brings in the custom columns.
QString AssetQueryWindow::asset_query_sql(const QStringList& fragments) {
  QString sql = QStringLiteral(
      "select a.[登记日期], a.[登记人员], a.[资产类别], a.[资产名称], a.[规格型号], "
      "a.[生产厂家], a.[出厂日期], a.[资产数量], a.[资产单价], a.[资产总价], a.[使用部门], "
      "a.[存放地点], a.[使用人], a.[使用情况], a.[资产来源], a.[入帐日期], a.[预计使用年限], "
      "a.[净残值率], a.[清理日期], a.[清理方式], a.[清理标志], a.[计量单位], a.[备注], a.[审核], "
      "a.[审核日期], a.[审核人],b.* from 固定资产 as a, 自定数据 as b where "
      "a.资产编号=b.资产编号 and a.清理标志=no  ");
  // The base query already has a where clause, so each fragment can simply be added with " and ".
  for (const QString& fragment : fragments) sql += QStringLiteral(" and ") + fragment;
  return sql + QStringLiteral("  and a.清理标志=no order by a.资产编号 asc");
}

// Two different messages guard the query: one when nothing is ticked, the other when the ticked
// conditions have no usable value. Both leave the dialog open for correction.
void AssetQueryWindow::run_asset_query() {
  if (!any_condition_ticked()) {
    show_information(QStringLiteral("请选择并输入查询条件！"));
    return;
  }
  const QStringList fragments = query_fragments();
  if (fragments.isEmpty()) {
    ui::message_box(QStringLiteral("请定义查询条件！"), ui::Buttons::Ok, ui::Icon::Information,
                    QString(), this);
    return;
  }
  const QString sql = asset_query_sql(fragments);
  // The SQL is shared through the application state as well as loaded, so the stored text matches
  // the list on show.
  database_handles().scratch_sql = sql;
  load_main_asset_list(sql);
  accept();
}

void AssetQueryWindow::show_all_assets() {
  const QString sql = u8(kDefaultAssetListSql);
  database_handles().scratch_sql = sql;
  load_main_asset_list(sql);
}
