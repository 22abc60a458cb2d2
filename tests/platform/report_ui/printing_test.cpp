/*
 * Tests the printing layer without a viewer: printing and PDF writing over a fake page source, the
 * exchange of paper settings between a report and a QPrinter, and the arithmetic behind zoom and
 * page entry. Each fake page carries its own number, so the text read back from a PDF tells which
 * pages came out and in what order. Progress callbacks serve both to count pages and to cancel. A
 * cancelled run is told from a failed one by its empty error text.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/report/pdf.h"
#include "platform/report/report.h"
#include "platform/report_ui/fake_page_source.h"
#include "platform/report_ui/printing.h"
#include "support/printed_output.h"

namespace {

using report::PageRange;
using viewer_test::FakePageSource;

// Page numbers in the order pdftotext reads them ("第 n 页" on each page).
std::vector<int> printed_pages(const QString& pdf) {
  // Repeated copies give repeated numbers, and a PDF without any page label gives an empty list.
  std::vector<int> pages;
  const QString text = test_support::pdf_text(pdf);
  static const QRegularExpression re(QStringLiteral("第\\s*(\\d+)\\s*页"));
  for (auto it = re.globalMatch(text); it.hasNext();)
    pages.push_back(it.next().captured(1).toInt());
  return pages;
}

// `range` holds 0-based first and last indexes, both included, with -1 for "to the end"; `pages`
// holds the 1-based numbers expected on paper, in printing order.
struct RangeCase {
  const char* name;
  PageRange range;
  int copies;
  bool collate;
  std::vector<int> pages;
};

class PrintPages : public ::testing::TestWithParam<RangeCase> {};

TEST_P(PrintPages, PrintsTheRangeAndCopiesInOrder) {
  const RangeCase& c = GetParam();
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
  FakePageSource source(5);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFileName(pdf);
  printer.setCopyCount(c.copies);
  printer.setCollateCopies(c.collate);
  QString error;
  int last_done = 0;
  // The callback returns true to go on. It counts printed pages with their copies, so two pages in
  // two copies end at 4.
  ASSERT_TRUE(report::print_pages(
      source, printer, c.range,
      [&](int done, int) {
        last_done = done;
        return true;
      },
      &error))
      << error.toStdString();
  EXPECT_EQ(printed_pages(pdf), c.pages);
  EXPECT_EQ(test_support::pdf_page_count(pdf), int(c.pages.size()));
  EXPECT_EQ(last_done, int(c.pages.size()));
  EXPECT_FALSE(source.painted_before_layout);
}

// With five pages, {3, 9} is cut at index 4 and prints 4 and 5. Two copies of {0, 1} come out as 1
// 2 1 2 when collated and as 1 1 2 2 when not.
INSTANTIATE_TEST_SUITE_P(
    Ranges, PrintPages,
    ::testing::Values(RangeCase{"All", {0, -1}, 1, true, {1, 2, 3, 4, 5}},
                      RangeCase{"Middle", {1, 2}, 1, true, {2, 3}},
                      RangeCase{"OnePage", {3, 3}, 1, true, {4}},
                      RangeCase{"PastTheEndStopsAtTheLast", {3, 9}, 1, true, {4, 5}},
                      RangeCase{"CopiesCollated", {0, 1}, 2, true, {1, 2, 1, 2}},
                      RangeCase{"CopiesUncollated", {0, 1}, 2, false, {1, 1, 2, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintPages, RangeWithoutPagesFailsAndCancelStops) {
  QTemporaryDir dir;
  FakePageSource source(3);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFileName(dir.filePath(QStringLiteral("a.pdf")));
  QString error;
  // Index 5 is past the end of three pages, and the message names it as the reader would count it,
  // page 6.
  EXPECT_FALSE(report::print_pages(source, printer, {5, -1}, {}, &error));
  EXPECT_EQ(error, QStringLiteral("报表没有第 6 页"));
  // A range whose end lies before its start holds no page and is refused too.
  EXPECT_FALSE(report::print_pages(source, printer, {2, 1}, {}, &error));
  EXPECT_FALSE(error.isEmpty());

  FakePageSource big(1000);
  QPrinter cancelled(QPrinter::HighResolution);
  cancelled.setOutputFileName(dir.filePath(QStringLiteral("b.pdf")));
  // The callback refuses after the second page, so at most one page beyond it may have been laid
  // out of the thousand.
  EXPECT_FALSE(report::print_pages(
      big, cancelled, {}, [](int done, int) { return done < 2; }, &error));
  // `error` still held the text of the failures above, so this shows that a cancelled run clears
  // it.
  EXPECT_TRUE(error.isEmpty()) << error.toStdString();
  EXPECT_LE(big.pagesLaidOut(), 3);  // cancelling lays out nothing further
}

TEST(WritePdf, EveryPageAtThePaperSizeAndAnOlderFileKeptWhenCancelled) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("报表.pdf"));
  FakePageSource landscape(4, QSizeF(29.7, 21.0));
  QString error;
  ASSERT_TRUE(report::writePdf(landscape, QStringLiteral("资产清单"), pdf, &error, {}))
      << error.toStdString();
  EXPECT_EQ(printed_pages(pdf), (std::vector<int>{1, 2, 3, 4}));
  QProcess info;
  // Needs the pdfinfo program on the machine; if it cannot be started, the wait returns false and
  // the test ends here.
  info.start(QStringLiteral("pdfinfo"), {pdf});
  ASSERT_TRUE(info.waitForFinished());
  const QString out = QString::fromUtf8(info.readAllStandardOutput());
  // PDF sizes are in points, 72 to the inch: 29.7 cm is 841.9 and 21.0 cm is 595.3, so rounding
  // may give 841 or 842.
  EXPECT_TRUE(
      out.contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12](\\.\\d+)? x 595"))))
      << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("资产清单"))) << out.toStdString();

  const QString cancelled = dir.filePath(QStringLiteral("c.pdf"));
  FakePageSource source(10);
  EXPECT_FALSE(
      report::writePdf(source, {}, cancelled, &error, [](int done, int) { return done < 3; }));
  EXPECT_TRUE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(cancelled));
  // Cancelled over an older file: the older file stays whole.
  {
    // Lives in a block of its own so that the file is closed, and its bytes are on disk, before
    // writePdf runs on the same name.
    QFile old(cancelled);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older");
  }
  EXPECT_FALSE(
      report::writePdf(source, {}, cancelled, &error, [](int done, int) { return done < 3; }));
  QFile old(cancelled);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("older"));

  // Having no pages is a failure with a reason, unlike cancelling, which leaves the text empty.
  FakePageSource empty(0);
  EXPECT_FALSE(report::writePdf(empty, {}, dir.filePath(QStringLiteral("e.pdf")), &error, {}));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(
      report::writePdf(landscape, {}, dir.filePath(QStringLiteral("no/such/x.pdf")), &error, {}));
  EXPECT_FALSE(error.isEmpty());
}

TEST(PageSetup, PaperOrientationAndMarginsGoToThePrinterAndBack) {
  report::Page page;
  page.paper_width = 21.0;
  page.paper_height = 29.7;
  page.orientation = report::Orientation::Landscape;
  // Four different margins, so that any two exchanged on the way would show.
  page.left_margin = 1.5;
  page.top_margin = 1.0;
  page.right_margin = 2.5;
  page.bottom_margin = 3.0;
  QPrinter printer;
  report::page_to_printer(page, printer);
  EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
  report::Page back;
  report::printer_to_page(printer, back);
  // The upright size comes back although the printer is set to landscape; turning the paper must
  // not swap the stored width and height.
  EXPECT_NEAR(back.paper_width, 21.0, 0.01);
  EXPECT_NEAR(back.paper_height, 29.7, 0.01);
  EXPECT_EQ(back.orientation, report::Orientation::Landscape);
  EXPECT_NEAR(back.left_margin, 1.5, 0.01);
  EXPECT_NEAR(back.top_margin, 1.0, 0.01);
  EXPECT_NEAR(back.right_margin, 2.5, 0.01);
  EXPECT_NEAR(back.bottom_margin, 3.0, 0.01);
}

TEST(PageSetup, TheTemplatesPaperNamePrinterAndCopiesReachThePrinter) {
  report::Report r;
  r.page.paper_width = 14.8;
  r.page.paper_height = 21.0;
  r.page.paper_name = QStringLiteral("A5");
  r.page.copies = 3;
  r.page.printer_name = QStringLiteral("不存在的打印机");
  QPrinter printer;
  // The named printer does not exist here, so the name held before the call is what must remain.
  const QString before = printer.printerName();
  report::template_to_printer(r, printer);
  EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A5);
  EXPECT_EQ(printer.copyCount(), 3);
  EXPECT_EQ(printer.printerName(), before);  // a printer this machine lacks: the default one

  // A name that does not fit the size laid out leaves the size as it is.
  r.page.paper_name = QStringLiteral("A3");
  // The size of 148 by 210 mm wins over the name A3, and reading the printer back then gives the
  // name that fits the size, A5.
  report::template_to_printer(r, printer);
  EXPECT_NEAR(printer.pageLayout().pageSize().size(QPageSize::Millimeter).width(), 148, 0.5);

  report::Page back;
  report::printer_to_page(printer, back);
  EXPECT_EQ(back.paper_name, QStringLiteral("A5"));
}

TEST(PreviewArithmetic, ZoomStepsFitsAndTypedValues) {
  struct Step {
    double from;
    int direction;
    double to;
  };
  // A zoom between two steps goes to the nearest step in the direction asked: 0.8 goes up to 1.0
  // and down to 0.75. From outside the steps it comes back to the end one, 0.1 up to 0.25 and 6.0
  // down to 4.0.
  for (const Step& s :
       {Step{1.0, +1, 1.25}, Step{1.0, -1, 0.75}, Step{0.8, +1, 1.0}, Step{0.8, -1, 0.75},
        Step{4.0, +1, 4.0}, Step{0.25, -1, 0.25}, Step{0.1, +1, 0.25}, Step{6.0, -1, 4.0}})
    EXPECT_DOUBLE_EQ(report::zoom_step(s.from, s.direction), s.to) << s.from << " " << s.direction;

  // A4 at 96 dpi is 793.7 x 1122.5 pixels at 100%.
  const QSizeF a4(21.0, 29.7);
  // The margin of 12 is taken off both sides: 817.7 - 24 leaves 793.7, exactly the page at 100%.
  // Below, the 16 of the scroll bar goes as well, 833.7 - 16 - 24.
  EXPECT_NEAR(report::fit_width_zoom(a4, QSizeF(817.7, 2000), 96, 12, 16), 1.0, 1e-3);
  // Taller than the window at that width: the scroll bar's width is given up.
  EXPECT_NEAR(report::fit_width_zoom(a4, QSizeF(833.7, 600), 96, 12, 16), 1.0, 1e-3);
  // 585.25 - 24 leaves 561.25, half of the 1122.5 the page is high.
  EXPECT_NEAR(report::fit_page_zoom(a4, QSizeF(2000, 585.25), 96, 12), 0.5, 1e-3);
  // The margins alone are larger than this window, so the result is held at the smallest zoom.
  EXPECT_DOUBLE_EQ(report::fit_page_zoom(a4, QSizeF(10, 10), 96, 12), report::kMinZoom);

  // 0 stands for text that is refused. Both 10 and 800 are accepted, while 5 and 801 fall outside
  // the range.
  struct Typed {
    const char* text;
    double zoom;
  };
  for (const Typed& t :
       {Typed{"150%", 1.5}, Typed{" 75 ", 0.75}, Typed{"10", 0.1}, Typed{"800%", 8.0},
        Typed{"801", 0}, Typed{"5", 0}, Typed{"abc", 0}, Typed{"", 0}, Typed{"-50", 0}})
    EXPECT_DOUBLE_EQ(report::parse_zoom(QString::fromUtf8(t.text)), t.zoom) << t.text;
  EXPECT_EQ(report::zoom_text(1.254), QStringLiteral("125%"));

  // The page is 1-based as typed, which leaves 0 free to mean "not a page"; the last entry is too
  // large for an int and gives 0 as well.
  struct Number {
    const char* text;
    int page;
  };
  for (const Number& n : {Number{"1", 1}, Number{" 42 ", 42}, Number{"0", 0}, Number{"-3", 0},
                          Number{"x", 0}, Number{"", 0}, Number{"99999999999", 0}})
    EXPECT_EQ(report::parse_page_number(QString::fromUtf8(n.text)), n.page) << n.text;
}

}  // namespace
