#pragma once
// PDF output of a report through the same page renderer as the preview and the printer.

#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>

namespace report {

class Report;
class PageSource;
struct PrintNotes;

// Called after each page with the pages written and the page count (-1 while the count is not
// known yet); false cancels.
using PdfProgress = std::function<bool(int done, int total)>;

// Where a page of `page_cm` goes on a sheet `paper`: centred, its proportions kept.
QRectF fittedPage(QSizeF page_cm, const QRectF& paper);
// The paper of a page of `page_cm` (landscape when wider than high), without margins; not
// `exact_size`: a size within a point of a standard paper is that paper (what printers want).
QPageLayout pageLayoutFor(QSizeF page_cm, bool exact_size = true);

// Generates the report and writes every page to `path` (replaced only once it is complete).
// False with *error when the data could not be fetched, the file could not be written or the
// progress callback cancelled (*error empty then). On success *notes tells what the pages could
// not show (figures marked "###", labels without a barcode).
bool exportPdf(Report& report, const QString& path, QString* error = nullptr,
               const PdfProgress& progress = {}, PrintNotes* notes = nullptr);
// Writes the pages of an existing page source, each page as large as its paper, laid out only
// as they are written; text stays text.
bool writePdf(PageSource& pages, const QString& title, const QString& path,
              QString* error = nullptr, const PdfProgress& progress = {},
              PrintNotes* notes = nullptr);

}  // namespace report
