// The query of the assets by one custom field's value.

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

#include "core/app_state.h"
#include "platform/ui/form.h"
#include "register/asset_list.h"
#include "register/custom_field_query_window.h"
#include "register/register_fixture.h"
#include "support/scripted_prompts.h"

namespace register_test {
namespace {

using test_support::ScriptedPrompts;
using Q = CustomFieldQueryWindow;

// Checks the query that narrows the main asset list to the assets whose custom field matches a
// value. SetUp adds a number and a date field beside the fixture's text field 颜色, along with
// assets that must stay out of the list. A test picks a field, fills the box shown for its type
// and runs the query. The outcome is read from the main list and the shared asset_list_state(),
// since the query window itself shows no result.
class CustomFieldQueryTest : public RegisterTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the statements below alter its tables. Each column is
    // added before a value is written into it.
    RegisterTest::SetUp();
    exec({QStringLiteral("insert into 自定项目 (项目名称,字段类型) values ('功率',2)"),
          QStringLiteral("alter table 自定数据 add column 功率 decimal"),
          QStringLiteral("insert into 自定项目 (项目名称,字段类型) values ('保修期',3)"),
          QStringLiteral("alter table 自定数据 add column 保修期 datetime"),
          QStringLiteral("update 自定数据 set 功率=5.5,保修期=#2024-1-2# where 资产编号='A001'"),
          // A002 is disposed: never listed, whatever it holds.
          QStringLiteral("update 自定数据 set 颜色='深红',功率=5.5,保修期=#2024-1-2# where 资产编号='A002'"),
          QStringLiteral("insert into 固定资产 (资产编号,资产名称,资产类别,登记日期,清理标志,审核) "
                         "values ('A003','椅子','101 电子设备',#2021-1-1#,0,0)"),
          QStringLiteral("insert into 自定数据 (资产编号,颜色,功率) values ('A003','粉红色',7)"),
          // No custom row: never listed.
          QStringLiteral("insert into 固定资产 (资产编号,资产名称,资产类别,登记日期,清理标志,审核) "
                         "values ('A004','桌子','101 电子设备',#2021-1-1#,0,0)")});
    // Gives each test a loaded list, and with it a shown_list_sql to compare against.
    load_main_asset_list(QString::fromUtf8(kDefaultAssetListSql));
  }
  static QStringList listed() {
    QStringList out;
    // The number is read through the current row, so this walks the selection down the list and
    // leaves it on the last row.
    for (int r = 0; r < main_list_row_count(); ++r) {
      set_main_list_current_row(r);
      out << current_asset_text(QStringLiteral("资产编号"));
    }
    return out;
  }
  static void pick(Q* q, const char* field) {
    auto* combo = ui::control<QComboBox>(q, Q::kFieldCombo);
    combo->setCurrentIndex(combo->findText(QString::fromUtf8(field)));
    // Called directly, so the right box is in place whether or not changing the combo from code
    // triggers it.
    q->show_query_value_box();
  }
};

TEST_F(CustomFieldQueryTest, EachTypeListsTheMatchingAssetsInNumberOrder) {
  // Text matches by part: 红 finds 红色 on A001 and 粉红色 on A003, 粉 only the latter. The quote in x'y
  // must not break the statement. Numbers match by value, with blanks around them ignored, so " 7
  // " finds A003.
  const struct {
    const char* field;
    const char* value;  // nullptr: the date box's 2024-01-02
    QStringList listed;
  } cases[] = {
      {"颜色", "红", {"A001", "A003"}},
      {"颜色", "粉", {"A003"}},
      {"颜色", "x'y", {}},
      {"功率", "5.5", {"A001"}},
      {"功率", " 7 ", {"A003"}},
      {"保修期", nullptr, {"A001"}},
  };
  Q q(window());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    SCOPED_TRACE(c.value ? c.value : "date");
    pick(&q, c.field);
    // isHidden() is used because the window is not shown here, and isVisible() would be false for
    // both boxes.
    EXPECT_EQ(ui::control<QDateEdit>(&q, Q::kDateBox)->isHidden(), c.value != nullptr);
    EXPECT_EQ(ui::control<QLineEdit>(&q, Q::kValueBox)->isHidden(), c.value == nullptr);
    if (c.value)
      ui::control<QLineEdit>(&q, Q::kValueBox)->setText(QString::fromUtf8(c.value));
    else
      ui::control<QDateEdit>(&q, Q::kDateBox)->setDate(QDate(2024, 1, 2));
    q.run_custom_field_query();
    EXPECT_EQ(listed(), c.listed);
    // The query leaves its statement in the shared scratch_sql; equality shows that the list was
    // loaded from it.
    EXPECT_EQ(asset_list_state().shown_list_sql, database_handles().scratch_sql);
  }
}

TEST_F(CustomFieldQueryTest, AnEmptyValueOrANumberThatIsNoneLeavesTheList) {
  // "1 or 1=1" begins with a digit but is not a number as a whole, so it must be refused like
  // "abc".
  const struct {
    const char* field;
    const char* value;
    const char* message;
  } cases[] = {
      {"颜色", "", "请输入查询值"},
      {"功率", "", "请输入查询值"},
      {"功率", "abc", "查询值必须是数字，请你重新输入！"},
      {"功率", "1 or 1=1", "查询值必须是数字，请你重新输入！"},
  };
  Q q(window());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // An unchanged statement afterwards shows that the list was not loaded anew.
    const QString before = asset_list_state().shown_list_sql;
    pick(&q, c.field);
    ui::control<QLineEdit>(&q, Q::kValueBox)->setText(QString::fromUtf8(c.value));
    ScriptedPrompts prompts;
    q.run_custom_field_query();
    EXPECT_EQ(prompts.texts(), QStringList({QString::fromUtf8(c.message)}));
    EXPECT_EQ(asset_list_state().shown_list_sql, before);
  }
}

TEST_F(CustomFieldQueryTest, EnterInTheValueBoxRunsTheQueryAndTheWindowStaysOpen) {
  Q q(window());
  // The window has to be shown for the final isVisible() check to mean anything.
  q.show();
  pick(&q, "颜色");
  auto* box = ui::control<QLineEdit>(&q, Q::kValueBox);
  box->setText(QStringLiteral("粉"));
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(listed(), QStringList({"A003"}));
  EXPECT_TRUE(q.isVisible());
}

TEST_F(CustomFieldQueryTest, WithoutCustomFieldsNothingHappens) {
  // Deleted before the window is built, so it starts with no field to offer.
  exec({QStringLiteral("delete from 自定项目")});
  Q q(window());
  const QString before = asset_list_state().shown_list_sql;
  ScriptedPrompts prompts;
  q.run_custom_field_query();
  EXPECT_TRUE(prompts.shown().empty());
  EXPECT_EQ(asset_list_state().shown_list_sql, before);
}

}  // namespace
}  // namespace register_test
