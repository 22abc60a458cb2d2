/*
 * Exercises logging in at three levels: log_in_user called directly, the modal login window driven
 * by a script, and the main window's whole start-up with a later change of operator. Results are
 * checked in the returned outcome, the captured prompts, the stored 密码 column and the shared
 * app_context() and system_settings(). Because that state is global, LoginTest resets it before
 * and after each test. Window scripts have to be registered before the call that opens the window,
 * since that call returns only once the window has closed.
 */
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <memory>

#include "core/app_state.h"
#include "core/command_table.h"
#include "core/core_fixture.h"
#include "core/data_utilities.h"
#include "core/installation.h"
#include "core/login.h"
#include "core/login_window.h"
#include "core/main_window.h"
#include "core/main_window_menus.h"
#include "core/main_window_parts.h"
#include "core/password_digest.h"
#include "core/schema_upgrade.h"
#include "core/status_panels.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace {

using core_test::RunFolder;
using test_support::ModalScript;
using test_support::ScriptedPrompts;

// A fresh installation's database, upgraded, on the shared handles.
class LoginTest : public ::testing::Test {
 protected:
  // The order matters: the reset comes before the settings are filled in, and the two schema calls
  // take no arguments, so the session must be open and bound before they run.
  void SetUp() override {
    run.create_initial_database();
    reset_shared_state();
    installation_settings() = read_installation_settings(installation_settings_path());
    app_context().organisation_name = installation_settings().organisation_name;
    // A fatal failure here makes googletest skip the test body, so no test runs on a database that
    // did not open.
    ASSERT_TRUE(session.open(run.database(), QString::fromUtf8(core_test::kDatabasePassword)));
    session.bind();
    database_handles().database_path = run.database();
    database_handles().database_password = QString::fromUtf8(core_test::kDatabasePassword);
    upgrade_database_schema();
    create_missing_tables();
  }

  db::Connection& connection() { return session.connection(); }

  // Adds a user; `password` nullptr stores NULL. Rights in column order 数据管理 .. 基础数据,
  // then 资产审核.
  void add_user(const QString& name, const char* password, const char* rights = "00000000") {
    // The column order here fixes what each position of `rights` means, so the two must change
    // together.
    QString sql = QStringLiteral(
                      "insert into 用户 (姓名,密码,数据管理,统计,报表设计,资产管理,用户管理,"
                      "系统参数,基础数据,资产审核) values (") +
                  quote_sql_text(name) + ',' +
                  (password ? quote_sql_text(QString::fromUtf8(password)) : QStringLiteral("null"));
    // `rights` must hold at least eight characters; anything but '1' counts as no. "10100010"
    // grants 数据管理, 报表设计 and 基础数据.
    for (int i = 0; i < 8; ++i)
      sql += rights[i] == '1' ? QStringLiteral(",yes") : QStringLiteral(",no");
    // A failed assertion leaves only this helper, not the calling test, which goes on without the
    // user.
    ASSERT_TRUE(connection().execute(sql + ')')) << connection().lastError().toStdString();
  }

  // 密码 as stored, read through a second connection (so a missing commit shows); "<NULL>" for
  // NULL.
  QString stored_password(const QString& name) {
    db::Connection second;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(second.open(run.database(), QString::fromUtf8(core_test::kDatabasePassword)));
    db::Recordset rs(&second);
    EXPECT_TRUE(
        rs.open(QStringLiteral("select 密码 from 用户 where 姓名=") + quote_sql_text(name)));
    // A missing user gets its own marker, so a mistyped name cannot pass for a NULL password.
    if (rs.eof()) return QStringLiteral("<no row>");
    return rs.isNull(0) ? QStringLiteral("<NULL>") : rs.text(0);
  }

  LoginOutcome log_in(QWidget* window, const QString& name, const QString& typed,
                      QStringList* shown = nullptr) {
    // Has to exist before log_in_user runs, so that message boxes are recorded instead of waiting
    // for a click.
    ScriptedPrompts prompts;
    const LoginOutcome outcome = log_in_user(window, name, typed);
    // The list is replaced, not appended to, so a test can reuse one variable and still see only
    // the latest login's messages.
    if (shown) *shown = prompts.texts();
    // Checked after every attempt made through this helper, refused ones included.
    EXPECT_FALSE(connection().inTransaction()) << "the login left a transaction open";
    return outcome;
  }

