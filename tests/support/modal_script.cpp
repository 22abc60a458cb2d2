/*
 * Keeps a queue of actions that the hook set in the constructor hands out one per modal window,
 * first in, first out. The hook captures this object, so the destructor puts the previous hook
 * back before it checks the queue.
 */
#include "support/modal_script.h"

#include <QDialog>
#include <QPointer>

#include <gtest/gtest.h>

namespace test_support {

ModalScript::ModalScript() {
  previous_ = ui::set_modal_hook([this](QWidget* w) { run(w); });
}

ModalScript::~ModalScript() {
  ui::set_modal_hook(std::move(previous_));
  EXPECT_TRUE(actions_.empty()) << actions_.size() << " scripted modal action(s) were not used";
}

ModalScript& ModalScript::then(std::function<void(QWidget*)> action) {
  actions_.push_back(std::move(action));
  return *this;
}

void ModalScript::fail_kind(QWidget* w, const char* expected) {
  ADD_FAILURE() << "modal window " << ui::window_kind(w).toStdString() << " opened, expected "
                << expected;
}

void ModalScript::run(QWidget* w) {
  kinds_ << ui::window_kind(w);
  // The action may delete the window (a window that deletes itself on close).
  QPointer<QDialog> dialog = qobject_cast<QDialog*>(w);
  if (actions_.empty()) {
    ADD_FAILURE() << "no scripted action for the modal window " << ui::window_kind(w).toStdString()
                  << " \"" << w->windowTitle().toStdString() << "\"";
  } else {
    // Taken off the queue before it runs, so a window opened from inside the action gets the next
    // one.
    auto action = std::move(actions_.front());
    actions_.pop_front();
    // Read before the action, since w may be gone afterwards.
    const QString kind = ui::window_kind(w);
    action(w);
    if (!dialog || !dialog->isVisible()) return;
    ADD_FAILURE() << "the scripted action left the modal window " << kind.toStdString() << " open";
  }
  if (dialog) dialog->reject();
}

}  // namespace test_support
