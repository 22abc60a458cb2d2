// Batch modify: one field set to one value on every collected asset, all or none.

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/app_state.h"
#include "core/command_table.h"
#include "platform/ui/form.h"
#include "register/asset_list.h"
#include "register/batch_modify_window.h"
#include "register/register_fixture.h"
#include "support/database_dump.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace register_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;
using W = BatchModifyWindow;

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// Adds two custom fields with awkward names and three assets with equal values, B1 to B3. The
// tests tick some of them and check that the others keep their values.
class BatchModifyTest : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // Beside 颜色 (text) a number field with a blank and a date field with "]" in its name.
    QStringList statements = {
        u8("insert into 自定项目 (项目名称,字段类型,项目) values ('价 值',2,'')"),
        u8("insert into 自定项目 (项目名称,字段类型,项目) values ('日]期',3,'')"),
        u8("Alter Table 自定数据 ADD COLUMN [价 值] decimal"),
        u8("Alter Table 自定数据 ADD COLUMN [日]]期] DATETIME"),
        u8("insert into 资产状态 (状态) values ('维修中')"),
    };
    // Each asset gets a row in both tables, because a batch change may go to a field of 固定资产 or of
    // 自定数据. No 资产总价 is given, so it stays null.
    for (const char* n : {"B1", "B2", "B3"}) {
      statements << u8("insert into 固定资产 (资产编号,资产名称,资产数量,资产单价,入帐日期,"
                       "使用情况,清理标志,审核) values ('%1','旧名',3,9,#2001-1-1#,'正常使用',0,0)")
                        .arg(u8(n))
                 << u8("insert into 自定数据 (资产编号,颜色,[价 值],[日]]期]) values "
                       "('%1','红',1,#2001-1-1#)")
                        .arg(u8(n));
    }
    exec(statements);
    // Loaded after the inserts, or the new assets would have no row to tick.
    load_main_asset_list(u8(kDefaultAssetListSql));
  }
  void tick(const QStringList& numbers) {
    for (int r = 0; r < main_list_row_count(); ++r) {
      set_main_list_current_row(r);
      // The row was made current just before, since its number can only be read that way. A number
      // that is not listed is passed over without a failure.
      if (numbers.contains(current_asset_text(u8(kAssetNumberField))))
        main_asset_list()->report().events.content_cell_click(r, QStringLiteral("CheckBox"));
    }
  }
  // If the field is not in the list, findText gives -1 and no field is chosen.
  static void choose(W* w, const char* field) {
    auto* fields = ui::control<QComboBox>(w, W::kFieldCombo);
    fields->setCurrentIndex(fields->findText(u8(field)));
  }
  // Gives the name of the first editor that is not hidden, or a null string if all four are.
  // isHidden works here although the window itself is not shown.
  static QString shown_editor(W* w) {
    for (const char* name : {W::kTextBox, W::kNumberBox, W::kDateBox, W::kChoiceCombo})
      if (!ui::control<QWidget>(w, name)->isHidden()) return u8(name);
    return QString();
  }
};

