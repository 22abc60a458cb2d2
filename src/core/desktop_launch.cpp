/*
 * Opens the user guide and the calculator through the two replaceable actions in
 * desktop_launcher(), and shows a message when nothing suitable is found or the start is refused.
 */
#include "core/desktop_launch.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "core/installation.h"
#include "platform/ui/prompts.h"
#include "platform/ui/run_directory.h"

DesktopLauncher& desktop_launcher() {
  // One instance for the whole program, returned by reference, so an action assigned to it stays
  // in force for later calls.
  static DesktopLauncher launcher{[](const QUrl& url) { return QDesktopServices::openUrl(url); },
                                  [](const QString& program, const QStringList& args) {
                                    return QProcess::startDetached(program, args);
                                  }};
  return launcher;
}

QString user_guide_path() {
  return ui::run_path(QStringLiteral("固定资产管理系统用户手册.html"));
}

void open_user_guide() {
  const QString path = user_guide_path();
  if (!desktop_launcher().open_url(QUrl::fromLocalFile(path))) {
    ui::message_box(QStringLiteral("无法打开用户手册：") + path, ui::Buttons::Ok, ui::Icon::Warning,
                    QStringLiteral("信息提示"));
  }
}

QString find_calculator_program(const QString& setting) {
  // A setting that is filled in is final: if it names no executable the result is "", and the
  // usual calculators below are not tried. A setting of blanks counts as empty.
  const QString wanted = setting.trimmed();
  if (!wanted.isEmpty()) {
    const QFileInfo info(wanted);
    if (info.isAbsolute()) return info.isExecutable() ? info.absoluteFilePath() : QString();
    return QStandardPaths::findExecutable(wanted);
  }
  // The order is the preference: with kcalc and xcalc both installed, kcalc is taken.
  for (const char* name : {"gnome-calculator", "kcalc", "galculator", "xcalc"}) {
    const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!found.isEmpty()) return found;
  }
  return QString();
}

void open_calculator() {
  const QString program = find_calculator_program(installation_settings().calculator_program);
  if (program.isEmpty()) {
    ui::message_box(QStringLiteral("没有找到计算器程序。"), ui::Buttons::Ok, ui::Icon::Information,
                    QStringLiteral("信息提示"));
    return;
  }
  if (!desktop_launcher().start_detached(program, {})) {
    ui::message_box(QStringLiteral("计算器启动失败：") + program, ui::Buttons::Ok,
                    ui::Icon::Warning, QStringLiteral("信息提示"));
  }
}