  void TearDown() override { reset_shared_state(); }

  // Members are destroyed in reverse order, so the session goes before the folder that holds its
  // database file.
  RunFolder run;
  DatabaseSession session;
};

struct PasswordCase {
  const char* name;
  const char* stored;  // nullptr: NULL
  const char* typed;
  bool logs_in;
};

// Computed during static initialisation, so password_digest must not depend on anything SetUp
// prepares.
const QString kDigestOfAbc = password_digest(QStringLiteral("abc"));

TEST_F(LoginTest, PasswordCases) {
  // Keeps the characters alive for the c_str() pointers in the table below.
  const std::string digest_abc = kDigestOfAbc.toStdString();
  // A stored value of 32 characters is compared with the digest of what was typed, any other value
  // with the typed text itself. Typing the digest therefore fails: it is hashed once more and no
  // longer equals the stored one. NULL matches nothing, not even an empty entry, whereas a stored
  // empty string does match one.
  const PasswordCase cases[] = {
      {"plain, typed right", "1234", "1234", true},
      {"plain, typed wrong", "1234", "12345", false},
      {"plain is case-sensitive", "Abc", "abc", false},
      {"digest, typed the password", digest_abc.c_str(), "abc", true},
      {"digest, typed the digest itself", digest_abc.c_str(), digest_abc.c_str(), false},
      {"32 characters always count as a digest", "0123456789abcdef0123456789abcdef",
       "0123456789abcdef0123456789abcdef", false},
      {"empty stored password, typed empty", "", "", true},
      {"empty stored password, typed something", "", "x", false},
      {"NULL stored password, typed empty", nullptr, "", false},
      {"NULL stored password, typed something", nullptr, "x", false},
      {"plain Chinese password", "密码一", "密码一", true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own name, 用户1, 用户2 and so on. The context is not reset between cases, so
    // only a new name lets the failure branch tell that this user was not logged in.
    const QString user = QStringLiteral("用户") + QString::number(++n);
    add_user(user, c.stored);
    QStringList shown;
    const LoginOutcome outcome = log_in(nullptr, user, QString::fromUtf8(c.typed), &shown);
    if (c.logs_in) {
      EXPECT_EQ(outcome, LoginOutcome::LoggedIn);
      EXPECT_TRUE(shown.isEmpty());
      EXPECT_EQ(app_context().user_name, user);
      // The plain password is now its digest, and the same password logs in again.
      const QString digest = password_digest(QString::fromUtf8(c.typed));
      EXPECT_EQ(stored_password(user), digest);
      EXPECT_EQ(app_context().user_password_digest, digest);
      // The first login compared plain text; this one has to succeed through the digest now
      // stored.
      EXPECT_EQ(log_in(nullptr, user, QString::fromUtf8(c.typed)), LoginOutcome::LoggedIn);
    } else {
      EXPECT_EQ(outcome, LoginOutcome::WrongPassword);
      EXPECT_EQ(shown, QStringList({"密码错误！"}));
      EXPECT_NE(app_context().user_name, user);
    }
  }
}

TEST_F(LoginTest, PasswordMatchingAsAFunction) {
  // The second argument says that the stored value is NULL, which a QString alone would not tell
  // from an empty password.
  EXPECT_FALSE(password_matches(QString(), true, QString()));
  EXPECT_TRUE(password_matches(QString(), false, QString()));
  EXPECT_TRUE(password_matches(kDigestOfAbc, false, "abc"));
  // The digest is compared case-sensitively, so its upper-case form does not match.
  EXPECT_FALSE(password_matches(kDigestOfAbc.toUpper(), false, "abc"));
  EXPECT_EQ(kDigestOfAbc, "900150983cd24fb0d6963f7d28e17f72");  // MD5("abc")
}

TEST_F(LoginTest, EmptyNameAndUnknownNames) {
  QStringList shown;
  EXPECT_EQ(log_in(nullptr, "", "x", &shown), LoginOutcome::EmptyName);
  EXPECT_EQ(shown, QStringList({"请选择用户名"}));
  // An unknown name is reported through the outcome alone, without a message box.
  EXPECT_EQ(log_in(nullptr, "nobody", "x", &shown), LoginOutcome::NoSuchUser);
  EXPECT_TRUE(shown.isEmpty());
  // Outside text cannot widen the query.
  EXPECT_EQ(log_in(nullptr, "x' or '1'='1", "", &shown), LoginOutcome::NoSuchUser);
  // None of the three failed attempts may have left an operator behind.
  EXPECT_TRUE(app_context().user_name.isEmpty());
}

TEST_F(LoginTest, ANameWithAQuoteIsFound) {
  add_user("O'Brien", "pw");
  EXPECT_EQ(log_in(nullptr, "O'Brien", "pw"), LoginOutcome::LoggedIn);
  EXPECT_EQ(app_context().user_name, "O'Brien");
}

TEST_F(LoginTest, OneLoginUpgradesTheOtherUsersPlainPasswords) {
  add_user("张三", "1");
  add_user("李四", "");
  add_user("王五", nullptr);
  // The temporary byte array lives until the end of this statement, long enough for add_user to
  // copy the text into its SQL.
  add_user("赵六", kDigestOfAbc.toUtf8().constData());
  // One user's login converts the whole table: plain and empty passwords become digests, NULL
  // stays NULL, and an existing digest is not hashed again.
  EXPECT_EQ(log_in(nullptr, "管理员", QString::fromUtf8(core_test::kAdminPassword)),
            LoginOutcome::LoggedIn);
  EXPECT_EQ(stored_password("张三"), password_digest("1"));
  EXPECT_EQ(stored_password("李四"), password_digest(""));
  EXPECT_EQ(stored_password("王五"), "<NULL>");
  EXPECT_EQ(stored_password("赵六"), kDigestOfAbc);
  // The converted row still accepts the old password, and the NULL one still accepts none.
  EXPECT_EQ(log_in(nullptr, "张三", "1"), LoginOutcome::LoggedIn);
  EXPECT_EQ(log_in(nullptr, "王五", ""), LoginOutcome::WrongPassword);
}

TEST_F(LoginTest, AdminPasswordDefaultOnlyWhileItIsTheDigestOfTheInitialPassword) {
  // No login has run yet, so the digest must already be in the database that SetUp prepared.
  EXPECT_TRUE(is_admin_password_default());
  ASSERT_TRUE(connection().execute(QStringLiteral("update 用户 set 密码='") +
                                   QString::fromUtf8(core_test::kAdminPassword) +
                                   QStringLiteral("' where 姓名='管理员'")));
  EXPECT_FALSE(is_admin_password_default());  // plain initial password does not count
  ASSERT_TRUE(connection().execute(QStringLiteral("update 用户 set 密码='") +
                                   password_digest("other") +
                                   QStringLiteral("' where 姓名='管理员'")));
  EXPECT_FALSE(is_admin_password_default());
}

TEST_F(LoginTest, SystemParametersWithAndWithoutARow) {
  // Values that differ from the expected ones, so the checks below can tell a reset field from an
  // untouched one.
  system_settings().number_prefix = "keep";
  system_settings().audit_enabled = true;
  system_settings().auto_numbering = true;
  load_system_parameters();
  // Without a row in syspara the two switches are turned off, but the number prefix keeps its
  // previous value.
  EXPECT_FALSE(system_settings().audit_enabled);
  EXPECT_FALSE(system_settings().auto_numbering);
  EXPECT_EQ(system_settings().number_prefix, "keep");
  // isremark feeds audit_enabled and isautobh feeds auto_numbering; the three bh columns give the
  // prefix, length and start of the numbers.
  ASSERT_TRUE(connection().execute(
      "insert into syspara (isautobh,bhstr,bhlen,bhstart,isremark) values (yes,'ZC',5,'12',yes)"));
  load_system_parameters();
  EXPECT_TRUE(system_settings().audit_enabled);
  EXPECT_TRUE(system_settings().auto_numbering);
  EXPECT_EQ(system_settings().number_prefix, "ZC");
  EXPECT_EQ(system_settings().number_length, 5);
  EXPECT_EQ(system_settings().number_start, "12");
}

// Rights by column position: 数据管理 统计 报表设计 资产管理 用户管理 系统参数 基础数据, 资产审核.
TEST_F(LoginTest, RightsAreReadByPositionAndSwitchTheWindow) {
  QMainWindow window;
  // Menus, toolbar and status bar must exist before the login, which switches them on and off and
  // writes the operator's name.
  build_main_menus_and_toolbars(&window);
  make_panel_status_bar(&window, MainWindow::kStatusBar, 3);
  // The two users have opposite rights in all eight positions, so a swapped or shifted column
  // shows up in the checks below.
  add_user("甲", "1", "10100010");
  add_user("乙", "1", "01011101");
  ASSERT_TRUE(connection().execute("insert into syspara (isremark) values (yes)"));

  ASSERT_EQ(log_in(&window, "甲", "1"), LoginOutcome::LoggedIn);
  const AppContext& c = app_context();
  EXPECT_TRUE(c.can_manage_data);
  EXPECT_FALSE(c.can_view_statistics);
  EXPECT_TRUE(c.can_design_reports);
  EXPECT_FALSE(c.can_manage_assets);
  EXPECT_FALSE(c.can_manage_users);
  EXPECT_FALSE(c.can_set_system_parameters);
  EXPECT_TRUE(c.can_edit_base_data);
  EXPECT_FALSE(c.can_audit_assets);
  // Each menu follows one right: 甲 lacks 资产管理 and 用户管理 but has 数据管理.
  EXPECT_FALSE(main_menu(&window, "资产管理(&G)")->menuAction()->isEnabled());
  EXPECT_TRUE(main_menu(&window, "数据管理(&T)")->menuAction()->isEnabled());
  EXPECT_FALSE(main_menu(&window, "用户管理")->menuAction()->isEnabled());
  // Indexes are positions in QToolBar::actions(), which lists separators as well, so a new entry
  // shifts those behind it. The list holds pointers, so it can be checked again after the second
  // login.
  const QList<QAction*> buttons = main_toolbar(&window)->actions();
  EXPECT_FALSE(buttons[3]->isEnabled());   // 增加
  EXPECT_FALSE(buttons[12]->isEnabled());  // 借出
  // 折旧 and 刷新 stay usable without 资产管理, unlike 增加 and 借出.
  EXPECT_TRUE(buttons[14]->isEnabled());   // 折旧
  EXPECT_TRUE(buttons[21]->isEnabled());   // 刷新
  // Visible because isremark is set, although 甲 may not audit; 乙, who may, finds it enabled below.
  EXPECT_TRUE(main_menu_action(&window, "批量审核")->isVisible());
  EXPECT_EQ(status_panel_text(&window, MainWindow::kStatusBar, 1), "操作员：【甲 】");

  // A later login grants what the first withdrew.
  ASSERT_EQ(log_in(&window, "乙", "1"), LoginOutcome::LoggedIn);
  EXPECT_TRUE(app_context().can_manage_assets);
  EXPECT_TRUE(app_context().can_audit_assets);
  EXPECT_FALSE(app_context().can_manage_data);
  EXPECT_TRUE(main_menu(&window, "资产管理(&G)")->menuAction()->isEnabled());
  EXPECT_TRUE(buttons[3]->isEnabled());
  EXPECT_TRUE(main_menu_action(&window, "批量审核")->isEnabled());
  EXPECT_FALSE(main_menu(&window, "数据管理(&T)")->menuAction()->isEnabled());
  EXPECT_EQ(status_panel_text(&window, MainWindow::kStatusBar, 1), "操作员：【乙 】");
}

// Chooses the user and types the password in the open login window, then presses 确定 or
// Enter.
void fill_login(LoginWindow* w, const QString& user, const QString& password, bool by_enter) {
  auto* combo = ui::control<QComboBox>(w, LoginWindow::kUserCombo);
  // Sets the text without choosing a list entry, so names that are not in the list can be tried
  // too.
  combo->setEditText(user);
  auto* edit = ui::control<QLineEdit>(w, LoginWindow::kPasswordEdit);
  // Replaces whatever an earlier attempt left in the box.
  edit->setText(password);
  if (by_enter)
    QTest::keyClick(edit, Qt::Key_Return);
  else
    QTest::mouseClick(ui::control<QPushButton>(w, LoginWindow::kOkButton), Qt::LeftButton);
}

TEST_F(LoginTest, TheWindowShowsTheHintTheUsersAndTheFocusColours) {
  add_user("张三", "1");
  ModalScript modal;
  // Only registered here; it runs once open_login_window has shown the window, so 李四, added
  // further down, is already in the list.
  modal.on<LoginWindow>([](LoginWindow* w) {
    EXPECT_EQ(w->windowTitle(), "用户登陆");
    // The hint appears because the administrator still has the initial password; the next test
    // covers the other case.
    EXPECT_EQ(status_panel_text(w, LoginWindow::kStatusBar, 0), "提示:管理员初始密码默认为4321");
    EXPECT_EQ(ui::control<QLabel>(w, LoginWindow::kOrganisationLabel)->text(), "测试单位");
    auto* combo = ui::control<QComboBox>(w, LoginWindow::kUserCombo);
    QStringList names;
    // In the order the users were added, whatever the index on 姓名 would give.
    for (int i = 0; i < combo->count(); ++i) names << combo->itemText(i);
    EXPECT_EQ(names, QStringList({"管理员", "张三", "李四"}));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->currentText(), "管理员");
    // An editable combo box shares its focus with its inner line edit, so either may be reported.
    EXPECT_TRUE(w->focusWidget() == combo || w->focusWidget() == combo->lineEdit());
    auto* edit = ui::control<QLineEdit>(w, LoginWindow::kPasswordEdit);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    // Enter in the name box moves on to the password box, which turns white on blue.
    w->activateWindow();
    // hasFocus() is true only in the active window, so the focus checks below depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(0, 96, 192));
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(Qt::white));
    // The Down arrow does the same; leaving the password box turns it back.
    combo->setFocus();
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(Qt::black));
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_TRUE(edit->hasFocus());
    // The close box and Escape are refused.
    w->close();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    // Since closing is refused, a successful login is needed to end the modal window and let the
    // test go on.
    fill_login(w, "张三", "1", true);
  });
  add_user("李四", "2");
  EXPECT_TRUE(open_login_window(nullptr, "首次登录"));
  EXPECT_EQ(app_context().user_name, "张三");
}

