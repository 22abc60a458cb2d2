#include "register/custom_field_edit_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "register/custom_field_design_window.h"
#include "register/custom_fields.h"

namespace {

void inform(const QString& text) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("信息提示"));
}

}  // namespace

CustomFieldEditWindow::CustomFieldEditWindow(CustomFieldDesignWindow* design)
    : QDialog(design), design_(design) {
  setObjectName(QStringLiteral("CustomFieldEditWindow"));
  setWindowTitle(QStringLiteral("自定义项目信息"));
  resize(320, 140);
  auto* column = new QVBoxLayout(this);
  auto* name_row = new QHBoxLayout;
  name_row->addWidget(new QLabel(QStringLiteral("字段名称："), this));
  name_box_ = ui::make<QLineEdit>(this, kNameBox);
  name_row->addWidget(name_box_, 1);
  column->addLayout(name_row);
  auto* type_row = new QHBoxLayout;
  type_row->addWidget(new QLabel(QStringLiteral("字段类型："), this));
  type_combo_ = ui::make<QComboBox>(this, kTypeCombo);
  for (int t = 1; t <= 3; ++t) type_combo_->addItem(custom_field_type_text(t), t);
  type_combo_->setCurrentIndex(0);
  type_row->addWidget(type_combo_, 1);
  column->addLayout(type_row);
  column->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* save = ui::make<QPushButton>(this, kSaveButton, QStringLiteral("确定(&O)"));
  auto* leave = ui::make<QPushButton>(this, kLeaveButton, QStringLiteral("离开(&C)"));
  save->setAutoDefault(false);
  leave->setAutoDefault(false);
  buttons->addWidget(save);
  buttons->addWidget(leave);
  column->addLayout(buttons);
  connect(save, &QPushButton::clicked, this, [this] { save_custom_field_definition(); });
  connect(leave, &QPushButton::clicked, this, &QDialog::reject);
}

void CustomFieldEditWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!prepared_) prepare_editor();
}

void CustomFieldEditWindow::prepare_editor() {
  prepared_ = true;
  if (ui::tag(this) != QLatin1String(kModeChange) || !design_) return;
  QTableWidget* grid = design_->grid();
  const int row = grid->currentRow();
  if (row < 0) return;
  ui::set_tag(name_box_, grid->item(row, 1)->data(Qt::UserRole).toString());
  name_box_->setText(grid->item(row, 1)->text());
  name_box_->setReadOnly(true);
  const int at = type_combo_->findText(grid->item(row, 2)->text());
  if (at < 0) return;
  type_combo_->setCurrentIndex(at);
  ui::set_tag(type_combo_, QString::number(at + 1));
}

void CustomFieldEditWindow::save_custom_field_definition() {
  const QString name = name_box_->text();
  if (name.isEmpty()) {
    inform(QStringLiteral("字段名称不能为空值！"));
    name_box_->setFocus();
    return;
  }
  const QString mode = ui::tag(this);
  const bool is_new = mode == QLatin1String(kModeNew);
  if (!is_new && mode != QLatin1String(kModeChange)) return;
  const qint64 id = is_new ? 0 : ui::tag(name_box_).toLongLong();
  db::Connection* c = database_handles().connection;
  if (!c || (!is_new && id <= 0)) return;
  QString error;
  if (!store_custom_field_definition(*c, id, name, type_combo_->currentData().toInt(), &error)) {
    inform(QStringLiteral("保存失败!\r\n") + error);
    return;
  }
  if (design_) design_->load_custom_field_list(QStringLiteral("select * from 自定项目"));
  if (!is_new) inform(QStringLiteral("保存成功!"));
  accept();
}
