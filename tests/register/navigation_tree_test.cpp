// The navigation trees: items, pictures and data, lazy children, paths.

#include <QTreeWidget>

#include "core/app_state.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "register/navigation_tree.h"
#include "register/register_fixture.h"

namespace register_test {
namespace {

// Checks the main window's navigation trees, and the loaders that fill them, by turning a whole
// tree into lines of text. One comparison then covers level, caption, pictures, data and kind
// together. Departments, locations and sub-categories are read when their parent is expanded;
// until then a placeholder child stands in for them. A test must therefore expand the parents from
// the top down before it can look up a deeper item. Rows written straight to the database show up
// only after a reload or a new expansion.
const char* kind_name(TreeItemKind k) {
  switch (k) {
    case TreeItemKind::Root:
      return "root";
    case TreeItemKind::Branch:
      return "branch";
    case TreeItemKind::CustomBranch:
      return "custom";
    case TreeItemKind::Value:
      return "value";
    case TreeItemKind::Department:
      return "department";
    case TreeItemKind::Location:
      return "location";
    case TreeItemKind::CustomChoice:
      return "choice";
    case TreeItemKind::Placeholder:
      return "placeholder";
    case TreeItemKind::Category:
      return "category";
  }
  // The switch has no default, so a compiler can warn when a kind is added without a name; a value
  // outside the enumeration ends up here.
  return "?";
}

// Each item as "<level> text pic/sel data kind", in tree order.
QStringList describe(QTreeWidget* tree) {
  QStringList out;
  // A std::function, because the lambda has to call itself by name. A parent is written before its
  // children, and nothing is expanded on the way, so the result shows just what is loaded so far.
  std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* it) {
    out << QStringLiteral("%1 %2 %3/%4 %5 %6")
               .arg(tree_item_level(it))
               .arg(it->text(0))
               .arg(tree_item_picture(it))
               .arg(tree_item_selected_picture(it))
               .arg(tree_item_data(it))
               .arg(QString::fromLatin1(kind_name(tree_item_kind(it))));
    for (int i = 0; i < it->childCount(); ++i) walk(it->child(i));
  };
  for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i));
  return out;
}

// Matches the whole caption, blanks included, at any depth. Returns nullptr for an item whose
// parent has not been expanded yet, since it is not in the tree.
QTreeWidgetItem* find(QTreeWidget* tree, const QString& text) {
  const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.first();
}

class NavigationTreeTest : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // Departments: 办公室(1) > 财务科(2) > 出纳 组(4); a top department with blanks (3).
    // Locations: 一号楼(1) > 二 号楼(2). Custom fields: a type-1 field with an empty list, a
    // type-2 field with choices (no branch either), 颜色 with two choices.
    exec({QStringLiteral("insert into 部门 (部门,上级) values (' 后勤 部',0)"),
          QStringLiteral("insert into 部门 (部门,上级) values ('出纳 组',2)"),
          QStringLiteral("insert into 存放地点 (存放地点,上级) values ('二 号楼',1)"),
          QStringLiteral("insert into 自定项目 (项目名称,字段类型,项目) values ('空列表',1,'  ')"),
          QStringLiteral("insert into 自定项目 (项目名称,字段类型,项目) values ('数字',2,'1')"),
          QStringLiteral("update 自定项目 set 项目='红色' & chr(13) & chr(10) & '蓝色' where "
                         "项目名称='颜色'")});
    tree = ui::control<QTreeWidget>(window(), kNavigationTree);
    categories = ui::control<QTreeWidget>(window(), kCategoryNavigationTree);
    // The statements above bypass the trees, so both are read again before a test looks at them.
    reload_navigation_trees();
  }
  // Both trees belong to the main window; these are borrowed pointers, set in SetUp.
  QTreeWidget* tree = nullptr;
  QTreeWidget* categories = nullptr;
};