TEST_F(LoginTest, HintIsEmptyOnceTheAdministratorChangedHisPassword) {
  // Stored as a digest, so the hint disappears because the password differs and not because it is
  // in plain form.
  ASSERT_TRUE(connection().execute(QStringLiteral("update 用户 set 密码='") +
                                   password_digest("9999") +
                                   QStringLiteral("' where 姓名='管理员'")));
  ModalScript modal;
  modal.on<LoginWindow>([](LoginWindow* w) {
    EXPECT_EQ(status_panel_text(w, LoginWindow::kStatusBar, 0), "");
    fill_login(w, "管理员", "9999", false);
  });
  EXPECT_TRUE(open_login_window(nullptr, "首次登录"));
}

TEST_F(LoginTest, WrongPasswordKeepsTheWindowOpenAndTheText) {
  ModalScript modal;
  modal.on<LoginWindow>([](LoginWindow* w) {
    // Created inside the script so that the message box raised by the click is answered while the
    // login window is still open.
    ScriptedPrompts prompts;
    fill_login(w, "管理员", "0000", false);
    EXPECT_EQ(prompts.last().text, "密码错误！");
    EXPECT_EQ(prompts.last().title, "信息提示");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ui::control<QLineEdit>(w, LoginWindow::kPasswordEdit)->text(), "0000");
    // The same window accepts a second try, which also lets open_login_window return.
    fill_login(w, "管理员", QString::fromUtf8(core_test::kAdminPassword), false);
  });
  EXPECT_TRUE(open_login_window(nullptr, "首次登录"));
}

