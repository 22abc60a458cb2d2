#pragma once
// A main window with the parts of the layers up to the register (its list, trees and panes) on
// a fresh database of the current layout (tests/fixtures/full_layout.sql), every shipped
// template stored, in a temporary run folder, logged in as 管理员. The window is not shown; it
// is there to drive. A higher subsystem's fixture derives from it and adds its own parts.

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

#include "core/main_window.h"
#include "support/run_folder.h"

namespace test_support {

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Installs the parts that plug into the main window before it exists: the core's, the
  // reporting's and the register's. A fixture of a higher layer adds its own after these.
  virtual void install_parts();

  QString path(const QString& relative) const { return run_.path(relative); }
  QString database() const { return run_.database(); }
  MainWindow* window() const { return window_.get(); }

  // Runs statements on the program's connection; fails the test when one is refused.
  void exec(const QStringList& statements);
  // Rows of a query read through a second connection, each "a|b|c".
  QStringList rows(const QString& sql);
  // Replaces the stored list template's text ("" removes the row).
  void store_list_template(const QString& text);
  QString shipped_list_template() const;

 private:
  RunFolder run_;
  MainWindowHooks saved_hooks_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace test_support
