#pragma once
// Reading printed output back as a reader would: barcodes through zbarimg, PDF files through
// pdfinfo and pdftotext (poppler-utils, zbar-tools).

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

}  // namespace test_support
