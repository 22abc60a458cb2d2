/*
 * Encodes text as a barcode with Zint and paints the resulting vector shapes through QPainter.
 * paintBarcode and BarcodeCache::paint follow the same route: look up the symbology, refuse data
 * that would be changed silently, encode, then let paint_symbol size and draw. The cache saves
 * only the encoding step; sizes are worked out at each painting, so one encoded symbol serves
 * rectangles of any size. Matrix symbols keep their proportions, while linear ones are stretched
 * to the height of the box and may have their text below.
 */
#include "platform/report/barcode.h"

#include <zint.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <memory>
#include <unordered_map>

namespace report {

namespace {

struct Symbology {
  const char* name;
  int id;
  bool matrix;  // two-dimensional: square modules, no human-readable text
};

// The names a barcode box's type takes (Latin letters without regard to case).
constexpr Symbology kSymbologies[] = {
    {"Code128", BARCODE_CODE128, false},      {"Code39", BARCODE_CODE39, false},
    {"Code93", BARCODE_CODE93, false},        {"EAN13", BARCODE_EANX, false},
    {"QRCode", BARCODE_QRCODE, true},         {"QR", BARCODE_QRCODE, true},
    {"DataMatrix", BARCODE_DATAMATRIX, true}, {"PDF417", BARCODE_PDF417, true},
    {"MaxiCode", BARCODE_MAXICODE, true},
};

// A blank type means the first row of the table, Code128, so that row has to stay first. An
// unknown name gives nullptr, which callers must check.
const Symbology* find_symbology(const QString& type) {
  if (type.trimmed().isEmpty()) return &kSymbologies[0];
  for (const Symbology& s : kSymbologies)
    if (type.trimmed().compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

// ZBarcode_Delete also frees the vector shapes hanging on the symbol, so pointers into them must
// not outlive the SymbolPtr.
struct SymbolDeleter {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using SymbolPtr = std::unique_ptr<zint_symbol, SymbolDeleter>;

bool is_ascii(const QByteArray& utf8) {
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Zint turns lower-case Code 39 data into capitals; a label would then scan as another number.
bool refuse_silent_change(const Symbology& s, const QString& data, QString* error) {
  // The data is compared with its own upper-case form: "AB-12" passes and "Ab-12" is refused.
  // Characters without case get through here and are left to Zint to judge.
  if (s.id == BARCODE_CODE39 && data != data.toUpper()) {
    if (error) *error = QStringLiteral("Code39 条码不能表示小写字母：%1").arg(data);
    return true;
  }
  return false;
}

// Shared by encode and barcode_input, so the bytes a caller is shown are the ones that get
// encoded.
BarcodeInput input_for(const Symbology& s, const QString& data) {
  BarcodeInput in;
  in.symbology = s.id;
  in.bytes = data.toUtf8();
  // Marked UTF-8, so that readers do not guess Shift JIS for Chinese text.
  if (s.id == BARCODE_QRCODE && !is_ascii(in.bytes)) in.eci = 26;
  return in;
}

SymbolPtr encode(const Symbology& s, const QString& data, const BarcodeStyle& style,
                 QString* error) {
  SymbolPtr sym(ZBarcode_Create());
  if (!sym) {
    if (error) *error = QStringLiteral("条码输出内存不足");
    return nullptr;
  }
  const BarcodeInput in = input_for(s, data);
  const QByteArray& utf8 = in.bytes;
  sym->symbology = s.id;
  // Tells Zint that the bytes are UTF-8, as toUtf8 made them.
  sym->input_mode = UNICODE_MODE;
  sym->show_hrt = 0;  // the text is drawn here, in the box's own font
  sym->scale = 1;
  sym->eci = in.eci;
  // A level outside 1 to 4 leaves option_1 alone, and Zint chooses the level itself.
  if (s.id == BARCODE_QRCODE && style.qr_error_level >= 1 && style.qr_error_level <= 4)
    sym->option_1 = style.qr_error_level;
  const int rc = ZBarcode_Encode_and_Buffer_Vector(
      sym.get(), reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()), 0);
  // Codes below ZINT_ERROR are warnings and are accepted, provided there is a vector to paint;
  // paint_symbol relies on that vector without checking it again.
  if (rc >= ZINT_ERROR || !sym->vector) {
    if (error)
      *error = QStringLiteral("条码数据“%1”不能按 %2 编码：%3")
                   .arg(data, QLatin1String(s.name), QString::fromUtf8(sym->errtxt));
    return nullptr;
  }
  return sym;
}

// Size of one vector unit on the painter: the symbol fits `avail`, at the asked module width
// when it fits. Whole device units keep raster bars sharp where there is room for it.
double unit_size(const zint_symbol& sym, const QSizeF& avail, double module_width, bool square) {
  const zint_vector& v = *sym.vector;
  // Vector units and modules can differ. With 42 units for 21 modules there are 2 units per
  // module; a box 100 wide and high gives a module of about 4.76, floored to 4, and so a unit of
  // 2.
  const double units_per_module = sym.width > 0 ? v.width / sym.width : 1.0;
  double fit = avail.width() / v.width;
  if (square) fit = std::min(fit, avail.height() / v.height);
  double module = fit * units_per_module;
  // The asked width counts only when it is smaller than what fits, and it is then used unrounded.
  if (module_width > 0 && module_width < module)
    module = module_width;
  else if (module >= 2)
    module = std::floor(module);
  return module / units_per_module;
}

// Size of one vector unit of a linear symbol: as wide as the rectangle allows with the quiet
// zones inside it, within the style's limits; 0 when the modules would be too narrow to read.
double linear_unit(const zint_symbol& sym, double avail_width, const BarcodeStyle& style) {
  const zint_vector& v = *sym.vector;
  const double modules = sym.width > 0 ? sym.width : v.width;
  const double units_per_module = v.width / modules;
  // The quiet zones take their share of the width: 101 modules with 10 on either side in a width
  // of 300 give 300 / 121, about 2.48, floored to 2 below. A negative quiet zone counts as none.
  double module = avail_width / (modules + 2.0 * std::max(0, style.quiet_zone_modules));
  if (style.max_module_width > 0) module = std::min(module, style.max_module_width);
  if (style.module_width > 0 && style.module_width < module) module = style.module_width;
  // The factor 0.999 lets a module pass that misses the minimum only by floating-point error.
  if (style.min_module_width > 0 && module < style.min_module_width * 0.999) return 0;
  // Whole device units keep raster bars sharp where there is room for it.
  if (module >= 2 && module != style.module_width) module = std::floor(module);
  return module / units_per_module;
}

QPolygonF hexagon(const zint_vector_hexagon& h, double unit, QPointF origin) {
  const double r = h.diameter * unit / 2;
  const QPointF c = origin + QPointF(h.x * unit, h.y * unit);
  // A quarter turn puts corners at the left and right (angles from 0); otherwise they lie at the
  // top and bottom (angles from 30).
  const bool flat = h.rotation == 90 || h.rotation == 270;
  QPolygonF poly;
  for (int i = 0; i < 6; ++i) {
    const double a = (flat ? 0.0 : 30.0) + 60.0 * i;
    const double rad = a * M_PI / 180.0;
    poly << c + QPointF(r * std::cos(rad), r * std::sin(rad));
  }
  return poly;
}

void paint_vector(QPainter& p, const zint_vector& v, QPointF origin, double sx, double sy,
                  const QColor& color) {
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  // Separate scales for the two axes let linear bars be stretched in height without changing their
  // widths.
  for (const zint_vector_rect* r = v.rectangles; r; r = r->next)
    p.drawRect(
        QRectF(origin.x() + r->x * sx, origin.y() + r->y * sy, r->width * sx, r->height * sy));
  // Switched on only after the rectangles, whose edges should stay sharp; slanted and round edges
  // need the smoothing.
  p.setRenderHint(QPainter::Antialiasing, true);
  for (const zint_vector_hexagon* h = v.hexagons; h; h = h->next)
    p.drawPolygon(hexagon(*h, sx, origin));
  // Circles are painted in list order, so a white one covers what lies beneath it. Both axes use
  // sx to keep them round.
  for (const zint_vector_circle* c = v.circles; c; c = c->next) {
    const QPointF centre = origin + QPointF(c->x * sx, c->y * sx);
    const QColor ink = c->colour ? QColor(Qt::white) : color;
    const double radius = c->diameter * sx / 2;
    // A circle with a line width is a ring and is only outlined; one without is a filled disc.
    if (c->width > 0) {
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(ink, c->width * sx));
    } else {
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
    }
    p.drawEllipse(centre, radius, radius);
  }
}

}  // namespace

// An unknown type gives a default BarcodeInput and no error text.
BarcodeInput barcode_input(const QString& data, const BarcodeStyle& style) {
  const Symbology* s = find_symbology(style.type);
  return s ? input_for(*s, data) : BarcodeInput{};
}

namespace {

// Paints an encoded symbol (see paintBarcode).
bool paint_symbol(QPainter& painter, const QRectF& rect, const QString& data,
                  const BarcodeStyle& style, const Symbology* s, const zint_symbol* sym,
                  QString* error) {
  const zint_vector& v = *sym->vector;

  // Each return below has to restore the painter first, or the caller would keep this function's
  // pen, brush and hints.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (s->matrix) {
    const double unit = unit_size(*sym, rect.size(), style.module_width, true);
    const QSizeF size(v.width * unit, v.height * unit);
    // A whole-number origin together with whole modules keeps the edges on device units.
    const QPointF origin(std::round(rect.center().x() - size.width() / 2),
                         std::round(rect.center().y() - size.height() / 2));
    paint_vector(painter, v, origin, unit, unit, style.color);
    painter.restore();
    return true;
  }

  // Measured for the painter's device, since the height of a font depends on the device's
  // resolution.
  const QFontMetricsF fm(style.font, painter.device());
  double text_h = style.show_text ? fm.height() : 0;
  // In a box 20 high a text of 15 exceeds the limit of 12 and is dropped, which leaves the full
  // height to the bars.
  if (text_h > rect.height() * 0.6) text_h = 0;  // too low a box: the bars alone still scan
  const double unit = linear_unit(*sym, rect.width(), style);
  if (unit <= 0) {
    if (error)
      *error = QStringLiteral("条码数据“%1”太长：框里的条太窄，无法扫描").arg(data);
    painter.restore();
    return false;
  }
  const double bars_w = v.width * unit;
  // Centring the bars leaves the width that linear_unit set aside for quiet zones free on both
  // sides.
  const QPointF origin(std::round(rect.center().x() - bars_w / 2), rect.top());
  const double bars_h = rect.height() - text_h;
  paint_vector(painter, v, origin, unit, bars_h / v.height, style.color);
  if (text_h > 0) {
    painter.setFont(style.font);
    painter.setPen(style.color);
    const QRectF text_rect(rect.left(), rect.top() + bars_h, rect.width(), text_h);
    painter.drawText(text_rect, Qt::AlignHCenter | Qt::AlignTop, data);
  }
  painter.restore();
  return true;
}

}  // namespace

bool paintBarcode(QPainter& painter, const QRectF& rect, const QString& data,
                  const BarcodeStyle& style, QString* error) {
  const Symbology* s = find_symbology(style.type);
  if (!s) {
    if (error) *error = QStringLiteral("不支持的条码类型：%1").arg(style.type);
    return false;
  }
  // Nothing to paint counts as success, but an unknown type has already been reported above, even
  // for empty data.
  if (data.isEmpty() || rect.width() <= 0 || rect.height() <= 0) return true;
  if (refuse_silent_change(*s, data, error)) return false;
  SymbolPtr sym = encode(*s, data, style, error);
  if (!sym) return false;
  return paint_symbol(painter, rect, data, style, s, sym.get(), error);
}

struct BarcodeCache::Entries {
  struct Entry {
    SymbolPtr symbol;  // null: the data cannot be encoded (why)
    QString why;
  };
  std::unordered_map<QString, Entry> by_key;
};

BarcodeCache::BarcodeCache() : entries_(std::make_unique<Entries>()) {}
// Defined here because the unique_ptr needs the complete Entries type to destroy it.
BarcodeCache::~BarcodeCache() = default;

bool BarcodeCache::paint(QPainter& painter, const QRectF& rect, const QString& data,
                         const BarcodeStyle& style, QString* error) {
  const Symbology* s = find_symbology(style.type);
  // These cases go to paintBarcode, so that both entries give the same answers and the cache holds
  // only data that was really tried.
  if (!s || data.isEmpty() || rect.width() <= 0 || rect.height() <= 0)
    return paintBarcode(painter, rect, data, style, error);
  if (refuse_silent_change(*s, data, error)) return false;
  // The key holds all that encode reads: symbology, error level and data. The id stands in for the
  // name, so "QR" and "QRCode" share an entry, and the data goes last, so a '|' inside it cannot
  // be mistaken for a separator.
  const QString key = QString::number(s->id) + QLatin1Char('|') +
                      QString::number(style.qr_error_level) + QLatin1Char('|') + data;
  auto it = entries_->by_key.find(key);
  if (it == entries_->by_key.end()) {
    // A long run of distinct numbers must not grow without end.
    if (entries_->by_key.size() >= 4096) entries_->by_key.clear();
    Entries::Entry e;
    // A failure is stored too, with its reason, so bad data repeated on many labels is not encoded
    // again each time.
    e.symbol = encode(*s, data, style, &e.why);
    it = entries_->by_key.emplace(key, std::move(e)).first;
  }
  if (!it->second.symbol) {
    if (error) *error = it->second.why;
    return false;
  }
  return paint_symbol(painter, rect, data, style, s, it->second.symbol.get(), error);
}

}  // namespace report
