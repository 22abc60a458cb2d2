/*
 * Writes report pages into a PDF, each sheet sized from its own page. exportPdf builds a page
 * source from the report and hands it to writePdf, which fetches, places and paints one page at a
 * time and asks the progress callback whether to go on. The output goes through a QSaveFile, so
 * the target path changes only at the final commit.
 */
#include "platform/report/pdf.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>

#include "platform/report/page_source.h"
#include "platform/report/report.h"

namespace report {

namespace {
// Fine enough that lines and text keep their positions to a few hundredths of a millimetre.
constexpr int kPdfResolution = 1200;

}  // namespace

QRectF fittedPage(QSizeF page_cm, const QRectF& paper) {
  // A page without a usable size takes the whole sheet, which also keeps zero out of the divisions
  // below.
  if (page_cm.width() <= 0 || page_cm.height() <= 0) return paper;
  // The smaller ratio lets both sides fit: a 20 x 10 page on 1000 x 1000 paper scales by 50 to
  // 1000 x 500, starting at y = 250.
  const double scale = std::min(paper.width() / page_cm.width(), paper.height() / page_cm.height());
  const QSizeF size(page_cm.width() * scale, page_cm.height() * scale);
  return QRectF(paper.center().x() - size.width() / 2, paper.center().y() - size.height() / 2,
                size.width(), size.height());
}

QPageLayout pageLayoutFor(QSizeF page_cm, bool exact_size) {
  // Paper sizes are known upright; a wide page is that paper turned.
  const bool landscape = page_cm.width() > page_cm.height();
  // Centimetres become millimetres here: a 29.7 x 21 page gives 210 x 297, turned to landscape.
  const QSizeF upright_mm(std::min(page_cm.width(), page_cm.height()) * 10,
                          std::max(page_cm.width(), page_cm.height()) * 10);
  return QPageLayout(QPageSize(upright_mm, QPageSize::Millimeter, QString(),
                               exact_size ? QPageSize::ExactMatch : QPageSize::FuzzyMatch),
                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool writePdf(PageSource& source, const QString& title, const QString& path, QString* error,
              const PdfProgress& progress, PrintNotes* notes) {
  if (error) error->clear();
  // Reset up front, so a failed or cancelled run leaves no notes from an earlier one.
  if (notes) *notes = PrintNotes{};
  if (!source.ensurePage(0)) {
    if (error) *error = QStringLiteral("报表没有可输出的页");
    return false;
  }
  const QString cannot = QStringLiteral("无法写入PDF文件：%1").arg(path);
  // A file of that name stays as it was until the new one is complete.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = cannot;
    return false;
  }
  bool ok = true;
  {
    QPdfWriter pdf(&file);
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("固定资产管理系统"));
    pdf.setResolution(kPdfResolution);
    // Set before the painter begins, because that opens the first page.
    pdf.setPageLayout(pageLayoutFor(source.pageSizeCm(0)));
    QPainter painter;
    if (!painter.begin(&pdf)) {
      if (error) *error = cannot;
      file.cancelWriting();
      return false;
    }
    // Pages are laid out only as they are written, so a long report starts at once.
    for (int index = 0; ok && source.ensurePage(index); ++index) {
      if (index > 0) {
        // A new layout applies from the next page, so it has to precede newPage().
        pdf.setPageLayout(pageLayoutFor(source.pageSizeCm(index)));
        if (!pdf.newPage()) {
          if (error) *error = cannot;
          ok = false;
          break;
        }
      }
      const QRectF paper(0, 0, pdf.width(), pdf.height());
      source.paintPage(index, painter, fittedPage(source.pageSizeCm(index), paper));
      // The last page is reported too, and a refusal there still discards the whole file.
      if (progress && !progress(index + 1, source.complete() ? source.pageCount() : -1)) ok = false;
    }
    painter.end();
  }
  if (!ok) {
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    if (error) *error = cannot + QLatin1Char(' ') + file.errorString();
    return false;
  }
  if (notes) *notes = source.notes();
  return true;
}

bool exportPdf(Report& report, const QString& path, QString* error, const PdfProgress& progress,
               PrintNotes* notes) {
  // writePdf clears *error on entry, so a message set here survives only through the early return.
  auto source = makePageSource(report, error);
  if (!source) return false;
  return writePdf(*source, report.title, path, error, progress, notes);
}

}  // namespace report
