// The configuration items of a category and their order.

#include <QListWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include "core/app_state.h"
#include "platform/ui/windows.h"
#include "reference/category_config_item_window.h"
#include "reference/config_item_order_window.h"
#include "reference_fixture.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace reference_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;

class ConfigItemTest : public ReferenceTest {
 protected:
  // Replaces whatever items the base fixture stored, so the tests can count on CPU at place 1 and
  // 内存 at place 2 of 101 电子设备 and on no other items. The base SetUp has to run first, as exec
  // needs its database.
  void SetUp() override {
    ReferenceTest::SetUp();
    exec({QStringLiteral("delete from 类别配置"),
          QStringLiteral("insert into 类别配置 (lbcode,itemname,wz) values ('101 电子设备','CPU',1)"),
          QStringLiteral("insert into 类别配置 (lbcode,itemname,wz) values ('101 电子设备','内存',2)")});
  }
  // Reads column 0 in display order. Each row must have an item there, because item() returns null
  // for an empty cell.
  static QStringList names(const QTableWidget* grid) {
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) out << grid->item(r, 0)->text();
    return out;
  }
  static QStringList entries(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
};

// Three names are entered in one run: Yes asks for another, No ends it. The stored places run to
// 2, so all three get place 3, and only saving the order gives them places of their own.
TEST_F(ConfigItemTest, ThreeAddedInOneRunShareAPlaceUntilTheOrderIsSaved) {
  CategoryConfigItemWindow w;
  ASSERT_EQ(w.tree()->currentItem(), w.tree()->topLevelItem(0));
  EXPECT_EQ(names(w.grid()), (QStringList{QStringLiteral("CPU"), QStringLiteral("内存")}));
  {
    ScriptedPrompts prompts;
    prompts.input(QStringLiteral("硬盘")).answer(ui::Answer::Yes);
    prompts.input(QStringLiteral("显卡")).answer(ui::Answer::Yes);
    // The quote in the name shows that it reaches the SQL as data and is stored unchanged.
    prompts.input(QStringLiteral("网卡'")).answer(ui::Answer::No);
    w.add_config_item();
  }
  EXPECT_EQ(rows(QStringLiteral("select itemname,wz from 类别配置 where wz=3 order by ID")),
            (QStringList{QStringLiteral("硬盘|3"), QStringLiteral("显卡|3"), QStringLiteral("网卡'|3")}));
  ASSERT_EQ(w.grid()->rowCount(), 5);
  ModalScript modal;
  // The handler is registered before the order window opens and runs once it is shown. Moving row
  // 0 up and row 4 down must change nothing, so the one effective move swaps rows 3 and 4.
  modal.on<ConfigItemOrderWindow>([](ConfigItemOrderWindow* o) {
    o->list()->setCurrentRow(0);
    o->move_config_item_up();  // the first stays
    o->list()->setCurrentRow(4);
    o->move_config_item_down();  // the last stays
    o->move_config_item_up();    // the last but one now
    EXPECT_TRUE(o->save_config_item_order());
  });
  // Taken from the grid rather than spelled out, since wz alone does not order three items that
  // share place 3.
  const QStringList shown_before = names(w.grid());
  w.open_config_item_order();
  QStringList expected = shown_before;
  expected.swapItemsAt(3, 4);
  EXPECT_EQ(names(w.grid()), expected);
  QStringList stored;
  // Saving numbers the items from 1 without gaps, so five items end at places 1 to 5 and the tie
  // at 3 is gone.
  for (int i = 0; i < expected.size(); ++i) stored << expected[i] + u'|' + QString::number(i + 1);
  EXPECT_EQ(rows(QStringLiteral("select itemname,wz from 类别配置 order by wz")), stored);
}

// The move changes the list in the window at once, but reject() must leave the stored places
// alone.
TEST_F(ConfigItemTest, LeavingTheOrderWindowWritesNothing) {
  CategoryConfigItemWindow w;
  ModalScript modal;
  modal.on<ConfigItemOrderWindow>([](ConfigItemOrderWindow* o) {
    o->list()->setCurrentRow(0);
    o->move_config_item_down();
    EXPECT_EQ(entries(o->list()), (QStringList{QStringLiteral("内存"), QStringLiteral("CPU")}));
    o->reject();
  });
  w.open_config_item_order();
  EXPECT_EQ(rows(QStringLiteral("select itemname from 类别配置 order by wz")),
            (QStringList{QStringLiteral("CPU"), QStringLiteral("内存")}));
}

TEST_F(ConfigItemTest, RenamingAndDeletingAnItemKeepTheAssetValues) {
  CategoryConfigItemWindow w;
  w.grid()->setCurrentCell(0, 0);
  {
    ScriptedPrompts prompts;
    prompts.input(QStringLiteral("处理器"));
    w.rename_config_item();
    EXPECT_EQ(prompts.last().default_text, QStringLiteral("CPU"));
  }
  EXPECT_EQ(w.grid()->item(0, 0)->text(), QStringLiteral("处理器"));
  // Taken after the rename and before the delete, so the last comparison shows what deleting the
  // item does to the asset values.
  const QStringList values = rows(QStringLiteral("select * from 资产配置"));
  {
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::Yes);
    w.delete_config_item();
  }
  EXPECT_EQ(names(w.grid()), QStringList{QStringLiteral("内存")});
  EXPECT_EQ(rows(QStringLiteral("select itemname from 类别配置")), QStringList{QStringLiteral("内存")});
  EXPECT_EQ(rows(QStringLiteral("select * from 资产配置")), values);
}

TEST_F(ConfigItemTest, WithoutASelectionTheCommandsSaySo) {
  CategoryConfigItemWindow w;
  // The window opens with the first category selected, so both selections must be cleared to reach
  // the refusals.
  w.grid()->setCurrentCell(-1, -1);
  w.tree()->setCurrentItem(nullptr);
  struct Case {
    void (CategoryConfigItemWindow::*command)();
    const char* text;
  } cases[] = {{&CategoryConfigItemWindow::add_config_item, "请选择一个资产分类。"},
               {&CategoryConfigItemWindow::open_config_item_order, "请选择一个资产分类。"},
               {&CategoryConfigItemWindow::rename_config_item, "请选择一个项目名称。"}};
  for (const Case& c : cases) {
    // A new script for each command, so that shown() counts the prompts of that command alone.
    ScriptedPrompts prompts;
    (w.*c.command)();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, QString::fromUtf8(c.text));
  }
}

}  // namespace
}  // namespace reference_test
