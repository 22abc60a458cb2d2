/*
 * Drives the preview window, the direct print call and the viewer over reports laid out by the
 * real page source. Modal windows and the print question are answered by the test, and output is
 * redirected to a PDF in a temporary folder, so page counts and footer numbers can be read back
 * and compared with the lay-out. The other cases cover printing with no printer, data that cannot
 * be fetched, and a report reloaded under a running viewer.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "platform/report/page_source.h"
#include "platform/report/report.h"
#include "platform/report_ui/export_dialog.h"
#include "platform/report_ui/print_dialogs.h"
#include "platform/report_ui/print_preview_window.h"
#include "platform/report_ui/print_viewer.h"
#include "platform/report_ui/viewer_fixture.h"
#include "support/modal_script.h"
#include "support/printed_output.h"

namespace {

using report::PrintTool;

// The asset list of `records` records, its page number in the page footer.
void build_list(report::Report& r, int records) {
  viewer_test::build_asset_report(r, records);
  r.title = QStringLiteral("固定资产清单");
  r.page_footer = std::make_unique<report::Section>(report::SectionKind::PageFooter);
  report::Box* n = r.page_footer->addBox(report::BoxKind::PageNumber);
  n->width = 6;
  // last_page_number searches for this same label before the digits, so the two strings have to
  // change together.
  n->text = QStringLiteral("页码[#PageNumber#]");
}

// Keeps the number of the last match, which relies on the PDF text coming out in page order; 0
// means that no footer number was found.
int last_page_number(const QString& pdf) {
  static const QRegularExpression re(QStringLiteral("页码\\s*(\\d+)"));
  int last = 0;
  for (auto it = re.globalMatch(test_support::pdf_text(pdf)); it.hasNext();)
    last = it.next().captured(1).toInt();
  return last;
}

// While it lives, answers yes to the print question and sends the output to `pdf`. The handler
// keeps `this`, so the object must stay where it was built until the destructor removes the
// handler.
struct PrintQuestionToPdf {
  explicit PrintQuestionToPdf(const QString& pdf) {
    report::set_print_question([this, pdf](QPrinter& printer, QWidget*) {
      // Read before anything is changed, so it is the count the printing code itself put on the
      // printer.
      copies = printer.copyCount();
      printer.setOutputFileName(pdf);
      return true;
    });
  }
  ~PrintQuestionToPdf() { report::set_print_question({}); }
  int copies = 0;
};

// The modal preview over the real page lay-out: page 1 at once, the last page on request, and
// printing from it gives every page.
TEST(PrintPreviewOfAReport, OpensOnPageOneMovesToTheLastAndPrintsEveryPage) {
  report::Report r;
  build_list(r, 2000);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
  PrintQuestionToPdf question(pdf);
  int pages = 0;
  test_support::ModalScript modal;
  modal.on<report::PrintPreviewWindow>([&](report::PrintPreviewWindow* w) {
    report::PrintViewer* v = w->viewer();
    ASSERT_NE(v->pageSource(), nullptr);
    // Shows that opening did not lay the whole list out; the remaining pages come with lastPage()
    // below.
    EXPECT_EQ(v->pageSource()->pagesLaidOut(), 1);
    EXPECT_EQ(v->currentPage(), 0);
    v->lastPage();
    ASSERT_TRUE(v->pageSource()->complete());
    pages = v->pageSource()->pageCount();
    EXPECT_EQ(v->currentPage(), pages - 1);
    // Print has to come before Close: the click is answered by `question` while the window is
    // still open, and closing it lets print_preview return.
    QTest::mouseClick(v->toolBar()->widgetForAction(v->action(PrintTool::Print)), Qt::LeftButton);
    QTest::mouseClick(v->toolBar()->widgetForAction(v->action(PrintTool::Close)), Qt::LeftButton);
  });
  QString error;
  ASSERT_TRUE(report::print_preview(r, nullptr, &error)) << error.toStdString();
  // Also catches a script that stopped early, since `pages` is then still 0.
  ASSERT_GT(pages, 10);
  EXPECT_EQ(test_support::pdf_page_count(pdf), pages);
  EXPECT_EQ(last_page_number(pdf), pages);
}

TEST(PrintReport, TheTemplatesCopiesReachTheDialogAndThePrinter) {
  report::Report r;
  build_list(r, 100);
  r.page.copies = 2;
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("copies.pdf"));
  PrintQuestionToPdf question(pdf);
  QString error;
  ASSERT_TRUE(report::print_report(r, true, nullptr, &error)) << error.toStdString();
  EXPECT_EQ(question.copies, 2);
  QString count_error;
  // print_report gives no page count back, so a second source over the same report supplies it;
  // with two copies the PDF must hold twice that many pages.
  auto source = report::makePageSource(r, &count_error);
  ASSERT_NE(source, nullptr) << count_error.toStdString();
  EXPECT_EQ(test_support::pdf_page_count(pdf), 2 * source->pageCount());
}

TEST(PrintReport, WithoutTheDialogAndWithoutAnyPrinterItSaysSo) {
  // With a printer installed the call would have somewhere to print, and the expected message
  // would not come.
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
  report::Report r;
  build_list(r, 10);
  QString error;
  EXPECT_FALSE(report::print_report(r, false, nullptr, &error));
  EXPECT_EQ(error, QStringLiteral("没有安装打印机"));
}

TEST(PrintReport, DataThatCannotBeFetchedIsReportedAndNoWindowOpens) {
  report::Report r;
  viewer_test::build_asset_report(r, 0);
  // Makes the records come from the query, which names a table that does not exist.
  r.recordSet()->program_supplied = false;
  r.recordSet()->query_sql = QStringLiteral("select * from 没有这张表");
  QString error;
  EXPECT_FALSE(report::print_preview(r, nullptr, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(report::print_report(r, true, nullptr, &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace

namespace {

// Pages laid out from a template are gone once another template is loaded into the report: the
// viewer stops at its next paint or command instead of drawing from the old one.
TEST(PrintViewerOfAReport, StopsWhenAnotherTemplateIsLoadedIntoTheReport) {
  // A viewer that went on would ask for a file name, which no script answers: the test fails.
  struct Case {
    const char* name;
    std::function<void(report::PrintViewer&)> next;
  };
  for (const Case& c : {Case{"paint",
                             [](report::PrintViewer& v) {
                               v.scrollArea()->widget()->repaint();
                               QApplication::processEvents();
                             }},
                        Case{"next page", [](report::PrintViewer& v) { v.nextPage(); }},
                        Case{"last page", [](report::PrintViewer& v) { v.lastPage(); }},
                        Case{"pdf", [](report::PrintViewer& v) { v.saveAsPdf(); }}}) {
    // Built anew for each case, as the viewer has stopped by the end of one. The report is
    // declared first so that it outlives the viewer pointing at it.
    report::Report r;
    build_list(r, 200);
    report::PrintViewer viewer;
    viewer.resize(800, 600);
    viewer.show();
    viewer.setReport(&r);
    QString error;
    ASSERT_TRUE(viewer.start(&error)) << error.toStdString();
    QApplication::processEvents();
    // The report gets its own text back, so its content stays the same and it is the load alone
    // that must end the old lay-out.
    ASSERT_TRUE(r.loadFromText(r.saveToText(), &error)) << error.toStdString();
    c.next(viewer);
    EXPECT_FALSE(viewer.isRunning()) << c.name;
    EXPECT_FALSE(viewer.action(PrintTool::Print)->isEnabled()) << c.name;
  }
}

}  // namespace
