// The checks of the asset commands before their windows open, and what they hand over.

#include <QLineEdit>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/command_table.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "register/asset_card_window.h"
#include "register/asset_commands.h"
#include "register/asset_list.h"
#include "register/register_fixture.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

// The window kind is the class name: the stand-in for the lending window is not in a namespace.
class BatchLendWindow : public QDialog {
  Q_OBJECT
 public:
  // Holds the one control the commands feed. The line edit is registered under kBatchLendNumberBox
  // so that a test can find it by that name and read what arrived; it stays empty until then.
  BatchLendWindow() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::make<QLineEdit>(this, kBatchLendNumberBox));
  }
};

namespace register_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;

// Has no condition on 清理标志, so disposed assets such as A002 can be selected too, which the default
// list with its a.清理标志=no would leave out.
const char kAllAssetsSql[] = "select * from 固定资产 order by 资产编号";

// Puts recorders in place of the split and batch-modify windows. A test can then tell whether a
// command got past its checks, and with which number, without a real window opening.
class CommandsTest : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // A001 (quantity 1) comes with the fixture; A002 is disposed.
    exec({QStringLiteral("insert into 固定资产 (资产编号,资产名称,资产数量,使用情况,清理标志,审核) "
                         "values ('Q2','二台',2,'正常使用',0,0)"),
          QStringLiteral("insert into 固定资产 (资产编号,资产名称,资产数量,使用情况,清理标志,审核) "
                         "values ('L1','借出',1,'出借中',0,0)"),
          QStringLiteral("insert into 固定资产 (资产编号,资产名称,资产数量,使用情况,清理标志,审核) "
                         "values ('U1','审过',1,'正常使用',0,1)")});
    // The copy must be taken before the two assignments below. asset_command_windows() hands out
    // shared state that outlives one test, and TearDown needs the earlier functions to put back.
    windows = asset_command_windows();
    asset_command_windows().split = [this](const QString& n) { split_numbers << n; };
    asset_command_windows().batch_modify = [this] { ++batch_modify_opened; };
  }
  void TearDown() override {
    // The recorders capture `this`, so they must be gone before the fixture object is destroyed; a
    // later call would write into dead members.
    asset_command_windows() = windows;
    RegisterTest::TearDown();
  }
  // The list of every asset with `number` current ("": an empty list).
  void select(const char* number) {
    // The condition 1=0 keeps the columns but yields no row, which gives the commands a list
    // without a current asset.
    if (!*number) {
      load_main_asset_list(QStringLiteral("select * from 固定资产 where 1=0"));
      return;
    }
    load_main_asset_list(QString::fromUtf8(kAllAssetsSql));
    // Makes each row current in turn and stops at the first whose number matches, leaving that row
    // current. FAIL ends just this helper: the calling test goes on with the failure recorded.
    for (int r = 0; r < main_list_row_count(); ++r) {
      set_main_list_current_row(r);
      if (current_asset_text(QStringLiteral("资产编号")) == QString::fromUtf8(number)) return;
    }
    FAIL() << "no asset " << number;
  }
  AssetCommandWindows windows;
  // Grows by one entry per call of the split window, so a second call for the same asset would
  // show as well.
  QStringList split_numbers;
  int batch_modify_opened = 0;
};

// The card a command opened: its tag and caption once created; it is closed at once.
struct OpenedCard {
  QString tag;
  QString caption;
  QString number;
};

// Registers the handler before the command runs. The command is still inside the card's modal loop
// when the handler is called, so reject() is what lets it return. `seen` is held by pointer and
// must outlive `modal`.
void expect_card(ModalScript& modal, OpenedCard* seen) {
  modal.on<AssetCardWindow>([seen](AssetCardWindow* card) {
    seen->tag = ui::tag(card);
    seen->caption = card->windowTitle();
    seen->number = ui::control<QLineEdit>(card, AssetCardWindow::kNumberBox)->text();
    card->reject();
  });
}

