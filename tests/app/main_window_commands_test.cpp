// The main window as the program builds it, with every part installed: which menu items and
// toolbar buttons still wait for their window. Each subsystem that lands takes its captions out
// of these lists; a caption that is listed but has a command, or has none but is not listed,
// fails.

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include <gtest/gtest.h>

#include "app/program_parts.h"
#include "core/app_state.h"
#include "core/command_table.h"
#include "core/main_window.h"
#include "core/main_window_menus.h"

namespace {

QStringList sorted(QStringList list) {
  list.sort();
  return list;
}

// `shown` against the written list: what landed (take it out of the list) and what lost its
// command or is new without one.
void expect_same_captions(const QStringList& shown, const QStringList& listed) {
  QStringList landed, unlisted;
  for (const QString& c : listed)
    if (!shown.contains(c)) landed << c;
  for (const QString& c : shown)
    if (!listed.contains(c)) unlisted << c;
  EXPECT_EQ(sorted(landed), QStringList()) << "these have a command now: take them out";
  EXPECT_EQ(sorted(unlisted), QStringList()) << "these have no command";
}

QStringList u8list(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* s : items) out << QString::fromUtf8(s);
  return out;
}

class ProgramMainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = main_window_hooks();
    main_window_hooks() = MainWindowHooks{};
    reset_shared_state();
    install_program_main_window_parts();
    window_ = std::make_unique<MainWindow>();
  }
  void TearDown() override {
    window_.reset();
    main_window_hooks() = saved_;
    reset_shared_state();
  }
  MainWindowHooks saved_;
  std::unique_ptr<MainWindow> window_;
};

TEST_F(ProgramMainWindow, TheCaptionsStillWithoutACommand) {
  QStringList menu_items;
  for (QAction* a : window_->findChildren<QAction*>()) {
    if (a->menu() || a->isSeparator() || a->text().isEmpty() || a->objectName() != a->text())
      continue;
    if (a->text() == u"高级查询") continue;  // hidden; it never has a command
    if (!has_menu_command(a->text())) menu_items << a->text();
  }
  expect_same_captions(menu_items, {});

  QStringList main_buttons;
  for (QAction* a : main_toolbar(window_.get())->actions()) {
    const QString command = main_toolbar_command(a->text());
    if (!command.isEmpty() && !has_menu_command(command)) main_buttons << a->text();
  }
  expect_same_captions(main_buttons, {});

  QStringList consumables_buttons;
  for (QAction* a : consumables_toolbar(window_.get())->actions()) {
    const QString command = consumables_toolbar_command(a->text());
    if (!command.isEmpty() && !has_menu_command(command)) consumables_buttons << a->text();
  }
  expect_same_captions(consumables_buttons, QStringList());
}

}  // namespace
