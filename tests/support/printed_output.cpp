/*
 * Runs command-line tools on images and PDF files and parses what they print. run() hands the raw
 * output to the functions below it, and decode_pdf_barcodes renders a page to an image before
 * passing it to decode_barcodes. A tool that cannot be started looks the same to them as one that
 * printed nothing.
 */
#include "support/printed_output.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace test_support {

namespace {

QByteArray run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  // A program that is missing or runs longer than 60 seconds gives empty output.
  if (!p.waitForFinished(60000)) return {};
  return p.readAllStandardOutput();
}

}  // namespace

QStringList decode_barcodes(const QImage& image) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("symbol.png"));
  if (!image.save(file)) return {};
  // --raw: the data only, one symbol a line; the data itself is UTF-8 text here.
  const QString out = QString::fromUtf8(
      run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file}));
  // "A\nB\n" splits into A, B and an empty string; the loop drops such empty tails, so no output
  // gives an empty list.
  QStringList symbols = out.split(QLatin1Char('\n'));
  while (!symbols.isEmpty() && symbols.last().isEmpty()) symbols.removeLast();
  return symbols;
}

int pdf_page_count(const QString& path) {
  const QString out = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {path}));
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
          .match(out);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pdf_text(const QString& path) {
  return QString::fromUtf8(
      run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}));
}

int pdf_image_count(const QString& path) {
  // pdfimages -list: two heading lines, then one line per image placed.
  const QString out = QString::fromUtf8(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}));
  const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // Five lines mean three images and the two headings alone mean 0; fewer than two lines count as
  // unreadable.
  return lines.size() < 2 ? -1 : int(lines.size()) - 2;
}

QStringList decode_pdf_barcodes(const QString& path, int page) {
  QTemporaryDir dir;
  const QString stem = dir.filePath(QStringLiteral("page"));
  // With -singlefile the output is the stem plus .png, without a page number in the name.
  run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                   QStringLiteral("-singlefile"), QStringLiteral("-f"),
                                   QString::number(page), QStringLiteral("-l"),
                                   QString::number(page), path, stem});
  const QImage image(stem + QStringLiteral(".png"));
  return image.isNull() ? QStringList() : decode_barcodes(image);
}

}  // namespace test_support