TEST_F(CommandsTest, AddCopyAndModifyOpenTheCardInTheirModes) {
  // The table states its numbers for automatic numbering switched off: an added card starts with
  // an empty number box and a copied one with the number of its source, Q2.
  system_settings().auto_numbering = false;
  struct Case {
    const char* command;
    const char* current;
    // With nullopt no answer is queued and the checks on the question's wording are skipped.
    std::optional<ui::Answer> answer;
    const char* tag;  // nullptr: no card
    const char* number;
  } cases[] = {
      {"资产增加", "", std::nullopt, "增加", ""},
      {"复制资产", "", std::nullopt, nullptr, ""},
      {"复制资产", "Q2", ui::Answer::No, nullptr, ""},
      {"复制资产", "Q2", ui::Answer::Yes, "增加", "Q2"},
      {"资产修改", "", std::nullopt, nullptr, ""},
      {"资产修改", "Q2", std::nullopt, "修改", "Q2"},
      {"资产修改", "U1", std::nullopt, "修改", "U1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " on " + c.current);
    select(c.current);
    ScriptedPrompts prompts;
    if (c.answer) prompts.answer(*c.answer);
    ModalScript modal;
    OpenedCard seen;
    if (c.tag) expect_card(modal, &seen);
    // Expected to be true also in the rows that open no card, so the result does not tell whether
    // a window was shown; kinds_shown() does that.
    ASSERT_TRUE(run_menu_command(QString::fromUtf8(c.command)));
    if (c.answer) {
      EXPECT_EQ(prompts.last().text, QStringLiteral("你确定从当前选定资产复制一条新资产吗?"));
      EXPECT_EQ(prompts.last().title, QStringLiteral("提示"));
      EXPECT_EQ(prompts.last().buttons, ui::Buttons::YesNo);
    }
    if (!c.tag) {
      EXPECT_TRUE(modal.kinds_shown().isEmpty());
      continue;
    }
    EXPECT_EQ(seen.tag, QString::fromUtf8(c.tag));
    EXPECT_EQ(seen.number, QString::fromUtf8(c.number));
  }
}

TEST_F(CommandsTest, TheListsDoubleClickOpensTheCardToModify) {
  select("Q2");
  ModalScript modal;
  OpenedCard seen;
  expect_card(modal, &seen);
  // Raises the report's double-click event directly, with the current row and a column name, so
  // the test does not depend on mouse positions.
  main_asset_list()->report().events.content_cell_dbl_click(main_list_current_row(),
                                                            QStringLiteral("资产名称"));
  EXPECT_EQ(seen.tag, QStringLiteral("修改"));
  EXPECT_EQ(seen.caption, QStringLiteral("固定资产档案修改 带*号的为必填项目 资产编号【Q2】"));
}

TEST_F(CommandsTest, ModifyRefusesADisposedAssetAndFeedsAnOpenBatchLending) {
  struct Case {
    const char* current;
    bool lending_open;
    const char* message;
    // The text expected in the lending window's number box. With that window open, modifying Q2
    // puts "Q2" there and opens no card; a refused asset leaves the box empty.
    const char* fed;
  } cases[] = {
      {"A002", false, "资产资产已经被清理，不允许被操作！", ""},
      {"L1", true, "选中资产已经出借！不能重复借出！", ""},
      {"Q2", true, nullptr, "Q2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    select(c.current);
    // A new window for each case, so its box starts empty. It exists even where the case does not
    // open it, which lets the check below read the box in all three cases.
    BatchLendWindow lending;
    if (c.lending_open) ui::open_modeless(&lending);
    ScriptedPrompts prompts;
    ModalScript modal;
    open_asset_modify();
    EXPECT_TRUE(modal.kinds_shown().isEmpty());
    if (c.message) {
      ASSERT_EQ(prompts.shown().size(), 1u);
      EXPECT_EQ(prompts.last().text, QString::fromUtf8(c.message));
    } else {
      EXPECT_TRUE(prompts.shown().empty());
    }
    EXPECT_EQ(ui::control<QLineEdit>(&lending, kBatchLendNumberBox)->text(),
              QString::fromUtf8(c.fed));
    lending.close();
  }
  // The disposed asset's refusal is a plain box.
  select("A002");
  ScriptedPrompts prompts;
  open_asset_modify();
  EXPECT_EQ(prompts.last().icon, ui::Icon::None);
  EXPECT_EQ(prompts.last().title, ui::default_caption());
}

// The bound is inclusive: Q2 has quantity 2 and is split, A001 has quantity 1 and is refused. With
// an empty list the command ends silently, with neither a message nor a split.
TEST_F(CommandsTest, SplitNeedsAQuantityOfTwo) {
  struct Case {
    const char* current;
    bool refused;
    const char* split;
  } cases[] = {{"", false, nullptr}, {"A001", true, nullptr}, {"Q2", false, "Q2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    // The recorder appends, so entries of an earlier case would spoil the comparison of the whole
    // list below.
    split_numbers.clear();
    select(c.current);
    ScriptedPrompts prompts;
    open_asset_split();
    if (c.refused) {
      EXPECT_EQ(prompts.last().text,
                QStringLiteral("拆分的资产数量必须要大于或者等于2,小于2的资产不允许拆分"));
      EXPECT_EQ(prompts.last().title, QStringLiteral("提示"));
    } else {
      EXPECT_TRUE(prompts.shown().empty());
    }
    EXPECT_EQ(split_numbers, c.split ? QStringList{QString::fromUtf8(c.split)} : QStringList());
  }
}

// The same audited asset U1 is refused with auditing on and accepted with it off. Q2 is not
// audited and passes with auditing on, so the refusal depends on both the setting and the asset.
TEST_F(CommandsTest, BatchModifyRefusesAuditedAssetsOnlyWhileAuditingIsOn) {
  struct Case {
    const char* current;
    bool auditing;
    const char* message;
  } cases[] = {
      {"", false, "你没有选择要编辑的资产！"},
      {"U1", true, "你选中的资产包括已审核资产！\r\n审核通过的资产禁止编辑！"},
      {"U1", false, nullptr},
      {"Q2", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.current) + (c.auditing ? " auditing" : ""));
    system_settings().audit_enabled = c.auditing;
    // The list shows 审核 only with its own query.
    if (*c.current) {
      load_main_asset_list(QString::fromUtf8(kAllAssetsSql));
      select(c.current);
    } else {
      select("");
    }
    // Counted afresh for each case: 0 shows that a refusal stopped before the window, 1 that it
    // was opened exactly once.
    batch_modify_opened = 0;
    ScriptedPrompts prompts;
    open_batch_modify();
    if (c.message) {
      EXPECT_EQ(prompts.last().text, QString::fromUtf8(c.message));
      EXPECT_EQ(batch_modify_opened, 0);
    } else {
      EXPECT_TRUE(prompts.shown().empty());
      EXPECT_EQ(batch_modify_opened, 1);
    }
  }
}

// The gates differ in what they check. Transfer needs a current asset and refuses the audited U1
// whether auditing is on or off, while repair and loan let an empty list through. The loan gate
// also passes L1, which is already lent.
TEST_F(CommandsTest, TheMovementGatesRefuseWhatTheirWindowsMayNotTake) {
  struct Case {
    const char* gate;
    const char* current;
    bool auditing;
    const char* message;  // nullptr: the window may open
  } cases[] = {
      {"transfer", "", false, "没有资产被选中！"},
      {"transfer", "U1", false, "选中资产已经审核，审核通过的资产禁止调拨！"},
      {"transfer", "U1", true, "选中资产已经审核，审核通过的资产禁止调拨！"},
      {"transfer", "Q2", false, nullptr},
      {"repair", "A002", false, "你所选择的资产已经被清理！"},
      {"repair", "", false, nullptr},
      {"disposal", "A002", false, "你所选择的资产已经被清理！"},
      {"disposal", "Q2", false, nullptr},
      {"loan", "A002", false, "你所选择的资产已经被清理！"},
      {"loan", "", false, nullptr},
      {"loan", "L1", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gate) + " on " + c.current);
    system_settings().audit_enabled = c.auditing;
    select(c.current);
    ScriptedPrompts prompts;
    const std::string gate = c.gate;
    // A gate name other than the first three falls through to the loan check, so a misspelt name
    // in the table would test the loan gate instead.
    const bool open = gate == "transfer" ? may_open_asset_transfer()
                      : gate == "repair" ? may_open_asset_repair()
                      : gate == "disposal" ? may_open_asset_disposal()
                                           : may_open_asset_loan();
    // A gate both answers and explains: false comes with its message box, true with no box at all.
    EXPECT_EQ(open, c.message == nullptr);
    if (c.message) {
      EXPECT_EQ(prompts.last().text, QString::fromUtf8(c.message));
      EXPECT_EQ(prompts.last().title, QStringLiteral("信息提示"));
      EXPECT_EQ(prompts.last().icon, ui::Icon::Information);
    } else {
      EXPECT_TRUE(prompts.shown().empty());
    }
  }
}

// Both TW rows are lent and disposed, yet both questions are answered no, because the number does
// not identify a single asset. A002 and L1 occur once and give yes.
TEST_F(CommandsTest, AnAssetNumberThatOccursTwiceIsNeitherDisposedNorOnLoan) {
  exec({QStringLiteral("insert into 固定资产 (资产编号,使用情况,清理标志) values ('TW','出借中',1)"),
        QStringLiteral("insert into 固定资产 (资产编号,使用情况,清理标志) values ('TW','出借中',1)")});
  select("TW");
  EXPECT_FALSE(is_current_asset_cleared());
  EXPECT_FALSE(is_selected_asset_on_loan());
  select("A002");
  EXPECT_TRUE(is_current_asset_cleared()) << current_asset_text(QStringLiteral("资产编号")).toStdString();
  select("L1");
  EXPECT_TRUE(is_selected_asset_on_loan());
  EXPECT_TRUE(is_asset_audited(QStringLiteral("U1")));
  // A number without any row counts as not audited.
  EXPECT_FALSE(is_asset_audited(QStringLiteral("没有")));
}

}  // namespace
}  // namespace register_test

#include "asset_commands_test.moc"
