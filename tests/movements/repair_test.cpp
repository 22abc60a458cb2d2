// Repairs: the fee as typed, a failing insert that keeps the window, the refusals before the
// entry window opens, the list with its fee texts, deleting, the query window, the end date
// before the start, and the list print.

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <QTest>

#include "core/app_state.h"
#include "core/command_table.h"
#include "core/status_panels.h"
#include "list_query_flow.h"
#include "movements/repair_entry_window.h"
#include "movements/repair_list_window.h"
#include "movements/repair_query_window.h"
#include "movements/repair_records.h"
#include "movements_fixture.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "print_capture.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace movements_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;
using E = RepairEntryWindow;
using L = RepairListWindow;
using Q = RepairQueryWindow;

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// Adds two assets to the base data, one with a quote in its number, and leaves R1 selected as the
// asset the entry window works on. The base data already holds asset A001 with one repair record,
// which the expectations below count on.
class RepairTest : public MovementsTest {
 protected:
  void SetUp() override {
    MovementsTest::SetUp();
    if (HasFatalFailure()) return;
    add_asset(QStringLiteral("R1"), 1);
    add_asset(QStringLiteral("R'2"), 1);
    select_asset(QStringLiteral("R1"));
  }
  QStringList repairs() {
    // Leaves out the record of A001 that exists before each test, so an empty result means that
    // the test stored nothing. Ordering by ID gives the order of insertion.
    return rows(
        QStringLiteral("select 资产编号,资产名称,修理日期,修理原因,修理状况,修理费用,备注 "
                       "from 资产维修 where 资产编号<>'A001' order by ID"));
  }
  static QString fee_text(L& w, const QString& number) {
    for (int r = 0; r < w.grid()->rowCount(); ++r)
      if (w.grid()->item(r, 1)->text() == number) return w.grid()->item(r, 6)->text();
    return QStringLiteral("<none>");
  }
  // The values are put into the SQL unchanged: a quote in the number must come doubled, as in
  // "R''2", and the fee must be a valid numeric literal because it stands without quotes.
  void add_repair(const char* number, const char* date, const char* fee) {
    exec({QStringLiteral("insert into 资产维修 (资产编号,资产名称,修理日期,修理原因,修理状况,"
                         "修理费用,备注) values ('%1','资产%1',#%2#,'坏了','修好',%3,'')")
              .arg(u8(number), u8(date), u8(fee))});
  }
  // Lists the rows in grid order and keeps duplicates, so both the order and the count of the
  // records can be compared.
  static QStringList numbers(L& w) {
    QStringList out;
    for (int r = 0; r < w.grid()->rowCount(); ++r) out << w.grid()->item(r, 1)->text();
    return out;
  }
};

