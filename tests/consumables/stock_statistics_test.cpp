// The in/out/stock statistics and their movement detail, and the requisition statistics: the
// figures derived from the stock and the lines, the period's edges, the prints.
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableWidget>

#include "consumables/issue_statistics_window.h"
#include "consumables/stock_detail_window.h"
#include "consumables/stock_statistics.h"
#include "consumables/stock_statistics_window.h"
#include "core/app_state.h"
#include "platform/db/recordset.h"
#include "platform/report/pdf.h"
#include "platform/report/report.h"
#include "platform/report_ui/viewer.h"
#include "platform/ui/form.h"
#include "register/asset_list.h"
#include "reporting/print_request.h"
#include "reporting/report_manager_window.h"
#include "reporting/report_viewer.h"
#include "consumables/consumables_fixture.h"
#include "support/modal_script.h"
#include "support/printed_output.h"
#include "support/scripted_prompts.h"

namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;

// Stock and movements are set independently here: line() writes only the two document tables and
// leaves 库存 as item() set it. A test therefore gives the stock as it stands now, after every line,
// including those dated past the period.
class StockStatisticsTest : public test_support::ConsumablesTest {
 protected:
  // A fatal failure inside the called SetUp ends only that function, so it is checked here before
  // the store is touched. The tests below file their items under these two categories.
  void SetUp() override {
    MainWindowTest::SetUp();
    if (HasFatalFailure()) return;
    empty_store({"办公用品", "电脑耗材"});
  }
  // An empty name becomes 物品 plus the code. Values go into the SQL text unescaped, so a quote in
  // one would break the statement.
  void item(const QString& code, double stock, const QString& category = QStringLiteral("办公用品"),
            const QString& name = {}) {
    exec({QStringLiteral("insert into 商品 (编号, 名称, 分类, 库存, 均价) values ('%1', '%2', '%3', %4, 1)")
              .arg(code, name.isEmpty() ? QStringLiteral("物品") + code : name, category)
              .arg(stock)});
  }
  // A document of that kind and date (a date-time literal for a time of day) with one line.
  void line(int kind, const QString& date, const QString& code, double quantity,
            const QString& department = {}) {
    // The running number keeps each 单号 distinct within a test. Kinds 0 and 2 count as in, 1 and 3
    // as out.
    exec({QStringLiteral("insert into 进销主表 (单号, 类别, 日期, 领用部门) values ('D%1', %2, #%3#, '%4')")
              .arg(++documents_)
              .arg(kind)
              .arg(date, department)});
    // The header goes in first because its line needs the id as masterid; the row just inserted is
    // taken to have the highest id.
    const QString id = rows(QStringLiteral("select max(id) from 进销主表"))[0];
    exec({QStringLiteral("insert into 进销明细 (masterid, 编号, 品名, 数量, 单价) values (%1, '%2', "
                         "'品', %3, 2)")
              .arg(id, code)
              .arg(quantity)});
  }
  // The grid's rows as "编号|期初|入库|出库|期末" after 开始统计 over March 2026.
  QStringList run(StockStatisticsWindow& w, const QString& category) {
    ui::control<QDateEdit>(&w, StockStatisticsWindow::kStartDate)->setDate(QDate(2026, 3, 1));
    ui::control<QDateEdit>(&w, StockStatisticsWindow::kEndDate)->setDate(QDate(2026, 3, 31));
    auto* combo = ui::control<QComboBox>(&w, StockStatisticsWindow::kCategoryCombo);
    // findText gives -1 for a text the combo lacks, which would clear the selection, so the
    // category must be one the window has loaded.
    combo->setCurrentIndex(combo->findText(category));
    w.run_stock_summary();
    return shown(w);
  }
  // Cells are compared as displayed, so an empty cell and a shown zero are different results.
  static QStringList shown(StockStatisticsWindow& w) {
    QStringList out;
    for (int r = 0; r < w.row_count(); ++r) {
      QStringList cells;
      for (int c : {1, 6, 7, 8, 9}) cells << w.cell(r, c);
      out << cells.join(u'|');
    }
    return out;
  }
  int documents_ = 0;
  ReportObjectsScope reports_;
};

