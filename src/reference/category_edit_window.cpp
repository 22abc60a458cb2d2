/*
 * Runs one form in two modes chosen by the window's tag: adding a category below a parent, or
 * changing an existing one. The opener sets the tag, and for an edit the category row, before it
 * calls init_category_editor, which fills the boxes; save_category reads the same tag again to
 * choose the write. In add mode the parent box shows the parent's name while its own tag holds the
 * code that is checked and stored. Saving closes the window only when the write succeeded.
 */
#include "reference/category_edit_window.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

void information(const QString& text) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information);
}

}  // namespace

CategoryEditWindow::CategoryEditWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(u8("新增资产类别"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ui::make<QLabel>(this, kRuleLabel,
                                     u8("分类编码规则:每级分类长度为3个字符,支持5级分类\n"
                                        "下级编码规则:上级分类编码+本级分类编码")));
  auto* form = new QFormLayout;
  code_ = ui::make<QLineEdit>(this, kCodeBox);
  name_ = ui::make<QLineEdit>(this, kNameBox);
  parent_ = ui::make<QLineEdit>(this, kParentBox);
  parent_->setReadOnly(true);
  prefix_ = ui::make<QLineEdit>(this, kPrefixBox);
  form->addRow(u8("资产分类编码："), code_);
  form->addRow(u8("资产分类名称："), name_);
  form->addRow(u8("上级资产分类："), parent_);
  form->addRow(u8("本类资产编号前缀："), prefix_);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  auto* save = ui::make<QPushButton>(this, kSaveButton, u8("保存"));
  auto* cancel = ui::make<QPushButton>(this, kCancelButton, u8("取消"));
  buttons->addStretch(1);
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // With auto-default off, the dialog doesn't choose save as the button that Enter presses.
  save->setAutoDefault(false);
  connect(save, &QPushButton::clicked, this, [this] { save_category(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CategoryEditWindow::init_category_editor() {
  if (ui::tag(this) == u8(kModeEdit)) {
    setWindowTitle(u8("资产类别修改"));
    code_->setText(edited_.code);
    name_->setText(edited_.name);
    // The edited row holds the parent's code; the name is looked up for display, and the box stays
    // empty when no such category is found.
    const std::optional<CategoryRow> parent = read_category_row_by_code(edited_.parent_code);
    parent_->setText(parent ? parent->name : QString());
    prefix_->setText(edited_.prefix);
    // The code is locked and shown on the window's background colour, since rename_category is
    // given no new code.
    code_->setReadOnly(true);
    code_->setStyleSheet(QStringLiteral("background-color: %1")
                             .arg(parent_->palette().color(QPalette::Window).name()));
    return;
  }
  const WindowHandoff& handoff = window_handoff();
  const bool has_parent = !handoff.parent_category_code.isEmpty();
  parent_->setText(has_parent ? handoff.parent_category_name : QString());
  // A top-level category gets an empty tag here, which is then stored as an empty 上级编码.
  ui::set_tag(parent_, has_parent ? handoff.parent_category_code : QString());
}

void CategoryEditWindow::save_category() {
  const QString code = code_->text().trimmed();
  const QString name = name_->text().trimmed();
  const QString prefix = prefix_->text().trimmed();
  if (code.isEmpty()) return information(u8("资产编码长度不等于0！"));
  const QString mode = ui::tag(this);
  if (mode == u8(kModeAdd)) {
    const QString refusal = check_new_category_code(code, ui::tag(parent_));
    // A text that isn't empty is the reason for the refusal, and the editor stays open with the
    // input.
    if (!refusal.isEmpty()) return information(refusal);
    save_new_category(code, name, prefix);
  } else if (mode == u8(kModeEdit)) {
    QString error;
    if (!rename_category(edited_, name, prefix, &error))
      return information(u8("修改失败!") + QStringLiteral("\r\n") + error);
    information(u8("保存成功!,现在将自动更新资产档案中本类别信息。"));
    accept();
  }
}

void CategoryEditWindow::save_new_category(const QString& code, const QString& name,
                                           const QString& prefix) {
  // The recordset is shared through database_handles(), so the answer is kept in exists and the
  // set is closed before the message or the insert.
  db::Recordset* rs = database_handles().scratch_recordset;
  if (!open_checked(*rs, QStringLiteral("select 类别编码 from 资产类别 where 类别编码=") +
                             quote_sql_text(code)))
    return;
  const bool exists = !rs->eof();
  rs->close();
  if (exists) return information(u8("当前编码已经存在，请重新编码"));
  db::Connection* c = database_handles().connection;
  // The prefix goes into 类别说明 and the parent's code into 上级编码; the values below must keep the
  // order of this column list.
  if (!c->execute(QStringLiteral("insert into 资产类别 (类别编码,类别名称,类别说明,上级编码) values (") +
                  quote_sql_text(code) + u',' + quote_sql_text(name) + u',' +
                  quote_sql_text(prefix) + u',' + quote_sql_text(ui::tag(parent_)) + u')'))
    return information(u8("新增失败!") + QStringLiteral("\r\n") + c->lastError());
  accept();
}
