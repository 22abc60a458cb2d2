/*
 * Answers prompts from one queue that mixes two kinds of step, message-box answers and typed
 * inputs, so the script must list them in the order the boxes appear. message_box() and
 * input_box() look at the front step, use it if its kind suits them, and log the box with the
 * answer given. The constructor remembers the service it replaces, so nested objects must be
 * destroyed in reverse order.
 */
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

namespace test_support {

QString answer_text(ui::Answer a) {
  switch (a) {
    case ui::Answer::Ok:
      return QStringLiteral("确定");
    case ui::Answer::Cancel:
      return QStringLiteral("取消");
    case ui::Answer::Yes:
      return QStringLiteral("是");
    case ui::Answer::No:
      return QStringLiteral("否");
  }
  return QString();
}

namespace {
// Tells whether a box with buttons b offers answer a: Yes fits YesNo and YesNoCancel, but not
// OkCancel.
bool fits(ui::Answer a, ui::Buttons b) {
  switch (b) {
    case ui::Buttons::Ok:
      return a == ui::Answer::Ok;
    case ui::Buttons::OkCancel:
      return a == ui::Answer::Ok || a == ui::Answer::Cancel;
    case ui::Buttons::YesNo:
      return a == ui::Answer::Yes || a == ui::Answer::No;
    case ui::Buttons::YesNoCancel:
      return a == ui::Answer::Yes || a == ui::Answer::No || a == ui::Answer::Cancel;
  }
  return false;
}
}  // namespace

ScriptedPrompts::ScriptedPrompts() : previous_(&ui::prompt_service()) {
  ui::set_prompt_service(this);
}

ScriptedPrompts::~ScriptedPrompts() {
  ui::set_prompt_service(previous_);
  EXPECT_TRUE(script_.empty()) << script_.size() << " scripted answer(s) were not used";
}

ScriptedPrompts& ScriptedPrompts::answer(ui::Answer a) {
  script_.emplace_back(a);
  return *this;
}

ScriptedPrompts& ScriptedPrompts::input(std::optional<QString> typed) {
  // The optional is stored whole, so nullopt is still an input step and not a message answer.
  script_.emplace_back(std::move(typed));
  return *this;
}

QStringList ScriptedPrompts::texts() const {
  QStringList out;
  for (const auto& s : shown_) out << s.text;
  return out;
}

ShownPrompt ScriptedPrompts::last() const {
  if (shown_.empty()) {
    ADD_FAILURE() << "no box was shown";
    return ShownPrompt{};
  }
  return shown_.back();
}

ui::Answer ScriptedPrompts::message_box(const ui::MessageRequest& r, QWidget*) {
  ShownPrompt p;
  p.text = r.text;
  p.title = r.title;
  p.icon = r.icon;
  p.buttons = r.buttons;
  ui::Answer a = ui::Answer::Ok;
  if (r.buttons != ui::Buttons::Ok) {
    // A YesNo box has no Cancel button, so No is the refusal there.
    const ui::Answer refuse = r.buttons == ui::Buttons::YesNo ? ui::Answer::No : ui::Answer::Cancel;
    // An input step at the front is not consumed here; it stays for the next input box, or the
    // destructor reports it as unused.
    if (script_.empty() || !std::holds_alternative<ui::Answer>(script_.front())) {
      ADD_FAILURE() << "no scripted answer for the box \"" << r.text.toStdString() << "\"";
      a = refuse;
    } else {
      a = std::get<ui::Answer>(script_.front());
      // Used up even if the check below rejects it, so a wrong answer does not carry over to the
      // next box.
      script_.pop_front();
      if (!fits(a, r.buttons)) {
        ADD_FAILURE() << "scripted answer " << answer_text(a).toStdString()
                      << " is not a button of the box \"" << r.text.toStdString() << "\"";
        a = refuse;
      }
    }
  }
  p.answer = answer_text(a);
  shown_.push_back(p);
  return a;
}

std::optional<QString> ScriptedPrompts::input_box(const ui::InputRequest& r, QWidget*) {
  ShownPrompt p;
  p.input = true;
  p.text = r.prompt;
  p.title = r.title;
  p.buttons = ui::Buttons::OkCancel;
  p.default_text = r.default_text;
  std::optional<QString> typed;
  if (script_.empty() || !std::holds_alternative<std::optional<QString>>(script_.front())) {
    ADD_FAILURE() << "no scripted input for the box \"" << r.prompt.toStdString() << "\"";
  } else {
    typed = std::get<std::optional<QString>>(script_.front());
    script_.pop_front();
  }
  // An empty typed text is logged as "" and a cancel as "取消"; the default text is logged on its
  // own and does not stand in for an answer.
  p.answer = typed ? *typed : answer_text(ui::Answer::Cancel);
  shown_.push_back(p);
  return typed;
}

}  // namespace test_support
