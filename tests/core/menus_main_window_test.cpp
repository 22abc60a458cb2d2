/*
 * Builds the main window's menus and toolbars on a bare QMainWindow and checks their captions,
 * order, shortcuts, visibility, rights and the commands they lead to. Items are looked up by
 * caption, toolbar buttons by position. A click is observed in one of two ways: CommandRecorder
 * registers handlers and notes which ones ran, and ScriptedPrompts collects the message boxes.
 * Handlers are registered without naming a window, so they outlive the fixture's window and a test
 * that sets some must clear them again. Toolbar clicks go straight to the dispatch functions,
 * while the tooltip and keyboard tests show the window and send events.
 */
#include <gtest/gtest.h>

#include <functional>
#include <QAction>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include "core/app_state.h"
#include "core/command_table.h"
#include "core/main_window.h"
#include "core/main_window_layout.h"
#include "core/main_window_menus.h"
#include "support/scripted_prompts.h"

namespace {

// Flattens one menu level so that a single list comparison covers order, grouping and
// completeness. A submenu appears as one caption and is not descended into, and hidden entries are
// listed like visible ones.
QStringList item_texts(const QMenu* menu) {
  QStringList out;
  for (QAction* a : menu->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return out;
}

// Records which captions' commands ran; removes them again afterwards.
class CommandRecorder {
 public:
  // Each handler appends its own caption to ran through the captured this, so the object must stay
  // in place and alive for as long as a command can be dispatched.
  explicit CommandRecorder(const QStringList& captions) : captions_(captions) {
    for (const QString& c : captions_) set_menu_command(c, [this, c] { ran << c; });
  }
  ~CommandRecorder() {
    // A handler left registered would write into a destroyed recorder. It would also spoil the
    // tests that need 资产增加 and others to have no handler.
    for (const QString& c : captions_) set_menu_command(c, nullptr);
  }
  // Command captions in the order they ran, with a repeated run listed again.
  QStringList ran;

 private:
  QStringList captions_;
};

// Uses a plain QMainWindow, so only what the builder itself wires up is present. The window starts
// out hidden; a test that needs focus or hovering shows it itself.
class MainMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    build_main_menus_and_toolbars(&window_);
    // The settings live outside the window and would carry over: a depreciation_method of 3 left
    // by one test would make 折旧 refuse in the next.
    system_settings() = SystemSettings{};
  }
  QMainWindow window_;
};

// QAction::text() keeps the & that marks a mnemonic, so the Alt keys are compared too; 系统管理(S) and
// 报表设计(I) have a letter in brackets but no mnemonic. The full list also shows that no pop-up menu
// has slipped into the bar.
TEST_F(MainMenus, TopLevelMenusInOrder) {
  QStringList tops;
  for (QAction* a : window_.menuBar()->actions()) tops << a->text();
  EXPECT_EQ(tops, QStringList({"系统管理(S)", "视图(&V)", "基础数据(&D)", "资产管理(&G)",
                               "低值易耗品管理(&L)", "数据管理(&T)", "统计分析(&C)", "报表设计(I)",
                               "资产报表(&R)", "辅助工具(&F)", "帮助(&H)"}));
}

TEST_F(MainMenus, ItemsInOrderWithSeparatorsAndSubmenu) {
  EXPECT_EQ(
      item_texts(main_menu(&window_, "系统管理(S)")),
      QStringList({"重新登录", "-", "用户管理", "-", "系统参数", "升级资产照片", "-", "退出系统"}));
  // 用户管理 counts as one item of the menu above; main_menu() finds nested menus by caption just as
  // it finds top-level ones.
  EXPECT_EQ(item_texts(main_menu(&window_, "用户管理")),
            QStringList({"增加用户", "口令设置", "删除用户", "权限管理"}));
  EXPECT_EQ(item_texts(main_menu(&window_, "资产管理(&G)")), QStringList({"资产增加",
                                                                          "复制资产",
                                                                          "分拆资产",
                                                                          "-",
                                                                          "资产修改",
                                                                          "批量修改",
                                                                          "批量审核",
                                                                          "批量消审",
                                                                          "-",
                                                                          "资产删除",
                                                                          "批量删除",
                                                                          "-",
                                                                          "资产清理",
                                                                          "资产批量清理",
                                                                          "资产清理查询",
                                                                          "-",
                                                                          "资产借出",
                                                                          "资产归还",
                                                                          "资产借出归还查询",
                                                                          "-",
                                                                          "资产调拨",
                                                                          "资产调拨查询",
                                                                          "-",
                                                                          "资产维修",
                                                                          "资产维修查询",
                                                                          "-",
                                                                          "固定资产折旧管理",
                                                                          "-",
                                                                          "资产查找",
                                                                          "高级查询",
                                                                          "自定字段查询"}));
  // Only the number of entries is fixed here, separators included.
  EXPECT_EQ(item_texts(main_menu(&window_, "资产报表(&R)")).size(), 15);
  EXPECT_EQ(item_texts(main_menu(&window_, "帮助(&H)")), QStringList({"用户指南", "关于"}));
  // The hidden separator before 退出系统.
  const QList<QAction*> system = main_menu(&window_, "系统管理(S)")->actions();
  // Positions count separators, so 3 is the one after 用户管理 and 6 the one after 升级资产照片. The visible
  // one serves as the counter-check.
  EXPECT_TRUE(system[3]->isVisible());
  EXPECT_FALSE(system[6]->isVisible());
}

