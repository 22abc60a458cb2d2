#pragma once
// Window controls are built in code; every control carries its Chinese object name
// ("编辑框_使用部门") so that handlers and tests find it by that name.

#include <QObject>
#include <QString>

namespace ui {

// A new child control of the given type with its object name.
template <class T, class P>
T* make(P* parent, const char* name) {
  T* w = new T(parent);
  w->setObjectName(QString::fromUtf8(name));
  return w;
}

// The same with a caption: setText for buttons, labels and line edits, setTitle for group
// boxes, setWindowTitle otherwise.
template <class T, class P>
T* make(P* parent, const char* name, const QString& caption) {
  T* w = make<T>(parent, name);
  if constexpr (requires { w->setText(caption); }) {
    w->setText(caption);
  } else if constexpr (requires { w->setTitle(caption); }) {
    w->setTitle(caption);
  } else {
    w->setWindowTitle(caption);
  }
  return w;
}

// The control of that type and object name anywhere inside the window; nullptr when none.
template <class T>
T* control(const QObject* window, const char* name) {
  if (!window) return nullptr;
  return window->findChild<T*>(QString::fromUtf8(name));
}

}  // namespace ui
