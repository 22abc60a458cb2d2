#include "register/batch_modify_window.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/app_state.h"
#include "core/command_table.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/values.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "register/asset_commands.h"
#include "register/asset_list.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

const char* const kFixedFields[] = {
    "资产类别", "资产名称", "规格型号", "生产厂家", "出厂日期",     "计量单位",
    "资产数量", "资产单价", "资产总价", "使用情况", "使用部门",     "存放地点",
    "使用人",   "资产来源", "入帐日期", "预计使用年限", "净残值率", "备注",
};

// Numbers per UPDATE: one statement for a slice of the assets keeps each statement short.
constexpr int kNumbersPerStatement = 500;

bool is_one_of(const QString& field, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (field == u8(name)) return true;
  return false;
}

void inform(QWidget* parent, const QString& text) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("信息提示"),
                  parent);
}

}  // namespace

bool set_field_on_assets(db::Connection& c, const QString& update, const QStringList& numbers,
                         QString* error) {
  const auto fail = [&] {
    *error = c.lastError();
    if (c.inTransaction()) c.rollbackTrans();
    return false;
  };
  if (!c.beginTrans()) return fail();
  for (qsizetype from = 0; from < numbers.size(); from += kNumbersPerStatement) {
    QStringList literals;
    for (const QString& n : numbers.mid(from, kNumbersPerStatement)) literals << quote_sql_text(n);
    if (!c.execute(update + QStringLiteral(" where 资产编号 in (") + literals.join(u',') +
                   QStringLiteral(")")))
      return fail();
  }
  if (!c.commitTrans()) return fail();
  return true;
}

BatchModifyWindow::BatchModifyWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("批量修改"));
  setFixedSize(400, 200);
  auto* fields = ui::make<QComboBox>(this, kFieldCombo);
  fields->setGeometry(16, 16, 368, 24);
  auto* group = ui::make<QGroupBox>(this, kValueGroup, QStringLiteral("批量设置字段的值为："));
  group->setGeometry(16, 52, 368, 76);
  ui::make<QLineEdit>(group, kTextBox)->setGeometry(14, 32, 270, 26);
  auto* number = ui::make<QLineEdit>(group, kNumberBox);
  number->setGeometry(14, 32, 150, 26);
  auto* date = ui::make<QDateEdit>(group, kDateBox);
  date->setCalendarPopup(true);
  date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  date->setDate(QDate::currentDate());
  date->setGeometry(14, 32, 150, 26);
  ui::make<QComboBox>(group, kChoiceCombo)->setGeometry(14, 32, 150, 26);
  auto* pick = ui::make<QPushButton>(group, kPickButton, QStringLiteral("选择"));
  pick->setGeometry(292, 32, 62, 26);
  auto* ok = ui::make<QPushButton>(this, kOkButton, QStringLiteral("确定(&O)"));
  ok->setGeometry(196, 150, 90, 30);
  auto* leave = ui::make<QPushButton>(this, kLeaveButton, QStringLiteral("离开(&X)"));
  leave->setGeometry(294, 150, 90, 30);
  for (QPushButton* b : {pick, ok, leave}) b->setAutoDefault(false);
  connect(pick, &QPushButton::clicked, this, &BatchModifyWindow::pick_batch_modify_value);
  connect(ok, &QPushButton::clicked, this, &BatchModifyWindow::apply_batch_modify);
  connect(leave, &QPushButton::clicked, this, &QDialog::reject);
  fields->setCurrentIndex(-1);
  init_batch_modify_window();
  connect(fields, &QComboBox::currentIndexChanged, this,
          &BatchModifyWindow::choose_batch_modify_field);
  // Until a field is chosen only the text box shows.
  for (const char* name : {kNumberBox, kDateBox, kChoiceCombo, kPickButton})
    ui::control<QWidget>(this, name)->hide();
}

void BatchModifyWindow::init_batch_modify_window() {
  const QRect spot = ui::control<QLineEdit>(this, kTextBox)->geometry();
  for (const char* name : {kChoiceCombo, kDateBox, kNumberBox})
    ui::control<QWidget>(this, name)->setGeometry(spot);
  auto* fields = ui::control<QComboBox>(this, kFieldCombo);
  for (const char* field : kFixedFields) fields->addItem(u8(field), kFixedField);
  db::Connection* c = database_handles().connection;
  if (!c) return;
  db::Recordset rs(c);
  if (!open_checked(rs, QStringLiteral("select 项目名称,字段类型 from 自定项目"))) return;
  for (; !rs.eof(); rs.moveNext())
    fields->addItem(rs.text(0), static_cast<int>(text::to_number(rs.text(1))));
  rs.close();
  fields->setCurrentIndex(-1);
}

