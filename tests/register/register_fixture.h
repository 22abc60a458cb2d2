#pragma once
// A main window with the register's parts on a fresh database of the current layout (the
// shared fixture's tables and rows, the shipped list template stored), in a temporary run
// folder. The window is not shown; its list, trees and panes are there to drive.

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "core/main_window.h"

namespace register_test {

class RegisterTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString path(const QString& relative) const { return QDir(dir_.path()).filePath(relative); }
  QString database() const { return path(QStringLiteral("data/gdzc.mdb")); }
  MainWindow* window() const { return window_.get(); }

  // Runs statements on the program's connection; fails the test when one is refused.
  void exec(const QStringList& statements);
  // Rows of a query read through a second connection, each "a|b|c".
  QStringList rows(const QString& sql);
  // Replaces the stored list template's text ("" removes the row).
  void store_list_template(const QString& text);
  QString shipped_list_template() const;

 private:
  QTemporaryDir dir_;
  MainWindowHooks saved_hooks_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace register_test