// Each case types one fee and expects exactly one box. "1,2" is refused, not read as 1.2 or 12,
// and the text with SQL in it fails the same number check. " 2D2 " passes: the blanks are dropped
// and D is read as an exponent sign, so 2 times 10 to the power 2 is stored as 200.
TEST_F(RepairTest, TheFeeMustBeANumberAndIsStoredAsOne) {
  struct Case {
    const char* fee;
    const char* box;
    const char* stored;  // nullptr: nothing stored, the window stays
  } cases[] = {
      {"", "维修费用不能为空,请重新输入!", nullptr},
      {"1,2", "维修费用必须是数字,请重新输入!", nullptr},
      {"abc", "维修费用必须是数字,请重新输入!", nullptr},
      {"0);delete from 资产维修;--", "维修费用必须是数字,请重新输入!", nullptr},
      {"120.5", "登记成功！", "120.5"},
      {" 2D2 ", "登记成功！", "200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fee);
    // Removes what the previous case stored, so repairs() can be compared with a single row or
    // with none.
    exec({QStringLiteral("delete from 资产维修 where 资产编号='R1'")});
    E w;
    ASSERT_TRUE(w.prepare_repair_window());
    ui::control<QDateEdit>(&w, E::kDateBox)->setDate(QDate(2025, 5, 1));
    // The quote has to come back unchanged in the stored reason, which shows that the insert
    // handles it as data.
    ui::control<QLineEdit>(&w, E::kReasonBox)->setText(QStringLiteral("屏幕'闪"));
    ui::control<QLineEdit>(&w, E::kStateBox)->setText(QStringLiteral("已换"));
    ui::control<QLineEdit>(&w, E::kFeeBox)->setText(u8(c.fee));
    ScriptedPrompts prompts;
    w.register_repair();
    EXPECT_EQ(prompts.texts(), QStringList{u8(c.box)});
    // A refusal leaves three things as they were: no record is written, the dialog result stays 0,
    // and the fee box still holds the text as typed, so the user can correct it.
    if (!c.stored) {
      EXPECT_TRUE(repairs().isEmpty());
      EXPECT_EQ(w.result(), 0);
      EXPECT_EQ(ui::control<QLineEdit>(&w, E::kFeeBox)->text(), u8(c.fee));
      continue;
    }
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    EXPECT_EQ(repairs(),
              QStringList{u8("R1|资产R1|2025-05-01|屏幕'闪|已换|") + u8(c.stored) + u8("|")});
  }
  // The fee shows as entered in the list, 120.5 and not 120.50.
  exec({QStringLiteral("update 资产维修 set 修理费用=120.5 where 资产编号='R1'")});
  L list;
  // The new record and the one from the base data are both checked, so the format does not depend
  // on how the fee got into the table.
  EXPECT_EQ(fee_text(list, QStringLiteral("R1")), u"120.5");
  EXPECT_EQ(fee_text(list, QStringLiteral("A001")), u"150.5");
}

// The fee is valid here, so the input passes the window's own check and it is the database that
// rejects the insert: 256 characters do not fit into a field of 255.
TEST_F(RepairTest, AFailedInsertIsReportedAndKeepsTheWindowWithTheInput) {
  E w;
  ASSERT_TRUE(w.prepare_repair_window());
  const QString reason(256, u'坏');  // 修理原因 holds 255
  ui::control<QLineEdit>(&w, E::kReasonBox)->setText(reason);
  ui::control<QLineEdit>(&w, E::kFeeBox)->setText(QStringLiteral("10"));
  ScriptedPrompts prompts;
  w.register_repair();
  ASSERT_EQ(prompts.shown().size(), 1u);
  // The box starts with the window's own heading and goes on with details that name the field, so
  // only the start and the field name are compared, not the full wording.
  EXPECT_TRUE(prompts.last().text.startsWith(u"维修登记失败!\r\n"))
      << prompts.last().text.toStdString();
  EXPECT_TRUE(prompts.last().text.contains(u"修理原因"));
  EXPECT_EQ(w.result(), 0);
  EXPECT_EQ(ui::control<QLineEdit>(&w, E::kReasonBox)->text(), reason);
  EXPECT_TRUE(repairs().isEmpty());
}

// Both changes happen after the asset was selected, so the list still shows a normal row and the
// command has to find out from the database. A disposed asset still has its record, with 清理标志 set
// to 1; a deleted one has none. That is why the two refusals differ.
TEST_F(RepairTest, TheCommandRefusesADisposedOrMissingAsset) {
  struct Case {
    const char* name;
    const char* number;
    const char* change;
    const char* refusal;
  } cases[] = {
      {"disposed", "R1", "update 固定资产 set 清理标志=1 where 资产编号='R1'",
       "你所选择的资产已经被清理！"},
      {"gone", "R'2", "delete from 固定资产 where 资产编号='R''2'",
       "没有选择要输入维修记录的资产！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusals_of(QStringLiteral("资产维修"), u8(c.number), u8(c.change)),
              QStringList{u8(c.refusal)});
  }
}

// Goes through one list window in sequence: the initial two records, a failed load, a delete
// without a selection, a confirmed delete, and a delete of a record that is already gone. Each
// step relies on the state the one before it left.
TEST_F(RepairTest, TheListCountsDeletesAndReloadsEveryRecord) {
  add_repair("R1", "2024-3-1", "10");
  L w;
  EXPECT_EQ(numbers(w), (QStringList{QStringLiteral("A001"), QStringLiteral("R1")}));
  EXPECT_EQ(status_panel_text(&w, L::kStatusBar, 1), u"维修记录共：【2】条");
  EXPECT_EQ(w.grid()->horizontalHeaderItem(3)->text(), u"维修日期");
  EXPECT_EQ(w.grid()->item(0, 3)->text(), u"2024-2-1");
  {
    // A query that fails must leave the old rows and the old SQL in place, so that the grid and
    // shown_sql() still belong together.
    ScriptedPrompts prompts;
    w.load_repair_query_grid(QStringLiteral("select * from 没有的表"));
    EXPECT_EQ(prompts.texts(), QStringList{u8("打开资产维修数据表时表生错误!")});
    EXPECT_EQ(prompts.last().icon, ui::Icon::Error);
    EXPECT_EQ(numbers(w), (QStringList{QStringLiteral("A001"), QStringLiteral("R1")}));
    EXPECT_EQ(w.shown_sql(), u8(kRepairListSql));
  }
  {
    ScriptedPrompts prompts;
    // The cell (-1, -1) clears the current row, which is the case of nothing being selected.
    w.grid()->setCurrentCell(-1, -1);
    w.delete_repair_record();
    EXPECT_EQ(prompts.texts(), QStringList{u8("请选中要删除的记录！")});
  }
  w.grid()->setCurrentCell(0, 1);
  ScriptedPrompts prompts;
  // The answer is queued before the call because the confirmation box appears inside it.
  prompts.answer(ui::Answer::Ok);
  w.delete_repair_record();
  EXPECT_EQ(prompts.texts(),
            QStringList{u8("你确定要删除编号为【A001】的【台式电脑】在2024-2-1的修理记录吗？")});
  EXPECT_EQ(prompts.last().icon, ui::Icon::Information);
  EXPECT_EQ(rows(QStringLiteral("select 资产编号 from 资产维修")), QStringList{u8("R1")});
  EXPECT_EQ(numbers(w), QStringList{u8("R1")});

  // A record deleted meanwhile is not reported as deleted.
  exec({QStringLiteral("delete from 资产维修")});
  // The table is empty by now but the grid still shows R1. The delete is confirmed and finds no
  // record, which has to be reported as a failure, and the row stays in the grid.
  w.grid()->setCurrentCell(0, 1);
  ScriptedPrompts again;
  again.answer(ui::Answer::Ok);
  w.delete_repair_record();
  EXPECT_TRUE(again.last().text.startsWith(u"删除维修记录失败!"))
      << again.last().text.toStdString();
  EXPECT_EQ(numbers(w), QStringList{u8("R1")});
}

TEST_F(RepairTest, TheQueryWindowNarrowsTheList) {
  add_repair("R1", "2024-3-1", "10");
  add_repair("R1", "2024-3-5", "20");
  // Doubled for the SQL literal, so the stored number is R'2 and the name 资产R'2. This is the one
  // record that the name filter "R'" finds.
  add_repair("R''2", "2024-3-10", "30");
  struct Case {
    const char* name;
    QueryInput input;
    const char* refusal;
    QStringList dates;
  } cases[] = {
      {"nothing ticked", {}, "请选择并输入查询条件！", {}},
      {"a ticked empty name alone", {{Q::kNameCheck}}, "没有设置查询条件！", {}},
      {"dates include both end days",
       {{Q::kDateCheck}, {}, QDate(2024, 3, 1), QDate(2024, 3, 5)},
       "",
       {u8("2024-3-1"), u8("2024-3-5")}},
      {"a quote in the name", {{Q::kNameCheck}, {{Q::kNameBox, u8("R'")}}}, "", {u8("2024-3-10")}},
      {"name and number",
       {{Q::kNameCheck, Q::kNumberCheck}, {{Q::kNameBox, u8("资产")}, {Q::kNumberBox, u8("R1")}}},
       "",
       {u8("2024-3-1"), u8("2024-3-5")}},
  };
  // An empty refusal means that the query runs, and then `dates` holds the expected rows in grid
  // order. For a refused query the list is still shown, with its unfiltered SQL.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPrompts prompts;
    QStringList dates;
    QString shown_sql;
    run_list_query<L, Q>(
        QStringLiteral("资产维修查询"), [&c](Q* q) { enter_query(q, c.input); },
        [&](L* w) {
          for (int r = 0; r < w->grid()->rowCount(); ++r) dates << w->grid()->item(r, 3)->text();
          shown_sql = w->shown_sql();
        });
    // Tests the first character, so "" counts as no refusal.
    if (*c.refusal) {
      EXPECT_EQ(prompts.texts(), QStringList{u8(c.refusal)});
      EXPECT_EQ(shown_sql, u8(kRepairListSql));
      continue;
    }
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(dates, c.dates);
    EXPECT_TRUE(shown_sql.startsWith(u"select * from 资产维修 where ")) << shown_sql.toStdString();
  }
}

