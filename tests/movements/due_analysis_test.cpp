// The due analysis: the report's query (a department and those below it, never a sibling),
// the request, and the viewer reading this window's date while the report runs.

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "analysis_fixture.h"
#include "core/app_state.h"
#include "core/command_table.h"
#include "movements/due_analysis_window.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "reporting/report_manager_window.h"
#include "reporting/report_viewer_window.h"
#include "support/modal_script.h"

namespace movements_test {
namespace {

using W = DueAnalysisWindow;
using test_support::ModalScript;

// Seeds a register whose department strings nearly match one another, then examines what the due
// analysis sends to the report. Each query or print test fills the department box, starts
// run_due_analysis and inspects the captured PrintRequest. Its SQL is executed again by numbers(),
// so the filter is judged by the rows it returns, not by its wording. The last test replaces the
// seeded rows with one asset and drives the real nested windows through ModalScript.
class DueAnalysisTest : public AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so without this check
    // the inserts would run against a half-built fixture.
    if (HasFatalFailure()) return;
    add({.number = "F1", .department = "财务部"});
    add({.number = "F2", .department = "财务部\\出纳组"});
    add({.number = "F3", .department = "财务部审计"});
    add({.number = "F4", .department = "财务部 "});
    add({.number = "F5", .department = "财务部\\一科", .disposed = QDate(2020, 1, 1)});
    // F5 lies below 财务部 and would match by its path; being disposed keeps it out of the expected
    // lists, the unfiltered ones included.
    add({.number = "R1", .department = "人事部"});
    add({.number = "P1", .department = "财务%"});
    // No custom-field row: not listed.
    exec(
        {QStringLiteral("insert into 固定资产 (资产编号,使用部门,清理标志,mark,审核) values "
                        "('N1','财务部',0,0,0)")});
  }
  static QStringList numbers(const QString& sql) {
    QStringList out;
    db::Recordset rs(database_handles().connection);
    EXPECT_TRUE(rs.open(sql)) << rs.lastError().toStdString();
    // A failed open is a non-fatal expectation, so the loop tests isOpen() before it touches a
    // row. Rows keep the query's order, which makes the later list comparison check the sorting
    // too.
    for (; rs.isOpen() && !rs.eof(); rs.moveNext()) out << rs.text(QStringLiteral("a.资产编号"));
    return out;
  }
};

TEST_F(DueAnalysisTest, TheQueryTakesTheDepartmentAndThoseBelowIt) {
  struct Case {
    const char* name;
    const char* typed;
    QStringList listed;
  };
  // Used as a LIKE pattern, 财% would bring back the F rows and P1, and 财务_ would match both 财务部
  // and 财务%. Both lists must be empty.
  const Case cases[] = {
      {"nothing typed: all", "", {"F1", "F2", "F3", "F4", "P1", "R1"}},
      {"blanks only: all", "   ", {"F1", "F2", "F3", "F4", "P1", "R1"}},
      {"a department and below it, not its sibling", "财务部", {"F1", "F2"}},
      {"a trailing blank is kept", "财务部 ", {"F4"}},
      {"a path below", "财务部\\出纳组", {"F2"}},
      {"a percent sign is no wildcard", "财%", {}},
      {"an underscore is no wildcard", "财务_", {}},
      {"a quote stays text", "财务'部", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    W w;
    ui::control<QLineEdit>(&w, W::kDepartmentBox)->setText(QString::fromUtf8(c.typed));
    const PrintRequest r = captured([&] { w.run_due_analysis(); });
    EXPECT_EQ(r.template_code, QStringLiteral("GDZCDQ"));
    EXPECT_EQ(r.parameter_text, QStringLiteral("单位名称=示范单位"));
    EXPECT_TRUE(r.records.empty());
    EXPECT_EQ(numbers(r.query_sql), c.listed);
  }
}

TEST_F(DueAnalysisTest, ThePrintShowsTheDepartmentsAssetsOnThePage) {
  W w;
  ui::control<QLineEdit>(&w, W::kDepartmentBox)->setText(QStringLiteral("财务部"));
  const auto texts = drawn(captured([&] { w.run_due_analysis(); }));
  for (const char* shown : {"示范单位", "资产F1", "资产F2", "财务部\\出纳组"})
    EXPECT_TRUE(drawn_contains(texts, QString::fromUtf8(shown))) << shown;
  // F3's department 财务部审计 begins with the typed text, so a plain prefix match would print it.
  EXPECT_FALSE(drawn_contains(texts, QStringLiteral("资产F3")));
}

TEST_F(DueAnalysisTest, TheBlankQueryIsTheWholeActiveRegister) {
  EXPECT_EQ(due_analysis_sql(QStringLiteral("  ")),
            QStringLiteral(" select * from 固定资产 as a  inner join 自定数据 as b on "
                           "a.资产编号=b.资产编号 where a.清理标志=no order by a.资产编号 asc"));
}

// The viewer evaluates each asset at the date in this window's date box, which stays open
// under the report manager: booked 2010-3-1 with five years, due on 2015-3-1.
TEST_F(DueAnalysisTest, TheViewerReadsTheWindowsDateWhileTheReportRuns) {
  exec({QStringLiteral("delete from 固定资产"), QStringLiteral("delete from 自定数据")});
  // The quantity of 3 is what the mark shows once the asset is due.
  add({.number = "Z1",
       .department = "财务部",
       .quantity = 3,
       .life_years = 5,
       .booked = QDate(2010, 3, 1)});
  QStringList flags;
  auto run_at = [&flags](W* w, const QDate& day) {
    ModalScript inner;
    inner.on<ReportManagerWindow>([](ReportManagerWindow* m) {
      m->open_report_viewer(1);
      m->reject();
    });
    // The marks are read while the viewer is open; rejecting it, then the manager, unwinds the
    // nesting before the next date is tried.
    inner.on<ReportViewerWindow>([&flags](ReportViewerWindow* v) {
      const report::Report& r = *report_objects().viewer_report;
      const int f = r.recordSet()->fieldIndex(QStringLiteral("到期标记"));
      for (int i = 0; i < r.recordSet()->recordCount(); ++i) flags << r.recordSet()->text(i, f);
      v->reject();
    });
    ui::control<QDateEdit>(w, ReportViewerWindow::kDueAnalysisDate)->setDate(day);
    ui::control<QPushButton>(w, W::kRunButton)->click();
  };
  ModalScript modal;
  modal.on<W>([&](W* w) {
    // The window name and the date box name are the viewer's own constants, so a rename on one
    // side alone fails here.
    EXPECT_EQ(ui::find_window(ReportViewerWindow::kDueAnalysisWindow), w);
    run_at(w, QDate(2015, 2, 28));
    run_at(w, QDate(2015, 3, 1));
    w->reject();
  });
  run_menu_command(QStringLiteral("资产到期分析"));
  // One asset gives one mark per run: 0 on 2015-2-28, the day before it falls due, and 3 on
  // 2015-3-1 itself.
  EXPECT_EQ(flags, QStringList({"0", "3"}));
}

}  // namespace
}  // namespace movements_test