// After a wrong password the box holds the old text selected, so the next try replaces it.
TEST_F(LoginTest, AfterAWrongPasswordTheNextTypingReplacesIt) {
  // Both ways of confirming are tried, as they can leave the focus on different widgets before the
  // handler moves it.
  for (const bool by_enter : {true, false}) {
    SCOPED_TRACE(by_enter ? "Enter" : "确定");
    ModalScript modal;
    modal.on<LoginWindow>([by_enter](LoginWindow* w) {
      ScriptedPrompts prompts;
      fill_login(w, "管理员", "0000", by_enter);
      ASSERT_EQ(prompts.texts(), QStringList({"密码错误！"}));
      auto* edit = ui::control<QLineEdit>(w, LoginWindow::kPasswordEdit);
      EXPECT_EQ(w->focusWidget(), edit);
      EXPECT_EQ(edit->selectedText(), "0000");
      // Typed into whichever widget has the focus, not set directly: without the selection the new
      // characters would be added to "0000", and without the focus they would miss the box.
      QTest::keyClicks(w->focusWidget(), QString::fromUtf8(core_test::kAdminPassword));
      EXPECT_EQ(edit->text(), QString::fromUtf8(core_test::kAdminPassword));
      QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_TRUE(open_login_window(nullptr, "首次登录"));
    EXPECT_EQ(app_context().user_name, "管理员");
  }
}

// A lookup the database refuses is not "no such user": the 确定 handler shows the run-time
// error report with the database's text, and the window stays open for another try.
TEST_F(LoginTest, ARefusedLookupInTheHandlerShowsTheRunTimeErrorReport) {
  ModalScript modal;
  modal.on<LoginWindow>([this](LoginWindow* w) {
    // Dropped only after the window has opened, so the user list has loaded and the lookup behind
    // 确定 is what fails.
    ASSERT_TRUE(connection().execute(QStringLiteral("drop table 用户")));
    ScriptedPrompts prompts;
    fill_login(w, "管理员", QString::fromUtf8(core_test::kAdminPassword), false);
    // Fatal, because last() below relies on a prompt having been shown.
    ASSERT_EQ(prompts.shown().size(), 1u);
    const test_support::ShownPrompt box = prompts.last();
    EXPECT_EQ(box.title, "警告：");
    // The icon is Information even though the title reads as a warning.
    EXPECT_EQ(box.icon, ui::Icon::Information);
    EXPECT_TRUE(box.text.startsWith("错误代码：-2147467259,错误信息：")) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains("用户")) << box.text.toStdString();
    EXPECT_TRUE(w->isVisible());
    // With the table gone no login can succeed, so the window has to be left by its other button.
    QTest::mouseClick(ui::control<QPushButton>(w, LoginWindow::kLeaveButton), Qt::LeftButton);
  });
  // Leaving a first login returns false, and the refused lookup must not have set an operator.
  EXPECT_FALSE(open_login_window(nullptr, "首次登录"));
  EXPECT_TRUE(app_context().user_name.isEmpty());
}

TEST_F(LoginTest, ARefusedPasswordUpgradeIsReportedAndChangesNothing) {
  add_user("张三", "1");
  // The trigger aborts updates only, so the lookup still works and just the rewriting of passwords
  // fails.
  core_test::raw_sql(run.database(),
                     QStringLiteral("create trigger refuse_passwords before update on 用户 "
                                    "begin select raise(abort, 'refused'); end"));
  QStringList shown;
  // The password was right, so the login stands; the failed upgrade is reported in a single
  // message.
  EXPECT_EQ(log_in(nullptr, "张三", "1", &shown), LoginOutcome::LoggedIn);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains("refused")) << shown[0].toStdString();
  EXPECT_EQ(stored_password("张三"), "1");
  // The operator's context holds what is stored, not a digest that never reached the file.
  EXPECT_EQ(app_context().user_password_digest, "1");
}

