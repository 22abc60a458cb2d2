#pragma once
// The main window with the core's own parts, started on a fresh installation's database and
// logged in as 管理员; the list and tree reloads recorded by the start-up harness.

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

#include "core/core_fixture.h"
#include "core/main_window.h"

namespace test_support {
class ModalScript;
}

namespace core_test {

class SystemWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  MainWindow* window() const { return window_.get(); }
  db::Connection& connection();
  // Runs statements on the program's connection; fails the test when one is refused.
  void exec(const QStringList& statements);
  // Rows of a query read through a second connection, each "a|b|c".
  QStringList rows(const QString& sql) const;
  // Runs the command of a menu item as choosing it does.
  void choose(const QString& caption);
  // The reloads recorded since the start-up ("list:<sql>", "trees").
  QStringList& reloads() { return harness.calls; }

  RunFolder run;
  StartupHarness harness;

 private:
  std::unique_ptr<MainWindow> window_;
};

// The next modal window must be the notice popup; its text goes to *text.
void expect_notice(test_support::ModalScript& modal, QString* text);

}  // namespace core_test
