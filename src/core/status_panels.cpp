/*
 * Builds a status bar whose panels are labels and lets other code reach them by window, bar name
 * and index. Nothing keeps a pointer to a panel: the text and width functions look it up again by
 * object name on each call, so creation and lookup must form names the same way. A missing window,
 * bar or panel gives a null, false or empty result.
 */
#include "core/status_panels.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <algorithm>

namespace {
QString panel_name(const QString& bar, int index) {
  return bar + QStringLiteral("_面板") + QString::number(index);
}

// A panel whose width is a preference: the status bar gives it that width where the window is
// wide enough and less where it is not, so that the panels never make a window wider than
// the screen.
class PanelLabel : public QLabel {
 public:
  using QLabel::QLabel;
  // Negative means no preference, and both hints then fall back to the label's own.
  int preferred_width = -1;
  QSize sizeHint() const override {
    const QSize hint = QLabel::sizeHint();
    return preferred_width < 0 ? hint : QSize(preferred_width, hint.height());
  }
  // Zero width lets the layout squeeze the panel below its text.
  QSize minimumSizeHint() const override {
    const QSize hint = QLabel::minimumSizeHint();
    return preferred_width < 0 ? hint : QSize(0, hint.height());
  }
};
}  // namespace

QStatusBar* make_panel_status_bar(QWidget* window, const char* name, int panels) {
  auto* bar = new QStatusBar(window);
  bar->setObjectName(QString::fromUtf8(name));
  bar->setSizeGripEnabled(false);
  for (int i = 0; i < panels; ++i) {
    auto* label = new PanelLabel(bar);
    label->setObjectName(panel_name(bar->objectName(), i));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // The last panel takes the spare width: of three panels, index 2 gets stretch 1.
    bar->addWidget(label, i + 1 == panels ? 1 : 0);
  }
  if (auto* main = qobject_cast<QMainWindow*>(window)) main->setStatusBar(bar);
  return bar;
}

QLabel* status_panel(const QWidget* window, const char* bar_name, int index) {
  if (!window) return nullptr;
  const QString bar_text = QString::fromUtf8(bar_name);
  auto* bar = window->findChild<QStatusBar*>(bar_text);
  if (!bar) return nullptr;
  return bar->findChild<QLabel*>(panel_name(bar_text, index));
}

bool set_status_panel_text(const QWidget* window, const char* bar_name, int index,
                           const QString& text) {
  QLabel* panel = status_panel(window, bar_name, index);
  if (!panel) return false;
  panel->setText(text);
  return true;
}

QString status_panel_text(const QWidget* window, const char* bar_name, int index) {
  QLabel* panel = status_panel(window, bar_name, index);
  return panel ? panel->text() : QString();
}

bool set_status_panel_width(const QWidget* window, const char* bar_name, int index, int width) {
  // PanelLabel has no Q_OBJECT, so qobject_cast could not pick it out.
  auto* panel = dynamic_cast<PanelLabel*>(status_panel(window, bar_name, index));
  if (!panel) return false;
  // Clamped because a negative value would switch the preference off.
  panel->preferred_width = std::max(0, width);
  panel->setMaximumWidth(panel->preferred_width);
  // Changing the field alone does not tell the layout that the hint changed.
  panel->updateGeometry();
  return true;
}
