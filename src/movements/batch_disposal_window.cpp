/*
 * Applies one date and one disposal kind to all the asset numbers in
 * asset_list_state().ticked_asset_numbers. The window keeps no copy of them: the constructor shows
 * how many there are, and the handler reads them again once the user has confirmed.
 */
#include "movements/batch_disposal_window.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "core/app_state.h"
#include "movements/asset_disposal_window.h"
#include "movements/disposal_records.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "register/asset_commands.h"
#include "register/asset_list.h"

BatchDisposalWindow::BatchDisposalWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("固定资产批量清理"));
  auto* grid = new QGridLayout(this);
  // Counted once, here, so the numbers must be collected before the window is created.
  auto* count = ui::make<QLabel>(this, kCountLabel,
                                 QString::number(asset_list_state().ticked_asset_numbers.size()));
  auto* line = new QHBoxLayout;
  line->addWidget(new QLabel(QStringLiteral("您共选中"), this));
  line->addWidget(count);
  line->addWidget(new QLabel(QStringLiteral("条待清理资产"), this));
  line->addStretch(1);
  grid->addLayout(line, 0, 0, 1, 4);
  // Fills grid row 1 and hands the two new widgets back through the pointers;
  // dispose_ticked_assets relies on both being set.
  add_disposal_fields(this, grid, 1, &date_, &kind_);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  auto* ok = ui::make<QPushButton>(this, kOkButton, QStringLiteral("确定(&O)"));
  auto* close = ui::make<QPushButton>(this, kCancelButton, QStringLiteral("离开(&X)"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {ok, close}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  grid->addLayout(buttons, 2, 0, 1, 4);
  connect(ok, &QPushButton::clicked, this, &BatchDisposalWindow::dispose_ticked_assets);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

BatchDisposalWindow::~BatchDisposalWindow() = default;

void BatchDisposalWindow::dispose_ticked_assets() {
  if (ui::message_box(QStringLiteral("你确定对选中资产批量清理吗？"), ui::Buttons::YesNo,
                      ui::Icon::Information) != ui::Answer::Yes)
    return;
  // Tested after the confirmation but before anything is written, so a missing kind costs only
  // another try.
  if (kind_->currentText().isEmpty()) {
    refuse_empty_disposal_kind();
    return;
  }
  QString error;
  if (!dispose_assets_by_number(asset_list_state().ticked_asset_numbers, date_->date(),
                                kind_->currentText(), &error)) {
    show_information(QStringLiteral("批量清理失败，没有资产被清理！\r\n") + error);
    return;
  }
  // Running the list's present query again keeps the selection of assets the user was looking at.
  load_main_asset_list(asset_list_state().shown_list_sql);
  show_information(QStringLiteral("操作完成！ "));
}
