#pragma once
// Drives modal windows in tests. Each window opened through ui::open_modal while a ModalScript
// lives runs the next scripted action from inside its own event loop; the action must close the
// window (accept, reject, a click on a closing button). A modal window with no action left, or
// one that an action leaves open, fails the test and is rejected, so nothing waits for a person.
//
//   test_support::ModalScript modal;
//   modal.on<LoginWindow>([](LoginWindow* w) {
//     QTest::keyClicks(ui::control<QLineEdit>(w, "编辑框_用户名"), "admin");
//     QTest::mouseClick(ui::control<QPushButton>(w, "按钮_确定"), Qt::LeftButton);
//   });
//   ui::open_modal(new LoginWindow);

#include <QStringList>
#include <QWidget>

#include <deque>
#include <functional>

#include "platform/ui/windows.h"

namespace test_support {

class ModalScript {
 public:
  ModalScript();
  // Restores the previous hook; fails the test when actions were left unused.
  ~ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  // The action for the next modal window, whatever its kind.
  ModalScript& then(std::function<void(QWidget*)> action);

  // The action for the next modal window, which must be of class T.
  template <class T, class F>
  ModalScript& on(F action) {
    return then([action](QWidget* w) {
      T* t = qobject_cast<T*>(w);
      if (!t) {
        fail_kind(w, T::staticMetaObject.className());
        return;
      }
      action(t);
    });
  }

  // Kinds of the modal windows opened so far, in order.
  const QStringList& kinds_shown() const { return kinds_; }
  size_t pending() const { return actions_.size(); }

 private:
  static void fail_kind(QWidget* w, const char* expected);
  void run(QWidget* w);

  std::deque<std::function<void(QWidget*)>> actions_;
  QStringList kinds_;
  ui::ModalHook previous_;
};

}  // namespace test_support
