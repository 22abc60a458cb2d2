// The asset card: its modes, the loading of an asset, the navigation, the checks and the save.

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTest>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "core/app_state.h"
#include "core/command_table.h"
#include "core/options_window.h"
#include "core/notice_popup_window.h"
#include "platform/db/connection.h"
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

// Drives the asset card through its public methods and named controls and checks what it shows,
// what it stores and where the focus lands. SetUp puts categories, numbering settings and rights
// in place and loads the main list, whose current row decides which asset a copy or modify card
// reads. A test opens a card in one mode, types into its controls and saves through save() or
// refused_save(), depending on whether a notice or a refusal is expected. Database, settings,
// rights and list are shared state, so changes to them come before the card that should see them.
// The buttons listed here are the ones the editing right and the audit state switch together.
const char* const kEditButtons[] = {W::kSaveButton,         W::kAttachedAddButton,
                                    W::kAttachedEditButton, W::kAttachedDeleteButton,
                                    W::kAddPhotoButton,     W::kDeletePhotoButton};

class CardTest : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // With bhstr ZC, bhlen 5 and bhstart 41 the next number is 41 + 1, padded to five digits:
    // ZC-00042. Many expectations below rest on these three values. The unique index makes the
    // database itself refuse a repeated number.
    exec({QStringLiteral("Create Unique Index ix_number On 固定资产 ([资产编号])"),
          QStringLiteral("update syspara set isautobh=1,bhstr='ZC',bhlen=5,bhstart='41'"),
          QStringLiteral("insert into 类别配置 (lbcode,itemname,wz) values ('101 电子设备','内存',2)"),
          QStringLiteral("insert into 资产类别 (类别名称,类别编码,类别说明,上级编码) values "
                         "('笔记本','102','NB','')"),
          QStringLiteral("insert into 资产类别 (类别名称,类别编码,类别说明,上级编码) values "
                         "('家具','103','','')")});
    AppContext& a = app_context();
    a.can_manage_assets = true;
    a.can_audit_assets = true;
    // Kept apart from isautobh in syspara: tests that switch numbering on or off change this
    // value, not the table.
    system_settings().auto_numbering = true;
    // Comes after the inserts and leaves the first row, A001, current, which is what a modify or
    // copy card opens.
    load_main_asset_list(QString::fromUtf8(kDefaultAssetListSql));
  }
  // A card in `mode` as the command opens it, created but not shown.
  std::unique_ptr<W> card(const char* mode) {
    auto c = std::make_unique<W>(window());
    ui::set_tag(c.get(), QString::fromUtf8(mode));
    c->create_card();
    return c;
  }
  template <class T = QWidget>
  static T* part(W* c, const char* name) {
    T* t = ui::control<T>(c, name);
    // EXPECT does not stop the test, so a control that is not found is reported by name and null
    // is still returned.
    EXPECT_NE(t, nullptr) << name;
    return t;
  }
  // Reads line edits, combos and labels alike; any other kind of widget gives an empty string.
  static QString text(W* c, const char* name) {
    QWidget* w = part(c, name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* b = qobject_cast<QComboBox*>(w)) return b->currentText();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    return QString();
  }
  // Sets the text in code, so it also works on a disabled box. A combo takes it only if it is
  // editable, and other kinds of widget are left alone without a failure.
  static void type(W* c, const char* name, const QString& value) {
    QWidget* w = part(c, name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(value);
    if (auto* b = qobject_cast<QComboBox*>(w)) b->setEditText(value);
  }
  // Keeps the order of kEditButtons, so the result can be compared directly with
  // all_edit_buttons().
  static QStringList enabled_edit_buttons(W* c) {
    QStringList out;
    for (const char* b : kEditButtons)
      if (part<QPushButton>(c, b)->isEnabled()) out << QString::fromUtf8(b);
    return out;
  }
  static QStringList all_edit_buttons() {
    QStringList out;
    for (const char* b : kEditButtons) out << QString::fromUtf8(b);
    return out;
  }
  // Fills the required fields of a new asset.
  static void fill_new(W* c, const QString& number) {
    type(c, W::kNumberBox, number);
    type(c, W::kNameBox, QStringLiteral("打印机"));
    type(c, W::kCategoryBox, QStringLiteral("101 电子设备"));
  }
  // Saves with the notice popup expected; its text.
  QString save(W* c) {
    ModalScript modal;
    QString notice;
    // The popup carries its message in its tag, and accepting it lets save_asset_card() go on. If
    // no popup comes, the returned text stays empty and the caller's comparison fails.
    modal.on<NoticePopupWindow>([&notice](NoticePopupWindow* w) {
      notice = ui::tag(w);
      w->accept();
    });
    c->save_asset_card();
    return notice;
  }
  // Saves with a refusal expected; the box's text.
  QString refused_save(W* c) {
    ScriptedPrompts prompts;
    ModalScript modal;
    c->save_asset_card();
    EXPECT_EQ(prompts.shown().size(), 1u);
    // The count check above does not stop the helper, so last() is only read when a prompt was
    // shown.
    return prompts.shown().empty() ? QString() : prompts.last().text;
  }
  // focusWidget() of the window names the child that last took the focus, even while the card is
  // not on screen, so the focus can be tested without showing it.
  static QString focused(W* c) { return c->focusWidget() ? c->focusWidget()->objectName() : QString(); }
  // Leaves the list on the matching row, because that is the row a card made afterwards opens.
  // Without a match the last row stays current and the test is marked failed.
  void select_row_of(const QString& number) {
    for (int r = 0; r < main_list_row_count(); ++r) {
      set_main_list_current_row(r);
      if (current_asset_text(QStringLiteral("资产编号")) == number) return;
    }
    FAIL() << number.toStdString();
  }
};

