#pragma once
// The run-time error report: every failure that escapes a window handler reaches one callback,
// which shows the code and the text and lets the program go on.

#include <QApplication>
#include <QString>

#include <functional>
#include <stdexcept>

// An error with the code that the report shows.
class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(const QString& code, const QString& message)
      : std::runtime_error(message.toStdString()), code_(code), message_(message) {}
  const QString& code() const { return code_; }
  const QString& message() const { return message_; }

 private:
  QString code_;
  QString message_;
};

using RuntimeErrorCallback = std::function<bool(const QString& code, const QString& message)>;

// Installs the callback; an empty one puts report_runtime_error back, which is also the one in
// place before any is installed.
void set_runtime_error_callback(RuntimeErrorCallback callback);

// Hands an error to the callback; false when it did not handle it.
bool raise_runtime_error(const QString& code_text, const QString& message_text);

// The callback that the start-up installs: shows the message and counts the error as handled.
bool report_runtime_error(const QString& code_text, const QString& message_text);

// "错误代码：" + code + ",错误信息：" + message, information icon, OK, titled "警告：".
void show_runtime_error_message(const QString& code_text, const QString& message_text);

// Runs one handler; an exception that escapes it goes to the callback and counts as handled.
bool run_guarded(const std::function<bool()>& handler);

// The application object of the program: an exception that escapes an event handler is
// reported through the callback instead of ending the program.
class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};
