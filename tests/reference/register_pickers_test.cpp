// The query and batch-modify windows of the register, each through its own "选择" button, with
// the department and category pickers writing back into them.

#include <QAbstractButton>
#include <QComboBox>
#include <QTreeWidget>

#include <string>

#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "reference/category_picker_window.h"
#include "reference/department_employee_window.h"
#include "reference/picker_targets.h"
#include "reference_fixture.h"
#include "register/asset_query_window.h"
#include "register/batch_modify_window.h"
#include "support/modal_script.h"

namespace reference_test {
namespace {

// Accepts a null parent, so lookups can be nested and a missing level anywhere ends as one null at
// the outer call. The parent is expanded before its children are read. The first child with
// exactly this text wins.
QTreeWidgetItem* child_named(QTreeWidgetItem* parent, const QString& text) {
  if (!parent) return nullptr;
  parent->setExpanded(true);
  for (int i = 0; i < parent->childCount(); ++i)
    if (parent->child(i)->text(0) == text) return parent->child(i);
  return nullptr;
}

QTreeWidgetItem* top_named(QTreeWidget* tree, const QString& text) {
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (tree->topLevelItem(i)->text(0) == text) return tree->topLevelItem(i);
  return nullptr;
}

// The item to choose in the picker. The two category values differ in depth: 101001 计算机 lies below
// 101 电子设备, and both must be pickable.
enum class Pick { Department, LeafCategory, ParentCategory };

class RegisterPickersTest : public ReferenceTest {
 protected:
  void SetUp() override {
    // The base comes first because the inserts need its open database. The second insert looks up
    // the ID of 总公司 instead of assuming a number.
    ReferenceTest::SetUp();
    exec({QStringLiteral("insert into 部门 (部门,上级) values ('总公司',0)"),
          QStringLiteral("insert into 部门 (部门,上级) select '信息中心', ID from 部门 where 部门='总公司'")});
  }