TEST_F(CardTest, TheModesSetCaptionNumberAndGroups) {
  // Auditing is on for every case, so a hidden audit group can only be due to the mode.
  system_settings().audit_enabled = true;
  struct Case {
    const char* mode;
    const char* tag_after;
    const char* caption;
    const char* number;
    bool audit_shown;
    bool browse_shown;
    bool continuous_shown;
  } cases[] = {
      {"增加", "增加", "固定资产增加 带*号的为必填项目", "ZC-00042", false, false, true},
      {"复制", "增加", "固定资产增加 带*号的为必填项目", "ZC-00042", false, false, true},
      {"修改", "修改", "固定资产档案修改 带*号的为必填项目 资产编号【A001】", "A001", true, true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    auto w = card(c.mode);
    // A copy turns into an add once its values are taken over: the tag changes from 复制 to 增加, so
    // later steps treat both alike.
    EXPECT_EQ(ui::tag(w.get()), QString::fromUtf8(c.tag_after));
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(text(w.get(), W::kNumberBox), QString::fromUtf8(c.number));
    EXPECT_EQ(part(w.get(), W::kNumberBox)->isEnabled(), QString::fromUtf8(c.mode) != u"修改");
    // The card is never shown here, so isVisible() would be false for every group; isHidden()
    // tells whether the card itself hid it.
    EXPECT_EQ(!part(w.get(), W::kAuditGroup)->isHidden(), c.audit_shown);
    EXPECT_EQ(!part(w.get(), W::kBrowseGroup)->isHidden(), c.browse_shown);
    EXPECT_EQ(!part(w.get(), W::kContinuousFrame)->isHidden(), c.continuous_shown);
    if (QString::fromUtf8(c.mode) != u"修改")
      EXPECT_EQ(text(w.get(), W::kRegistrarBox), QStringLiteral("管理员"));
    // Proposing a number writes nothing.
    EXPECT_EQ(rows(QStringLiteral("select bhstart from syspara")), QStringList{"41"});
  }
}

// An audited asset is locked only while auditing is on: the same audited row has all edit buttons
// enabled once auditing is off.
TEST_F(CardTest, TheAuditStateAndTheRightDecideTheButtons) {
  struct Case {
    const char* name;
    bool auditing;
    bool audited;
    bool right;
    QStringList edit_enabled;
    bool approve_enabled;
    bool cancel_enabled;
    const char* state;
  } cases[] = {
      {"audited, auditing on", true, true, true, {}, false, true, "已审核"},
      {"audited, auditing off", false, true, true, all_edit_buttons(), true, true, "已审核"},
      {"not audited, auditing on", true, false, true, all_edit_buttons(), true, false, "未审核"},
      {"not audited, no right", true, false, false, {}, true, false, "未审核"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    system_settings().audit_enabled = c.auditing;
    // Only the right to manage assets changes. The audit right from SetUp stays, which is why
    // approving is still possible in the last case while every edit button is off.
    app_context().can_manage_assets = c.right;
    // The auditor and the date are written even when the flag is 0, so the empty labels of an
    // unaudited asset must follow from the flag, not from empty columns.
    exec({QStringLiteral("update 固定资产 set 审核=%1,审核人='王审',审核日期=#2024-5-6# where "
                         "资产编号='A001'")
              .arg(c.audited ? 1 : 0)});
    auto w = card("修改");
    EXPECT_EQ(enabled_edit_buttons(w.get()), c.edit_enabled);
    EXPECT_EQ(part(w.get(), W::kApproveButton)->isEnabled(), c.approve_enabled);
    EXPECT_EQ(part(w.get(), W::kCancelAuditButton)->isEnabled(), c.cancel_enabled);
    EXPECT_EQ(text(w.get(), W::kAuditStateLabel), QString::fromUtf8(c.state));
    EXPECT_EQ(text(w.get(), W::kAuditorLabel), c.audited ? QStringLiteral("王审") : QString());
    EXPECT_EQ(text(w.get(), W::kAuditDateLabel), c.audited ? QStringLiteral("2024-5-6") : QString());
    EXPECT_EQ(part(w.get(), W::kAuditGroup)->isHidden(), !c.auditing);
  }
}

TEST_F(CardTest, WithoutTheRightEveryEditButtonStaysDisabledInEveryMode) {
  app_context().can_manage_assets = false;
  // A second asset gives the navigation below somewhere to go. The list was filled in SetUp and
  // has to be loaded again to contain it.
  exec({QStringLiteral("insert into 固定资产 (资产编号,资产名称,登记日期,清理标志,审核) values "
                       "('A003','椅子',#2021-1-1#,0,0)"),
        QStringLiteral("insert into 自定数据 (资产编号) values ('A003')")});
  load_main_asset_list(QString::fromUtf8(kDefaultAssetListSql));
  for (const char* mode : {"增加", "复制", "修改"}) {
    SCOPED_TRACE(mode);
    auto w = card(mode);
    EXPECT_EQ(enabled_edit_buttons(w.get()), QStringList());
    if (QString::fromUtf8(mode) == u"修改") {
      w->go_to_next_asset();
      EXPECT_EQ(text(w.get(), W::kNumberBox), QStringLiteral("A003"));
      // Moving to another asset sets the buttons anew, which must not enable them again.
      EXPECT_EQ(enabled_edit_buttons(w.get()), QStringList());
    }
  }
}

TEST_F(CardTest, TheLoadShowsTheStoredValues) {
  auto w = card("修改");
  struct Field {
    const char* control;
    const char* shown;
  } fields[] = {
      {W::kNameBox, "台式电脑"},     {W::kCategoryBox, "101001 计算机"}, {W::kModelBox, "T1"},
      {W::kMakerBox, "联想"},        {W::kSourceCombo, "购入"},         {W::kStateCombo, "正常使用"},
      {W::kDepartmentBox, "办公室"}, {W::kLocationBox, "一号楼"},       {W::kCustodianCombo, "张三"},
      {W::kLifeBox, "5"},            {W::kResidualBox, "0.05"},        {W::kUnitCombo, "台"},
      {W::kQuantityBox, "1"},        {W::kPriceBox, "4500.50"},        {W::kTotalBox, "4500.50"},
      {W::kRegistrarBox, "管理员"},
  };
  for (const Field& f : fields)
    EXPECT_EQ(text(w.get(), f.control), QString::fromUtf8(f.shown)) << f.control;
  EXPECT_EQ(part<QDateEdit>(w.get(), W::kMadeDateBox)->date(), QDate(2019, 12, 1));
  EXPECT_EQ(part<QDateEdit>(w.get(), W::kRegisterDateBox)->date(), QDate(2020, 1, 5));
  // The card holds the database ID of the loaded asset, the value that zcid in 附属设备 refers to.
  EXPECT_EQ(w->card_asset_id(), 1);
  auto* attached = part<QTableWidget>(w.get(), W::kAttachedGrid);
  ASSERT_EQ(attached->rowCount(), 1);
  EXPECT_EQ(attached->item(0, 2)->text(), QStringLiteral("显示器"));
  // 101001 has no configuration items: the panel is hidden and the card narrower.
  EXPECT_TRUE(part(w.get(), W::kConfigGrid)->isHidden());
  EXPECT_EQ(w->width(), W::kNarrowWidth);
}

TEST_F(CardTest, ACopyTakesTheValuesButNotTheAttachedItemsNorTheIdentity) {
  system_settings().audit_enabled = true;
  // With auditing on, an audited asset locks its edit buttons. If the copy took the flag along,
  // the buttons checked below would be disabled.
  exec({QStringLiteral("update 固定资产 set 审核=1 where 资产编号='A001'")});
  auto w = card("复制");
  EXPECT_EQ(text(w.get(), W::kNumberBox), QStringLiteral("ZC-00042"));
  EXPECT_EQ(text(w.get(), W::kNameBox), QStringLiteral("台式电脑"));
  EXPECT_EQ(text(w.get(), W::kPriceBox), QStringLiteral("4500.50"));
  EXPECT_EQ(enabled_edit_buttons(w.get()), all_edit_buttons());
  // 0 marks a card whose asset has no row yet; the source's ID must not be carried over.
  EXPECT_EQ(w->card_asset_id(), 0);
  EXPECT_EQ(part<QTableWidget>(w.get(), W::kAttachedGrid)->rowCount(), 0);
  // The copy is registered today, not on the source's 2020-01-05.
  EXPECT_EQ(part<QDateEdit>(w.get(), W::kRegisterDateBox)->date(), QDate::currentDate());
  EXPECT_EQ(save(w.get()), QStringLiteral("信息：固定资产[ZC-00042]成功保存！"));
  // The price typed over as 4500.50 is stored as a number and reads back as 4500.5, and the new
  // asset starts unaudited.
  EXPECT_EQ(rows(QStringLiteral("select 资产名称,资产单价,审核 from 固定资产 where 资产编号='ZC-00042'")),
            QStringList{QStringLiteral("台式电脑|4500.5|False")});
  // The source keeps its attached item.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from 附属设备 where zcid=1")), QStringList{"1"});
}

TEST_F(CardTest, NavigationStopsAtBothEnds) {
  exec({QStringLiteral("insert into 固定资产 (资产编号,资产名称,登记日期,清理标志,审核) values "
                       "('A003','椅子',#2021-1-1#,0,0)"),
        QStringLiteral("insert into 自定数据 (资产编号) values ('A003')")});
  // The list now holds A001 in row 0 and A003 in row 1, so the steps below run into each end once:
  // back from row 0 and on from row 1.
  load_main_asset_list(QString::fromUtf8(kDefaultAssetListSql));
  auto w = card("修改");
  w->go_to_previous_asset();
  EXPECT_EQ(main_list_current_row(), 0);
  EXPECT_EQ(text(w.get(), W::kNumberBox), QStringLiteral("A001"));
  w->go_to_last_asset();
  EXPECT_EQ(text(w.get(), W::kNumberBox), QStringLiteral("A003"));
  w->go_to_next_asset();
  EXPECT_EQ(main_list_current_row(), 1);
  EXPECT_EQ(text(w.get(), W::kNumberBox), QStringLiteral("A003"));
  w->go_to_first_asset();
  EXPECT_EQ(text(w.get(), W::kNumberBox), QStringLiteral("A001"));
}

TEST_F(CardTest, TheDepartmentOffersItsEmployeesAndThoseBelowIt) {
  // 财务\出纳 is a department below 财务, whereas 财务审计部 merely begins with the same characters. Only the
  // first may count as belonging to it, so 孙三 must not be offered.
  exec({QStringLiteral("insert into 员工 (姓名,部门名称) values ('赵一','财务')"),
        QStringLiteral("insert into 员工 (姓名,部门名称) values ('钱二','财务\\出纳')"),
        QStringLiteral("insert into 员工 (姓名,部门名称) values ('孙三','财务审计部')")});
  auto w = card("增加");
  auto* custodian = part<QComboBox>(w.get(), W::kCustodianCombo);
  // Typed before the list is refilled, to show that changing the items does not wipe the custodian
  // already entered.
  custodian->setEditText(QStringLiteral("某人"));
  auto items = [custodian] {
    QStringList out;
    for (int i = 0; i < custodian->count(); ++i) out << custodian->itemText(i);
    return out;
  };
  type(w.get(), W::kDepartmentBox, QStringLiteral("财务"));
  EXPECT_EQ(items(), (QStringList{"赵一", "钱二"}));
  EXPECT_EQ(custodian->currentText(), QStringLiteral("某人"));
  // Clearing the department keeps the last offer instead of emptying the list.
  type(w.get(), W::kDepartmentBox, QString());
  EXPECT_EQ(items(), (QStringList{"赵一", "钱二"}));
}

TEST_F(CardTest, ACategoryPutsItsPrefixAndItsItemsOnTheCard) {
  // The prefix replaces what stands before a single dash, as in ZC-00042 to NB-00042, and is put
  // in front of a number with no dash, as in 00042 to NB-00042. A number with two dashes such as
  // A-B-7, a category without a prefix such as 103, numbering switched off and an asset being
  // modified all leave the number as it is.
  struct Case {
    const char* mode;
    bool numbering;
    const char* number_before;
    const char* category;
    const char* number_after;
    int items;
  } cases[] = {
      {"增加", true, "ZC-00042", "102 笔记本", "NB-00042", 0},
      {"增加", true, "00042", "102 笔记本", "NB-00042", 0},
      {"增加", true, "A-B-7", "102 笔记本", "A-B-7", 0},
      {"增加", true, "ZC-00042", "103 家具", "ZC-00042", 0},
      {"增加", false, "ZC-00042", "102 笔记本", "ZC-00042", 0},
      {"增加", true, "ZC-00042", "101 电子设备", "DZ-00042", 2},
      {"修改", true, "A001", "102 笔记本", "A001", 0},
      // A name holding blanks: the prefix is still its row's.
      {"增加", true, "ZC-00042", "104 办公 家具", "BG-00042", 1},
      {"增加", true, "ZC-00042", "105 旧 办公 家具", "JB-00042", 0},
      {"修改", true, "A001", "104 办公 家具", "A001", 1},
  };
  // 105 旧 办公 家具 ends in the same words as 104 办公 家具. Looking the category up by the tail of its
  // text would give BG where JB is expected.
  exec({QStringLiteral("insert into 资产类别 (类别名称,类别编码,类别说明,上级编码) values "
                       "('办公 家具','104','BG','')"),
        QStringLiteral("insert into 资产类别 (类别名称,类别编码,类别说明,上级编码) values "
                       "('旧 办公 家具','105','JB','')"),
        QStringLiteral("insert into 类别配置 (lbcode,itemname,wz) values ('104 办公 家具','材质',1)")});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.number_before) + " " + c.category);
    system_settings().auto_numbering = c.numbering;
    auto w = card(c.mode);
    // The number goes in first, because applying the category rewrites what the box holds at that
    // moment.
    type(w.get(), W::kNumberBox, QString::fromUtf8(c.number_before));
    type(w.get(), W::kCategoryBox, QString::fromUtf8(c.category));
    w->apply_category_to_asset_card(QString::fromUtf8(c.category));
    EXPECT_EQ(text(w.get(), W::kNumberBox), QString::fromUtf8(c.number_after));
    auto* grid = part<QTableWidget>(w.get(), W::kConfigGrid);
    EXPECT_EQ(grid->rowCount(), c.items);
    EXPECT_EQ(grid->isHidden(), c.items == 0);
    // Applying a category sets this width whether or not it brings any items.
    EXPECT_EQ(w->width(), W::kCategoryWidth);
  }
}

