// The category window and its editor: the code checks, names with blanks, the rename that
// rewrites the reference text in one transaction, and deleting.

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>

#include "core/app_state.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "reference/category_edit_window.h"
#include "reference/category_tree_window.h"
#include "reference_fixture.h"
#include "register/asset_list.h"
#include "register/navigation_tree.h"
#include "support/database_dump.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace reference_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;
using E = CategoryEditWindow;

class CategoryTreeTest : public ReferenceTest {
 protected:
  // Leaves three categories: 101, its child 101001, and 102 with a blank in its name. The old
  // items and values are deleted so that the tests can compare whole tables. The value 8G refers
  // to its item by ID, which is looked up by name because the database assigns it.
  void SetUp() override {
    ReferenceTest::SetUp();
    exec({QStringLiteral("insert into 资产类别 (类别名称,类别编码,类别说明,上级编码) values "
                         "('办公 家具','102','BG','')"),
          QStringLiteral("delete from 类别配置"), QStringLiteral("delete from 资产配置"),
          QStringLiteral("insert into 类别配置 (lbcode,itemname,wz) values ('101 电子设备','内存',1)"),
          QStringLiteral("insert into 类别配置 (lbcode,itemname,wz) values ('101001 计算机','硬盘',1)"),
          QStringLiteral("insert into 资产配置 (zcbh,pzid,pztext) select 'A001',ID,'8G' from 类别配置 "
                         "where itemname='内存'")});
  }
  // Without a child index this gives the top item itself. Otherwise the item is expanded first and
  // its child returned. Tests call it afresh after each change, as a pointer kept from before may
  // not outlive a reload of the tree.
  static QTreeWidgetItem* item(CategoryTreeWindow& w, int top, int child = -1) {
    QTreeWidgetItem* t = w.tree()->topLevelItem(top);
    if (child < 0) return t;
    t->setExpanded(true);
    return t->child(child);
  }
  static void type(E* e, const char* box, const QString& text) {
    ui::control<QLineEdit>(e, box)->setText(text);
  }
  // Runs `open` with the editor driven by `fill`, then saved; the editor is closed if it stays.
  template <class Open, class Fill>
  static void with_editor(Open open, Fill fill) {
    // The script is set up before open() is called, because open() returns only when the editor
    // has closed.
    ModalScript modal;
    modal.on<E>([fill](E* e) {
      fill(e);
      e->save_category();
      // A successful save closes the editor by itself. After a refusal it stays visible and must
      // be rejected here, or open() would never return.
      if (e->isVisible()) e->reject();
    });
    open();
  }
};

