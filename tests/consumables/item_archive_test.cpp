// The item archive, the item card and the category list, driven through their controls.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "consumables/item_archive_window.h"
#include "consumables/item_card_window.h"
#include "consumables/item_category_window.h"
#include "core/data_utilities.h"
#include "core/notice_popup_window.h"
#include "core/status_panels.h"
#include "platform/ui/form.h"
#include "consumables/consumables_fixture.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;

class ItemArchiveTest : public test_support::ConsumablesTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    if (HasFatalFailure()) return;
    empty_store({"办公用品"});
  }
  // The code goes into the name too, so item("1001") is called 物品1001. Price and stock have four
  // decimals, so any rounding on the way would show.
  void item(const char* code, const char* category = "办公用品") {
    exec({QStringLiteral("insert into 商品 (编号, 名称, 分类, 均价, 库存) values ('%1', '物品%1', "
                         "'%2', 10.8333, 12.3456)")
              .arg(QString::fromUtf8(code), QString::fromUtf8(category))});
  }
  std::unique_ptr<ItemArchiveWindow> open_archive() {
    auto w = std::make_unique<ItemArchiveWindow>(window());
    ui::open_modeless(w.get());
    return w;
  }
  // Opens the card in `mode` on the archive's current row and runs `action` on it.
  static void with_card(ModalScript& modal, const std::function<void(ItemCardWindow*)>& action) {
    // The handler only runs when a card opens, after this function has returned, hence the copy of
    // the action. A card the action leaves open is rejected here, so that the command that opened
    // it can return.
    modal.on<ItemCardWindow>([action](ItemCardWindow* c) {
      action(c);
      if (c->isVisible()) c->reject();
    });
  }
};

// The code added last is raised by one until it is free. After 1005 and then 1004, 1005 is taken,
// so the result is 1006; 0012 gives 13, without the leading zeros, and an empty table gives 1001.
TEST_F(ItemArchiveTest, TheNextCodeFollowsTheItemAddedLast) {
  const struct {
    std::vector<const char*> codes;
    const char* next;
  } cases[] = {
      {{}, "1001"},
      {{"1005"}, "1006"},
      {{"0012"}, "13"},
      {{"1007", "1003"}, "1004"},  // the item added last, not the highest
      {{"1008", "1003", "1004"}, "1005"},
      {{"1005", "1004"}, "1006"},  // 1005 is in use: passed over
  };
  for (const auto& c : cases) {
    exec({QStringLiteral("delete from 商品")});
    // The order of insertion is what decides which item counts as the last, so the codes go in as
    // listed.
    for (const char* code : c.codes) item(code);
    EXPECT_EQ(make_next_item_code(), QString::fromUtf8(c.next));
  }
}

TEST_F(ItemArchiveTest, AnEditKeepsTheStoredPriceStockAndUnlistedCategory) {
  // Only 办公用品 is in the category table, so the card has to keep a category it cannot find there.
  item("1001", "已停用的分类");
  auto archive = open_archive();
  auto* tree = ui::control<QTreeWidget>(archive.get(), ItemArchiveWindow::kTree);
  tree->setCurrentItem(tree->topLevelItem(0));  // every item, the unlisted category's too
  archive->grid()->setCurrentCell(0, 1);
  ModalScript modal;
  with_card(modal, [](ItemCardWindow* c) {
    EXPECT_TRUE(ui::control<QLineEdit>(c, ItemCardWindow::kCodeBox)->isReadOnly());
    EXPECT_EQ(ui::control<QLineEdit>(c, ItemCardWindow::kPriceBox)->text(), "10.8333");
    EXPECT_EQ(ui::control<QLineEdit>(c, ItemCardWindow::kStockBox)->text(), "12.3456");
    ui::control<QLineEdit>(c, ItemCardWindow::kNameBox)->setText(QStringLiteral("改名"));
    // Saving raises a notice while the card is still open, so its answer is scripted inside the
    // card's handler, before the save.
    ModalScript notice;
    notice.on<NoticePopupWindow>([](NoticePopupWindow* n) { n->accept(); });
    c->save_item_card();
  });
  archive->run_command(QStringLiteral("编辑"));
  // Just the name differs. 10.8333 and 12.3456 come back with all four decimals, so saving did not
  // round them.
  EXPECT_EQ(rows(QStringLiteral("select 名称, 分类, 均价, 库存 from 商品")),
            QStringList{QStringLiteral("改名|已停用的分类|10.8333|12.3456")});
}