TEST_F(NavigationTreeTest, TheTreeHoldsTheBranchesWithTheirItemsPicturesAndData) {
  // 财务科 is missing because it lies under the unexpanded 办公室, which has a placeholder instead. 后勤 部
  // has no children and so no placeholder, and keeps its blanks at this level. 空列表 and 数字 get no
  // branch. An item's data is its ID for departments and locations, and 100 for a choice.
  EXPECT_EQ(describe(tree), (QStringList{
                                QStringLiteral("1 固定资产 13/13 0 root"),
                                QStringLiteral("2 资产来源 13/13 0 branch"),
                                QStringLiteral("3 购入 11/14 0 value"),
                                QStringLiteral("2 使用部门 20/20 0 branch"),
                                QStringLiteral("3 办公室 6/6 1 department"),
                                QStringLiteral("4 正在加载项目... 6/6 1 placeholder"),
                                QStringLiteral("3  后勤 部 6/6 3 department"),
                                QStringLiteral("2 使用情况 4/4 0 branch"),
                                QStringLiteral("3 正常使用 11/14 0 value"),
                                QStringLiteral("2 存放地点 19/19 0 branch"),
                                QStringLiteral("3 一号楼 22/22 1 location"),
                                QStringLiteral("4 正在读取项目 22/22 6 placeholder"),
                                QStringLiteral("2 使用人 16/16 0 branch"),
                                QStringLiteral("3 张三 11/14 0 value"),
                                QStringLiteral("2 颜色 21/21 0 custom"),
                                QStringLiteral("3 红色 21/21 100 choice"),
                                QStringLiteral("3 蓝色 21/21 100 choice"),
                            }));
  EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
}

TEST_F(NavigationTreeTest, ExpandingADepartmentReadsItsChildrenAgainEachTime) {
  QTreeWidgetItem* office = find(tree, QStringLiteral("办公室"));
  // Expanding swaps the placeholder for the real children, so the count stays at 1 but the child
  // is now 财务科.
  office->setExpanded(true);
  QTreeWidgetItem* finance = find(tree, QStringLiteral("财务科"));
  ASSERT_NE(finance, nullptr);
  ASSERT_EQ(office->childCount(), 1);
  EXPECT_EQ(tree_item_data(finance), 2);
  ASSERT_EQ(finance->childCount(), 1);
  // The placeholder below the first level differs from the one under 办公室: another text, and 6 as
  // its data where that one has 1.
  EXPECT_EQ(finance->child(0)->text(0), QStringLiteral("正在读取项目"));
  EXPECT_EQ(tree_item_data(finance->child(0)), 6);
  finance->setExpanded(true);
  ASSERT_EQ(finance->childCount(), 1);
  EXPECT_EQ(finance->child(0)->text(0), QStringLiteral("出纳组"));  // spaces removed
  // A department without children gets no placeholder.
  EXPECT_EQ(finance->child(0)->childCount(), 0);

  // A child deleted meanwhile is gone at the next expansion; the parent keeps no button then.
  exec({QStringLiteral("delete from 部门 where ID=4")});
  // Collapsed first, because expanding an item that is already open signals nothing and its
  // children would not be read again.
  finance->setExpanded(false);
  finance->setExpanded(true);
  EXPECT_EQ(finance->childCount(), 0);
}

TEST_F(NavigationTreeTest, ExpandingALocationLoadsItsSubLocations) {
  QTreeWidgetItem* building = find(tree, QStringLiteral("一号楼"));
  building->setExpanded(true);
  ASSERT_EQ(building->childCount(), 1);
  // Stored as 二 号楼; the blank is removed for a sub-location, as it is for a sub-department.
  EXPECT_EQ(building->child(0)->text(0), QStringLiteral("二号楼"));
  EXPECT_EQ(tree_item_selected_picture(building->child(0)), 22);
}

