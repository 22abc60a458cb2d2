// The disposed-asset list: its rows, the detail tabs of the current row, the query's refusals and
// conditions, the restore and the print.

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <cstdlib>

#include "core/app_state.h"
#include "movements/disposal_list_window.h"
#include "movements/disposal_query_window.h"
#include "movements_fixture.h"
#include "print_capture.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "register/asset_list.h"
#include "register/detail_panes.h"
#include "reporting/print_request.h"
#include "reporting/report_manager_window.h"
#include "support/database_dump.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace movements_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;
using W = DisposalListWindow;
using Q = DisposalQueryWindow;

// Drives the list of disposed assets through its toolbar and reads the result from the grids, from
// the database and from the request handed to printing. The fixture disposes of three assets next
// to the shipped A002, with dates, kinds and usages picked so that the tests can tell them apart.
// Queries and prints open modal windows, so their handlers are installed before the toolbar
// command that blocks on them. The restores and the print tests change or rely on these same rows,
// so a change to one row reaches several tests.
class DisposalListTest : public MovementsTest {
 protected:
  void SetUp() override {
    MovementsTest::SetUp();
    if (HasFatalFailure()) return;
    app_context().organisation_name = QStringLiteral("某单位");
    // A002 of the shipped data is disposed (2023-6-15, 报废; its category has the item CPU,
    // it has no value for it, and one transfer).
    add_asset(QStringLiteral("Q1"), 1);
    // Q2 is the asset disposed of in a batch: its usage says so, and a restore has to reset it.
    add_asset(QStringLiteral("Q2"), 1);
    // The quote in this number, and the one in its name below, break a statement that puts them in
    // unescaped.
    add_asset(QStringLiteral("Q'3"), 1);
    add_loan(QStringLiteral("Q1"), 1, true);
    // The dates sit on the first and last day of March and on the day after, to test the ends of a
    // date range. The value has more digits than single precision holds: as a float, 12,345,678.9
    // would become 12,345,679.
    exec({QStringLiteral("update 固定资产 set 清理标志=yes,清理日期=#2024-3-1#,清理方式='出售',"
                         "资产总价=12345678.9 where 资产编号='Q1'"),
          QStringLiteral("update 固定资产 set 清理标志=yes,清理日期=#2024-3-31#,清理方式='盘亏',"
                         "使用情况='已清理' where 资产编号='Q2'"),
          QStringLiteral("update 固定资产 set 清理标志=yes,清理日期=#2024-4-1#,清理方式='报废',"
                         "资产名称='O''Neil 打印机',使用情况='出借中' where 资产编号='Q''3'")});
  }
  // Column 1 holds the asset number.
  static QStringList numbers(W& w) {
    QStringList out;
    for (int r = 0; r < w.grid()->rowCount(); ++r) out << w.grid()->item(r, 1)->text();
    return out;
  }
  // Gives -1 when the asset is not listed, which some tests check for.
  static int row_of(W& w, const QString& number) {
    return int(numbers(w).indexOf(number));
  }
  // One text per row with the cells joined by a bar. A cell without an item counts as empty, so a
  // missing value still leaves its place: CPU with no content reads "CPU|".
  static QStringList grid_rows(W& w, const char* name) {
    auto* g = ui::control<QTableWidget>(&w, name);
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < g->columnCount(); ++c)
        cells << (g->item(r, c) ? g->item(r, c)->text() : QString());
      out << cells.join('|');
    }
    return out;
  }
  // Runs the query window on the list with what `fill` sets; the boxes it showed.
  static QStringList query(W& w, std::function<void(Q*)> fill, bool closes) {
    ScriptedPrompts prompts;
    ModalScript modal;
    modal.on<Q>([&](Q* q) {
      fill(q);
      q->run_disposal_query();
      // A query that runs accepts the window; a refused one leaves it open, so the next line has
      // to close it or the toolbar call would never return.
      EXPECT_EQ(q->result() == QDialog::Accepted, closes);
      if (!closes) q->reject();
    });
    w.dispatch_toolbar(QStringLiteral("查询"));
    return prompts.texts();
  }
};

TEST_F(DisposalListTest, ListsTheDisposedWithTheirValueInDoublePrecision) {
  W w;
  // In number order, where the quote sorts before the digits.
  EXPECT_EQ(numbers(w), (QStringList{"A002", "Q'3", "Q1", "Q2"}));
  const int r = row_of(w, "Q1");
  EXPECT_EQ(w.grid()->item(r, 3)->text(), u"12345678.9");
  EXPECT_EQ(w.grid()->item(r, 4)->text(), u"2024-3-1");
  EXPECT_EQ(w.grid()->item(r, 5)->text(), u"出售");
  EXPECT_EQ(w.shown_sql(), QString::fromUtf8(W::kAllDisposedSql));
}

