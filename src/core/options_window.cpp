#include "core/options_window.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "core/list_reloads.h"
#include "core/notice_popup_window.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"

namespace {

constexpr int kBuiltinCount = 4;
const char kJobTitleItem[] = "职务设置";
const char kJobTitleName[] = "职务";

QString crlf_text(const QString& box_text) {
  QString s = box_text;
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  return s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

bool fail(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

bool save_custom_list(db::Connection& connection, const OptionList& list, const QString& text,
                      QString* error) {
  db::Recordset rs(&connection);
  if (!rs.open(QStringLiteral("select * from 自定项目 where 项目名称=") +
               quote_sql_text(list.name)))
    return fail(error, rs.lastError());
  if (rs.eof()) return fail(error, QStringLiteral("自定义字段“%1”已不存在。").arg(list.name));
  if (!rs.setField(QStringLiteral("项目"), crlf_text(text)) || !rs.update()) {
    const QString why = rs.lastError();
    rs.cancelUpdate();
    return fail(error, why);
  }
  return true;
}

}  // namespace

QList<OptionList> builtin_option_lists() {
  return {
      {QStringLiteral("计量单位"), QStringLiteral("计量单位"), QStringLiteral("计量单位"), false},
      {QStringLiteral("资产来源"), QStringLiteral("资产来源"), QStringLiteral("资产来源"), false},
      {QString::fromUtf8(kJobTitleItem), QStringLiteral("职务"), QStringLiteral("职务"), false},
      {QStringLiteral("使用情况"), QStringLiteral("资产状态"), QStringLiteral("状态"), false},
  };
}

OptionList option_list_at(int row, const QString& name) {
  if (row >= 0 && row < kBuiltinCount) return builtin_option_lists()[row];
  return OptionList{name, QString(), QStringLiteral("项目"), true};
}

QStringList option_values(const QString& box_text) {
  return box_text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts);
}

bool load_option_list(db::Connection& connection, const OptionList& list, QStringList* values,
                      QString* error) {
  values->clear();
  db::Recordset rs(&connection);
  if (list.custom) {
    if (!rs.open(QStringLiteral("select * from 自定项目 where 项目名称=") +
                 quote_sql_text(list.name)))
      return fail(error, rs.lastError());
    if (rs.eof()) return true;
    QStringList parts = rs.text(QStringLiteral("项目")).split(QStringLiteral("\r\n"));
    // Empty parts before the first value are not shown.
    while (!parts.isEmpty() && parts.first().isEmpty()) parts.removeFirst();
    *values = parts;
    return true;
  }
  if (!rs.open(QStringLiteral("select * from ") + list.table)) return fail(error, rs.lastError());
  for (; !rs.eof(); rs.moveNext()) values->append(rs.text(list.column));
  return true;
}

bool save_option_list(db::Connection& connection, const OptionList& list, const QString& box_text,
                      QString* error) {
  if (list.custom) return save_custom_list(connection, list, box_text, error);
  if (!connection.beginTrans()) return fail(error, connection.lastError());
  bool ok = connection.execute(QStringLiteral("Delete From ") + list.table);
  for (const QString& value : option_values(box_text)) {
    if (!ok) break;
    ok = connection.execute(QStringLiteral("Insert into ") + list.table + QStringLiteral(" (") +
                            list.column + QStringLiteral(") values (") + quote_sql_text(value) +
                            u')');
  }
  if (ok) ok = connection.commitTrans();
  if (ok) return true;
  const QString why = connection.lastError();
  if (connection.inTransaction()) connection.rollbackTrans();
  return fail(error, why);
}

OptionsWindow::OptionsWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("OptionsWindow"));
  setWindowTitle(QStringLiteral("选项设置"));
  setFixedSize(470, 360);

  auto* types = ui::make<QLabel>(this, "标签_项目类型", QStringLiteral("项目类型"));
  types->setGeometry(12, 10, 150, 20);
  list_box_ = ui::make<QListWidget>(this, kListBox);
  list_box_->setGeometry(12, 32, 150, 276);

  heading_ = ui::make<QLabel>(this, kHeading);
  heading_->setGeometry(176, 10, 282, 20);
  auto* values = ui::make<QLabel>(this, "标签_项目列表", QStringLiteral("项目列表"));
  values->setGeometry(176, 32, 282, 20);
  values_edit_ = ui::make<QPlainTextEdit>(this, kValuesEdit);
  values_edit_->setGeometry(176, 54, 282, 254);
  values_edit_->setLineWrapMode(QPlainTextEdit::NoWrap);

  auto* save_button = ui::make<QPushButton>(this, kSaveButton, QStringLiteral("保存(&O)"));
  save_button->setGeometry(268, 320, 90, 28);
  save_button->setAutoDefault(false);
  auto* leave = ui::make<QPushButton>(this, kLeaveButton, QStringLiteral("离开(&C)"));
  leave->setGeometry(368, 320, 90, 28);
  leave->setAutoDefault(false);
  connect(save_button, &QPushButton::clicked, this, &OptionsWindow::save);
  connect(leave, &QPushButton::clicked, this, &QDialog::reject);

  fill_list_box();
  select_handed_list();
  connect(list_box_, &QListWidget::currentRowChanged, this, &OptionsWindow::show_list);
}

