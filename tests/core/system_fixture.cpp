/*
 * Starts a real main window on a new database for each test and logs in by filling in the login
 * window. Tests write through the window's own connection but read rows back through a second one,
 * so they check what reached the database and not just the program's state.
 */
#include "core/system_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/app_state.h"
#include "core/login_window.h"
#include "core/main_window_menus.h"
#include "core/main_window_parts.h"
#include "core/notice_popup_window.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "support/modal_script.h"
#include "support/second_connection.h"

namespace core_test {

void SystemWindowTest::SetUp() {
  run.create_initial_database();
  install_core_main_window_parts();
  test_support::ModalScript modal;
  // Registered before start-up, because the login is answered while initialise_main_window() is
  // still running.
  modal.on<LoginWindow>([](LoginWindow* w) {
    ui::control<QComboBox>(w, LoginWindow::kUserCombo)->setEditText(QStringLiteral("管理员"));
    ui::control<QLineEdit>(w, LoginWindow::kPasswordEdit)
        ->setText(QString::fromUtf8(kAdminPassword));
    ui::control<QPushButton>(w, LoginWindow::kOkButton)->click();
  });
  window_ = std::make_unique<MainWindow>();
  ASSERT_EQ(window_->initialise_main_window(), MainWindow::StartupOutcome::Running);
  ASSERT_EQ(app_context().user_name, QStringLiteral("管理员"));
  // Drops what start-up recorded, so reloads() holds only what the test itself causes.
  harness.calls.clear();
}

void SystemWindowTest::TearDown() {
  window_.reset();
}

db::Connection& SystemWindowTest::connection() {
  return window_->database().connection();
}

// A refused statement ends the loop and marks the test failed, but ASSERT_TRUE returns only from
// here: the calling test runs on.
void SystemWindowTest::exec(const QStringList& statements) {
  for (const QString& sql : statements)
    ASSERT_TRUE(connection().execute(sql))
        << sql.toStdString() << ": " << connection().lastError().toStdString();
}

QStringList SystemWindowTest::rows(const QString& sql) const {
  return test_support::rows_through_second_connection(run.database(),
                                                      QString::fromUtf8(kDatabasePassword), sql);
}

void SystemWindowTest::choose(const QString& caption) {
  QAction* action = main_menu_action(window_.get(), caption);
  ASSERT_NE(action, nullptr) << caption.toStdString();
  action->trigger();
}

// The pointer is used when the popup opens, so the string must still exist then.
void expect_notice(test_support::ModalScript& modal, QString* text) {
  modal.on<NoticePopupWindow>([text](NoticePopupWindow* w) {
    *text = ui::tag(w);
    w->accept();
  });
}

}  // namespace core_test
