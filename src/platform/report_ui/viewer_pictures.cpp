/*
 * Paints the ticked and unticked boxes with QPainter and keeps each finished pixmap in a static
 * cache, so a repeated request costs one lookup.
 */
#include "platform/report_ui/viewer_pictures.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include "platform/report/report.h"

namespace report {

QPixmap builtin_picture(int index, int size) {
  if (index != kPictureTicked && index != kPictureUnticked) return QPixmap();
  if (size < 7) size = 7;
  // Drawn once per index and size: the viewer asks for it for every visible tick cell.
  static QHash<qint64, QPixmap> cache;
  // Index in the high 32 bits, size in the low 32. The size is already clamped, so requests for 3
  // and 7 share one entry.
  const qint64 key = (qint64(index) << 32) | quint32(size);
  if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;

  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, true);
  // The half-pixel inset keeps the 1-pixel outline inside the pixmap: 0.5 to 12.5 at size 13.
  const QRectF box(0.5, 0.5, size - 1.0, size - 1.0);
  p.setPen(QPen(QColor(64, 64, 64), 1));
  p.setBrush(Qt::white);
  p.drawRect(box);
  if (index == kPictureTicked) {
    QPainterPath tick;
    tick.moveTo(size * 0.22, size * 0.52);
    tick.lineTo(size * 0.42, size * 0.74);
    tick.lineTo(size * 0.80, size * 0.28);
    p.setPen(QPen(Qt::black, qMax(1.5, size / 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
  }
  p.end();
  cache.insert(key, pm);
  return pm;
}

}  // namespace report
