// Texts of the paged output fitted to their boxes: wrapped, shrunk or marked, never cut
// without a word.

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "platform/report/paged_paint.h"

namespace report::paged {

namespace {

constexpr double K = kUnitsPerCm;
constexpr double kPointsPerCm = 72.0 / 2.54;
// Metrics of the measuring device and of the PDF or printer differ by a hair.
constexpr double kSlack = 0.995;
// What kerning and rounding may change in a width summed from single characters' advances.
constexpr double kSure = 0.97;
constexpr int kMaxNamedBarcodes = 5;
const QString kMark = QStringLiteral("###");

struct Need {
  double width = 0, height = 0, line = 0;
};

Need measure(const QFont& font, double width, int flags, const QString& text, bool wrap) {
  const QFontMetricsF fm(font);
  Need n;
  n.line = fm.height();
  if (!wrap && !text.contains(QLatin1Char('\n'))) {
    n.width = fm.horizontalAdvance(text);
    n.height = n.line;
    return n;
  }
  const QRectF r = fm.boundingRect(QRectF(0, 0, wrap ? width : 1e9, 1e9), flags, text);
  n.width = r.width();
  n.height = r.height();
  return n;
}

bool fits(const Need& n, const QRectF& rect) {
  // A single line may be taller than a low box (its leading stays unseen); more lines may not.
  const double height = n.height > n.line * 1.5 ? n.height : n.line * 0.8;
  return n.width <= rect.width() * kSlack && height <= rect.height() + 1e-6;
}

}  // namespace

double min_font_points(double points) {
  return std::min(points, std::max(5.0, points * 0.6));
}

bool is_figure(const QString& text) {
  static const QRegularExpression figure(
      QStringLiteral("^\\s*[-+(]?\\s*[¥$€]?\\s*[-+]?[0-9][0-9,]*(\\.[0-9]+)?\\s*[%)]?\\s*$"));
  return !text.isEmpty() && figure.match(text).hasMatch();
}

namespace {

// The largest pixel size from `floor` below the font's own at which the text fits; -1 when none.
// *need is left measured at the last size tried.
int largest_fitting(const QFont& font, const QRectF& rect, int flags, const QString& text,
                    bool wrap, int floor, Need* need) {
  const int size = std::max(1, font.pixelSize());
  QFont f = font;
  auto fits_at = [&](int px) {
    f.setPixelSize(px);
    *need = measure(f, rect.width(), flags, text, wrap);
    return fits(*need, rect);
  };
  // Widths scale with the size: start from the proportional guess, then search below it.
  int hi = size - 1, lo = floor, best = -1;
  if (!wrap && need->width > 0)
    hi = std::clamp(int(size * rect.width() * kSlack / need->width), floor, size - 1);
  while (lo <= hi) {
    const int mid = (lo + hi + 1) / 2;
    if (fits_at(mid)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

}  // namespace

bool Painter::drawQuickly(QPainter& p, FontInfo& info, const QColor& pen, const QRectF& rect,
                          HAlign h, VAlign v, bool wrap, const QString& text, int floor,
                          DrawnText& d) {
  // Most texts are well inside their box: the sum of their characters' advances says so
  // without laying them out (kerning takes off a little at most), and a line too long is
  // shrunk by the same sum, widths scaling with the size.
  if (text.contains(QLatin1Char('\n')) || info.line * 0.8 > rect.height() + 1e-6) return false;
  const double room = rect.width() * kSlack * kSure;
  const double w = info.advance(text);
  if (wrap) {
    if (w > room) return false;
    use(p, info, pen);
    p.drawText(rect, align_flags(h, v, true), text);
    return true;
  }
  const int size = std::max(1, info.font.pixelSize());
  const int px = w <= room ? size : int(size * room / w);
  if (px < floor) return false;
  if (px == size) {
    use(p, info, pen);
  } else {
    QFont f = info.font;
    f.setPixelSize(px);
    if (p.pen().color() != pen) p.setPen(pen);
    p.setFont(f);
    forgetPainterState();
    d.shrunk = true;
    d.points = px / K * kPointsPerCm;
  }
  // Placed here from the summed width: a single line needs no text layout of Qt's.
  const double scale = double(px) / size;
  const double width = w * scale, ascent = info.ascent * scale, descent = info.descent * scale;
  const double x = h == HAlign::Left     ? rect.left()
                   : h == HAlign::Center ? rect.center().x() - width / 2
                                         : rect.right() - width;
  const double y = v == VAlign::Top      ? rect.top() + ascent
                   : v == VAlign::Bottom ? rect.bottom() - descent
                                         : rect.center().y() - (ascent + descent) / 2 + ascent;
  p.drawText(QPointF(x, y), text);
  return true;
}

void Painter::drawFitted(QPainter& p, FontInfo& info, const QColor& pen, const QRectF& rect,
                         HAlign h, VAlign v, bool wrap, const QString& text) {
  if (text.isEmpty() || rect.width() <= 0) return;
  const bool figure = is_figure(text);
  wrap = wrap && !figure;
  const int flags = align_flags(h, v, wrap);
  const QFont& font = info.font;
  const int size = std::max(1, font.pixelSize());
  DrawnText d;
  d.text = d.shown = text;
  d.box = QRectF(rect.x() / K, rect.y() / K, rect.width() / K, rect.height() / K);
  d.points = size / K * kPointsPerCm;
  const int floor = std::max(1, int(std::ceil(min_font_points(d.points) / kPointsPerCm * K)));
  if (drawQuickly(p, info, pen, rect, h, v, wrap, text, floor, d)) {
    if (drawn_) drawn_->push_back(std::move(d));
    return;
  }
  QFont drawn = font;
  Need need = measure(font, rect.width(), flags, text, wrap);
  if (!fits(need, rect)) {
    const int best = largest_fitting(font, rect, flags, text, wrap, floor, &need);
    if (best > 0) {
      drawn.setPixelSize(best);
      d.shrunk = true;
    } else if (figure) {
      d.marked = true;
      d.shown = kMark;
    } else {
      drawn.setPixelSize(floor);
      d.shrunk = floor < size;
      d.clipped = true;
    }
    if (!d.marked) need = measure(drawn, rect.width(), flags, text, wrap);
  }
  d.points = drawn.pixelSize() / K * kPointsPerCm;
  d.wrapped = wrap && need.height > need.line * 1.5;
  if (drawn.pixelSize() == size) {
    use(p, info, pen);
  } else {
    if (p.pen().color() != pen) p.setPen(pen);
    p.setFont(drawn);
    forgetPainterState();
  }
  if (d.clipped) {
    p.save();
    p.setClipRect(rect, Qt::IntersectClip);
    p.drawText(rect, flags, d.shown);
    p.restore();
    forgetPainterState();
  } else {
    p.drawText(rect, flags, d.shown);
  }
  if (notes_) {
    if (d.marked) ++notes_->marked_cells;
    if (d.clipped) ++notes_->clipped_texts;
  }
  if (drawn_) drawn_->push_back(std::move(d));
}

void Painter::noteMissingBarcode(const QString& data) {
  if (!notes_) return;
  ++notes_->labels_without_barcode;
  if (notes_->first_without_barcode.size() < kMaxNamedBarcodes)
    notes_->first_without_barcode << data;
}

double Painter::rowHeight(int record) {
  const DetailGrid& g = *report_.grid();
  double h = g.content_row_height;
  const double pad = kTextPadding * K;
  for (int i = 0; i < g.columnCount(); ++i) {
    const Column& c = *g.columnAt(i);
    if (!c.visible || !c.content.word_wrap || c.content.free_cell || c.width <= 2 * kTextPadding)
      continue;
    const QString text = report_.displayText(record, i);
    if (text.isEmpty() || is_figure(text)) continue;
    FontInfo& info = fontInfo(c.content.font, report_);
    const double width = c.width * K - 2 * pad;
    // Most cells hold one short line: no layout needed for them.
    if (!text.contains(QLatin1Char('\n')) && info.advance(text) <= width * kSlack * kSure)
      continue;
    const Need n =
        measure(info.font, width, align_flags(c.content.h_align, VAlign::Top, true), text, true);
    h = std::max(h, n.height / K + 2 * kTextPadding);
  }
  return h;
}

}  // namespace report::paged

namespace report {

QString print_notice(const PrintNotes& n) {
  QStringList parts;
  if (n.marked_cells > 0)
    parts << QStringLiteral("%1 个数字单元格太窄，缩小后仍放不下，印为“###”").arg(n.marked_cells);
  if (n.clipped_texts > 0)
    parts << QStringLiteral("%1 处文字缩小后仍放不下，只印出一部分").arg(n.clipped_texts);
  if (n.labels_without_barcode > 0) {
    QString t = QStringLiteral("%1 张标签没有印出条码（编号不能编成条码或太长）")
                    .arg(n.labels_without_barcode);
    if (!n.first_without_barcode.isEmpty())
      t += QStringLiteral("：") + n.first_without_barcode.join(QStringLiteral("、")) +
           (n.labels_without_barcode > n.first_without_barcode.size() ? QStringLiteral(" 等")
                                                                      : QString());
    parts << t;
  }
  return parts.join(QStringLiteral("；"));
}

}  // namespace report
