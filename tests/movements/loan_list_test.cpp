// The loan list: its views, the query's conditions, deleting an open loan, undoing a return, and
// the two prints.

#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "movements/asset_return_window.h"
#include "movements/loan_list_window.h"
#include "platform/ui/form.h"
#include "movements/loan_query_window.h"
#include "movements_fixture.h"
#include "platform/ui/windows.h"
#include "reporting/print_request.h"
#include "reporting/report_manager_window.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace movements_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;
using W = LoanListWindow;

// Checks the loan list against three known loans: E1 returned with quantity 1, E1 open with
// quantity 2, and E2 open with quantity 3 and due today. The tests choose a view or load a query,
// compare the grid through shown(), and act on the current row to delete a loan, undo a return or
// print. Conditions are built by loan_conditions and turned into SQL by loan_query_sql, which the
// query window's results depend on too. Deleting and undoing also change the asset's usage, so
// both the grid and the tables are examined.
class LoanListTest : public MovementsTest {
 protected:
  void SetUp() override {
    MovementsTest::SetUp();
    // Clears loans left by the base fixture, because the tests compare complete row lists.
    exec({QStringLiteral("delete from 资产借出")});
    add_asset(QStringLiteral("E1"), 3);
    add_asset(QStringLiteral("E2"), 3);
    add_loan(QStringLiteral("E1"), 1, true);  // returned, then lent again
    add_loan(QStringLiteral("E1"), 2);
    // The due date is taken from the clock so that E2 stays exactly on the boundary between due
    // and overdue on whatever day the test runs.
    const QString today = format_date_ymd(QDate::currentDate());
    exec({QStringLiteral("insert into 资产借出 (借出日期,资产编号,资产名称,借出部门,借出人,拟还日期,"
                         "借用部门,借用数量,借用人,备注,是否归还,归还人) values (#2024-3-1#,'E2',"
                         "'资产E2','办公室','张三',#") +
              today + QStringLiteral("#,'财务科',3,'王五','a&b',0,'')"),
          QStringLiteral("update 固定资产 set 使用情况='出借中' where 资产编号 in ('E1','E2')")});
  }
  // Each row becomes number|quantity|return date, with an empty last part for an open loan.
  // Sorting makes the comparison independent of the grid's order.
  static QStringList shown(W& w) {
    QStringList out;
    for (int r = 0; r < w.grid()->rowCount(); ++r)
      out << w.grid()->item(r, 1)->text() + '|' + w.grid()->item(r, 12)->text() + '|' +
                 w.grid()->item(r, 14)->text();
    out.sort();
    return out;
  }
  // The number alone is ambiguous, as E1 has two loans; the quantity tells them apart. A result of
  // -1 means the loan is not in the current view, and no cell may be read with it.
  static int row_of(W& w, const QString& number, const QString& quantity) {
    for (int r = 0; r < w.grid()->rowCount(); ++r)
      if (w.grid()->item(r, 1)->text() == number && w.grid()->item(r, 12)->text() == quantity)
        return r;
    return -1;
  }
};

