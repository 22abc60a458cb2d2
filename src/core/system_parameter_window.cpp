/*
 * Dialog for the automatic asset numbering and the audit switch, both kept in one row of syspara.
 * Opening it copies that row into the shared system settings and the fields. Saving goes the other
 * way: the field texts are checked, written to the row, and only then are the shared settings, the
 * audit menu items and the asset list refreshed. Checking and writing are free functions that need
 * no window, and the check must come first because the write does not repeat it.
 */
#include "core/system_parameter_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <limits>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "core/list_reloads.h"
#include "core/login.h"
#include "core/main_window.h"
#include "core/main_window_menus.h"
#include "core/notice_popup_window.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/gbk.h"
#include "platform/text/values.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"

namespace {

// Slack for comparing parsed doubles, so that a length a hair under a limit still counts as
// reaching it.
constexpr double kTolerance = 0.0000001;

bool fail(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

}  // namespace

// Returns the refusal to show, or an empty string when the values may be stored. The prefix is not
// measured, since the length does not include it.
QString check_system_parameters(const SystemParameterValues& values) {
  const double length = text::to_number(values.number_length);
  // A length of 3 passes. The negated form also refuses NaN, for which every comparison is false.
  if (!(length >= 3 - kTolerance)) return QStringLiteral("编号长度必须大于3。");
  // The column holds a 32-bit integer: a larger length would be stored as another number.
  if (std::trunc(length) > std::numeric_limits<qint32>::max())
    return QStringLiteral("编号长度超出范围。");
  // Counted in GBK bytes, so a Chinese character takes two. With length 4, "0001" fits and "00001"
  // is refused.
  const double start_bytes = static_cast<double>(text::qstring_to_gbk(values.number_start).size());
  if (start_bytes > length + kTolerance) return QStringLiteral("初始编号长度不符。");
  return QString();
}

// Drops the fraction: 4.7 is stored as 4. The cast is defined only for values that fit an int,
// which check_system_parameters ensures beforehand.
int stored_number_length(const QString& length_text) {
  return static_cast<int>(std::trunc(text::to_number(length_text)));
}

bool save_system_parameters(db::Connection& connection, const SystemParameterValues& values,
                            QString* error) {
  db::Recordset rs(&connection);
  if (!rs.open(QStringLiteral("select top 1 * from syspara"))) return fail(error, rs.lastError());
  // An empty table gets its first row, otherwise the existing row is edited; either branch yields
  // true when it failed.
  if (rs.eof() ? !rs.addNew() : !rs.moveFirst()) return fail(error, rs.lastError());
  const bool ok =
      rs.setField(QStringLiteral("isautobh"), values.auto_numbering) &&
      rs.setField(QStringLiteral("bhstr"), values.number_prefix) &&
      rs.setField(QStringLiteral("bhlen"), stored_number_length(values.number_length)) &&
      rs.setField(QStringLiteral("bhstart"), values.number_start) &&
      rs.setField(QStringLiteral("isremark"), values.audit_enabled) && rs.update();
  if (ok) return true;
  // Read before the cancel, so the text reported belongs to the failed write.
  const QString why = rs.lastError();
  rs.cancelUpdate();
  return fail(error, why);
}

SystemParameterWindow::SystemParameterWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SystemParameterWindow"));
  setWindowTitle(QStringLiteral("系统参数定义"));
  setFixedSize(480, 300);
  auto label = [this](const char* text, int x, int y, int w) {
    auto* l = ui::make<QLabel>(this, "标签", QString::fromUtf8(text));
    l->setGeometry(x, y, w, 24);
    return l;
  };
  auto* numbering = label("启用自动编号：", 20, 20, 130);
  auto_numbering_ = ui::make<QCheckBox>(this, kAutoNumberingBox);
  auto_numbering_->setGeometry(156, 20, 24, 24);
  label("自动编号前缀：", 20, 56, 130);
  prefix_ = ui::make<QLineEdit>(this, kPrefixEdit);
  prefix_->setGeometry(156, 56, 120, 24);
  label("自动编码长度：", 20, 92, 130);
  length_ = ui::make<QLineEdit>(this, kLengthEdit, QStringLiteral("4"));
  length_->setGeometry(156, 92, 120, 24);
  label("(长度不包括前缀字符长度)", 284, 92, 190);
  label("初始编号值：", 20, 128, 130);
  start_ = ui::make<QLineEdit>(this, kStartEdit);
  start_->setGeometry(156, 128, 120, 24);
  label("(初始编号不包括前缀字符)", 284, 128, 190);
  label("启用资产记录审核：", 20, 170, 130);
  audit_ = ui::make<QCheckBox>(this, kAuditBox);
  audit_->setGeometry(156, 170, 24, 24);
  QLabel* hint = label("(注：资产审核启用后，资产被审核后将禁止编辑、删除)", 20, 200, 440);
  QPalette p = hint->palette();
  p.setColor(QPalette::WindowText, Qt::darkRed);
  hint->setPalette(p);
  // The captions in the left column line up against their fields; the hint shares x = 20 but spans
  // the window, so it is left out.
  for (QLabel* l : findChildren<QLabel*>())
    if (l != hint && l->x() == 20) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  numbering->setBuddy(auto_numbering_);

