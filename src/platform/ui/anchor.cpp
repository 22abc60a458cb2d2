/*
 * Keeps anchored controls in place as their parent changes size. anchor_control_to_parent takes
 * down a control's distances and size once; a single event filter, shared through anchoring(),
 * later recomputes the geometry from those figures at each Resize of the parent. As an anchored
 * edge is worked out from the recorded figures and not from the previous result, a parent that
 * shrinks and grows back gets its layout back.
 */
#include "platform/ui/anchor.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace ui {
namespace {

struct AnchoredControl {
  QPointer<QWidget> parent;
  QPointer<QWidget> control;
  int left = 0, top = 0, right = 0, bottom = 0;
  int width = 0, height = 0;
  bool anchor_left = false, anchor_top = false, anchor_right = false, anchor_bottom = false;
};

// One filter for all anchored parents; each parent is watched once, however many of its
// controls are anchored.
class Anchoring : public QObject {
 public:
  void add(const AnchoredControl& entry) {
    QWidget* parent = entry.parent;
    if (std::none_of(entries_.begin(), entries_.end(),
                     [parent](const AnchoredControl& e) { return e.parent == parent; })) {
      parent->installEventFilter(this);
      // Qt clears QPointers before it emits destroyed, so drop_dead already finds this parent's
      // entries null.
      connect(parent, &QObject::destroyed, this, [this](QObject*) { drop_dead(); });
    }
    entries_.push_back(entry);
  }

  int count(const QWidget* parent) const {
    return static_cast<int>(std::count_if(
        entries_.begin(), entries_.end(),
        [parent](const AnchoredControl& e) { return e.parent == parent && e.control; }));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) relayout(static_cast<QWidget*>(watched));
    return false;  // the parent handles its resize as usual
  }

 private:
  // Example: a control at x 10, 100 wide, in a parent 400 wide has right = 290. When the parent
  // grows to 500, left and right together give width 500 - 10 - 290 = 200; right alone gives x 500
  // - 100 - 290 = 110.
  void relayout(QWidget* parent) {
    const int w = parent->width();
    const int h = parent->height();
    for (const AnchoredControl& e : entries_) {
      if (e.parent != parent || !e.control) continue;
      // Starting from the present geometry leaves an axis without a right or bottom anchor
      // wherever the program has since put the control.
      int left = e.control->x();
      int top = e.control->y();
      int width = e.control->width();
      int height = e.control->height();
      if (e.anchor_right) {
        if (e.anchor_left) {
          left = e.left;
          width = w - e.left - e.right;
        } else {
          left = w - e.width - e.right;
          width = e.width;
        }
      }
      if (e.anchor_bottom) {
        if (e.anchor_top) {
          top = e.top;
          height = h - e.top - e.bottom;
        } else {
          top = h - e.height - e.bottom;
          height = e.height;
        }
      }
      // This may resize a control that is itself an anchored parent and so re-enter relayout; the
      // loop stays valid because relayout only reads entries_.
      e.control->setGeometry(left, top, width, height);
    }
  }

  // Also sweeps out controls that died before their parent; until then relayout and count skip
  // them.
  void drop_dead() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const AnchoredControl& e) { return !e.parent || !e.control; }),
                   entries_.end());
  }

  std::vector<AnchoredControl> entries_;
};

Anchoring& anchoring() {
  static Anchoring* a = new Anchoring;  // lives for the run
  return *a;
}

}  // namespace

void anchor_control_to_parent(QWidget* control, int anchor_left, int anchor_top, int anchor_right,
                              int anchor_bottom) {
  if (!control || !control->parentWidget()) return;
  QWidget* parent = control->parentWidget();
  const QRect g = control->geometry();
  AnchoredControl e;
  e.parent = parent;
  e.control = control;
  e.left = g.x();
  e.top = g.y();
  e.right = parent->width() - (g.x() + g.width());
  e.bottom = parent->height() - (g.y() + g.height());
  e.width = g.width();
  e.height = g.height();
  e.anchor_left = anchor_left != 0;
  e.anchor_top = anchor_top != 0;
  e.anchor_right = anchor_right != 0;
  e.anchor_bottom = anchor_bottom != 0;
  anchoring().add(e);
}

int anchored_control_count(const QWidget* parent) {
  return anchoring().count(parent);
}

}  // namespace ui