TEST_F(LoginTest, LeavingTheFirstLoginEndsTheProgramLeavingAReloginKeepsTheOperator) {
  ModalScript modal;
  // Shared by both openings below, so only the mode passed to open_login_window differs.
  auto leave = [](LoginWindow* w) {
    QTest::mouseClick(ui::control<QPushButton>(w, LoginWindow::kLeaveButton), Qt::LeftButton);
  };
  modal.on<LoginWindow>(leave);
  EXPECT_FALSE(open_login_window(nullptr, "首次登录"));
  // Set by hand, as no login has succeeded in this test; the relogin must leave it alone.
  app_context().user_name = "管理员";
  modal.on<LoginWindow>(leave);
  // True here means that the program carries on with the present operator, not that someone logged
  // in.
  EXPECT_TRUE(open_login_window(nullptr, "重新登录"));
  EXPECT_EQ(app_context().user_name, "管理员");
}

// The whole start-up with the core's own parts plugged in, then 重新登录 from the menu.
class MainWindowLoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No DatabaseSession is opened in this fixture: the main window opens its own, reached through
    // window.database().
    run.create_initial_database();
    // Must come before initialise_main_window, which uses the plugged-in parts.
    install_core_main_window_parts();
  }
  RunFolder run;
  // Declared after the folder, so it is destroyed while the folder still exists.
  core_test::StartupHarness harness;  // restores the hooks afterwards
};

