#include "consumables/item_archive_window.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "consumables/item_card_window.h"
#include "consumables/item_import_window.h"
#include "consumables/item_lists.h"
#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "core/notice_popup_window.h"
#include "core/status_panels.h"
#include "movements/movement_forms.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"

namespace {
QString u8(const char* s) { return QString::fromUtf8(s); }
}  // namespace

ItemArchiveWindow::ItemArchiveWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(u8("物品档案管理"));
  resize(900, 560);
  auto* column = new QVBoxLayout(this);
  column->addWidget(movements::make_caption_toolbar(
      this, kToolbar,
      {{"离开", "关闭窗口"}, {"编辑", "修改选中的物品"}, {"新建", "增加物品"},
       {"删除", "删除选中的物品"}, {"导入", "从电子表格导入物品"}},
      [this](const QString& caption) { run_command(caption); }));
  const ItemListPanel panel = add_item_list_panel(
      this, column, [this] { find_item_list_by_name(); }, [this] { find_item_list_by_code(); });
  name_ = panel.name;
  code_ = panel.code;
  tree_ = panel.tree;
  grid_ = panel.grid;
  column->addWidget(make_panel_status_bar(this, kItemWindowStatusBar, 1));

  connect(grid_, &QTableWidget::cellDoubleClicked, this,
          &ItemArchiveWindow::open_item_card_for_edit);
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (!item) return;
    if (!item->parent()) list_items_of_category(this, grid_, QString());
    else if (!item->parent()->parent()) list_items_of_category(this, grid_, item->text(0));
  });
  fill_item_category_tree(tree_);
}

ItemArchiveWindow::~ItemArchiveWindow() = default;

void ItemArchiveWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (listed_) return;
  // Once open, so that the list's count reaches the status bar.
  listed_ = true;
  QTreeWidgetItem* root = tree_->topLevelItem(0);
  tree_->setCurrentItem(root->childCount() ? root->child(0) : root);
}

void ItemArchiveWindow::run_command(const QString& caption) {
  if (caption == u8("离开")) close();
  else if (caption == u8("编辑")) open_item_card_for_edit();
  else if (caption == u8("新建")) open_item_card_for_new();
  else if (caption == u8("删除")) delete_selected_item();
  else if (caption == u8("导入")) open_item_import();
}

void ItemArchiveWindow::open_item_import() {
  {
    ItemImportWindow import(this);
    ui::open_modal(&import);
  }
  // Every item afterwards, whatever the tree shows: the imported ones are among them.
  fill_item_grid(this, grid_,
                 QStringLiteral("select ID,编号,名称,分类,规格,单位,均价,库存,备注 From 商品  order by 编号"));
}

void ItemArchiveWindow::find_item_list_by_name() {
  find_items(this, grid_, u8("名称"), name_, u8("没有输入名称！"));
}

void ItemArchiveWindow::find_item_list_by_code() {
  find_items(this, grid_, u8("编号"), code_, u8("没有输入编号！"));
}

void ItemArchiveWindow::refill_item_grid() {
  const QString sql = ui::tag(grid_);
  if (!sql.isEmpty()) fill_item_grid(this, grid_, sql);
}

void ItemArchiveWindow::open_item_card_for_edit() {
  if (grid_->currentRow() < 0) return;
  ItemCardWindow card(this);
  ui::set_tag(&card, QString::fromUtf8(ItemCardWindow::kModeEdit));
  ui::open_modal(&card);
}

void ItemArchiveWindow::open_item_card_for_new() {
  ItemCardWindow card(this);
  ui::set_tag(&card, QString::fromUtf8(ItemCardWindow::kModeNew));
  ui::open_modal(&card);
}

void ItemArchiveWindow::delete_selected_item() {
  const int row = grid_->currentRow();
  if (row < 0) return;
  const QTableWidgetItem* code_item = grid_->item(row, 1);
  const QString code = code_item ? code_item->text() : QString();
  db::Recordset* rs = database_handles().scratch_recordset;
  if (!rs || !open_checked(*rs, QStringLiteral("select ID from 进销明细 where 编号=") +
                                    quote_sql_text(code)))
    return;
  const bool used = !rs->eof();
  rs->close();
  if (used) {
    ui::message_box(u8("物品已经被使用不能被删除。"), ui::Buttons::Ok, ui::Icon::Information);
    return;
  }
  db::Connection& c = *database_handles().connection;
  if (!c.execute(QStringLiteral("Delete From 商品 where 编号=") + quote_sql_text(code))) {
    ui::message_box(u8("删除失败。") + QStringLiteral("\r\n") + c.lastError(), ui::Buttons::Ok,
                    ui::Icon::Information);
    return;
  }
  grid_->removeRow(row);
  set_status_panel_text(this, kItemWindowStatusBar, 0,
                        u8("记录数量：") + QString::number(grid_->rowCount()) + u8("条"));
  show_notice(u8("操作成功！"));
}
