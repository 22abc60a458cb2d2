/*
 * Checks the window that edits the choice lists: what it opens on, what it stores and what it
 * hands on. The list to open is named in window_handoff().option_list_name before the window is
 * built, and the text box then shows one value per line. A built-in list such as 计量单位 is stored
 * one row per value, while a custom field keeps its whole list in a single text of 自定项目. A
 * successful save shows a modal notice, so tests that save prepare a ModalScript beforehand.
 */
#include <gtest/gtest.h>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/app_state.h"
#include "core/options_window.h"
#include "core/system_fixture.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace {

using core_test::expect_notice;
using test_support::ModalScript;
using test_support::ScriptedPrompts;

class OptionsWindowTest : public core_test::SystemWindowTest {
 protected:
  // Type 1 marks a field with a choice list, whose values are separated by \r\n. The texts go into
  // the SQL literals as they stand, so pass none with an apostrophe.
  void add_custom_field(const QString& name, int type, const QString& items) {
    exec({QStringLiteral("insert into 自定项目 (项目名称,字段类型,项目) values ('%1',%2,'%3')")
              .arg(name)
              .arg(type)
              .arg(items)});
  }
  // toPlainText() separates lines with \n, whatever line ends the database holds.
  static QString box_text(OptionsWindow* w) {
    return ui::control<QPlainTextEdit>(w, OptionsWindow::kValuesEdit)->toPlainText();
  }
  static QString heading(OptionsWindow* w) {
    return ui::control<QLabel>(w, OptionsWindow::kHeading)->text();
  }
  static void set_box(OptionsWindow* w, const QString& text) {
    ui::control<QPlainTextEdit>(w, OptionsWindow::kValuesEdit)->setPlainText(text);
  }
  // click() returns after the button's slots have run, so the outcome of a save can be checked on
  // the next line.
  static void click(OptionsWindow* w, const char* button) {
    ui::control<QPushButton>(w, button)->click();
  }
};

TEST_F(OptionsWindowTest, OpensOnTheHandedListOrTheLastItem) {
  struct Case {
    const char* handed;
    bool with_custom_fields;
    const char* heading;
    const char* box;
    // The name the window leaves behind once open. It differs from the handed one for 职务设置, which
    // is handed on as 职务, and for 自定字段, which is replaced by the list actually opened.
    const char* handoff_while_open;
  };
  // 自定字段 names no entry of the list box, so the last entry opens: 使用情况 as long as there are no
  // custom fields, 颜色 once they exist.
  const Case cases[] = {
      {"使用情况", false, "当前项目：【使用情况】", "正常使用\n闲置\n维修中\n出借中\n已清理",
       "使用情况"},
      {"计量单位", false, "当前项目：【计量单位】", "台\n套\n件\n个\n张\n把\n部\n辆\n批",
       "计量单位"},
      {"职务设置", false, "当前项目：【职务设置】", "总经理\n部门经理\n主管\n职员", "职务"},
      {"自定字段", false, "当前项目：【使用情况】", "正常使用\n闲置\n维修中\n出借中\n已清理",
       "使用情况"},
      {"自定字段", true, "当前项目：【颜色】", "红\n蓝", "颜色"},
      {"品牌", true, "当前项目：【品牌】", "甲\n乙", "品牌"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handed);
    // The fields stay in the table for the rest of the loop, so they are added once, and the rows
    // that expect none have to come first.
    if (c.with_custom_fields && rows("select 项目名称 from 自定项目").isEmpty()) {
      // Type 2 is no choice list; empty parts before the first value are not shown.
      add_custom_field("品牌", 1, "甲\r\n乙");
      add_custom_field("日期字段", 2, "");
      add_custom_field("颜色", 1, "\r\n\r\n红\r\n蓝");
    }
    // The constructor reads this name, so it has to be set before the window is created.
    window_handoff().option_list_name = QString::fromUtf8(c.handed);
    OptionsWindow w(window());
    EXPECT_EQ(heading(&w), QString::fromUtf8(c.heading));
    EXPECT_EQ(box_text(&w), QString::fromUtf8(c.box));
    EXPECT_EQ(window_handoff().option_list_name, QString::fromUtf8(c.handoff_while_open));
  }
}

TEST_F(OptionsWindowTest, TheListBoxHoldsTheBuiltInsThenTheChoiceFields) {
  // 颜色 is added before 品牌 and must stay ahead of it in the list box; sorting by name would turn
  // the two around.
  add_custom_field("颜色", 1, "");
  add_custom_field("日期字段", 2, "");
  add_custom_field("品牌", 1, "");
  OptionsWindow w(window());
  auto* list = ui::control<QListWidget>(&w, OptionsWindow::kListBox);
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  EXPECT_EQ(items, QStringList({"计量单位", "资产来源", "职务设置", "使用情况", "颜色", "品牌"}));
  // Choosing another list shows it and hands its name on.
  list->setCurrentRow(1);
  EXPECT_EQ(heading(&w), "当前项目：【资产来源】");
  EXPECT_EQ(box_text(&w), "购入\n自建\n调入\n捐赠\n租入\n盘盈");
  EXPECT_EQ(window_handoff().option_list_name, "资产来源");
}

