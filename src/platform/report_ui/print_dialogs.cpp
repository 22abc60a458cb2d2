/*
 * Puts the user's questions and a progress window around printing and PDF output. print_report()
 * turns a report into a page source and goes on to print_page_source(), which sets up the printer,
 * asks, works out the page range, prints and finally tells what could not be shown. save_pdf()
 * does the same for a file. The print and page setup questions can each be replaced by a function
 * kept in a static for the whole program.
 */
#include "platform/report_ui/print_dialogs.h"

#include "platform/report/pdf.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>

#include <memory>

#include "platform/report/page_source.h"
#include "platform/report/report.h"
#include "platform/report_ui/export_dialog.h"
#include "platform/report_ui/printing.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"

namespace report {

namespace {

// A print that could not show everything as asked says so once it is done.
void tell_what_was_left_out(const PrintNotes& notes, const QString& title, QWidget* parent) {
  const QString notice = print_notice(notes);
  if (!notice.isEmpty())
    ui::message_box(notice, ui::Buttons::Ok, ui::Icon::Warning, title, parent);
}

// Returned by reference so that set_print_question() can assign to it. While it is empty,
// ask_print() opens Qt's dialog.
PrinterQuestion& print_question() {
  static PrinterQuestion q;
  return q;
}

PrinterQuestion& page_setup_question() {
  static PrinterQuestion q;
  return q;
}

// A progress window that shows only when the work takes a while; cancelling stops it.
class Progress {
 public:
  Progress(QWidget* parent, const QString& title, const QString& label) {
    // Without an application no widget can be made; dialog_ stays null and the callback lets the
    // work run on.
    if (!QApplication::instance()) return;
    dialog_ = std::make_unique<QProgressDialog>(label, QStringLiteral("取消"), 0, 0, parent);
    dialog_->setWindowTitle(title);
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(800);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    label_ = label;
  }
  // The callback captures this, so the Progress object must outlive the work it is handed to.
  PageProgress callback() {
    return [this](int done, int total) {
      if (!dialog_) return true;
      // A total of 0 or less means the count is not known: maximum 0 gives a busy bar and only the
      // label counts pages. With a known total the value is held to it, so page 5 of 3 sets 3
      // while the label says 5.
      dialog_->setMaximum(total > 0 ? total : 0);
      dialog_->setValue(total > 0 ? std::min(done, total) : done);
      dialog_->setLabelText(QStringLiteral("%1 第 %2 页").arg(label_).arg(done));
      QApplication::processEvents();
      return !dialog_->wasCanceled();
    };
  }

 private:
  std::unique_ptr<QProgressDialog> dialog_;
  QString label_;
};

}  // namespace

void set_print_question(PrinterQuestion q) {
  print_question() = std::move(q);
}
void set_page_setup_question(PrinterQuestion q) {
  page_setup_question() = std::move(q);
}

bool ask_print(QPrinter& printer, QWidget* parent, int max_page) {
  // A set question replaces the dialog entirely; max_page is not passed to it.
  if (print_question()) return print_question()(printer, parent);
  QPrintDialog dialog(&printer, parent);
  if (max_page > 0) dialog.setMinMax(1, max_page);
  dialog.setWindowTitle(QStringLiteral("打印"));
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                    QAbstractPrintDialog::PrintCollateCopies |
                    QAbstractPrintDialog::PrintCurrentPage);
  return ui::open_modal(&dialog) == QDialog::Accepted;
}

bool ask_page_setup(QPrinter& printer, QWidget* parent) {
  if (page_setup_question()) return page_setup_question()(printer, parent);
  QPageSetupDialog dialog(&printer, parent);
  dialog.setWindowTitle(QStringLiteral("页面设置"));
  return ui::open_modal(&dialog) == QDialog::Accepted;
}

bool print_page_source(PageSource& source, const Report* settings, bool show_dialog,
                       int current_page, QWidget* parent, QString* error) {
  if (error) error->clear();
  QPrinter printer(QPrinter::HighResolution);
  if (settings) {
    template_to_printer(*settings, printer);
    printer.setDocName(settings->title);
  } else if (source.ensurePage(0)) {
    // With no report to ask, the paper is taken from the first page. The shorter side becomes the
    // width and the turn goes into the orientation: 29.7 by 21.0 cm gives 21.0 by 29.7, Landscape.
    // Equal sides count as Portrait. If there is no first page, the printer keeps its defaults.
    Page page;
    const QSizeF size = source.pageSizeCm(0);
    page.paper_width = std::min(size.width(), size.height());
    page.paper_height = std::max(size.width(), size.height());
    page.orientation =
        size.width() > size.height() ? Orientation::Landscape : Orientation::Portrait;
    page_to_printer(page, printer);
  }
  if (show_dialog) {
    // A report not yet laid out to its end may have more pages than the dialog's own 9,999.
    const int max_page = source.complete() ? std::max(1, source.pageCount()) : 999999;
    if (!ask_print(printer, parent, max_page)) return false;
  }
  // Without any printer Qt falls back to a PDF printer with no file: nothing would come out.
  if (printer.outputFileName().isEmpty() && QPrinterInfo::availablePrinterNames().isEmpty()) {
    if (error) *error = QStringLiteral("没有安装打印机");
    return false;
  }
  PageRange range;
  switch (printer.printRange()) {
    case QPrinter::PageRange:
      // Qt counts pages from 1 and PageRange from 0, both ends included: pages 2 to 5 become 1 to
      // 4. current_page already counts from 0 and is used unchanged.
      range = {printer.fromPage() - 1, printer.toPage() - 1};
      break;
    case QPrinter::CurrentPage:
      range = {current_page, current_page};
      break;
    default:
      break;
  }
  Progress progress(parent, QStringLiteral("打印"), QStringLiteral("正在打印"));
  if (!print_pages(source, printer, range, progress.callback(), error)) return false;
  // Asks for the notes of the printed range, so the message does not speak of pages outside it.
  tell_what_was_left_out(source.notes(range.from, range.to), QStringLiteral("打印"), parent);
  return true;
}

bool print_report(Report& report, bool show_dialog, QWidget* parent, QString* error) {
  std::unique_ptr<PageSource> source = makePageSource(report, error);
  if (!source) return false;
  // The report is passed as settings too, so paper and document name come from it. No page is on
  // view here, so the dialog's current page means the first one.
  return print_page_source(*source, &report, show_dialog, 0, parent, error);
}

bool save_pdf(PageSource& source, const QString& title, const QString& start_name, QWidget* parent,
              QString* error) {
  if (error) error->clear();
  QString path = choose_save_file(parent, QStringLiteral("保存为PDF文件"), start_name,
                                  QStringLiteral("PDF文件(*.pdf)"));
  if (path.isEmpty()) return false;
  // The name gets the ending only if it lacks it in upper or lower case: "a" becomes "a.pdf",
  // "A.PDF" stays, "a.txt" becomes "a.txt.pdf".
  if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
  Progress progress(parent, QStringLiteral("保存为PDF文件"), QStringLiteral("正在输出"));
  PrintNotes notes;
  if (!writePdf(source, title, path, error, progress.callback(), &notes)) return false;
  tell_what_was_left_out(notes, QStringLiteral("保存为PDF文件"), parent);
  return true;
}

}  // namespace report