TEST_F(CardTest, TheTotalFollowsQuantityAndPrice) {
  // An empty quantity counts as 0. The product of 3 and 0.335 is exactly 1.005, and that half cent
  // must go up to 1.01, so the rounding may not suffer from a binary fraction just below it.
  struct Case {
    const char* quantity;
    const char* price;
    const char* total;
  } cases[] = {{"2", "10.5", "21.00"}, {"", "10.5", "0.00"}, {"3", "0.335", "1.01"},
               {"2.50", "4", "10.00"}};
  auto w = card("增加");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.quantity) + " x " + c.price);
    type(w.get(), W::kQuantityBox, QString::fromUtf8(c.quantity));
    type(w.get(), W::kPriceBox, QString::fromUtf8(c.price));
    w->recompute_asset_total();
    EXPECT_EQ(text(w.get(), W::kTotalBox), QString::fromUtf8(c.total));
  }
}

TEST_F(CardTest, TheChecksRunInOrderAndStoreNothing) {
  // The first case leaves number, name and category empty and gets only the message about the
  // number, which fixes the order: number, name, category, the numeric fields, then the duplicate.
  // A number of blanks counts as empty, 1,5 is no number because of its comma, and " A001 " is
  // trimmed before it is compared with the stored ones.
  struct Case {
    const char* number;
    const char* name;
    const char* category;
    // Names the control that gets the bad value; nullptr leaves the numeric fields as the card
    // filled them.
    const char* number_field;  // control
    const char* typed;
    const char* message;
    const char* focus;  // "" : unchanged
  } cases[] = {
      {"", "", "", nullptr, "", "资产编号为必填项目，请你重新输入！", W::kNumberBox},
      {"   ", "名", "101 电子设备", nullptr, "", "资产编号为必填项目，请你重新输入！",
       W::kNumberBox},
      {"N1", "", "", nullptr, "", "资产名称为必填项目，请你重新输入！", W::kNameBox},
      {"N1", "名", "", nullptr, "", "资产类别为必填项目，请你重新输入！", W::kCategoryBox},
      {"N1", "名", "101 电子设备", W::kQuantityBox, "abc", "数量必须是数字，请你重新输入！",
       W::kQuantityBox},
      {"N1", "名", "101 电子设备", W::kPriceBox, "1,5", "单价必须是数字，请你重新输入！",
       W::kPriceBox},
      {"N1", "名", "101 电子设备", W::kTotalBox, "12元", "资产总价必须是数字，请你重新输入！",
       W::kTotalBox},
      {"N1", "名", "101 电子设备", W::kLifeBox, "5年", "使用年限必须是数字，请你重新输入！",
       W::kLifeBox},
      {"N1", "名", "101 电子设备", W::kResidualBox, "5%", "净残值率必须是数字，请你重新输入！",
       W::kResidualBox},
      {"A001", "名", "101 电子设备", nullptr, "", "系统中已有相同编号的固定资\r\n 产，请您重新输入！",
       ""},
      {" A001 ", "名", "101 电子设备", nullptr, "", "系统中已有相同编号的固定资\r\n 产，请您重新输入！",
       ""},
  };
  const QStringList before = rows(QStringLiteral("select count(*) from 固定资产"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    auto w = card("增加");
    type(w.get(), W::kNumberBox, QString::fromUtf8(c.number));
    type(w.get(), W::kNameBox, QString::fromUtf8(c.name));
    type(w.get(), W::kCategoryBox, QString::fromUtf8(c.category));
    if (c.number_field) type(w.get(), c.number_field, QString::fromUtf8(c.typed));
    // Starts from a box that no check points to, so a focus that moved and one left alone can be
    // told apart.
    part(w.get(), W::kRemarkBox)->setFocus();
    EXPECT_EQ(refused_save(w.get()), QString::fromUtf8(c.message));
    // The duplicate message moves no focus: its empty entry stands for the remark box set above.
    EXPECT_EQ(focused(w.get()),
              QString::fromUtf8(*c.focus ? c.focus : W::kRemarkBox));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from 固定资产")), before);
  }
}

TEST_F(CardTest, ANewAssetIsStoredWithItsCustomRowAndItsConfiguration) {
  auto w = card("增加");
  // A typed number: the category's prefix stays off it.
  system_settings().auto_numbering = false;
  // The blanks around the number are there on purpose; the notice and the stored row below must
  // hold it trimmed.
  fill_new(w.get(), QStringLiteral(" ZC-00042 "));
  w->apply_category_to_asset_card(QStringLiteral("101 电子设备"));
  auto* grid = part<QTableWidget>(w.get(), W::kConfigGrid);
  ASSERT_EQ(grid->rowCount(), 2);
  // Only the first of the two items gets a value; the second stays blank for the check on 资产配置.
  grid->item(0, 1)->setText(QStringLiteral("i7"));
  type(w.get(), W::kQuantityBox, QStringLiteral("2.50"));
  type(w.get(), W::kPriceBox, QStringLiteral("10"));
  type(w.get(), W::kUnitCombo, QStringLiteral("台"));
  type(w.get(), W::kLifeBox, QString());
  EXPECT_EQ(save(w.get()), QStringLiteral("信息：固定资产[ZC-00042]成功保存！"));
  EXPECT_EQ(w->result(), QDialog::Accepted);
  // Typed text arrives as numbers: 2.50 is stored as 2.5 and the emptied service life as 0.
  EXPECT_EQ(rows(QStringLiteral("select 资产编号,资产名称,资产类别,资产数量,资产单价,预计使用年限,"
                                "计量单位,登记人员,审核,清理标志 from 固定资产 where 资产编号 "
                                "like 'ZC%'")),
            QStringList{QStringLiteral("ZC-00042|打印机|101 电子设备|2.5|10|0|台|管理员|False|False")});
  EXPECT_EQ(rows(QStringLiteral("select count(*) from 自定数据 where 资产编号='ZC-00042'")),
            QStringList{"1"});
  // Every item of the category gets a row, so the blank second one is stored as 2 with an empty
  // text.
  EXPECT_EQ(rows(QStringLiteral("select pzid,pztext from 资产配置 where zcbh='ZC-00042' order by "
                                "pzid")),
            (QStringList{"1|i7", "2|"}));
  // The save moves bhstart from 41 to 42, which makes 43 the next number to propose.
  EXPECT_EQ(rows(QStringLiteral("select bhstart from syspara")), QStringList{"42"});
  // The new asset is listed.
  EXPECT_EQ(main_list_row_count(), 2);
}

TEST_F(CardTest, AModifiedAssetKeepsItsNumberAndRegistration) {
  // A001 comes with 101001 计算机, which has no configuration items. Moving it to 101 电子设备 brings up
  // the grid with two rows, the first holding the i5 already stored for it.
  exec({QStringLiteral("update 固定资产 set 资产类别='101 电子设备' where 资产编号='A001'")});
  load_main_asset_list(QString::fromUtf8(kDefaultAssetListSql));
  auto w = card("修改");
  auto* grid = part<QTableWidget>(w.get(), W::kConfigGrid);
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("i5"));
  // Item 2 has no stored value yet, so this save has to change one configuration row's table
  // without losing the i5 of item 1.
  grid->item(1, 1)->setText(QStringLiteral("16G"));
  type(w.get(), W::kNameBox, QStringLiteral("工作站"));
  EXPECT_EQ(save(w.get()), QStringLiteral("信息：固定资产[A001]成功保存！"));
  EXPECT_EQ(w->result(), QDialog::Accepted);
  EXPECT_EQ(rows(QStringLiteral("select 资产名称,登记人员,登记日期,资产单价 from 固定资产 where "
                                "资产编号='A001'")),
            QStringList{QStringLiteral("工作站|管理员|2020-01-05|4500.5")});
  EXPECT_EQ(rows(QStringLiteral("select pzid,pztext from 资产配置 where zcbh='A001' order by pzid")),
            (QStringList{"1|i5", "2|16G"}));
  // A modified asset uses up no number, so the counter stays where it was.
  EXPECT_EQ(rows(QStringLiteral("select bhstart from syspara")), QStringList{"41"});
}

