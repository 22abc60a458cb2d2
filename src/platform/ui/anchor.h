#pragma once
// Controls that follow the size of their parent. A window calls anchor_control_to_parent once
// per control after it has given the parent and the control their design geometry; from then on
// every resize of the parent moves or stretches the control so that its anchored edges keep
// their distances to the parent's edges.

class QWidget;

namespace ui {

// Records the control's distances to the four edges of its immediate parent (a window or a
// container such as a group box) and its size, both as they are now, and the four flags (zero
// off, anything else on). On each resize of the parent, from the recorded values:
//   left and right on: the width stretches (W - left - right); right only: the control moves
//   with the right edge keeping its width; right off: left and width stay.
//   top and bottom on: the height stretches; bottom only: it moves with the bottom edge;
//   bottom off: top and height stay.
// Negative sizes of a tiny parent are passed on as they come.
// A control without a parent is ignored.
void anchor_control_to_parent(QWidget* control, int anchor_left, int anchor_top, int anchor_right,
                              int anchor_bottom);

// Number of controls currently anchored to the parent (for tests).
int anchored_control_count(const QWidget* parent);

}  // namespace ui
