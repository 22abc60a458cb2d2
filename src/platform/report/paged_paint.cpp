/*
 * Draws laid-out pages and measures bands for the layout, using the same text and font lookups for
 * both. paintPage scales the paper to the target, builds a context (record, range, page) for each
 * band and hands section bands through paintSection and paintBox to the drawing of each kind of
 * box. Fonts, pictures and totals are cached, partly by the address of a template object, so the
 * report must keep its objects and records in place while the painter lives. The font last set is
 * remembered too, so each restore() is followed by forgetPainterState().
 */
#include "platform/report/paged_paint.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/report/barcode.h"
#include "platform/report/summary.h"
#include "platform/text/format.h"

namespace report::paged {

namespace {

constexpr double K = kUnitsPerCm;
// Thin rules (grid lines, borders without a width): 0.2 mm.
constexpr double kThinLine = 0.02;
const QString kCjkFamily = QStringLiteral("WenQuanYi Micro Hei");
// Linear symbols: the widest module that still reads as one bar to a hand scanner, the
// narrowest a common printer still prints apart, and the white each side a reader needs.
constexpr double kMaxModule = 0.05;
constexpr double kMinModule = 0.019;
constexpr int kQuietZoneModules = 10;

QRectF cm(double x, double y, double w, double h) {
  return QRectF(x * K, y * K, w * K, h * K);
}

// Each rule is centred on its edge, so half its width falls outside the rectangle. A width of 0 or
// less gives the thin rule.
void draw_sides(QPainter& p, const QRectF& r, int sides, double width_cm, const QColor& color,
                BorderStyle style) {
  if (!sides) return;
  QPen pen(color.isValid() ? color : QColor(Qt::black), (width_cm > 0 ? width_cm : kThinLine) * K,
           pen_style(style), Qt::FlatCap);
  p.setPen(pen);
  if (sides & kBorderLeft) p.drawLine(r.topLeft(), r.bottomLeft());
  if (sides & kBorderTop) p.drawLine(r.topLeft(), r.topRight());
  if (sides & kBorderRight) p.drawLine(r.topRight(), r.bottomRight());
  if (sides & kBorderBottom) p.drawLine(r.bottomLeft(), r.bottomRight());
}

// The built-in ticked / unticked box, drawn as vectors so it is sharp at any size.
void draw_builtin(QPainter& p, const QRectF& rect, int index) {
  const double side = std::min(rect.width(), rect.height());
  // The largest square that fits, centred: a 3 by 1 rectangle gets a 1 by 1 box in its middle.
  const QRectF box(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
  p.setPen(QPen(QColor(64, 64, 64), side / 13));
  p.setBrush(Qt::white);
  p.drawRect(box);
  if (index != kPictureTicked) return;
  QPainterPath tick;
  tick.moveTo(box.left() + side * 0.22, box.top() + side * 0.52);
  tick.lineTo(box.left() + side * 0.42, box.top() + side * 0.74);
  tick.lineTo(box.left() + side * 0.80, box.top() + side * 0.28);
  p.setPen(QPen(Qt::black, side / 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
}

// The kinds boxText can give a text for; the others neither grow with their content nor count as
// empty.
bool is_text_box(BoxKind k) {
  return k == BoxKind::StaticText || k == BoxKind::Field || k == BoxKind::Parameter ||
         k == BoxKind::Summary || k == BoxKind::PageNumber || k == BoxKind::Date;
}

}  // namespace

Painter::Painter(Report& report, QString run_folder, QDateTime print_date)
    : report_(report), run_folder_(std::move(run_folder)), print_date_(std::move(print_date)) {}

// Looks a font up twice: by the address of the template's font, which builds no string, then by a
// key of name, size and style, so that equal fonts share one entry. The entries lie behind shared
// pointers and do not move when the map grows; use() and font_of_ rely on that.
Painter::FontInfo& Painter::fontInfo(const Font& f, const Report& r) {
  auto known = font_of_.find(&f);
  // The address alone is no proof: the value and the default name are compared too, as the font
  // may have been changed or another report's default may apply.
  if (known != font_of_.end() && known->second.value == f &&
      known->second.default_name == r.font.name)
    return *known->second.info;
  const QString name = f.name.isEmpty() ? r.font.name : f.name;
  const QString key = QStringLiteral("%1|%2|%3%4%5")
                          .arg(name)
                          .arg(f.size)
                          .arg(int(f.bold))
                          .arg(int(f.italic))
                          .arg(int(f.underline));
  std::shared_ptr<FontInfo>& info = fonts_[key];
  if (!info) {
    info = std::make_shared<FontInfo>();
    QFont& q = info->font;
    QStringList families;
    if (!name.isEmpty()) families << name;
    families << kCjkFamily;  // glyphs the named font lacks (every Chinese one, often)
    q.setFamilies(families);
    // Sizes from the template are clamped: a stray 1e9 pt must not overflow the pixel size.
    const double points = std::clamp(f.size, 1.0, 1000.0);
    // In pixels, not points, so that the device's resolution has no say: 10 pt are 10 * 2.54 / 72
    // = 0.353 cm, whatever the painter draws on.
    q.setPixelSize(int(std::lround(points * 2.54 / 72.0 * K)));
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    const QFontMetricsF fm(q);
    info->line = fm.height();
    info->ascent = fm.ascent();
    info->descent = fm.descent();
  }
  font_of_[&f] = {f, r.font.name, info.get()};
  return *info;
}

// Adds up the widths of single characters, each measured once per font. Kerning is thus left out,
// and the metrics object is made only when a new character turns up.
double Painter::FontInfo::advance(const QString& text) {
  double w = 0;
  const QFontMetricsF* fm = nullptr;
  std::optional<QFontMetricsF> metrics;
  for (QChar c : text) {
    auto it = advances.constFind(c.unicode());
    if (it == advances.constEnd()) {
      if (!fm) fm = &metrics.emplace(font);
      it = advances.insert(c.unicode(), fm->horizontalAdvance(c));
    }
    w += *it;
  }
  return w;
}

void Painter::use(QPainter& p, const FontInfo& font, const QColor& pen) {
  // The address of the cached font stands for the font itself. After a restore() it is out of
  // date, and without forgetPainterState() the needed setFont would be skipped.
  if (painter_font_ != &font.font) {
    p.setFont(font.font);
    painter_font_ = &font.font;
  }
  // Text takes only the pen's colour.
  if (p.pen().color() != pen) p.setPen(pen);
}

QImage Painter::image(const QString& file) {
  if (file.isEmpty()) return {};
  const QString path = QDir::isAbsolutePath(file) ? file : QDir(run_folder_).filePath(file);
  if (auto it = images_.constFind(path); it != images_.constEnd()) return *it;
  // A file that could not be read gives a null image, which is kept like any other, so it is not
  // tried again for each page.
  QImage img(path);
  // Logos repeat on every page; photos differ per record and are not kept.
  if (images_.size() < 64) images_.insert(path, img);
  return img;
}

// Replaces each [#name#]: on page index 0 of 12, "Page [#PageNumber#] of [#PageCount#]" becomes
// "Page 1 of 12". Fields are looked up first, then parameters, then the two page names, so a field
// called PageCount hides the page count. A field without a record gives nothing.
QString Painter::expand(const QString& text, const Context& ctx) const {
  if (!text.contains(QLatin1String("[#"))) return text;
  static const QRegularExpression ref(QStringLiteral("\\[#(.+?)#\\]"));
  QString out;
  int at = 0;
  auto it = ref.globalMatch(text);
  while (it.hasNext()) {
    const auto m = it.next();
    out += text.mid(at, m.capturedStart() - at);
    at = m.capturedEnd();
    const QString name = m.captured(1).trimmed();
    if (const Field* f = report_.field(name)) {
      if (ctx.record >= 0) out += report_.displayText(ctx.record, *f);
    } else if (const Parameter* prm = report_.parameter(name)) {
      out += prm->value;
    } else if (name.compare(QLatin1String("PageNumber"), Qt::CaseInsensitive) == 0) {
      if (ctx.page_number > 0) out += QString::number(ctx.page_number);
    } else if (name.compare(QLatin1String("PageCount"), Qt::CaseInsensitive) == 0) {
      // Calling this may lay out the whole report, so it is done only for a text that asks for the
      // count.
      if (ctx.page_count && *ctx.page_count) out += QString::number((*ctx.page_count)());
    } else {
      out += m.captured(0);  // not a reference this report knows: shown as written
    }
  }
  out += text.mid(at);
  return out;
}

QString Painter::boxText(const Box& box, const Context& ctx) const {
  switch (box.kind) {
    case BoxKind::StaticText:
      return expand(box.text, ctx);
    case BoxKind::PageNumber:
      return expand(box.text.isEmpty() ? QStringLiteral("[#PageNumber#]") : box.text, ctx);
    case BoxKind::Date:
      // The painter's own date, so all pages of a print show the same one.
      return print_date_.toString(box.format.isEmpty() ? QStringLiteral("yyyy-MM-dd") : box.format);
    case BoxKind::Field: {
      const Field* f = report_.field(box.data_field);
      if (!f || ctx.record < 0) return {};
      return report_.displayText(ctx.record, *f, box.format);
    }
    case BoxKind::Parameter: {
      const Parameter* prm = report_.parameter(box.parameter);
      if (!prm) return {};
      if (box.format.isEmpty() || prm->value.isEmpty()) return prm->value;
      // A parameter is held as text; it is formatted only when it reads as a number or a date, and
      // otherwise shown as it is.
      switch (prm->kind) {
        case FieldKind::Integer:
        case FieldKind::Float:
        case FieldKind::Currency:
          if (auto n = text::parse_number(prm->value))
            return format_value(*n, prm->kind, box.format);
          break;
        case FieldKind::Date:
          if (auto d = text::parse_date(prm->value))
            return format_value(QDateTime(*d, QTime(0, 0)), prm->kind, box.format);
          break;
        default:
          break;
      }
      return prm->value;
    }
    case BoxKind::Summary: {
      const int count = report_.recordSet()->recordCount();
      int first = ctx.first, last = ctx.last;
      if (box.summary_range == SummaryRange::Page && ctx.page) {
        first = ctx.page->first_record;
        last = ctx.page->last_record;
      } else if (box.summary_range == SummaryRange::Running && ctx.page) {
        first = 0;
        last = ctx.page->running_last;
        // Page after page, each running total adds only its own page's records to the last one.
        if (last >= 0 && summary_adds_up(report_, box)) {
          // Running totals by the last record they cover. With a total known for record 39 and
          // last = 79, the step back from upper_bound finds 39, so only records 40 to 79 are
          // added. Painting the same page again finds its own entry and leaves no record to add.
          // Pages may be painted in any order: a gap is summed from the nearest earlier total.
          std::map<int, double>& known = running_[&box];
          double total = 0;
          int from = 0;
          if (auto it = known.upper_bound(last); it != known.begin()) {
            --it;
            total = it->second;
            from = it->first + 1;
          }
          total += summary_part(report_, box, from, last);
          known[last] = total;
          return summary_number_text(box, total);
        }
      }
      // An empty range sums nothing (summary_text takes a negative end as "every record").
      if (first < 0 || last < first) first = last = count;
      const auto key = std::make_tuple(&box, first, last);
      auto it = summaries_.find(key);
      if (it == summaries_.end())
        it = summaries_.emplace(key, summary_text(report_, box, first, last)).first;
      return it->second;
    }
    default:
      return {};
  }
}

// Only a visible, wrapping text box can grow, and none becomes lower than its template height.
double Painter::grownHeight(const Box& box, const Context& ctx) {
  if (!box.visible || !box.word_wrap || !is_text_box(box.kind)) return box.height;
  const QString t = boxText(box, ctx);
  if (t.isEmpty()) return box.height;
  const QFontMetricsF fm(font(box.font, report_));
  const QRectF need = fm.boundingRect(QRectF(0, 0, box.width * K, 1e9),
                                      align_flags(box.h_align, VAlign::Top, true), t);
  return std::max(box.height, need.height() / K);
}

// Gives the band height the layout reserves. For a section 2 cm high whose lowest filled box ends
// at 1.2, shrinking gives 1.2; if a text grows until its box ends at 3, growing gives 3. With all
// texts empty and no other box visible, a shrinking section gets height 0.
double Painter::sectionHeight(const Section& s, int record) {
  if (!s.can_grow && !s.can_shrink) return s.height;
  Context ctx;
  ctx.record = record;
  ctx.first = ctx.last = record;
  double grown = 0, filled = 0;
  for (const auto& b : s.boxes) {
    if (!b->visible) continue;
    const double h = s.can_grow ? grownHeight(*b, ctx) : b->height;
    grown = std::max(grown, b->top + h);
    // An empty text does not hold a shrinking section open, while pictures, lines and other boxes
    // count even when they have nothing to show.
    const bool empty = is_text_box(b->kind) && boxText(*b, ctx).isEmpty();
    if (!empty) filled = std::max(filled, b->top + h);
  }
  double h = s.height;
  if (s.can_grow) h = std::max(h, grown);
  if (s.can_shrink) h = std::min(h, filled);
  return h;
}

void Painter::paintPage(const PageLayout& page, int page_index,
                        const std::function<int()>& page_count, QPainter& p, const QRectF& target) {
  const double pw = report_.page.width(), ph = report_.page.height();
  if (pw <= 0 || ph <= 0 || target.isEmpty()) return;
  p.save();
  forgetPainterState();
  // No row precedes the first one of a page, so that one draws its own top rule.
  last_row_bottom_ = -1;
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.translate(target.topLeft());
  // Maps the paper to the target: 21 cm across 2100 pixels make 100 pixels per centimetre, for
  // text as well as for lines.
  p.scale(target.width() / (pw * K), target.height() / (ph * K));
  p.fillRect(cm(0, 0, pw, ph), Qt::white);
  for (const Band& b : page.bands) {
    Context ctx;
    ctx.page = &page;
    ctx.page_number = page_index + 1;
    // Points at the caller's function, so it is good only during this call; the count is worked
    // out when a text asks for it.
    ctx.page_count = &page_count;
    ctx.record = b.record;
    ctx.first = b.first;
    ctx.last = b.last;
    // Page headers and footers show the page's first record; other bands without a record of
    // their own (report and group headers, footers) their range's first record.
    const bool page_band = b.section && (b.section->kind == SectionKind::PageHeader ||
                                         b.section->kind == SectionKind::PageFooter);
    if (page_band && page.first_record >= 0) ctx.record = page.first_record;
    if (ctx.record < 0 && b.first >= 0 && b.last >= b.first) ctx.record = b.first;
    switch (b.kind) {
      case BandKind::GridTitle:
        paintGridRow(p, report_, b, true);
        break;
      case BandKind::GridRow:
        paintGridRow(p, report_, b, false);
        break;
      case BandKind::Section:
      case BandKind::Label:
        if (b.section) paintSection(p, *b.section, b, ctx);
        break;
    }
  }
  p.restore();
  forgetPainterState();
}

QRectF Painter::boxRect(const Box& box, const Band& b) const {
  if (box.dock == Dock::Fill) return cm(b.x, b.y, b.width, b.height);
  double left = box.left, width = box.width;
  // A box can span grid columns. With visible columns of 2, 3 and 4 cm, a span from the second to
  // the third gives left 2 and width 7. Hidden columns take no room; when an end is hidden,
  // unknown or before the start, the box keeps its own left and width.
  if (const DetailGrid* g = report_.grid(); g && !box.span_from_column.isEmpty()) {
    double x = 0, from = -1, to = -1;
    for (const auto& c : g->columns) {
      if (!c->visible) continue;
      if (c->name.compare(box.span_from_column, Qt::CaseInsensitive) == 0) from = x;
      x += c->width;
      const QString& last =
          box.span_to_column.isEmpty() ? box.span_from_column : box.span_to_column;
      if (c->name.compare(last, Qt::CaseInsensitive) == 0) to = x;
    }
    if (from >= 0 && to > from) left = from, width = to - from;
  }
  return cm(b.x + left, b.y + box.top, width, box.height);
}

void Painter::paintSection(QPainter& p, const Section& s, const Band& b, const Context& ctx) {
  const QRectF band = cm(b.x, b.y, b.width, b.height);
  if (s.back_color.isValid()) p.fillRect(band, s.back_color);
  p.save();
  // Wider by one thin rule on each side, so a thin border on the section's edge is not cut in
  // half.
  p.setClipRect(band.adjusted(-kThinLine * K, -kThinLine * K, kThinLine * K, kThinLine * K),
                Qt::IntersectClip);
  for (const auto& box : s.boxes) {
    if (!box->visible) continue;
    QRectF r = boxRect(*box, b);
    // Each box grows for itself; boxes below it are not moved down.
    if (s.can_grow && box->dock != Dock::Fill) r.setHeight(grownHeight(*box, ctx) * K);
    paintBox(p, *box, r, ctx);
  }
  p.restore();
  forgetPainterState();
}

void Painter::paintText(QPainter& p, const Box& box, const QRectF& rect, const QString& text) {
  if (box.back_color.isValid()) p.fillRect(rect, box.back_color);
  if (!text.isEmpty()) {
    // The padding of grid cells, so that a ruled value and a sum under a column line up with
    // the column's own figures.
    const double pad = std::min(kTextPadding * K, rect.width() / 4);
    drawFitted(p, fontInfo(box.font, report_),
               box.fore_color.isValid() ? box.fore_color : QColor(Qt::black),
               rect.adjusted(pad, 0, -pad, 0), box.h_align, box.v_align, box.word_wrap, text);
  }
  // A text box without a border width has no border, unlike a rectangle, which then gets the thin
  // rule.
  if (box.border_width > 0)
    draw_sides(p, rect, box.border_sides, box.border_width, box.border_color, box.border_style);
}

void Painter::paintBox(QPainter& p, const Box& box, const QRectF& rect, const Context& ctx) {
  switch (box.kind) {
    case BoxKind::Line: {
      p.setPen(QPen(box.border_color.isValid() ? box.border_color : QColor(Qt::black),
                    (box.border_width > 0 ? box.border_width : kThinLine) * K,
                    pen_style(box.border_style)));
      // From corner to corner: a box of no height gives a horizontal line, one of no width a
      // vertical line.
      p.drawLine(rect.topLeft(), QPointF(rect.left() + rect.width(), rect.top() + rect.height()));
      break;
    }
    case BoxKind::Rectangle:
      if (box.back_color.isValid()) p.fillRect(rect, box.back_color);
      draw_sides(p, rect, kBorderAll, box.border_width, box.border_color, box.border_style);
      break;
    case BoxKind::Picture:
      paintPicture(p, box, rect, ctx);
      break;
    case BoxKind::Barcode:
      paintBarcode(p, box, rect, ctx);
      break;
    case BoxKind::SubReport:
      paintSubReport(p, box, rect, ctx);
      break;
    default:
      paintText(p, box, rect, boxText(box, ctx));
  }
}

// The picture comes from a field (its bytes or a file name), from the built-in tick boxes, or from
// the file named in the box's text. An unknown field falls through to the last two. A picture that
// cannot be loaded still leaves the background and border; a field box without a record draws
// nothing.
void Painter::paintPicture(QPainter& p, const Box& box, const QRectF& rect, const Context& ctx) {
  QImage img;
  if (const Field* f = box.data_field.isEmpty() ? nullptr : report_.field(box.data_field)) {
    if (ctx.record < 0) return;
    const RecordSet& rs = *report_.recordSet();
    const QVariant v = rs.value(ctx.record, f->index());
    if (v.typeId() == QMetaType::QByteArray)
      img = QImage::fromData(v.toByteArray());
    else if (!v.toString().trimmed().isEmpty())
      img = image(v.toString().trimmed());
  } else if (box.picture_index == kPictureTicked || box.picture_index == kPictureUnticked) {
    draw_builtin(p, rect, box.picture_index);
    return;
  } else {
    img = image(box.text.trimmed());
  }
  if (box.back_color.isValid()) p.fillRect(rect, box.back_color);
  if (!img.isNull()) {
    QRectF to = rect;
    if (box.size_mode == PictureSizeMode::KeepRatio) {
      QSizeF s = QSizeF(img.size()).scaled(rect.size(), Qt::KeepAspectRatio);
      to = QRectF(rect.center().x() - s.width() / 2, rect.center().y() - s.height() / 2, s.width(),
                  s.height());
    } else if (box.size_mode == PictureSizeMode::Center) {
      // The picture's own size (96 dpi when the file does not say).
      const double dpm_x = img.dotsPerMeterX() > 0 ? img.dotsPerMeterX() : 96 / 0.0254;
      const double dpm_y = img.dotsPerMeterY() > 0 ? img.dotsPerMeterY() : 96 / 0.0254;
      // 96 pixels at 96 dpi come to 2.54 cm.
      const QSizeF s(img.width() / dpm_x * 100 * K, img.height() / dpm_y * 100 * K);
      to = QRectF(rect.center().x() - s.width() / 2, rect.center().y() - s.height() / 2, s.width(),
                  s.height());
    }
    p.save();
    p.setClipRect(rect, Qt::IntersectClip);
    p.drawImage(to, img);
    p.restore();
    forgetPainterState();
  }
  if (box.border_width > 0)
    draw_sides(p, rect, box.border_sides, box.border_width, box.border_color, box.border_style);
}

void Painter::paintBarcode(QPainter& p, const Box& box, const QRectF& rect, const Context& ctx) {
  QString data;
  if (const Field* f = box.data_field.isEmpty() ? nullptr : report_.field(box.data_field))
    data = ctx.record >= 0 ? report_.displayText(ctx.record, *f, box.format) : QString();
  else
    data = expand(box.text, ctx);
  if (data.isEmpty()) return;
  // The symbol is drawn in device units, so that bars fall on whole pixels of a raster device.
  const QTransform to_device = p.transform();
  // The square root of the area factor, which turning the page does not change: doubling both ways
  // gives a determinant of 4 and a scale of 2.
  const double scale = std::sqrt(std::abs(to_device.determinant()));
  BarcodeStyle style;
  if (!box.barcode_type.isEmpty()) style.type = box.barcode_type;
  style.show_text = box.barcode_show_text;
  style.module_width = box.barcode_module_width * K * scale;
  style.max_module_width = kMaxModule * K * scale;
  style.min_module_width = kMinModule * K * scale;
  style.quiet_zone_modules = kQuietZoneModules;
  style.qr_error_level = box.barcode_error_level;
  if (box.fore_color.isValid()) style.color = box.fore_color;
  const QFont text_font = font(box.font, report_);
  style.font = text_font;
  // At least 1, as Qt does not accept a pixel size of 0.
  style.font.setPixelSize(std::max(1, int(std::lround(text_font.pixelSize() * scale))));
  QString why;
  // The painter's state is the symbol's own business (it saves and restores it); only the
  // transform is changed here, and put back.
  p.setWorldTransform(QTransform());
  const bool drawn = barcodes_.paint(p, to_device.mapRect(rect), data, style, &why);
  // Put back before the fallback below, whose rectangle is in report units.
  p.setWorldTransform(to_device);
  forgetPainterState();
  if (drawn) return;
  // No symbol for this data: a framed box with the text, so the label is not silently blank,
  // and the print says so.
  noteMissingBarcode(data);
  draw_sides(p, rect, kBorderAll, 0, Qt::black, BorderStyle::Dash);
  const double pad = std::min(kTextPadding * K, rect.width() / 4);
  drawFitted(p, fontInfo(box.font, report_), Qt::black, rect.adjusted(pad, 0, -pad, 0),
             HAlign::Center, VAlign::Middle, true, data);
}

// Only word wrap is switched here: Qt::TextSingleLine is not set, so line ends in the text still
// break it.
int align_flags(HAlign h, VAlign v, bool wrap) {
  int f = h == HAlign::Left     ? Qt::AlignLeft
          : h == HAlign::Center ? Qt::AlignHCenter
                                : Qt::AlignRight;
  f |= v == VAlign::Top ? Qt::AlignTop : v == VAlign::Middle ? Qt::AlignVCenter : Qt::AlignBottom;
  if (wrap) f |= Qt::TextWordWrap;
  return f;
}

Qt::PenStyle pen_style(BorderStyle s) {
  switch (s) {
    case BorderStyle::Dash:
      return Qt::DashLine;
    case BorderStyle::Dot:
      return Qt::DotLine;
    case BorderStyle::DashDot:
      return Qt::DashDotLine;
    case BorderStyle::Solid:
      break;
  }
  return Qt::SolidLine;
}

}  // namespace report::paged