TEST_F(CardTest, AFailingWriteStoresNothingAndSaysWhy) {
  // Each value is one character over its limit: 21 against 20 for the unit, 51 against 50 for the
  // configuration text. The second fails in another table than the asset's own, so the asset and
  // custom rows must be absent as well, not just the row that was refused.
  struct Case {
    const char* name;
    QString unit;
    QString config_value;
    const char* message;
    const char* focus;
  } cases[] = {
      {"an over-long unit", QString(21, u'个'), QString(),
       "保存数据失败！\r\n字段 计量单位 的值太长（最多 20 个字符）", W::kUnitCombo},
      {"an over-long configuration value", QStringLiteral("台"), QString(51, u'值'),
       "保存数据失败！\r\n字段 pztext 的值太长（最多 50 个字符）", W::kRemarkBox},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = card("增加");
    fill_new(w.get(), QStringLiteral("ZC-00042"));
    w->apply_category_to_asset_card(QStringLiteral("101 电子设备"));
    part<QTableWidget>(w.get(), W::kConfigGrid)->item(0, 1)->setText(c.config_value);
    type(w.get(), W::kUnitCombo, c.unit);
    // 计量单位 has its own box, which takes the focus. pztext comes from the grid, and for it the
    // focus stays here.
    part(w.get(), W::kRemarkBox)->setFocus();
    EXPECT_EQ(refused_save(w.get()), QString::fromUtf8(c.message));
    EXPECT_EQ(focused(w.get()), QString::fromUtf8(c.focus));
    EXPECT_EQ(text(w.get(), W::kUnitCombo), c.unit);  // never cut
    EXPECT_EQ(rows(QStringLiteral("select count(*) from 固定资产 where 资产编号='ZC-00042'")),
              QStringList{"0"});
    EXPECT_EQ(rows(QStringLiteral("select count(*) from 自定数据 where 资产编号='ZC-00042'")),
              QStringList{"0"});
    EXPECT_EQ(rows(QStringLiteral("select count(*) from 资产配置 where zcbh='ZC-00042'")),
              QStringList{"0"});
    // The number was not used, so the counter must still offer 42 to the next attempt.
    EXPECT_EQ(rows(QStringLiteral("select bhstart from syspara")), QStringList{"41"});
    // A transaction left open would take in whatever is written next, so a failed save has to end
    // its own.
    EXPECT_FALSE(database_handles().connection->inTransaction());
  }
}

