/*
 * Builds the panes as children of one central widget and keeps their geometry in a PaneState
 * attached to the window. Each resize, splitter release or card toggle follows one path: find the
 * state, let the geometry functions change its numbers, then have apply() push them to the
 * controls, which are looked up by object name. Without a state the functions that take a window
 * to lay out, toggle or drag do nothing. The toolbars must be built first if the barcode box is to
 * sit in one.
 */
#include "core/main_window_layout.h"
#include "core/main_window.h"

#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/main_window_geometry.h"
#include "core/main_window_menus.h"
#include "core/status_panels.h"
#include "platform/ui/form.h"

namespace {

// One callback for the whole process, shared by all windows. It is empty until
// set_card_pane_refresh() installs one, so it is tested before the call.
std::function<void()>& card_refresh() {
  static std::function<void()> refresh;
  return refresh;
}

// A bar the user drags along one axis; on release it reports where it started and ended, and
// the window's rules decide what moves.
class SplitterBar : public QWidget {
 public:
  using Moved = std::function<void(int old_pos, int new_pos)>;
  SplitterBar(QWidget* parent, Qt::Orientation orientation, Moved moved)
      : QWidget(parent), orientation_(orientation), moved_(std::move(moved)) {
    // The orientation says how the bar stands: a vertical bar moves sideways and gets the
    // horizontal split cursor.
    setCursor(orientation == Qt::Vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    dragging_ = true;
    start_ = pos();
    // Global coordinates, since the bar moves under the pointer and local ones would shift with
    // it.
    grab_ = e->globalPosition().toPoint();
    raise();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!dragging_) return;
    // Counted from the start of the drag, not from the last event, and applied along one axis
    // only. The panes stay put until the release.
    const QPoint delta = e->globalPosition().toPoint() - grab_;
    move(vertical() ? QPoint(start_.x() + delta.x(), start_.y())
                    : QPoint(start_.x(), start_.y() + delta.y()));
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (!dragging_ || e->button() != Qt::LeftButton) return;
    // Cleared before the callback, which ends in apply() and places the bar again. A bar pressed
    // at 191 and released 50 pixels further right reports (191, 241).
    dragging_ = false;
    const int old_pos = vertical() ? start_.x() : start_.y();
    const int new_pos = vertical() ? x() : y();
    moved_(old_pos, new_pos);
  }

 private:
  bool vertical() const { return orientation_ == Qt::Vertical; }
  Qt::Orientation orientation_;
  Moved moved_;
  bool dragging_ = false;
  QPoint start_;
  QPoint grab_;
};

// The pane geometry of one window, kept beside its controls.
class PaneState : public QObject {
 public:
  explicit PaneState(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("主窗口布局"));
  }
  MainPaneGeometry g = design_pane_geometry();
  QWidget* area = nullptr;
  // Set during layout_main_window(), so that a resize event caused by applying the layout does not
  // start a second pass.
  bool laying_out = false;
};

PaneState* state_of(const QWidget* window) {
  // PaneState has no meta-object of its own, so the search goes by name alone: no other direct
  // child of the window may carry this name.
  return window ? window->findChild<PaneState*>(QStringLiteral("主窗口布局"),
                                                Qt::FindDirectChildrenOnly)
                : nullptr;
}

QTableWidget* make_grid(QWidget* parent, const char* name) {
  auto* grid = ui::make<QTableWidget>(parent, name);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->verticalHeader()->setDefaultSectionSize(22);
  // The grids number no rows: their rows are the records, and the numbers took the room of the
  // values.
  grid->verticalHeader()->setVisible(false);
  return grid;
}

QWidget* tab_page(QTabWidget* tabs, QWidget* content, const QString& caption) {
  auto* page = new QWidget(tabs);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  // The content was created under the pane area and moves into the page here. pane() still finds
  // it, because findChild() searches all levels.
  content->setParent(page);
  layout->addWidget(content);
  tabs->addTab(page, caption);
  return page;
}

