#include "core/runtime_error.h"

#include "platform/ui/prompts.h"

namespace {
// The report itself until the start-up registers it (or a test its own): a failure met before
// then must not pass unseen either.
RuntimeErrorCallback& callback() {
  static RuntimeErrorCallback cb = report_runtime_error;
  return cb;
}
}  // namespace

void set_runtime_error_callback(RuntimeErrorCallback cb) {
  callback() = cb ? std::move(cb) : RuntimeErrorCallback(report_runtime_error);
}

bool raise_runtime_error(const QString& code_text, const QString& message_text) {
  return callback()(code_text, message_text);
}

bool report_runtime_error(const QString& code_text, const QString& message_text) {
  // Copies, so that the report does not depend on where the texts came from.
  const QString code = code_text;
  const QString message = message_text;
  show_runtime_error_message(code, message);
  return true;
}

void show_runtime_error_message(const QString& code_text, const QString& message_text) {
  ui::message_box(
      QStringLiteral("错误代码：") + code_text + QStringLiteral(",错误信息：") + message_text,
      ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("警告："));
}

bool run_guarded(const std::function<bool()>& handler) {
  try {
    return handler();
  } catch (const RuntimeError& e) {
    raise_runtime_error(e.code(), e.message());
  } catch (const std::exception& e) {
    raise_runtime_error(QStringLiteral("-1"), QString::fromLocal8Bit(e.what()));
  } catch (...) {
    raise_runtime_error(QStringLiteral("-1"), QString());
  }
  return true;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  return run_guarded([&] { return QApplication::notify(receiver, event); });
}