  // Scripts the picker the button opens: it chooses the item of `pick` and returns it.
  static void script(test_support::ModalScript& modal, Pick pick) {
    // Only registers a handler for the expected window type; the handler runs later, when the
    // button opens that window.
    if (pick == Pick::Department) {
      modal.on<DepartmentEmployeeWindow>([](DepartmentEmployeeWindow* w) {
        // 总公司 is sought below the tree's first top item, so the department chosen is on the third
        // level.
        QTreeWidgetItem* item = child_named(child_named(w->tree()->topLevelItem(0), QStringLiteral("总公司")),
                                            QStringLiteral("信息中心"));
        // Inside the handler a failed assertion leaves the handler only; the test itself goes on
        // to its own checks.
        ASSERT_NE(item, nullptr);
        w->tree()->setCurrentItem(item);
        ASSERT_TRUE(w->toolbar_action(DepartmentEmployeeWindow::kPick)->isVisible());
        w->toolbar_action(DepartmentEmployeeWindow::kPick)->trigger();
      });
      return;
    }
    // `pick` is captured by value because the handler outlives this call.
    modal.on<CategoryPickerWindow>([pick](CategoryPickerWindow* w) {
      QTreeWidgetItem* item = top_named(w->tree(), QStringLiteral("101 电子设备"));
      // For the parent category the item found above is used as it is; for the leaf the search
      // goes one level down, and a missing parent passes through as null.
      if (pick == Pick::LeafCategory) item = child_named(item, QStringLiteral("101001 计算机"));
      ASSERT_NE(item, nullptr);
      w->tree()->setCurrentItem(item);
      ui::control<QAbstractButton>(w, "按钮_选择分类")->click();
    });
  }
};

// One table covers both windows. The query window has a separate button and box for departments
// and for categories, while the batch window has one of each, and its chosen field decides which
// picker opens.
TEST_F(RegisterPickersTest, EachPickerFillsTheBoxOfTheWindowWhoseButtonOpenedIt) {
  struct Case {
    const char* kind;
    const char* batch_field;  // the field chosen first in the batch window
    const char* button;
    Pick pick;
    const char* box;
    const char* written;
  } cases[] = {
      {picker::kAssetQueryWindow, nullptr, AssetQueryWindow::kDepartmentPickerButton, Pick::Department,
       AssetQueryWindow::kDepartmentBox, "总公司\\信息中心"},
      {picker::kAssetQueryWindow, nullptr, AssetQueryWindow::kCategoryPickerButton, Pick::LeafCategory,
       AssetQueryWindow::kCategoryBox, "101001 计算机"},
      {picker::kAssetQueryWindow, nullptr, AssetQueryWindow::kCategoryPickerButton, Pick::ParentCategory,
       AssetQueryWindow::kCategoryBox, "101 电子设备"},
      {picker::kBatchModifyWindow, "使用部门", BatchModifyWindow::kPickButton, Pick::Department,
       BatchModifyWindow::kTextBox, "总公司\\信息中心"},
      {picker::kBatchModifyWindow, "资产类别", BatchModifyWindow::kPickButton, Pick::LeafCategory,
       BatchModifyWindow::kTextBox, "101001 计算机"},
      {picker::kBatchModifyWindow, "资产类别", BatchModifyWindow::kPickButton, Pick::ParentCategory,
       BatchModifyWindow::kTextBox, "101 电子设备"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.written);
    QDialog* target = open_stand_in(c.kind);
    ASSERT_NE(target, nullptr);
    if (c.batch_field) {
      auto* fields = ui::control<QComboBox>(target, BatchModifyWindow::kFieldCombo);
      // The field must be chosen before the click, since it selects the picker: 使用部门 leads to
      // departments, 资产类别 to categories.
      fields->setCurrentIndex(fields->findText(QString::fromUtf8(c.batch_field)));
    }
    {
      test_support::ModalScript modal;
      // The script has to be in place before the click, because the picker opens and is answered
      // while click() is still running.
      script(modal, c.pick);
      auto* button = ui::control<QAbstractButton>(target, c.button);
      // Asks for visibility relative to the window, so a button hidden for the chosen field is
      // caught before clicking.
      ASSERT_TRUE(button->isVisibleTo(target));
      button->click();
    }
    // A department arrives as a path without the tree's top item, 总公司\信息中心, but a category arrives
    // as its own text alone: the leaf gives "101001 计算机" with no parent in front.
    EXPECT_EQ(text_of(target, c.box), QString::fromUtf8(c.written));
    // Closed so that the next case's window is the only possible receiver.
    target->close();
  }
}

TEST_F(RegisterPickersTest, WithBothOpenTheQueryWindowReceivesAndTheBatchKeepsItsText) {
  for (Pick pick : {Pick::Department, Pick::ParentCategory}) {
    SCOPED_TRACE(int(pick));
    // The batch window is opened first and the query second; the pick must reach the query, whose
    // button was clicked.
    QDialog* batch = open_stand_in(picker::kBatchModifyWindow);
    QDialog* query = open_stand_in(picker::kAssetQueryWindow);
    {
      test_support::ModalScript modal;
      script(modal, pick);
      ui::control<QAbstractButton>(query, pick == Pick::Department ? AssetQueryWindow::kDepartmentPickerButton
                                                                   : AssetQueryWindow::kCategoryPickerButton)
          ->click();
    }
    const char* box = pick == Pick::Department ? AssetQueryWindow::kDepartmentBox : AssetQueryWindow::kCategoryBox;
    EXPECT_EQ(text_of(query, box),
              pick == Pick::Department ? QStringLiteral("总公司\\信息中心") : QStringLiteral("101 电子设备"));
    // The batch box was empty from the start, so any text here would mean the pick went to the
    // wrong window or to both.
    EXPECT_EQ(text_of(batch, BatchModifyWindow::kTextBox), QString());
    query->close();
    batch->close();
  }
}

}  // namespace
}  // namespace reference_test
