/*
 * Drives the windows for adding and deleting users, changing the password and setting rights
 * through their named controls, against a real database file. Message boxes are caught by
 * ScriptedPrompts, and windows opened from the main menu are operated by handlers that ModalScript
 * holds ready, so both must be set up before the click or menu choice that needs them. The outcome
 * is then read from the table 用户, from app_context() and, for rights, from the menus and toolbar
 * after a new login. The rights tests build on the helpers of the user tests.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>

#include "core/add_user_window.h"
#include "core/app_state.h"
#include "core/change_password_window.h"
#include "core/delete_user_window.h"
#include "core/login.h"
#include "core/login_window.h"
#include "core/main_window_menus.h"
#include "core/password_digest.h"
#include "core/system_fixture.h"
#include "core/user_accounts.h"
#include "core/user_rights_window.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace {

using core_test::expect_notice;
using test_support::ModalScript;
using test_support::ScriptedPrompts;

void set_text(QWidget* w, const char* name, const QString& text) {
  ui::control<QLineEdit>(w, name)->setText(text);
}

// click() on a disabled button does nothing, so a wrongly disabled button shows up as a missing
// message in the caller's checks.
void click(QWidget* w, const char* name) {
  ui::control<QPushButton>(w, name)->click();
}

// Adds the steps shared by the user tests to the system window fixture. Accounts are made through
// the real window and logins through the real menu item, so the rows and the operator's context
// are those the program itself produces.
class UserWindowsTest : public core_test::SystemWindowTest {
 protected:
  // 姓名 and 密码 of every user but 管理员, with the eight rights as 0/1 in table order.
  QStringList users() const {
    // 资产审核 comes last here, whereas the grid of the rights window shows it right after 资产管理;
    // digits of a rights string follow this order and not that of the grid.
    return rows(
        "select 姓名, 密码, 数据管理, 统计, 报表设计, 资产管理, 用户管理, 系统参数, 基础数据, "
        "资产审核 from 用户 where 姓名<>'管理员' order by ID");
  }
  // Builds the text users() gives for one account. With rights "01000000" the row is the name, the
  // digest of the password, False, True and six more False. The string needs eight digits, as the
  // loop reads that many.
  QString user_row(const QString& name, const QString& password, const char* rights = "00000000") {
    QString row = name + u'|' + password_digest(password);
    for (int i = 0; i < 8; ++i)
      row += rights[i] == '1' ? QStringLiteral("|True") : QStringLiteral("|False");
    return row;
  }
  void add_user(const QString& name, const QString& password) {
    // This recorder ends with the helper, so the success message does not count among the prompts
    // of a test that creates its own recorder afterwards.
    ScriptedPrompts prompts;
    AddUserWindow w(window());
    set_text(&w, AddUserWindow::kNameEdit, name);
    set_text(&w, AddUserWindow::kPasswordEdit, password);
    set_text(&w, AddUserWindow::kConfirmEdit, password);
    click(&w, AddUserWindow::kOkButton);
    ASSERT_EQ(prompts.texts(), QStringList({"添加成功,你可以继续添加新用户!"}));
  }
  // Re-logs in through the main window's 重新登录.
  void relogin(const QString& name, const QString& password) {
    // The login window is modal: choose() does not return until it is closed, so the handler that
    // fills it in has to be registered first.
    ModalScript modal;
    modal.on<LoginWindow>([&](LoginWindow* w) {
      // The name is typed instead of picked, so it need not be found in the list first.
      ui::control<QComboBox>(w, LoginWindow::kUserCombo)->setEditText(name);
      set_text(w, LoginWindow::kPasswordEdit, password);
      click(w, LoginWindow::kOkButton);
    });
    choose("重新登录");
    // Confirms that the operator really changed; otherwise the checks that follow would look at
    // the previous user's rights.
    ASSERT_EQ(app_context().user_name, name);
  }
  // Only updates are refused. Adding and deleting users still work, so a test can set up its
  // accounts before or after this call.
  void refuse_updates_of_users() {
    core_test::raw_sql(run.database(),
                       "create trigger 拒绝改动 before update on 用户 begin select "
                       "raise(abort, '不允许修改用户'); end");
  }
};

TEST_F(UserWindowsTest, AddingAUser) {
  struct Case {
    const char* name;
    const char* user;
    const char* password;
    const char* confirm;
    const char* message;
    bool boxes_emptied;
  };
  // The cases share one window and one table, so their order matters: "the same name again" needs
  // the 张三 added before it. Passwords are compared before blanks are trimmed, which is why "a" and
  // "a " are refused although " pw " is later stored as pw.
  const Case cases[] = {
      {"empty name", "", "a", "a", "用户名,密码输入,密码确认不能为空", false},
      {"empty password", "甲", "", "a", "用户名,密码输入,密码确认不能为空", false},
      {"empty confirmation", "甲", "a", "", "用户名,密码输入,密码确认不能为空", false},
      {"confirmation differs by a blank", "甲", "a", "a ", "密码与确认密码必须相同，请重新输入!",
       false},
      {"blanks trimmed from both", "  张三 ", " pw ", " pw ", "添加成功,你可以继续添加新用户!",
       true},
      {"a quote in the name", "O'Brien", "x", "x", "添加成功,你可以继续添加新用户!", true},
      {"the same name again", "张三", "y", "y", "添加失败，有重名用户!", false},
      {"the administrator's name", "管理员", "y", "y", "添加失败，有重名用户!", false},
      {"a name GBK cannot hold", "张\U0001F600", "y", "y",
       "用户名称或密码含有系统不能保存的字符，请重新输入！", false},
      {"a password GBK cannot hold", "李四", "\U0001F600", "\U0001F600",
       "用户名称或密码含有系统不能保存的字符，请重新输入！", false},
  };
  AddUserWindow w(window());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new recorder for each case, so that exactly one message is expected every time.
    ScriptedPrompts prompts;
    set_text(&w, AddUserWindow::kNameEdit, QString::fromUtf8(c.user));
    set_text(&w, AddUserWindow::kPasswordEdit, QString::fromUtf8(c.password));
    set_text(&w, AddUserWindow::kConfirmEdit, QString::fromUtf8(c.confirm));
    click(&w, AddUserWindow::kOkButton);
    ASSERT_EQ(prompts.texts(), QStringList({QString::fromUtf8(c.message)}));
    EXPECT_EQ(prompts.last().title, "信息提示");
    // After a refusal the entry stays as typed, so the user can correct it; only a success empties
    // the box for the next user.
    EXPECT_EQ(ui::control<QLineEdit>(&w, AddUserWindow::kNameEdit)->text(),
              c.boxes_emptied ? QString() : QString::fromUtf8(c.user));
  }
  // No rights, and the password without its blanks.
  EXPECT_EQ(users(), QStringList({user_row("张三", "pw"), user_row("O'Brien", "x")}));
  ScriptedPrompts prompts;
  // The login does not trim: the blanks removed when the account was added make " pw " a wrong
  // password.
  EXPECT_EQ(log_in_user(nullptr, "张三", " pw "), LoginOutcome::WrongPassword);
  EXPECT_EQ(log_in_user(nullptr, "张三", "pw"), LoginOutcome::LoggedIn);
}

// A refusal that is not a second user of that name says why.
TEST_F(UserWindowsTest, AnInsertRefusedForAnotherReasonIsNoDuplicate) {
  ScriptedPrompts prompts;
  AddUserWindow w(window());
  // The window's own checks let 51 characters pass, and it is the insert that fails. The message
  // then begins with 添加失败！ and gives the reason, naming the field 姓名, unlike the fixed text for a
  // duplicate name.
  const QString long_name(51, u'名');
  set_text(&w, AddUserWindow::kNameEdit, long_name);
  set_text(&w, AddUserWindow::kPasswordEdit, "a");
  set_text(&w, AddUserWindow::kConfirmEdit, "a");
  click(&w, AddUserWindow::kOkButton);
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_TRUE(prompts.last().text.startsWith("添加失败！\r\n"))
      << prompts.last().text.toStdString();
  EXPECT_TRUE(prompts.last().text.contains("姓名"));
  EXPECT_EQ(ui::control<QLineEdit>(&w, AddUserWindow::kNameEdit)->text(), long_name);
  EXPECT_TRUE(users().isEmpty());
}

TEST_F(UserWindowsTest, DeletingAUser) {
  add_user("张三", "1");
  add_user("O'Brien", "1");
  DeleteUserWindow w(window());
  auto* combo = ui::control<QComboBox>(&w, DeleteUserWindow::kUserCombo);
  auto items = [combo] {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
  };
  // The list follows the order of creation with 管理员 first; the indexes 0 and 1 used below rely on
  // that.
  EXPECT_EQ(items(), QStringList({"管理员", "张三", "O'Brien"}));
  {
    SCOPED_TRACE("管理员 is refused before any question");
    // No answer is prepared, since the refusal has to come before the question whether to delete.
    ScriptedPrompts prompts;
    combo->setCurrentIndex(0);
    click(&w, DeleteUserWindow::kOkButton);
    EXPECT_EQ(prompts.texts(), QStringList({"管理员不能被删除，请重新选择！"}));
  }
  {
    SCOPED_TRACE("No keeps the user");
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::No);
    combo->setCurrentIndex(1);
    click(&w, DeleteUserWindow::kOkButton);
    EXPECT_EQ(prompts.texts(), QStringList({"你确定要删除用户【张三】吗？"}));
    EXPECT_EQ(prompts.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(users().size(), 2);
  }
  for (const char* name : {"张三", "O'Brien"}) {
    SCOPED_TRACE(name);
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::Yes);
    // Looked up by name because every deletion moves the later entries up.
    combo->setCurrentIndex(combo->findText(QString::fromUtf8(name)));
    click(&w, DeleteUserWindow::kOkButton);
    EXPECT_EQ(prompts.texts().last(), "删除成功！");
    // The list is brought up to date at once, without opening the window again.
    EXPECT_EQ(combo->findText(QString::fromUtf8(name)), -1);
  }
  EXPECT_TRUE(users().isEmpty());
  EXPECT_EQ(items(), QStringList({"管理员"}));
}

// A delete that finds no row (a name typed, or removed meanwhile) has deleted nobody.
TEST_F(UserWindowsTest, ADeleteThatMatchesNoRowFails) {
  add_user("张三", "1");
  DeleteUserWindow w(window());
  // Deleted behind the window's back: its list was filled before and still offers 张三.
  core_test::raw_sql(run.database(), "delete from 用户 where 姓名='张三'");
  for (const char* name : {"张三", "无此人"}) {
    SCOPED_TRACE(name);
    auto* combo = ui::control<QComboBox>(&w, DeleteUserWindow::kUserCombo);
    combo->setEditText(QString::fromUtf8(name));
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::Yes);
    click(&w, DeleteUserWindow::kOkButton);
    // Two prompts, the question and then the failure. The window cannot know before the delete
    // runs that no row will match.
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_TRUE(prompts.last().text.startsWith("删除失败！")) << prompts.last().text.toStdString();
  }
  // The delete itself was no error for the database; only the count of zero rows tells that nobody
  // was removed.
  EXPECT_EQ(connection().rowsAffected(), 0);
}

TEST_F(UserWindowsTest, ChangingThePasswordChecksInOrder) {
  struct Case {
    const char* name;
    const char* old_password;
    const char* new_password;
    const char* confirm;
    const char* message;
  };
  const QString admin = QString::fromUtf8(core_test::kAdminPassword);
  // The table of cases keeps bare pointers into a and a_blank, so both strings must live as long
  // as it does.
  const std::string a = admin.toStdString();
  const std::string a_blank = a + " ";
  // Each row shows which check comes first. "confirmation differs" also has a wrong old password,
  // and the message is about the confirmation, so the two new entries are compared before the old
  // password is checked. A blank after the old password makes it wrong, as nothing is trimmed.
  const Case cases[] = {
      {"empty old password", "", "n", "n", "原密码不能为空！"},
      {"empty new password", a.c_str(), "", "n", "新密码不能为空！"},
      {"empty confirmation", a.c_str(), "n", "", "密码确认不能为空！"},
      {"confirmation differs", "wrong", "n", "m", "密码与确认密码必须相同，请重新输入!"},
      {"wrong old password", "wrong", "n", "n", "原密码不正确！"},
      {"old password with a blank", a_blank.c_str(), "n", "n", "原密码不正确！"},
      {"a new password GBK cannot hold", a.c_str(), "\U0001F600", "\U0001F600",
       "新密码含有系统不能保存的字符，请重新输入！"},
  };
  const QStringList before = rows("select 密码 from 用户 where 姓名='管理员'");
  ChangePasswordWindow w(window());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPrompts prompts;
    set_text(&w, ChangePasswordWindow::kOldEdit, QString::fromUtf8(c.old_password));
    set_text(&w, ChangePasswordWindow::kNewEdit, QString::fromUtf8(c.new_password));
    set_text(&w, ChangePasswordWindow::kConfirmEdit, QString::fromUtf8(c.confirm));
    click(&w, ChangePasswordWindow::kOkButton);
    ASSERT_EQ(prompts.texts(), QStringList({QString::fromUtf8(c.message)}));
    EXPECT_EQ(prompts.last().icon, ui::Icon::Error);
    EXPECT_EQ(prompts.last().title, "信息提示");
  }
  // Compared once after all cases: a single refusal that wrote a digest anyway would show here.
  EXPECT_EQ(rows("select 密码 from 用户 where 姓名='管理员'"), before);
}

TEST_F(UserWindowsTest, AChangedPasswordIsTheOldOneOfTheNextChange) {
  const QString admin = QString::fromUtf8(core_test::kAdminPassword);
  // The second pair starts from the password set by the first, blanks included, so it succeeds
  // only if the digest held for the operator was replaced along with the one in the table.
  for (const auto& [old_password, new_password] :
       {std::pair{admin, QStringLiteral(" 新 ")},
        std::pair{QStringLiteral(" 新 "), QStringLiteral("x")}}) {
    ModalScript modal;
    modal.on<ChangePasswordWindow>([&](ChangePasswordWindow* w) {
      ScriptedPrompts prompts;
      set_text(w, ChangePasswordWindow::kOldEdit, old_password);
      set_text(w, ChangePasswordWindow::kNewEdit, new_password);
      set_text(w, ChangePasswordWindow::kConfirmEdit, new_password);
      click(w, ChangePasswordWindow::kOkButton);
      EXPECT_EQ(prompts.texts(), QStringList({"更改密码成功！"}));
    });
    choose("口令设置");
    // Shows that the handler was used; had the window not opened, the checks inside the handler
    // would have been skipped unnoticed.
    EXPECT_EQ(modal.pending(), 0u);
    // Not trimmed here.
    EXPECT_EQ(rows("select 密码 from 用户 where 姓名='管理员'"),
              QStringList({password_digest(new_password)}));
    EXPECT_EQ(app_context().user_password_digest, password_digest(new_password));
  }
}

// The operator may delete his own account; a later password change then changes nothing.
TEST_F(UserWindowsTest, AChangeAfterTheOperatorDeletedHimselfFails) {
  add_user("张三", "1");
  relogin("张三", "1");
  const QString kept = app_context().user_password_digest;
  {
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::Yes);
    DeleteUserWindow w(window());
    ui::control<QComboBox>(&w, DeleteUserWindow::kUserCombo)->setEditText("张三");
    click(&w, DeleteUserWindow::kOkButton);
    EXPECT_EQ(prompts.texts().last(), "删除成功！");
  }
  ScriptedPrompts prompts;
  ChangePasswordWindow w(window());
  set_text(&w, ChangePasswordWindow::kOldEdit, "1");
  set_text(&w, ChangePasswordWindow::kNewEdit, "2");
  set_text(&w, ChangePasswordWindow::kConfirmEdit, "2");
  click(&w, ChangePasswordWindow::kOkButton);
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_TRUE(prompts.last().text.startsWith("更改密码失败！"))
      << prompts.last().text.toStdString();
  EXPECT_EQ(app_context().user_password_digest, kept);
  EXPECT_TRUE(users().isEmpty());
}

class UserRightsTest : public UserWindowsTest {
 protected:
  static QTableWidget* grid(UserRightsWindow* w) {
    return ui::control<QTableWidget>(w, UserRightsWindow::kGrid);
  }
  // Finds the cell by its heading, so the tests do not depend on column positions. The heading
  // must be the grid's own wording, for instance 统计分析, although the column in the table is called
  // 统计.
  static QTableWidgetItem* tick(UserRightsWindow* w, int row, const QString& heading) {
    QTableWidget* g = grid(w);
    for (int c = 0; c < g->columnCount(); ++c)
      if (g->horizontalHeaderItem(c)->text() == heading) return g->item(row, c);
    ADD_FAILURE() << "no column " << heading.toStdString();
    return nullptr;
  }
};

TEST_F(UserRightsTest, TheGridListsEveryUserButTheAdministrator) {
  add_user("张三", "1");
  add_user("李四", "1");
  // Written directly to the table, so that this tests only the reading side of the grid.
  exec({"update 用户 set 统计=yes, 资产审核=yes where 姓名='李四'"});
  UserRightsWindow w(window());
  QTableWidget* g = grid(&w);
  QStringList headings;
  for (int c = 0; c < g->columnCount(); ++c) headings << g->horizontalHeaderItem(c)->text();
  EXPECT_EQ(headings, QStringList({"", "姓名", "数据管理", "统计分析", "报表设计", "资产管理",
                                   "资产审核", "用户管理", "系统参数", "基础数据"}));
  ASSERT_EQ(g->rowCount(), 2);
  EXPECT_EQ(g->item(0, UserRightsWindow::kNameColumn)->text(), "张三");
  EXPECT_EQ(g->item(1, UserRightsWindow::kNameColumn)->text(), "李四");
  // The name identifies the account when the rights are saved, so its cell can be neither edited
  // nor ticked.
  EXPECT_FALSE(g->item(0, UserRightsWindow::kNameColumn)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(g->item(0, UserRightsWindow::kNameColumn)->flags() & Qt::ItemIsUserCheckable);
  EXPECT_EQ(tick(&w, 1, "统计分析")->checkState(), Qt::Checked);
  EXPECT_EQ(tick(&w, 1, "资产审核")->checkState(), Qt::Checked);
  EXPECT_EQ(tick(&w, 1, "数据管理")->checkState(), Qt::Unchecked);
  EXPECT_EQ(tick(&w, 0, "统计分析")->checkState(), Qt::Unchecked);
}

// Ticks live in the grid until 确定 is clicked; both ways of leaving without it must leave the table
// as it was.
TEST_F(UserRightsTest, TicksAreDiscardedByCancelAndTheTitleBar) {
  add_user("张三", "1");
  const QStringList before = users();
  for (bool by_title_bar : {false, true}) {
    SCOPED_TRACE(by_title_bar ? "title bar" : "取消");
    ModalScript modal;
    modal.on<UserRightsWindow>([by_title_bar](UserRightsWindow* w) {
      tick(w, 0, "资产管理")->setCheckState(Qt::Checked);
      if (by_title_bar)
        w->close();
      else
        click(w, UserRightsWindow::kCancelButton);
    });
    choose("权限管理");
    EXPECT_EQ(users(), before);
  }
}

// Each tick is written to its own column and read back by the next login as its right.
TEST_F(UserRightsTest, EachRightAfterTheNextLogin) {
  struct Case {
    const char* heading;
    const char* stored;  // 数据管理 统计 报表设计 资产管理 用户管理 系统参数 基础数据 资产审核
    // A pointer to member, so that one loop can test every flag of the context as context.*flag.
    bool AppContext::*flag;
    const char* menu;  // the menu (or, for the last two, the menu item) the right switches
    bool top_menu;
  };
  // Each stored value has a single 1, at the place of that right in the column order. 资产审核 is the
  // eighth digit, although the grid shows it earlier.
  const Case cases[] = {
      {"数据管理", "10000000", &AppContext::can_manage_data, "数据管理(&T)", true},
      {"统计分析", "01000000", &AppContext::can_view_statistics, "统计分析(&C)", true},
      {"报表设计", "00100000", &AppContext::can_design_reports, "报表设计(I)", true},
      {"资产管理", "00010000", &AppContext::can_manage_assets, "资产管理(&G)", true},
      {"用户管理", "00001000", &AppContext::can_manage_users, "用户管理", true},
      {"系统参数", "00000100", &AppContext::can_set_system_parameters, "系统参数", false},
      {"基础数据", "00000010", &AppContext::can_edit_base_data, "基础数据(&D)", true},
      {"资产审核", "00000001", &AppContext::can_audit_assets, "批量审核", false},
  };
  auto menu_enabled = [this](const Case& c) {
    return c.top_menu ? main_menu(window(), c.menu)->menuAction()->isEnabled()
                      : main_menu_action(window(), c.menu)->isEnabled();
  };
  add_user("张三", "1");
  // With auditing on 批量审核 is shown, so its enabled state is the right's.
  exec({"delete from syspara", "insert into syspara (isautobh,isremark) values (no,yes)"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    // The previous round left 张三 logged in, and he usually lacks the right to open 权限管理.
    relogin("管理员", QString::fromUtf8(core_test::kAdminPassword));
    // Takes back the tick of the previous round, so that each round ends with one right only.
    exec(
        {"update 用户 set 数据管理=no, 统计=no, 报表设计=no, 资产管理=no, 用户管理=no, "
         "系统参数=no, 基础数据=no, 资产审核=no where 姓名='张三'"});
    ModalScript modal;
    QString notice;
    modal.on<UserRightsWindow>([&c](UserRightsWindow* w) {
      tick(w, 0, QString::fromUtf8(c.heading))->setCheckState(Qt::Checked);
      click(w, UserRightsWindow::kOkButton);
    });
    // Must be registered before choose(), as the notice appears while the menu command is still
    // running; its text is read afterwards.
    expect_notice(modal, &notice);
    choose("权限管理");
    EXPECT_EQ(notice, "信息：成功保存！权限设置在用户再次登录系统后生效！");
    EXPECT_EQ(users(), QStringList({user_row("张三", "1", c.stored)}));
    relogin("张三", "1");
    const AppContext& context = app_context();
    // All eight rights are checked in every round, not just the ticked one. The addresses are
    // equal only for the row under test, so a right stored in or read from a neighbour's column
    // fails twice: one flag is missing and another is set.
    for (const Case& other : cases) {
      EXPECT_EQ(context.*other.flag, &other == &c) << other.heading;
      EXPECT_EQ(menu_enabled(other), &other == &c) << other.menu;
    }
    // The asset buttons of the toolbar follow the asset menu.
    const QList<QAction*> buttons = main_toolbar(window())->actions();
    EXPECT_EQ(buttons[3]->isEnabled(), context.can_manage_assets);
    EXPECT_EQ(buttons[13]->isEnabled(), context.can_manage_assets);
  }
}

// What 张三 sees after a re-login with the rights 管理员 ticked for him.
TEST_F(UserRightsTest, AddTickAndReloginShowsExactlyThoseMenus) {
  ModalScript modal;
  modal.on<AddUserWindow>([](AddUserWindow* w) {
    ScriptedPrompts prompts;
    set_text(w, AddUserWindow::kNameEdit, "张三");
    set_text(w, AddUserWindow::kPasswordEdit, "zs");
    set_text(w, AddUserWindow::kConfirmEdit, "zs");
    // A successful addition leaves the window open for further users, so the handler has to close
    // it with 取消.
    click(w, AddUserWindow::kOkButton);
    click(w, AddUserWindow::kCancelButton);
  });
  choose("增加用户");
  QString notice;
  modal.on<UserRightsWindow>([](UserRightsWindow* w) {
    tick(w, 0, "资产管理")->setCheckState(Qt::Checked);
    tick(w, 0, "统计分析")->setCheckState(Qt::Checked);
    tick(w, 0, "系统参数")->setCheckState(Qt::Checked);
    click(w, UserRightsWindow::kOkButton);
  });
  expect_notice(modal, &notice);
  choose("权限管理");
  relogin("张三", "zs");
  // The three ticked rights are the ones expected to be enabled. 批量审核 and 批量消审 sit below the
  // enabled asset menu and still stay disabled, because they depend on the audit right.
  const struct {
    const char* caption;
    bool top_menu;
    bool enabled;
  } expected[] = {
      {"数据管理(&T)", true, false}, {"统计分析(&C)", true, true}, {"报表设计(I)", true, false},
      {"资产管理(&G)", true, true},  {"用户管理", true, false},    {"基础数据(&D)", true, false},
      {"系统参数", false, true},     {"批量审核", false, false},   {"批量消审", false, false},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.caption);
    QAction* action = e.top_menu ? main_menu(window(), e.caption)->menuAction()
                                 : main_menu_action(window(), e.caption);
    EXPECT_EQ(action->isEnabled(), e.enabled);
  }
  const QList<QAction*> buttons = main_toolbar(window())->actions();
  // Positions 3 to 13 of the toolbar hold the asset buttons, which follow 资产管理.
  for (int i = 3; i <= 13; ++i) EXPECT_TRUE(buttons[i]->isEnabled()) << i;
}

TEST_F(UserRightsTest, AFailedWriteIsReportedAndKeepsTheTicks) {
  add_user("张三", "1");
  add_user("李四", "1");
  const QStringList before = users();
  // Set after the accounts are added; from now on saving any right fails inside the database.
  refuse_updates_of_users();
  ScriptedPrompts prompts;
  UserRightsWindow w(window());
  tick(&w, 0, "资产管理")->setCheckState(Qt::Checked);
  tick(&w, 1, "资产管理")->setCheckState(Qt::Checked);
  click(&w, UserRightsWindow::kOkButton);
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_TRUE(prompts.last().text.startsWith("权限保存失败！"))
      << prompts.last().text.toStdString();
  // The reason given by the database is passed on to the user, here the text raised by the
  // trigger.
  EXPECT_TRUE(prompts.last().text.contains("不允许修改用户"));
  // The window keeps the ticks, so the user can try again without setting them anew.
  EXPECT_EQ(tick(&w, 1, "资产管理")->checkState(), Qt::Checked);
  EXPECT_EQ(users(), before);
  // The failed write must close its transaction, or the connection would carry it into the next
  // operation.
  EXPECT_FALSE(connection().inTransaction());
}

// A user deleted while the grid was open is not silently skipped.
TEST_F(UserRightsTest, AUserGoneSinceTheGridOpenedFailsTheWholeWrite) {
  add_user("张三", "1");
  add_user("李四", "1");
  ScriptedPrompts prompts;
  UserRightsWindow w(window());
  tick(&w, 0, "资产管理")->setCheckState(Qt::Checked);
  // 李四 has no tick that changed, yet his missing row fails the save: the write covers every user
  // listed, not just the edited ones.
  core_test::raw_sql(run.database(), "delete from 用户 where 姓名='李四'");
  click(&w, UserRightsWindow::kOkButton);
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_TRUE(prompts.last().text.contains("李四"));
  // 张三 comes first in the grid and his own row could be updated, so finding him without rights
  // shows that the write is undone as a whole.
  EXPECT_EQ(users(), QStringList({user_row("张三", "1")}));
}

}  // namespace
