// The custom-field definitions: the design window, its editor and the column of 自定数据 that
// goes with each definition.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/app_state.h"
#include "core/options_window.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "register/custom_field_design_window.h"
#include "register/custom_field_edit_window.h"
#include "register/custom_fields.h"
#include "register/register_fixture.h"
#include "support/database_dump.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace register_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;
using D = CustomFieldDesignWindow;
using E = CustomFieldEditWindow;

// Drives the design window and the editor it opens through their own buttons and controls, then
// compares the grid, the prompts and the two tables behind them: 自定项目 holds a row per definition,
// 自定数据 a column per definition. A test builds the window over the fixture's main window, queues
// its answers, clicks, and reads both tables afterwards. The ModalScript and ScriptedPrompts
// objects must exist before the click, because the editor is modal and runs inside it. Comparing
// whole database dumps shows that a refused action changed neither table.
class CustomFieldDesignTest : public RegisterTest {
 protected:
  // The kind of 自定数据's column, or -1 when there is none.
  static int column_type(const QString& name) {
    // A new recordset is opened on each call, so the field list is that of the table as it stands
    // after the last change. A non-fatal EXPECT is used because ASSERT_* needs a function that
    // returns void.
    db::Recordset rs(database_handles().connection);
    EXPECT_TRUE(rs.open(QStringLiteral("select * from 自定数据")));
    const int at = rs.fieldIndex(name);
    return at < 0 ? -1 : int(rs.fieldType(at));
  }
  // Types the name and the type into the editor the design window opens, presses 确定; the
  // editor is closed afterwards whether the save closed it or not.
  static void edit_field(D* d, const char* button, const QString& name, const QString& type,
                         bool* closed_by_save = nullptr) {
    // The handler must be registered before the click below. It captures this function's arguments
    // by reference, which holds because it runs during that click.
    ModalScript modal;
    modal.on<E>([&](E* e) {
      auto* box = ui::control<QLineEdit>(e, E::kNameBox);
      // In change mode the box is read-only and the name argument is ignored. The check matters
      // because QLineEdit::setText writes into a read-only box too.
      if (!box->isReadOnly()) box->setText(name);
      auto* combo = ui::control<QComboBox>(e, E::kTypeCombo);
      // findText gives -1 for a text the combo lacks, and index -1 clears the choice, so the type
      // must be spelled exactly as the combo shows it.
      combo->setCurrentIndex(combo->findText(type));
      e->save_custom_field_definition();
      // Read before the reject below, which would hide the editor after a refused save as well.
      if (closed_by_save) *closed_by_save = !e->isVisible();
      // A refused save leaves the editor open; without this its modal loop would go on and the
      // click would not return.
      if (e->isVisible()) e->reject();
    });
    QTest::mouseClick(ui::control<QPushButton>(d, button), Qt::LeftButton);
  }
  // Makes the named row the current one, which the edit and delete buttons act on. FAIL() leaves
  // only this helper, so the calling test runs on after a missing name.
  static void select(D* d, const QString& name) {
    for (int r = 0; r < d->grid()->rowCount(); ++r)
      if (d->grid()->item(r, 1)->text() == name) return d->grid()->setCurrentCell(r, 1);
    FAIL() << name.toStdString();
  }
};

TEST_F(CustomFieldDesignTest, EachTypeGetsItsColumnAndANewFieldClosesSilently) {
  D d(window());
  const struct {
    const char* name;
    const char* type;
    db::AdoType column;
  } cases[] = {{"产地", "文本", db::AdoType::Text},
               {"功率", "数值", db::AdoType::Double},
               {"保修期", "日期", db::AdoType::Date}};
  for (const auto& c : cases) {
    // New for each case, so the check for an empty list of prompts covers this save alone.
    ScriptedPrompts prompts;
    bool closed = false;
    edit_field(&d, D::kNewButton, QString::fromUtf8(c.name), QString::fromUtf8(c.type), &closed);
    EXPECT_TRUE(closed) << c.name;
    EXPECT_TRUE(prompts.shown().empty()) << c.name;
    EXPECT_EQ(column_type(QString::fromUtf8(c.name)), int(c.column)) << c.name;
  }
  // 颜色 comes with the fixture and stays first; the new fields follow in the order they were saved.
  EXPECT_EQ(d.field_names(), QStringList({"颜色", "产地", "功率", "保修期"}));
  // Sorting by ID gives the order of insertion. The type is stored as a number: 1 for 文本, 2 for
  // 数值, 3 for 日期.
  EXPECT_EQ(rows(QStringLiteral("select 项目名称,字段类型 from 自定项目 order by ID")),
            QStringList({"颜色|1", "产地|1", "功率|2", "保修期|3"}));
  // Row 2 is 功率, after 颜色 (0) and 产地 (1); the grid shows the type's word where the table holds 2.
  EXPECT_EQ(d.grid()->item(2, 2)->text(), QStringLiteral("数值"));
}