// Client-area coordinates to the pane area's.
void place(QWidget* w, const PaneRect& r) {
  // A top of 112 becomes y 8 in the area, which begins at 104; x needs no shift.
  if (w) w->setGeometry(r.left, r.top - kPaneAreaTop, r.width, r.height);
}

template <class T>
T* pane(const QWidget* area, const char* name) {
  return area->findChild<T*>(QString::fromUtf8(name));
}

// The tree and history grid rectangles are not applied here, because the tab page layouts size
// those controls. The visibility calls need both card controls to exist, while place() skips a
// missing one.
void apply(QMainWindow* window, PaneState* s) {
  QWidget* a = s->area;
  const MainPaneGeometry& g = s->g;
  place(pane<QWidget>(a, MainWindow::kNavigationTabs), g.navigation_tabs);
  place(pane<QWidget>(a, MainWindow::kNavigationSplitter), g.navigation_splitter);
  place(pane<QWidget>(a, MainWindow::kAssetList), g.asset_list);
  place(pane<QWidget>(a, MainWindow::kCardSplitter), g.card_splitter);
  place(pane<QWidget>(a, MainWindow::kCardGrid), g.card_grid);
  place(pane<QWidget>(a, MainWindow::kDetailSplitter), g.detail_splitter);
  place(pane<QWidget>(a, MainWindow::kHistoryTabs), g.history_tabs);
  pane<QWidget>(a, MainWindow::kCardSplitter)->setVisible(g.card_pane_shown);
  pane<QWidget>(a, MainWindow::kCardGrid)->setVisible(g.card_pane_shown);
  for (int i = 0; i < 3; ++i)
    set_status_panel_width(window, MainWindow::kStatusBar, i, g.status_panel_widths[i]);
}

int screen_width(const QWidget* w) {
  const QScreen* screen = w->screen();
  return screen ? screen->geometry().width() : w->width();
}

class AreaWatcher : public QObject {
 public:
  AreaWatcher(QMainWindow* window) : QObject(window), window_(window) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize) layout_main_window(window_);
    // Returning false lets the area handle its own resize event as well.
    return false;
  }

 private:
  QMainWindow* window_;
};

void build_barcode_box(QMainWindow* window, QWidget* area) {
  QToolBar* toolbar = consumables_toolbar(window);
  auto* box = ui::make<QGroupBox>(toolbar ? static_cast<QWidget*>(toolbar) : area,
                                  MainWindow::kBarcodeBox, QStringLiteral("扫条码查询资产"));
  auto* edit = ui::make<QLineEdit>(box, MainWindow::kBarcodeEdit);
  give_menu_shortcuts_precedence(edit);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(6, 2, 6, 4);
  layout->addWidget(edit);
  box->setFixedSize(160, 44);
  if (toolbar) {
    toolbar->addSeparator();
    toolbar->addWidget(box);
  } else {
    box->move(560, 64 - kPaneAreaTop);
  }
}

}  // namespace

void set_card_pane_refresh(std::function<void()> refresh) {
  card_refresh() = std::move(refresh);
}