  auto* save_button = ui::make<QPushButton>(this, kSaveButton, QStringLiteral("确定(&O)"));
  save_button->setGeometry(270, 250, 90, 28);
  auto* leave = ui::make<QPushButton>(this, kLeaveButton, QStringLiteral("离开(&C)"));
  leave->setGeometry(370, 250, 90, 28);
  // Otherwise Enter in a line edit would press one of these buttons, as QDialog does with
  // auto-default ones.
  for (QPushButton* b : {save_button, leave}) b->setAutoDefault(false);
  connect(auto_numbering_, &QCheckBox::clicked, this,
          &SystemParameterWindow::update_numbering_fields_state);
  connect(save_button, &QPushButton::clicked, this, &SystemParameterWindow::save);
  connect(leave, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last because it fills the widgets created above.
  load();
}

// Overwrites the shared settings as well as the fields, so merely opening the window brings both
// in line with the database.
void SystemParameterWindow::load() {
  db::Connection* connection = database_handles().connection;
  if (!connection) return;
  db::Recordset rs(connection);
  if (!open_checked(rs, QStringLiteral("select top 1 * from syspara"))) return;
  if (rs.recordCount() != 1) return;  // the design values stay
  SystemSettings& s = system_settings();
  s.auto_numbering = rs.yesNo(QStringLiteral("isautobh"));
  s.audit_enabled = rs.yesNo(QStringLiteral("isremark"));
  s.number_prefix = rs.text(QStringLiteral("bhstr"));
  s.number_start = rs.text(QStringLiteral("bhstart"));
  s.number_length = static_cast<int>(rs.integer(QStringLiteral("bhlen")));
  auto_numbering_->setChecked(s.auto_numbering);
  prefix_->setText(s.number_prefix);
  length_->setText(QString::number(s.number_length));
  start_->setText(s.number_start);
  audit_->setChecked(s.audit_enabled);
  // setChecked does not emit clicked, so the connected slot has to be called by hand.
  update_numbering_fields_state();
}

// Disabled fields keep their text, and save still checks and stores it while numbering is off.
void SystemParameterWindow::update_numbering_fields_state() {
  const bool on = auto_numbering_->isChecked();
  for (QLineEdit* e : {prefix_, length_, start_}) e->setEnabled(on);
}

// A refusal or a failed write leaves the window open with the entries untouched. Success does not
// close it either.
void SystemParameterWindow::save() {
  const SystemParameterValues values{auto_numbering_->isChecked(), prefix_->text(), length_->text(),
                                     start_->text(), audit_->isChecked()};
  const QString refusal = check_system_parameters(values);
  if (!refusal.isEmpty()) {
    ui::message_box(refusal, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("信息提示"),
                    this);
    return;
  }
  db::Connection* connection = database_handles().connection;
  if (!connection) return;
  QString error;
  if (!save_system_parameters(*connection, values, &error)) {
    ui::message_box(QStringLiteral("保存失败！\r\n") + error, ui::Buttons::Ok,
                    ui::Icon::Information, QStringLiteral("信息提示"), this);
    return;
  }
  // Everything that reads the settings sees the new ones at once.
  load_system_parameters();
  read_config_ini();
  // The audit flag comes from the shared settings rather than from `values`, so this has to follow
  // the reloads above.
  MainWindow* main = open_main_window();
  if (main) show_audit_menu_items(main, system_settings().audit_enabled);
  reload_main_asset_list(asset_list_state().shown_list_sql);
  show_notice(QStringLiteral("信息：成功保存！"));
}
