#pragma once
// The main window's pane arithmetic: where the navigation tabs, the asset list, the card pane,
// the history tabs and the three splitters go on a resize, a splitter drag or when the card
// pane is shown or hidden. Plain numbers in pixels of the window's client area, so that the
// rules can be checked without a window; main_window_layout.cpp applies them to the controls.

#include <QMargins>
#include <QRect>

struct PaneRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PaneRect&) const = default;
};

struct MainPaneGeometry {
  PaneRect navigation_tabs;      // 选择夹导航
  PaneRect navigation_tree;      // 树型框导航 (inside the tabs)
  PaneRect category_tree;        // 树型框分类导航 (inside the tabs)
  PaneRect navigation_splitter;  // 分隔条1
  PaneRect asset_list;           // 资产表格
  PaneRect card_splitter;        // 分隔条2
  PaneRect card_grid;            // 表格_明细行
  PaneRect detail_splitter;      // 分隔条_横
  PaneRect history_tabs;         // 选择夹_详情
  PaneRect history_grid;         // 表格_配置 and the four other history grids (inside the tabs)
  PaneRect status_bar;           // 状态条1; only its top takes part
  int status_panel_widths[3] = {0, 0, 0};
  bool card_pane_shown = true;  // 显示资产卡片 checked
};

// The positions of the window's design.
MainPaneGeometry design_pane_geometry();

// The size-changed handler's arithmetic; `status_top` is the status bar's top in client
// coordinates now, the panel widths follow the screen width, not the window's.
void layout_main_panes(MainPaneGeometry& g, int client_width, int status_top, int screen_width);

// Splitter drags; each returns false when the rules refuse the move (nothing changed).
bool drag_navigation_splitter(MainPaneGeometry& g, int old_left, int new_left);
bool drag_detail_splitter(MainPaneGeometry& g, int old_top, int new_top);
bool drag_card_splitter(MainPaneGeometry& g, int old_left, int new_left);

// 显示资产卡片: flips card_pane_shown and sets the list's width for the new state. The caller
// shows or hides the card controls and, when shown again, refreshes the card.
void toggle_card_pane(MainPaneGeometry& g, int client_width);

// Where the start-up puts the main window on the screen it starts on, as a client rectangle.
// The frame (title bar included, `frame` its margins, empty before the window manager framed
// the window) goes to the top of the screen's available area, its left kept but moved in so
// that it fits, its width kept but at most the available width; its height is the screen's
// height less one and a half status bars, and at most the available height.
QRect main_window_placement(const QRect& available, int screen_height, const QMargins& frame,
                            int left, int client_width, int status_bar_height);
