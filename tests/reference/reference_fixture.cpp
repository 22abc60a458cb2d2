/*
 * Extends the main window fixture with the reference commands, the editing rights and the windows
 * that pickers write into. Set-up runs the base first and then loads the asset list; teardown goes
 * the other way. Windows opened for a test belong to the fixture, and tests get plain pointers to
 * them.
 */
#include "reference_fixture.h"

#include <QComboBox>
#include <QLineEdit>

#include "core/app_state.h"
#include "platform/ui/windows.h"
#include "reference/reference_parts.h"
#include "register/asset_card_window.h"
#include "register/asset_list.h"
#include "register/asset_query_window.h"
#include "register/batch_modify_window.h"
#include "stand_in_windows.h"

namespace reference_test {

void ReferenceTest::install_parts() {
  MainWindowTest::install_parts();
  install_reference_main_window_parts();
}

void ReferenceTest::SetUp() {
  MainWindowTest::SetUp();
  app_context().can_edit_base_data = true;
  app_context().can_manage_assets = true;
  load_main_asset_list(QString::fromUtf8(kDefaultAssetListSql));
}

void ReferenceTest::TearDown() {
  card_.reset();
  stand_ins_.clear();
  MainWindowTest::TearDown();
}

AssetCardWindow* ReferenceTest::open_card() {
  card_ = std::make_unique<AssetCardWindow>(window());
  // The mode is set before the card is shown.
  ui::set_tag(card_.get(), QString::fromUtf8(AssetCardWindow::kModeAdd));
  ui::open_modeless(card_.get());
  return card_.get();
}

QDialog* ReferenceTest::open_stand_in(const char* kind) {
  const QString k = QString::fromUtf8(kind);
  std::unique_ptr<QDialog> w;
  if (k == u"AssetTransferWindow") w = std::make_unique<AssetTransferWindow>();
  else if (k == u"AssetQueryWindow") w = std::make_unique<AssetQueryWindow>();
  else if (k == u"BatchModifyWindow") w = std::make_unique<BatchModifyWindow>();
  else if (k == u"BatchLendWindow") w = std::make_unique<BatchLendWindow>();
  else if (k == u"AssetLendWindow") w = std::make_unique<AssetLendWindow>();
  else if (k == u"DueAnalysisWindow") w = std::make_unique<DueAnalysisWindow>();
  else if (k == u"TransferQueryWindow") w = std::make_unique<TransferQueryWindow>();
  else if (k == u"LoanQueryWindow") w = std::make_unique<LoanQueryWindow>();
  // An unknown kind records a failure and gives null.
  EXPECT_TRUE(w) << kind;
  if (!w) return nullptr;
  ui::open_modeless(w.get());
  // Growing the vector moves only the owning pointers, so window addresses returned earlier stay
  // valid.
  stand_ins_.push_back(std::move(w));
  return stand_ins_.back().get();
}

// Looks for a combo box first, then a line edit; finding neither fails the test and gives an empty
// text.
QString ReferenceTest::text_of(QWidget* window, const char* control) {
  const QString name = QString::fromUtf8(control);
  if (auto* combo = window->findChild<QComboBox*>(name)) return combo->currentText();
  if (auto* edit = window->findChild<QLineEdit*>(name)) return edit->text();
  ADD_FAILURE() << control;
  return QString();
}

}  // namespace reference_test
