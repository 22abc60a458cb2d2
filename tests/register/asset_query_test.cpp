// The query window: ticked conditions become the main list's query.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/app_state.h"
#include "core/command_table.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "register/asset_list.h"
#include "register/asset_query_window.h"
#include "register/register_fixture.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace register_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;
using W = AssetQueryWindow;

// The literals here are narrow strings with Chinese text, so they are decoded as UTF-8 before they
// are compared or put into SQL.
QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// Puts B1 beside the fixture's assets, with values unlike those of A001, so that a condition can
// pick out one of the two. Its name and model hold a single quote, which has to come through the
// query's quoting.
class QueryTest : public RegisterTest {
 protected:
  void SetUp() override {
    // The base comes first: the insert below needs its tables, and the expected lists count on its
    // assets.
    RegisterTest::SetUp();
    // A001 and the disposed A002 come with the fixture.
    exec({u8("insert into 固定资产 (资产编号,登记日期,资产类别,资产名称,规格型号,使用部门,"
             "存放地点,使用人,使用情况,资产来源,入帐日期,清理标志,审核) values ('B1',"
             "#2022-6-1#,'101 电子设备','O''Brien 打印机','X''1','办公室\\财务科','二号楼',"
             "'李四','维修中','捐赠',#2022-6-1#,0,1)"),
          u8("insert into 自定数据 (资产编号) values ('B1')")});
    // The audit switch is shared by the whole program and the tests flip it, so its value is kept
    // here and put back in TearDown.
    saved_audit = system_settings().audit_enabled;
  }
  void TearDown() override {
    system_settings().audit_enabled = saved_audit;
    RegisterTest::TearDown();
  }
  // Reads the numbers in list order. The text can only be read from the current row, so each row
  // is made current in turn, and the last one stays current afterwards.
  static QStringList listed() {
    QStringList numbers;
    for (int r = 0; r < main_list_row_count(); ++r) {
      set_main_list_current_row(r);
      numbers << current_asset_text(u8(kAssetNumberField));
    }
    return numbers;
  }
  bool saved_audit = false;
};

// A ticked condition: its box and the value typed or chosen ("from|to" for dates).
struct Tick {
  // check and box are control names. For a date condition, box names only the "from" editor, and
  // tick() finds the "to" editor itself.
  const char* check;
  const char* box;
  const char* value;
};

// Ticks the box, then tries the value control as a line edit, as a combo box and finally as a date
// pair. A lookup under the wrong type has to give null for the next branch to be reached.
void tick(W* w, const Tick& t) {
  ui::control<QCheckBox>(w, t.check)->setChecked(true);
  const QString value = u8(t.value);
  if (auto* edit = ui::control<QLineEdit>(w, t.box)) {
    edit->setText(value);
  } else if (auto* combo = ui::control<QComboBox>(w, t.box)) {
    // An editable combo takes text that need not be in its list. In a fixed one findText gives -1
    // for an unlisted text, and index -1 leaves nothing chosen.
    if (combo->isEditable())
      combo->setEditText(value);
    else
      combo->setCurrentIndex(combo->findText(value));
  } else {
    // A date value must hold both ends: "2021-01-01|2023-01-01" gives range[0] for the first
    // editor and range[1] for the second. Without the bar there would be no range[1].
    const QStringList range = value.split(u'|');
    ui::control<QDateEdit>(w, t.box)->setDate(QDate::fromString(range[0], Qt::ISODate));
    // Wrapping one side in QByteArray makes this compare the characters and not the pointers. A
    // name other than kRegisterDateFrom is taken for the entry date pair.
    const char* to = QByteArray(t.box) == W::kRegisterDateFrom ? W::kRegisterDateTo : W::kEntryDateTo;
    ui::control<QDateEdit>(w, to)->setDate(QDate::fromString(range[1], Qt::ISODate));
  }
}