// The loan and transfer tabs are filled only when they are current, at a change of row or a click
// on it. The configuration follows the row even while another tab is in front.
TEST_F(DisposalListTest, TheDetailTabsFollowTheRow) {
  W w;
  // The loan page, current when the row changes: the return person is shown.
  w.tabs()->setCurrentIndex(4);
  w.grid()->setCurrentCell(row_of(w, "Q1"), 1);
  const QStringList loans = grid_rows(w, kLoanGrid);
  ASSERT_EQ(loans.size(), 1);
  EXPECT_TRUE(loans[0].endsWith(u"|赵六")) << loans[0].toStdString();
  EXPECT_TRUE(grid_rows(w, kConfigurationGrid).isEmpty());
  // A category item without a stored value shows with an empty content.
  w.grid()->setCurrentCell(row_of(w, "A002"), 1);
  EXPECT_EQ(grid_rows(w, kConfigurationGrid), QStringList{"CPU|"});
  // The loan of Q1 must not stay behind when the row moves to an asset without one.
  EXPECT_TRUE(grid_rows(w, kLoanGrid).isEmpty());
  // Switching tabs alone fills nothing; a click on the row does.
  w.tabs()->setCurrentIndex(2);
  EXPECT_TRUE(grid_rows(w, kTransferGrid).isEmpty());
  // The row is already current, so the click is sent by hand to fill the tab now in front.
  emit w.grid()->cellClicked(w.grid()->currentRow(), 1);
  ASSERT_EQ(grid_rows(w, kTransferGrid).size(), 1);
  EXPECT_TRUE(grid_rows(w, kTransferGrid)[0].startsWith(u"A002|复印机|2018-5-1|"));
}

