/*
 * Computes the main window's pane rectangles as plain integers and touches no control. A layout
 * pass starts from the positions and widths already stored, so splits the user dragged survive a
 * resize. The drag and toggle functions then adjust single panes, relying on the values the last
 * pass left. The start-up placement is separate and uses no pane state.
 */
#include "core/main_window_geometry.h"

#include <algorithm>
#include <cmath>

// The tree and history grid positions count from their tab widget, the others from the client
// area.
MainPaneGeometry design_pane_geometry() {
  MainPaneGeometry g;
  g.navigation_tabs = {8, 112, 184, 496};
  g.navigation_tree = {0, 21, 182, 467};
  g.category_tree = {1, 21, 181, 391};
  g.navigation_splitter = {191, 115, 5, 444};
  g.asset_list = {198, 112, 621, 392};
  g.card_splitter = {815, 114, 7, 567};
  g.card_grid = {824, 114, 193, 566};
  g.detail_splitter = {195, 503, 624, 5};
  g.history_tabs = {204, 508, 600, 166};
  g.history_grid = {1, 21, 600, 144};
  g.status_bar = {0, 548, 794, 20};
  return g;
}

namespace {

constexpr int kCardSplitterWidth = 4;

// The list's width that leaves room for the splitter and the card up to the right edge.
int list_width_beside_card(const MainPaneGeometry& g, int client_width) {
  // With the design's values and a client width of 1024: 1024 - 198 - 1 - 4 - 193 = 628. The
  // splitter then starts at 827, the card at 831, and 831 + 193 = 1024.
  return client_width - g.asset_list.left - 1 - kCardSplitterWidth - g.card_grid.width;
}

void layout_history_grid(MainPaneGeometry& g) {
  g.history_grid = {1, 21, g.history_tabs.width, g.history_tabs.height - 22};
}

}  // namespace

void layout_main_panes(MainPaneGeometry& g, int client_width, int status_top, int screen_width) {
  g.status_bar.top = status_top;
  PaneRect& h = g.detail_splitter;
  // The splitter hangs on the history tabs' stored top, 508 - 5 = 503. The history tabs take up a
  // change in height: a status bar at 700 gives them 700 - 503 - 5 = 192.
  h.top = g.history_tabs.top - h.height;
  g.history_tabs.left = g.navigation_splitter.left + g.navigation_splitter.width;
  g.history_tabs.height = g.status_bar.top - h.top - h.height;
  g.history_tabs.top = h.top + h.height;
  g.navigation_tabs.height = g.status_bar.top - g.navigation_tabs.top;
  g.navigation_tree.height = g.navigation_tabs.height - 21;
  g.navigation_tree.width = g.navigation_tabs.width - 1;
  g.category_tree.top = 21;
  g.category_tree.height = g.navigation_tabs.height - 21;
  g.category_tree.width = g.navigation_tabs.width - 1;
  g.asset_list.height = h.top - g.asset_list.top - h.height;
  // The card pane's width is subtracted even while the pane is hidden. The list, the splitter
  // and the card end at the client area's right edge, not past it.
  g.asset_list.width = list_width_beside_card(g, client_width);
  g.navigation_splitter.height = g.navigation_tree.height;
  g.card_splitter = {g.asset_list.left + g.asset_list.width + 1, g.asset_list.top,
                     kCardSplitterWidth, g.asset_list.height};
  g.card_grid.left = g.card_splitter.left + g.card_splitter.width;
  g.card_grid.top = g.asset_list.top;
  g.card_grid.height = g.asset_list.height;
  h.width = g.asset_list.width + g.card_grid.width + g.card_splitter.width;
  g.history_tabs.width = h.width;
  layout_history_grid(g);
  // Truncation keeps the sum within the screen: 1920 gives 698, 523 and 698, together 1919.
  g.status_panel_widths[0] = static_cast<int>(std::trunc(screen_width * 4.0 / 11.0));
  g.status_panel_widths[1] = static_cast<int>(std::trunc(screen_width * 3.0 / 11.0));
  g.status_panel_widths[2] = static_cast<int>(std::trunc(screen_width * 4.0 / 11.0));
}

// The list gives up the dragged distance: 191 to 241 takes 50 off its width. That must happen
// before the detail splitter's width is summed from it.
bool drag_navigation_splitter(MainPaneGeometry& g, int old_left, int new_left) {
  if (old_left == new_left) return false;
  g.navigation_splitter.left = new_left;
  g.navigation_tabs.width = new_left - g.navigation_splitter.width;
  g.asset_list.left = new_left + 8;
  g.asset_list.width = g.asset_list.width + old_left - new_left;
  g.detail_splitter.left = g.navigation_splitter.left + g.navigation_splitter.width;
  g.detail_splitter.width = g.asset_list.width + g.card_splitter.width + g.card_grid.width;
  g.history_tabs.left = g.detail_splitter.left;
  g.history_tabs.width = g.detail_splitter.width;
  g.navigation_tree.width = g.navigation_tabs.width - 1;
  g.category_tree.width = g.navigation_tabs.width - 1;
  return true;
}

// The status bar's top is itself refused. Moving from 503 to 453 shortens the list by 50 and
// starts the history tabs at 458.
bool drag_detail_splitter(MainPaneGeometry& g, int old_top, int new_top) {
  if (new_top >= g.status_bar.top) return false;
  PaneRect& h = g.detail_splitter;
  h.top = new_top;
  g.asset_list.height = g.asset_list.height + new_top - old_top;
  g.card_grid.height = g.asset_list.height;
  g.history_tabs.top = h.top + h.height;
  g.history_tabs.height = g.status_bar.top - h.top - h.height;
  g.card_splitter.height = g.asset_list.height;
  layout_history_grid(g);
  return true;
}

// Positions are integers, so with the design's values 191 + 5 = 196 is refused and 197 passes.
// List and card trade width, which leaves the detail splitter's span unchanged.
bool drag_card_splitter(MainPaneGeometry& g, int old_left, int new_left) {
  // The card splitter must stay right of the navigation splitter.
  if (!(new_left - (g.navigation_splitter.left + g.navigation_splitter.width) > 1e-7)) return false;
  g.card_splitter.left = new_left;
  g.asset_list.width = g.asset_list.width + new_left - old_left;
  // The card keeps its right edge.
  g.card_grid = {g.card_splitter.left + g.card_splitter.width, g.asset_list.top,
                 g.card_grid.width + old_left - new_left, g.asset_list.height};
  return true;
}

// The card's rectangles stay stored while it is hidden. With the design's left and card width and
// a client of 1024, the list goes from 628 to 826 and back.
void toggle_card_pane(MainPaneGeometry& g, int client_width) {
  if (g.card_pane_shown) {
    g.card_pane_shown = false;
    g.asset_list.width = client_width - g.asset_list.left;
  } else {
    g.card_pane_shown = true;
    g.asset_list.width = list_width_beside_card(g, client_width);
  }
}

QRect main_window_placement(const QRect& available, int screen_height, const QMargins& frame,
                            int left, int client_width, int status_bar_height) {
  const int frame_width = std::min(client_width + frame.left() + frame.right(), available.width());
  const int frame_height = std::min(
      static_cast<int>(std::trunc(screen_height - 1.5 * status_bar_height)), available.height());
  // The frame width is already capped at the available width, so the upper bound cannot fall below
  // the lower one, which std::clamp requires.
  const int frame_left =
      std::clamp(left, available.left(), available.left() + available.width() - frame_width);
  return QRect(frame_left + frame.left(), available.top() + frame.top(),
               frame_width - frame.left() - frame.right(),
               frame_height - frame.top() - frame.bottom());
}
