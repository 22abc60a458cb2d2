/*
 * Works out where each one-line text is drawn and in which font, leaving the input box and font
 * untouched. Each text is measured first; one that is too wide is widened, and if that would cross
 * another text it is shrunk and measured again. Neighbours are judged by their original box and
 * font, so the outcome does not depend on list order.
 */
#include "platform/report_ui/band_text_fit.h"

#include <QFontMetrics>

#include <algorithm>

namespace report {

namespace {

int text_width(const QFont& font, const QString& text) {
  return QFontMetrics(font).horizontalAdvance(text) + 1;
}

// The part of its box a text covers as aligned there (not grown).
QRect ink(const BandText& t) {
  // Capped at the box, so a text that is itself too wide counts only up to its own edges.
  const int w = std::min(text_width(t.font, t.text), t.box.width());
  QRect r = t.box;
  if (t.align & Qt::AlignRight)
    r.setLeft(r.right() - w + 1);
  else if (t.align & Qt::AlignHCenter)
    r = QRect(r.left() + (r.width() - w) / 2, r.top(), w, r.height());
  else
    r.setWidth(w);
  return r;
}

QRect grown(const BandText& t, int need, const QRect& area) {
  QRect r = t.box;
  if (need <= r.width()) return r;
  const int extra = need - r.width();
  if (t.align & Qt::AlignRight)
    r.setLeft(r.left() - extra);
  else if (t.align & Qt::AlignHCenter)
    r.adjust(-extra / 2, 0, extra - extra / 2, 0);
  else
    r.setRight(r.right() + extra);
  if (r.left() < area.left()) r.moveLeft(area.left());
  if (r.right() > area.right()) r.moveRight(area.right());
  return r;
}

bool runs_into_another(const std::vector<BandText>& texts, size_t self, const QRect& r) {
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i == self || texts[i].text.isEmpty()) continue;
    if (ink(texts[i]).intersects(r)) return true;
  }
  return false;
}

// The font made smaller, step by step, until the text fits `width` or the floor is reached.
QFont shrunk(const QFont& font, const QString& text, int width) {
  QFont f = font;
  const bool points = font.pointSizeF() > 0;
  const double size = points ? font.pointSizeF() : font.pixelSize();
  // A 10 pt font may go down to 6 pt, an 8 pt one only to 5 pt, as 60 % would be 4.8.
  const double floor = std::max(points ? 5.0 : 7.0, size * 0.6);
  for (double s = size; s >= floor; s -= 0.5) {
    if (points)
      f.setPointSizeF(s);
    else
      f.setPixelSize(int(s));
    if (text_width(f, text) <= width) return f;
  }
  if (points)
    f.setPointSizeF(floor);
  else
    f.setPixelSize(int(floor));
  return f;
}

}  // namespace

void fit_band_texts(std::vector<BandText>& texts, const QRect& area) {
  for (size_t i = 0; i < texts.size(); ++i) {
    BandText& t = texts[i];
    t.rect = t.box;
    t.drawn_font = t.font;
    if (t.wraps || t.text.isEmpty()) continue;
    const int need = text_width(t.font, t.text);
    if (need <= t.box.width()) continue;
    const QRect wide = grown(t, need, area);
    if (!runs_into_another(texts, i, wide)) {
      t.rect = wide;
      continue;
    }
    t.drawn_font = shrunk(t.font, t.text, t.box.width());
    // When the smaller font fits, grown() returns the box unchanged.
    t.rect = grown(t, text_width(t.drawn_font, t.text), area);
  }
}

}  // namespace report
