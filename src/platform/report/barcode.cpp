#include "platform/report/barcode.h"

namespace report {

bool paintBarcode(QPainter&, const QRectF&, const QString&, const BarcodeStyle&, QString* error) {
  if (error) *error = QStringLiteral("条码输出尚未提供");
  return false;
}

}  // namespace report
