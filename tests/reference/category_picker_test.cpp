// The category picker: its three targets in order, leaves only for the asset card.

#include <QTableWidget>
#include <QTreeWidget>

#include "platform/ui/form.h"
#include "reference/category_picker_window.h"
#include "reference/picker_targets.h"
#include "reference_fixture.h"
#include "register/asset_card_window.h"
#include "support/scripted_prompts.h"

namespace reference_test {
namespace {

using test_support::ScriptedPrompts;

class CategoryPickerTest : public ReferenceTest {
 protected:
  // The fixture's first top category is 101 电子设备, and its first child is the leaf 101001 计算机.
  static QTreeWidgetItem* parent_item(CategoryPickerWindow& w) { return w.tree()->topLevelItem(0); }
  static QTreeWidgetItem* leaf_item(CategoryPickerWindow& w) {
    parent_item(w)->setExpanded(true);
    return parent_item(w)->child(0);
  }
};

// The parent is refused with a message and the card's box stays empty. The same picker stays
// usable, and the leaf is then accepted.
TEST_F(CategoryPickerTest, TheCardTakesOnlyALeafAndAppliesIt) {
  exec({QStringLiteral("insert into 类别配置 (lbcode,itemname,wz) values ('101001 计算机','内存',1)")});
  AssetCardWindow* card = open_card();
  CategoryPickerWindow w;
  w.tree()->setCurrentItem(parent_item(w));
  {
    ScriptedPrompts prompts;
    EXPECT_FALSE(w.return_selected_category());
    EXPECT_EQ(prompts.last().text, QStringLiteral("只能选择只末级分类！"));
  }
  EXPECT_EQ(text_of(card, AssetCardWindow::kCategoryBox), QString());
  w.tree()->setCurrentItem(leaf_item(w));
  EXPECT_TRUE(w.return_selected_category());
  EXPECT_EQ(text_of(card, AssetCardWindow::kCategoryBox), QStringLiteral("101001 计算机"));
  // Taking the category also fills the configuration grid: the item inserted above hangs on the
  // text 101001 计算机, so at least one row appears.
  auto* grid = ui::control<QTableWidget>(card, AssetCardWindow::kConfigGrid);
  ASSERT_NE(grid, nullptr);
  EXPECT_GE(grid->rowCount(), 1);
}

// For these two targets a double click on a parent returns nothing, but the explicit command takes
// it, parent or not.
TEST_F(CategoryPickerTest, TheQueryAndTheBatchTakeAParentByTheButtonOnly) {
  struct Case {
    const char* kind;
    const char* control;
  } cases[] = {{picker::kAssetQueryWindow, picker::kCategoryCombo},
               {picker::kBatchModifyWindow, picker::kItemTextBox}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    QDialog* target = open_stand_in(c.kind);
    CategoryPickerWindow w;
    w.tree()->setCurrentItem(parent_item(w));
    // Emitting the signal runs the picker's handler without simulating mouse events.
    emit w.tree()->itemDoubleClicked(parent_item(w), 0);
    EXPECT_EQ(text_of(target, c.control), QString());
    EXPECT_TRUE(w.return_selected_category());
    EXPECT_EQ(text_of(target, c.control), QStringLiteral("101 电子设备"));
    target->close();
  }
}

// The query is opened first, yet the card receives the choice: the order of the targets decides,
// not the order of opening, and just one of them is filled. Here a double click is enough, as the
// item is a leaf.
TEST_F(CategoryPickerTest, WithTheCardAndTheQueryOpenOnlyTheCardReceives) {
  QDialog* query = open_stand_in(picker::kAssetQueryWindow);
  AssetCardWindow* card = open_card();
  CategoryPickerWindow w;
  emit w.tree()->itemDoubleClicked(leaf_item(w), 0);
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(text_of(card, AssetCardWindow::kCategoryBox), QStringLiteral("101001 计算机"));
  EXPECT_EQ(text_of(query, picker::kCategoryCombo), QString());
}

// A valid leaf is selected, so the false result comes from the lack of an open window to receive
// it.
TEST_F(CategoryPickerTest, WithoutATargetThePickerStaysOpen) {
  CategoryPickerWindow w;
  w.tree()->setCurrentItem(leaf_item(w));
  EXPECT_FALSE(w.return_selected_category());
}

}  // namespace
}  // namespace reference_test