void OptionsWindow::fill_list_box() {
  for (const OptionList& list : builtin_option_lists()) list_box_->addItem(list.name);
  db::Connection* connection = database_handles().connection;
  if (!connection) return;
  db::Recordset rs(connection);
  if (!open_checked(rs, QStringLiteral("select * from 自定项目 where 字段类型=1"))) return;
  for (; !rs.eof(); rs.moveNext()) list_box_->addItem(rs.text(QStringLiteral("项目名称")));
}

void OptionsWindow::select_handed_list() {
  QString wanted = window_handoff().option_list_name;
  if (wanted == QString::fromUtf8(kJobTitleItem)) window_handoff().option_list_name = kJobTitleName;
  int row = list_box_->count() - 1;
  for (int i = 0; i < list_box_->count(); ++i)
    if (list_box_->item(i)->text() == wanted) {
      row = i;
      break;
    }
  list_box_->setCurrentRow(row);
  show_list(row);
}

void OptionsWindow::show_list(int row) {
  if (row < 0 || row >= list_box_->count()) return;
  const QString name = list_box_->item(row)->text();
  heading_->setText(QStringLiteral("当前项目：【") + name + QStringLiteral("】"));
  window_handoff().option_list_name = row == 2 ? QString::fromUtf8(kJobTitleName) : name;
  values_edit_->clear();
  db::Connection* connection = database_handles().connection;
  if (!connection) return;
  const OptionList list = option_list_at(row, name);
  QStringList values;
  QString error;
  if (!load_option_list(*connection, list, &values, &error)) {
    report_database_error(error);
    return;
  }
  values_edit_->setPlainText(values.join(u'\n'));
}

void OptionsWindow::save() {
  const int row = list_box_->currentRow();
  db::Connection* connection = database_handles().connection;
  if (row < 0 || !connection) return;
  const QString name = list_box_->item(row)->text();
  const OptionList list = option_list_at(row, name);
  QString error;
  if (!save_option_list(*connection, list, values_edit_->toPlainText(), &error)) {
    // The box keeps what the operator typed; the list stays as it was.
    ui::message_box(QStringLiteral("保存失败！\r\n") + error, ui::Buttons::Ok, ui::Icon::Warning,
                    QStringLiteral("信息提示"), this);
    return;
  }
  ui::set_tag(this, QString::fromUtf8(kUpdatedTag));
  show_notice(QStringLiteral("信息：成功保存！"));
}

void OptionsWindow::done(int result) {
  if (!closed_ && ui::tag(this) == QString::fromUtf8(kUpdatedTag)) {
    closed_ = true;
    rebuild_navigation_trees();
  }
  QDialog::done(result);
}

bool open_options_window(QWidget* parent, const QString& name) {
  window_handoff().option_list_name = name;
  OptionsWindow window(parent);
  ui::open_modal(&window);
  return ui::tag(&window) == QString::fromUtf8(OptionsWindow::kUpdatedTag);
}