TEST_F(RepairTest, AnEndDateBeforeTheStartIsPointedOutOnceAndTheQueryStillRuns) {
  ScriptedPrompts prompts;
  // The boxes are counted over the whole life of the query window: one after the first bad date,
  // none for a second check of the same date, and a second one when a valid date lies between two
  // bad ones.
  const auto fill = [&prompts](Q* q) {
    ui::control<QCheckBox>(q, Q::kDateCheck)->setChecked(true);
    ui::control<QDateEdit>(q, Q::kFromDate)->setDate(QDate(2024, 3, 10));
    auto* to = ui::control<QDateEdit>(q, Q::kToDate);
    to->clearFocus();
    to->setDate(QDate(2024, 3, 1));
    EXPECT_EQ(prompts.texts(),
              QStringList{u8("查询结束日期不能小于查询起始日期，请重新选择日期!")});
    // The box only points the date out; the edit keeps the value that was chosen.
    EXPECT_EQ(to->date(), QDate(2024, 3, 1));
    q->check_end_date();  // left by the keyboard after the pick: said once
    EXPECT_EQ(prompts.texts().size(), 1);
    // 20 March is after the start of 10 March and brings no box, but it makes the return to 1
    // March count as a new mistake.
    to->setDate(QDate(2024, 3, 20));
    to->setDate(QDate(2024, 3, 1));
    EXPECT_EQ(prompts.texts().size(), 2);
  };
  // The query runs with the dates as chosen: nothing lies between.
  run_list_query<L, Q>(QStringLiteral("资产维修查询"), fill,
                       [](L* w) { EXPECT_EQ(w->grid()->rowCount(), 0); });
  // Still two, so running the query did not repeat the warning.
  EXPECT_EQ(prompts.texts().size(), 2);
}

