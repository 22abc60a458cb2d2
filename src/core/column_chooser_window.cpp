/*
 * Lets the user tick which columns of a grid are shown. The constructor builds the list from the
 * grid handed over in window_handoff(), and nothing reaches the grid until the save button is
 * pressed. Saving then sets each column's visibility and writes the same choice to the settings
 * file. List positions start at 0 and grid columns at 1, an offset that filling and saving must
 * share.
 */
#include "core/column_chooser_window.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include "core/app_state.h"
#include "core/column_chooser.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"

namespace {

// The handed grid: a view's columns when one was handed, else the table widget.
template <class F>
void with_handed_grid(F f) {
  // Looked up anew at each use, so the hand-over must stay in place while the dialog is open. The
  // wrapper for a table widget lives only for the duration of the call, so f must not keep a
  // reference to it.
  if (GridColumns* columns = window_handoff().column_chooser_columns) {
    f(*columns);
    return;
  }
  TableGridColumns grid(window_handoff().column_chooser_grid);
  f(grid);
}

}  // namespace

ColumnChooserWindow::ColumnChooserWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ColumnChooserWindow"));
  setWindowTitle(QStringLiteral("选择显示表格数据："));
  setFixedSize(300, 420);
  list_ = ui::make<QListWidget>(this, kList);
  list_->setGeometry(10, 10, 280, 330);
  select_all_ = ui::make<QCheckBox>(this, kSelectAllBox, QStringLiteral("全选"));
  select_all_->setGeometry(12, 348, 120, 24);
  auto* save_button = ui::make<QPushButton>(this, kSaveButton, QStringLiteral("保存(&O)"));
  save_button->setGeometry(100, 380, 90, 28);
  auto* back = ui::make<QPushButton>(this, kBackButton, QStringLiteral("返回(&X)"));
  back->setGeometry(200, 380, 90, 28);
  for (QPushButton* b : {save_button, back}) b->setAutoDefault(false);
  // The clicked signal comes from the user's action and carries the new state, which becomes the
  // state of all items.
  connect(select_all_, &QCheckBox::clicked, this, &ColumnChooserWindow::set_all_ticks);
  // Toggles the item from anywhere on its row, not just by its check box.
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
    if (QListWidgetItem* item = list_->currentItem())
      item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  });
  connect(save_button, &QPushButton::clicked, this, &ColumnChooserWindow::save_column_visibility);
  connect(back, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last because it needs list_ to exist.
  fill_column_checklist();
}

void ColumnChooserWindow::fill_column_checklist() {
  list_->clear();
  with_handed_grid([this](GridColumns& grid) {
    // Item k stands for grid column k + 1.
    for (int i = 1; i < grid.column_count(); ++i) {
      // Giving the list as parent appends the item and makes the list its owner.
      auto* item = new QListWidgetItem(column_caption(grid, i), list_);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      item->setCheckState(grid.is_hidden(i) ? Qt::Unchecked : Qt::Checked);
    }
  });
}

void ColumnChooserWindow::set_all_ticks(bool ticked) {
  for (int k = 0; k < list_->count(); ++k)
    list_->item(k)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void ColumnChooserWindow::save_column_visibility() {
  QList<bool> shown;
  with_handed_grid([this, &shown](GridColumns& grid) {
    for (int k = 0; k < list_->count(); ++k) {
      shown << (list_->item(k)->checkState() == Qt::Checked);
      // Item 0 controls column 1; a ticked item means the column is not hidden.
      grid.set_hidden(k + 1, !shown.last());
    }
  });
  QString error;
  // The leading :: selects the free function; without it the member of the same name would be
  // found.
  if (!::save_column_visibility(window_handoff().column_chooser_section, shown, &error)) {
    // The grid shows the choice for now; the file keeps the old one.
    ui::message_box(QStringLiteral("保存失败！\r\n") + error, ui::Buttons::Ok, ui::Icon::Warning,
                    QStringLiteral("信息提示"), this);
  }
  // Reached after a failed save too, since the grid already shows the choice.
  accept();
}
