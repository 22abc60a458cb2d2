// After a PDF or a print, what the pages could not show is told to the user.

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <functional>

#include "platform/report/page_source.h"
#include "platform/report/report.h"
#include "platform/report_ui/print_dialogs.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"

namespace {

// A list whose amount column is far too narrow for one of its two figures.
std::unique_ptr<report::Report> narrow_amounts() {
  // The amounts are given as text in a field without a kind. In a column 1.2 wide 12.00 fits and
  // 15,044,807,460.00 does not, so exactly one cell gets marked.
  auto r = std::make_unique<report::Report>();
  r->recordSet()->addField(QStringLiteral("金额"));
  r->ensureGrid()->addColumn(QStringLiteral("金额"), QStringLiteral("金额"),
                             QStringLiteral("金额"), 1.2);
  r->prepareRecordset();
  r->recordSet()->appendRecords({{{QStringLiteral("金额"), QStringLiteral("12.00")}},
                                 {{QStringLiteral("金额"), QStringLiteral("15,044,807,460.00")}}});
  return r;
}

// Runs the same list through both ways out and expects the same single message from each.
TEST(PrintNotice, PdfAndPrintSayHowManyFiguresWereMarked) {
  QTemporaryDir dir;
  struct Case {
    const char* name;
    bool asks_for_a_file;
    std::function<bool(report::PageSource&, QString*)> run;
  } cases[] = {
      {"PDF", true,
       [&](report::PageSource& s, QString* error) {
         return report::save_pdf(s, QString(), QStringLiteral("清单"), nullptr, error);
       }},
      {"print", false, [&](report::PageSource& s, QString* error) {
         // Answers in place of the print dialog. Sending the output to a file lets the test run
         // without a printer.
         report::set_print_question([&](QPrinter& printer, QWidget*) {
           printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
           return true;
         });
         const bool ok = report::print_page_source(s, nullptr, true, 0, nullptr, error);
         // Reset at once, since the function stays set beyond this call and refers to the test's
         // local folder.
         report::set_print_question({});
         return ok;
       }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::ScriptedPrompts prompts;
    test_support::ScriptedFileDialogs files;
    if (c.asks_for_a_file) files.save(dir.filePath(QStringLiteral("清单.pdf")));
    // A new report and page source for each case, so that marks counted in one cannot appear in
    // the other.
    auto r = narrow_amounts();
    QString error;
    auto source = report::makePageSource(*r, &error);
    ASSERT_TRUE(source) << error.toStdString();
    ASSERT_TRUE(c.run(*source, &error)) << error.toStdString();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("1 个数字单元格")))
        << prompts.last().text.toStdString();
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("###")));
  }
}

}  // namespace

namespace {

// Printing one page tells only what that page could not show, whatever the preview painted.
TEST(PrintNotice, APrintedPageRangeTellsOnlyOfItsPages) {
  // The wide figure is the second of 82 records, so it falls on the first page; the 80 short ones
  // are there to fill at least a second page.
  auto r = narrow_amounts();
  for (int i = 0; i < 80; ++i)
    r->recordSet()->appendRecords({{{QStringLiteral("金额"), QStringLiteral("1.00")}}});
  QString error;
  auto source = report::makePageSource(*r, &error);
  ASSERT_TRUE(source) << error.toStdString();
  const int pages = source->pageCount();
  ASSERT_GE(pages, 2);
  QImage image(200, 280, QImage::Format_RGB32);
  // Painting is what finds the marked cells. After this pass the source already holds a note of
  // one, which must not leak into the prints below.
  for (int i = 0; i < pages; ++i) {  // as the preview shows them
    QPainter p(&image);
    source->paintPage(i, p, QRectF(0, 0, 200, 280));
  }
  EXPECT_EQ(source->notes().marked_cells, 1);
  QTemporaryDir dir;
  struct Case {
    const char* name;
    int from, to;  // 1-based, as the dialog gives them
    size_t notices;
  } cases[] = {{"the first page, with the marked figure", 1, 1, 1},
               {"the second page, without", 2, 2, 0}};
  // Both cases print from the same source. The second must stay silent although the preview and
  // the first print have each painted the marked figure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::ScriptedPrompts prompts;
    report::set_print_question([&](QPrinter& printer, QWidget*) {
      printer.setOutputFileName(dir.filePath(QStringLiteral("p.pdf")));
      // The page range has to be switched on along with the two page numbers, as a user's choice
      // in the dialog would do.
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(c.from, c.to);
      return true;
    });
    ASSERT_TRUE(report::print_page_source(*source, nullptr, true, 0, nullptr, &error))
        << error.toStdString();
    // The function refers to this turn's case, so it is taken away before the next turn sets its
    // own.
    report::set_print_question({});
    EXPECT_EQ(prompts.shown().size(), c.notices);
  }
}

}  // namespace
