/*
 * Gives a bare dialog fourteen empty controls, made by kind under the names in picker: editable
 * combos, line edits and buttons.
 */
#include "stand_in_windows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/form.h"
#include "reference/picker_targets.h"

namespace reference_test {

void add_target_controls(QDialog* window) {
  for (const char* name : {picker::kCategoryCombo, picker::kLocationCombo,
                           picker::kBorrowingDepartmentCombo, picker::kUsingDepartmentCombo}) {
    auto* combo = ui::make<QComboBox>(window, name);
    // A combo with an empty list shows a text set from code only when it is editable.
    combo->setEditable(true);
  }
  for (const char* name : {picker::kItemTextBox, picker::kDueDepartmentBox, picker::kTransferInBox,
                           picker::kTransferOutBox, picker::kLendingBox, picker::kBorrowingBox})
    ui::make<QLineEdit>(window, name);
  for (const char* name : {picker::kTransferInButton, picker::kTransferOutButton,
                           picker::kLendingButton, picker::kBorrowingButton})
    ui::make<QPushButton>(window, name);
}

}  // namespace reference_test