void build_main_layout(QMainWindow* window) {
  // Call this once per window, as state_of() expects a single state. The window owns it.
  auto* state = new PaneState(window);
  auto* area = new QWidget(window);
  area->setObjectName(QStringLiteral("主窗口面板"));
  state->area = area;
  window->setCentralWidget(area);

  auto* nav = ui::make<QTabWidget>(area, MainWindow::kNavigationTabs);
  auto* tree = ui::make<QTreeWidget>(area, MainWindow::kNavigationTree);
  auto* category_tree = ui::make<QTreeWidget>(area, MainWindow::kCategoryTree);
  for (QTreeWidget* t : {tree, category_tree}) t->setHeaderHidden(true);
  tab_page(nav, tree, QStringLiteral("常用导航"));
  tab_page(nav, category_tree, QStringLiteral("分类导航"));

  auto* list = ui::make<QWidget>(area, MainWindow::kAssetList);
  auto* list_layout = new QVBoxLayout(list);
  list_layout->setContentsMargins(0, 0, 0, 0);

  make_grid(area, MainWindow::kCardGrid);

  auto* history = ui::make<QTabWidget>(area, MainWindow::kHistoryTabs);
  const char* const grids[][2] = {{"表格_配置", "配置信息"},
                                  {"表格_附属", "附属资产"},
                                  {"表格_调拨", "调拨记录"},
                                  {"表格_维修", "维修记录"},
                                  {"表格_借出", "借出记录"}};
  for (const auto& g : grids) tab_page(history, make_grid(area, g[0]), QString::fromUtf8(g[1]));

  auto* nav_split = new SplitterBar(
      area, Qt::Vertical, [window](int o, int n) { drag_main_navigation_splitter(window, o, n); });
  nav_split->setObjectName(QString::fromUtf8(MainWindow::kNavigationSplitter));
  auto* card_split = new SplitterBar(
      area, Qt::Vertical, [window](int o, int n) { drag_main_card_splitter(window, o, n); });
  card_split->setObjectName(QString::fromUtf8(MainWindow::kCardSplitter));
  auto* detail_split = new SplitterBar(area, Qt::Horizontal, [window](int o, int n) {
    // The bar reports y within the area, while the geometry counts from the client top: 399
    // becomes 503. The other two bars report x and need no shift.
    drag_main_detail_splitter(window, o + kPaneAreaTop, n + kPaneAreaTop);
  });
  detail_split->setObjectName(QString::fromUtf8(MainWindow::kDetailSplitter));

  build_barcode_box(window, area);
  // Installed once the controls exist, because a resize ends in apply(), which needs them. The
  // apply() below gives the design positions until the first resize.
  area->installEventFilter(new AreaWatcher(window));
  apply(window, state);
}

void layout_main_window(QMainWindow* window) {
  PaneState* s = state_of(window);
  if (!s || s->laying_out) return;
  s->laying_out = true;
  // The area's lower edge is taken as the status bar's top: an area 596 high gives 104 + 596 =
  // 700.
  layout_main_panes(s->g, s->area->width(), kPaneAreaTop + s->area->height(), screen_width(window));
  apply(window, s);
  s->laying_out = false;
}

void toggle_asset_card_pane(QMainWindow* window) {
  PaneState* s = state_of(window);
  if (!s) return;
  toggle_card_pane(s->g, s->area->width());
  // The tick follows the geometry, however the toggle was started. setChecked() does not emit
  // triggered, so the menu command does not run a second time.
  if (QAction* item = main_menu_action(window, QStringLiteral("显示资产卡片")))
    item->setChecked(s->g.card_pane_shown);
  apply(window, s);
  // Comes after apply(), so the card is already laid out when it is refreshed; hiding it refreshes
  // nothing.
  if (s->g.card_pane_shown && card_refresh()) card_refresh()();
}

void drag_main_navigation_splitter(QMainWindow* window, int old_left, int new_left) {
  if (PaneState* s = state_of(window)) {
    drag_navigation_splitter(s->g, old_left, new_left);
    apply(window, s);  // a refused drag puts the bar back
  }
}

void drag_main_detail_splitter(QMainWindow* window, int old_top, int new_top) {
  if (PaneState* s = state_of(window)) {
    drag_detail_splitter(s->g, old_top, new_top);
    apply(window, s);
  }
}

void drag_main_card_splitter(QMainWindow* window, int old_left, int new_left) {
  if (PaneState* s = state_of(window)) {
    drag_card_splitter(s->g, old_left, new_left);
    apply(window, s);
  }
}

// The pointer leads into the live state: it shows later changes and is valid only while the window
// keeps its PaneState.
const MainPaneGeometry* main_pane_geometry(const QWidget* window) {
  const PaneState* s = state_of(window);
  return s ? &s->g : nullptr;
}