TEST_F(MainMenus, ShortcutsHiddenAndCheckedItems) {
  // Ctrl+X and Ctrl+Z are also the cut and undo keys of a text box;
  // MenuKeysWinOverTheBarcodeBoxsEditingKeys covers that clash.
  const char* const shortcuts[][2] = {
      {"退出系统", "Ctrl+X"}, {"资产增加", "Ctrl+N"},      {"复制资产", "Ctrl+Z"},
      {"资产修改", "Ctrl+E"}, {"资产删除", "Ctrl+D"},      {"固定资产折旧管理", "F10"},
      {"资产查找", "F3"},     {"自定字段查询", "Ctrl+F3"}, {"用户指南", "F1"},
      {"重新登录", ""},
  };
  for (const auto& s : shortcuts) {
    QAction* a = main_menu_action(&window_, QString::fromUtf8(s[0]));
    ASSERT_NE(a, nullptr) << s[0];
    // An empty string gives an empty QKeySequence, so the 重新登录 row checks that the item has no
    // shortcut.
    EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromUtf8(s[1]))) << s[0];
  }
  // QAction::isVisible() is the action's own flag, so it can be tested although the window was
  // never shown.
  EXPECT_FALSE(main_menu_action(&window_, "高级查询")->isVisible());
  EXPECT_FALSE(main_menu_action(&window_, "用户指南")->isVisible());
  EXPECT_TRUE(main_menu_action(&window_, "升级资产照片")->isVisible());
  QAction* card = main_menu_action(&window_, "显示资产卡片");
  EXPECT_TRUE(card->isCheckable());
  EXPECT_TRUE(card->isChecked());
}

// Both pop-ups are found through main_menu() like any other menu, although the menu bar does not
// lead to them.
TEST_F(MainMenus, PopupMenusAreNotInTheMenuBar) {
  QMenu* lend = main_menu(&window_, "资产借出菜单");
  QMenu* refresh = main_menu(&window_, "刷新导航树");
  ASSERT_NE(lend, nullptr);
  ASSERT_NE(refresh, nullptr);
  EXPECT_EQ(item_texts(lend), QStringList({"单项借出", "批量借出"}));
  EXPECT_EQ(item_texts(refresh), QStringList({"刷新列表"}));
  // menuAction() is the entry a menu bar would list for this menu.
  EXPECT_FALSE(window_.menuBar()->actions().contains(lend->menuAction()));
}

