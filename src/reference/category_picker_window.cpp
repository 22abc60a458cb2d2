/*
 * Lets the operator pick a category from a tree and writes its text straight into the window that
 * needs it. return_selected_category looks for the asset card, the asset query and the batch
 * modification window in that order and fills the first one it finds. The choose button and a
 * double-click on an item without children both end there, and the picker closes once the text is
 * written.
 */
#include "reference/category_picker_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "reference/picker_targets.h"
#include "register/batch_modify_window.h"
#include "register/asset_query_window.h"
#include "register/asset_card_window.h"
#include "register/navigation_tree.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

}  // namespace

CategoryPickerWindow::CategoryPickerWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(u8("选择资产分类"));
  resize(360, 440);
  auto* layout = new QVBoxLayout(this);
  tree_ = ui::make<QTreeWidget>(this, kTree);
  tree_->setHeaderHidden(true);
  layout->addWidget(tree_, 1);
  auto* buttons = new QHBoxLayout;
  auto* choose = ui::make<QPushButton>(this, kChooseButton, u8("选择"));
  auto* leave = ui::make<QPushButton>(this, kLeaveButton, u8("离开"));
  buttons->addStretch(1);
  buttons->addWidget(choose);
  buttons->addWidget(leave);
  layout->addLayout(buttons);
  connect(choose, &QPushButton::clicked, this, [this] { return_selected_category(); });
  connect(leave, &QPushButton::clicked, this, &QDialog::reject);
  connect(tree_, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem* item) { expand_category_item(tree_, item); });
  // An item with children only opens or closes on a double-click.
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (!item || item->childCount() > 0) return;
    // return_selected_category reads the tree's current item, so the double-clicked one is made
    // current first.
    tree_->setCurrentItem(item);
    return_selected_category();
  });
  load_category_navigation_tree(tree_);
}

bool CategoryPickerWindow::return_selected_category() {
  QTreeWidgetItem* item = tree_->currentItem();
  const QString text = item ? item->text(0) : QString();
  if (auto* card = ui::find_window<AssetCardWindow>()) {
    // Only the asset card insists on a category without children; the other two windows take a
    // category of whatever level. Without a selection the text written is empty.
    if (item && item->childCount() > 0) {
      ui::message_box(u8("只能选择只末级分类！"), ui::Buttons::Ok, ui::Icon::Information,
                      u8("信息提示"));
      return false;
    }
    picker::write_control_text(card, AssetCardWindow::kCategoryBox, text);
    card->apply_category_to_asset_card(text);
  } else if (QWidget* query = ui::find_window(picker::kAssetQueryWindow)) {
    picker::write_control_text(query, AssetQueryWindow::kCategoryBox, text);
  } else if (QWidget* batch = ui::find_window(picker::kBatchModifyWindow)) {
    picker::write_control_text(batch, BatchModifyWindow::kTextBox, text);
  } else {
    // With none of the three windows found, nothing is written and the picker stays open.
    return false;
  }
  accept();
  return true;
}