TEST_F(OptionsWindowTest, SavingReplacesTheDictionaryInOrder) {
  struct Case {
    const char* name;
    const char* box;
    QStringList stored;
  };
  const Case cases[] = {
      {"three lines", "台\n件\n套", {"台", "件", "套"}},
      {"a quote is stored as it stands", "O'Neil\n套", {"O'Neil", "套"}},
      {"lines are not trimmed, empty lines dropped", " 台 \n\n\n件", {" 台 ", "件"}},
      {"an empty box empties the table", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModalScript modal;
    QString notice;
    // Prepared before the click, because the notice opens while the save is still running.
    expect_notice(modal, &notice);
    window_handoff().option_list_name = QStringLiteral("计量单位");
    OptionsWindow w(window());
    set_box(&w, QString::fromUtf8(c.box));
    click(&w, OptionsWindow::kSaveButton);
    EXPECT_EQ(notice, "信息：成功保存！");
    EXPECT_EQ(ui::tag(&w), "已更新");
    // Ordering by ID shows that the values were inserted in the order of the lines.
    EXPECT_EQ(rows("select 计量单位 from 计量单位 order by ID"), c.stored);
  }
}

TEST_F(OptionsWindowTest, ACustomFieldKeepsItsWholeListInOneText) {
  add_custom_field("颜色", 1, "旧");
  add_custom_field("品牌", 1, "");
  ModalScript modal;
  QString notice;
  expect_notice(modal, &notice);
  window_handoff().option_list_name = QStringLiteral("颜色");
  OptionsWindow w(window());
  EXPECT_EQ(box_text(&w), "旧");
  set_box(&w, "红\n\n蓝'色");
  click(&w, OptionsWindow::kSaveButton);
  EXPECT_EQ(notice, "信息：成功保存！");
  // Unlike in a dictionary table, the empty line is kept, here as \r\n\r\n, and the apostrophe
  // comes through intact. The unchanged 品牌 row shows that only the chosen field was written.
  EXPECT_EQ(rows("select 项目名称, 项目 from 自定项目 order by ID"),
            QStringList({"颜色|红\r\n\r\n蓝'色", "品牌|"}));
}

// A value the table refuses (longer than its column) leaves the old list and the typed text.
TEST_F(OptionsWindowTest, AFailingInsertKeepsTheOldList) {
  const QStringList before = rows("select 资产来源 from 资产来源 order by ID");
  ScriptedPrompts prompts;
  window_handoff().option_list_name = QStringLiteral("资产来源");
  OptionsWindow w(window());
  // The first line is acceptable and only the second, 60 characters long, is refused. An unchanged
  // table therefore means that the save is undone as a whole.
  const QString typed = QStringLiteral("购入\n") + QString(60, u'长');
  set_box(&w, typed);
  click(&w, OptionsWindow::kSaveButton);
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_TRUE(prompts.last().text.startsWith("保存失败！\r\n"))
      << prompts.last().text.toStdString();
  EXPECT_TRUE(prompts.last().text.contains("资产来源")) << "the reason names the field";
  EXPECT_EQ(rows("select 资产来源 from 资产来源 order by ID"), before);
  EXPECT_EQ(box_text(&w), typed);
  EXPECT_NE(ui::tag(&w), "已更新");
  // A failed save has to end its transaction too, or later work on this connection would still run
  // inside it.
  EXPECT_FALSE(connection().inTransaction());
}

TEST_F(OptionsWindowTest, TheMenuItemsOpenTheirListAndOnlyASaveRebuildsTheTrees) {
  for (const char* caption : {"计量单位", "资产来源", "使用情况"}) {
    SCOPED_TRACE(caption);
    ModalScript modal;
    // Runs while choose() is waiting on the modal window, so the window has to be closed from in
    // here.
    modal.on<OptionsWindow>([caption](OptionsWindow* w) {
      EXPECT_EQ(heading(w), QStringLiteral("当前项目：【%1】").arg(QString::fromUtf8(caption)));
      click(w, OptionsWindow::kLeaveButton);
    });
    reloads().clear();
    choose(QString::fromUtf8(caption));
    EXPECT_EQ(modal.kinds_shown(), QStringList({"OptionsWindow"}));
    EXPECT_TRUE(reloads().isEmpty()) << "closing without a save refreshes nothing";
  }
  ModalScript modal;
  QString notice;
  modal.on<OptionsWindow>([](OptionsWindow* w) {
    set_box(w, "台");
    click(w, OptionsWindow::kSaveButton);
    w->close();  // the title bar
  });
  // Both handlers must be in place before choose(): the notice opens from within the save click
  // made by the first one.
  expect_notice(modal, &notice);
  choose("计量单位");
  // The window was left by close() and not by its leave button, and the rebuild must still follow,
  // once.
  EXPECT_EQ(reloads(), QStringList({"trees"}));
  EXPECT_EQ(rows("select 计量单位 from 计量单位"), QStringList({"台"}));
}

}  // namespace