TEST_F(CardTest, AnAssetDeletedWhileItsCardIsOpenIsNotReportedSaved) {
  auto w = card("修改");
  // Deletes the row behind the open card, so the save finds nothing to update. That must count as
  // a failure and may not bring the asset back as a new row.
  exec({QStringLiteral("delete from 固定资产 where 资产编号='A001'")});
  EXPECT_EQ(refused_save(w.get()), QStringLiteral("保存数据失败！\r\n没有编号为[A001]的固定资产"));
  // 0 is the result of a dialog that nobody has accepted: the card stays open.
  EXPECT_EQ(w->result(), 0);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from 固定资产 where 资产编号='A001'")),
            QStringList{"0"});
  ScriptedPrompts prompts;
  // Approving writes to the same missing row and must report its failure too.
  w->approve_asset_on_card();
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("资产审核保存失败！")});
}

TEST_F(CardTest, ContinuousAddingKeepsTheCardOpenForTheNextRecord) {
  for (bool copy_record : {false, true}) {
    SCOPED_TRACE(copy_record ? "复制记录" : "cleared");
    // The first pass leaves ZC-00042 stored and the counter at 42. Both are put back so that the
    // second pass is offered the same number.
    exec({QStringLiteral("delete from 固定资产 where 资产编号 like 'ZC%'"),
          QStringLiteral("update syspara set bhstart='41'")});
    auto w = card("增加");
    part<QCheckBox>(w.get(), W::kContinuousCheck)->setChecked(true);
    part<QCheckBox>(w.get(), W::kCopyRecordCheck)->setChecked(copy_record);
    // Keeps the proposed number instead of a fixed one, as a user adding in a row would.
    fill_new(w.get(), text(w.get(), W::kNumberBox));
    type(w.get(), W::kModelBox, QStringLiteral("M1"));
    type(w.get(), W::kUnitCombo, QStringLiteral("台"));
    part<QDateEdit>(w.get(), W::kMadeDateBox)->setDate(QDate(2020, 2, 3));
    EXPECT_EQ(save(w.get()), QStringLiteral("信息：固定资产[ZC-00042]成功保存！"));
    EXPECT_EQ(w->result(), 0);  // still open
    // The kept category puts its prefix on the next number.
    EXPECT_EQ(text(w.get(), W::kNumberBox),
              copy_record ? QStringLiteral("DZ-00043") : QStringLiteral("ZC-00043"));
    const QString kept = copy_record ? QStringLiteral("M1") : QString();
    EXPECT_EQ(text(w.get(), W::kModelBox), kept);
    EXPECT_EQ(text(w.get(), W::kNameBox), copy_record ? QStringLiteral("打印机") : QString());
    // Unit, registrar and made date carry over to the next record in both cases, while model and
    // name do so only with the copy box checked.
    EXPECT_EQ(text(w.get(), W::kUnitCombo), QStringLiteral("台"));
    EXPECT_EQ(text(w.get(), W::kRegistrarBox), QStringLiteral("管理员"));
    EXPECT_EQ(part<QDateEdit>(w.get(), W::kMadeDateBox)->date(), QDate(2020, 2, 3));
    EXPECT_EQ(main_list_row_count(), 2);
  }
}