TEST_F(CustomFieldDesignTest, RefusedNamesLeaveBothTablesAsTheyWere) {
  D d(window());
  const QString before = test_support::dump_database(database());
  // 颜色 is already defined and 资产编号 is a column 自定数据 already has. Others carry a dot, an
  // exclamation mark, a backquote, a bracket, a leading blank or a tab. The last is 30 + 30 + 5 =
  // 65 characters long.
  const char* const names[] = {"颜色", "资产编号", "ID", "a.b", "a!b", "a`b", "[a", "a]b",
                               " 前空格", "控制\t字符",
                               "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"
                               "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"
                               "一二三四五"};
  for (const char* name : names) {
    ScriptedPrompts prompts;
    // Starts as true, so the check below also fails if the editor's handler did not run.
    bool closed = true;
    edit_field(&d, D::kNewButton, QString::fromUtf8(name), QStringLiteral("文本"), &closed);
    EXPECT_FALSE(closed) << name;
    // Fatal, because the next line reads the last prompt and needs one to be there.
    ASSERT_EQ(prompts.shown().size(), 1u) << name;
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("保存失败!"))) << name;
    EXPECT_EQ(test_support::dump_database(database()), before) << name;
  }
  EXPECT_EQ(d.field_names(), QStringList({"颜色"}));
}

TEST_F(CustomFieldDesignTest, RetypingKeepsTheNameAndFailsWhenTheValuesCannotFollow) {
  // The order matters: the refused "abc" leaves the column as text, so "7" can still be written as
  // text and then converted. After the successful case the column is numeric and could not take
  // "abc".
  const struct {
    const char* value;
    bool saved;
  } cases[] = {{"abc", false}, {"7", true}};
  for (const auto& c : cases) {
    exec({QStringLiteral("update 自定数据 set 颜色='%1' where 资产编号='A001'")
              .arg(QString::fromUtf8(c.value))});
    D d(window());
    select(&d, QStringLiteral("颜色"));
    // Taken after the update above, so the dump already holds the test value and any difference
    // comes from the save.
    const QString before = test_support::dump_database(database());
    ScriptedPrompts prompts;
    bool closed = false;
    edit_field(&d, D::kEditButton, QString(), QStringLiteral("数值"), &closed);
    EXPECT_EQ(closed, c.saved) << c.value;
    // A change reports its success with a prompt, unlike a new field, so one prompt is due in both
    // cases.
    ASSERT_EQ(prompts.shown().size(), 1u) << c.value;
    if (c.saved) {
      EXPECT_EQ(prompts.last().text, QStringLiteral("保存成功!"));
      EXPECT_EQ(column_type(QStringLiteral("颜色")), int(db::AdoType::Double));
      EXPECT_EQ(rows(QStringLiteral("select 字段类型 from 自定项目 where 项目名称='颜色'")),
                QStringList({"2"}));
      // The value must survive the change of type: the text 7 reads back as the number 7.
      EXPECT_EQ(rows(QStringLiteral("select 颜色 from 自定数据 where 资产编号='A001'")),
                QStringList({"7"}));
    } else {
      EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("保存失败!")));
      EXPECT_EQ(test_support::dump_database(database()), before);
    }
  }
}

TEST_F(CustomFieldDesignTest, EditorInChangeModeShowsTheSelectedFieldReadOnly) {
  D d(window());
  select(&d, QStringLiteral("颜色"));
  ModalScript modal;
  modal.on<E>([](E* e) {
    auto* box = ui::control<QLineEdit>(e, E::kNameBox);
    EXPECT_EQ(box->text(), QStringLiteral("颜色"));
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(ui::control<QComboBox>(e, E::kTypeCombo)->currentText(), QStringLiteral("文本"));
    e->reject();
  });
  QTest::mouseClick(ui::control<QPushButton>(&d, D::kEditButton), Qt::LeftButton);
}