// Closing is the stock with later movements undone, and opening is closing with the period's
// undone. For A, 10 - 2 = 8 closing and 8 - 4 + 1 = 5 opening. For B, the loss after the period
// gives 7 + 1 = 8, then 8 - 3 + 0.5 = 5.5.
TEST_F(StockStatisticsTest, FiguresComeBackwardsFromTheStock) {
  item("A", 10);
  line(0, "2026-3-5", "A", 4);
  line(1, "2026-3-31", "A", 1);  // the last day counts within
  line(0, "2026-4-2", "A", 2);
  item("B", 7);
  line(2, "2026-3-1", "B", 3);  // surplus in, loss out, on the first day
  line(3, "2026-3-20", "B", 0.5);
  line(3, "2026-3-31 10:30:00", "B", 1);  // a time of day on the last day: after the period
  item("C", 0);                            // no lines, no stock: empty cells
  item("D", 2.75);                         // fractional opening
  item("X", 5, QStringLiteral("电脑耗材"));
  StockStatisticsWindow w(window());
  EXPECT_EQ(run(w, QStringLiteral("办公用品")),
            (QStringList{"A|5|4|1|8", "B|5.5|3|0.5|8", "C||||", "D|2.75|||2.75"}));
  // The four items above plus X, which the first run left out because of its category.
  EXPECT_EQ(run(w, QStringLiteral("全部分类")).size(), 5);
}

// Checks the grouped calculation against a plain query per code, direction and period. Codes of
// mixed case and a shared prefix (b and B10) would show up sums credited to the wrong item.
TEST_F(StockStatisticsTest, TheGroupedSumsEqualOneQueryPerItemAndKind) {
  const char* codes[] = {"A", "b", "B10", "C"};
  int n = 0;
  for (const char* code : codes) {
    item(QString::fromUtf8(code), 20 + n);
    for (int k = 0; k < 4; ++k) {
      // February lines lie before the period and must reach none of the four sums. The April ones
      // feed the sums after it: for A, 2 + 4 = 6 in and 3 + 5 = 8 out.
      line(k, QStringLiteral("2026-2-%1").arg(10 + k), QString::fromUtf8(code), 1 + n + k);
      line(k, QStringLiteral("2026-3-%1").arg(10 + k), QString::fromUtf8(code), 0.25 * (n + k));
      line(k, QStringLiteral("2026-4-%1").arg(10 + k), QString::fromUtf8(code), 2 + k);
    }
    ++n;
  }
  line(0, "2026-3-3", "a", 1.5);  // a line under the code in another letter case
  QHash<QString, stock::MovementSums> sums;
  QString error;
  ASSERT_TRUE(stock::movement_sums(*database_handles().connection, QDate(2026, 3, 1),
                                   QDate(2026, 3, 31), &sums, &error))
      << error.toStdString();
  for (const char* code : codes) {
    // The parentheses around the kinds keep their "or" from escaping the join and the period
    // condition. A sum over no rows comes back empty and counts as 0.
    auto one = [&](const char* kinds, const char* period) {
      const QStringList r =
          rows(QStringLiteral("select sum(数量) from 进销明细 as a,进销主表 as b where "
                              "a.masterid=b.id and a.编号='%1' and (%2) and b.日期 %3")
                   .arg(QString::fromUtf8(code), QString::fromUtf8(kinds), QString::fromUtf8(period)));
      return r.isEmpty() || r[0].isEmpty() ? 0.0 : r[0].toDouble();
    };
    // The hash is keyed by movement_key, not by the raw code, so lookups must go through it too. A
    // missing key gives a default MovementSums.
    const stock::MovementSums m = sums.value(stock::movement_key(QString::fromUtf8(code)));
    EXPECT_DOUBLE_EQ(m.in, one("b.类别=0 or b.类别=2", "between #2026-3-1# and #2026-3-31#")) << code;
    EXPECT_DOUBLE_EQ(m.out, one("b.类别=1 or b.类别=3", "between #2026-3-1# and #2026-3-31#")) << code;
    EXPECT_DOUBLE_EQ(m.in_after, one("b.类别=0 or b.类别=2", "> #2026-3-31#")) << code;
    EXPECT_DOUBLE_EQ(m.out_after, one("b.类别=1 or b.类别=3", "> #2026-3-31#")) << code;
  }
}

// The typed text is trimmed and matched anywhere in the code: 10, 100 and A10 are found, 11 is
// not. A10 is moved to the other category to show that category does not limit the search.
TEST_F(StockStatisticsTest, TheSingleItemQueryTakesEveryCategory) {
  for (const char* code : {"10", "100", "A10", "11"}) item(QString::fromUtf8(code), 1);
  exec({QStringLiteral("update 商品 set 分类='电脑耗材' where 编号='A10'")});
  StockStatisticsWindow w(window());
  ScriptedPrompts prompts;
  prompts.input(QStringLiteral(" 10 "));
  w.run_single_item_summary();
  QStringList codes;
  for (int r = 0; r < w.row_count(); ++r) codes << w.cell(r, 1);
  EXPECT_EQ(codes, (QStringList{"10", "100", "A10"}));
  prompts.input(std::nullopt);
  w.run_single_item_summary();
  EXPECT_EQ(w.row_count(), 3) << "cancelled: the list stays";
}