// All codes are tried below 101. The code 101 is both stored and too short, and it must get the
// message about its length, so that check comes before the one for duplicates. Three blanks count
// as an empty code, and " 101002 " is stored without its blanks.
TEST_F(CategoryTreeTest, ANewCodeIsCheckedAgainstItsParent) {
  struct Case {
    const char* code;
    const char* refusal;  // "" when stored
  } cases[] = {
      {"102001", "下级编码前缀必须包括上级编码[101]！"},
      {"101", "编码长度必须大于上级编码的长度！"},
      {"101001", "当前编码已经存在，请重新编码"},
      {"   ", "资产编码长度不等于0！"},
      {" 101002 ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Each case opens a new window and selects 101 again, so nothing carries over from a refused
    // attempt.
    CategoryTreeWindow w;
    w.tree()->setCurrentItem(item(w, 0));
    ScriptedPrompts prompts;
    with_editor([&] { w.open_category_editor_for_child(); },
                [&](E* e) {
                  EXPECT_EQ(ui::control<QLineEdit>(e, E::kParentBox)->text(),
                            QStringLiteral("电子设备"));
                  type(e, E::kCodeBox, QString::fromUtf8(c.code));
                  type(e, E::kNameBox, QStringLiteral("服务器"));
                });
    if (*c.refusal) {
      ASSERT_EQ(prompts.shown().size(), 1u);
      EXPECT_EQ(prompts.last().text, QString::fromUtf8(c.refusal));
    } else {
      EXPECT_TRUE(prompts.shown().empty());
    }
  }
  // Every case enters the same name, so the single row proves that the four refused codes stored
  // nothing.
  EXPECT_EQ(rows(QStringLiteral("select 类别编码,上级编码 from 资产类别 where 类别名称='服务器'")),
            QStringList{QStringLiteral("101002|101")});
}

// The new category is a sibling of 102, which has no parent, so its own parent must be empty and
// not 102.
TEST_F(CategoryTreeTest, ATopLevelCategoryHasAnEmptyParent) {
  CategoryTreeWindow w;
  w.tree()->setCurrentItem(item(w, 1));
  with_editor([&] { w.open_category_editor_for_sibling(); },
              [&](E* e) {
                type(e, E::kCodeBox, QStringLiteral("9"));
                type(e, E::kNameBox, QStringLiteral("其他"));
              });
  EXPECT_EQ(rows(QStringLiteral("select 上级编码 from 资产类别 where 类别编码='9'")),
            QStringList{QString()});
  // The tree goes from two top categories to three while the window stays open.
  EXPECT_EQ(w.tree()->topLevelItemCount(), 3);
}

// The tree text 102 办公 家具 has two blanks. Code and name must be divided at the first one only;
// taking the second word as the name would cut it to 办公.
TEST_F(CategoryTreeTest, ANameWithABlankSurvivesAnEditAndTakesChildren) {
  exec({QStringLiteral("update 固定资产 set 资产类别='102 办公 家具' where 资产编号='A001'")});
  CategoryTreeWindow w;
  w.tree()->setCurrentItem(item(w, 1));
  ASSERT_EQ(item(w, 1)->text(0), QStringLiteral("102 办公 家具"));
  {
    ScriptedPrompts prompts;
    with_editor([&] { w.open_category_editor_for_edit(); },
                [&](E* e) {
                  EXPECT_EQ(ui::control<QLineEdit>(e, E::kNameBox)->text(),
                            QStringLiteral("办公 家具"));
                  // The code cannot be changed in an edit, as children and the texts in other
                  // tables are built on it.
                  EXPECT_TRUE(ui::control<QLineEdit>(e, E::kCodeBox)->isReadOnly());
                  // Only the note changes. The save still announces the update of the assets, and
                  // A001 must come out of it with the same text as before.
                  type(e, E::kPrefixBox, QStringLiteral("JJ"));
                });
    EXPECT_EQ(prompts.last().text, QStringLiteral("保存成功!,现在将自动更新资产档案中本类别信息。"));
  }
  EXPECT_EQ(rows(QStringLiteral("select 类别名称,类别说明 from 资产类别 where 类别编码='102'")),
            QStringList{QStringLiteral("办公 家具|JJ")});
  EXPECT_EQ(rows(QStringLiteral("select 资产类别 from 固定资产 where 资产编号='A001'")),
            QStringList{QStringLiteral("102 办公 家具")});
  // The new child's parent is taken from the current item, so 102 is selected again after the
  // save.
  w.tree()->setCurrentItem(item(w, 1));
  with_editor([&] { w.open_category_editor_for_child(); },
              [&](E* e) {
                type(e, E::kCodeBox, QStringLiteral("102001"));
                type(e, E::kNameBox, QStringLiteral("桌子"));
              });
  EXPECT_EQ(rows(QStringLiteral("select 上级编码 from 资产类别 where 类别编码='102001'")),
            QStringList{QStringLiteral("102")});
}

// References hold code and name as one text. Renaming 101 must change only texts equal to the old
// one and leave 101001 计算机 alone, although it starts with the same digits. The quote in the new
// name must survive the update in each table.
TEST_F(CategoryTreeTest, ARenameRewritesItsOwnTextOnly) {
  CategoryTreeWindow w;
  w.tree()->setCurrentItem(item(w, 0));
  ScriptedPrompts prompts;
  with_editor([&] { w.open_category_editor_for_edit(); },
              [&](E* e) { type(e, E::kNameBox, QStringLiteral("电子 设备'")); });
  EXPECT_EQ(rows(QStringLiteral("select 资产类别 from 固定资产 order by 资产编号")),
            (QStringList{QStringLiteral("101001 计算机"), QStringLiteral("101 电子 设备'")}));
  EXPECT_EQ(rows(QStringLiteral("select lbcode from 类别配置 order by ID")),
            (QStringList{QStringLiteral("101 电子 设备'"), QStringLiteral("101001 计算机")}));
  // The open window shows the new name in both the tree and the grid without being opened again.
  EXPECT_EQ(item(w, 0)->text(0), QStringLiteral("101 电子 设备'"));
  EXPECT_EQ(w.grid()->item(0, 2)->text(), QStringLiteral("电子 设备'"));
}

TEST_F(CategoryTreeTest, TheMainListShowsTheNewNameOnceTheWindowCloses) {
  load_main_asset_list(QStringLiteral("select * from 固定资产 order by 资产编号"));
  // Reads every cell from the view's current model on each call, so the result follows a reload of
  // the list.
  auto shown = [] {
    QStringList out;
    QAbstractItemModel* m = main_asset_list()->viewer()->tableView()->model();
    for (int r = 0; r < m->rowCount(); ++r)
      for (int c = 0; c < m->columnCount(); ++c) out << m->index(r, c).data().toString();
    return out;
  };
  // Makes sure the old text is in the list first; without that its absence at the end would prove
  // nothing.
  ASSERT_TRUE(shown().contains(QStringLiteral("101001 计算机")));
  {
    CategoryTreeWindow w;
    w.tree()->setCurrentItem(item(w, 0, 0));
    ScriptedPrompts prompts;
    with_editor([&] { w.open_category_editor_for_edit(); },
                [&](E* e) { type(e, E::kNameBox, QStringLiteral("计算 机'")); });
    // The list is compared only after the window has closed, which is when it must show the new
    // name.
    w.reject();
  }
  EXPECT_TRUE(shown().contains(QStringLiteral("101001 计算 机'")));
  EXPECT_FALSE(shown().contains(QStringLiteral("101001 计算机")));
}

TEST_F(CategoryTreeTest, AFailingRenameLeavesAllThreeTablesAsTheyWere) {
  // The trigger breaks the rename at the configuration items, one of the three tables it writes.
  // Whatever was changed in the others must then be undone.
  test_support::raw_sql(database(), QStringLiteral("create trigger no_items before update on 类别配置 "
                                                   "begin select raise(abort, 'items locked'); end"));
  // Dumped after the trigger is created, so that the trigger itself cannot count as a difference.
  const QString before = test_support::dump_database(database());
  CategoryTreeWindow w;
  w.tree()->setCurrentItem(item(w, 0));
  ScriptedPrompts prompts;
  with_editor([&] { w.open_category_editor_for_edit(); },
              [&](E* e) { type(e, E::kNameBox, QStringLiteral("电器")); });
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("修改失败!")));
  EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("items locked")));
  EXPECT_EQ(test_support::dump_database(database()), before);
  // An equal dump does not show whether a transaction was left open, so this is checked
  // separately.
  EXPECT_FALSE(database_handles().connection->inTransaction());
}

