/*
 * Confirms and carries out the disposal of the asset in the main list's current row. The
 * constructor builds the form, then looks the asset up and sets found_, which the opener tests
 * before showing the window. dispose_asset checks the kind, hands number, date and kind to
 * dispose_asset_by_number, then reloads the main list and restores its position.
 * add_disposal_fields and refuse_empty_disposal_kind are free functions, so another disposal
 * window can use the same fields and refusal.
 */
#include "movements/asset_disposal_window.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "movements/disposal_records.h"
#include "movements/movement_forms.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "register/asset_commands.h"
#include "register/asset_list.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

}  // namespace

// Creates both boxes as children of `window` and hands them back through `date` and `kind`, which
// must not be null. The row takes layout columns 0 to 3. Index -1 leaves no kind chosen, so the
// operator has to pick one before the empty check lets the disposal through.
void add_disposal_fields(QWidget* window, QGridLayout* layout, int row, QDateEdit** date,
                         QComboBox** kind) {
  *date = movements::make_date_box(window, AssetDisposalWindow::kDate);
  *kind = ui::make<QComboBox>(window, AssetDisposalWindow::kKind);
  (*kind)->addItems(disposal_kinds());
  (*kind)->setCurrentIndex(-1);
  layout->addWidget(new QLabel(QStringLiteral("清理日期："), window), row, 0);
  layout->addWidget(*date, row, 1);
  layout->addWidget(new QLabel(QStringLiteral("清理方式："), window), row, 2);
  layout->addWidget(*kind, row, 3);
}

void refuse_empty_disposal_kind() {
  show_information(QStringLiteral("清理方式不能为空，请重新选择！ "));
}

AssetDisposalWindow::AssetDisposalWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("固定资产清理"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("请确认您要进行清理的固定资产："), this), 0, 0, 1, 4);
  number_ = ui::make<QLineEdit>(this, kNumberBox);
  name_ = ui::make<QLineEdit>(this, kNameBox);
  // The asset comes from the list and cannot be retyped here, so number_ still holds the number
  // that was looked up when dispose_asset reads it.
  for (QLineEdit* e : {number_, name_}) e->setReadOnly(true);
  grid->addWidget(new QLabel(QStringLiteral("资产编号："), this), 1, 0);
  grid->addWidget(number_, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("资产名称："), this), 1, 2);
  grid->addWidget(name_, 1, 3);
  add_disposal_fields(this, grid, 2, &date_, &kind_);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  auto* ok = ui::make<QPushButton>(this, kOkButton, QStringLiteral("确定(&O)"));
  auto* cancel = ui::make<QPushButton>(this, kCancelButton, QStringLiteral("取消(&X)"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {ok, cancel}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  grid->addLayout(buttons, 3, 0, 1, 4);
  connect(ok, &QPushButton::clicked, this, &AssetDisposalWindow::dispose_asset);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // The number from the list is looked up in 固定资产 again, so a row whose asset no longer exists is
  // refused. If the query itself fails, the constructor leaves early and found_ stays false.
  const QString number = current_asset_text(u8(kAssetNumberField));
  db::Recordset rs(database_handles().connection);
  if (!open_checked(rs, QStringLiteral("select 资产编号 from 固定资产 where 资产编号=") +
                            quote_sql_text(number)))
    return;
  found_ = !rs.eof();
  rs.close();
  if (!found_) {
    show_information(QStringLiteral("没有选择要清理的资产！"));
    return;
  }
  number_->setText(number);
  name_->setText(current_asset_text(QStringLiteral("资产名称")));
}

AssetDisposalWindow::~AssetDisposalWindow() = default;

// Each refusal or failure returns without closing, so the operator can correct the entry and press
// the button again.
void AssetDisposalWindow::dispose_asset() {
  if (kind_->currentText().isEmpty()) {
    refuse_empty_disposal_kind();
    return;
  }
  QString error;
  if (!dispose_asset_by_number(number_->text(), date_->date(), kind_->currentText(), &error)) {
    show_information(QStringLiteral("清理失败！ \r\n") + error);
    return;
  }
  // Read before the reload, which rebuilds the list and may move the current row.
  const int row = main_list_current_row();
  load_main_asset_list(asset_list_state().shown_list_sql);
  // The disposed asset has left the list: the same row number shows the next one, or the last
  // one when it was the last.
  const int rows = main_list_row_count();
  // With 5 rows and row 4 disposed, 4 rows remain and min(4, 3) selects row 3; with row 1
  // disposed, row 1 is selected again. An emptied list, or no current row before, selects nothing.
  if (rows > 0 && row >= 0) set_main_list_current_row(std::min(row, rows - 1));
  accept();
}