TEST_F(ItemArchiveTest, ANewItemRefusesAUsedCodeAndBadNumbers) {
  item("1001");
  auto archive = open_archive();
  // Each case breaks a single rule: the used code comes with a valid price, and the bad prices
  // come with a free code. A thousands comma makes 1,000 no number.
  const struct {
    const char* code;
    const char* price;
    const char* message;
  } cases[] = {
      {"1001", "5", "物品编号不能重复！"},
      {"2001", "5元", "“均价”必须是数字！"},
      {"2001", "1,000", "“均价”必须是数字！"},
  };
  for (const auto& k : cases) {
    // New prompts for each case, so last() cannot return the message of the case before.
    ScriptedPrompts prompts;
    ModalScript modal;
    with_card(modal, [&k](ItemCardWindow* c) {
      ui::control<QLineEdit>(c, ItemCardWindow::kCodeBox)->setText(QString::fromUtf8(k.code));
      ui::control<QLineEdit>(c, ItemCardWindow::kPriceBox)->setText(QString::fromUtf8(k.price));
      c->save_item_card();
      EXPECT_TRUE(c->isVisible()) << "the card stays open";
    });
    archive->run_command(QStringLiteral("新建"));
    EXPECT_EQ(prompts.last().text, QString::fromUtf8(k.message));
  }
  // None of the refused cards left a row behind.
  EXPECT_EQ(rows(QStringLiteral("select 编号, 名称 from 商品")),
            QStringList{QStringLiteral("1001|物品1001")});

  // A good one is stored, and "是否继续添加？" answered No closes the card.
  ScriptedPrompts prompts;
  // Queued before the save, because the question comes up inside save_item_card.
  prompts.answer(ui::Answer::No);
  ModalScript modal;
  with_card(modal, [](ItemCardWindow* c) {
    // The card proposes the code itself: 1001 was added last, so it offers 1002. Price and stock
    // are not touched here and are stored as 0.
    EXPECT_EQ(ui::control<QLineEdit>(c, ItemCardWindow::kCodeBox)->text(), "1002");
    ui::control<QLineEdit>(c, ItemCardWindow::kNameBox)->setText(QStringLiteral("订书机"));
    ui::control<QComboBox>(c, ItemCardWindow::kCategoryCombo)->setCurrentIndex(0);
    c->save_item_card();
    EXPECT_FALSE(c->isVisible());
  });
  archive->run_command(QStringLiteral("新建"));
  EXPECT_EQ(rows(QStringLiteral("select 编号, 名称, 分类, 均价, 库存 from 商品 where 编号='1002'")),
            QStringList{QStringLiteral("1002|订书机|办公用品|0|0")});
}

TEST_F(ItemArchiveTest, AnItemInUseIsNotDeleted) {
  item("1001");
  item("1002");
  // The detail line has no header in 进销主表, which the fixture emptied; the line alone is enough to
  // block the deletion.
  exec({QStringLiteral("insert into 进销明细 (masterid, 编号) values (1, '1001')")});
  auto archive = open_archive();
  ScriptedPrompts prompts;
  archive->grid()->setCurrentCell(0, 1);
  archive->run_command(QStringLiteral("删除"));
  EXPECT_EQ(prompts.last().text, QStringLiteral("物品已经被使用不能被删除。"));
  // The refused deletion left both rows in the grid, so 1002 is still at row 1.
  archive->grid()->setCurrentCell(1, 1);
  ModalScript modal;
  modal.on<NoticePopupWindow>([](NoticePopupWindow* n) { n->accept(); });
  archive->run_command(QStringLiteral("删除"));
  EXPECT_EQ(rows(QStringLiteral("select 编号 from 商品")), QStringList{"1001"});
  EXPECT_EQ(archive->grid()->rowCount(), 1);
  EXPECT_EQ(status_panel_text(archive.get(), kItemWindowStatusBar, 0), QStringLiteral("记录数量：1条"));
}

TEST_F(ItemArchiveTest, CategoriesAreAddedCancelledAndDeleted) {
  item("1001");
  ItemCategoryWindow w(window());
  auto* list = ui::control<QListWidget>(&w, ItemCategoryWindow::kList);
  auto* name = ui::control<QLineEdit>(&w, ItemCategoryWindow::kNameBox);
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(name->text(), QStringLiteral("办公用品"));

  ScriptedPrompts prompts;
  w.begin_new_category();
  EXPECT_FALSE(ui::control<QPushButton>(&w, ItemCategoryWindow::kNewButton)->isEnabled());
  // The name is still empty, so it is refused, but the entry stays open: the next store works
  // without another begin_new_category.
  w.store_new_category();
  EXPECT_EQ(prompts.last().text, QStringLiteral("项目内容不能为空，请重新输入！"));
  // The surrounding spaces are dropped, as the stored names below show.
  name->setText(QStringLiteral(" 电脑耗材 "));
  w.store_new_category();
  w.begin_new_category();
  name->setText(QStringLiteral("电脑耗材"));
  w.store_new_category();  // two of one name are both kept
  w.begin_new_category();
  w.cancel_new_category();
  // One category from the fixture and two stored ones; the cancelled entry leaves nothing.
  EXPECT_EQ(list->count(), 3);
  EXPECT_EQ(rows(QStringLiteral("select 名称 from 商品类别 order by ID")),
            (QStringList{"办公用品", "电脑耗材", "电脑耗材"}));

  // Row 0 is 办公用品, which item 1001 still uses; unlike an item in use, it can be deleted.
  list->setCurrentRow(0);
  w.delete_selected_category();
  EXPECT_EQ(list->count(), 2);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from 商品类别 where 名称='办公用品'")),
            QStringList{"0"});
  EXPECT_EQ(rows(QStringLiteral("select 分类 from 商品")), QStringList{"办公用品"})
      << "items keep their category text";
}

}  // namespace
