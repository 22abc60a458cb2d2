#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QHeaderView>
#include <QTest>

#include "core/core_fixture.h"
#include "core/main_window.h"
#include "core/main_window_geometry.h"
#include "core/main_window_layout.h"
#include "core/main_window_menus.h"
#include "core/main_window_parts.h"
#include "core/status_panels.h"

namespace {

// The panes of a real main window (no start-up: no database is needed for the layout).
class MainWindowPanes : public ::testing::Test {
 protected:
  void SetUp() override {
    install_core_main_window_parts();
    window = std::make_unique<MainWindow>();
    window->resize(1100, 760);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  QWidget* pane(const char* name) { return window->findChild<QWidget*>(QString::fromUtf8(name)); }
  // A pane's rectangle in the client coordinates the layout rules use.
  PaneRect client_rect(const char* name) {
    const QRect g = pane(name)->geometry();
    return {g.x(), g.y() + kPaneAreaTop, g.width(), g.height()};
  }

  core_test::StartupHarness harness;  // restores the hooks afterwards
  std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowPanes, ThePanesFollowTheLayoutRules) {
  const MainPaneGeometry* g = main_pane_geometry(window.get());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(client_rect(MainWindow::kAssetList), g->asset_list);
  EXPECT_EQ(client_rect(MainWindow::kCardGrid), g->card_grid);
  EXPECT_EQ(client_rect(MainWindow::kHistoryTabs), g->history_tabs);
  EXPECT_EQ(client_rect(MainWindow::kNavigationTabs), g->navigation_tabs);
  // The history tabs end at the status bar.
  EXPECT_EQ(g->history_tabs.top + g->history_tabs.height, g->status_bar.top);
  EXPECT_EQ(qobject_cast<QTabWidget*>(pane(MainWindow::kHistoryTabs))->count(), 5);
  EXPECT_EQ(qobject_cast<QTabWidget*>(pane(MainWindow::kNavigationTabs))->tabText(1), "分类导航");
  ASSERT_NE(pane(MainWindow::kBarcodeEdit), nullptr);

  // A bigger window gives the extra width to the list.
  const int list_width = g->asset_list.width;
  window->resize(1200, 760);
  QTest::qWait(20);
  EXPECT_EQ(g->asset_list.width, list_width + 100);
  EXPECT_EQ(client_rect(MainWindow::kAssetList), g->asset_list);
}

TEST_F(MainWindowPanes, TheCardPaneMenuHidesAndShowsTheCard) {
  QAction* item = main_menu_action(window.get(), "显示资产卡片");
  item->trigger();
  EXPECT_FALSE(item->isChecked());
  EXPECT_FALSE(pane(MainWindow::kCardGrid)->isVisible());
  EXPECT_FALSE(pane(MainWindow::kCardSplitter)->isVisible());
  item->trigger();
  EXPECT_TRUE(item->isChecked());
  EXPECT_TRUE(pane(MainWindow::kCardGrid)->isVisible());
}

TEST_F(MainWindowPanes, DraggingTheHorizontalSplitterOntoTheStatusBarChangesNothing) {
  QWidget* bar = pane(MainWindow::kDetailSplitter);
  const PaneRect list_before = client_rect(MainWindow::kAssetList);
  const QPoint grip(bar->width() / 2, bar->height() / 2);
  QTest::mousePress(bar, Qt::LeftButton, {}, grip);
  QTest::mouseMove(bar, grip + QPoint(0, 1000));
  QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->mapFromGlobal(QCursor::pos()));
  EXPECT_EQ(client_rect(MainWindow::kAssetList), list_before);

  // Upwards by 100 pixels: the list gets shorter by as much.
  drag_main_detail_splitter(window.get(), client_rect(MainWindow::kDetailSplitter).top,
                            client_rect(MainWindow::kDetailSplitter).top - 100);
  EXPECT_EQ(client_rect(MainWindow::kAssetList).height, list_before.height - 100);
}

// The status panels keep the screen-based widths as their preference, but a window as wide as
// the screen (or narrower) still holds them: the panels never make the window wider.
TEST_F(MainWindowPanes, TheStatusPanelsLetTheWindowFitTheScreen) {
  const int screen_width = window->screen()->geometry().width();
  const int shares[3] = {4, 3, 4};
  for (int i = 0; i < 3; ++i) {
    QLabel* panel = status_panel(window.get(), MainWindow::kStatusBar, i);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->sizeHint().width(), screen_width * shares[i] / 11) << "panel " << i;
  }
  EXPECT_LT(window->minimumSizeHint().width(), window->screen()->availableGeometry().width());
  window->resize(window->screen()->availableGeometry().width() - 40, 600);
  QTest::qWait(20);
  EXPECT_EQ(window->width(), window->screen()->availableGeometry().width() - 40);
}

// A window 1024 wide (less its frame) still shows every main toolbar button, 退出 included,
// and the card pane gives its room to the values: no row numbers, the values to its edge.
TEST_F(MainWindowPanes, AtTheSmallestWidthNothingIsCutOff) {
  window->resize(1016, 711);
  QTest::qWait(20);
  QToolBar* bar = main_toolbar(window.get());
  ASSERT_NE(bar, nullptr);
  for (QAction* a : bar->actions()) {
    if (a->isSeparator() || !a->isVisible()) continue;
    QWidget* button = bar->widgetForAction(a);
    ASSERT_NE(button, nullptr) << a->text().toStdString();
    EXPECT_TRUE(button->isVisible()) << a->text().toStdString();
    EXPECT_LE(button->geometry().right(), bar->width()) << a->text().toStdString();
  }
  auto* card = qobject_cast<QTableWidget*>(pane(MainWindow::kCardGrid));
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(card->verticalHeader()->isVisible());
}

struct PlacementCase {
  const char* name;
  QRect available;
  int screen_height;
  QMargins frame;
  int left;
  int width;
  QRect client;
};

TEST(MainWindowPlacement, TheFrameFitsTheScreenItStartsOn) {
  const QMargins none;
  const QMargins framed(4, 23, 4, 4);
  const PlacementCase cases[] = {
      {"not yet framed: top of the screen, width kept",
       {0, 0, 1280, 800},
       800,
       none,
       0,
       1024,
       {0, 0, 1024, 770}},
      {"framed: the title bar is on the screen",
       {0, 0, 1280, 800},
       800,
       framed,
       100,
       1024,
       {104, 23, 1024, 743}},
      {"as wide as a 1024 screen: narrowed to fit",
       {0, 0, 1024, 768},
       768,
       framed,
       0,
       1024,
       {4, 23, 1016, 711}},
      {"too far right: moved in", {0, 0, 1280, 800}, 800, framed, 600, 1024, {252, 23, 1024, 743}},
      {"a panel above the available area",
       {0, 30, 1280, 770},
       800,
       framed,
       0,
       1024,
       {4, 53, 1024, 743}},
      {"a panel below: at most the available height",
       {0, 0, 1280, 740},
       800,
       framed,
       0,
       1024,
       {4, 23, 1024, 713}},
  };
  for (const PlacementCase& c : cases) {
    EXPECT_EQ(main_window_placement(c.available, c.screen_height, c.frame, c.left, c.width, 20),
              c.client)
        << c.name;
  }
}

}  // namespace
