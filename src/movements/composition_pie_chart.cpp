/*
 * Paints a pie with a heading and a legend from a vector of slices. The data comes in through a
 * cursor: set_slice_count sizes the vector, select_slice picks an entry, and the label, value and
 * colour setters then write to that entry, or to nothing when none is selected. The setters that
 * change what is drawn call update(), which only queues a repaint, so filling many slices in a row
 * ends in one paint. paintEvent divides the widget and leaves the two halves to paint_pie and
 * paint_legend.
 */
#include "movements/composition_pie_chart.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "platform/text/values.h"

// The order is the reverse of the usual RRGGBB: 33023 is 255 + 128 * 256, so it gives red 255,
// green 128, blue 0. Bits above the 24th are dropped.
QColor windows_rgb_colour(qint64 value) {
  return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

CompositionPieChart::CompositionPieChart(QWidget* parent) : QWidget(parent) {
  // paintEvent draws no background of its own, so the white comes from Qt filling the widget with
  // the Window colour first.
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
}

void CompositionPieChart::set_caption(const QString& caption) {
  caption_ = caption;
  update();
}

void CompositionPieChart::set_slice_count(int count) {
  // A negative count becomes 0; cast to size_t unclamped it would ask for an enormous vector.
  slices_.resize(size_t(std::max(count, 0)));
  // Keeps selected_ either -1 or a valid index, which selected() relies on: with slice 4 selected,
  // shrinking to 3 slices clears the selection.
  if (selected_ >= slice_count()) selected_ = -1;
  update();
}

void CompositionPieChart::select_slice(int index) {
  // No update() here, since the selection is not drawn.
  selected_ = index >= 0 && index < slice_count() ? index : -1;
}

// The pointer goes into the vector and dies with the next resize, so use it at once and do not
// keep it.
CompositionPieChart::Slice* CompositionPieChart::selected() {
  return selected_ < 0 ? nullptr : &slices_[size_t(selected_)];
}

void CompositionPieChart::set_slice_label(const QString& label) {
  if (Slice* s = selected()) s->label = label;
  update();
}

void CompositionPieChart::set_slice_value(double value) {
  if (Slice* s = selected()) s->value = value;
  update();
}

void CompositionPieChart::set_slice_colour(const QColor& colour) {
  if (Slice* s = selected()) s->colour = colour;
  update();
}

void CompositionPieChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF all = QRectF(rect()).adjusted(8, 6, -8, -6);
  QFont big = font();
  big.setPointSizeF(font().pointSizeF() * 1.4);
  big.setBold(true);
  p.setFont(big);
  const qreal caption_height = QFontMetricsF(big).height() * 1.3;
  p.drawText(QRectF(all.left(), all.top(), all.width(), caption_height), Qt::AlignCenter, caption_);
  p.setFont(font());
  const qreal title_height = QFontMetricsF(font()).height() * 1.4;
  p.drawText(QRectF(all.left(), all.top() + caption_height, all.width(), title_height),
             Qt::AlignCenter,
             QString::fromUtf8(kTitle) + QStringLiteral("（单位：") + QString::fromUtf8(kUnit) +
                 QStringLiteral("）"));
  const QRectF body = all.adjusted(0, caption_height + title_height, 0, 0);
  // Many groups take a wider legend of several columns.
  const qreal legend_width = body.width() * (slice_count() > 24 ? 0.55 : 0.4);
  // The pie gets what the legend leaves: of a body 500 wide, 10 slices give 300 to the pie and 200
  // to the legend, 25 slices give 225 and 275.
  paint_pie(p, body.adjusted(0, 0, -legend_width, 0));
  paint_legend(p, QRectF(body.right() - legend_width, body.top(), legend_width, body.height()));
}

void CompositionPieChart::paint_pie(QPainter& p, const QRectF& area) const {
  double total = 0;
  // Negative values add nothing to the total, and the drawing loop skips them as well.
  for (const Slice& s : slices_) total += std::max(s.value, 0.0);
  const qreal side = std::max(std::min(area.width(), area.height()) - 16, 0.0);
  const QRectF pie(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
  p.setPen(QPen(Qt::darkGray, 1));
  // With nothing positive to share out, an empty circle is drawn, which also avoids dividing by
  // zero below.
  if (total <= 0 || side <= 0) {
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(pie);
    return;
  }
  // Angles in sixteenths of a degree, from twelve o'clock clockwise; the last slice closes the
  // circle so that rounding leaves no gap.
  const int full = 360 * 16;
  int start = 90 * 16, used = 0;
  int last = -1;
  // The slice that closes the circle must be the last one with a positive value; a trailing zero
  // slice is skipped and could not close it.
  for (int i = 0; i < slice_count(); ++i)
    if (slices_[size_t(i)].value > 0) last = i;
  for (int i = 0; i <= last; ++i) {
    const Slice& s = slices_[size_t(i)];
    if (s.value <= 0) continue;
    // Seven equal slices each come to 822.86 units, rounded to 823; six of them use 4938 and the
    // last takes the remaining 822.
    const int span = i == last ? full - used : int(std::lround(s.value / total * full));
    p.setBrush(s.colour);
    // Qt counts angles counter-clockwise from three o'clock, hence the start at 90 degrees and the
    // negative span.
    p.drawPie(pie, start, -span);
    start -= span;
    used += span;
  }
}

// One column of labels with their values while they fit at a readable size; more groups go
// into further columns of labels alone (the grid has the values).
void CompositionPieChart::paint_legend(QPainter& p, const QRectF& area) const {
  // Without slices the column count would be 0 and the column width would divide by it.
  if (slices_.empty() || area.height() <= 0) return;
  QFont f = font();
  f.setPixelSize(std::max(QFontInfo(font()).pixelSize() - 1, 11));
  p.setFont(f);
  const QFontMetricsF fm(f);
  const qreal row = fm.height() * 1.25;
  const int per_column = std::max(1, int(area.height() / row));
  // Rounds up: 25 slices at 10 per column need 3 columns.
  const int columns = (slice_count() + per_column - 1) / per_column;
  const qreal column_width = area.width() / columns;
  const qreal box = fm.height() * 0.7;
  const int rows_used = std::min(per_column, slice_count());
  const qreal top = area.top() + std::max(0.0, (area.height() - row * rows_used) / 2);
  for (int i = 0; i < slice_count(); ++i) {
    const Slice& s = slices_[size_t(i)];
    // Fills column by column: at 10 per column, slice 12 lands in column 1, row 2. Slices without
    // a positive value are listed too, although the pie has no sector for them.
    const qreal x = area.left() + column_width * (i / per_column);
    const qreal y = top + row * (i % per_column);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(s.colour);
    p.drawRect(QRectF(x, y + (row - box) / 2, box, box));
    p.setPen(palette().color(QPalette::WindowText));
    QString text = s.label;
    if (columns == 1)
      text += QStringLiteral("：") + text::number_text(s.value) + QString::fromUtf8(kUnit);
    const QRectF line(x + box + 4, y, column_width - box - 8, row);
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(text, Qt::ElideRight, line.width()));
  }
}
