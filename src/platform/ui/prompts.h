#pragma once
// Message boxes and input boxes go through one service so that tests can script the answers
// and read every text, title, icon and button set shown. The real service uses QMessageBox and
// QInputDialog with Chinese button texts.

#include <QString>

#include <optional>

class QWidget;

namespace ui {

enum class Icon { None, Information, Question, Warning, Error };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

// The caption of a box that passes no title of its own: the application's title.
QString default_caption();

struct MessageRequest {
  QString text;
  QString title;  // already resolved: never empty
  Buttons buttons = Buttons::Ok;
  Icon icon = Icon::None;
};

struct InputRequest {
  QString prompt;
  QString title;  // already resolved: never empty
  QString default_text;
};

class PromptService {
 public:
  virtual ~PromptService() = default;
  virtual Answer message_box(const MessageRequest& request, QWidget* parent) = 0;
  // nullopt for Cancel.
  virtual std::optional<QString> input_box(const InputRequest& request, QWidget* parent) = 0;
};

// Installs another service (tests); nullptr restores the real one. The caller keeps ownership.
void set_prompt_service(PromptService* service);
PromptService& prompt_service();

// An empty title shows default_caption(). The parent defaults to the active window.
Answer message_box(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                   const QString& title = QString(), QWidget* parent = nullptr);

// A single-line input box; nullopt when cancelled. An empty title shows default_caption().
std::optional<QString> input_box(const QString& prompt, const QString& title = QString(),
                                 const QString& default_text = QString(),
                                 QWidget* parent = nullptr);

}  // namespace ui