TEST_F(MainMenus, MainToolbarButtons) {
  const QList<QAction*> buttons = main_toolbar(&window_)->actions();
  // Stops here on a wrong size, because the loop and the fixed positions below would read past the
  // end of a shorter list.
  ASSERT_EQ(buttons.size(), 24);
  // An empty caption stands for a separator. The index is the same number that
  // dispatch_main_toolbar() takes, for example 3 for 增加, 14 for 折旧 and 23 for 退出.
  const QStringList captions = {"",     "帮助", "",     "增加", "复制", "清理", "删除", "拆分",
                                "修改", "",     "维修", "调拨", "借出", "",     "折旧", "",
                                "查找", "高级", "",     "打印", "咨询", "刷新", "",     "退出"};
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(buttons[i]->isSeparator(), captions[i].isEmpty()) << i;
    if (!captions[i].isEmpty()) {
      EXPECT_EQ(buttons[i]->text(), captions[i]) << i;
    }
  }
  // 高级 at 17 and 咨询 at 20 are hidden but still hold their positions, so the buttons after them
  // keep their numbers.
  EXPECT_FALSE(buttons[17]->isVisible());
  EXPECT_FALSE(buttons[20]->isVisible());
  EXPECT_TRUE(buttons[21]->isVisible());
  EXPECT_EQ(buttons[1]->toolTip(), "打开帮助文件");
  EXPECT_EQ(buttons[16]->toolTip(), "资产查询后使用打印功能可将查询数据直接打印输出");
  EXPECT_EQ(buttons[23]->toolTip(), "退出系统");
  // 12 is 借出 and 19 is 打印. MenuButtonPopup gives them a separate arrow that opens the menu, and 打印
  // uses the very QMenu of the menu bar, so a change to 资产报表(&R) shows in both places.
  for (int i : {12, 19}) {
    auto* b = qobject_cast<QToolButton*>(main_toolbar(&window_)->widgetForAction(buttons[i]));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(b->menu(), main_menu(&window_, i == 12 ? "资产借出菜单" : "资产报表(&R)"));
  }
  EXPECT_FALSE(buttons[3]->icon().isNull());
}

// The tooltip a hover over the button shows; empty when it shows none (a marker tip shown
// before the hover is then still up).
QString hover_tooltip(QToolBar* toolbar, QAction* action) {
  QWidget* button = toolbar->widgetForAction(action);
  const QString marker = QStringLiteral("marker");
  // The marker makes the outcome readable: a hover that shows a tip replaces it, one that shows
  // nothing leaves it standing.
  QToolTip::showText(button->mapToGlobal(QPoint(2, 2)), marker, button);
  // The event takes the point twice, in the button's own coordinates and in global ones.
  // sendEvent() delivers it before returning, so the text can be read at once.
  QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
  QCoreApplication::sendEvent(button, &hover);
  const QString shown = QToolTip::text();
  QToolTip::hideText();
  return shown == marker ? QString() : shown;
}

// QAction::toolTip() falls back to the action's text when no tip is set, so without special
// handling these buttons would show their caption on hover.
TEST_F(MainMenus, ButtonsWithoutATooltipShowNone) {
  window_.show();
  QToolBar* main_bar = main_toolbar(&window_);
  const QList<QAction*> buttons = main_bar->actions();
  EXPECT_EQ(hover_tooltip(main_bar, buttons[3]), "增加固定资产");
  // 删除, 借出 and 刷新.
  for (int i : {6, 12, 21}) EXPECT_EQ(hover_tooltip(main_bar, buttons[i]), "") << i;
  // Still none after the rights switched the button.
  buttons[6]->setEnabled(false);
  buttons[6]->setEnabled(true);
  // Switching an action makes its QToolButton copy the action's properties again, tooltip
  // included. A tip cleared only once on the button would be back by now.
  EXPECT_EQ(hover_tooltip(main_bar, buttons[6]), "");
  QToolBar* consumables = consumables_toolbar(&window_);
  EXPECT_EQ(hover_tooltip(consumables, consumables->actions()[1]), "");
}

TEST_F(MainMenus, ConsumablesToolbarButtons) {
  const QList<QAction*> buttons = consumables_toolbar(&window_)->actions();
  // Eight buttons and three separators, the latter at 0, 5 and 8.
  ASSERT_EQ(buttons.size(), 11);
  QStringList captions;
  for (QAction* a : buttons) captions << (a->isSeparator() ? QString("-") : a->text());
  EXPECT_EQ(captions, QStringList({"-", "低耗品入库", "低耗品领用", "低耗品盘盈", "低耗品盘亏", "-",
                                   "低耗品库存", "低耗品进销", "-", "单据查询", "领用汇总"}));
}

TEST_F(MainMenus, ToolbarButtonsRunTheirCommandsByCaption) {
  CommandRecorder rec({"退出系统", "资产增加", "资产清理", "资产修改", "资产维修",
                       "固定资产折旧管理", "资产查找", "用户指南", "资产删除", "复制资产",
                       "分拆资产", "资产调拨", kRefreshListCommand});
  // Goes through each position, separators included. Of the 24, 7 are separators, 借出 and 打印 open
  // menus, and 高级 and 咨询 run nothing, which leaves the 13 commands expected below.
  for (int i = 0; i < 24; ++i) dispatch_main_toolbar(&window_, i, QPoint());
  // The list follows the button order, not the order of registration. It holds command captions,
  // so the button 增加 appears as 资产增加; 刷新 is what kRefreshListCommand records.
  EXPECT_EQ(rec.ran, QStringList({"用户指南", "资产增加", "复制资产", "资产清理", "资产删除",
                                  "分拆资产", "资产修改", "资产维修", "资产调拨",
                                  "固定资产折旧管理", "资产查找", "刷新", "退出系统"}));
  // 打印 and 借出 open their pop-up menus instead of a command.
  EXPECT_TRUE(main_toolbar_command("打印").isEmpty());
  EXPECT_TRUE(main_toolbar_command("借出").isEmpty());
}

