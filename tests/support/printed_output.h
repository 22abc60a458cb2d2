#pragma once
// Reading printed output back as a reader would: barcodes through zbarimg, PDF files through
// pdfinfo, pdftotext, pdfimages and pdftoppm (poppler-utils, zbar-tools).

#include <QImage>
#include <QString>
#include <QStringList>

namespace test_support {

// Every symbol zbarimg finds in the image, in its order; empty when none (or no zbarimg).
QStringList decode_barcodes(const QImage& image);
// Pages of a PDF file; -1 when pdfinfo cannot read it.
int pdf_page_count(const QString& path);
// The text of a PDF file (pages separated by form feeds), as pdftotext gives it.
QString pdf_text(const QString& path);
// Images placed in a PDF file, as pdfimages -list counts them; -1 when it cannot read the file.
int pdf_image_count(const QString& path);
// The symbols zbarimg finds on one page (from 1) of a PDF file rendered at 300 dpi.
QStringList decode_pdf_barcodes(const QString& path, int page = 1);

}  // namespace test_support
