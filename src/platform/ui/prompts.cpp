/*
 * Shows message boxes and input boxes through a replaceable service. The free functions
 * message_box and input_box fill in a missing title and parent, pack the rest into a request and
 * hand it to prompt_service(), which is the installed service or else the Qt one. Both calls block
 * in the Qt service until the user has answered. The installed service is a plain global pointer
 * that is not owned here, so it must outlive its use or be reset with nullptr.
 */
#include "platform/ui/prompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPushButton>

namespace ui {
namespace {

class QtPromptService : public PromptService {
 public:
  Answer message_box(const MessageRequest& r, QWidget* parent) override {
    QMessageBox box(parent);
    box.setWindowTitle(r.title);
    box.setText(r.text);
    switch (r.icon) {
      case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
      case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
      case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
      case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
      case Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    // Buttons a set does not have stay null, and the code after the switch tells the sets apart by
    // that.
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    QPushButton* third = nullptr;
    // These defaults serve Ok and OkCancel; the sets with 是 and 否 replace them.
    Answer first_answer = Answer::Ok, second_answer = Answer::Cancel;
    switch (r.buttons) {
      case Buttons::Ok:
        first = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        // Lets Esc close a box with one button, which then answers Ok.
        box.setEscapeButton(first);
        break;
      case Buttons::OkCancel:
        first = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        second = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        break;
      case Buttons::YesNo:
        first = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
        second = box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
        first_answer = Answer::Yes;
        second_answer = Answer::No;
        break;
      case Buttons::YesNoCancel:
        first = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
        second = box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
        third = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        first_answer = Answer::Yes;
        second_answer = Answer::No;
        break;
    }
    box.setDefaultButton(first);
    // A short text makes a narrow box, whose title bar would shorten the title ("信··· 示"):
    // leave room for the title beside the window manager's buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
      // Takes the title's width in the dialog's font plus 160 pixels for the title bar's buttons.
      // The spacer has no height of its own and goes into a new last row across all columns.
      const int title = box.fontMetrics().horizontalAdvance(r.title) + 160;
      grid->addItem(new QSpacerItem(title, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                    grid->rowCount(), 0, 1, grid->columnCount());
    }
    // With three buttons, Esc and the title bar are 取消, never 否.
    if (third)
      box.setEscapeButton(third);
    else if (second)
      box.setEscapeButton(second);
    box.exec();
    // The button is compared by pointer, because exec() returns no standard button code for
    // buttons added this way.
    if (box.clickedButton() == first) return first_answer;
    // With three buttons, whatever is neither the first nor the second counts as Cancel.
    if (third) return box.clickedButton() == second ? second_answer : Answer::Cancel;
    // Closing the box by its title bar counts as its escape button.
    return second ? second_answer : first_answer;
  }

  std::optional<QString> input_box(const InputRequest& r, QWidget* parent) override {
    QInputDialog dlg(parent);
    dlg.setInputMode(QInputDialog::TextInput);
    dlg.setWindowTitle(r.title);
    dlg.setLabelText(r.prompt);
    dlg.setTextValue(r.default_text);
    dlg.setTextEchoMode(QLineEdit::Normal);
    dlg.setOkButtonText(QStringLiteral("确定"));
    dlg.setCancelButtonText(QStringLiteral("取消"));
    // Cancelling gives nullopt, while 确定 on an empty line gives an empty string; callers can tell
    // the two apart.
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.textValue();
  }
};

QtPromptService& real_service() {
  // Built on first use and kept until the program ends, so the reference stays valid.
  static QtPromptService s;
  return s;
}

PromptService* g_service = nullptr;

// Without a parent the active window owns the box; when no window is active this is null and the
// box has no parent.
QWidget* owner(QWidget* parent) {
  return parent ? parent : QApplication::activeWindow();
}

// Keeps the rule that a request's title is already resolved, so a service need not deal with an
// empty one.
QString caption(const QString& title) {
  return title.isEmpty() ? default_caption() : title;
}

}  // namespace

QString default_caption() {
  return QStringLiteral("固定资产管理系统");
}

void set_prompt_service(PromptService* service) {
  g_service = service;
}

// Looked up afresh on every call, so a service set between two boxes takes effect for the second.
PromptService& prompt_service() {
  return g_service ? *g_service : real_service();
}

Answer message_box(const QString& text, Buttons buttons, Icon icon, const QString& title,
                   QWidget* parent) {
  return prompt_service().message_box(MessageRequest{text, caption(title), buttons, icon},
                                      owner(parent));
}

std::optional<QString> input_box(const QString& prompt, const QString& title,
                                 const QString& default_text, QWidget* parent) {
  return prompt_service().input_box(InputRequest{prompt, caption(title), default_text},
                                    owner(parent));
}

}  // namespace ui