TEST_F(MainMenus, AButtonWhoseCaptionChangedDoesNothing) {
  // 资产增加 is registered on purpose: a lookup by position 3 would run it even after the caption has
  // changed, and the test would fail.
  CommandRecorder rec({"资产增加", "资产删除"});
  QAction* add = main_toolbar(&window_)->actions()[3];
  add->setText("新增");
  dispatch_main_toolbar(&window_, 3, QPoint());
  EXPECT_TRUE(rec.ran.isEmpty());
  // The command follows the caption, not the position.
  add->setText("删除");
  dispatch_main_toolbar(&window_, 3, QPoint());
  EXPECT_EQ(rec.ran, QStringList({"资产删除"}));
}

TEST_F(MainMenus, ConsumablesButtonsRunTheMenuCommands) {
  // Handlers are registered under the menu captions while the buttons have captions of their own:
  // 低耗品入库 at 1 has to run 入库, and 低耗品库存 at 6 has to run 库存统计. The separators must add nothing to
  // the list.
  CommandRecorder rec(
      {"入库", "领用", "盘盈", "盘亏", "库存统计", "进销存统计", "单据查询", "领用汇总"});
  for (int i = 0; i < 11; ++i) dispatch_consumables_toolbar(&window_, i);
  EXPECT_EQ(rec.ran, QStringList({"入库", "领用", "盘盈", "盘亏", "库存统计", "进销存统计",
                                  "单据查询", "领用汇总"}));
}

TEST_F(MainMenus, MenuItemsRunTheirCommands) {
  CommandRecorder rec({"复制资产", "万年历"});
  // Catches the message shown for a command without a handler; with both handlers registered none
  // may appear.
  test_support::ScriptedPrompts prompts;
  main_menu_action(&window_, "复制资产")->trigger();
  main_menu_action(&window_, "万年历")->trigger();
  EXPECT_EQ(rec.ran, QStringList({"复制资产", "万年历"}));
  EXPECT_TRUE(prompts.shown().empty());
}

// No handler is registered here, so each of the four ways to click must end in the same kind of
// message. The text names the command and not the button: position 3 is captioned 增加, but the
// message says 资产增加.
TEST_F(MainMenus, AnItemOrButtonWithoutItsWindowYetSaysSo) {
  const struct {
    const char* name;
    std::function<void(QMainWindow*)> click;
    const char* text;
  } cases[] = {
      {"menu item", [](QMainWindow* w) { main_menu_action(w, "资产盘点")->trigger(); },
       "「资产盘点」尚未提供。"},
      {"pop-up menu item", [](QMainWindow* w) { main_menu_action(w, "批量借出")->trigger(); },
       "「批量借出」尚未提供。"},
      {"main toolbar button", [](QMainWindow* w) { dispatch_main_toolbar(w, 3, QPoint()); },
       "「资产增加」尚未提供。"},
      {"consumables button", [](QMainWindow* w) { dispatch_consumables_toolbar(w, 9); },
       "「单据查询」尚未提供。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new collector for each row, so the count of one belongs to that row alone.
    test_support::ScriptedPrompts prompts;
    c.click(&window_);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, QString::fromUtf8(c.text));
    EXPECT_EQ(prompts.last().title, "信息提示");
    EXPECT_EQ(prompts.last().icon, ui::Icon::Information);
    EXPECT_EQ(prompts.last().buttons, ui::Buttons::Ok);
  }
}

// The counterpart to the test above: the message belongs to commands that exist but have no
// handler. Where the caption leads to no command, the click is dropped without a word.
TEST_F(MainMenus, WhatHasNoCommandAtAllStaysSilent) {
  test_support::ScriptedPrompts prompts;
  main_menu_action(&window_, "高级查询")->trigger();  // hidden, and never given a command
  QAction* add = main_toolbar(&window_)->actions()[3];
  add->setText("新增");  // a caption no command follows
  dispatch_main_toolbar(&window_, 3, QPoint());
  for (int hidden : {17, 20}) dispatch_main_toolbar(&window_, hidden, QPoint());  // 高级, 咨询
  EXPECT_TRUE(prompts.shown().empty());
}