// A restore resets the mark but keeps the date and kind of the disposal. The usage goes back to
// normal only if it said disposed; the asset on loan stays on loan.
TEST_F(DisposalListTest, ARestoreClearsTheMarkAndADisposedUsageOnly) {
  struct Case {
    const char* number;
    const char* stored_after;
  } cases[] = {
      {"Q2", "False|2024-03-31|盘亏|正常使用"},  // disposed in a batch
      {"Q'3", "False|2024-04-01|报废|出借中"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    W w;
    w.grid()->setCurrentCell(row_of(w, QString::fromUtf8(c.number)), 1);
    ScriptedPrompts prompts;
    w.dispatch_toolbar(QStringLiteral("恢复"));
    EXPECT_EQ(prompts.texts(), QStringList{"恢复成功！"});
    // The test's own query needs the quote doubled, or Q'3 would end the text early.
    const QString quoted = QString::fromUtf8(c.number).replace(u'\'', QStringLiteral("''"));
    EXPECT_EQ(rows(QStringLiteral("select 清理标志,清理日期,清理方式,使用情况 from 固定资产 "
                                  "where 资产编号='") +
                   quoted + QStringLiteral("'"))
                  .value(0),
              QString::fromUtf8(c.stored_after));
    EXPECT_EQ(row_of(w, QString::fromUtf8(c.number)), -1);
    select_asset(QString::fromUtf8(c.number));  // listed again in the main list
  }
}

TEST_F(DisposalListTest, ARestoreWithoutARowOrThatFailsSaysSo) {
  W w;
  // No current cell, as when the user has selected nothing.
  w.grid()->setCurrentCell(-1, -1);
  {
    ScriptedPrompts prompts;
    w.restore_disposed_asset();
    EXPECT_EQ(prompts.texts(), QStringList{"请选中要恢复清理记录的固定资产！"});
  }
  // The trigger fires only when the usage is written. Q2 is the asset to use, since its usage has
  // to be reset; the failure must then undo the mark too.
  test_support::raw_sql(database(),
                        QStringLiteral("create trigger no_usage before update of 使用情况 on "
                                       "固定资产 begin select raise(abort, '拒绝更新'); end"));
  w.grid()->setCurrentCell(row_of(w, "Q2"), 1);
  ScriptedPrompts prompts;
  w.restore_disposed_asset();
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_TRUE(prompts.last().text.startsWith(u"恢复失败！"));
  EXPECT_TRUE(prompts.last().text.contains(u"拒绝更新"));
  EXPECT_FALSE(database_handles().connection->inTransaction());
  // Both columns are as before, so nothing of the restore was kept.
  EXPECT_EQ(rows(QStringLiteral("select 清理标志,使用情况 from 固定资产 where 资产编号='Q2'")),
            QStringList{"True|已清理"});
  EXPECT_NE(row_of(w, "Q2"), -1);
}

// Each case fills the query window and then either reads the refusal, with the list unchanged, or
// the numbers left in it. A fill is a small function on the window, so a case can combine several
// in order.
TEST_F(DisposalListTest, TheQueryRefusesThenFiltersTheDisposed) {
  auto check = [](const char* name) {
    return [name](Q* q) { ui::control<QCheckBox>(q, name)->setChecked(true); };
  };
  auto text = [](const char* name, const char* value) {
    return [name, value](Q* q) { ui::control<QLineEdit>(q, name)->setText(QString::fromUtf8(value)); };
  };
  auto dates = [](QDate from, QDate to) {
    return [from, to](Q* q) {
      ui::control<QDateEdit>(q, Q::kFromDate)->setDate(from);
      ui::control<QDateEdit>(q, Q::kToDate)->setDate(to);
    };
  };
  using Fill = std::function<void(Q*)>;
  // An empty refusal means the query is expected to run. The listed numbers must be written in
  // sorted order, because the result is sorted before it is compared.
  struct Case {
    const char* name;
    std::vector<Fill> fills;
    const char* refusal;
    QStringList listed;
  } cases[] = {
      {"nothing ticked", {text(Q::kNameBox, "Q")}, "请选择并输入查询条件！", {}},
      {"a ticked empty name alone", {check(Q::kNameCheck)}, "请输入要查询资产的名称！", {}},
      {"a ticked empty number", {check(Q::kDateCheck), check(Q::kNumberCheck)},
       "请输入要查询资产的编号！", {}},
      {"both end days",
       {check(Q::kDateCheck), dates(QDate(2024, 3, 1), QDate(2024, 3, 31))},
       "",
       {"Q1", "Q2"}},
      {"a quote in the name", {check(Q::kNameCheck), text(Q::kNameBox, "O'Neil")}, "", {"Q'3"}},
      {"number and date",
       {check(Q::kNumberCheck), text(Q::kNumberBox, "Q"), check(Q::kDateCheck),
        dates(QDate(2024, 3, 2), QDate(2024, 4, 1))},
       "",
       {"Q'3", "Q2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    W w;
    const bool refused = *c.refusal != 0;
    const QStringList boxes = query(
        w, [&](Q* q) { for (const Fill& f : c.fills) f(q); }, !refused);
    if (refused) {
      EXPECT_EQ(boxes, QStringList{QString::fromUtf8(c.refusal)});
      // A refused query leaves the four rows listed before it.
      EXPECT_EQ(numbers(w).size(), 4);
    } else {
      EXPECT_TRUE(boxes.isEmpty());
      QStringList got = numbers(w);
      got.sort();
      EXPECT_EQ(got, c.listed);
    }
  }
}

// After a query by name, the print has to take the filtered statement, not the one the list opened
// with.
TEST_F(DisposalListTest, ThePrintTakesTheListShown) {
  W w;
  query(
      w,
      [](Q* q) {
        ui::control<QCheckBox>(q, Q::kNameCheck)->setChecked(true);
        ui::control<QLineEdit>(q, Q::kNameBox)->setText(QStringLiteral("资产"));
      },
      true);
  PrintRequest got;
  ModalScript modal;
  modal.on<ReportManagerWindow>([&got](ReportManagerWindow* m) {
    // Copied while the report window is open, the point at which the request is there to be read.
    got = print_request();
    m->reject();
  });
  w.dispatch_toolbar(QStringLiteral("打印"));
  EXPECT_EQ(got.template_code, u"GDZCQL");
  EXPECT_EQ(got.parameter_text, u"Parameter1=某单位");
  // Compared as text, so a change in spacing or in the order of the conditions shows up here.
  EXPECT_EQ(got.query_sql,
            u"select * from 固定资产 where 资产名称 like '%资产%'and 清理标志=yes");
  EXPECT_EQ(got.query_sql, w.shown_sql());
}

TEST_F(DisposalListTest, ThePrintedListIsGroupedByTheKind) {
  // In number order A002 报废, Q'3 出售, Q1 出售, Q2 报废: on the page the two 报废 stand
  // together.
  exec({QStringLiteral("update 固定资产 set 清理方式='出售' where 资产编号='Q''3'"),
        QStringLiteral("update 固定资产 set 清理方式='报废' where 资产编号='Q2'")});
  W w;
  const PrintRequest request =
      captured_request([&w] { w.dispatch_toolbar(QStringLiteral("打印")); });
  ASSERT_EQ(request.template_code, u"GDZCQL");
  const QStringList order = printed_order(request, {"A002", "Q'3", "Q1", "Q2"});
  // The size has to be checked first: a number not printed has index -1, and next to index 0 that
  // would look like a neighbour.
  ASSERT_EQ(order.size(), 4) << order.join(u',').toStdString();
  // Only that the two stand together is checked; which kind is printed first is left open.
  EXPECT_EQ(std::abs(order.indexOf(u"A002") - order.indexOf(u"Q2")), 1)
      << order.join(u',').toStdString();
  expect_printed_whole(request, {QStringLiteral("O'Neil 打印机"), QStringLiteral("某单位"),
                                 QStringLiteral("报废"), QStringLiteral("出售")});
}

}  // namespace
}  // namespace movements_test
