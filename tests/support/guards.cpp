#include "support/guards.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"

namespace test_support {
namespace {

class RefusingPrompts : public ui::PromptService {
 public:
  ui::Answer message_box(const ui::MessageRequest& r, QWidget*) override {
    ADD_FAILURE() << "a message box was shown without ScriptedPrompts: \"" << r.text.toStdString()
                  << "\"";
    switch (r.buttons) {
      case ui::Buttons::Ok:
        return ui::Answer::Ok;
      case ui::Buttons::OkCancel:
        return ui::Answer::Cancel;
      case ui::Buttons::YesNo:
        return ui::Answer::No;
      case ui::Buttons::YesNoCancel:
        return ui::Answer::Cancel;
    }
    return ui::Answer::Cancel;
  }
  std::optional<QString> input_box(const ui::InputRequest& r, QWidget*) override {
    ADD_FAILURE() << "an input box was shown without ScriptedPrompts: \"" << r.prompt.toStdString()
                  << "\"";
    return std::nullopt;
  }
};

}  // namespace

void install_guards() {
  static RefusingPrompts refusing;
  ui::set_prompt_service(&refusing);
  ui::set_modal_hook([](QWidget* w) {
    ADD_FAILURE() << "modal window " << ui::window_kind(w).toStdString()
                  << " opened without a ModalScript";
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
  });
}

}  // namespace test_support
