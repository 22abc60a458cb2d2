/*
 * Drives the system parameter window through its controls and compares three places after each
 * step: the syspara row, the settings held in memory and the main window's menu and lists. A save
 * that succeeds must change them together, and one that is refused or fails must leave them as
 * they were. Refusals and errors arrive as scripted prompts, while success arrives as the notice
 * popup, so each test prepares for the outcome it expects.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/app_state.h"
#include "core/main_window_menus.h"
#include "core/system_fixture.h"
#include "core/system_parameter_window.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace {

using core_test::expect_notice;
using test_support::ModalScript;
using test_support::ScriptedPrompts;

class SystemParameterTest : public core_test::SystemWindowTest {
 protected:
  // Gives one "a|b|c|d|e" string per row, with the flags as True or False, so comparing the whole
  // list also checks the number of rows.
  QStringList stored() const {
    return rows("select isautobh, bhstr, bhlen, bhstart, isremark from syspara");
  }
  static void fill(SystemParameterWindow* w, bool numbering, const QString& prefix,
                   const QString& length, const QString& start, bool audit) {
    ui::control<QCheckBox>(w, SystemParameterWindow::kAutoNumberingBox)->setChecked(numbering);
    // setChecked() does not emit clicked, so the enabled state of the three numbering boxes is
    // brought up to date by hand. setText() below works on disabled boxes too.
    w->update_numbering_fields_state();
    ui::control<QLineEdit>(w, SystemParameterWindow::kPrefixEdit)->setText(prefix);
    ui::control<QLineEdit>(w, SystemParameterWindow::kLengthEdit)->setText(length);
    ui::control<QLineEdit>(w, SystemParameterWindow::kStartEdit)->setText(start);
    ui::control<QCheckBox>(w, SystemParameterWindow::kAuditBox)->setChecked(audit);
  }
  static void save(SystemParameterWindow* w) {
    ui::control<QPushButton>(w, SystemParameterWindow::kSaveButton)->click();
  }
};

// The length is read as a number and must be at least 3, then cut to a whole number that fits an
// int. The start number may be shorter than the length but not longer, counted in GBK bytes: "1"
// passes for 2147483647, while "00001" is five bytes and fails for 4.
TEST_F(SystemParameterTest, TheChecksInTheirOrder) {
  struct Case {
    const char* length;
    const char* start;
    const char* refusal;  // "" saves
    // Read only for cases that save; the refused ones carry 0.
    int stored_length;
  };
  const Case cases[] = {
      {"3", "001", "", 3},
      {"2", "", "编号长度必须大于3。", 0},
      {"2.9999998", "", "编号长度必须大于3。", 0},
      {"abc", "", "编号长度必须大于3。", 0},
      {"", "", "编号长度必须大于3。", 0},
      {"4", "00001", "初始编号长度不符。", 0},
      {"4", "0001", "", 4},
      {"4.9", "0001", "", 4},  // truncated
      {"3.5", "0001", "初始编号长度不符。", 0},
      {"5abc", "00001", "", 5},                // the number the text starts with
      {"3", "编号", "初始编号长度不符。", 0},  // four GBK bytes
      {"2147483647", "1", "", 2147483647},
      {"2147483648", "1", "编号长度超出范围。", 0},
      {"1e20", "1", "编号长度超出范围。", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.length) + " / " + c.start);
    // Each case begins with no row, so a row found afterwards can only come from that case.
    exec({"delete from syspara"});
    ScriptedPrompts prompts;
    ModalScript modal;
    QString notice;
    const bool saves = !*c.refusal;
    if (saves) expect_notice(modal, &notice);
    SystemParameterWindow w(window());
    fill(&w, true, "ZC", QString::fromUtf8(c.length), QString::fromUtf8(c.start), false);
    save(&w);
    if (saves) {
      EXPECT_TRUE(prompts.shown().empty());
      EXPECT_EQ(notice, "信息：成功保存！");
      // For "4.9" with "0001" this expects True|ZC|4|0001|False: the length is stored truncated,
      // the start number exactly as typed.
      EXPECT_EQ(stored(), QStringList({QStringLiteral("True|ZC|%1|%2|False")
                                           .arg(c.stored_length)
                                           .arg(QString::fromUtf8(c.start))}));
      EXPECT_EQ(system_settings().number_length, c.stored_length);
    } else {
      EXPECT_EQ(prompts.texts(), QStringList({QString::fromUtf8(c.refusal)}));
      EXPECT_EQ(prompts.last().title, "信息提示");
      // Also shows that opening the window on an empty table does not insert a row by itself.
      EXPECT_TRUE(stored().isEmpty());
    }
  }
}

// The row is written after start-up, behind the back of the settings in memory, so the values
// checked at the end can only have been loaded by opening the window.
TEST_F(SystemParameterTest, OpeningShowsTheRowAndRefreshesTheSettings) {
  exec(
      {"insert into syspara (isautobh,bhstr,bhlen,bhstart,isremark) values "
       "(no,'GD',5,'00042',yes)"});
  SystemParameterWindow w(window());
  EXPECT_FALSE(ui::control<QCheckBox>(&w, SystemParameterWindow::kAutoNumberingBox)->isChecked());
  EXPECT_EQ(ui::control<QLineEdit>(&w, SystemParameterWindow::kPrefixEdit)->text(), "GD");
  EXPECT_EQ(ui::control<QLineEdit>(&w, SystemParameterWindow::kLengthEdit)->text(), "5");
  EXPECT_EQ(ui::control<QLineEdit>(&w, SystemParameterWindow::kStartEdit)->text(), "00042");
  EXPECT_TRUE(ui::control<QCheckBox>(&w, SystemParameterWindow::kAuditBox)->isChecked());
  // Unticked numbering: the three boxes are disabled.
  for (const char* box : {SystemParameterWindow::kPrefixEdit, SystemParameterWindow::kLengthEdit,
                          SystemParameterWindow::kStartEdit})
    EXPECT_FALSE(ui::control<QLineEdit>(&w, box)->isEnabled()) << box;
  EXPECT_TRUE(system_settings().audit_enabled);
  EXPECT_EQ(system_settings().number_start, "00042");
  EXPECT_EQ(system_settings().number_length, 5);
}

TEST_F(SystemParameterTest, AnEmptyTableGetsItsRowAndDisabledBoxesAreStillSaved) {
  exec({"delete from syspara"});
  SystemParameterWindow w(window());
  // With no row to load, the length box shows 4.
  EXPECT_EQ(ui::control<QLineEdit>(&w, SystemParameterWindow::kLengthEdit)->text(), "4");
  // Numbering is off, yet the prefix, length and start number typed here must still reach the row.
  // "000100" is six bytes and so fits the length 6.
  fill(&w, false, "P", "6", "000100", false);
  EXPECT_FALSE(ui::control<QLineEdit>(&w, SystemParameterWindow::kStartEdit)->isEnabled());
  ModalScript modal;
  QString notice;
  expect_notice(modal, &notice);
  save(&w);
  EXPECT_EQ(stored(), QStringList({"False|P|6|000100|False"}));
  EXPECT_FALSE(system_settings().auto_numbering);
  EXPECT_EQ(system_settings().number_prefix, "P");
}

// Auditing switched on from the menu: the settings, the two menu items and the list at once.
TEST_F(SystemParameterTest, AuditingTakesEffectAtOnce) {
  ASSERT_FALSE(main_menu_action(window(), "批量审核")->isVisible());
  // Taken before the save, to show that the list is reloaded with the same query it already had.
  const QString shown = asset_list_state().shown_list_sql;
  ModalScript modal;
  QString notice;
  // Both handlers are set before choose(), which opens the window; the notice appears while this
  // handler is still inside save(). The leave button then closes the window so that choose() can
  // return.
  modal.on<SystemParameterWindow>([](SystemParameterWindow* w) {
    fill(w, true, "", "4", "0000", true);
    save(w);
    ui::control<QPushButton>(w, SystemParameterWindow::kLeaveButton)->click();
  });
  expect_notice(modal, &notice);
  choose("系统参数");
  EXPECT_EQ(notice, "信息：成功保存！");
  EXPECT_TRUE(system_settings().audit_enabled);
  EXPECT_TRUE(system_settings().auto_numbering);
  EXPECT_TRUE(main_menu_action(window(), "批量审核")->isVisible());
  EXPECT_TRUE(main_menu_action(window(), "批量消审")->isVisible());
  // Exactly one entry: the list is reloaded once and the trees not at all.
  EXPECT_EQ(reloads(), QStringList({QStringLiteral("list:") + shown}));
}

TEST_F(SystemParameterTest, AFailedSaveChangesNothing) {
  exec(
      {"insert into syspara (isautobh,bhstr,bhlen,bhstart,isremark) values "
       "(no,'GD',5,'00042',no)"});
  // Fires only on update, so it needs the row inserted above; a save that inserted a new row would
  // get past it.
  core_test::raw_sql(run.database(),
                     "create trigger 拒绝 before update on syspara begin select "
                     "raise(abort, '参数不可修改'); end");
  ScriptedPrompts prompts;
  SystemParameterWindow w(window());
  // Copied after the window opens, since opening loads the row into the settings; earlier, the
  // prefix would not yet be GD.
  const SystemSettings before = system_settings();
  // These values pass the window's own checks ("1" is shorter than 4), so the save gets as far as
  // the database and fails there.
  fill(&w, true, "X", "4", "1", true);
  save(&w);
  // Stops the test here if there is no prompt, because the next lines read the last one.
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_TRUE(prompts.last().text.startsWith("保存失败！")) << prompts.last().text.toStdString();
  EXPECT_TRUE(prompts.last().text.contains("参数不可修改"));
  EXPECT_EQ(stored(), QStringList({"False|GD|5|00042|False"}));
  EXPECT_FALSE(system_settings().audit_enabled);
  EXPECT_EQ(system_settings().number_prefix, before.number_prefix);
  EXPECT_FALSE(main_menu_action(window(), "批量审核")->isVisible());
  EXPECT_TRUE(reloads().isEmpty());
}

}  // namespace