TEST_F(BatchModifyTest, EachFieldShowsItsEditor) {
  struct Case {
    const char* field;
    const char* editor;
    // Whether the pick button must appear beside the text box.
    bool pick;
    const char* item;  // one of the choice list
  } const cases[] = {
      {"资产来源", W::kChoiceCombo, false, nullptr}, {"使用人", W::kChoiceCombo, false, "张三"},
      {"计量单位", W::kChoiceCombo, false, nullptr}, {"使用情况", W::kChoiceCombo, false, "维修中"},
      {"资产类别", W::kTextBox, true, nullptr},      {"存放地点", W::kTextBox, true, nullptr},
      {"使用部门", W::kTextBox, true, nullptr},      {"出厂日期", W::kDateBox, false, nullptr},
      {"入帐日期", W::kDateBox, false, nullptr},     {"资产数量", W::kNumberBox, false, nullptr},
      {"资产单价", W::kNumberBox, false, nullptr},   {"净残值率", W::kNumberBox, false, nullptr},
      {"颜色", W::kTextBox, false, nullptr},         {"价 值", W::kNumberBox, false, nullptr},
      {"日]期", W::kDateBox, false, nullptr},        {"资产名称", W::kTextBox, false, nullptr},
      {"备注", W::kTextBox, false, nullptr},
  };
  W w;
  // 18 fixed fields and the three custom ones: 颜色, 价 值 and 日]期.
  EXPECT_EQ(ui::control<QComboBox>(&w, W::kFieldCombo)->count(), 18 + 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // Leaves a text behind on purpose: fields with a pick button must find the box emptied when
    // they are chosen.
    ui::control<QLineEdit>(&w, W::kTextBox)->setText(u8("留下"));
    choose(&w, c.field);
    EXPECT_EQ(shown_editor(&w), u8(c.editor));
    EXPECT_EQ(!ui::control<QPushButton>(&w, W::kPickButton)->isHidden(), c.pick);
    EXPECT_EQ(ui::control<QGroupBox>(&w, W::kValueGroup)->title(),
              u8("批量设置字段【") + u8(c.field) + u8("】的值为："));
    if (c.editor == W::kNumberBox)
      EXPECT_EQ(ui::control<QLineEdit>(&w, W::kNumberBox)->text(), u8("0"));
    if (c.pick) EXPECT_EQ(ui::control<QLineEdit>(&w, W::kTextBox)->text(), QString());
    // findText gives -1 for a missing item, so 0 or more means the list offers it.
    if (c.item)
      EXPECT_GE(ui::control<QComboBox>(&w, W::kChoiceCombo)->findText(u8(c.item)), 0);
    // The editors share one spot.
    EXPECT_EQ(ui::control<QWidget>(&w, c.editor)->geometry(),
              ui::control<QWidget>(&w, W::kTextBox)->geometry());
  }
}

TEST_F(BatchModifyTest, TheValueGoesToEveryCollectedAssetAndNoOther) {
  struct Case {
    const char* field;
    // With nullptr nothing is typed, and the 0 that the number box starts with is applied.
    const char* value;  // typed, or a yyyy-MM-dd date
    // The query finds the assets by the new value, so it must give B1 and B3 and not B2. Quotes
    // are doubled in it: '蓝''' is the stored text 蓝'.
    const char* matching;  // the assets the new value is read back from
  } const cases[] = {
      {"资产名称", "O'Neil 机", "select 资产编号 from 固定资产 where 资产名称='O''Neil 机'"},
      {"入帐日期", "2024-03-07", "select 资产编号 from 固定资产 where 入帐日期=#2024-3-7#"},
      {"资产单价", "12.5", "select 资产编号 from 固定资产 where 资产单价=12.5"},
      {"资产数量", nullptr, "select 资产编号 from 固定资产 where 资产数量=0"},
      {"使用情况", "维修中", "select 资产编号 from 固定资产 where 使用情况='维修中'"},
      {"颜色", "蓝'", "select 资产编号 from 自定数据 where 颜色='蓝'''"},
      {"价 值", "3.25", "select 资产编号 from 自定数据 where [价 值]=3.25"},
      {"日]期", "2024-03-07", "select 资产编号 from 自定数据 where [日]]期]=#2024-3-7#"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    tick({u8("B1"), u8("B3")});  // each success reloads the list, ticks gone
    W w;
    choose(&w, c.field);
    // The editor is looked up as a plain widget by the name of the one on view, and its real type
    // is sorted out below. The temporary byte array lives until the call is over.
    QWidget* editor = ui::control<QWidget>(&w, shown_editor(&w).toUtf8().constData());
    if (auto* date = qobject_cast<QDateEdit*>(editor))
      date->setDate(QDate::fromString(u8(c.value), Qt::ISODate));
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
      combo->setCurrentIndex(combo->findText(u8(c.value)));
    else if (c.value)
      static_cast<QLineEdit*>(editor)->setText(u8(c.value));
    ScriptedPrompts prompts;
    w.apply_batch_modify();
    EXPECT_EQ(prompts.texts(), QStringList{u8("批量修改完成！")});
    EXPECT_EQ(prompts.last().title, u8("信息提示"));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(rows(u8(c.matching) + u8(" order by 资产编号")), (QStringList{u8("B1"), u8("B3")}));
  }
  // 资产总价 is left as it was.
  EXPECT_EQ(rows(u8("select count(*) from 固定资产 where 资产总价 is null and 资产编号 like 'B%'")),
            QStringList{u8("3")});
}

TEST_F(BatchModifyTest, NoFieldOrABadNumberWritesNothing) {
  struct Case {
    const char* field;  // nullptr: none chosen
    const char* number;
    const char* message;
  } const cases[] = {
      {nullptr, nullptr, "请选择要批量修改的字段！"},
      {"资产单价", "", "批量设置的值必须是数值！"},
      {"资产单价", "12元", "批量设置的值必须是数值！"},
      {"价 值", "1;delete from 固定资产", "批量设置的值必须是数值！"},
  };
  // Ticked once for all cases, since the reload that clears the ticks comes with a successful
  // change and none is expected here.
  tick({u8("B1"), u8("B3")});
  const QString before = test_support::dump_database(database());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    W w;
    if (c.field) choose(&w, c.field);
    // Typed after the field is chosen, because choosing a number field puts 0 into the box.
    if (c.number) ui::control<QLineEdit>(&w, W::kNumberBox)->setText(u8(c.number));
    ScriptedPrompts prompts;
    w.apply_batch_modify();
    EXPECT_EQ(prompts.texts(), QStringList{u8(c.message)});
    EXPECT_EQ(w.result(), 0);
    // The dump covers the whole database, so it would also show a change made by the delete
    // statement typed as a number.
    EXPECT_EQ(test_support::dump_database(database()), before);
  }
}

