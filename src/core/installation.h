#pragma once
// Settings of the installation: the file gdzc.ini in the run directory, section [安装]. The
// program carries none of these values itself; the shipped file holds the defaults.

#include <QString>

struct InstallationSettings {
  QString database_password;       // 数据库密码
  QString organisation_name;       // 使用单位
  QString initial_admin_password;  // 管理员初始密码
  QString calculator_program;      // 计算器 (optional; else one found on PATH)
  // The folder standing for the handheld terminals (盘点机目录) and the one standing for drive
  // C: (C盘目录); relative to the run directory, empty meaning the run directory itself.
  QString terminal_device_root;
  QString drive_c_folder;
};

// <run dir>/gdzc.ini
QString installation_settings_path();

// Reads the file; a missing file or key gives an empty value.
InstallationSettings read_installation_settings(const QString& path);

// A folder setting as a path: relative ones (and an empty one) taken in the run directory.
QString installation_folder(const QString& setting);

// The settings read at start-up (the login's hint and the calculator use them too).
InstallationSettings& installation_settings();