TEST_F(CardTest, SavingAModifiedAssetBringsTheRowBack) {
  exec({QStringLiteral("insert into 固定资产 (资产编号,资产名称,资产类别,登记日期,清理标志,审核) "
                       "values ('A003','椅子','103 家具',#2021-1-1#,0,0)"),
        QStringLiteral("insert into 自定数据 (资产编号) values ('A003')")});
  load_main_asset_list(QString::fromUtf8(kDefaultAssetListSql));
  // A001 is current after a load, so the test needs another row: only then can a reload that falls
  // back to the first row be noticed.
  select_row_of(QStringLiteral("A003"));
  auto w = card("修改");
  save(w.get());
  EXPECT_EQ(current_asset_text(QStringLiteral("资产编号")), QStringLiteral("A003"));
}

TEST_F(CardTest, ThePickerButtonsRunTheirPickersAndTheOptionsRefillTheLists) {
  QStringList ran;
  for (const char* key : {kCategoryPickerCommand, "部门员工", "存放地点"}) {
    const QString k = QString::fromUtf8(key);
    // Replaces the real pickers with recorders. They hold a reference to the local list ran, so
    // they must not outlive this test.
    set_menu_command(k, [&ran, k] { ran << k; });
  }
  auto w = card("增加");
  for (const char* b : {W::kCategoryPickerButton, W::kDepartmentPickerButton,
                        W::kCustodianPickerButton, W::kLocationPickerButton})
    part<QPushButton>(w.get(), b)->click();
  // 部门员工 appears twice because the department and the custodian buttons run the same picker.
  EXPECT_EQ(ran, (QStringList{QString::fromUtf8(kCategoryPickerCommand), "部门员工", "部门员工",
                              "存放地点"}));
  // Takes the recorders out again before ran goes out of scope.
  for (const char* key : {kCategoryPickerCommand, "部门员工", "存放地点"})
    set_menu_command(QString::fromUtf8(key), {});

  struct Case {
    const char* button;
    const char* list;
    const char* combo;
    bool updated;
  } cases[] = {
      {W::kSourceOptionsButton, "资产来源", W::kSourceCombo, true},
      {W::kStateOptionsButton, "使用情况", W::kStateCombo, false},
      {W::kUnitOptionsButton, "计量单位", W::kUnitCombo, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    // Each pass adds a row to all three tables, so the list under test always has something new
    // that a refill would show.
    exec({QStringLiteral("insert into 资产来源 (资产来源) values ('新来源')"),
          QStringLiteral("insert into 资产状态 (状态) values ('新状态')"),
          QStringLiteral("insert into 计量单位 (计量单位) values ('新单位')")});
    auto* combo = part<QComboBox>(w.get(), c.combo);
    const int before = combo->count();
    ModalScript modal;
    QString handed;
    modal.on<OptionsWindow>([&handed, &c](OptionsWindow* o) {
      // The card has to hand over the list's name before the options window opens; it is read here
      // while that window runs.
      handed = window_handoff().option_list_name;
      // The refill depends on this tag and not on how the window was closed, since every case ends
      // in reject().
      if (c.updated) ui::set_tag(o, QString::fromUtf8(OptionsWindow::kUpdatedTag));
      o->reject();
    });
    part<QPushButton>(w.get(), c.button)->click();
    EXPECT_EQ(handed, QString::fromUtf8(c.list));
    // Without the tag the count stays the same although a new row is waiting in the table.
    EXPECT_EQ(combo->count() > before, c.updated);
  }
}

TEST_F(CardTest, EnterMovesOnExceptOnTheCustomFieldPage) {
  auto w = card("增加");
  // Unlike the other tests this one sends real key events, which need a visible, active window for
  // the focus to move.
  w->show();
  QApplication::setActiveWindow(w.get());
  auto* number = part(w.get(), W::kNumberBox);
  number->setFocus();
  QTest::keyClick(number, Qt::Key_Return);
  EXPECT_NE(w->focusWidget(), number);
  auto* tabs = part<QTabWidget>(w.get(), W::kTabs);
  // Going to the custom field page and back checks that Enter moves on again once that page is
  // left.
  tabs->setCurrentIndex(2);
  tabs->setCurrentIndex(0);
  number->setFocus();
  QTest::keyClick(number, Qt::Key_Return);
  EXPECT_NE(w->focusWidget(), number);
  tabs->setCurrentIndex(2);
  auto* panel = part(w.get(), W::kCustomFieldPanel);
  auto* field = new QLineEdit(panel);
  // A child added to a panel that is already on screen stays hidden until shown, and a hidden
  // field could not take the focus. The panel owns it and deletes it.
  field->show();
  field->setFocus();
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(w->focusWidget(), field);
  w->hide();
}

}  // namespace
}  // namespace register_test