TEST_F(QueryTest, TickedConditionsBecomeTheListsQuery) {
  struct Case {
    std::vector<Tick> ticks;
    // The conditions as they must stand in the SQL: a typed O'Brien becomes O''Brien, and
    // 2021-01-01 becomes #2021-1-1# without leading zeros.
    std::vector<const char*> fragments;
    // What the list must show after the query. B1, registered on 2022-6-1, lies inside 2021 to
    // 2023, while its entry date of the same day lies outside 2015 to 2020, which leaves A001.
    QStringList listed;
  } const cases[] = {
      {{{W::kNameCheck, W::kNameBox, "电脑"}}, {"a.资产名称 like '%电脑%'"}, {"A001"}},
      {{{W::kNameCheck, W::kNameBox, "O'Brien"}}, {"a.资产名称 like '%O''Brien%'"}, {"B1"}},
      {{{W::kNumberCheck, W::kNumberBox, "00"}}, {"a.资产编号 like '%00%'"}, {"A001"}},
      {{{W::kDepartmentCheck, W::kDepartmentBox, "办公室"}}, {"a.使用部门='办公室'"}, {"A001"}},
      // A category above the leaves matches its own text only.
      {{{W::kCategoryCheck, W::kCategoryBox, "101 电子设备"}}, {"a.资产类别='101 电子设备'"}, {"B1"}},
      {{{W::kRegisterDateCheck, W::kRegisterDateFrom, "2021-01-01|2023-01-01"}},
       {"a.登记日期 between #2021-1-1# and #2023-1-1#"}, {"B1"}},
      {{{W::kEntryDateCheck, W::kEntryDateFrom, "2015-01-01|2020-12-31"}},
       {"a.入帐日期 between #2015-1-1# and #2020-12-31#"}, {"A001"}},
      {{{W::kSourceCheck, W::kSourceCombo, "捐赠"}}, {"a.资产来源 ='捐赠'"}, {"B1"}},
      {{{W::kStateCheck, W::kStateCombo, "正常使用"}}, {"a.使用情况='正常使用'"}, {"A001"}},
      {{{W::kUserCheck, W::kUserCombo, "李四"}}, {"a.使用人='李四'"}, {"B1"}},
      {{{W::kModelCheck, W::kModelBox, "X'1"}}, {"a.规格型号='X''1'"}, {"B1"}},
      {{{W::kLocationCheck, W::kLocationBox, "一号楼"}}, {"a.存放地点='一号楼'"}, {"A001"}},
      {{{W::kAuditCheck, W::kAuditCombo, "未审核"}}, {"a.审核=no"}, {"A001"}},
      // Fragments in the order of the form, whatever order they were ticked in; an empty
      // value adds nothing.
      {{{W::kAuditCheck, W::kAuditCombo, "已审核"},
        {W::kLocationCheck, W::kLocationBox, "二号楼"},
        {W::kModelCheck, W::kModelBox, ""},
        {W::kNameCheck, W::kNameBox, "打印"}},
       {"a.资产名称 like '%打印%'", "a.存放地点='二号楼'", "a.审核=yes"}, {"B1"}},
      {{{W::kNameCheck, W::kNameBox, "电脑"}, {W::kLocationCheck, W::kLocationBox, "二号楼"}},
       {"a.资产名称 like '%电脑%'", "a.存放地点='二号楼'"}, {}},
      // The disposed A002 matches but is never listed.
      {{{W::kNameCheck, W::kNameBox, "复印机"}}, {"a.资产名称 like '%复印机%'"}, {}},
  };
  // Switched on before a window is made, because some cases tick the audit condition, which counts
  // only while auditing is on.
  system_settings().audit_enabled = true;
  for (const Case& c : cases) {
    QStringList fragments;
    for (const char* f : c.fragments) fragments << u8(f);
    SCOPED_TRACE(fragments.join(u8(" and ")).toStdString());
    // A new window for each case, so that no tick or value is left from the one before.
    W w;
    for (const Tick& t : c.ticks) tick(&w, t);
    ScriptedPrompts prompts;
    w.run_asset_query();
    EXPECT_TRUE(prompts.shown().empty());
    // The text is compared to the character, spaces included. This head ends in two blanks and
    // each fragment brings " and ", so three blanks stand before the first "and".
    QString expected = u8(
        "select a.[登记日期], a.[登记人员], a.[资产类别], a.[资产名称], a.[规格型号], "
        "a.[生产厂家], a.[出厂日期], a.[资产数量], a.[资产单价], a.[资产总价], a.[使用部门], "
        "a.[存放地点], a.[使用人], a.[使用情况], a.[资产来源], a.[入帐日期], a.[预计使用年限], "
        "a.[净残值率], a.[清理日期], a.[清理方式], a.[清理标志], a.[计量单位], a.[备注], "
        "a.[审核], a.[审核日期], a.[审核人],b.* from 固定资产 as a, 自定数据 as b where "
        "a.资产编号=b.资产编号 and a.清理标志=no  ");
    for (const QString& f : fragments) expected += u8(" and ") + f;
    // The tail repeats the test on 清理标志 that the head already holds. Both belong to the expected
    // text.
    expected += u8("  and a.清理标志=no order by a.资产编号 asc");
    EXPECT_EQ(asset_list_state().shown_list_sql, expected);
    EXPECT_EQ(database_handles().scratch_sql, expected);
    EXPECT_EQ(listed(), c.listed);
    // The window was never shown, but its result still tells whether the query accepted it: a
    // dialog starts at 0.
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
}

// Two refusals are told apart: no condition ticked, and a condition ticked with its value left
// empty. Both must leave the list and the window as they were.
TEST_F(QueryTest, NothingTickedOrNothingDefinedIsRefused) {
  struct Case {
    bool audit;
    std::vector<Tick> ticks;
    const char* text;
    const char* title;
  } const cases[] = {
      {true, {}, "请选择并输入查询条件！", "信息提示"},
      // While auditing is off the 审核 condition is not there, ticked or not.
      {false, {{W::kAuditCheck, W::kAuditCombo, "已审核"}}, "请选择并输入查询条件！", "信息提示"},
      {true, {{W::kNameCheck, W::kNameBox, ""}}, "请定义查询条件！", nullptr},
      {true, {{W::kAuditCheck, W::kAuditCombo, ""}}, "请定义查询条件！", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    system_settings().audit_enabled = c.audit;
    // Each case starts from the default list, so the query text saved next is a known one and a
    // change to it would show.
    load_main_asset_list(u8(kDefaultAssetListSql));
    const QString before = asset_list_state().shown_list_sql;
    W w;
    for (const Tick& t : c.ticks) tick(&w, t);
    ScriptedPrompts prompts;
    w.run_asset_query();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, u8(c.text));
    EXPECT_EQ(prompts.last().icon, ui::Icon::Information);
    // A null title in the table stands for the default caption.
    EXPECT_EQ(prompts.last().title, c.title ? u8(c.title) : ui::default_caption());
    EXPECT_EQ(asset_list_state().shown_list_sql, before);
    EXPECT_EQ(w.result(), 0);
  }
}

TEST_F(QueryTest, TheAuditConditionShowsOnlyWhileAuditingIsOn) {
  for (bool audit : {false, true}) {
    system_settings().audit_enabled = audit;
    W w;
    // isHidden and not isVisible: the window is never shown, so isVisible would be false for its
    // controls in both rounds.
    EXPECT_EQ(!ui::control<QCheckBox>(&w, W::kAuditCheck)->isHidden(), audit);
    EXPECT_EQ(!ui::control<QComboBox>(&w, W::kAuditCombo)->isHidden(), audit);
  }
}

// 0xC06000 is a colour written blue byte first: white on blue while focused.
TEST_F(QueryTest, TheNumberAndNameBoxesShowWhiteOnBlueWhileFocused) {
  W w;
  for (const char* name : {W::kNumberBox, W::kNameBox}) {
    auto* edit = ui::control<QLineEdit>(&w, name);
    // The focus events are sent straight to the box, so the test does not depend on the window
    // being active on the desktop.
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(edit, &in);
    EXPECT_EQ(edit->styleSheet(), u8("color: white; background-color: #0060C0;")) << name;
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(edit, &out);
    EXPECT_EQ(edit->styleSheet(), u8("color: black; background-color: white;")) << name;
  }
}

TEST_F(QueryTest, TheMenuOpensTheWindowAndEnterInTheNumberBoxQueries) {
  // These rows must be there before the window opens, since its source combo is expected to offer
  // 购入 as its first item.
  exec({u8("insert into 资产来源 (资产来源) values ('购入')"),
        u8("insert into 资产状态 (状态) values ('正常使用')")});
  ModalScript modal;
  QStringList sources, users;
  // Starts as true so that the check at the end also fails if the script below never runs.
  bool dates_enabled = true;
  modal.on<W>([&](W* w) {
    sources << ui::control<QComboBox>(w, W::kSourceCombo)->itemText(0);
    users << ui::control<QComboBox>(w, W::kUserCombo)->itemText(0);
    dates_enabled = ui::control<QDateEdit>(w, W::kEntryDateFrom)->isEnabled();
    ui::control<QCheckBox>(w, W::kEntryDateCheck)->setChecked(true);
    // One flag carries two checks. It ends false only if the "from" editor was disabled before the
    // tick and the "to" editor is enabled after it.
    dates_enabled = dates_enabled || !ui::control<QDateEdit>(w, W::kEntryDateTo)->isEnabled();
    // Unticked again, or the entry date would become a condition of the query beside the number.
    ui::control<QCheckBox>(w, W::kEntryDateCheck)->setChecked(false);
    ui::control<QCheckBox>(w, W::kNumberCheck)->setChecked(true);
    auto* number = ui::control<QLineEdit>(w, W::kNumberBox);
    number->setText(QStringLiteral("B"));
    QTest::keyClick(number, Qt::Key_Return);
  });
  ASSERT_TRUE(run_menu_command(u8("资产查找")));
  EXPECT_EQ(sources, QStringList{u8("购入")});
  EXPECT_EQ(users, QStringList{u8("张三")});
  EXPECT_FALSE(dates_enabled);
  EXPECT_EQ(listed(), QStringList{u8("B1")});
}

TEST_F(QueryTest, ShowAllListsEveryAssetAndKeepsTheWindowOpen) {
  // Starts from a query that matches no row, so the assets found at the end can only come from the
  // button.
  load_main_asset_list(u8("select * from 固定资产 where 1=0"));
  ModalScript modal;
  bool open_after = false;
  modal.on<W>([&](W* w) {
    QTest::mouseClick(ui::control<QPushButton>(w, W::kShowAllButton), Qt::LeftButton);
    // Read before the close button is pressed, and kept in a variable because it is checked after
    // the window has gone.
    open_after = w->isVisible();
    QTest::mouseClick(ui::control<QPushButton>(w, W::kCloseButton), Qt::LeftButton);
  });
  ASSERT_TRUE(run_menu_command(u8("资产查找")));
  EXPECT_TRUE(open_after);
  EXPECT_EQ(asset_list_state().shown_list_sql, u8(kDefaultAssetListSql));
  EXPECT_EQ(listed(), (QStringList{u8("A001"), u8("B1")}));
}

}  // namespace
}  // namespace register_test