// The cut is towards zero: 2.75 becomes 2 where rounding would give 3, and -0.5 becomes 0 where
// rounding down would give -1.
TEST_F(StockStatisticsTest, TheDetailHeadsItsLinesWithTheOpeningCutToAWholeNumber) {
  item("D", 2.75);
  item("N", 0);
  line(0, "2026-4-1", "N", 0.5);  // in after the period: opening -0.5
  StockStatisticsWindow w(window());
  run(w, QStringLiteral("办公用品"));
  const struct {
    int row;
    const char* opening;
  } cases[] = {{0, "2"}, {1, "0"}};
  for (const auto& c : cases) {
    // The detail window receives just the summary window, so the row must be current before it is
    // constructed.
    w.set_current_row(c.row);
    StockDetailWindow detail(&w);
    EXPECT_EQ(detail.report().parameter(QStringLiteral("期初数量"))->text(),
              QString::fromUtf8(c.opening));
  }
}

// The name holds characters that could be mistaken for syntax in a text of name=value pairs, such
// as the parameter text below. It has to reach the printed page uncut.
TEST_F(StockStatisticsTest, TheSummaryPrintsEveryValueWhole) {
  item("A", 10, QStringLiteral("办公用品"), QStringLiteral("笔&墨=套装"));
  line(0, "2026-3-5", "A", 4);
  StockStatisticsWindow w(window());
  run(w, QStringLiteral("办公用品"));
  PrintRequest got;
  {
    ModalScript modal;
    // The handler copies the pending request while the report manager is open, then rejects the
    // dialog so that print_stock_summary can return.
    modal.on<ReportManagerWindow>([&got](ReportManagerWindow* m) {
      got = print_request();
      m->reject();
    });
    w.print_stock_summary();
  }
  EXPECT_EQ(got.template_code, QStringLiteral("JXCHZB"));
  EXPECT_EQ(got.parameter_text, QStringLiteral("制表单位=某单位"));
  // One grid row gives one record. The request is then bound and exported as a viewer would do it,
  // so the check covers template, parameters and records together.
  ASSERT_EQ(got.records.size(), 1u);
  ReportViewerRequest v;
  v.template_text = load_report_template_text(got.template_code);
  v.parameter_text = got.parameter_text;
  v.records = got.records;
  report::Report r;
  QString error;
  ASSERT_TRUE(bind_viewer_request(r, v, database_handles().connection_string, &error));
  const QString pdf = path(QStringLiteral("jxchzb.pdf"));
  ASSERT_TRUE(report::exportPdf(r, pdf, &error)) << error.toStdString();
  // Text extracted from a PDF may be broken up by spaces and line ends, so both are removed before
  // searching.
  const QString text = test_support::pdf_text(pdf).remove(u' ').remove(u'\n');
  for (const char* expected : {"笔&墨=套装", "某单位", "A"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

// An empty department and 全部 both count the two requisitions. A named department matches exactly,
// so 财务部 gives 1 row and not the one of 财务部\会计科 as well.
TEST_F(StockStatisticsTest, RequisitionsOfOneDepartmentLeaveItsSubDepartmentsOut) {
  item("A", 10);
  line(1, "2026-3-5", "A", 1, QStringLiteral("财务部"));
  line(1, "2026-3-6", "A", 2, QStringLiteral("财务部\\会计科"));
  line(0, "2026-3-7", "A", 9, QStringLiteral("财务部"));  // stock-in: no requisition
  IssueStatisticsWindow w(window());
  ui::control<QDateEdit>(&w, IssueStatisticsWindow::kStartDate)->setDate(QDate(2026, 3, 1));
  ui::control<QDateEdit>(&w, IssueStatisticsWindow::kEndDate)->setDate(QDate(2026, 3, 31));
  auto* department = ui::control<QLineEdit>(&w, IssueStatisticsWindow::kDepartmentBox);
  const struct {
    const char* department;
    int rows;
  } cases[] = {{"", 2}, {"全部", 2}, {"财务部", 1}, {"财务部\\会计科", 1}};
  for (const auto& c : cases) {
    department->setText(QString::fromUtf8(c.department));
    w.run_issue_statistics();
    // A report that is not running has no meaningful row count, so the test stops here in that
    // case.
    ASSERT_TRUE(w.viewer()->isRunning());
    EXPECT_EQ(w.viewer()->rowCount(), c.rows) << c.department;
    // Both statements give the fields the template binds.
    EXPECT_EQ(w.report().field(QStringLiteral("领用部门"))->text().isEmpty(), false) << c.department;
  }
}

}  // namespace
