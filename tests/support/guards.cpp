/*
 * Puts failing defaults behind prompts, file dialogs and modal windows. Each one records a test
 * failure naming what was shown, then gives a declining answer so that the code under test can
 * carry on and return.
 */
#include "support/guards.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/ui/file_dialogs.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"

namespace test_support {
namespace {

class RefusingPrompts : public ui::PromptService {
 public:
  ui::Answer message_box(const ui::MessageRequest& r, QWidget*) override {
    ADD_FAILURE() << "a message box was shown without ScriptedPrompts: \"" << r.text.toStdString()
                  << "\"";
    // Picks the answer that commits to least among the buttons offered: No or Cancel where there
    // is one, and Ok only when it is the sole button.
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

class RefusingFileDialogs : public ui::FileDialogService {
 public:
  QStringList choose(const ui::FileDialogRequest& r, QWidget*) override {
    ADD_FAILURE() << "a file dialog was shown without ScriptedFileDialogs: \""
                  << r.title.toStdString() << "\"";
    return {};
  }
};

}  // namespace

void install_guards() {
  // Static because only the address is handed over, so the object has to outlive this function.
  static RefusingPrompts refusing;
  ui::set_prompt_service(&refusing);
  static RefusingFileDialogs refusing_files;
  ui::set_file_dialog_service(&refusing_files);
  ui::set_modal_hook([](QWidget* w) {
    ADD_FAILURE() << "modal window " << ui::window_kind(w).toStdString()
                  << " opened without a ModalScript";
    // Rejecting ends a dialog's modal loop, so the run goes on after the failure.
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
  });
}

}  // namespace test_support
