#include "consumables/item_category_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"

namespace {
QString u8(const char* s) { return QString::fromUtf8(s); }
}  // namespace

ItemCategoryWindow::ItemCategoryWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(u8("低耗品分类"));
  resize(420, 380);
  auto* outer = new QHBoxLayout(this);
  auto* group = ui::make<QGroupBox>(this, "分组框2");
  auto* column = new QVBoxLayout(group);
  list_ = ui::make<QListWidget>(group, kList);
  column->addWidget(list_, 1);
  auto* current = new QHBoxLayout;
  current->addWidget(ui::make<QLabel>(group, "标签1", u8("当前项目：")));
  name_ = ui::make<QLineEdit>(group, kNameBox);
  current->addWidget(name_, 1);
  column->addLayout(current);
  outer->addWidget(group, 1);

  auto* buttons = new QVBoxLayout;
  new_ = ui::make<QPushButton>(this, kNewButton, u8("新建(&N)"));
  delete_ = ui::make<QPushButton>(this, kDeleteButton, u8("删除"));
  ok_ = ui::make<QPushButton>(this, kOkButton, u8("确定(&O)"));
  cancel_ = ui::make<QPushButton>(this, kCancelButton, u8("取消(&C)"));
  auto* close = ui::make<QPushButton>(this, kCloseButton, u8("关闭"));
  for (QPushButton* b : {new_, delete_, ok_, cancel_, close}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  outer->addLayout(buttons);

  connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (item) name_->setText(item->text());
  });
  connect(new_, &QPushButton::clicked, this, &ItemCategoryWindow::begin_new_category);
  connect(ok_, &QPushButton::clicked, this, &ItemCategoryWindow::store_new_category);
  connect(cancel_, &QPushButton::clicked, this, &ItemCategoryWindow::cancel_new_category);
  connect(delete_, &QPushButton::clicked, this, &ItemCategoryWindow::delete_selected_category);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  set_adding(false);
  fill_category_list();
  if (list_->count()) list_->setCurrentRow(0);
}

ItemCategoryWindow::~ItemCategoryWindow() = default;

void ItemCategoryWindow::set_adding(bool adding) {
  ok_->setEnabled(adding);
  cancel_->setEnabled(adding);
  new_->setEnabled(!adding);
  delete_->setEnabled(!adding);
}

void ItemCategoryWindow::fill_category_list() {
  list_->clear();
  db::Recordset* rs = database_handles().scratch_recordset;
  if (!rs || !open_checked(*rs, QStringLiteral("select ID, 名称 from 商品类别 order by ID"))) return;
  for (; !rs->eof(); rs->moveNext()) {
    auto* item = new QListWidgetItem(rs->text(1), list_);
    item->setData(Qt::UserRole, rs->integer(0));
  }
  rs->close();
}

void ItemCategoryWindow::begin_new_category() {
  set_adding(true);
  inserted_ = list_->count() ? list_->currentRow() + 1 : 0;
  list_->insertItem(inserted_, QString());
  list_->setCurrentRow(inserted_);
  name_->clear();
  name_->setFocus();
}

void ItemCategoryWindow::store_new_category() {
  if (inserted_ < 0) return;
  if (name_->text().isEmpty()) {
    ui::message_box(u8("项目内容不能为空，请重新输入！"), ui::Buttons::Ok, ui::Icon::Information,
                    u8("信息提示"));
    return;
  }
  QListWidgetItem* entry = list_->item(inserted_);
  entry->setText(name_->text());
  db::Connection& c = *database_handles().connection;
  // A name the table refuses (too long, say) is reported and can be corrected or cancelled.
  if (!execute_checked(c, QStringLiteral("insert into 商品类别 (名称) values (") +
                              quote_sql_text(name_->text().trimmed()) + u')'))
    return;
  entry->setText(name_->text().trimmed());
  entry->setData(Qt::UserRole, c.lastIdentity());
  inserted_ = -1;
  set_adding(false);
  name_->clear();
}

void ItemCategoryWindow::cancel_new_category() {
  if (inserted_ >= 0) delete list_->takeItem(inserted_);
  inserted_ = -1;
  set_adding(false);
  name_->clear();
}

void ItemCategoryWindow::delete_selected_category() {
  QListWidgetItem* entry = list_->currentItem();
  if (!entry) return;
  if (!execute_checked(*database_handles().connection,
                       QStringLiteral("delete from 商品类别 where ID=") +
                           QString::number(entry->data(Qt::UserRole).toLongLong())))
    return;
  delete list_->takeItem(list_->row(entry));
  name_->clear();
}
