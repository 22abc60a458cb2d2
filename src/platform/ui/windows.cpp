#include "platform/ui/windows.h"

#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <vector>

namespace ui {
namespace {

const char kTagProperty[] = "tag";

// Watches registered windows: a window is open from the moment it is shown until it is hidden,
// closed or destroyed. Hide and show events that the window system sends when a window is
// minimised or restored change nothing.
class Registry : public QObject {
 public:
  void watch(QWidget* w) {
    if (!watched_.contains(w)) {
      watched_.insert(w);
      w->installEventFilter(this);
      connect(w, &QObject::destroyed, this, [this, w](QObject*) {
        watched_.remove(w);
        drop(w);
      });
    }
    if (w->isVisible()) add(w);
  }

  QList<QWidget*> open() const {
    QList<QWidget*> out;
    for (const auto& p : open_)
      if (p) out << p.data();
    return out;
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = static_cast<QWidget*>(o);
    switch (e->type()) {
      case QEvent::Show:
        if (!e->spontaneous()) add(w);
        break;
      case QEvent::Hide:
        if (!e->spontaneous()) drop(w);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void add(QWidget* w) {
    for (const auto& p : open_)
      if (p == w) return;
    open_.push_back(w);
  }
  void drop(QWidget* w) {
    open_.erase(std::remove_if(open_.begin(), open_.end(),
                               [w](const QPointer<QWidget>& p) { return !p || p == w; }),
                open_.end());
  }

  QSet<QWidget*> watched_;
  std::vector<QPointer<QWidget>> open_;
};

Registry& registry() {
  static Registry* r = new Registry;  // lives for the run; windows may outlive static destructors
  return *r;
}

ModalHook g_modal_hook;

}  // namespace

int open_modal(QDialog* dialog) {
  if (!dialog) return QDialog::Rejected;
  registry().watch(dialog);
  if (g_modal_hook) {
    // Runs once the dialog's own loop has started, so the window is shown and modal.
    QPointer<QDialog> d(dialog);
    QTimer::singleShot(0, dialog, [d] {
      if (d && d->isVisible() && g_modal_hook) {
        ModalHook hook = g_modal_hook;  // the hook may replace itself
        hook(d.data());
      }
    });
  }
  return dialog->exec();
}

void open_modeless(QWidget* window) {
  if (!window) return;
  registry().watch(window);
  window->show();
  window->raise();
  window->activateWindow();
}

ModalHook set_modal_hook(ModalHook hook) {
  ModalHook old = std::move(g_modal_hook);
  g_modal_hook = std::move(hook);
  return old;
}

void register_window(QWidget* window) {
  if (window) registry().watch(window);
}

QString window_kind(const QWidget* window) {
  return window ? QString::fromLatin1(window->metaObject()->className()) : QString();
}

bool is_window_open(const char* kind) {
  return find_window(kind) != nullptr;
}

QWidget* find_window(const char* kind) {
  const QList<QWidget*> open = registry().open();
  for (auto it = open.crbegin(); it != open.crend(); ++it)
    if (qstrcmp((*it)->metaObject()->className(), kind) == 0) return *it;
  return nullptr;
}

QList<QWidget*> open_windows() {
  return registry().open();
}

QString tag(const QWidget* window) {
  return window ? window->property(kTagProperty).toString() : QString();
}

void set_tag(QWidget* window, const QString& value) {
  if (window) window->setProperty(kTagProperty, value);
}

}  // namespace ui
