/*
 * Checks the arithmetic that places the main window's panes, using plain structs and no real
 * window. Tests start from a designed geometry that layout_main_panes has sized, after which they
 * may resize it again, drag a splitter or toggle the card pane, and compare rectangles written as
 * left, top, width, height. The layout has to come first, since drags and toggles work from the
 * rectangles it leaves in the struct. A drag's return value tells whether the move was accepted.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/main_window_geometry.h"

namespace {

// A window 1024 wide whose status bar starts at 700, on a screen 1100 wide.
MainPaneGeometry laid_out() {
  MainPaneGeometry g = design_pane_geometry();
  layout_main_panes(g, 1024, 700, 1100);
  return g;
}

TEST(MainWindowGeometry, ResizeLaysThePanesOut) {
  const MainPaneGeometry g = laid_out();
  // Vertically the panes meet: the history tabs start at 503 + 5 = 508 and end at 508 + 192 = 700,
  // the status bar's top.
  EXPECT_EQ(g.detail_splitter, (PaneRect{195, 503, 825, 5}));
  EXPECT_EQ(g.history_tabs, (PaneRect{196, 508, 825, 192}));
  EXPECT_EQ(g.navigation_tabs, (PaneRect{8, 112, 184, 588}));
  // The trees and the history grid are placed relative to their tab control, not the window: 21
  // below its top, so this one is 588 - 21 = 567 high.
  EXPECT_EQ(g.navigation_tree, (PaneRect{0, 21, 183, 567}));
  EXPECT_EQ(g.category_tree, (PaneRect{1, 21, 183, 567}));
  // 628 is what remains of 1024 after the left edge 198, a gap of 1, the splitter's 4 and the card
  // grid's 193; the card splitter then lands at 198 + 628 + 1 = 827.
  EXPECT_EQ(g.asset_list, (PaneRect{198, 112, 628, 386}));
  EXPECT_EQ(g.navigation_splitter, (PaneRect{191, 115, 5, 567}));
  EXPECT_EQ(g.card_splitter, (PaneRect{827, 112, 4, 386}));
  EXPECT_EQ(g.card_grid, (PaneRect{831, 112, 193, 386}));
  EXPECT_EQ(g.history_grid, (PaneRect{1, 21, 825, 170}));
  EXPECT_EQ(g.status_panel_widths[0], 400);
  EXPECT_EQ(g.status_panel_widths[1], 300);
  EXPECT_EQ(g.status_panel_widths[2], 400);
}

TEST(MainWindowGeometry, StatusPanelsFollowTheScreenNotTheWindow) {
  MainPaneGeometry g = laid_out();
  layout_main_panes(g, 500, 700, 1100);
  EXPECT_EQ(g.status_panel_widths[0], 400);
  EXPECT_EQ(g.status_panel_widths[1], 300);
  EXPECT_EQ(g.status_panel_widths[2], 400);
  layout_main_panes(g, 500, 700, 1366);  // 1366*4/11 = 496.7, 1366*3/11 = 372.5
  // Fractions are cut off, not rounded: 496.7 gives 496.
  EXPECT_EQ(g.status_panel_widths[0], 496);
  EXPECT_EQ(g.status_panel_widths[1], 372);
}

TEST(MainWindowGeometry, DetailSplitterOnOrBelowTheStatusBarChangesNothing) {
  // The bar's own top, 700, is already refused; the next test shows 699 accepted.
  for (int new_top : {700, 701, 900}) {
    MainPaneGeometry g = laid_out();
    const MainPaneGeometry before = g;
    EXPECT_FALSE(drag_detail_splitter(g, 503, new_top));
    EXPECT_EQ(g.asset_list, before.asset_list);
    EXPECT_EQ(g.history_tabs, before.history_tabs);
    EXPECT_EQ(g.detail_splitter, before.detail_splitter);
  }
}

TEST(MainWindowGeometry, DetailSplitterDragMovesListAndHistory) {
  MainPaneGeometry g = laid_out();
  ASSERT_TRUE(drag_detail_splitter(g, 503, 400));
  EXPECT_EQ(g.detail_splitter.top, 400);
  // Moving up by 503 - 400 = 103 takes that much from the list, card grid and card splitter (386 -
  // 103 = 283) and gives it to the history tabs (192 + 103 = 295).
  EXPECT_EQ(g.asset_list.height, 283);
  EXPECT_EQ(g.card_grid.height, 283);
  EXPECT_EQ(g.card_splitter.height, 283);
  EXPECT_EQ(g.history_tabs, (PaneRect{196, 405, 825, 295}));
  EXPECT_EQ(g.history_grid, (PaneRect{1, 21, 825, 273}));
  // Just above the status bar is still allowed.
  EXPECT_TRUE(drag_detail_splitter(g, 400, 699));
}

TEST(MainWindowGeometry, CardSplitterMustStayRightOfTheNavigationSplitter) {
  // The navigation splitter's right edge is 191 + 5 = 196.
  for (int new_left : {100, 195, 196}) {
    MainPaneGeometry g = laid_out();
    EXPECT_FALSE(drag_card_splitter(g, 827, new_left)) << new_left;
    EXPECT_EQ(g.card_splitter.left, 827);
    EXPECT_EQ(g.asset_list.width, 628);
  }
  MainPaneGeometry g = laid_out();
  // One pixel past the edge at 196 is enough.
  EXPECT_TRUE(drag_card_splitter(g, 827, 197));
}

TEST(MainWindowGeometry, CardSplitterDragTradesListWidthForCardWidth) {
  MainPaneGeometry g = laid_out();
  ASSERT_TRUE(drag_card_splitter(g, 827, 700));
  EXPECT_EQ(g.card_splitter.left, 700);
  // The splitter moved 127 to the left: 628 - 127 = 501 and 193 + 127 = 320, so the grid still
  // ends at 704 + 320 = 1024.
  EXPECT_EQ(g.asset_list.width, 501);
  EXPECT_EQ(g.card_grid, (PaneRect{704, 112, 320, 386}));
}

TEST(MainWindowGeometry, NavigationSplitterDrag) {
  MainPaneGeometry g = laid_out();
  EXPECT_FALSE(drag_navigation_splitter(g, 191, 191));
  ASSERT_TRUE(drag_navigation_splitter(g, 191, 250));
  EXPECT_EQ(g.navigation_splitter.left, 250);
  EXPECT_EQ(g.navigation_tabs.width, 245);
  // The right edges stay put: 258 + 569 = 827 is still the card splitter's left, and 255 + 766 =
  // 1021 is still where the history tabs end.
  EXPECT_EQ(g.asset_list.left, 258);
  EXPECT_EQ(g.asset_list.width, 569);
  EXPECT_EQ(g.detail_splitter.left, 255);
  EXPECT_EQ(g.detail_splitter.width, 766);
  EXPECT_EQ(g.history_tabs.left, 255);
  EXPECT_EQ(g.history_tabs.width, 766);
  EXPECT_EQ(g.navigation_tree.width, 244);
  EXPECT_EQ(g.category_tree.width, 244);
}

TEST(MainWindowGeometry, HiddenCardPaneIsStillSubtractedOnResize) {
  MainPaneGeometry g = laid_out();
  toggle_card_pane(g, 1024);
  EXPECT_FALSE(g.card_pane_shown);
  EXPECT_EQ(g.asset_list.width, 826);  // 1024 - 198
  // The resize sizes the list as if the card pane were visible, so 628 comes back while
  // card_pane_shown is still false.
  layout_main_panes(g, 1024, 700, 1100);
  EXPECT_EQ(g.asset_list.width, 628);
  toggle_card_pane(g, 1024);
  EXPECT_TRUE(g.card_pane_shown);
  EXPECT_EQ(g.asset_list.width, 628);  // 1024 - 198 - 1 - 4 - 193
}

int right_edge(const PaneRect& r) {
  return r.left + r.width;
}

// Whatever the window's width and the panes' moves, the list, the card pane (its value column
// and scroll bar) and the history tabs end inside the client area.
TEST(MainWindowGeometry, NoPaneReachesPastTheClientArea) {
  struct Step {
    const char* name;
    // The client width is passed along because toggle_card_pane needs it; the drags ignore it.
    std::function<void(MainPaneGeometry&, int client)> apply;
  };
  const Step steps[] = {
      {"laid out", [](MainPaneGeometry&, int) {}},
      {"card splitter dragged left",
       [](MainPaneGeometry& g, int) { drag_card_splitter(g, g.card_splitter.left, 600); }},
      {"card splitter dragged twice",
       [](MainPaneGeometry& g, int) {
         drag_card_splitter(g, g.card_splitter.left, 600);
         // Goes back to the right, starting from wherever the first drag left the splitter.
         drag_card_splitter(g, g.card_splitter.left, 650);
       }},
      {"navigation splitter dragged",
       [](MainPaneGeometry& g, int) { drag_navigation_splitter(g, 191, 250); }},
      {"card pane hidden", [](MainPaneGeometry& g, int client) { toggle_card_pane(g, client); }},
      {"card pane hidden and shown",
       [](MainPaneGeometry& g, int client) {
         toggle_card_pane(g, client);
         toggle_card_pane(g, client);
       }},
  };
  // 1024x742 and a window maximised on 1280x800, with and without a frame's border.
  for (const int client : {1024, 1016, 1280, 1272}) {
    for (const Step& step : steps) {
      SCOPED_TRACE(std::string(step.name) + " at " + std::to_string(client));
      MainPaneGeometry g = design_pane_geometry();
      layout_main_panes(g, client, 700, 1280);
      step.apply(g, client);
      EXPECT_LE(right_edge(g.asset_list), client);
      EXPECT_LE(right_edge(g.history_tabs), client);
      EXPECT_LE(right_edge(g.detail_splitter), client);
      if (g.card_pane_shown) {
        // A shown card pane must end exactly at the client edge, while the history tabs only may
        // not pass it: at 1024 they end at 196 + 825 = 1021.
        EXPECT_EQ(right_edge(g.card_grid), client);
        EXPECT_LE(right_edge(g.asset_list), g.card_splitter.left);
        EXPECT_LE(right_edge(g.card_splitter), g.card_grid.left);
      } else {
        EXPECT_EQ(right_edge(g.asset_list), client);
      }
    }
  }
}

}  // namespace
