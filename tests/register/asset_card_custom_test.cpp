// The custom fields on the asset card: their layout, the loading of an asset's values, the save
// of them with the asset, and Enter/Tab between them.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/app_state.h"
#include "core/notice_popup_window.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "register/asset_card_window.h"
#include "register/asset_list.h"
#include "register/register_fixture.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace register_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;
using W = AssetCardWindow;

// A custom field has two parts that must agree: a row in 自定项目 with its name and type, and a column
// of that name in 自定数据. With 颜色 there are three, and type 2 appears on the card as a line edit,
// type 3 as a date edit.
class CardCustomTest : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // 颜色 (text, '红色') is there already; a number and a date beside it.
    exec({QStringLiteral("insert into 自定项目 (项目名称,字段类型) values ('功率',2)"),
          QStringLiteral("alter table 自定数据 add column 功率 decimal"),
          QStringLiteral("insert into 自定项目 (项目名称,字段类型) values ('保修期',3)"),
          QStringLiteral("alter table 自定数据 add column 保修期 datetime"),
          QStringLiteral("update 自定数据 set 功率=5.5,保修期=#2024-1-2# where 资产编号='A001'"),
          QStringLiteral("insert into 固定资产 (资产编号,资产名称,资产类别,登记日期,清理标志,审核) "
                         "values ('A003','椅子','101 电子设备',#2021-1-1#,0,0)"),
          QStringLiteral("insert into 自定数据 (资产编号) values ('A003')")});
    app_context().can_manage_assets = true;
    load_main_asset_list(QString::fromUtf8(kDefaultAssetListSql));
  }
  // The current row of the main list decides which asset the card shows, so it is set before the
  // card is created: 0 for A001.
  std::unique_ptr<W> modify_card_on(int row) {
    set_main_list_current_row(row);
    auto c = std::make_unique<W>(window());
    ui::set_tag(c.get(), QString::fromUtf8(W::kModeModify));
    c->create_card();
    return c;
  }
  // Finds a control by the column name it carries as a property, since the fields are made from
  // data and have no fixed constants. An unknown column records a failure and gives null; a
  // control of another type than T also gives null.
  template <class T>
  static T* custom(W* c, const QString& column) {
    for (QWidget* w : c->custom_field_controls())
      if (w->property(W::kCustomColumnProperty).toString() == column) return qobject_cast<T*>(w);
    ADD_FAILURE() << column.toStdString();
    return nullptr;
  }
  // 颜色|功率|保修期 as the controls show them ("" for an empty date box).
  static QString shown(W* c) {
    // A QDateEdit cannot be without a date, so its minimum date stands for an empty field.
    auto* date = custom<QDateEdit>(c, QStringLiteral("保修期"));
    return custom<QComboBox>(c, QStringLiteral("颜色"))->currentText() + u'|' +
           custom<QLineEdit>(c, QStringLiteral("功率"))->text() + u'|' +
           (date->date() == date->minimumDate() ? QString() : date->date().toString(Qt::ISODate));
  }
  // A save that succeeds brings up a notice window, and its handler has to be in place before the
  // save starts. Tests that expect a refusal call save_asset_card() directly.
  void save(W* c) {
    ModalScript modal;
    modal.on<NoticePopupWindow>([](NoticePopupWindow* w) { w->accept(); });
    c->save_asset_card();
  }
  // Reads the three columns in the same form as shown(), with null as empty text: "||" is one row
  // whose three fields are empty, while an asset without a row gives an empty list.
  QStringList stored(const char* number) {
    return rows(QStringLiteral("select 颜色,功率,保修期 from 自定数据 where 资产编号='%1'")
                    .arg(QString::fromUtf8(number)));
  }
};