TEST_F(NavigationTreeTest, PathsOfDepartmentsAndLocations) {
  // The order matters: 财务科 exists in the tree only once 办公室 is open, and find would return nullptr
  // before that.
  find(tree, QStringLiteral("办公室"))->setExpanded(true);
  find(tree, QStringLiteral("财务科"))->setExpanded(true);
  find(tree, QStringLiteral("一号楼"))->setExpanded(true);
  // The tree path names each level from the root. The department path drops 固定资产 and 使用部门, so 财务科
  // gives 办公室\财务科, is empty for the root, and still begins with 存放地点 for a location. Both remove
  // the blanks that the caption of 后勤 部 keeps.
  struct Case {
    const char* item;
    QString department;
    QString tree_path;
  } cases[] = {
      {"办公室", QStringLiteral("办公室"), QStringLiteral("固定资产\\使用部门\\办公室")},
      {"财务科", QStringLiteral("办公室\\财务科"),
       QStringLiteral("固定资产\\使用部门\\办公室\\财务科")},
      {"出纳组", QStringLiteral("办公室\\财务科\\出纳组"),
       QStringLiteral("固定资产\\使用部门\\办公室\\财务科\\出纳组")},
      {" 后勤 部", QStringLiteral("后勤部"), QStringLiteral("固定资产\\使用部门\\后勤部")},
      {"固定资产", QString(), QStringLiteral("固定资产")},
      {"二号楼", QStringLiteral("存放地点\\一号楼\\二号楼"),
       QStringLiteral("固定资产\\存放地点\\一号楼\\二号楼")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    QTreeWidgetItem* item = find(tree, QString::fromUtf8(c.item));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(build_department_path(tree, item), c.department);
    EXPECT_EQ(build_tree_item_path(tree, item), c.tree_path);
  }
  // Without an item, as when nothing is selected, both paths are empty.
  EXPECT_EQ(build_department_path(tree, nullptr), QString());
  EXPECT_EQ(build_tree_item_path(tree, nullptr), QString());
}

TEST_F(NavigationTreeTest, TheSubtreeLoadersServeAnotherWindowsTree) {
  QTreeWidget other;
  // The loader adds its items below this root. Its pictures 1 and 0 differ from the main tree's 22
  // for locations, and the loaded items are expected to have them too.
  QTreeWidgetItem* root =
      add_tree_item(&other, nullptr, QStringLiteral("存放地点"), 1, 0, 0, TreeItemKind::Root);
  db::Recordset rs(database_handles().connection);
  // Parent 0 stands for the top level: 一号楼 is loaded, and its own child is represented by a
  // placeholder.
  load_location_subtree(rs, &other, QStringLiteral("0"), root, 0, false);
  EXPECT_EQ(describe(&other), (QStringList{QStringLiteral("1 存放地点 1/0 0 root"),
                                           QStringLiteral("2 一号楼 1/0 1 location"),
                                           QStringLiteral("3 正在读取项目 1/0 6 placeholder")}));
  // The loader closes the recordset it was given, so the same one can serve the calls that follow.
  EXPECT_FALSE(rs.isOpen());
  // 财务科 (2) has 出纳 组 below it, 后勤 部 (3) has nothing, and location 一号楼 (1) has 二 号楼.
  EXPECT_TRUE(department_has_children(rs, QStringLiteral("2")));
  EXPECT_FALSE(department_has_children(rs, QStringLiteral("3")));
  EXPECT_TRUE(location_has_children(rs, QStringLiteral("1")));
  // An ID that is not a number never reaches a statement.
  EXPECT_FALSE(location_has_children(rs, QStringLiteral("1 or 1=1")));
  // Without a parent item, anything loaded would appear at the top level, so a count still at 1
  // shows that nothing was added.
  load_department_subtree(rs, &other, QStringLiteral("0 or 1=1"), nullptr);
  EXPECT_EQ(other.topLevelItemCount(), 1);
}

TEST_F(NavigationTreeTest, TheCategoryTreeLoadsSubCategoriesOnExpansion) {
  // A second top category without children, to set beside 101: it must come without a placeholder.
  exec({QStringLiteral(
      "insert into 资产类别 (类别名称,类别编码,上级编码) values ('家具','102',null)")});
  load_category_navigation_tree();
  EXPECT_EQ(describe(categories), (QStringList{QStringLiteral("1 101 电子设备 1/0 2 category"),
                                               QStringLiteral("2 正在加载...... 1/0 2 placeholder"),
                                               QStringLiteral("1 102 家具 1/0 2 category")}));
  // Loading also makes the first category the current item.
  EXPECT_EQ(categories->currentItem(), categories->topLevelItem(0));
  categories->topLevelItem(0)->setExpanded(true);
  EXPECT_EQ(describe(categories), (QStringList{QStringLiteral("1 101 电子设备 1/0 2 category"),
                                               QStringLiteral("2 101001 计算机 1/0 2 category"),
                                               QStringLiteral("1 102 家具 1/0 2 category")}));
  QTreeWidget base;
  load_category_tree_for_base_data(&base);
  ASSERT_EQ(base.topLevelItemCount(), 2);
  // The same category has 1 as its data in this tree and 2 in the navigation tree, so the value
  // depends on which loader filled the tree.
  EXPECT_EQ(tree_item_data(base.topLevelItem(0)), 1);
}

}  // namespace
}  // namespace register_test
