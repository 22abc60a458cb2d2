// The storage locations: adding, renaming with the path rewrite, deleting, the rights and the
// picker's targets.

#include <QAction>
#include <QTreeWidget>

#include "core/app_state.h"
#include "platform/db/connection.h"
#include "register/navigation_tree.h"
#include "platform/ui/windows.h"
#include "reference/location_window.h"
#include "reference/picker_targets.h"
#include "reference_fixture.h"
#include "register/asset_card_window.h"
#include "support/database_dump.h"
#include "support/scripted_prompts.h"

namespace reference_test {
namespace {

using test_support::ScriptedPrompts;

class LocationTest : public ReferenceTest {
 protected:
  // Null when there is no top-level item `i`.
  QTreeWidgetItem* top(LocationWindow& w, int i) { return w.tree()->topLevelItem(i); }
};

TEST_F(LocationTest, AddsBesideAndBelowKeepingTheTypedSpaces) {
  // Clears the fixture's own location, so the item added below is the first and its index is 0.
  exec({QStringLiteral("delete from 存放地点")});
  LocationWindow w;
  ASSERT_EQ(w.tree()->topLevelItemCount(), 0);
  {
    ScriptedPrompts prompts;
    prompts.input(QStringLiteral("二 号楼"));
    w.add_sibling_location();
  }
  ASSERT_EQ(w.tree()->topLevelItemCount(), 1);
  // The tree shows the name without its inner space, while the table, checked further down, keeps
  // "二 号楼" as typed.
  EXPECT_EQ(top(w, 0)->text(0), QStringLiteral("二号楼"));
  w.tree()->setCurrentItem(top(w, 0));
  {
    ScriptedPrompts prompts;
    prompts.input(QStringLiteral("101 室"));
    w.add_child_location();
  }
  ASSERT_EQ(top(w, 0)->childCount(), 1);
  // The item's data is the row's ID, which the child stores in 上级; a top-level location stores 0
  // there.
  const int parent_id = tree_item_data(top(w, 0));
  EXPECT_EQ(rows(QStringLiteral("select 存放地点,上级 from 存放地点 order by ID")),
            (QStringList{QStringLiteral("二 号楼|0"),
                         QStringLiteral("101 室|") + QString::number(parent_id)}));
  // The highest ID belongs to the row inserted last, so the new item must already carry the ID the
  // database gave it.
  EXPECT_EQ(tree_item_data(top(w, 0)->child(0)),
            rows(QStringLiteral("select max(ID) from 存放地点")).value(0).toInt());
}

// The typed name has both a space and a quote: the quote would break a statement built without
// escaping, and the space must be missing from the rewritten paths.
TEST_F(LocationTest, ARenameRewritesAssetAndTransferPathsOnlyWhenAsked) {
  struct Case {
    const char* name;
    ui::Answer answer;
    const char* asset_path;
  } cases[] = {{"yes", ui::Answer::Yes, "一号'楼"}, {"no", ui::Answer::No, "一号楼"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each pass starts again from 一号楼, because the pass before has renamed the location and, after
    // Yes, the paths too.
    exec({QStringLiteral("update 存放地点 set 存放地点='一号楼'"),
          QStringLiteral("update 固定资产 set 存放地点='一号楼'"),
          QStringLiteral("update 资产调拨 set 存放地点='一号楼'")});
    LocationWindow w;
    w.tree()->setCurrentItem(top(w, 0));
    {
      ScriptedPrompts prompts;
      // The window first asks for the new name and then whether to rewrite the paths, so both
      // replies are queued before the call.
      prompts.input(QStringLiteral("一号' 楼")).answer(c.answer);
      w.rename_location();
    }
    EXPECT_EQ(top(w, 0)->text(0), QStringLiteral("一号'楼"));
    // The location itself is renamed under either answer. Only the paths differ: Yes turns 一号楼
    // into 一号'楼, No leaves them.
    EXPECT_EQ(rows(QStringLiteral("select 存放地点 from 存放地点")),
              QStringList{QStringLiteral("一号' 楼")});
    const QString path = QString::fromUtf8(c.asset_path);
    EXPECT_EQ(rows(QStringLiteral("select distinct 存放地点 from 固定资产")), QStringList{path});
    EXPECT_EQ(rows(QStringLiteral("select distinct 存放地点 from 资产调拨")), QStringList{path});
  }
}

TEST_F(LocationTest, AFailingRewriteChangesNothingAndSaysWhy) {
  // The trigger aborts an update of the transfers, so the rename fails in one of several
  // statements and whatever ran before it must be undone.
  test_support::raw_sql(database(),
                        QStringLiteral("create trigger no_transfer before update on 资产调拨 "
                                       "begin select raise(abort, 'transfers locked'); end"));
  LocationWindow w;
  w.tree()->setCurrentItem(top(w, 0));
  ScriptedPrompts prompts;
  prompts.input(QStringLiteral("二号楼")).answer(ui::Answer::Yes);
  w.rename_location();
  EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("修改失败!")));
  EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("transfers locked")));
  // The tree must not run ahead of the database: it still shows the old name after the failure.
  EXPECT_EQ(top(w, 0)->text(0), QStringLiteral("一号楼"));
  EXPECT_EQ(rows(QStringLiteral("select 存放地点 from 存放地点")), QStringList{QStringLiteral("一号楼")});
  EXPECT_EQ(rows(QStringLiteral("select distinct 存放地点 from 固定资产")),
            QStringList{QStringLiteral("一号楼")});
  // A transaction left open here would swallow the next command's changes, so the failure path has
  // to end it.
  EXPECT_FALSE(database_handles().connection->inTransaction());
}