TEST_F(CustomFieldDesignTest, EmptyNameIsRefusedWithFocusOnTheBox) {
  D d(window());
  ScriptedPrompts prompts;
  ModalScript modal;
  modal.on<E>([](E* e) {
    // The name box has not been touched, so the save meets an empty name.
    e->save_custom_field_definition();
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->focusWidget(), ui::control<QLineEdit>(e, E::kNameBox));
    e->reject();
  });
  QTest::mouseClick(ui::control<QPushButton>(&d, D::kNewButton), Qt::LeftButton);
  EXPECT_EQ(prompts.texts(), QStringList({"字段名称不能为空值！"}));
}

TEST_F(CustomFieldDesignTest, DeletionDropsTheColumnWithItsValues) {
  D d(window());
  select(&d, QStringLiteral("颜色"));
  ScriptedPrompts prompts;
  // Queued before the click, since the question is asked while the click is being handled.
  prompts.answer(ui::Answer::Yes);
  QTest::mouseClick(ui::control<QPushButton>(&d, D::kDeleteButton), Qt::LeftButton);
  EXPECT_EQ(prompts.last().text, QStringLiteral("你确定要删除当前选定字段吗？"));
  // 颜色 was the only definition, so the grid ends up empty.
  EXPECT_EQ(d.grid()->rowCount(), 0);
  EXPECT_EQ(column_type(QStringLiteral("颜色")), -1);
  EXPECT_TRUE(rows(QStringLiteral("select * from 自定项目")).isEmpty());
}

TEST_F(CustomFieldDesignTest, EditAndDeleteWithoutASelectedRowDoNothing) {
  D d(window());
  // Clears the current cell explicitly, so the test does not depend on what the window selects
  // when it opens.
  d.grid()->setCurrentCell(-1, -1);
  ScriptedPrompts prompts;
  // No handler is registered, as no window should open; kinds_shown() is checked for that below.
  ModalScript modal;
  const QString before = test_support::dump_database(database());
  QTest::mouseClick(ui::control<QPushButton>(&d, D::kEditButton), Qt::LeftButton);
  QTest::mouseClick(ui::control<QPushButton>(&d, D::kDeleteButton), Qt::LeftButton);
  EXPECT_TRUE(prompts.shown().empty());
  EXPECT_TRUE(modal.kinds_shown().isEmpty());
  EXPECT_EQ(test_support::dump_database(database()), before);
}

TEST_F(CustomFieldDesignTest, ThirtyFieldsAtMost) {
  // 颜色 and 28 more: 29.
  QStringList statements;
  for (int i = 2; i <= 29; ++i)
    statements << QStringLiteral("insert into 自定项目 (项目名称,字段类型) values ('f%1',2)").arg(i)
               << QStringLiteral("alter table 自定数据 add column f%1 decimal").arg(i);
  exec(statements);
  {
    // With 29 fields the editor may still open for the thirtieth. The handler rejects it, so
    // nothing is saved and the count stays at 29 when the block ends.
    D d(window());
    ModalScript modal;
    modal.on<E>([](E* e) { e->reject(); });
    d.open_new_field();
  }
  exec({QStringLiteral("insert into 自定项目 (项目名称,字段类型) values ('f30',2)"),
        QStringLiteral("alter table 自定数据 add column f30 decimal")});
  D d(window());
  ScriptedPrompts prompts;
  ModalScript modal;
  d.open_new_field();
  // The limit is checked before the editor opens: there is one message and no modal window.
  EXPECT_EQ(prompts.texts(), QStringList({"系统只能定义30个自定字段。"}));
  EXPECT_TRUE(modal.kinds_shown().isEmpty());
}

TEST_F(CustomFieldDesignTest, ChoiceListsOpenTheOptionsWindowOnTheCustomFields) {
  D d(window());
  ModalScript modal;
  QString handed;
  modal.on<OptionsWindow>([&handed](OptionsWindow* o) {
    // The name travels through the shared window_handoff() state, so it is copied while the
    // options window is open.
    handed = window_handoff().option_list_name;
    o->reject();
  });
  QTest::mouseClick(ui::control<QPushButton>(&d, D::kChoicesButton), Qt::LeftButton);
  EXPECT_EQ(modal.kinds_shown(), QStringList({"OptionsWindow"}));
  // The test selects no row itself; 颜色, the only field defined, is the one handed over.
  EXPECT_EQ(handed, QStringLiteral("颜色"));
}

}  // namespace
}  // namespace register_test
