/*
 * Reads the installation's ini file into a plain struct and resolves its folder settings against
 * the run directory. Reading does not touch the shared installation_settings(), whose values stay
 * empty until a caller assigns the result to it.
 */
#include "core/installation.h"

#include <QDir>

#include "platform/text/ini.h"
#include "platform/ui/run_directory.h"

QString installation_settings_path() {
  return ui::run_path(QStringLiteral("gdzc.ini"));
}

InstallationSettings read_installation_settings(const QString& path) {
  const text::IniFile ini(path);
  const QString section = QStringLiteral("安装");
  InstallationSettings s;
  s.database_password = ini.value(section, QStringLiteral("数据库密码"));
  s.organisation_name = ini.value(section, QStringLiteral("使用单位"));
  s.initial_admin_password = ini.value(section, QStringLiteral("管理员初始密码"));
  s.calculator_program = ini.value(section, QStringLiteral("计算器"));
  s.terminal_device_root = ini.value(section, QStringLiteral("盘点机目录"));
  s.drive_c_folder = ini.value(section, QStringLiteral("C盘目录"));
  return s;
}

QString installation_folder(const QString& setting) {
  const QString value = setting.trimmed();
  if (value.isEmpty()) return QDir::cleanPath(ui::run_directory());
  // An absolute value passes through and is only tidied; "a/../b" becomes b in the run directory.
  return QDir::cleanPath(QDir(ui::run_directory()).absoluteFilePath(value));
}

InstallationSettings& installation_settings() {
  static InstallationSettings settings;
  return settings;
}
