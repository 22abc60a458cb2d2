// The tree and barcode filters: the statement each node gives and the rows it lists.

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "core/app_state.h"
#include "platform/db/connection.h"
#include "platform/report_ui/viewer.h"
#include "platform/ui/form.h"
#include "register/asset_filters.h"
#include "register/asset_list.h"
#include "register/navigation_tree.h"
#include "register/register_fixture.h"
#include "support/scripted_prompts.h"

namespace register_test {
namespace {

// One row of test data: colour goes to the custom fields in 自定数据, the other members to 固定资产.
struct Asset {
  const char* number;
  const char* department;
  const char* location;
  const char* source;
  const char* category;
  const char* colour;
};

// The values are near misses of each other. 财务审计部 begins like 财务 but is no part of it, whereas
// 财务\出纳 is. 10xx部 would match 10%_部 if % and _ worked as wildcards. Quotes appear in a number, a
// department and a colour.
const Asset kAssets[] = {
    {"F1", "财务", "一号楼", "购入", "101 电子设备", "红色"},
    {"F2", "财务审计部", "一号楼东", "购置", "101001 计算机", "红'色"},
    {"F3", "财务\\出纳", "一号楼\\二号楼", "自购", "1011 其他", "蓝色"},
    {"F4", "财'务", "二号楼", "购%", "102 家具", "红色"},
    {"F5", "10%_部", "三_号楼", "购_", "102001 桌子", ""},
    {"F6", "10xx部", "三x号楼", "购x", "103 车辆", ""},
    {"f'7", "后勤部", "一号楼", "调入", "103 车辆", ""},
};

class FiltersTest : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    QStringList sql;
    for (const Asset& a : kAssets) {
      // Doubles each quote and encloses the value: f'7 becomes 'f''7'.
      const auto q = [](const char* s) {
        return u'\'' + QString::fromUtf8(s).replace(u'\'', QStringLiteral("''")) + u'\'';
      };
      // The five values are filled in by one arg() call, which replaces the markers in a single
      // pass, so a percent sign inside a value such as 10%_部 is not taken for a marker.
      sql << QStringLiteral(
                 "insert into 固定资产 "
                 "(资产编号,登记日期,使用部门,存放地点,资产来源,资产类别,清理标志) "
                 "values (%1,#2020-1-1#,%2,%3,%4,%5,0)")
                 .arg(q(a.number), q(a.department), q(a.location), q(a.source), q(a.category))
          << QStringLiteral("insert into 自定数据 (资产编号,颜色) values (%1,%2)")
                 .arg(q(a.number), q(a.colour));
    }
    exec(sql);
  }
  // The asset numbers the list shows, sorted, without the fixture's A001.
  QStringList listed() const {
    // A001 is left out so that the expected lists need to name only assets of kAssets.
    report::RecordSet* rs = main_asset_list()->report().recordSet();
    const int f = rs->fieldIndex(QStringLiteral("资产编号"));
    QStringList out;
    for (int p = 0; p < rs->recordCount(); ++p)
      if (rs->text(p, f) != u"A001") out << rs->text(p, f);
    out.sort();
    return out;
  }
};

// Sorted in the same way as listed(), so the two can be compared whatever order the rows came in.
QStringList numbers(std::initializer_list<const char*> list) {
  QStringList out;
  for (const char* s : list) out << QString::fromUtf8(s);
  out.sort();
  return out;
}