void BatchModifyWindow::choose_batch_modify_field() {
  auto* fields = ui::control<QComboBox>(this, kFieldCombo);
  const QString field = fields->currentText();
  const int kind = fields->currentData().toInt();
  ui::control<QGroupBox>(this, kValueGroup)
      ->setTitle(QStringLiteral("批量设置字段【") + field + QStringLiteral("】的值为："));
  auto* text = ui::control<QLineEdit>(this, kTextBox);
  auto* number = ui::control<QLineEdit>(this, kNumberBox);
  auto* date = ui::control<QDateEdit>(this, kDateBox);
  auto* choice = ui::control<QComboBox>(this, kChoiceCombo);
  auto* pick = ui::control<QPushButton>(this, kPickButton);
  pick->hide();
  const auto show_only = [&](QWidget* editor) {
    for (QWidget* w : {static_cast<QWidget*>(text), static_cast<QWidget*>(number),
                       static_cast<QWidget*>(date), static_cast<QWidget*>(choice)})
      w->setVisible(w == editor);
  };
  const struct {
    const char* field;
    const char* table;
    const char* column;
  } lists[] = {{"资产来源", "资产来源", "资产来源"},
               {"资产状态", "资产状态", "状态"},
               {"使用人", "员工", "姓名"},
               {"计量单位", "计量单位", "计量单位"},
               {"使用情况", "资产状态", "状态"}};
  for (const auto& list : lists) {
    if (field != u8(list.field)) continue;
    show_only(choice);
    choice->clear();
    fill_combo_from_table(this, choice, u8(list.table), u8(list.column), QString(), false);
    if (field != u8("使用情况")) choice->setFocus();
    return;
  }
  if (field == u8("资产类别") || is_one_of(field, {"存放地点", "使用部门"})) {
    show_only(text);
    text->clear();
    pick->show();
    return;
  }
  if (is_one_of(field, {"出厂日期", "入帐日期"}) || kind == 3) return show_only(date);
  if (is_one_of(field, {"资产数量", "资产总价", "预计使用年限", "净残值率", "资产单价"}) ||
      kind == 2) {
    show_only(number);
    number->setText(QStringLiteral("0"));
    number->setFocus();
    return;
  }
  show_only(text);
  text->setFocus();
}

void BatchModifyWindow::pick_batch_modify_value() {
  const QString field = ui::control<QComboBox>(this, kFieldCombo)->currentText();
  if (field == u8("存放地点")) run_menu_command(QStringLiteral("存放地点"));
  if (field == u8("资产类别")) run_menu_command(u8(kCategoryPickerCommand));
  if (field == u8("使用部门")) run_menu_command(QStringLiteral("部门员工"));
}

QWidget* BatchModifyWindow::shown_editor() const {
  for (const char* name : {kTextBox, kChoiceCombo, kDateBox, kNumberBox}) {
    QWidget* w = ui::control<QWidget>(this, name);
    if (!w->isHidden()) return w;
  }
  return nullptr;
}

QString BatchModifyWindow::value_literal() {
  QWidget* editor = shown_editor();
  if (auto* date = qobject_cast<QDateEdit*>(editor))
    return quote_sql_text(format_date_ymd(date->date()));
  if (auto* choice = qobject_cast<QComboBox*>(editor)) return quote_sql_text(choice->currentText());
  auto* edit = qobject_cast<QLineEdit*>(editor);
  if (!edit) return QString();
  if (edit->objectName() == u8(kTextBox)) return quote_sql_text(edit->text());
  // Only a number goes into the statement bare, and only as the program writes it.
  const std::optional<double> number = text::parse_number(edit->text());
  if (!number) {
    inform(this, QStringLiteral("批量设置的值必须是数值！"));
    edit->setFocus();
    return QString();
  }
  return text::number_text(*number);
}

void BatchModifyWindow::apply_batch_modify() {
  auto* fields = ui::control<QComboBox>(this, kFieldCombo);
  if (fields->currentIndex() < 0) {
    inform(this, QStringLiteral("请选择要批量修改的字段！"));
    fields->setFocus();
    return;
  }
  QStringList numbers;
  bool any_audited = false;
  collect_ticked_asset_numbers(numbers, any_audited);
  const QString value = value_literal();
  if (value.isEmpty()) return;
  const QString table = fields->currentData().toInt() == kFixedField ? QStringLiteral("固定资产")
                                                                     : QStringLiteral("自定数据");
  const QString update = QStringLiteral("UPDATE  ") + table + QStringLiteral(" Set ") +
                         quote_sql_name(fields->currentText()) + QStringLiteral("=") + value;
  database_handles().scratch_sql = update;
  db::Connection* c = database_handles().connection;
  if (!c) return;
  QString reason;
  if (!set_field_on_assets(*c, update, numbers, &reason)) {
    inform(this, QStringLiteral("批量修改失败，没有修改任何资产。\r\n") + reason);
    return;
  }
  inform(this, QStringLiteral("批量修改完成！"));
  load_main_asset_list(asset_list_state().shown_list_sql);
  accept();
}