TEST_F(LoanListTest, ViewsFilterTheLoans) {
  W w;
  struct Case {
    const char* view;
    QStringList rows;
  } cases[] = {
      {"显示全部", {"E1|1|2024-3-20", "E1|2|", "E2|3|"}},
      {"显示过期", {"E1|2|"}},  // due today is not overdue
      {"显示归还", {"E1|1|2024-3-20"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    w.dispatch_toolbar(QString::fromUtf8(c.view));
    EXPECT_EQ(shown(w), c.rows);
  }
  // The loop ended on the returned loans, where E2 has no row, so the full view is restored before
  // looking it up.
  w.dispatch_toolbar(QStringLiteral("显示全部"));
  const int r = row_of(w, "E2", "3");
  EXPECT_EQ(w.grid()->item(r, 3)->text(), u"1000.00");
  EXPECT_EQ(w.grid()->item(r, 4)->text(), u"0.00");
  EXPECT_EQ(w.grid()->item(r, 5)->text(), u"1000.00");
}

TEST(LoanQueryConditions, TwoCriteriaJoinedQuoted) {
  LoanCriteria c;
  c.by_name = true;
  c.name = QStringLiteral("电'脑");
  c.by_number = true;  // ticked but empty: adds nothing
  c.by_due_date = true;
  c.due_from = QDate(2024, 3, 1);
  c.due_to = QDate(2024, 4, 1);
  const QStringList conditions = loan_conditions(c);
  // The quote in 电'脑 is doubled inside the literal, and the ticked but empty number leaves no
  // condition, so three ticks give two conditions.
  EXPECT_EQ(conditions, (QStringList{QStringLiteral("a.资产名称 like '%电''脑%'"),
                                     QStringLiteral("a.拟还日期 between #2024-3-1# and #2024-4-1#")}));
  const QString sql = loan_query_sql(conditions, false);
  EXPECT_TRUE(sql.endsWith(QStringLiteral(
      "and a.资产名称 like '%电''脑%' and a.拟还日期 between #2024-3-1# and #2024-4-1# order by "
      "a.id asc")))
      << sql.toStdString();
  // The flag adds the open-loans condition after the criteria and ahead of the ordering.
  EXPECT_TRUE(loan_query_sql(conditions, true)
                  .endsWith(QStringLiteral("#2024-4-1# and 是否归还=0 order by a.id asc")));
  // Without conditions the result is an empty string, not a query that lists everything.
  EXPECT_TRUE(loan_query_sql({}, false).isEmpty());
}

TEST_F(LoanListTest, TheQueryLoadsTheList) {
  W w;
  LoanCriteria c;
  c.by_number = true;
  c.number = QStringLiteral("E2");
  w.load_loan_query_grid(loan_query_sql(loan_conditions(c), false));
  EXPECT_EQ(shown(w), QStringList{QStringLiteral("E2|3|")});
}

TEST_F(LoanListTest, DeletingTheOpenLoanKeepsTheReturnedOne) {
  W w;
  w.grid()->setCurrentCell(row_of(w, "E1", "2"), 1);
  {
    // The block ends this script before the second one starts, so the later check sees the refusal
    // and not the confirmation.
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::Ok);
    w.delete_current_loan();
  }
  EXPECT_EQ(shown(w), (QStringList{QStringLiteral("E1|1|2024-3-20"), QStringLiteral("E2|3|")}));
  // With the open loan gone, E1 has just a returned one left and its usage goes back to normal.
  EXPECT_EQ(usage_of(QStringLiteral("E1")), u"正常使用");
  // The row is looked up again because the deletion has changed the grid's rows.
  w.grid()->setCurrentCell(row_of(w, "E1", "1"), 1);
  ScriptedPrompts prompts;
  w.delete_current_loan();
  EXPECT_EQ(prompts.last().text, u"该资产已经归还，不能被删除！");
}

// E1's open loan is removed and its usage set to normal first. The table then holds one E1 loan,
// and the lent-out state seen at the end can come only from undoing the return.
TEST_F(LoanListTest, UndoGoesByTheReturnedFlag) {
  // Returned without a returner: still undoable.
  exec({QStringLiteral("update 资产借出 set 归还人='' where 是否归还=1"),
        QStringLiteral("update 固定资产 set 使用情况='正常使用' where 资产编号='E1'"),
        QStringLiteral("delete from 资产借出 where 资产编号='E1' and 是否归还=0")});
  W w;
  {
    ScriptedPrompts prompts;
    w.grid()->setCurrentCell(row_of(w, "E2", "3"), 1);
    w.undo_current_return();
    EXPECT_EQ(prompts.last().text, u"该资产没有归还，不能被删除！");
  }
  w.grid()->setCurrentCell(row_of(w, "E1", "1"), 1);
  {
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::Ok);
    w.undo_current_return();
  }
  EXPECT_EQ(rows(QStringLiteral("select 是否归还,归还人 from 资产借出 where 资产编号='E1'")),
            QStringList{QStringLiteral("False| ")});
  EXPECT_EQ(usage_of(QStringLiteral("E1")), u"出借中");
  EXPECT_EQ(w.grid()->item(row_of(w, "E1", "1"), 14)->text(), QString());
}