// Departments and locations match the name itself or a path below it, so 财务 gives F1 and F3 but
// not F2. Lookups match by beginning: 购 finds 购入 and 购置, not 自购. The custom field and the barcode
// match exactly, and a trailing blank in a barcode is not trimmed.
TEST_F(FiltersTest, EachFilterListsExactlyItsAssets) {
  struct Case {
    const char* name;
    QString sql;
    QStringList expected;
  } cases[] = {
      {"department with its sub-paths, no sibling", department_filter_sql(QStringLiteral("财务")),
       numbers({"F1", "F3"})},
      {"the sibling alone", department_filter_sql(QStringLiteral("财务审计部")), numbers({"F2"})},
      {"a sub-department", department_filter_sql(QStringLiteral("财务\\出纳")), numbers({"F3"})},
      {"a quote in a name", department_filter_sql(QStringLiteral("财'务")), numbers({"F4"})},
      {"wildcards stay literal", department_filter_sql(QStringLiteral("10%_部")), numbers({"F5"})},
      {"location with sub-locations", location_filter_sql(QStringLiteral("一号楼")),
       numbers({"F1", "F3", "f'7"})},
      {"location wildcard", location_filter_sql(QStringLiteral("三_号楼")), numbers({"F5"})},
      {"a source and what begins with it",
       lookup_filter_sql(QStringLiteral("资产来源"), QStringLiteral("购")),
       numbers({"F1", "F2", "F4", "F5", "F6"})},
      {"a source with a percent",
       lookup_filter_sql(QStringLiteral("资产来源"), QStringLiteral("购%")), numbers({"F4"})},
      {"a custom choice", custom_field_filter_sql(QStringLiteral("颜色"), QStringLiteral("红色")),
       numbers({"F1", "F4"})},
      {"a quote in a custom value",
       custom_field_filter_sql(QStringLiteral("颜色"), QStringLiteral("红'色")), numbers({"F2"})},
      {"a category with its sub-categories", category_filter_sql(QStringLiteral("102")),
       numbers({"F4", "F5"})},
      {"barcode exact", barcode_filter_sql(QStringLiteral("F2")), numbers({"F2"})},
      {"barcode with a quote", barcode_filter_sql(QStringLiteral("f'7")), numbers({"f'7"})},
      {"barcode with a trailing blank", barcode_filter_sql(QStringLiteral("F2 ")), {}},
      {"barcode of nothing", barcode_filter_sql(QStringLiteral("ZZ")), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load_main_asset_list(c.sql);
    EXPECT_EQ(listed(), c.expected) << c.sql.toStdString();
    // The statement is remembered unchanged. Later tests rely on this when they use shown_list_sql
    // to tell which filter was loaded.
    EXPECT_EQ(asset_list_state().shown_list_sql, c.sql);
  }
}

TEST_F(FiltersTest, StatementsKeepTheirBeginningsAndEndings) {
  const QString def = QString::fromUtf8(kDefaultAssetListSql);
  // Cuts the shared middle out of the default statement. Position 7 skips "select ". The searched
  // text has 9 characters, so adding 11 takes two more after it, and subtracting 7 turns the end
  // position into a length.
  const QString body = def.mid(7, def.indexOf(QStringLiteral("a.清理标志=no")) + 11 - 7);
  struct Case {
    const char* name;
    QString sql;
    QString begins;
    QString ends;
  } cases[] = {
      {"department", department_filter_sql(QStringLiteral("A")), QStringLiteral("select  ") + body,
       QStringLiteral("  order by a.资产编号 asc")},
      {"custom", custom_field_filter_sql(QStringLiteral("颜色"), QStringLiteral("x")),
       QStringLiteral("select  ") + body,
       QStringLiteral("  and b.[颜色]='x'  order by a.资产编号 asc")},
      {"category", category_filter_sql(QStringLiteral("1")), QStringLiteral("select a.ID, ") + body,
       QStringLiteral("  order by a.资产编号 asc")},
      {"barcode", barcode_filter_sql(QStringLiteral("A'1")), QStringLiteral("select ") + body,
       QStringLiteral("  and a.资产编号='A''1' order by a.资产编号 asc")},
      {"a field name with a bracket",
       custom_field_filter_sql(QStringLiteral("型]号 A"), QStringLiteral("x")), QString(),
       QStringLiteral("  and b.[型]]号 A]='x'  order by a.资产编号 asc")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.sql.startsWith(c.begins)) << c.sql.toStdString();
    EXPECT_TRUE(c.sql.endsWith(c.ends)) << c.sql.toStdString();
  }
}

TEST_F(FiltersTest, TreeNodesGiveTheirFilters) {
  exec({QStringLiteral("insert into 部门 (部门,上级) values ('财 务',0)"),
        QStringLiteral("insert into 部门 (部门,上级) values ('财务审计部',0)"),
        QStringLiteral("insert into 部门 (部门,上级) values ('出纳',3)"),
        QStringLiteral("insert into 资产来源 (资产来源) values ('购')")});
  // The trees are filled from the tables, so this has to follow the inserts.
  reload_navigation_trees();
  auto* tree = ui::control<QTreeWidget>(window(), kNavigationTree);
  // Searches all levels for the exact text and takes the first match. Without a match it returns
  // nullptr, which the loop checks before it uses the item.
  auto item = [tree](const char* text) {
    const auto found =
        tree->findItems(QString::fromUtf8(text), Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
  };
  item("财 务")->setExpanded(true);
  // The root gives the default statement, while headings such as 使用部门 or 颜色 give an empty one,
  // meaning nothing to load. Blanks in a department's name are dropped: 财 务 is filtered as 财务, and
  // its child as 财务\出纳.
  struct Case {
    const char* item;
    QString sql;
  } cases[] = {
      {"固定资产", QString::fromUtf8(kDefaultAssetListSql)},
      {"使用部门", QString()},
      {"资产来源", QString()},
      {"财 务", department_filter_sql(QStringLiteral("财务"))},
      {"出纳", department_filter_sql(QStringLiteral("财务\\出纳"))},
      {"一号楼", location_filter_sql(QStringLiteral("一号楼"))},
      {"购", lookup_filter_sql(QStringLiteral("资产来源"), QStringLiteral("购"))},
      {"张三", lookup_filter_sql(QStringLiteral("使用人"), QStringLiteral("张三"))},
      {"红色", custom_field_filter_sql(QStringLiteral("颜色"), QStringLiteral("红色"))},
      {"颜色", QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ASSERT_NE(item(c.item), nullptr);
    EXPECT_EQ(navigation_filter_sql(tree, item(c.item)), c.sql);
  }
}

TEST_F(FiltersTest, AMouseSelectionLoadsAndAKeyboardSelectionDoesNot) {
  reload_navigation_trees();
  load_main_asset_list(QString::fromUtf8(kDefaultAssetListSql));
  auto* tree = ui::control<QTreeWidget>(window(), kNavigationTree);
  window()->show();
  const auto found = tree->findItems(QStringLiteral("购入"), Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(found.size(), 1);
  // The click below is aimed at the item's rectangle in the viewport, so the item must first be
  // scrolled into view.
  tree->scrollToItem(found.first());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                    tree->visualItemRect(found.first()).center());
  const QString bought = lookup_filter_sql(QStringLiteral("资产来源"), QStringLiteral("购入"));
  EXPECT_EQ(asset_list_state().shown_list_sql, bought);
  EXPECT_EQ(found.first()->text(0), QStringLiteral("购入"));
  // Lets the event loop run briefly between the click and the key press, so that events the click
  // left waiting are not mixed with those of the key.
  QTest::qWait(5);
  QTest::keyClick(tree, Qt::Key_Down);
  // Shows that the key did move the current item; otherwise the unchanged statement below would
  // prove nothing.
  EXPECT_NE(tree->currentItem(), found.first());
  EXPECT_EQ(asset_list_state().shown_list_sql, bought);
}

TEST_F(FiltersTest, ADoubleClickedCategoryAndAScannedNumberLoadTheirFilters) {
  load_category_navigation_tree();
  auto* categories = ui::control<QTreeWidget>(window(), kCategoryNavigationTree);
  QTreeWidgetItem* top = categories->topLevelItem(0);
  const QString own = top->text(0);
  category_item_double_clicked(categories, top);
  // The notice is there as soon as the call returns, while the list is loaded later from the event
  // loop. That is why the next check waits instead of comparing at once.
  EXPECT_EQ(top->text(0), QStringLiteral("读取数据..."));
  QTRY_COMPARE(asset_list_state().shown_list_sql, category_filter_sql(QStringLiteral("101")));
  EXPECT_EQ(top->text(0), own);

  auto* box = ui::control<QLineEdit>(window(), kBarcodeBox);
  box->setText(QStringLiteral("F2 "));
  test_support::ScriptedPrompts prompts;
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(asset_list_state().shown_list_sql, barcode_filter_sql(QStringLiteral("F2 ")));
  EXPECT_EQ(main_asset_list()->viewer()->rowCount(), 0);
  // Two blanks follow F2: one belongs to the scanned text, which is not trimmed, the other to the
  // message.
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("没有找到编号为 F2  的资产")});
}

// A real double-click also toggles the item open: its sub-categories are read by its code,
// not by the "读取数据..." it shows meanwhile, and it keeps its expand arrow.
TEST_F(FiltersTest, ADoubleClickedCategoryWithSubCategoriesKeepsThem) {
  load_category_navigation_tree();
  auto* categories = ui::control<QTreeWidget>(window(), kCategoryNavigationTree);
  // The category tree is on the second tab and has to be visible before mouse events can reach its
  // items.
  ui::control<QTabWidget>(window(), kNavigationTabs)->setCurrentIndex(1);
  window()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
  QTreeWidgetItem* top = categories->topLevelItem(0);
  ASSERT_TRUE(top->text(0).startsWith(QStringLiteral("101 ")));
  const QString own = top->text(0);
  const auto children = [top] {
    QStringList out;
    for (int i = 0; i < top->childCount(); ++i) out << top->child(i)->text(0);
    return out;
  };
  // The first double-click expands the item and the second collapses it, hence the check on round
  // == 0. The filter must load both times, and the single child must be neither lost nor doubled.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    categories->scrollToItem(top);
    const QPoint at = categories->visualItemRect(top).center();
    QTest::mouseClick(categories->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(categories->viewport(), Qt::LeftButton, {}, at);
    QTRY_COMPARE(top->text(0), own);
    EXPECT_EQ(asset_list_state().shown_list_sql, category_filter_sql(QStringLiteral("101")));
    EXPECT_EQ(top->isExpanded(), round == 0);
    EXPECT_EQ(children(), QStringList{QStringLiteral("101001 计算机")});
    // Emptied so that the second round cannot pass on the statement the first one left behind.
    asset_list_state().shown_list_sql.clear();
  }
  // Opens the item once more without a double-click: the child is still there, and still just
  // once.
  categories->collapseItem(top);
  categories->expandItem(top);
  EXPECT_EQ(children(), QStringList{QStringLiteral("101001 计算机")});
}

// Each scan replaces the last one: the box's text is selected after every search; a number
// that matches nothing says so.
TEST_F(FiltersTest, EachScanReplacesTheLastAndANumberThatMatchesNothingSaysSo) {
  auto* box = ui::control<QLineEdit>(window(), kBarcodeBox);
  window()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
  box->setFocus();
  struct Case {
    const char* scanned;
    QStringList listed;
    QStringList shown;
  } cases[] = {
      {"F2", numbers({"F2"}), {}},
      {"F3", numbers({"F3"}), {}},
      {"ZC000501", {}, {QStringLiteral("没有找到编号为 ZC000501 的资产")}},
      {"F1", numbers({"F1"}), {}},
  };
  // The box is not cleared between cases. After F2, typing F3 gives F3 and not F2F3 only because
  // the old text is still selected and gets replaced. The number without a match stands before the
  // last case, so that scanning on after the message is covered too.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scanned);
    test_support::ScriptedPrompts prompts;
    QTest::keyClicks(box, QString::fromUtf8(c.scanned));
    EXPECT_EQ(box->text(), QString::fromUtf8(c.scanned));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(listed(), c.listed);
    EXPECT_EQ(prompts.texts(), c.shown);
    EXPECT_EQ(box->selectedText(), QString::fromUtf8(c.scanned));
    // A scanner types into whatever has the focus, so the box must keep it, also after the
    // message.
    EXPECT_TRUE(box->hasFocus());
  }
}

TEST_F(FiltersTest, ACustomFieldNamedWithABracketAndABlankIsFilteredAsOneName) {
  exec({QStringLiteral("alter table 自定数据 add column [型]]号 A] text(20)"),
        QStringLiteral("update 自定数据 set [型]]号 A]='x1' where 资产编号='F3'")});
  // The caller passes the plain field name; the brackets and the doubling are added by the filter,
  // matching the column as it was created above.
  load_main_asset_list(custom_field_filter_sql(QStringLiteral("型]号 A"), QStringLiteral("x1")));
  EXPECT_EQ(listed(), numbers({"F3"}));
}

}  // namespace
}  // namespace register_test