TEST_F(LocationTest, RefusesToRenameOrDeleteAParentOrToDeleteAUsedLocation) {
  // The second insert names its parent by the literal ID 2. This holds because the fixture's 一号楼
  // is the only earlier row, which makes 二号楼 the second one and tree item 1.
  exec({QStringLiteral("insert into 存放地点 (存放地点,上级) values ('二号楼',0)"),
        QStringLiteral("insert into 存放地点 (存放地点,上级) values ('201室',2)")});
  LocationWindow w;
  struct Case {
    int item;
    bool rename;
    const char* text;
  } cases[] = {{1, true, "有下级存放地点，不允许编辑！"},
               {1, false, "选中地点有下级地点，不允许删除！"},
               {0, false, "〖一号楼〗已经使用不允许删除！"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    w.tree()->setCurrentItem(top(w, c.item));
    ScriptedPrompts prompts;
    c.rename ? w.rename_location() : w.delete_location();
    // Exactly one prompt: the refusal comes straight away, with no question or name input before
    // it. The cases share one window, since a refusal changes nothing.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, QString::fromUtf8(c.text));
  }
  // 一号楼, 二号楼 and 201室 are all still stored.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from 存放地点")), QStringList{"3"});
}

TEST_F(LocationTest, AnUnusedLeafIsDeletedAfterTheQuestion) {
  // The new location has no children and no asset uses it, so neither reason for refusing a
  // deletion applies.
  exec({QStringLiteral("insert into 存放地点 (存放地点,上级) values ('仓 库',0)")});
  LocationWindow w;
  w.tree()->setCurrentItem(top(w, 1));
  ScriptedPrompts prompts;
  prompts.answer(ui::Answer::Ok);
  w.delete_location();
  // The question names the location as the tree shows it, without the space stored in "仓 库".
  EXPECT_EQ(prompts.last().text, QStringLiteral("你确定要删除〖仓库〗吗？"));
  EXPECT_EQ(w.tree()->topLevelItemCount(), 1);
  EXPECT_EQ(rows(QStringLiteral("select 存放地点 from 存放地点")), QStringList{QStringLiteral("一号楼")});
}

TEST_F(LocationTest, WithoutTheRightOnlyPickingAndLeavingStay) {
  // Picking needs a window to write into; with none open the pick action is hidden, as the last
  // test here shows.
  open_stand_in(picker::kAssetQueryWindow);
  for (bool right : {true, false}) {
    app_context().can_edit_base_data = right;
    // A new window for each value, built after the right is set, so the test does not depend on an
    // open window following a change.
    LocationWindow w;
    for (const char* caption : {LocationWindow::kAddSibling, LocationWindow::kAddChild,
                                LocationWindow::kRename, LocationWindow::kDelete})
      EXPECT_EQ(w.toolbar_action(caption)->isEnabled(), right) << caption;
    EXPECT_TRUE(w.toolbar_action(LocationWindow::kPick)->isEnabled());
    EXPECT_TRUE(w.toolbar_action(LocationWindow::kLeave)->isEnabled());
  }
}

TEST_F(LocationTest, APickFillsTheFirstOpenTarget) {
  // A child of the location with ID 1, typed with a space, so the picked path shows both the
  // joining and the removal of spaces.
  exec({QStringLiteral("insert into 存放地点 (存放地点,上级) values ('201 室',1)")});
  struct Case {
    const char* kind;
    const char* control;
  } cases[] = {{picker::kAssetTransferWindow, picker::kLocationCombo},
               {picker::kAssetQueryWindow, picker::kLocationCombo},
               {picker::kBatchModifyWindow, picker::kItemTextBox}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The target is opened before the location window, which shows its pick action when it finds
    // one.
    QDialog* target = open_stand_in(c.kind);
    LocationWindow w;
    EXPECT_TRUE(w.toolbar_action(LocationWindow::kPick)->isVisible());
    top(w, 0)->setExpanded(true);
    w.tree()->setCurrentItem(top(w, 0)->child(0));
    EXPECT_TRUE(w.pick_location());
    // The path runs from the top item down, joined by a backslash: 一号楼 and "201 室" give 一号楼\201室.
    EXPECT_EQ(text_of(target, c.control), QStringLiteral("一号楼\\201室"));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // Left open, this target could take the pick meant for the next case's window.
    target->close();
  }
}

TEST_F(LocationTest, TheCardComesBeforeTheQueryAndNoTargetPicksNothing) {
  {
    LocationWindow w;
    EXPECT_FALSE(w.toolbar_action(LocationWindow::kPick)->isVisible());
    w.tree()->setCurrentItem(top(w, 0));
    // With no target the call returns false even though an item is selected.
    EXPECT_FALSE(w.pick_location());
  }
  QDialog* query = open_stand_in(picker::kAssetQueryWindow);
  // The card is opened after the query window yet receives the pick, so the choice follows a fixed
  // order of kinds and not the order of opening.
  AssetCardWindow* card = open_card();
  LocationWindow w;
  w.tree()->setCurrentItem(top(w, 0));
  EXPECT_TRUE(w.pick_location());
  EXPECT_EQ(text_of(card, AssetCardWindow::kLocationBox), QStringLiteral("一号楼"));
  // Only one target is filled: the query's box stays empty.
  EXPECT_EQ(text_of(query, picker::kLocationCombo), QString());
}

}  // namespace
}  // namespace reference_test
