/*
 * Lets the operator tick which columns show and hands the choice back as a changed copy of the
 * items passed in. The constructor adds one checkable row per item in the same order, and items()
 * pairs rows with items by that position. Both buttons only close the dialog, so the caller tells
 * confirm from cancel by the dialog's result.
 */
#include "platform/report_ui/viewer_column_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/form.h"

namespace report {

ColumnVisibleDialog::ColumnVisibleDialog(const std::vector<Item>& items, QWidget* parent)
    : QDialog(parent), items_(items) {
  setWindowTitle(QStringLiteral("显示或隐藏列"));
  auto* layout = new QVBoxLayout(this);
  list_ = ui::make<QListWidget>(this, "列表_列");
  for (const Item& item : items_) {
    // Giving the list as parent appends the row and makes the list its owner.
    auto* w = new QListWidgetItem(item.title, list_);
    w->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    w->setCheckState(item.shown ? Qt::Checked : Qt::Unchecked);
  }
  all_ = ui::make<QCheckBox>(this, "选择框_全选", QStringLiteral("全选"));
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("按钮_确定"));
  QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("按钮_取消"));
  layout->addWidget(list_, 1);
  layout->addWidget(all_);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // clicked fires on the operator's action, not on setChecked; unticking the box clears every row.
  connect(all_, &QCheckBox::clicked, this, [this](bool on) {
    for (int i = 0; i < list_->count(); ++i)
      list_->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  });
  resize(260, 360);
}

std::vector<ColumnVisibleDialog::Item> ColumnVisibleDialog::items() const {
  std::vector<Item> out = items_;
  for (int i = 0; i < list_->count() && i < int(out.size()); ++i)
    out[i].shown = list_->item(i)->checkState() == Qt::Checked;
  return out;
}

}  // namespace report