TEST_F(LoanListTest, ThePrintsCarryTheirRequests) {
  app_context().organisation_name = QStringLiteral("某单位");
  W w;
  w.grid()->setCurrentCell(row_of(w, "E2", "3"), 1);
  ModalScript modal;
  // Two handlers are queued for the same window type and used in order: the first answers
  // print_voucher, the second print_list. The order of the two calls below must match.
  modal.on<ReportManagerWindow>([](ReportManagerWindow* m) {
    const PrintRequest& r = print_request();
    EXPECT_EQ(r.template_code, u"GDZCJCD");
    EXPECT_EQ(r.parameter_text, u"填表人=管理员\r\n单位名称=某单位");
    ASSERT_EQ(r.records.size(), 1u);
    const auto& rec = r.records[0];
    EXPECT_EQ(rec.size(), 11u);
    EXPECT_EQ(rec[1].second, u"E2");
    EXPECT_EQ(rec[3].second, u"3");
    EXPECT_EQ(rec[10].second, u"a&b");
    m->reject();
  });
  modal.on<ReportManagerWindow>([&w](ReportManagerWindow* m) {
    const PrintRequest& r = print_request();
    EXPECT_EQ(r.template_code, u"GDZCJC");
    EXPECT_EQ(r.parameter_text, u"Parameter1=某单位");
    // The list prints the query behind the grid and sends no records, while the voucher carries
    // its single loan as a record of name and value pairs.
    EXPECT_EQ(r.query_sql, w.shown_sql());
    EXPECT_TRUE(r.records.empty());
    m->reject();
  });
  w.print_voucher();
  w.print_list();
}

}  // namespace
}  // namespace movements_test

namespace movements_test {
namespace {

// Both target windows are open in each case, and the query window is given no pointer to either.
// With the tag 借出查询 it fills the list, returned loans included; in the other case it fills the
// return window, where E1's returned loan must be missing.
TEST_F(LoanListTest, TheQueryWindowFeedsTheListOrTheReturnWindowWithOpenLoansOnly) {
  struct Case {
    const char* tag;
    QStringList rows;
  } cases[] = {{"借出查询", {"E1|1", "E1|2"}}, {"", {"E1|2"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    LoanListWindow list;
    AssetReturnWindow returns;
    ui::open_modeless(&list);
    ui::open_modeless(&returns);
    LoanQueryWindow query;
    ui::set_tag(&query, QString::fromUtf8(c.tag));
    ui::control<QCheckBox>(&query, LoanQueryWindow::kNumberCheck)->setChecked(true);
    ui::control<QLineEdit>(&query, LoanQueryWindow::kNumberBox)->setText(QStringLiteral("E1"));
    query.run_query();
    QTableWidget* grid = QString::fromUtf8(c.tag).isEmpty() ? returns.grid() : list.grid();
    // The return window's grid has the quantity one column further left than the list's.
    const int quantity_column = QString::fromUtf8(c.tag).isEmpty() ? 11 : 12;
    QStringList got;
    for (int r = 0; r < grid->rowCount(); ++r)
      got << grid->item(r, 1)->text() + '|' + grid->item(r, quantity_column)->text();
    got.sort();
    EXPECT_EQ(got, c.rows);
  }
}

TEST_F(LoanListTest, TheQueryWindowAsksForACondition) {
  LoanQueryWindow query;
  ScriptedPrompts prompts;
  query.run_query();
  EXPECT_EQ(prompts.last().text, u"请选择并输入查询条件！");
  // A ticked criterion with an empty box gets past the first check but yields no condition, hence
  // the different message.
  ui::control<QCheckBox>(&query, LoanQueryWindow::kNameCheck)->setChecked(true);
  query.run_query();
  EXPECT_EQ(prompts.last().text, u"没有设置查询条件！");
}

}  // namespace
}  // namespace movements_test