TEST_F(RepairTest, ThePrintTakesTheFilteredListGroupedByAsset) {
  add_repair("R1", "2024-3-1", "10");
  // Added after R1, so that A001 is split in the list. The long fee also tests whether a wide
  // number fits its column without being clipped.
  add_repair("A001", "2024-3-5", "1234567.5");
  app_context().organisation_name = QStringLiteral("某单位");
  L w;
  PrintRequest request = captured_request([&w] { w.dispatch_toolbar(QStringLiteral("打印")); });
  EXPECT_EQ(request.template_code, u"GDZCWX");
  EXPECT_EQ(request.parameter_text, u"Parameter1=某单位");
  EXPECT_EQ(request.query_sql, u8(kRepairListSql));
  // In the list A001, R1, A001; on the page the two A001 records stand together.
  const QStringList order = printed_order(request, {u8("A001"), u8("R1")});
  // Two runs for two assets means that the records of A001 are neighbours on the page. Without
  // grouping there would be three runs.
  EXPECT_EQ(runs_of(order).size(), 2) << order.join(u',').toStdString();
  expect_printed_whole(request, {QStringLiteral("台式电脑"), QStringLiteral("某单位")});

  RepairCriteria c;
  c.by_number = true;
  c.number = QStringLiteral("R1");
  // The print must follow the query that the grid shows at that moment, so the captured SQL has to
  // carry the filter on R1 and no longer be the full list.
  w.load_repair_query_grid(repair_query_sql(repair_conditions(c)));
  request = captured_request([&w] { w.print_repair_list(); });
  EXPECT_EQ(request.query_sql, u8("select * from 资产维修 where 资产编号 like '%R1%'"));
}

}  // namespace
}  // namespace movements_test
