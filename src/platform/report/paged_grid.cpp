// Grid rows, cells and sub-reports of the paged output.

#include <QPainter>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

#include "platform/report/paged_paint.h"

namespace report::paged {

namespace {

constexpr double K = kUnitsPerCm;
constexpr double kThinLine = 0.02;

QRectF cm(double x, double y, double w, double h) {
  return QRectF(x * K, y * K, w * K, h * K);
}

// The key of a record over some fields, for matching sub-report records to their parent.
QString link_key(const RecordSet& rs, int record, const std::vector<int>& fields) {
  // Each value ends with a separator, so "ab","c" and "a","bc" give different keys, and case
  // folding lets "A1" match "a1". A field that was not found adds just its separator.
  QString key;
  for (int f : fields) {
    if (f >= 0) key += rs.text(record, f).toCaseFolded();
    key += QChar(0x1F);
  }
  return key;
}

}  // namespace

// Paints background, text, boxes and border in this order, so that the border lies over the rest.
// The padding is at most a quarter of the width, which leaves a narrow cell at least half of it
// for text. Titles pass record -1.
void Painter::paintCell(QPainter& p, Report& r, const Cell& cell, const QRectF& rect,
                        const QString& text, int record) {
  if (cell.back_color.isValid()) p.fillRect(rect, cell.back_color);
  if (!text.isEmpty()) {
    const double pad = std::min(kTextPadding * K, rect.width() / 4);
    drawFitted(p, fontInfo(cell.font, r), cell.fore_color.isValid() ? cell.fore_color : Qt::black,
               rect.adjusted(pad, 0, -pad, 0), cell.h_align, cell.v_align, cell.word_wrap, text);
  }
  if (!cell.boxes.empty()) {
    // Boxes in a cell are placed relative to the cell, through a band made from its rectangle in
    // centimetres; its range is this one record.
    const Band b{BandKind::Section, nullptr,        record,           record,           record,
                 rect.left() / K,   rect.top() / K, rect.width() / K, rect.height() / K};
    Context ctx;
    ctx.record = ctx.first = ctx.last = record;
    for (const auto& box : cell.boxes)
      if (box->visible) paintBox(p, *box, boxRect(*box, b), ctx);
  }
  if (cell.border_sides) {
    QPen pen(cell.border_color.isValid() ? cell.border_color : QColor(Qt::black),
             (cell.border_width > 0 ? cell.border_width : kThinLine) * K,
             pen_style(cell.border_style), Qt::FlatCap);
    p.setPen(pen);
    if (cell.border_sides & kBorderLeft) p.drawLine(rect.topLeft(), rect.bottomLeft());
    if (cell.border_sides & kBorderTop) p.drawLine(rect.topLeft(), rect.topRight());
    if (cell.border_sides & kBorderRight) p.drawLine(rect.topRight(), rect.bottomRight());
    if (cell.border_sides & kBorderBottom) p.drawLine(rect.bottomLeft(), rect.bottomRight());
  }
}

// Draws the visible columns from left to right, then the rules. In a band 10 cm wide from x = 0,
// three columns of 4 cm give the edges 0, 4, 8 and 12: the last one lies past the band and gets no
// line, and the row rules end at 10.
void Painter::paintGridRow(QPainter& p, Report& r, const Band& b, bool title) {
  const DetailGrid& g = *r.grid();
  const double right = b.x + b.width;
  double x = b.x;
  std::vector<double> edges{x};
  // Texts keep to their cells themselves; only boxes placed in a cell and cell borders (half
  // their width outside the row) need the row's clip.
  bool boxes = false;
  for (const auto& c : g.columns) {
    const Cell& cell = title ? c->title : c->content;
    boxes = boxes || (c->visible && (!cell.boxes.empty() || cell.border_sides));
  }
  if (boxes) {
    p.save();
    // One centimetre wider on the left and right, so the outer half of the side borders stays
    // visible; above and below, the cut is at the row's edge.
    p.setClipRect(cm(b.x, b.y, b.width, b.height).adjusted(-K, 0, K, 0), Qt::IntersectClip);
  }
  for (int i = 0; i < g.columnCount() && x < right; ++i) {
    const Column& c = *g.columnAt(i);
    if (!c.visible) continue;
    const QRectF rect = cm(x, b.y, c.width, b.height);
    if (title)
      paintCell(p, r, c.title, rect, c.title.text, -1);
    else
      paintCell(p, r, c.content, rect, r.displayText(b.record, i), b.record);
    x += c.width;
    edges.push_back(x);
  }
  if (boxes) {
    // restore() brings back the font set before save(), so the remembered font no longer holds.
    p.restore();
    forgetPainterState();
  }
  const double end = std::min(x, right);
  const double top = b.y * K, bottom = (b.y + b.height) * K;
  if (g.show_column_lines) {
    QVarLengthArray<QLineF, 32> lines;
    for (double e : edges)
      if (e <= right) lines.append(QLineF(e * K, top, e * K, bottom));
    p.setPen(QPen(g.column_line_color, kThinLine * K, Qt::SolidLine, Qt::FlatCap));
    p.drawLines(lines.constData(), int(lines.size()));
  }
  if (g.show_row_lines) {
    p.setPen(QPen(g.row_line_color, kThinLine * K, Qt::SolidLine, Qt::FlatCap));
    // A row right under another shares its rule.
    if (std::abs(b.y - last_row_bottom_) > 1e-9)
      p.drawLine(QPointF(b.x * K, top), QPointF(end * K, top));
    p.drawLine(QPointF(b.x * K, bottom), QPointF(end * K, bottom));
  }
  // The next row compares its top with this; paintPage resets it to -1 at the start of a page.
  last_row_bottom_ = b.y + b.height;
}

// One painter per sub-report, kept in sub_painters_ so that its caches serve one parent record
// after another. The notes and the draw report are handed over on each call, as they can differ
// from page to page.
Painter* Painter::subPainter(Report* sub) {
  std::shared_ptr<Painter> sp;
  for (const auto& [rep, painter] : sub_painters_)
    if (rep == sub) sp = painter;
  if (!sp) {
    sp = std::make_shared<Painter>(*sub, run_folder_, print_date_);
    sub_painters_.emplace_back(sub, sp);
  }
  // What the sub-report draws counts for the page it is on.
  sp->setNotes(notes_);
  sp->setDrawReport(drawn_);
  return sp.get();
}

// Finds the sub-report's records for one parent record through an index built once per box, so
// those records must keep their positions afterwards. In "order_no=no;kind" the name before "=" is
// the sub-report's field and the one after it the parent's; a name without "=" stands for both
// sides.
const std::vector<int>& Painter::linkedRecords(const Box& box, int parent_record) {
  const Report& sub = *box.sub_report;
  const RecordSet& rs = *sub.recordSet();
  auto& index = links_[&box];
  if (index.isEmpty()) {
    std::vector<int> child_fields;
    for (const QString& pair : box.link_fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
      child_fields.push_back(rs.fieldIndex(pair.section(QLatin1Char('='), 0, 0).trimmed()));
    for (int i = 0; i < rs.recordCount(); ++i) index[link_key(rs, i, child_fields)].push_back(i);
    // An empty index would be built again on each call. This key cannot match a record's: those
    // are empty or end with 0x1F.
    if (index.isEmpty()) index.insert(QStringLiteral("\x1E"), {});  // built, but no records
  }
  std::vector<int> parent_fields;
  for (const QString& pair : box.link_fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString name = pair.contains(QLatin1Char('=')) ? pair.section(QLatin1Char('='), 1) : pair;
    parent_fields.push_back(report_.recordSet()->fieldIndex(name.trimmed()));
  }
  // Without link fields every record of the sub-report belongs to every parent.
  if (parent_fields.empty()) {
    auto it = index.constFind(QString());
    return it == index.constEnd() ? no_records_ : *it;
  }
  if (parent_record < 0) return no_records_;
  auto it = index.constFind(link_key(*report_.recordSet(), parent_record, parent_fields));
  return it == index.constEnd() ? no_records_ : *it;
}

// The box keeps its height: a row that would start at or below its bottom is dropped, and one that
// crosses the bottom is cut by the clip.
void Painter::paintSubReport(QPainter& p, const Box& box, const QRectF& rect, const Context& ctx) {
  Report* sub = box.sub_report.get();
  if (!sub) return;
  Painter* sp = subPainter(sub);
  const std::vector<int>& records = linkedRecords(box, ctx.record);
  const double x = rect.left() / K, w = rect.width() / K, bottom = rect.bottom() / K;
  double y = rect.top() / K;
  p.save();
  p.setClipRect(rect, Qt::IntersectClip);
  if (const DetailGrid* g = sub->grid()) {
    if (g->title_row_height > 0)
      sp->paintGridRow(
          p, *sub, {BandKind::GridTitle, nullptr, -1, 0, -1, x, y, w, g->title_row_height}, true);
    y += g->title_row_height;
    for (int r : records) {
      if (y >= bottom) break;
      const double h = sp->rowHeight(r);
      sp->paintGridRow(p, *sub, {BandKind::GridRow, nullptr, r, r, r, x, y, w, h}, false);
      y += h;
    }
  } else if (const Section* d = sub->detail_section.get(); d && d->visible) {
    for (int r : records) {
      if (y >= bottom) break;
      const double h = sp->sectionHeight(*d, r);
      Context c;
      c.record = c.first = c.last = r;
      sp->paintSection(p, *d, {BandKind::Section, d, r, r, r, x, y, w, h}, c);
      y += h;
    }
  }
  p.restore();
  forgetPainterState();
}

}  // namespace report::paged