// A focused QLineEdit normally claims Ctrl+Z and Ctrl+X for undo and cut before the menu shortcuts
// see them, so the commands would not run while the cursor is in the barcode box.
TEST_F(MainMenus, MenuKeysWinOverTheBarcodeBoxsEditingKeys) {
  build_main_layout(&window_);
  CommandRecorder rec({"复制资产", "退出系统"});
  window_.show();
  // Focus and shortcuts depend on the window being active, which the window system grants with a
  // delay.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  auto* edit = window_.findChild<QLineEdit*>(MainWindow::kBarcodeEdit);
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  // Typed rather than set with setText(), which would clear the undo history; this way an undo
  // that got through would change the text.
  QTest::keyClicks(edit, "ZC001");
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);  // not an undo
  EXPECT_EQ(edit->text(), "ZC001");
  // A cut needs a selection, otherwise a Ctrl+X that reached the box would go unnoticed.
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);  // not a cut
  EXPECT_EQ(edit->text(), "ZC001");
  EXPECT_EQ(rec.ran, QStringList({"复制资产", "退出系统"}));
  // Keys that no menu item owns still edit the box.
  QTest::keyClick(edit, Qt::Key_Backspace);
  // The text is still selected from before, so one Backspace removes all five characters.
  EXPECT_EQ(edit->text(), "");
}

TEST_F(MainMenus, DepreciationIsRefusedWhenTheSettingsSayNoDepreciation) {
  // With a handler registered, an empty rec.ran shows that the refusal comes before the command is
  // run.
  CommandRecorder rec({"固定资产折旧管理"});
  system_settings().depreciation_method = 3;
  {
    test_support::ScriptedPrompts prompts;
    dispatch_main_toolbar(&window_, 14, QPoint());
    main_menu_action(&window_, "固定资产折旧管理")->trigger();
    // One message from the toolbar button and one from the menu item, so both ways in are covered
    // by the setting.
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.last().text,
              "系统已设置为不计提折旧，如果要使用折旧计提功能，请联系管理员更改系统参数！");
    EXPECT_EQ(prompts.last().title, "信息提示");
    EXPECT_EQ(prompts.last().icon, ui::Icon::Information);
  }
  EXPECT_TRUE(rec.ran.isEmpty());
  // The setting is read at the time of the click: the same window lets the command through without
  // being rebuilt.
  system_settings().depreciation_method = 1;
  main_menu_action(&window_, "固定资产折旧管理")->trigger();
  EXPECT_EQ(rec.ran, QStringList({"固定资产折旧管理"}));
}

struct RightsCase {
  const char* name;
  AppContext context;
};

// The eight flags are told apart by position alone, and a swapped pair would still compile. The
// fourth, for instance, is can_manage_assets. The user name keeps its default.
AppContext rights(bool data, bool stats, bool reports, bool assets, bool users, bool params,
                  bool base, bool audit) {
  AppContext c;
  c.can_manage_data = data;
  c.can_view_statistics = stats;
  c.can_design_reports = reports;
  c.can_manage_assets = assets;
  c.can_manage_users = users;
  c.can_set_system_parameters = params;
  c.can_edit_base_data = base;
  c.can_audit_assets = audit;
  return c;
}

