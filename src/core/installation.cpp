#include "core/installation.h"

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
  return s;
}

InstallationSettings& installation_settings() {
  static InstallationSettings settings;
  return settings;
}
