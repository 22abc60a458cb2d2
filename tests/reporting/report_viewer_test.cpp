/*
 * Checks how a viewer request becomes a filled report, how the due-date flag is worked out, and
 * how the viewer window acts on what it is handed. The binding tests pass a ReportViewerRequest to
 * bind_viewer_request(), run generate() where records are needed and read them back through
 * column(). The window tests write into the shared report_viewer_request() first, because
 * ReportViewerWindow takes its request from there while it is being constructed. Scripted prompts
 * and modal handlers therefore have to exist before the step that triggers them.
 */
#include <QAction>
#include <QFileInfo>
#include <QToolBar>

#include "platform/report/report.h"
#include "platform/report_ui/export_dialog.h"
#include "platform/report_ui/print_dialogs.h"
#include "platform/report_ui/print_preview_window.h"
#include "platform/report_ui/print_viewer.h"
#include "platform/report_ui/viewer.h"
#include "reporting/print_request.h"
#include "reporting/report_viewer.h"
#include "reporting/report_viewer_window.h"
#include "reporting/reporting_fixture.h"
#include "support/modal_script.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"

namespace reporting_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;

// Column `name` of every record, in record order.
QStringList column(const report::Report& r, const char* name) {
  QStringList out;
  const int f = r.recordSet()->fieldIndex(QString::fromUtf8(name));
  for (int i = 0; i < r.recordSet()->recordCount(); ++i) out << r.recordSet()->text(i, f);
  return out;
}

// Leaves the SQL, connection, parameters and structured records at their defaults, so the records
// can come only from the text.
ReportViewerRequest records_request(const QString& records_text) {
  ReportViewerRequest q;
  q.template_text = list_template();
  q.records_text = records_text;
  return q;
}

