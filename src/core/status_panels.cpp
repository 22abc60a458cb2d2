#include "core/status_panels.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace {
QString panel_name(const QString& bar, int index) {
  return bar + QStringLiteral("_面板") + QString::number(index);
}
}  // namespace

QStatusBar* make_panel_status_bar(QWidget* window, const char* name, int panels) {
  auto* bar = new QStatusBar(window);
  bar->setObjectName(QString::fromUtf8(name));
  bar->setSizeGripEnabled(false);
  for (int i = 0; i < panels; ++i) {
    auto* label = new QLabel(bar);
    label->setObjectName(panel_name(bar->objectName(), i));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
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
