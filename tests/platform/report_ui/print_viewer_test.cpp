/*
 * Drives a viewer on screen through its tool bar, keys, wheel and boxes, and checks the page
 * shown, the zoom, the enabled tools and the files written. A fake page source takes the place of
 * the real lay-out and records how many pages were laid out and which were painted, so the tests
 * can tell that pages are made on demand. In the fixture, open() installs the factory, starts the
 * viewer and lets the first paint happen; the tests then act through its helpers. Dialogs, file
 * choosers and messages are answered by scripts, and handlers set for the print questions have to
 * be removed again before the next test.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "platform/report/report.h"
#include "platform/report_ui/export_dialog.h"
#include "platform/report_ui/fake_page_source.h"
#include "platform/report_ui/print_dialogs.h"
#include "platform/report_ui/print_preview_window.h"
#include "platform/report_ui/print_viewer.h"
#include "platform/report_ui/printing.h"
#include "platform/report_ui/viewer_fixture.h"
#include "platform/ui/form.h"
#include "support/modal_script.h"
#include "support/printed_output.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"

namespace {

using report::PrintTool;
using report::PrintViewer;
using viewer_test::FakePageSource;

// Pages of a 100,000-row list at 40 rows a page.
constexpr int kLongListPages = 2500;

// Print questions answered by the test; restored at the end.
struct Questions {
  // The handlers are global and several capture a test's locals by reference, so they must not
  // outlive it. The test of the real print dialog also depends on no handler being left over.
  ~Questions() {
    report::set_print_question({});
    report::set_page_setup_question({});
  }
};

// One shown viewer per test. `source_` points into the source that the viewer owns and changes
// whenever the factory runs again, while `made_` counts those runs. The report is declared before
// the viewer, so it is destroyed after it.
class PrintViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    viewer_.resize(1000, 700);
    viewer_.show();
    // Painting needs an exposed window, and the tests look at which pages were painted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer_));
  }
  // The viewer on a fake source of `pages` pages, started through its factory.
  FakePageSource* open(int pages, QSizeF size = QSizeF(21.0, 29.7)) {
    viewer_test::build_asset_report(report_, 3);
    report_.title = QStringLiteral("资产清单");
    // `pages` and `size` are captured by value because the viewer calls the factory again for a
    // new lay-out, long after open() has returned.
    viewer_.setPageSourceFactory([this, pages, size](report::Report&, QString*) {
      ++made_;
      auto s = std::make_unique<FakePageSource>(pages, size);
      // Taken before ownership passes to the viewer; the pointer is good until the viewer replaces
      // its source.
      source_ = s.get();
      return s;
    });
    viewer_.setReport(&report_);
    QString error;
    EXPECT_TRUE(viewer_.start(&error)) << error.toStdString();
    QApplication::processEvents();
    return source_;
  }
  // Clicks the real button instead of triggering the action, so a tool that is disabled or not on
  // the bar does not work here either.
  void click(PrintTool tool) {
    QAction* a = viewer_.action(tool);
    ASSERT_NE(a, nullptr);
    auto* button = qobject_cast<QToolButton*>(viewer_.toolBar()->widgetForAction(a));
    ASSERT_NE(button, nullptr) << a->text().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
  }
  bool enabled(PrintTool tool) const { return viewer_.action(tool)->isEnabled(); }
  QLineEdit* pageBox() const { return ui::control<QLineEdit>(&viewer_, report::kPageNumberBox); }
  QString countText() const {
    return ui::control<QLabel>(&viewer_, report::kPageCountLabel)->text();
  }
  void typePage(const QString& text) {
    // The typed digits must replace the number in the box; without the selection they would be
    // added to it.
    pageBox()->selectAll();
    QTest::keyClicks(pageBox(), text);
    QTest::keyClick(pageBox(), Qt::Key_Return);
    QApplication::processEvents();
  }
  QWidget* canvas() const { return viewer_.scrollArea()->widget(); }

  report::Report report_;
  PrintViewer viewer_;
  FakePageSource* source_ = nullptr;
  int made_ = 0;
};

TEST_F(PrintViewerTest, LongListOpensOnItsFirstPageLayingOutOnlyThatPage) {
  FakePageSource* s = open(kLongListPages);
  EXPECT_EQ(viewer_.currentPage(), 0);
  EXPECT_EQ(s->pagesLaidOut(), 1);
  EXPECT_FALSE(s->complete());
  // Needed with the next check, because all_of is also true of an empty list.
  EXPECT_FALSE(s->painted.empty());
  EXPECT_TRUE(std::all_of(s->painted.begin(), s->painted.end(), [](int p) { return p == 0; }));
  EXPECT_EQ(pageBox()->text(), QStringLiteral("1"));
  // The total stays a question mark until the source has been laid out to its end, yet Next and
  // Last are already enabled.
  EXPECT_EQ(countText(), QStringLiteral("页，共 ? 页"));
  EXPECT_FALSE(enabled(PrintTool::Previous));
  EXPECT_FALSE(enabled(PrintTool::First));
  EXPECT_TRUE(enabled(PrintTool::Next));
  EXPECT_TRUE(enabled(PrintTool::Last));

  // Going to the end forces all 2500 pages to be laid out, which is also what makes the total
  // known.
  click(PrintTool::Last);
  EXPECT_EQ(viewer_.currentPage(), kLongListPages - 1);
  EXPECT_TRUE(s->complete());
  EXPECT_EQ(countText(), QStringLiteral("页，共 2500 页"));
  EXPECT_EQ(pageBox()->text(), QStringLiteral("2500"));
  EXPECT_FALSE(enabled(PrintTool::Next));
  EXPECT_FALSE(enabled(PrintTool::Last));
  EXPECT_TRUE(enabled(PrintTool::Previous));
  EXPECT_FALSE(s->painted_before_layout);
  // Only the pages shown were ever painted: the first and the last.
  for (int p : s->painted) EXPECT_TRUE(p == 0 || p == kLongListPages - 1) << p;
}

TEST_F(PrintViewerTest, ButtonsAndKeysMoveThroughThePages) {
  FakePageSource* s = open(5);
  // Created after open(), so the signals of opening are not counted.
  QSignalSpy changed(&viewer_, &PrintViewer::currentPageChanged);
  // `laid_out` is the running total after the step. It never falls: going back uses pages already
  // made, and Ctrl+End takes it from 3 to 5.
  struct Step {
    const char* what;
    std::function<void()> act;
    int page;  // 0-based, after the step
    int laid_out;
  };
  QWidget* view = viewer_.scrollArea();
  const std::vector<Step> steps = {
      {"next", [&] { click(PrintTool::Next); }, 1, 2},
      {"page down", [&] { QTest::keyClick(view, Qt::Key_PageDown); }, 2, 3},
      {"previous", [&] { click(PrintTool::Previous); }, 1, 3},
      {"page up", [&] { QTest::keyClick(view, Qt::Key_PageUp); }, 0, 3},
      {"previous on the first page", [&] { viewer_.previousPage(); }, 0, 3},
      {"ctrl+end", [&] { QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier); }, 4, 5},
      {"next on the last page", [&] { viewer_.nextPage(); }, 4, 5},
      {"first", [&] { click(PrintTool::First); }, 0, 5},
      {"ctrl+home after next",
       [&] {
         viewer_.nextPage();
         QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
       },
       0, 5},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(viewer_.currentPage(), step.page) << step.what;
    EXPECT_EQ(s->pagesLaidOut(), step.laid_out) << step.what;
    EXPECT_EQ(pageBox()->text(), QString::number(step.page + 1)) << step.what;
  }
  // Ten steps give eight changes: the two that push against the first and last page emit nothing,
  // and the Ctrl+Home step moves twice, 0 to 1 and back to 0.
  EXPECT_EQ(changed.count(), 8);
  EXPECT_FALSE(s->painted_before_layout);
}

TEST_F(PrintViewerTest, WheelPastThePageEndGoesOnToTheNextPage) {
  open(3);
  viewer_.fitPage();  // the whole page shows: no scrolling inside it
  // An angle of 120 is one notch of a usual wheel, and a negative one turns towards the user. With
  // nothing to scroll inside the page, one notch turns one page.
  QWheelEvent down(QPointF(50, 50), viewer_.scrollArea()->viewport()->mapToGlobal(QPoint(50, 50)),
                   QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                   false);
  QApplication::sendEvent(viewer_.scrollArea()->viewport(), &down);
  EXPECT_EQ(viewer_.currentPage(), 1);
  QWheelEvent up(QPointF(50, 50), viewer_.scrollArea()->viewport()->mapToGlobal(QPoint(50, 50)),
                 QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewer_.scrollArea()->viewport(), &up);
  EXPECT_EQ(viewer_.currentPage(), 0);
  // The same upward notch with Ctrl held changes the zoom instead of the page.
  QWheelEvent zoom(QPointF(50, 50), viewer_.scrollArea()->viewport()->mapToGlobal(QPoint(50, 50)),
                   QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                   false);
  const double before = viewer_.zoom();
  QApplication::sendEvent(viewer_.scrollArea()->viewport(), &zoom);
  EXPECT_GT(viewer_.zoom(), before);
  // Zooming by hand has to end the fit, or the next resize would put the old size back.
  EXPECT_EQ(viewer_.fit(), PrintViewer::Fit::None);
}

TEST_F(PrintViewerTest, PageBoxGoesToTheTypedPageAndSaysWhenThereIsNone) {
  FakePageSource* s = open(kLongListPages);
  // The box counts from 1 and currentPage() from 0, so 7 becomes index 6 and needs seven pages
  // laid out.
  typePage(QStringLiteral("7"));
  EXPECT_EQ(viewer_.currentPage(), 6);
  EXPECT_EQ(s->pagesLaidOut(), 7);

  typePage(QStringLiteral("1200"));  // far ahead: laid out in steps, not all at once
  EXPECT_EQ(viewer_.currentPage(), 1199);
  EXPECT_EQ(s->pagesLaidOut(), 1200);

  // Set up just before the entry that must fail, so the single message counted below belongs to
  // it.
  test_support::ScriptedPrompts prompts;
  // That page 3000 is missing is known only once the lay-out has reached its end. The viewer then
  // stays on index 1199, the box returns to 1200 and the label can name the total.
  typePage(QStringLiteral("3000"));
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_EQ(prompts.last().text, QStringLiteral("报表共 2500 页，没有第 3000 页。"));
  EXPECT_EQ(prompts.last().icon, ui::Icon::Warning);
  EXPECT_EQ(viewer_.currentPage(), 1199);
  EXPECT_EQ(pageBox()->text(), QStringLiteral("1200"));
  EXPECT_EQ(countText(), QStringLiteral("页，共 2500 页"));
}

TEST_F(PrintViewerTest, ZoomStepsTypedZoomAndFitsSizeThePage) {
  open(2);
  // Pixels per centimetre at 100%: at 96 dpi it is 37.8, which makes a 21 cm page about 794 pixels
  // wide.
  const double per_cm = canvas()->logicalDpiX() / 2.54;
  auto page_width = [&] { return canvas()->width() - 24; };  // the grey margin both sides
  EXPECT_EQ(viewer_.fit(), PrintViewer::Fit::Width);         // opens as wide as the window
  const int view_w = viewer_.scrollArea()->viewport()->width();
  EXPECT_LE(canvas()->width(), view_w);
  // The page is sized in whole pixels, so it may fall a little short of the view but must not
  // exceed it.
  EXPECT_GE(canvas()->width(), view_w - 2);

  viewer_.setZoom(1.0);
  EXPECT_NEAR(page_width(), 21.0 * per_cm, 1.0);
  click(PrintTool::ZoomIn);
  EXPECT_DOUBLE_EQ(viewer_.zoom(), 1.25);
  EXPECT_NEAR(page_width(), 21.0 * per_cm * 1.25, 1.0);
  // Two steps down from 1.25 pass through 1.0 and end at 0.75.
  click(PrintTool::ZoomOut);
  click(PrintTool::ZoomOut);
  EXPECT_DOUBLE_EQ(viewer_.zoom(), 0.75);

  auto* box = ui::control<QComboBox>(&viewer_, report::kZoomBox);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->currentText(), QStringLiteral("75%"));
  box->lineEdit()->selectAll();
  // The percent sign may be left out: 150 is read as 150%.
  QTest::keyClicks(box->lineEdit(), QStringLiteral("150"));
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  EXPECT_DOUBLE_EQ(viewer_.zoom(), 1.5);
  box->lineEdit()->selectAll();
  // Text that is not a number leaves the zoom alone, and the box goes back to showing the zoom in
  // force.
  QTest::keyClicks(box->lineEdit(), QStringLiteral("abc"));
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  EXPECT_DOUBLE_EQ(viewer_.zoom(), 1.5);
  EXPECT_EQ(box->currentText(), QStringLiteral("150%"));

  click(PrintTool::FitPage);
  const QSize view = viewer_.scrollArea()->viewport()->size();
  EXPECT_LE(canvas()->height(), view.height());
  EXPECT_GE(canvas()->height(), view.height() - 2);
  EXPECT_LE(canvas()->width(), view.width());
  // At 800 by 900 a portrait A4 page is still limited by its height, so the height is what must
  // fill the view again.
  viewer_.resize(800, 900);  // a fit follows the window
  QApplication::processEvents();
  EXPECT_EQ(viewer_.fit(), PrintViewer::Fit::Page);
  EXPECT_GE(canvas()->height(), viewer_.scrollArea()->viewport()->height() - 2);
  EXPECT_LE(canvas()->height(), viewer_.scrollArea()->viewport()->height());
}

TEST_F(PrintViewerTest, PrintGoesThroughTheDialogWithTheTemplatesPaper) {
  Questions restore;
  QTemporaryDir dir;
  // The orientation offered in the dialog is the report's, while the fake source has a size of its
  // own, so both are made landscape.
  report_.page.orientation = report::Orientation::Landscape;
  FakePageSource* s = open(4, QSizeF(29.7, 21.0));
  // Moves off the first page, so that the current-page case prints page 2 and cannot be mistaken
  // for a print that starts at page 1.
  viewer_.nextPage();
  const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
  struct Case {
    const char* name;
    QPrinter::PrintRange range;
    int from, to;
    int pages;
  };
  for (const Case& c :
       {Case{"all", QPrinter::AllPages, 0, 0, 4}, Case{"range 2-3", QPrinter::PageRange, 2, 3, 2},
        Case{"current page", QPrinter::CurrentPage, 0, 0, 1}}) {
    // Without this a case that printed nothing would be measured by the file of the case before
    // it.
    QFile::remove(pdf);
    QPageLayout::Orientation asked = QPageLayout::Portrait;
    report::set_print_question([&](QPrinter& printer, QWidget*) {
      asked = printer.pageLayout().orientation();
      printer.setOutputFileName(pdf);
      printer.setPrintRange(c.range);
      // QPrinter counts pages from 1 here, so 2 to 3 means indexes 1 and 2 and gives two pages.
      if (c.range == QPrinter::PageRange) printer.setFromTo(c.from, c.to);
      return true;
    });
    click(PrintTool::Print);
    EXPECT_EQ(asked, QPageLayout::Landscape) << c.name;
    EXPECT_EQ(test_support::pdf_page_count(pdf), c.pages) << c.name;
  }
  // The file now holds the output of the last case, the current page alone, and must therefore
  // carry number 2.
  EXPECT_TRUE(
      test_support::pdf_text(pdf).contains(QRegularExpression(QStringLiteral("第\\s*2\\s*页"))));
  EXPECT_TRUE(s->complete());  // printing all laid the pages out
  EXPECT_EQ(countText(), QStringLiteral("页，共 4 页"));

  // Cancelled in the dialog: nothing printed, nothing said.
  QFile::remove(pdf);
  report::set_print_question([](QPrinter&, QWidget*) { return false; });
  click(PrintTool::Print);
  EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintViewerTest, TheRealPrintDialogOpensModallyAndItsCancelPrintsNothing) {
  open(2);
  test_support::ModalScript modal;
  // No print question is set in this test, so the click opens Qt's own dialog and returns once the
  // script has rejected it.
  modal.on<QPrintDialog>([](QPrintDialog* d) {
    EXPECT_TRUE(d->testOption(QAbstractPrintDialog::PrintCurrentPage));
    // Pages not yet laid out to the end: the range has no end of the dialog's own (9,999).
    EXPECT_EQ(d->maxPage(), 999999);
    d->reject();
  });
  click(PrintTool::Print);
  EXPECT_EQ(modal.kinds_shown(), QStringList{QStringLiteral("QPrintDialog")});
  // Lays out the rest, after which the dialog can be given the true last page, 2.
  viewer_.lastPage();
  modal.on<QPrintDialog>([](QPrintDialog* d) {
    EXPECT_EQ(d->maxPage(), 2);  // every page known
    d->reject();
  });
  click(PrintTool::Print);
  // Proves that the second dialog did open; its check sits in the handler and would otherwise be
  // skipped without a sound.
  EXPECT_EQ(modal.pending(), 0u);
}

TEST_F(PrintViewerTest, PdfButtonWritesEveryPageUnderTheChosenName) {
  Questions restore;
  QTemporaryDir dir;
  FakePageSource* s = open(6);
  test_support::ScriptedFileDialogs files;
  // Chosen without an extension; the file is expected further down with .pdf added.
  files.save(dir.filePath(QStringLiteral("清单")));
  click(PrintTool::Pdf);
  // The name suggested to the user is the report's title.
  EXPECT_EQ(files.last().request.start, QStringLiteral("资产清单.pdf"));
  const QString pdf = dir.filePath(QStringLiteral("清单.pdf"));
  EXPECT_EQ(test_support::pdf_page_count(pdf), 6);
  EXPECT_TRUE(s->complete());
  // Writing all six pages must not move the reader away from the page on screen.
  EXPECT_EQ(viewer_.currentPage(), 0);

  files.cancel();
  click(PrintTool::Pdf);  // cancelled: no message
}

TEST_F(PrintViewerTest, FailuresAreToldWithTheirReason) {
  Questions restore;
  open(2);
  test_support::ScriptedFileDialogs files;
  // The folder does not exist, so the write fails; the message has to name the path and carry the
  // error icon.
  files.save(QStringLiteral("/no/such/folder/x.pdf"));
  test_support::ScriptedPrompts prompts;
  click(PrintTool::Pdf);
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("/no/such/folder/x.pdf")));
  EXPECT_EQ(prompts.last().icon, ui::Icon::Error);
}

TEST_F(PrintViewerTest, PageSetupWritesThePaperIntoTheReportAndLaysOutAgain) {
  Questions restore;
  open(10);
  // Index 3 is the fourth page, so a fresh lay-out that returns to it needs four pages.
  viewer_.goToPage(3);
  ASSERT_EQ(made_, 1);
  report::set_page_setup_question([](QPrinter& printer, QWidget*) {
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageSize(QPageSize(QPageSize::A3));
    return true;
  });
  click(PrintTool::PageSetup);
  EXPECT_EQ(made_, 2);
  EXPECT_EQ(report_.page.orientation, report::Orientation::Landscape);
  // The report keeps the paper's upright size and its orientation apart: A3 turned to landscape is
  // still stored as 29.7 by 42.0.
  EXPECT_NEAR(report_.page.paper_width, 29.7, 0.01);
  EXPECT_NEAR(report_.page.paper_height, 42.0, 0.01);
  EXPECT_EQ(viewer_.currentPage(), 3);  // the same page of the new lay-out
  // Read through `source_`, since the factory has run again and the source from open() has been
  // replaced.
  EXPECT_EQ(source_->pagesLaidOut(), 4);

  report::set_page_setup_question([](QPrinter&, QWidget*) { return false; });
  click(PrintTool::PageSetup);
  EXPECT_EQ(made_, 2);  // cancelled: nothing laid out again
}

TEST_F(PrintViewerTest, ExportWritesTheRecordsShown) {
  Questions restore;
  QTemporaryDir dir;
  open(1);
  const QString file = dir.filePath(QStringLiteral("资产.xlsx"));
  test_support::ScriptedFileDialogs files;
  files.save(file);
  test_support::ScriptedPrompts prompts;
  click(PrintTool::Export);
  EXPECT_TRUE(QFile::exists(file));
  // Comparing the whole list also shows that the success message was the one prompt raised.
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("报表已导出到文件：") + file});
}

TEST_F(PrintViewerTest, ToolBarHoldsTheToolsAskedInTheirOrder) {
  open(3);
  // Changes the bar while the viewer runs, so the new page box must be filled in at once, without
  // waiting for a move.
  viewer_.setTools({PrintTool::Print, PrintTool::Export, PrintTool::Separator, PrintTool::First,
                    PrintTool::Previous, PrintTool::PageNumber, PrintTool::Next, PrintTool::Last});
  QStringList names;
  // Writes the bar down as text: a separator becomes a stroke, a widget that is not a tool button
  // becomes "box", and a button gives its caption.
  for (QAction* a : viewer_.toolBar()->actions()) {
    if (a->isSeparator())
      names << QStringLiteral("|");
    else if (QWidget* w = viewer_.toolBar()->widgetForAction(a);
             w && !qobject_cast<QToolButton*>(w))
      names << QStringLiteral("box");
    else
      names << a->text();
  }
  EXPECT_EQ(names, (QStringList{"打印", "导出", "|", "首页", "上页", "box", "下页", "末页"}));
  // The zoom box was not among the tools asked for, so it must no longer be found.
  EXPECT_EQ(ui::control<QComboBox>(&viewer_, report::kZoomBox), nullptr);
  EXPECT_EQ(pageBox()->text(), QStringLiteral("1"));
  click(PrintTool::Next);
  EXPECT_EQ(pageBox()->text(), QStringLiteral("2"));
}

TEST_F(PrintViewerTest, StartFailsWithTheSourcesErrorAndAReportWithoutPagesShowsNone) {
  viewer_.setReport(&report_);
  // Fails the way a source does: a null pointer together with a reason, which start() has to hand
  // on unchanged.
  viewer_.setPageSourceFactory([](report::Report&, QString* error) {
    *error = QStringLiteral("no such table: 资产");
    return std::unique_ptr<report::PageSource>();
  });
  QString error;
  EXPECT_FALSE(viewer_.start(&error));
  EXPECT_EQ(error, QStringLiteral("no such table: 资产"));
  EXPECT_FALSE(viewer_.isRunning());

  // Given directly, without the factory. No pages is a valid state: tools are disabled, the page
  // box is empty, and even page 0 cannot be reached.
  viewer_.setPageSource(std::make_unique<FakePageSource>(0));
  QApplication::processEvents();
  EXPECT_FALSE(enabled(PrintTool::Print));
  EXPECT_FALSE(enabled(PrintTool::Next));
  EXPECT_TRUE(pageBox()->text().isEmpty());
  viewer_.lastPage();
  EXPECT_FALSE(viewer_.goToPage(0));
}

TEST(PrintPreviewWindow, OpensModallyWithEveryToolAndClosesByItsButton) {
  report::Report r;
  viewer_test::build_asset_report(r, 2);
  report::PrintPreviewWindow window;
  // Declared outside the factory so that the lay-out can still be checked after the window has
  // closed; the window keeps the source alive until the test ends.
  FakePageSource* source = nullptr;
  window.viewer()->setPageSourceFactory([&](report::Report&, QString*) {
    auto s = std::make_unique<FakePageSource>(3);
    source = s.get();
    return s;
  });
  window.viewer()->setReport(&r);
  ASSERT_TRUE(window.viewer()->start());
  test_support::ModalScript modal;
  modal.on<report::PrintPreviewWindow>([&](report::PrintPreviewWindow* w) {
    QStringList captions;
    // Separators and the boxes have no text, so the list holds the captions of the buttons alone.
    for (QAction* a : w->viewer()->toolBar()->actions())
      if (!a->text().isEmpty()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{"打印", "页面设置", "导出", "PDF", "首页", "上页", "下页",
                                     "末页", "缩小", "放大", "页宽", "整页", "关闭"}));
    QAction* close = w->viewer()->action(PrintTool::Close);
    QTest::mouseClick(w->viewer()->toolBar()->widgetForAction(close), Qt::LeftButton);
  });
  // Returns when the script clicks Close, which counts as accepting the window.
  EXPECT_EQ(ui::open_modal(&window), QDialog::Accepted);
  EXPECT_EQ(source->pagesLaidOut(), 1);
}

}  // namespace