// A pair counts only with exactly one =: 备注=a=b is dropped whole, so the note stays empty instead
// of becoming a. Dropping pairs does not drop the record: the line 无效 still yields a second record
// with empty fields. An empty value is a valid pair and does not stop the pairs after it.
TEST(ReportViewerBinding, EachLineOfTheRecordsTextIsOneRecordAndBadPairsAreSkipped) {
  struct Case {
    const char* name;
    QString records;
    QStringList numbers;
    QStringList notes;
  };
  const Case cases[] = {
      {"three lines in order",
       "资产编号=1&备注=甲\r\n资产编号=2&备注=乙\r\n资产编号=3&备注=丙",
       {"1", "2", "3"},
       {"甲", "乙", "丙"}},
      {"a value holding \"=\"", "资产编号=1&备注=a=b", {"1"}, {""}},
      {"a pair without \"=\"", "资产编号=1&备注", {"1"}, {""}},
      {"an unknown field", "资产编号=1&没有=x", {"1"}, {""}},
      {"a line of skipped pairs", "资产编号=1\r\n无效", {"1", ""}, {"", ""}},
      {"an empty value", "资产编号=&备注=丁", {""}, {"丁"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    report::Report r;
    QString error;
    ASSERT_TRUE(bind_viewer_request(r, records_request(c.records), {}, &error))
        << error.toStdString();
    ASSERT_TRUE(r.generate(&error)) << error.toStdString();
    EXPECT_EQ(column(r, "资产编号"), c.numbers);
    EXPECT_EQ(column(r, "备注"), c.notes);
    // A report fed from text has to stay free of any query and connection.
    EXPECT_TRUE(r.recordSet()->query_sql.isEmpty());
    EXPECT_TRUE(r.connection_text.isEmpty());
  }
}

// Structured records win over records_text, so 不用 must not turn up. Their values are not split,
// which is why &, = and a line break arrive unchanged.
TEST(ReportViewerBinding, StructuredRecordsKeepValuesWithSeparators) {
  ReportViewerRequest q = records_request(QStringLiteral("资产编号=不用"));
  q.records = {{{QStringLiteral("资产编号"), QStringLiteral("A&1")},
                {QStringLiteral("备注"), QStringLiteral("x=y\r\n第二行")}}};
  report::Report r;
  ASSERT_TRUE(bind_viewer_request(r, q, {}, nullptr));
  ASSERT_TRUE(r.generate());
  EXPECT_EQ(column(r, "资产编号"), QStringList{"A&1"});
  EXPECT_EQ(column(r, "备注"), QStringList{"x=y\r\n第二行"});
}

// Parameters stand one per line and follow the same rule of a single =, so 填表人=a=b leaves that
// parameter empty. A name the template lacks is ignored and not created.
TEST(ReportViewerBinding, ParametersAreSetOnlyWhereTheTemplateHasThem) {
  ReportViewerRequest q = records_request(QStringLiteral("资产编号=1"));
  q.parameter_text = QStringLiteral("单位名称=示范单位\r\n不存在=x\r\n填表人=a=b");
  report::Report r;
  ASSERT_TRUE(bind_viewer_request(r, q, {}, nullptr));
  EXPECT_EQ(r.parameter(QStringLiteral("单位名称"))->text(), QStringLiteral("示范单位"));
  EXPECT_EQ(r.parameter(QStringLiteral("填表人"))->text(), QString());
  EXPECT_EQ(r.parameter(QStringLiteral("不存在")), nullptr);
}

// Two connections are kept apart. The one passed as an argument goes to the report, its sub-report
// and the sub-report's record set; the one in the request goes to the main record set, together
// with the query. Neither string can be opened, so the test stops after binding and does not call
// generate().
TEST(ReportViewerBinding, SqlBindsTheReportItsSubReportsAndTheDetailQuery) {
  report::Report t;
  t.loadFromText(list_template());
  report::Box* box = t.addReportHeader()->addBox(report::BoxKind::SubReport);
  box->sub_report = std::make_unique<report::Report>();
  box->sub_report->ensureGrid();
  ReportViewerRequest q;
  q.template_text = t.saveToText();
  q.connection_text = QStringLiteral("handed over");
  q.query_sql = QStringLiteral("select * from 固定资产");
  report::Report r;
  ASSERT_TRUE(bind_viewer_request(r, q, QStringLiteral("program's"), nullptr));
  EXPECT_EQ(r.connection_text, QStringLiteral("program's"));
  ASSERT_EQ(r.subReports().size(), 1u);
  EXPECT_EQ(r.subReports()[0]->connection_text, QStringLiteral("program's"));
  EXPECT_EQ(r.subReports()[0]->recordSet()->connection_text, QStringLiteral("program's"));
  EXPECT_EQ(r.recordSet()->connection_text, QStringLiteral("handed over"));
  EXPECT_EQ(r.recordSet()->query_sql, q.query_sql);
}

TEST(ReportViewerBinding, ABrokenTemplateTextFails) {
  ReportViewerRequest q = records_request(QStringLiteral("资产编号=1"));
  q.template_text = QStringLiteral("不是模板");
  report::Report r;
  QString error;
  EXPECT_FALSE(bind_viewer_request(r, q, {}, &error));
  EXPECT_FALSE(error.isEmpty());
}

// The flag is the quantity, here 4, once the chosen date reaches booking date plus years, and 0
// before. Booked 2010-3-1 with 5 years falls due on 2015-3-1, and that day already counts. A
// leap-day booking with 1 year falls due on 2013-2-28. If either date is missing the result is 0,
// however late the other one is.
TEST(DueRule, AnAssetIsDueFromItsBookingDatePlusItsYearsOfLife) {
  struct Case {
    const char* name;
    QDate booked;
    int years;
    QDate as_of;
    qint64 flag;
  };
  const Case cases[] = {
      {"the day before", {2010, 3, 1}, 5, {2015, 2, 28}, 0},
      {"the due day", {2010, 3, 1}, 5, {2015, 3, 1}, 4},
      {"later", {2010, 3, 1}, 5, {2020, 1, 1}, 4},
      {"booked on a leap day", {2012, 2, 29}, 1, {2013, 2, 28}, 4},
      {"no life left", {2010, 3, 1}, 0, {2010, 3, 1}, 4},
      {"no booking date", {}, 5, {2099, 1, 1}, 0},
      {"no chosen date", {2010, 3, 1}, 5, {}, 0},
      {"booked before 1900", {1890, 6, 1}, 5, {1895, 5, 31}, 0},
      {"booked before 1900, due", {1890, 6, 1}, 5, {1895, 6, 1}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(due_flag(c.booked, c.years, 4, c.as_of), c.flag);
  }
}

// With 2015-3-1 as the chosen date, A is due that very day and gets its quantity 3, B has no
// booking date and gets 0, and C is due only in 2016 and gets 0. The report code is matched
// without regard to case; for another code the field is left unset, which reads as empty and not
// as 0.
TEST(DueRule, ThePerRecordEventWritesTheFlagForTheDueReportOnly) {
  const QString records = QStringLiteral(
      "资产编号=A&入帐日期=2010-3-1&预计使用年限=5&资产数量=3\r\n"
      "资产编号=B&入帐日期=&预计使用年限=5&资产数量=2\r\n"
      "资产编号=C&入帐日期=2011-3-1&预计使用年限=5&资产数量=7");
  struct Case {
    const char* code;
    QStringList flags;
  };
  const Case cases[] = {
      {"GDZCDQ", {"3", "0", "0"}}, {"gdzcDq", {"3", "0", "0"}}, {"GDZCLB", {"", "", ""}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ReportViewerRequest q;
    q.template_text = due_template();
    q.records_text = records;
    report::Report r;
    ASSERT_TRUE(bind_viewer_request(r, q, {}, nullptr));
    // The events have to be attached before generate(), which runs them for the records. The date
    // comes from a callable, fixed here so that the result does not depend on today.
    bind_viewer_report_events(r, QString::fromUtf8(c.code), [] { return QDate(2015, 3, 1); });
    ASSERT_TRUE(r.generate());
    EXPECT_EQ(column(r, "到期标记"), c.flags);
  }
}

class ReportViewerWindowTest : public ReportingTest {
 protected:
  // Replaces the whole shared request, so nothing from an earlier test survives. The mode and
  // parameters must be set after that assignment, which would overwrite them.
  void hand_over(int mode) {
    ReportViewerRequest& q = report_viewer_request();
    q = records_request(QStringLiteral("资产编号=1&资产名称=电脑\r\n资产编号=2&资产名称=桌子"));
    q.mode = mode;
    q.parameter_text = QStringLiteral("单位名称=示范单位");
  }
  static QStringList shown_tools(const ReportViewerWindow& w) {
    QStringList out;
    for (QAction* a : w.toolBar()->actions())
      if (!a->isSeparator() && a->isVisible()) out << a->text();
    return out;
  }
};

TEST_F(ReportViewerWindowTest, EachModeShowsItsViewerAndItsTools) {
  struct Case {
    int mode;
    QStringList tools;
  };
  const Case cases[] = {{1, {"打印", "预览", "导出", "设置", "离开"}},
                        {2, {"打印", "导出", "离开"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    hand_over(c.mode);
    ReportViewerWindow w;
    // A child widget reports isVisible() as false until its window is shown, so the viewer checks
    // below need this call.
    w.show();
    EXPECT_EQ(shown_tools(w), c.tools);
    EXPECT_EQ(w.displayViewer()->isVisible(), c.mode == 1);
    EXPECT_EQ(w.printViewer()->isVisible(), c.mode == 2);
    EXPECT_EQ(report_objects().viewer_report->recordSet()->recordCount(), 2);
    if (c.mode == 1) {
      EXPECT_TRUE(w.displayViewer()->isRunning());
      EXPECT_EQ(w.displayViewer()->rowCount(), 2);
    } else {
      auto* pv = qobject_cast<report::PrintViewer*>(w.printViewer());
      ASSERT_NE(pv, nullptr);
      EXPECT_TRUE(pv->isRunning());
    }
    // 设置 does nothing in the print mode: no dialog is opened.
    if (c.mode == 2) w.run_viewer_toolbar_command(QStringLiteral("设置"));
  }
}

TEST_F(ReportViewerWindowTest, PreviewShowsTheColumnsAsTheOperatorArrangedThem) {
  hand_over(1);
  ReportViewerWindow w;
  ASSERT_TRUE(w.displayViewer()->setColumnVisible(QStringLiteral("资产名称"), false));
  bool hidden_in_preview = false;
  ModalScript modal;
  // The handler runs while the command is still inside the modal preview, so the finding is copied
  // to a local and asserted afterwards. accept() ends the modal run; without it the command would
  // not return.
  modal.on<report::PrintPreviewWindow>([&](report::PrintPreviewWindow* p) {
    const report::Report* r = p->viewer()->report();
    hidden_in_preview = r && !r->column(QStringLiteral("资产名称"))->visible;
    p->accept();
  });
  w.run_viewer_toolbar_command(QStringLiteral("预览"));
  EXPECT_TRUE(hidden_in_preview);
  EXPECT_EQ(w.displayViewer()->rowCount(), 2);
}

TEST_F(ReportViewerWindowTest, ExportWritesTheShownRecordsToTheChosenWorkbook) {
  hand_over(1);
  const QString file = path(QStringLiteral("清单.xlsx"));
  test_support::ScriptedFileDialogs files;
  files.save(file);
  ScriptedPrompts prompts;
  {
    // The window is gone before the file is examined, so the check sees the finished workbook.
    ReportViewerWindow w;
    w.run_viewer_toolbar_command(QStringLiteral("导出"));
  }
  EXPECT_TRUE(QFileInfo(file).size() > 0);
  // Other messages are allowed here; only one that starts like an error report fails the test.
  for (const QString& t : prompts.texts()) EXPECT_FALSE(t.startsWith(QStringLiteral("错误代码")));
}

TEST_F(ReportViewerWindowTest, ACancelledPrintSaysNothing) {
  hand_over(2);
  // Answering false stands for the operator cancelling. The question is shared by the whole
  // process, so it is reset below, or later tests would inherit the cancel.
  report::set_print_question([](QPrinter&, QWidget*) { return false; });
  ScriptedPrompts prompts;
  {
    ReportViewerWindow w;
    w.run_viewer_toolbar_command(QStringLiteral("打印"));
  }
  report::set_print_question({});
  EXPECT_TRUE(prompts.texts().isEmpty());
}

// Destroying the window clears the template, records, query and connection, while the mode and
// parameter text stay. The query and connection are filled first because hand_over() leaves them
// empty, and the checks would otherwise pass without any clearing.
TEST_F(ReportViewerWindowTest, ClosingEmptiesTheHandedOverTexts) {
  hand_over(2);
  report_viewer_request().query_sql = QStringLiteral("select 1");
  report_viewer_request().connection_text = QStringLiteral("c");
  { ReportViewerWindow w; }
  const ReportViewerRequest& q = report_viewer_request();
  EXPECT_TRUE(q.template_text.isEmpty());
  EXPECT_TRUE(q.records_text.isEmpty());
  EXPECT_TRUE(q.query_sql.isEmpty());
  EXPECT_TRUE(q.connection_text.isEmpty());
  EXPECT_EQ(q.mode, 2);
  EXPECT_EQ(q.parameter_text, QStringLiteral("单位名称=示范单位"));
}

TEST_F(ReportViewerWindowTest, ATemplateThatDoesNotLoadReachesTheErrorReport) {
  hand_over(1);
  report_viewer_request().template_text = QStringLiteral("不是模板");
  // Declared before the window because the error is raised during construction.
  ScriptedPrompts prompts;
  ReportViewerWindow w;
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("错误代码：")));
  EXPECT_EQ(prompts.last().title, QStringLiteral("警告："));
}

TEST_F(ReportViewerWindowTest, AFailingQueryReachesTheErrorReport) {
  ReportViewerRequest& q = report_viewer_request();
  // Starts from a blank request: without records text the window has to run the query, here over
  // the real test database, and the message must name the missing table.
  q = ReportViewerRequest{};
  q.mode = 1;
  q.template_text = list_template();
  q.connection_text = database_handles().connection_string;
  q.query_sql = QStringLiteral("select * from 没有这个表");
  ScriptedPrompts prompts;
  ReportViewerWindow w;
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("没有这个表")));
}

}  // namespace
}  // namespace reporting_test
