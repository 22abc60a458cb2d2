// Disposing of one asset and of the ticked ones: what is written, the list's row afterwards, the
// batch all or nothing.

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/app_state.h"
#include "core/command_table.h"
#include "movements/asset_disposal_window.h"
#include "movements/batch_disposal_window.h"
#include "movements/disposal_list_window.h"
#include "movements/disposal_records.h"
#include "movements_fixture.h"
#include "platform/db/connection.h"
#include "platform/report/report.h"
#include "platform/ui/form.h"
#include "register/asset_list.h"
#include "support/database_dump.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace movements_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;

// Carries out disposals through the single window, the batch window and the function beneath the
// batch, then reads the stored columns back and looks at the main list. The fixture starts with
// four listed assets, A001, D1, D2 and D3 at rows 0 to 3, and the row numbers in the tests rest on
// that. Failures are forced by a trigger that refuses updates of one asset, or by a number that
// does not exist. In each failure the stored rows must be as before and no transaction may stay
// open.
class DisposalTest : public MovementsTest {
 protected:
  void SetUp() override {
    MovementsTest::SetUp();
    if (HasFatalFailure()) return;
    // Listed in number order: A001 (of the shipped data), D1, D2, D3.
    for (const char* n : {"D1", "D2", "D3"}) add_asset(QString::fromUtf8(n), 1);
    // The list shows them in registration order.
    exec({QStringLiteral("update 固定资产 set 登记日期=#2021-1-1# where 资产编号 like 'D%'")});
    load_main_asset_list(QString::fromUtf8(kDefaultAssetListSql));
    // Stops here if the shipped data brings more or fewer assets than A001, before the tests fail
    // on row numbers.
    ASSERT_EQ(main_list_row_count(), 4);
  }
  // 清理标志|清理日期|清理方式|使用情况 of the asset, read through a second connection.
  QString disposal_of(const char* number) {
    // The number goes in unescaped, which is enough for the plain ones used here. An asset never
    // disposed of has no date and no kind and reads "False|||正常使用".
    return rows(QStringLiteral("select 清理标志,清理日期,清理方式,使用情况 from 固定资产 where "
                               "资产编号='") +
                QString::fromUtf8(number) + QStringLiteral("'"))
        .value(0);
  }
  // Takes any widget because the batch window has its kind and date under the same control names
  // as the single one.
  static void choose(QWidget* w, const char* kind, const QDate& date) {
    ui::control<QComboBox>(w, AssetDisposalWindow::kKind)->setCurrentText(QString::fromUtf8(kind));
    ui::control<QDateEdit>(w, AssetDisposalWindow::kDate)->setDate(date);
  }
  // Raises the list's click event for the tick column, so the list's own handler does the ticking.
  void tick(int row) {
    main_asset_list()->report().events.content_cell_click(row, QStringLiteral("CheckBox"));
  }
  static bool in_transaction() { return database_handles().connection->inTransaction(); }
  // The update fails inside the database with a text the tests look for in the message. The
  // trigger has a fixed name, so it has to be dropped before it can be made again for another
  // asset.
  void refuse_updates_of(const char* number) {
    test_support::raw_sql(database(),
                          QStringLiteral("create trigger no_disposal before update on 固定资产 "
                                         "when old.资产编号='") +
                              QString::fromUtf8(number) +
                              QStringLiteral("' begin select raise(abort, '拒绝更新'); end"));
  }
  static QString current_number() { return current_asset_text(QStringLiteral("资产编号")); }
};

// The kind starts empty, although the box has four entries, so that the user must choose one.
TEST_F(DisposalTest, TheKindsAndTheEmptyStart) {
  select_asset(QStringLiteral("D1"));
  AssetDisposalWindow w;
  ASSERT_TRUE(w.found());
  auto* kind = ui::control<QComboBox>(&w, AssetDisposalWindow::kKind);
  QStringList items;
  for (int i = 0; i < kind->count(); ++i) items << kind->itemText(i);
  EXPECT_EQ(items, (QStringList{"出售", "盘亏", "报废", "清理残值"}));
  EXPECT_EQ(kind->currentText(), QString());
  EXPECT_EQ(ui::control<QLineEdit>(&w, AssetDisposalWindow::kNumberBox)->text(), u"D1");
  EXPECT_EQ(ui::control<QLineEdit>(&w, AssetDisposalWindow::kNameBox)->text(), u"资产D1");
}

// Both commands go through the menu's table. The single window must come up on the asset current
// in the list, here D2.
TEST_F(DisposalTest, TheCommandsOpenTheirWindows) {
  select_asset(QStringLiteral("D2"));
  ModalScript modal;
  modal.on<AssetDisposalWindow>([](AssetDisposalWindow* w) {
    EXPECT_EQ(ui::control<QLineEdit>(w, AssetDisposalWindow::kNumberBox)->text(), u"D2");
    w->reject();
  });
  modal.on<DisposalListWindow>([](DisposalListWindow* w) {
    EXPECT_EQ(w->windowTitle(), u"固定资产清理查询");
    w->reject();
  });
  run_menu_command(QStringLiteral("资产清理"));
  run_menu_command(QStringLiteral("资产清理查询"));
}

