#pragma once
// Barcode symbols drawn as vectors with QPainter, for barcode boxes on screen, paper and PDF.

#include <QColor>
#include <QFont>
#include <QByteArray>
#include <QRectF>
#include <QString>

#include <memory>

class QPainter;

namespace report {

struct BarcodeStyle {
  // "Code128" (also when empty), "Code39", "Code93", "EAN13", "QRCode" (or "QR"), "DataMatrix",
  // "PDF417", "MaxiCode"; Latin letters without regard to case.
  QString type = QStringLiteral("Code128");
  bool show_text = true;    // human-readable text under a linear symbol
  double module_width = 0;  // in device units; 0: as wide as the rectangle allows
  // Linear symbols, in device units: the module is at most max_module_width (0: no limit) and
  // leaves quiet_zone_modules of white each side inside the rectangle; when it would be
  // narrower than min_module_width (0: no limit) nothing is painted and the call fails.
  double max_module_width = 0;
  double min_module_width = 0;
  int quiet_zone_modules = 0;
  int qr_error_level = 0;   // 0: the symbology's default; 1..4: L, M, Q, H
  QColor color = Qt::black;
  QFont font;  // of the human-readable text (its pixel size is taken as given)
};

// What the encoder is handed for `data`: its symbology number, the ECI the data is marked with
// (26 for UTF-8; 0: none) and the bytes. Null symbology for an unknown type.
struct BarcodeInput {
  int symbology = 0;
  int eci = 0;
  QByteArray bytes;
};
BarcodeInput barcode_input(const QString& data, const BarcodeStyle& style);

// Paints `data` as a symbol that fits `rect` (device coordinates), centred. False with *error
// when the type is unknown or the data cannot be encoded in that symbology (nothing is painted
// then; Code 39 refuses lower case rather than scanning as capitals). Empty data paints nothing.
bool paintBarcode(QPainter& painter, const QRectF& rect, const QString& data,
                  const BarcodeStyle& style, QString* error);

// Symbols encoded once and painted as often as asked: labels repeat their numbers (copies, a
// sheet per department). Paints as paintBarcode does.
class BarcodeCache {
 public:
  BarcodeCache();
  ~BarcodeCache();
  BarcodeCache(const BarcodeCache&) = delete;
  BarcodeCache& operator=(const BarcodeCache&) = delete;
  bool paint(QPainter& painter, const QRectF& rect, const QString& data, const BarcodeStyle& style,
             QString* error);

 private:
  struct Entries;
  std::unique_ptr<Entries> entries_;
};

}  // namespace report