TEST_F(BatchModifyTest, OneFailingUpdateLeavesEveryAssetAsItWas) {
  // More assets than one statement takes, the last of them refused by the database.
  QStringList statements;
  for (int i = 0; i < 600; ++i) {
    // Pads the number to four digits, so 7 gives C0007. The loop ends at C0599, the asset that the
    // trigger below refuses.
    const QString n = u8("C%1").arg(i, 4, 10, QLatin1Char('0'));
    statements << u8("insert into 固定资产 (资产编号,资产名称,清理标志,审核) values ('%1','旧名',0,0)").arg(n)
               << u8("insert into 自定数据 (资产编号) values ('%1')").arg(n);
  }
  exec(statements);
  // The trigger makes the database itself fail the update of C0599 with the text 不许改, which the
  // message to the user must pass on.
  test_support::raw_sql(database(),
                        u8("create trigger refuse_last before update on 固定资产 when "
                           "old.资产编号='C0599' begin select raise(abort,'不许改'); end"));
  load_main_asset_list(u8(kDefaultAssetListSql));
  // Ticks the whole list through the box in the header, which belongs to no row, hence -1.
  main_asset_list()->report().events.control_click(QStringLiteral("SelectAll"), -1,
                                                   QStringLiteral("CheckBox"));
  // Taken after the trigger was created, so only the batch change could make the dumps differ.
  const QString before = test_support::dump_database(database());
  W w;
  choose(&w, "资产名称");
  ui::control<QLineEdit>(&w, W::kTextBox)->setText(u8("新名"));
  ScriptedPrompts prompts;
  w.apply_batch_modify();
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_TRUE(prompts.last().text.startsWith(u8("批量修改失败，没有修改任何资产。")));
  EXPECT_TRUE(prompts.last().text.contains(u8("不许改")));
  // The refused asset is in a later statement than the first ones, so equal dumps show that
  // updates already made were undone.
  EXPECT_EQ(test_support::dump_database(database()), before);
  EXPECT_EQ(w.result(), 0);
}

TEST_F(BatchModifyTest, TheMenuOpensTheWindowForTheTickedAssets) {
  // Only B2 is ticked, so the query at the end must find it alone.
  tick({u8("B2")});
  ModalScript modal;
  modal.on<W>([](W* w) {
    // choose is static, so the lambda can call it without capturing the test.
    choose(w, "备注");
    ui::control<QLineEdit>(w, W::kTextBox)->setText(u8("盘点"));
    QTest::mouseClick(ui::control<QPushButton>(w, W::kOkButton), Qt::LeftButton);
  });
  ScriptedPrompts prompts;
  ASSERT_TRUE(run_menu_command(u8("批量修改")));
  EXPECT_EQ(prompts.texts(), QStringList{u8("批量修改完成！")});
  EXPECT_EQ(rows(u8("select 资产编号 from 固定资产 where 备注='盘点'")), QStringList{u8("B2")});
  // The list was reloaded with the query it shows.
  EXPECT_EQ(asset_list_state().shown_list_sql, u8(kDefaultAssetListSql));
}

}  // namespace
}  // namespace register_test