TEST_F(CardCustomTest, SixteenFieldsStandInTwoColumnsOfFifteen) {
  QStringList statements;
  // Adds 13 text fields, f4 to f16, to the three of SetUp.
  for (int i = 4; i <= 16; ++i)
    statements << QStringLiteral("insert into 自定项目 (项目名称,字段类型,项目) values ('f%1',1,'')").arg(i)
               << QStringLiteral("alter table 自定数据 add column f%1 text(50)").arg(i);
  exec(statements);
  auto c = modify_card_on(0);
  const QList<QWidget*> controls = c->custom_field_controls();
  ASSERT_EQ(controls.size(), 16);
  const struct {
    int index;
    // Rows are 25 apart, so field 15 stands at 15 + 14 * 25 = 365. Field 16 begins the second
    // column at the top again, 248 further right: its label at 5 + 248 = 253 and its control at 98
    // + 248 = 346.
    int label_left, top, value_left;
  } cases[] = {{1, 5, 15, 98}, {2, 5, 40, 98}, {15, 5, 365, 98}, {16, 253, 15, 346}};
  auto* panel = ui::control<QWidget>(c.get(), W::kCustomFieldPanel);
  for (const auto& k : cases) {
    QWidget* value = controls[k.index - 1];
    // The tag counts from 1, whereas the list of controls counts from 0.
    EXPECT_EQ(ui::tag(value), QString::number(k.index));
    EXPECT_EQ(value->geometry(), QRect(k.value_left, k.top, 150, 20)) << k.index;
    // The label is found by its text, which must be the name of the column that the control
    // carries.
    QLabel* label = nullptr;
    for (QLabel* l : panel->findChildren<QLabel*>())
      if (l->text() == value->property(W::kCustomColumnProperty).toString()) label = l;
    ASSERT_TRUE(label) << k.index;
    EXPECT_EQ(label->geometry(), QRect(k.label_left, k.top, 88, 20)) << k.index;
  }
  EXPECT_TRUE(qobject_cast<QComboBox*>(controls[0]));
  EXPECT_TRUE(qobject_cast<QLineEdit*>(controls[1]));
  EXPECT_TRUE(qobject_cast<QDateEdit*>(controls[2]));
  EXPECT_EQ(qobject_cast<QComboBox*>(controls[0])->count(), 1);  // 红色
  EXPECT_EQ(qobject_cast<QComboBox*>(controls[3])->count(), 0);  // empty 项目
}

