#pragma once
// Starting programs of the desktop: the user guide with its associated program and the
// calculator. Tests replace the two actions so that nothing is started.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

struct DesktopLauncher {
  std::function<bool(const QUrl&)> open_url;
  // A fixed program path and its arguments; no shell is involved.
  std::function<bool(const QString& program, const QStringList& arguments)> start_detached;
};

DesktopLauncher& desktop_launcher();

// <run dir>/固定资产管理系统用户手册.html
QString user_guide_path();
void open_user_guide();

// The calculator to start: the installation's 计算器 setting (a path, or a name looked up on
// PATH), else the first of the usual desktop calculators found on PATH; "" when none.
QString find_calculator_program(const QString& setting);
void open_calculator();
