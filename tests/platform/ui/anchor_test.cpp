/*
 * Pins down how anchored child widgets stretch or move when their direct parent changes size. The
 * tests give parent and control a starting geometry, register the control, then resize the parent
 * and compare geometries. The expected numbers count from the distances to the parent's edges at
 * registration, so both sizes must be set before that call. Entries are counted per parent window.
 */
#include "platform/ui/anchor.h"

#include <gtest/gtest.h>
#include <QGroupBox>
#include <QWidget>

#include <memory>

namespace {

struct AnchorCase {
  const char* name;
  // Order: left, top, right, bottom. Both flags of an axis stretch the control, the far one alone
  // moves it (x = 500 - 90 - 300 = 110), and neither leaves it in place.
  int flags[4];
  QRect after_grow;    // window 400x300 -> 500x360
  // Sizes are expected to go negative rather than stop at zero: with both sides held, the width is
  // 60 - 10 - 90 = -40.
  QRect after_shrink;  // window -> 60x50
};

// Resize events reach a hidden widget only when it is shown, so the windows are shown.

// A control at (10,20) 300x200 in a 400x300 window: distances left 10, top 20, right 90,
// bottom 80.
const AnchorCase kCases[] = {
    {"fills its area", {1, 1, 1, 1}, QRect(10, 20, 400, 260), QRect(10, 20, -40, -50)},
    {"column on the left", {1, 1, 0, 1}, QRect(10, 20, 300, 260), QRect(10, 20, 300, -50)},
    {"bar at the top", {1, 1, 1, 0}, QRect(10, 20, 400, 200), QRect(10, 20, -40, 200)},
    {"bar at the bottom", {1, 0, 1, 1}, QRect(10, 80, 400, 200), QRect(10, -230, -40, 200)},
    {"bottom-right corner", {0, 0, 1, 1}, QRect(110, 80, 300, 200), QRect(-330, -230, 300, 200)},
    {"no anchor on either axis", {0, 1, 0, 0}, QRect(10, 20, 300, 200), QRect(10, 20, 300, 200)},
};

TEST(Anchor, ControlsFollowTheirParentByTheirFlags) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto window = std::make_unique<QWidget>();
    window->resize(400, 300);
    auto* control = new QWidget(window.get());
    control->setGeometry(10, 20, 300, 200);
    ui::anchor_control_to_parent(control, c.flags[0], c.flags[1], c.flags[2], c.flags[3]);
    window->show();
    window->resize(500, 360);
    EXPECT_EQ(control->geometry(), c.after_grow);
    // Every resize starts from the recorded values, not from the last result.
    window->resize(60, 50);
    EXPECT_EQ(control->geometry(), c.after_shrink);
    // Back at the starting size the starting geometry must return exactly, even after a negative
    // size.
    window->resize(400, 300);
    EXPECT_EQ(control->geometry(), QRect(10, 20, 300, 200));
  }
}

TEST(Anchor, TwoControlsOfOneWindowBothFollow) {
  QWidget window;
  window.resize(400, 300);
  auto* grid = new QWidget(&window);
  grid->setGeometry(0, 0, 400, 250);
  auto* button = new QWidget(&window);
  button->setGeometry(320, 260, 70, 30);
  ui::anchor_control_to_parent(grid, 1, 1, 1, 1);
  ui::anchor_control_to_parent(button, 0, 0, 1, 1);
  window.show();
  EXPECT_EQ(ui::anchored_control_count(&window), 2);
  // The grid keeps 50 below it, so its height becomes 400 - 50 = 350. The button keeps 10 to the
  // right, so x = 600 - 10 - 70 = 520.
  window.resize(600, 400);
  EXPECT_EQ(grid->geometry(), QRect(0, 0, 600, 350));
  EXPECT_EQ(button->geometry(), QRect(520, 360, 70, 30));
}

TEST(Anchor, ControlInAGroupBoxFollowsTheBoxNotTheWindow) {
  QWidget window;
  window.resize(400, 300);
  auto* box = new QGroupBox(&window);
  box->setGeometry(10, 10, 200, 100);
  auto* inner = new QWidget(box);
  inner->setGeometry(5, 20, 190, 75);
  ui::anchor_control_to_parent(inner, 1, 1, 1, 1);
  window.show();
  // The box itself is not anchored, so it keeps its size and the inner control has nothing to
  // follow.
  window.resize(800, 600);
  EXPECT_EQ(inner->geometry(), QRect(5, 20, 190, 75));
  // Inside the box the right and bottom distances are 5 each: 300 - 5 - 5 = 290 wide, 150 - 20 - 5
  // = 125 high.
  box->resize(300, 150);
  EXPECT_EQ(inner->geometry(), QRect(5, 20, 290, 125));
}

TEST(Anchor, EntriesOfADestroyedWindowAreDropped) {
  auto* window = new QWidget;
  window->resize(100, 100);
  auto* control = new QWidget(window);
  ui::anchor_control_to_parent(control, 1, 1, 1, 1);
  EXPECT_EQ(ui::anchored_control_count(window), 1);
  delete window;
  QWidget other;
  other.resize(100, 100);
  auto* c2 = new QWidget(&other);
  c2->setGeometry(0, 0, 50, 50);
  ui::anchor_control_to_parent(c2, 1, 1, 1, 1);
  other.show();
  // 50 stays free to the right and below, so 200 - 50 = 150 each way, with the first window's
  // entry playing no part.
  other.resize(200, 200);
  EXPECT_EQ(c2->geometry(), QRect(0, 0, 150, 150));
}

}  // namespace