// The card first shows A001 with its values and then moves on to A003, so a value left over from
// A001 would be seen on the card and, after the save, in the table.
TEST_F(CardCustomTest, AnAssetShowsItsOwnValuesOnlyAndNullStaysNull) {
  // A003 has its row with nothing in it; then none at all.
  const struct {
    const char* name;
    bool row_kept;
  } cases[] = {{"empty row", true}, {"no row", false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // The row is gone for good after this, which is why the case that needs it comes first.
    if (!k.row_kept) exec({QStringLiteral("delete from 自定数据 where 资产编号='A003'")});
    auto c = modify_card_on(0);
    EXPECT_EQ(shown(c.get()), QStringLiteral("红色|5.5|2024-01-02"));
    c->go_to_next_asset();
    EXPECT_EQ(ui::control<QLineEdit>(c.get(), W::kNumberBox)->text(), QStringLiteral("A003"));
    EXPECT_EQ(shown(c.get()), QStringLiteral("||"));
    save(c.get());
    // In the second case A003 had no row, so finding "||" here also shows that the save made one.
    EXPECT_EQ(stored("A003"), QStringList({"||"}));
  }
}

// Continuous adding without 复制记录 starts the next asset with every custom control empty, so
// that the next save does not write the last asset's values into it.
TEST_F(CardCustomTest, TheClearedCardOfContinuousAddingEmptiesTheCustomControls) {
  auto c = std::make_unique<W>(window());
  ui::set_tag(c.get(), QString::fromUtf8(W::kModeAdd));
  c->create_card();
  ui::control<QCheckBox>(c.get(), W::kContinuousCheck)->setChecked(true);
  ui::control<QCheckBox>(c.get(), W::kCopyRecordCheck)->setChecked(false);
  // The boxes are of two kinds, so the name is looked up as a plain widget and the text set in the
  // way its kind needs. setEditText() takes a text that is not in the combo's list.
  const auto type = [&c](const char* name, const QString& value) {
    QWidget* w = ui::control<QWidget>(c.get(), name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(value);
    if (auto* b = qobject_cast<QComboBox*>(w)) b->setEditText(value);
  };
  const auto fill = [&type](const char* number) {
    type(W::kNumberBox, QString::fromUtf8(number));
    type(W::kNameBox, QStringLiteral("打印机"));
    type(W::kCategoryBox, QStringLiteral("101 电子设备"));
  };
  // N1 gets a value in each custom field, so that any one of them left on the card would be
  // noticed.
  fill("N1");
  custom<QComboBox>(c.get(), QStringLiteral("颜色"))->setEditText(QStringLiteral("蓝色"));
  custom<QLineEdit>(c.get(), QStringLiteral("功率"))->setText(QStringLiteral("7"));
  custom<QDateEdit>(c.get(), QStringLiteral("保修期"))->setDate(QDate(2025, 3, 4));
  save(c.get());
  EXPECT_EQ(stored("N1"), QStringList({"蓝色|7|2025-03-04"}));
  // The card is already cleared for the next asset when the save returns, so the standard boxes
  // have to be filled again for N2 while the custom ones are left alone.
  EXPECT_EQ(shown(c.get()), QStringLiteral("||"));
  fill("N2");
  save(c.get());
  EXPECT_EQ(stored("N2"), QStringList({"||"}));
}

// The three controls start with the loaded values of A001, so the stored row shows that each was
// replaced by what was typed. 7.25 also checks that the decimals are kept.
TEST_F(CardCustomTest, TypedValuesAreSavedWithTheAsset) {
  auto c = modify_card_on(0);
  custom<QComboBox>(c.get(), QStringLiteral("颜色"))->setEditText(QStringLiteral("蓝色"));
  custom<QLineEdit>(c.get(), QStringLiteral("功率"))->setText(QStringLiteral("7.25"));
  custom<QDateEdit>(c.get(), QStringLiteral("保修期"))->setDate(QDate(2025, 3, 4));
  save(c.get());
  EXPECT_EQ(stored("A001"), QStringList({"蓝色|7.25|2025-03-04"}));
}

TEST_F(CardCustomTest, ANumberThatIsNoneIsRefusedAndNothingStored) {
  auto c = modify_card_on(0);
  const QStringList before = rows(QStringLiteral("select * from 固定资产"));
  // The text begins with a digit, so reading only its leading number would wrongly store 5.
  custom<QLineEdit>(c.get(), QStringLiteral("功率"))->setText(QStringLiteral("5x"));
  // The asset's name is changed too: the refusal must come before either table is written, or 固定资产
  // would hold the new name beside the old custom values.
  ui::control<QLineEdit>(c.get(), W::kNameBox)->setText(QStringLiteral("改名"));
  ScriptedPrompts prompts;
  c->save_asset_card();
  EXPECT_EQ(prompts.texts(), QStringList({"功率必须是数字，请你重新输入！"}));
  EXPECT_EQ(stored("A001"), QStringList({"红色|5.5|2024-01-02"}));
  EXPECT_EQ(rows(QStringLiteral("select * from 固定资产")), before);
}

TEST_F(CardCustomTest, EnterAndTabMoveToTheNextNumberOrDateBox) {
  auto c = modify_card_on(0);
  c->show();
  auto* power = custom<QLineEdit>(c.get(), QStringLiteral("功率"));
  auto* until = custom<QDateEdit>(c.get(), QStringLiteral("保修期"));
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
    // The focus is put back for each key, because the pass before left it in the date box.
    power->setFocus();
    QTest::keyClick(power, key);
    // focusWidget() of the card tells which child holds its focus even when the window is not the
    // active one, so the check does not depend on the desktop.
    EXPECT_EQ(c->focusWidget(), until) << key;
    // From the last the target is the first, a combo: the focus stays.
    QTest::keyClick(until, key);
    EXPECT_EQ(c->focusWidget(), until) << key;
  }
}

}  // namespace
}  // namespace register_test
