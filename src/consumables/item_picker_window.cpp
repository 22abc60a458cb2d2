/*
 * Lets the user list, search and filter items and hands the chosen one to an open stock document
 * window. Listing goes through the shared functions of item_lists, while the initials filter only
 * hides rows already in the grid. A pick does not close the dialog: pick_current_item looks up the
 * receiving window anew each time and calls its add_picked_item. The first listing waits for
 * showEvent, and done puts a document window back in the middle of the screen on the way out.
 */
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

// The order decides which window receives the picks when several are open: target() returns the
// first one found, so a stock-in window wins over a requisition.
const char* const kDocumentKinds[] = {"StockInWindow", "StockIssueWindow", "StockSurplusWindow",
                                      "StockLossWindow"};


}  // namespace

ItemPickerWindow::ItemPickerWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(u8("选择低耗品"));
  resize(900, 520);
  auto* column = new QVBoxLayout(this);
  // The callbacks capture this and run only on a click or Enter, so they may be passed before the
  // member pointers below are set.
  const ItemListPanel panel = add_item_list_panel(
      this, column, [this] { find_by_name(); }, [this] { find_by_code(); });
  name_ = panel.name;
  code_ = panel.code;
  tree_ = panel.tree;
  grid_ = panel.grid;
  initials_ = ui::make<QLineEdit>(this, kInitialsBox);
  // Row 0 of the finds layout is taken by the shared controls, so the initials box goes into row
  // 1.
  panel.finds->addWidget(ui::make<QLabel>(this, "标签3", u8("输入名称首拼快速过虑：")), 1, 0, 1, 2);
  panel.finds->addWidget(initials_, 1, 2, 1, 3);

  auto* buttons = new QHBoxLayout;
  auto* pick = ui::make<QPushButton>(this, kPickButton, u8("选择"));
  auto* leave = ui::make<QPushButton>(this, kLeaveButton, u8("离开"));
  for (QPushButton* b : {pick, leave}) b->setAutoDefault(false);
  buttons->addStretch(1);
  buttons->addWidget(pick);
  buttons->addWidget(leave);
  column->addLayout(buttons);
  column->addWidget(make_panel_status_bar(this, kItemWindowStatusBar, 1));

  connect(initials_, &QLineEdit::textChanged, this, &ItemPickerWindow::filter_by_initials);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, &ItemPickerWindow::pick_current_item);
  connect(pick, &QPushButton::clicked, this, &ItemPickerWindow::pick_current_item);
  connect(leave, &QPushButton::clicked, this, &QDialog::reject);
  // The current item can be null, as when the tree is cleared. The root is recognised by its
  // pointer, not its text, and is turned into the empty category that lists every item.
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
  // Making an item current fires the handler connected in the constructor, and that does the
  // listing. The first category is chosen, or the root when there are no categories, which then
  // lists every item.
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

// Works on the rows now in the grid without a new query. The letters must occur as one unbroken,
// case-sensitive run: for 中国, with the initials zg, "z", "g" and "zg" keep the row, while "gz" and
// "ZG" hide it.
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
  // Nothing is picked without a current row, without an open document window, or while that
  // document is only being browsed.
  if (row < 0 || !document || !document->accepts_lines()) return;
  auto text = [&](int c) {
    const QTableWidgetItem* item = grid_->item(row, c);
    return item ? item->text() : QString();
  };
  // The numbers are grid columns: code, name, specification, unit and average price, which becomes
  // the line's price. Column 3, headed 分类, has no place in a document line.
  document->add_picked_item({text(1), text(2), text(4), text(5), text(6)});
}

// Leaving through reject ends here too, so the document window is moved on each way of closing the
// dialog. Only the first window found is moved.
void ItemPickerWindow::done(int result) {
  // The stock-in or, else, the requisition window comes back to the centre of the screen.
  for (const char* kind : {"StockInWindow", "StockIssueWindow"}) {
    if (QWidget* w = ui::find_window(kind)) {
      if (const QScreen* screen = w->screen()) {
        // The frame geometry includes the title bar and borders, and move() positions the frame,
        // so the whole window is centred and not just its contents.
        QRect frame = w->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        w->move(frame.topLeft());
      }
      break;
    }
  }
  QDialog::done(result);
}