TEST_F(MainWindowLoginTest, StartUpLogsInAndReloginChangesTheOperator) {
  ModalScript modal;
  modal.on<LoginWindow>([](LoginWindow* w) {
    // The window's tag carries the mode it was opened with, which tells the first login from a
    // relogin.
    EXPECT_EQ(ui::tag(w), "首次登录");
    EXPECT_EQ(ui::control<QLabel>(w, LoginWindow::kTitleLabel)->text(), "固定资产管理系统");
    fill_login(w, "管理员", QString::fromUtf8(core_test::kAdminPassword), false);
  });
  MainWindow window;
  // Opens the login window from within, so the script above must already be registered.
  ASSERT_EQ(window.initialise_main_window(), MainWindow::StartupOutcome::Running);
  EXPECT_EQ(status_panel_text(&window, MainWindow::kStatusBar, 0), "使用单位：测试单位");
  EXPECT_EQ(status_panel_text(&window, MainWindow::kStatusBar, 1), "操作员：【管理员 】");
  EXPECT_TRUE(status_panel_text(&window, MainWindow::kStatusBar, 2).startsWith("当前日期：【"));
  EXPECT_TRUE(main_menu(&window, "资产管理(&G)")->menuAction()->isEnabled());
  // Auditing is off in a new installation.
  EXPECT_FALSE(main_menu_action(&window, "批量审核")->isVisible());

  // Added through the window's own connection while it is running; the relogin must find a user
  // who did not exist at start-up.
  ASSERT_TRUE(window.database().connection().execute(
      "insert into 用户 (姓名,密码,资产管理) values ('张三','1',no)"));
  // Captures the main window to check that a relogin opens as its child.
  modal.on<LoginWindow>([&window](LoginWindow* w) {
    EXPECT_EQ(ui::tag(w), "重新登录");
    EXPECT_EQ(w->parentWidget(), &window);
    fill_login(w, "张三", "1", false);
  });
  // Returns after the login window has closed, so the checks below see the new operator.
  main_menu_action(&window, "重新登录")->trigger();
  EXPECT_EQ(app_context().user_name, "张三");
  EXPECT_EQ(status_panel_text(&window, MainWindow::kStatusBar, 1), "操作员：【张三 】");
  // The administrator's rights must not linger: 张三 has no 资产管理, so both the menu and the 增加 button
  // go off.
  EXPECT_FALSE(main_menu(&window, "资产管理(&G)")->menuAction()->isEnabled());
  EXPECT_FALSE(main_toolbar(&window)->actions()[3]->isEnabled());
}

TEST_F(MainWindowLoginTest, LeavingTheFirstLoginEndsTheStartUp) {
  ModalScript modal;
  modal.on<LoginWindow>([](LoginWindow* w) {
    QTest::mouseClick(ui::control<QPushButton>(w, LoginWindow::kLeaveButton), Qt::LeftButton);
  });
  MainWindow window;
  // The outcome tells the caller to stop, where a completed login gives Running.
  EXPECT_EQ(window.initialise_main_window(), MainWindow::StartupOutcome::EndProgram);
}

}  // namespace
