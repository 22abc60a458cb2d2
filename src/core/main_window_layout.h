#pragma once
// The panes of the main window below its toolbars: the navigation tabs 选择夹导航 with the
// trees 树型框导航 and 树型框分类导航, the asset list area 资产表格, the card grid
// 表格_明细行, the history tabs 选择夹_详情 with their five grids, the three splitters, and the
// barcode box 分组框1 (in 工具条1 when that toolbar exists). The arithmetic is in
// main_window_geometry.h; this applies it to the controls.
//
// 资产表格 is an empty container with a layout: the asset list puts its viewer inside it.

#include <functional>

class QMainWindow;
class QWidget;
struct MainPaneGeometry;

void build_main_layout(QMainWindow* window);

// The size-changed handler: lays the panes out for the window's size now.
void layout_main_window(QMainWindow* window);

// 显示资产卡片: hides or shows the card pane and its splitter.
void toggle_asset_card_pane(QMainWindow* window);

// Splitter drags by program (the splitters call these when the mouse is released).
void drag_main_navigation_splitter(QMainWindow* window, int old_left, int new_left);
void drag_main_detail_splitter(QMainWindow* window, int old_top, int new_top);
void drag_main_card_splitter(QMainWindow* window, int old_left, int new_left);

// The panes' geometry as last applied; nullptr before build_main_layout.
const MainPaneGeometry* main_pane_geometry(const QWidget* window);

// The client-area y of the top of the pane area: the design coordinates of the panes count
// from the top of the client area, which in this window begins above the toolbars.
inline constexpr int kPaneAreaTop = 104;

// Refreshes the card pane from the asset list's current row when the pane is shown again; the
// asset register installs it.
void set_card_pane_refresh(std::function<void()> refresh);
