/*
 * Writes two folder settings into a run folder's ini file, reads them back and checks which path
 * installation_folder makes of each.
 */
#include "core/installation.h"

#include <QDir>

#include <gtest/gtest.h>

#include "platform/text/ini.h"
#include "support/run_folder.h"

namespace {

TEST(InstallationSettings, TheTerminalFoldersAreTakenInTheRunFolder) {
  test_support::RunFolder run;
  const QString ini = run.path(QStringLiteral("gdzc.ini"));
  ASSERT_TRUE(text::ini_write(ini, QStringLiteral("安装"), QStringLiteral("盘点机目录"),
                              QStringLiteral("终端")));
  ASSERT_TRUE(text::ini_write(ini, QStringLiteral("安装"), QStringLiteral("C盘目录"),
                              QStringLiteral("/tmp/本机C")));
  const InstallationSettings s = read_installation_settings(ini);
  EXPECT_EQ(s.terminal_device_root, QStringLiteral("终端"));
  // A relative name is resolved against the run folder, an absolute path is kept as it is, and a
  // blank one gives the run folder itself.
  EXPECT_EQ(installation_folder(s.terminal_device_root), run.path(QStringLiteral("终端")));
  EXPECT_EQ(installation_folder(s.drive_c_folder), QStringLiteral("/tmp/本机C"));
  EXPECT_EQ(installation_folder(QStringLiteral("  ")), QDir::cleanPath(run.path(QString())));
}

}  // namespace
