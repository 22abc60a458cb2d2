#pragma once
// The register's main window with the reference data's commands, the base-data right given,
// and the stand-ins of the higher folders' windows the pickers write into.

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

#include "support/main_window_fixture.h"

#include "register/asset_card_window.h"

namespace reference_test {

class ReferenceTest : public test_support::MainWindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  void install_parts() override;

  // An asset card in mode 增加, open (shown, so that the pickers find it).
  AssetCardWindow* open_card();
  // A stand-in window of that kind, open; its controls are named by the picker's constants.
  QDialog* open_stand_in(const char* kind);
  // The text of the line edit or the edit text of the combo box of that name.
  static QString text_of(QWidget* window, const char* control);

 private:
  std::unique_ptr<AssetCardWindow> card_;
  std::vector<std::unique_ptr<QDialog>> stand_ins_;
};

}  // namespace reference_test