TEST_F(MainMenus, RightsSwitchMenusAndTheAssetButtons) {
  // The rows run on one window, so each also checks that the previous row's rights are taken back:
  // "all" has to enable again what "none" disabled.
  const RightsCase cases[] = {
      {"none", rights(false, false, false, false, false, false, false, false)},
      {"all", rights(true, true, true, true, true, true, true, true)},
      {"assets only", rights(false, false, false, true, false, false, false, false)},
      {"all but assets", rights(true, true, true, false, true, true, true, true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    apply_rights_to_main_window(&window_, c.context);
    // menuAction() is the menu's entry in its parent, so its enabled state covers the whole menu,
    // also for the submenu 用户管理.
    auto menu_on = [&](const char* caption) {
      return main_menu(&window_, caption)->menuAction()->isEnabled();
    };
    EXPECT_EQ(menu_on("数据管理(&T)"), c.context.can_manage_data);
    EXPECT_EQ(menu_on("统计分析(&C)"), c.context.can_view_statistics);
    EXPECT_EQ(menu_on("报表设计(I)"), c.context.can_design_reports);
    EXPECT_EQ(menu_on("资产管理(&G)"), c.context.can_manage_assets);
    EXPECT_EQ(menu_on("用户管理"), c.context.can_manage_users);
    EXPECT_EQ(menu_on("基础数据(&D)"), c.context.can_edit_base_data);
    EXPECT_EQ(main_menu_action(&window_, "系统参数")->isEnabled(),
              c.context.can_set_system_parameters);
    // The audit right stands on its own: in "all but assets" these two items are enabled although
    // the 资产管理(&G) menu that holds them is not.
    EXPECT_EQ(main_menu_action(&window_, "批量审核")->isEnabled(), c.context.can_audit_assets);
    EXPECT_EQ(main_menu_action(&window_, "批量消审")->isEnabled(), c.context.can_audit_assets);
    // Menus the rights never touch.
    EXPECT_TRUE(menu_on("系统管理(S)"));
    EXPECT_TRUE(menu_on("资产报表(&R)"));
    EXPECT_TRUE(main_menu_action(&window_, "重新登录")->isEnabled());
    const QList<QAction*> buttons = main_toolbar(&window_)->actions();
    for (int i = 0; i < buttons.size(); ++i) {
      if (!buttons[i]->isVisible()) continue;  // Qt reports a hidden action as disabled
      // Positions 3 to 13 run from 增加 to 借出 and the separator behind it. 折旧 at 14 and the buttons
      // after it stay enabled without the asset right.
      const bool switched = i >= 3 && i <= 13;
      EXPECT_EQ(buttons[i]->isEnabled(), switched ? c.context.can_manage_assets : true) << i;
    }
  }
}

TEST_F(MainMenus, ThePhotoUpgradeShowsOnlyToTheAdministrator) {
  // The name has to match exactly, so 管理员 with a trailing space does not count. The second row
  // also checks that an item shown for the first user is hidden again.
  const struct {
    const char* user;
    bool shown;
  } cases[] = {{"管理员", true}, {"张三", false}, {"管理员 ", false}, {"", false}};
  for (const auto& c : cases) {
    // All rights are granted, which leaves the user name as the only thing that can decide.
    AppContext context = rights(true, true, true, true, true, true, true, true);
    context.user_name = QString::fromUtf8(c.user);
    apply_rights_to_main_window(&window_, context);
    EXPECT_EQ(main_menu_action(&window_, "升级资产照片")->isVisible(), c.shown) << c.user;
  }
}

// This switch changes visibility, while the audit right changes whether the same items are
// enabled. The second call shows that hiding can be undone.
TEST_F(MainMenus, AuditItemsShowOnlyWithAuditing) {
  show_audit_menu_items(&window_, false);
  EXPECT_FALSE(main_menu_action(&window_, "批量审核")->isVisible());
  EXPECT_FALSE(main_menu_action(&window_, "批量消审")->isVisible());
  show_audit_menu_items(&window_, true);
  EXPECT_TRUE(main_menu_action(&window_, "批量审核")->isVisible());
}

// The images are squares lying side by side, so the height gives the side length: a strip of 64 by
// 32 holds 64 / 32 = 2 images.
TEST(ToolbarImages, AStripIsCutIntoSquaresByItsHeight) {
  const QPixmap shipped = main_toolbar_image_strip();
  ASSERT_FALSE(shipped.isNull());
  EXPECT_EQ(shipped.height(), 24);
  EXPECT_EQ(split_image_strip(shipped).size(), 31);
  EXPECT_EQ(split_image_strip(consumables_toolbar_image_strip()).size(), 9);

  // A replaced strip of two 32-pixel images: buttons whose index lies beyond it show none.
  QPixmap two(64, 32);
  two.fill(Qt::red);
  QMainWindow window;
  build_main_menus_and_toolbars(&window);
  apply_toolbar_images(main_toolbar(&window), two);
  const QList<QAction*> buttons = main_toolbar(&window)->actions();
  // An icon depends on the button's image number, not on its position. Two images give the numbers
  // 0 and 1, so number 8 must yield no icon instead of a read past the end.
  EXPECT_FALSE(buttons[14]->icon().isNull());  // 折旧: image 0
  EXPECT_TRUE(buttons[1]->icon().isNull());    // 帮助: image 8
  // A null pixmap has height 0 and thus no usable side length; the result is an empty list.
  EXPECT_TRUE(split_image_strip(QPixmap()).isEmpty());
}

}  // namespace
