#pragma once
// The register's main window with the movement commands, the list loaded with every asset.

#include <QString>
#include <QStringList>

#include "support/main_window_fixture.h"

namespace movements_test {

class MovementsTest : public test_support::MainWindowTest {
 protected:
  void SetUp() override;
  // Makes the asset of that number the main list's current row.
  void select_asset(const QString& number);
  // An active asset with that number and quantity, in 办公室 used by 张三.
  void add_asset(const QString& number, double quantity);
  // An open loan of the asset (returned when `returned`).
  void add_loan(const QString& number, int quantity, bool returned = false);
  QString usage_of(const QString& number);
  // Selects the asset, runs `change` on the database behind the loaded list, then the command,
  // which must open no window; the texts of the boxes it showed.
  QStringList refusals_of(const QString& command, const QString& number, const QString& change);
};

}  // namespace movements_test