TEST_F(CategoryTreeTest, ACategoryWithChildrenOrInUseIsNotDeleted) {
  // Puts 102 in use. It has no children, so only the reference from the asset can stop its
  // deletion.
  exec({QStringLiteral("update 固定资产 set 资产类别='102 办公 家具' where 资产编号='A001'")});
  struct Case {
    int top;
    int child;
    const char* text;
  } cases[] = {{0, -1, "选中类别有下级类别,不能被删除!"},
               {1, -1, "分类已经被使用，不能被删除!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CategoryTreeWindow w;
    w.tree()->setCurrentItem(item(w, c.top, c.child));
    ScriptedPrompts prompts;
    w.delete_category();
    // Exactly one prompt means that the refusal comes without a question to confirm beforehand.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, QString::fromUtf8(c.text));
  }
  EXPECT_EQ(rows(QStringLiteral("select count(*) from 资产类别")), QStringList{"3"});
}

// Clearing the asset's category frees 101001 for deletion, and the inserted 1T gives its item 硬盘 a
// value. Deleting must follow the chain from category to items to values, and must spare 内存 with
// 8G, which belongs to the parent 101.
TEST_F(CategoryTreeTest, AnUnusedCategoryGoesWithItsItemsAndTheirValues) {
  exec({QStringLiteral("update 固定资产 set 资产类别='' where 资产类别='101001 计算机'"),
        QStringLiteral("insert into 资产配置 (zcbh,pzid,pztext) select 'A001',ID,'1T' from 类别配置 "
                       "where itemname='硬盘'")});
  CategoryTreeWindow w;
  w.tree()->setCurrentItem(item(w, 0, 0));
  ScriptedPrompts prompts;
  // Queued in advance, because delete_category asks for confirmation before it deletes.
  prompts.answer(ui::Answer::Ok);
  w.delete_category();
  EXPECT_EQ(rows(QStringLiteral("select 类别编码 from 资产类别 order by 类别编码")),
            (QStringList{QStringLiteral("101"), QStringLiteral("102")}));
  EXPECT_EQ(rows(QStringLiteral("select lbcode from 类别配置")), QStringList{QStringLiteral("101 电子设备")});
  EXPECT_EQ(rows(QStringLiteral("select pztext from 资产配置")), QStringList{QStringLiteral("8G")});
  EXPECT_EQ(item(w, 0)->childCount(), 0);
}

TEST_F(CategoryTreeTest, TheFirstCategoryListsAllAndAnotherItsCodePrefix) {
  exec({QStringLiteral("insert into 资产类别 (类别名称,类别编码,类别说明,上级编码) values "
                       "('杂项','10_','','')")});
  CategoryTreeWindow w;
  // The window opens on the first category, which lists everything: the three categories of SetUp
  // and the one just added.
  EXPECT_EQ(w.grid()->rowCount(), 4);
  w.tree()->setCurrentItem(item(w, 1));  // 10_ sorts second; "_" is no wildcard
  EXPECT_EQ(w.grid()->rowCount(), 1);
  w.tree()->setCurrentItem(item(w, 0, 0));
  ASSERT_EQ(w.grid()->rowCount(), 1);
  EXPECT_EQ(w.grid()->item(0, 1)->text(), QStringLiteral("101001"));
  // The tree item and column 0 of the grid carry the same number for a category, so a selection in
  // either leads to the same record.
  EXPECT_EQ(tree_item_data(item(w, 0, 0)), w.grid()->item(0, 0)->data(Qt::UserRole).toInt());
}

}  // namespace
}  // namespace reference_test
