#include "support/printed_output.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace test_support {

namespace {

QByteArray run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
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

}  // namespace test_support