// The second case builds on the first: with D1 gone, D3 moves from row 3 to row 2. Disposing of it
// leaves A001 and D2, so row 2 no longer exists and the current row becomes 1.
TEST_F(DisposalTest, ASingleDisposalKeepsTheRowNumberClampedToTheShorterList) {
  struct Case {
    const char* number;
    int row_before;
    int row_after;
    const char* current_after;
  } cases[] = {
      {"D1", 1, 1, "D2"},  // the same row number shows the next asset
      {"D3", 2, 1, "D2"},  // it was the last row: the new last one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    select_asset(QString::fromUtf8(c.number));
    ASSERT_EQ(main_list_current_row(), c.row_before);
    AssetDisposalWindow w;
    choose(&w, "出售", QDate(2024, 3, 5));
    w.dispose_asset();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // A single disposal leaves the usage alone, unlike the batch, which sets it to 已清理.
    EXPECT_EQ(disposal_of(c.number), QStringLiteral("True|2024-03-05|出售|正常使用"));
    EXPECT_EQ(main_list_current_row(), c.row_after);
    EXPECT_EQ(current_number(), QString::fromUtf8(c.current_after));
  }
  EXPECT_EQ(main_list_row_count(), 2);
}

// Two ways to fail, an empty kind and an update the database refuses. Neither may close the
// window, so the user can correct the entry or try again.
TEST_F(DisposalTest, ASingleDisposalWithoutAKindOrThatFailsWritesNothingAndStaysOpen) {
  select_asset(QStringLiteral("D2"));
  const QString before = disposal_of("D2");
  {
    AssetDisposalWindow w;
    ScriptedPrompts prompts;
    w.dispose_asset();
    EXPECT_EQ(prompts.texts(), QStringList{"清理方式不能为空，请重新选择！ "});
    // Zero is the result of a dialog that has not been accepted.
    EXPECT_EQ(w.result(), 0);
  }
  refuse_updates_of("D2");
  AssetDisposalWindow w;
  choose(&w, "报废", QDate(2024, 3, 5));
  ScriptedPrompts prompts;
  w.dispose_asset();
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_TRUE(prompts.last().text.startsWith(u"清理失败！ "));
  EXPECT_TRUE(prompts.last().text.contains(u"拒绝更新"));
  EXPECT_EQ(w.result(), 0);
  EXPECT_FALSE(in_transaction());
  EXPECT_EQ(disposal_of("D2"), before);
}

// Ticked as D3 then D1, yet the numbers are collected in list order. The window stays open after a
// run and keeps its numbers, so the second run writes the same two assets again and must succeed
// as well.
TEST_F(DisposalTest, TheBatchTakesTheTickedInListOrderAndMayRunTwice) {
  tick(3);
  tick(1);
  set_main_list_current_row(2);
  int runs = 0;
  ModalScript modal;
  modal.on<BatchDisposalWindow>([&](BatchDisposalWindow* w) {
    EXPECT_EQ(asset_list_state().ticked_asset_numbers, (QStringList{"D1", "D3"}));
    EXPECT_EQ(ui::control<QLabel>(w, BatchDisposalWindow::kCountLabel)->text(), u"2");
    // Collecting the ticked numbers must not move the list's current row.
    EXPECT_EQ(main_list_current_row(), 2);
    choose(w, "盘亏", QDate(2024, 4, 1));
    for (int i = 0; i < 2; ++i) {
      // New prompts for each run, so that the texts checked belong to that run alone.
      ScriptedPrompts prompts;
      prompts.answer(ui::Answer::Yes);
      w->dispose_ticked_assets();
      EXPECT_EQ(prompts.texts(), (QStringList{"你确定对选中资产批量清理吗？", "操作完成！ "}));
      ++runs;
    }
    EXPECT_TRUE(w->isVisible());
    w->reject();
  });
  run_menu_command(QStringLiteral("资产批量清理"));
  EXPECT_EQ(runs, 2);
  for (const char* n : {"D1", "D3"}) EXPECT_EQ(disposal_of(n), u"True|2024-04-01|盘亏|已清理") << n;
  // The asset that was current but not ticked is untouched: the ticks decide, not the current row.
  EXPECT_EQ(disposal_of("D2"), u"False|||正常使用");
  EXPECT_EQ(main_list_row_count(), 2);
}

