#pragma once
// A prompt service for tests: answers message and input boxes from a script, in order, and
// records every box shown. A box that offers a choice and has no scripted answer fails the test
// and is answered Cancel / No, so nothing waits for a person. Boxes with only an OK button are
// answered OK without using the script (they are still recorded).

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <variant>
#include <vector>

#include "platform/ui/prompts.h"

namespace test_support {

struct ShownPrompt {
  bool input = false;  // an input box; otherwise a message box
  QString text;        // message text or input prompt
  QString title;
  ui::Icon icon = ui::Icon::None;
  ui::Buttons buttons = ui::Buttons::Ok;
  QString default_text;  // input boxes
  QString answer;  // what the script answered: "确定", "取消", "是", "否" or the text typed
};

class ScriptedPrompts : public ui::PromptService {
 public:
  // Installs itself as the prompt service; the destructor restores the previous one and fails the
  // test when scripted answers were left unused.
  ScriptedPrompts();
  ~ScriptedPrompts() override;
  ScriptedPrompts(const ScriptedPrompts&) = delete;
  ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

  // The answer to the next message box that offers a choice.
  ScriptedPrompts& answer(ui::Answer a);
  // The answer to the next input box: a text for OK, nullopt for Cancel.
  ScriptedPrompts& input(std::optional<QString> typed);

  const std::vector<ShownPrompt>& shown() const { return shown_; }
  QStringList texts() const;
  // The last box shown; fails the test when none was.
  ShownPrompt last() const;
  size_t pending() const { return script_.size(); }

  ui::Answer message_box(const ui::MessageRequest& request, QWidget* parent) override;
  std::optional<QString> input_box(const ui::InputRequest& request, QWidget* parent) override;

 private:
  using Step = std::variant<ui::Answer, std::optional<QString>>;
  std::deque<Step> script_;
  std::vector<ShownPrompt> shown_;
  ui::PromptService* previous_;
};

QString answer_text(ui::Answer a);

}  // namespace test_support
