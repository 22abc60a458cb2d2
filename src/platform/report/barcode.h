#pragma once
// Barcode symbols drawn as vectors with QPainter, for barcode boxes on screen, paper and PDF.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace report {

struct BarcodeStyle {
  // "Code128" (also when empty), "Code39", "Code93", "EAN13", "QRCode" (or "QR"), "DataMatrix",
  // "PDF417", "MaxiCode"; Latin letters without regard to case.
  QString type = QStringLiteral("Code128");
  bool show_text = true;    // human-readable text under a linear symbol
  double module_width = 0;  // in device units; 0: as wide as the rectangle allows
  int qr_error_level = 0;   // 0: the symbology's default; 1..4: L, M, Q, H
  QColor color = Qt::black;
  QFont font;  // of the human-readable text (its pixel size is taken as given)
};

// Paints `data` as a symbol that fits `rect` (device coordinates), centred. False with *error
// when the type is unknown or the data cannot be encoded in that symbology (nothing is painted
// then; Code 39 refuses lower case rather than scanning as capitals). Empty data paints nothing.
bool paintBarcode(QPainter& painter, const QRectF& rect, const QString& data,
                  const BarcodeStyle& style, QString* error);

}  // namespace report