// An empty selection is not refused: the question comes, the answer is yes and the window reports
// that it is done. The dumps of the whole database before and after show that nothing was written.
TEST_F(DisposalTest, TheBatchWithNothingTickedWritesNothingAndSaysItIsDone) {
  const QString before = test_support::dump_database(database());
  ModalScript modal;
  modal.on<BatchDisposalWindow>([&](BatchDisposalWindow* w) {
    EXPECT_EQ(ui::control<QLabel>(w, BatchDisposalWindow::kCountLabel)->text(), u"0");
    choose(w, "出售", QDate(2024, 4, 1));
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::Yes);
    w->dispose_ticked_assets();
    EXPECT_EQ(prompts.last().text, u"操作完成！ ");
    w->reject();
  });
  run_menu_command(QStringLiteral("资产批量清理"));
  EXPECT_EQ(test_support::dump_database(database()), before);
}

// The numbers are set directly, without the list. Answering no ends it after the question; the
// kind is checked only after a yes, so the refusal is the second message.
TEST_F(DisposalTest, TheBatchAsksFirstThenRefusesAnEmptyKind) {
  asset_list_state().ticked_asset_numbers = {QStringLiteral("D1")};
  BatchDisposalWindow w;
  {
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::No);
    w.dispose_ticked_assets();
    EXPECT_EQ(prompts.texts(), QStringList{"你确定对选中资产批量清理吗？"});
  }
  ScriptedPrompts prompts;
  prompts.answer(ui::Answer::Yes);
  w.dispose_ticked_assets();
  EXPECT_EQ(prompts.last().text, u"清理方式不能为空，请重新选择！ ");
  EXPECT_EQ(disposal_of("D1"), u"False|||正常使用");
}

// The failing asset stands in the middle, after one that could be disposed of, so a batch that
// kept what it had done would leave D1 changed.
TEST_F(DisposalTest, ABatchWithAFailingRowDisposesOfNoneAndSaysWhy) {
  struct Case {
    const char* name;
    QStringList numbers;
    const char* refused;  // the asset whose update is refused, or none
    const char* why;
  } cases[] = {
      {"an update refused", {"D1", "D2", "D3"}, "D2", "拒绝更新"},
      {"a number no longer there", {"D1", "GONE", "D3"}, nullptr, "资产【GONE】已经不存在。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to be in place before the batch runs; the second case needs no trigger, since its number
    // simply has no row.
    if (c.refused) refuse_updates_of(c.refused);
    asset_list_state().ticked_asset_numbers = c.numbers;
    BatchDisposalWindow w;
    choose(&w, "报废", QDate(2024, 4, 1));
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::Yes);
    w.dispose_ticked_assets();
    EXPECT_TRUE(prompts.last().text.startsWith(u"批量清理失败")) << prompts.last().text.toStdString();
    EXPECT_TRUE(prompts.last().text.contains(QString::fromUtf8(c.why)));
    EXPECT_FALSE(in_transaction());
    for (const char* n : {"D1", "D2", "D3"}) EXPECT_EQ(disposal_of(n), u"False|||正常使用") << n;
    // Otherwise D2 would still be refused in the next case, and the message would give the wrong
    // reason.
    if (c.refused) test_support::raw_sql(database(), QStringLiteral("drop trigger no_disposal"));
  }
}

// Goes straight to the function with more numbers than one block takes. A failure in the last
// block must undo the blocks before it.
TEST_F(DisposalTest, ABatchOverSeveralBlocksWritesAllOrNothing) {
  // Adds B1 to B1001 in one statement, with only the columns the disposal needs.
  test_support::raw_sql(
      database(), QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n "
                                 "where i<1001) insert into 固定资产 (资产编号,清理标志,使用情况) "
                                 "select 'B' || i,0,'正常使用' from n"));
  QStringList numbers;
  for (int i = 1; i <= 1001; ++i) numbers << QStringLiteral("B%1").arg(i);
  // Counts only rows with both the mark and the usage written, so a half-written asset doesn't
  // pass.
  const auto disposed = [this] {
    return rows(QStringLiteral("select count(*) from 固定资产 where 资产编号 like 'B%' and "
                               "清理标志<>0 and 使用情况='已清理'"))
        .value(0);
  };
  QString error;
  // The one missing number is in the last, shorter block.
  EXPECT_FALSE(dispose_assets_by_number(numbers + QStringList{"GONE"}, QDate(2024, 4, 1),
                                        QStringLiteral("出售"), &error));
  EXPECT_EQ(error, u"资产【GONE】已经不存在。");
  EXPECT_EQ(disposed(), u"0");
  // A number ticked twice counts once.
  EXPECT_TRUE(dispose_assets_by_number(numbers + QStringList{"B7"}, QDate(2024, 4, 1),
                                       QStringLiteral("出售"), &error))
      << error.toStdString();
  // 1,002 numbers were given for 1,001 assets. A check of rows changed against numbers given would
  // have taken the repeated B7 for a missing asset.
  EXPECT_EQ(disposed(), u"1001");
}

}  // namespace
}  // namespace movements_test
