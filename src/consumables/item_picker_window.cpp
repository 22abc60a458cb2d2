#include "consumables/item_picker_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "consumables/item_lists.h"
#include "consumables/pinyin_initials.h"
#include "consumables/stock_document_window.h"
#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "core/status_panels.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

const char* const kDocumentKinds[] = {"StockInWindow", "StockIssueWindow", "StockSurplusWindow",
                                      "StockLossWindow"};


}  // namespace

ItemPickerWindow::ItemPickerWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(u8("选择低耗品"));
  resize(860, 520);
  auto* column = new QVBoxLayout(this);
  auto* finds = new QGridLayout;
  name_ = ui::make<QLineEdit>(this, kNameBox);
  code_ = ui::make<QLineEdit>(this, kCodeBox);
  initials_ = ui::make<QLineEdit>(this, kInitialsBox);
  auto* name_find = ui::make<QPushButton>(this, kNameFind, u8("查找"));
  auto* code_find = ui::make<QPushButton>(this, kCodeFind, u8("查找"));
  for (QPushButton* b : {name_find, code_find}) b->setAutoDefault(false);
  finds->addWidget(new QLabel(u8("名称："), this), 0, 0);
  finds->addWidget(name_, 0, 1);
  finds->addWidget(name_find, 0, 2);
  finds->addWidget(new QLabel(u8("编号："), this), 0, 3);
  finds->addWidget(code_, 0, 4);
  finds->addWidget(code_find, 0, 5);
  finds->addWidget(new QLabel(u8("输入名称首拼快速过虑："), this), 1, 0, 1, 2);
  finds->addWidget(initials_, 1, 2, 1, 3);
  finds->setColumnStretch(1, 1);
  finds->setColumnStretch(4, 1);
  column->addLayout(finds);

  auto* split = new QSplitter(this);
  tree_ = ui::make<QTreeWidget>(split, kTree);
  tree_->setHeaderHidden(true);
  grid_ = ui::make<QTableWidget>(split, kGrid);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setColumnCount(9);
  grid_->setHorizontalHeaderLabels({QString(), u8("编号"), u8("名称"), u8("分类"), u8("规格"),
                                    u8("单位"), u8("均价"), u8("当前库存"), u8("备注")});
  grid_->verticalHeader()->hide();
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 4);
  split->setSizes({160, 680});
  column->addWidget(split, 1);

  auto* buttons = new QHBoxLayout;
  auto* pick = ui::make<QPushButton>(this, kPickButton, u8("选择"));
  auto* leave = ui::make<QPushButton>(this, kLeaveButton, u8("离开"));
  for (QPushButton* b : {pick, leave}) b->setAutoDefault(false);
  buttons->addStretch(1);
  buttons->addWidget(pick);
  buttons->addWidget(leave);
  column->addLayout(buttons);
  column->addWidget(make_panel_status_bar(this, kItemWindowStatusBar, 1));

  connect(name_find, &QPushButton::clicked, this, &ItemPickerWindow::find_by_name);
  connect(name_, &QLineEdit::returnPressed, this, &ItemPickerWindow::find_by_name);
  connect(code_find, &QPushButton::clicked, this, &ItemPickerWindow::find_by_code);
  connect(code_, &QLineEdit::returnPressed, this, &ItemPickerWindow::find_by_code);
  connect(initials_, &QLineEdit::textChanged, this, &ItemPickerWindow::filter_by_initials);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, &ItemPickerWindow::pick_current_item);
  connect(pick, &QPushButton::clicked, this, &ItemPickerWindow::pick_current_item);
  connect(leave, &QPushButton::clicked, this, &QDialog::reject);
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (!item) return;
    list_category(item == tree_->topLevelItem(0) ? QString() : item->text(0));
  });

  fill_item_category_tree(tree_);
}

void ItemPickerWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (listed_) return;
  // Once the window is open, so that the list's count reaches its status bar.
  listed_ = true;
  QTreeWidgetItem* root = tree_->topLevelItem(0);
  tree_->setCurrentItem(root->childCount() ? root->child(0) : root);
  tree_->setFocus();
}

ItemPickerWindow::~ItemPickerWindow() = default;

StockDocumentWindow* ItemPickerWindow::target() {
  for (const char* kind : kDocumentKinds)
    if (auto* w = qobject_cast<StockDocumentWindow*>(ui::find_window(kind))) return w;
  return nullptr;
}

void ItemPickerWindow::list_category(const QString& category) {
  list_items_of_category(this, grid_, category);
}

void ItemPickerWindow::find_by_name() {
  find_items(this, grid_, u8("名称"), name_, u8("没有输入名称！"));
}

void ItemPickerWindow::find_by_code() {
  find_items(this, grid_, u8("编号"), code_, u8("没有输入编号！"));
}

void ItemPickerWindow::filter_by_initials(const QString& letters) {
  for (int row = 0; row < grid_->rowCount(); ++row) {
    const QTableWidgetItem* name = grid_->item(row, 2);
    const bool shown =
        letters.isEmpty() || get_pinyin_initials(name ? name->text() : QString()).contains(letters);
    grid_->setRowHidden(row, !shown);
  }
}

void ItemPickerWindow::pick_current_item() {
  const int row = grid_->currentRow();
  StockDocumentWindow* document = target();
  if (row < 0 || !document || !document->accepts_lines()) return;
  auto text = [&](int c) {
    const QTableWidgetItem* item = grid_->item(row, c);
    return item ? item->text() : QString();
  };
  document->add_picked_item({text(1), text(2), text(4), text(5), text(6)});
}

void ItemPickerWindow::done(int result) {
  // The stock-in or, else, the requisition window comes back to the centre of the screen.
  for (const char* kind : {"StockInWindow", "StockIssueWindow"}) {
    if (QWidget* w = ui::find_window(kind)) {
      if (const QScreen* screen = w->screen()) {
        QRect frame = w->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        w->move(frame.topLeft());
      }
      break;
    }
  }
  QDialog::done(result);
}
