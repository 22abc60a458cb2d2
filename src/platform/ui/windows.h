#pragma once
// Opening windows, the registry of open windows, and window tags.
//
// Every window is opened through open_modal or open_modeless, so that the registry knows it and
// tests can act on a modal window while its loop runs (set_modal_hook). A window's kind is its
// class name as moc gives it (metaObject()->className()), so each window class needs Q_OBJECT.

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QDialog;

namespace ui {

// Shows the dialog modally and returns its result (QDialog::Accepted / Rejected or done(n)).
int open_modal(QDialog* dialog);
// Shows the window without blocking, raises and activates it.
void open_modeless(QWidget* window);

// Called once each modal window is shown, from inside its event loop. Tests use it to drive the
// window and close it; an empty function removes the hook. Returns the previous hook.
using ModalHook = std::function<void(QWidget*)>;
ModalHook set_modal_hook(ModalHook hook);

// Registers a window shown some other way (the main window). It counts as open while shown;
// it drops out when hidden, closed or destroyed, and comes back when shown again.
void register_window(QWidget* window);

// Kind of a window: its class name.
QString window_kind(const QWidget* window);
bool is_window_open(const char* kind);
// The window of that kind opened last, nullptr when none is open.
QWidget* find_window(const char* kind);
template <class T>
T* find_window() {
  return qobject_cast<T*>(find_window(T::staticMetaObject.className()));
}
// Open windows in the order they were opened.
QList<QWidget*> open_windows();

// The window's tag: a text through which callers hand parameters and results.
QString tag(const QWidget* window);
void set_tag(QWidget* window, const QString& value);

}  // namespace ui
