#include "register/custom_field_design_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/database_errors.h"
#include "core/options_window.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "register/custom_field_edit_window.h"
#include "register/custom_fields.h"
#include "register/template_sync.h"

namespace {

void inform(const QString& text) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("信息提示"));
}

}  // namespace

CustomFieldDesignWindow::CustomFieldDesignWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CustomFieldDesignWindow"));
  setWindowTitle(QStringLiteral("自定义字段设计"));
  resize(420, 360);
  auto* column = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  column->addLayout(row, 1);
  grid_ = ui::make<QTableWidget>(this, kGrid);
  grid_->setColumnCount(3);
  grid_->setHorizontalHeaderLabels({QString(), QStringLiteral("字段名称"), QStringLiteral("字段类型")});
  grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  grid_->verticalHeader()->setVisible(false);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setColumnWidth(0, 16);
  row->addWidget(grid_, 1);
  auto* buttons = new QVBoxLayout;
  row->addLayout(buttons);
  const std::pair<const char*, const char*> captions[] = {
      {kNewButton, "新建(&A)"},        {kEditButton, "编辑(&E)"},
      {kDeleteButton, "删除(&D)"},     {kChoicesButton, "项目列表"},
      {kLeaveButton, "离开(&X)"}};
  const std::function<void()> actions[] = {[this] { open_new_field(); },
                                           [this] { open_field_editor(); },
                                           [this] { delete_custom_field(); },
                                           [this] { open_choice_lists(); },
                                           [this] { leave(); }};
  for (int i = 0; i < 5; ++i) {
    auto* b = ui::make<QPushButton>(this, captions[i].first, QString::fromUtf8(captions[i].second));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, actions[i]);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  column->addWidget(ui::make<QStatusBar>(this, kStatusBar));
  load_custom_field_list(QStringLiteral("select * from 自定项目"));
}

void CustomFieldDesignWindow::load_custom_field_list(const QString& sql) {
  grid_->setRowCount(0);
  db::Connection* c = database_handles().connection;
  if (!c) return;
  db::Recordset rs(c);
  if (!open_checked(rs, sql)) return;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    const int row = grid_->rowCount();
    grid_->insertRow(row);
    auto* name = new QTableWidgetItem(rs.text(QStringLiteral("项目名称")));
    name->setData(Qt::UserRole, rs.integer(QStringLiteral("ID")));
    grid_->setItem(row, 0, new QTableWidgetItem);
    grid_->setItem(row, 1, name);
    grid_->setItem(row, 2, new QTableWidgetItem(
                               custom_field_type_text(int(rs.integer(QStringLiteral("字段类型"))))));
  }
  rs.close();
  grid_->setColumnWidth(1, 2500 / 15);
}

QStringList CustomFieldDesignWindow::field_names() const {
  QStringList names;
  for (int row = 0; row < grid_->rowCount(); ++row) names << grid_->item(row, 1)->text();
  return names;
}

void CustomFieldDesignWindow::open_editor(const char* mode) {
  CustomFieldEditWindow editor(this);
  ui::set_tag(&editor, QString::fromUtf8(mode));
  ui::open_modal(&editor);
}

void CustomFieldDesignWindow::open_new_field() {
  if (grid_->rowCount() + 1 <= kMaxCustomFields) {
    open_editor(CustomFieldEditWindow::kModeNew);
    return;
  }
  inform(QStringLiteral("系统只能定义30个自定字段。"));
}

void CustomFieldDesignWindow::open_field_editor() {
  if (grid_->currentRow() < 0) return;
  open_editor(CustomFieldEditWindow::kModeChange);
}

void CustomFieldDesignWindow::delete_custom_field() {
  const int row = grid_->currentRow();
  if (row < 0) return;
  if (ui::message_box(QStringLiteral("你确定要删除当前选定字段吗？"), ui::Buttons::YesNo,
                      ui::Icon::Question, QStringLiteral("信息提示"), this) != ui::Answer::Yes)
    return;
  db::Connection* c = database_handles().connection;
  if (!c) return;
  QString error;
  if (!drop_custom_field(*c, grid_->item(row, 1)->data(Qt::UserRole).toLongLong(),
                         grid_->item(row, 1)->text(), &error)) {
    inform(QStringLiteral("删除失败！\r\n") + error);
    return;
  }
  grid_->removeRow(row);
}

void CustomFieldDesignWindow::open_choice_lists() {
  window_handoff().option_list_name = QStringLiteral("自定字段");
  OptionsWindow options(this);
  ui::open_modal(&options);
}

void CustomFieldDesignWindow::leave() {
  sync_report_templates_on_leave(field_names());
  accept();
}
