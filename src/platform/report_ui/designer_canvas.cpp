/*
 * Lays a report document out as a flat list of pixel rectangles, then paints, hit-tests and drags
 * against that list. showDocument() rebuilds the list, and painting and the mouse handlers read it
 * together with live property values from the document. The document is read here but not changed:
 * finished edits leave as signals in centimetres, and the new geometry shows once showDocument()
 * is called again. The order of the list matters, since later items count as lying on top of
 * earlier ones.
 */
#include "platform/report_ui/designer_canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "platform/report_ui/designer_tree.h"

namespace report {

namespace {

constexpr double kLeft = 24;  // page left edge on the canvas
constexpr double kTop = 12;
constexpr double kCaption = 18;  // band caption strip
constexpr double kHandle = 6;    // resize handle / column edge grip
// Properties are in centimetres and item rectangles in pixels; at 96 pixels per inch one
// centimetre is about 37.8 pixels.
constexpr double kScale = DesignerCanvas::kPixelsPerCm;

// The path is taken by value, so the caller's own path stays as it was.
NodePath child_path(NodePath p, const QString& type, int ordinal) {
  p.emplace_back(type, ordinal);
  return p;
}
// Needs a path with at least one step; on an empty one end() - 1 is out of range.
NodePath parent_of(const NodePath& p) {
  return NodePath(p.begin(), p.end() - 1);
}

// An unset property yields its spec default through property(), and a text that is no number
// yields 0.
double num(const DesignerDocument& d, const NodePath& p, const char* name) {
  return d.property(p, QLatin1String(name)).toDouble();
}

// Only the exact spelling "True" counts; any other value, also an empty one, is false.
bool flag(const DesignerDocument& d, const NodePath& p, const char* name) {
  return d.property(p, QLatin1String(name)) == QLatin1String("True");
}

// A box placed over columns of the detail grid by their names is drawn where the print puts
// it, over those columns; false when it is placed freely (or names no shown column).
bool spanned_extent(const DesignerDocument& d, const NodePath& box, double* left, double* width) {
  // With visible columns A, B, C of 2, 3 and 4 cm, a span from B to C gives left 2 and width 7. On
  // a false return the outputs are left untouched, so callers can pre-fill them with the box's own
  // values.
  const QString first = d.property(box, QStringLiteral("SpanFrom"));
  if (first.isEmpty()) return false;
  QString last = d.property(box, QStringLiteral("SpanTo"));
  // A start without an end spans that single column.
  if (last.isEmpty()) last = first;
  const NodePath grid = {{d.root().type, 0}, {QStringLiteral("DetailGrid"), 0}};
  const RawNode* g = d.node(grid);
  if (!g) return false;
  double x = 0, from = -1, to = -1;
  for (const auto& [type, ordinal] : shown_children(grid.back().first, g)) {
    if (type != QLatin1String("Column")) continue;
    const NodePath c = child_path(grid, type, ordinal);
    // Hidden columns add no width and cannot begin or end a span, matching the rows that
    // layoutGrid() builds.
    if (!flag(d, c, "Visible")) continue;
    const QString name = d.property(c, QStringLiteral("Name"));
    // The start is taken before the column's width is added and the end after it, so one column
    // can serve as both.
    if (name.compare(first, Qt::CaseInsensitive) == 0) from = x;
    x += num(d, c, "Width");
    if (name.compare(last, Qt::CaseInsensitive) == 0) to = x;
  }
  // Also rejects a span whose end column stands left of its start.
  if (from < 0 || to <= from) return false;
  *left = from;
  *width = to - from;
  return true;
}

QString box_text(const DesignerDocument& d, const NodePath& p) {
  const QString kind = d.property(p, QStringLiteral("Kind"));
  const QString text = d.property(p, QStringLiteral("Text"));
  const QString field = d.property(p, QStringLiteral("DataField"));
  if (kind == QLatin1String("Field")) return u'[' + field + u']';
  if (kind == QLatin1String("Parameter"))
    return u'<' + d.property(p, QStringLiteral("Parameter")) + u'>';
  if (kind == QLatin1String("Summary")) {
    // The Box spec has to list SummaryFunction, because the pointer is used directly.
    const PropertySpec* s = property_spec(QStringLiteral("Box"), QStringLiteral("SummaryFunction"));
    return choice_caption(*s, d.property(p, QStringLiteral("SummaryFunction"))) + u'(' + field +
           u')';
  }
  if (kind == QLatin1String("Picture")) return QStringLiteral("图片 ") + field;
  if (kind == QLatin1String("Barcode"))
    return QStringLiteral("条码 ") + (field.isEmpty() ? text : field);
  if (kind == QLatin1String("Date")) return QStringLiteral("日期");
  if (kind == QLatin1String("SubReport")) return QStringLiteral("子报表");
  if (kind == QLatin1String("PageNumber") && text.isEmpty())
    return QStringLiteral("[#PageNumber#]");
  return text;
}

QFont box_font(const DesignerDocument& d, const NodePath& p) {
  QFont f;
  QString name = d.property(p, QStringLiteral("FontName"));
  if (!name.isEmpty()) f.setFamily(name);
  // Points become pixels at the same 96 per inch as the layout, so 9 pt gives 12 px and text keeps
  // its proportion to the boxes. The lower bound of 1 is there because Qt accepts only pixel sizes
  // above zero.
  f.setPixelSize(std::max(1, int(std::lround(num(d, p, "FontSize") * 96.0 / 72.0))));
  f.setBold(flag(d, p, "FontBold"));
  f.setItalic(flag(d, p, "FontItalic"));
  f.setUnderline(flag(d, p, "FontUnderline"));
  return f;
}

// Unset or unknown values fall back to left and vertically centred.
Qt::Alignment box_alignment(const DesignerDocument& d, const NodePath& p) {
  const QString h = d.property(p, QStringLiteral("HAlign"));
  const QString v = d.property(p, QStringLiteral("VAlign"));
  Qt::Alignment a = h == QLatin1String("Center")  ? Qt::AlignHCenter
                    : h == QLatin1String("Right") ? Qt::AlignRight
                                                  : Qt::AlignLeft;
  a |= v == QLatin1String("Top")      ? Qt::AlignTop
       : v == QLatin1String("Bottom") ? Qt::AlignBottom
                                      : Qt::AlignVCenter;
  return a;
}

}  // namespace

DesignerCanvas::DesignerCanvas(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt sends move events only while a button is down, and the cursor could not
  // change over a column edge.
  setMouseTracking(true);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xC8, 0xCC, 0xD2));
  setPalette(pal);
}

QSize DesignerCanvas::sizeHint() const {
  return QSize(int(kLeft * 2 + page_width_px_), int(height_px_ + kTop));
}

// Keeps the pointer without owning it, so the document must outlive its use here. It has to be
// called again after each change to the document, as the item list holds geometry computed at this
// moment. A drag in progress is dropped because its path and rectangle may no longer match.
void DesignerCanvas::showDocument(const DesignerDocument* doc, const NodePath& selected) {
  doc_ = doc;
  selected_ = selected;
  drag_ = Drag::None;
  layoutItems();
  resize(sizeHint());
  setMinimumSize(sizeHint());
  update();
}

// Changes the highlight only; pathSelected is not emitted, so a listener can call this without
// starting a loop.
void DesignerCanvas::setSelected(const NodePath& path) {
  selected_ = path;
  update();
}

// Adds two Band items with the same path: the caption strip, then the body with an empty caption.
// itemAt() and paintEvent() tell them apart by that empty caption. On return y stands at the lower
// edge of the body, where the next section starts.
void DesignerCanvas::layoutSection(const NodePath& path, const QString& caption, double* y) {
  double width = page_width_px_;
  if (path.back().first == QLatin1String("Detail")) {
    // On a label sheet the detail body is one label wide instead of the full printable width; both
    // counts must be above zero for that.
    NodePath labels = {{QStringLiteral("Report"), 0}, {QStringLiteral("LabelSheet"), 0}};
    if (num(*doc_, labels, "Across") > 0 && num(*doc_, labels, "Down") > 0)
      width = num(*doc_, labels, "LabelWidth") * kScale;  // one label
  }
  QString name = doc_->property(path, QStringLiteral("Name"));
  QString text = name.isEmpty() ? caption : caption + u' ' + name;
  if (!flag(*doc_, path, "Visible")) text += QStringLiteral("（隐藏）");
  items_.push_back({CanvasItem::Band, path, QRectF(kLeft, *y, page_width_px_, kCaption), text});
  *y += kCaption;
  // A negative height is treated as 0 so that the following sections do not move up over this one.
  const double h = std::max(0.0, num(*doc_, path, "Height")) * kScale;
  items_.push_back({CanvasItem::Band, path, QRectF(kLeft, *y, width, h), QString()});
  const QPointF origin(kLeft, *y);
  const RawNode* n = doc_->node(path);
  int count = 0;
  // Box paths count boxes only, so other child types between them do not shift the ordinals.
  if (n)
    for (const RawNode& c : n->children) count += c.type == QLatin1String("Box");
  for (int i = 0; i < count; ++i) {
    NodePath b = child_path(path, QStringLiteral("Box"), i);
    double left = num(*doc_, b, "Left"), box_width = num(*doc_, b, "Width");
    // Left and width are replaced only if the box spans named columns; top and height stay its
    // own.
    spanned_extent(*doc_, b, &left, &box_width);
    QRectF r(origin.x() + left * kScale, origin.y() + num(*doc_, b, "Top") * kScale,
             box_width * kScale, num(*doc_, b, "Height") * kScale);
    // A filling box ignores its stored position and covers the whole body.
    if (doc_->property(b, QStringLiteral("Dock")) == QLatin1String("Fill"))
      r = QRectF(origin, QSizeF(width, h));
    items_.push_back({CanvasItem::Box, b, r, QString()});
  }
  *y += h;
}

void DesignerCanvas::layoutGrid(const NodePath& grid, double* y) {
  const RawNode* g = doc_->node(grid);
  if (!g) return;
  items_.push_back({CanvasItem::Band, grid, QRectF(kLeft, *y, page_width_px_, kCaption),
                    QStringLiteral("明细网格")});
  *y += kCaption;
  // Groups are gathered along with the columns because their headers and footers are laid out
  // between the grid's two rows.
  std::vector<NodePath> columns, groups;
  for (const auto& [type, ordinal] : shown_children(grid.back().first, g)) {
    if (type == QLatin1String("Column")) columns.push_back(child_path(grid, type, ordinal));
    if (type == QLatin1String("Group")) groups.push_back(child_path(grid, type, ordinal));
  }
  // Lays one cell per visible column side by side, each followed by the boxes inside it, and moves
  // y down by the row height. The item path names the cell, not the column, so the title and
  // content of a column can be selected separately.
  auto row = [&](const char* cell, double height) {
    double x = kLeft;
    for (const NodePath& c : columns) {
      if (!flag(*doc_, c, "Visible")) continue;
      double w = num(*doc_, c, "Width") * kScale;
      NodePath cp = child_path(c, QLatin1String(cell), 0);
      items_.push_back({CanvasItem::Column, cp, QRectF(x, *y, w, height * kScale), QString()});
      // The node is null when the template text leaves the cell out; the cell is still drawn, from
      // default properties, but has no boxes.
      const RawNode* cn = doc_->node(cp);
      int boxes = 0;
      if (cn)
        for (const RawNode& b : cn->children) boxes += b.type == QLatin1String("Box");
      for (int i = 0; i < boxes; ++i) {
        NodePath b = child_path(cp, QStringLiteral("Box"), i);
        items_.push_back(
            {CanvasItem::Box, b,
             QRectF(x + num(*doc_, b, "Left") * kScale, *y + num(*doc_, b, "Top") * kScale,
                    num(*doc_, b, "Width") * kScale, num(*doc_, b, "Height") * kScale),
             QString()});
      }
      x += w;
    }
    *y += height * kScale;
  };
  row("TitleCell", num(*doc_, grid, "TitleRowHeight"));
  for (const NodePath& gp : groups)
    layoutSection(child_path(gp, QStringLiteral("GroupHeader"), 0),
                  QStringLiteral("分组头 ") + doc_->property(gp, QStringLiteral("Name")), y);
  row("ContentCell", num(*doc_, grid, "ContentRowHeight"));
  // Footers run in reverse so that groups nest: headers A, B are closed by footers B, A.
  for (auto it = groups.rbegin(); it != groups.rend(); ++it)
    layoutSection(child_path(*it, QStringLiteral("GroupFooter"), 0),
                  QStringLiteral("分组尾 ") + doc_->property(*it, QStringLiteral("Name")), y);
}

// Lays the sections out in print order from one running y, so a section's height pushes down all
// that follows. Without a document the list stays empty and the last page size is kept.
void DesignerCanvas::layoutItems() {
  items_.clear();
  if (!doc_) return;
  const NodePath root = {{doc_->root().type, 0}};
  const NodePath page = child_path(root, QStringLiteral("Page"), 0);
  const bool landscape =
      doc_->property(page, QStringLiteral("Orientation")) == QLatin1String("Landscape");
  // Landscape takes the paper's height as its width. A 21 cm width with margins of 2 cm each
  // leaves 17 cm, about 643 pixels.
  double paper = num(*doc_, page, landscape ? "PaperHeight" : "PaperWidth");
  double width = paper - num(*doc_, page, "LeftMargin") - num(*doc_, page, "RightMargin");
  // Margins that eat up the paper still leave a strip of 2 cm to work on.
  page_width_px_ = std::max(2.0, width) * kScale;
  double y = kTop;
  const RawNode& r = doc_->root();
  auto sections = [&](const char* type) {
    int n = 0;
    for (const RawNode& c : r.children)
      if (c.type == QLatin1String(type)) {
        // The ordinal counts sections of this type only, as NodePath expects.
        NodePath p = child_path(root, c.type, n++);
        layoutSection(p, object_spec(c.type)->caption, &y);
      }
  };
  sections("PageHeader");
  sections("ReportHeader");
  if (find_child(r, QStringLiteral("DetailGrid"), 0))
    layoutGrid(child_path(root, QStringLiteral("DetailGrid"), 0), &y);
  sections("Detail");
  sections("ReportFooter");
  sections("PageFooter");
  // Includes a blank strip of kTop above and below the sections; paintEvent() takes both off again
  // for the white page.
  height_px_ = y + kTop;
}

// Skips caption strips, so a section's path yields its body, the origin for its boxes. The grid's
// own path has only a caption strip and therefore gives null.
const CanvasItem* DesignerCanvas::itemAt(const NodePath& path) const {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    if (it->path == path && it->caption.isEmpty()) return &*it;
  return nullptr;
}

QRectF DesignerCanvas::rectOf(const NodePath& path) const {
  const CanvasItem* i = itemAt(path);
  return i ? i->rect : QRectF();
}

// Searches backwards so that the item painted last, the topmost one, wins. The margin of 2 pixels
// makes thin lines and flat boxes easier to grab.
const CanvasItem* DesignerCanvas::hit(QPointF p, CanvasItem::Kind kind) const {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    if (it->kind == kind && it->rect.adjusted(-2, -2, 2, 2).contains(p)) return &*it;
  return nullptr;
}

// The grip reaches 3 pixels to either side of a right edge, within the height of the title or
// content cell.
const CanvasItem* DesignerCanvas::columnEdgeAt(QPointF p) const {
  for (const CanvasItem& i : items_)
    if (i.kind == CanvasItem::Column && std::abs(p.x() - i.rect.right()) <= kHandle / 2 &&
        p.y() >= i.rect.top() && p.y() <= i.rect.bottom())
      return &i;
  return nullptr;
}

void DesignerCanvas::paintBox(QPainter& p, const CanvasItem& item) const {
  const NodePath& b = item.path;
  const QString kind = doc_->property(b, QStringLiteral("Kind"));
  // While this box is dragged it is drawn at the drag rectangle; its item keeps the old place
  // until the next layout.
  QRectF r = (drag_ != Drag::None && drag_path_ == b) ? drag_rect_ : item.rect;
  QColor back(doc_->property(b, QStringLiteral("BackColor")));
  if (back.isValid()) p.fillRect(r, back);
  QColor border(doc_->property(b, QStringLiteral("BorderColor")));
  double bw = num(*doc_, b, "BorderWidth");
  // BorderWidth is in centimetres; thin or missing borders are still drawn one pixel wide.
  QPen pen(border.isValid() ? border : Qt::black, std::max(1.0, bw * kScale));
  if (kind == QLatin1String("Line")) {
    p.setPen(pen);
    p.drawLine(r.topLeft(), r.bottomRight());
  } else if (kind == QLatin1String("Rectangle") || bw > 0) {
    p.setPen(pen);
    p.drawRect(r);
  } else {
    // A dotted outline marks a box without a border, which would otherwise be invisible when
    // empty.
    p.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 1, Qt::DotLine));
    p.drawRect(r);
  }
  QString text = box_text(*doc_, b);
  if (!text.isEmpty() && kind != QLatin1String("Line")) {
    QColor fore(doc_->property(b, QStringLiteral("ForeColor")));
    p.setPen(fore.isValid() ? fore : Qt::black);
    p.setFont(box_font(*doc_, b));
    int flags = int(box_alignment(*doc_, b));
    if (flag(*doc_, b, "WordWrap")) flags |= Qt::TextWordWrap;
    // Only what fits the box shows, as on paper.
    p.save();
    p.setClipRect(r);
    p.drawText(r.adjusted(2, 0, -2, 0), flags, text);
    p.restore();
  }
  if (b == selected_) {
    p.setPen(QPen(QColor(0x1E, 0x5A, 0xC8), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.fillRect(QRectF(r.right() - kHandle, r.bottom() - kHandle, kHandle, kHandle),
               QColor(0x1E, 0x5A, 0xC8));
  }
}

// Paints in two passes: bands and cells first, then the boxes, so that no later band or cell
// covers a box reaching out of its own section.
void DesignerCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!doc_) return;
  p.fillRect(QRectF(kLeft, kTop, page_width_px_, height_px_ - 2 * kTop), Qt::white);
  for (const CanvasItem& i : items_) {
    if (i.kind == CanvasItem::Band && !i.caption.isEmpty()) {
      p.fillRect(i.rect, i.path == selected_ ? QColor(0xBC, 0xD4, 0xF4) : QColor(0xE4, 0xE7, 0xEB));
      p.setPen(QColor(0x40, 0x40, 0x40));
      p.setFont(font());
      p.drawText(i.rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, i.caption);
    } else if (i.kind == CanvasItem::Band) {
      // The 0.5 cm dots help to place controls by eye.
      p.setPen(QColor(0xC8, 0xC8, 0xC8));
      for (double x = i.rect.left(); x < i.rect.right(); x += kScale / 2)
        for (double y = i.rect.top(); y < i.rect.bottom(); y += kScale / 2)
          p.drawPoint(QPointF(x, y));
      p.setPen(QColor(0xE0, 0xE0, 0xE0));
      p.drawRect(i.rect);
    } else if (i.kind == CanvasItem::Column) {
      QRectF r = i.rect;
      NodePath column = parent_of(i.path);
      // Compares the column rather than the cell, so the title and content cells both follow the
      // dragged edge. Columns to the right stay put until the next layout.
      if (drag_ == Drag::ColumnEdge && drag_path_ == column) r.setRight(drag_rect_.right());
      bool title = i.path.back().first == QLatin1String("TitleCell");
      p.fillRect(r, title ? QColor(0xF2, 0xF2, 0xF2) : Qt::white);
      p.setPen(i.path == selected_ ? QPen(QColor(0x1E, 0x5A, 0xC8), 1.5) : QPen(Qt::gray));
      p.drawRect(r);
      QString text = title ? doc_->property(i.path, QStringLiteral("Text"))
                           : u'[' + doc_->property(i.path, QStringLiteral("DataField")) + u']';
      p.setPen(Qt::black);
      p.setFont(box_font(*doc_, i.path));
      p.drawText(r.adjusted(2, 0, -2, 0), int(box_alignment(*doc_, i.path)), text);
    }
  }
  for (const CanvasItem& i : items_)
    if (i.kind == CanvasItem::Box) paintBox(p, i);
}

// Looks for a box first, then a column edge, then a cell, then a band, so the smaller target wins
// where they overlap. Cells and bands are only selected, while boxes and edges also start a drag.
void DesignerCanvas::mousePressEvent(QMouseEvent* e) {
  setFocus();
  if (!doc_ || e->button() != Qt::LeftButton) return;
  const QPointF pos = e->position();
  const CanvasItem* item = hit(pos, CanvasItem::Box);
  if (item) {
    const QRectF& r = item->rect;
    // The resize corner is the painted handle plus 2 pixels inwards, an 8 pixel square that
    // continues into the slack allowed by hit().
    bool corner = pos.x() >= r.right() - kHandle - 2 && pos.y() >= r.bottom() - kHandle - 2;
    drag_ = corner ? Drag::Resize : Drag::Move;
  } else if ((item = columnEdgeAt(pos))) {
    drag_ = Drag::ColumnEdge;
  } else {
    item = hit(pos, CanvasItem::Column);
    if (!item) item = hit(pos, CanvasItem::Band);
    drag_ = Drag::None;
  }
  if (!item) return;
  // An edge drag concerns the whole column, though the selection below goes to the cell whose edge
  // was pressed.
  drag_path_ = drag_ == Drag::ColumnEdge ? parent_of(item->path) : item->path;
  drag_start_ = pos;
  drag_origin_ = drag_rect_ = item->rect;
  selected_ = item->path;
  update();
  emit pathSelected(item->path);
}

void DesignerCanvas::mouseMoveEvent(QMouseEvent* e) {
  const QPointF pos = e->position();
  if (drag_ == Drag::None) {
    setCursor(columnEdgeAt(pos) ? Qt::SplitHCursor : Qt::ArrowCursor);
    return;
  }
  const QPointF d = pos - drag_start_;
  // Each move starts again from the original rectangle, so rounding or clamping does not build up
  // during the drag.
  drag_rect_ = drag_origin_;
  if (drag_ == Drag::Move) {
    drag_rect_.translate(d);
  } else {
    // The opposite edge stays fixed and at least one pixel remains, so the rectangle cannot turn
    // inside out.
    drag_rect_.setRight(std::max(drag_origin_.left() + 1, drag_origin_.right() + d.x()));
    if (drag_ == Drag::Resize)
      drag_rect_.setBottom(std::max(drag_origin_.top() + 1, drag_origin_.bottom() + d.y()));
  }
  update();
}

// Turns the final pixel rectangle into snapped centimetres and reports it. The drag state is
// cleared before any signal goes out, so a slot that repaints or lays out again finds no drag in
// progress.
void DesignerCanvas::mouseReleaseEvent(QMouseEvent* e) {
  if (drag_ == Drag::None || e->button() != Qt::LeftButton) return;
  const Drag drag = drag_;
  drag_ = Drag::None;
  const NodePath path = drag_path_;
  update();
  // A plain click ends here and reports no edit.
  if (drag_rect_ == drag_origin_) return;
  if (drag == Drag::ColumnEdge) {
    // A width of 100 pixels is 2.646 cm and is reported as 2.6; 0.1 cm is the smallest width.
    emit columnWidthEdited(path, std::max(0.1, snap_to_grid(drag_rect_.width() / kScale)));
    return;
  }
  // Box positions are relative to the section body or grid cell that holds them, so the
  // container's corner is subtracted.
  const CanvasItem* parent = itemAt(parent_of(path));
  if (!parent) return;
  double left = snap_to_grid((drag_rect_.left() - parent->rect.left()) / kScale);
  double top = snap_to_grid((drag_rect_.top() - parent->rect.top()) / kScale);
  double width = std::max(0.1, snap_to_grid(drag_rect_.width() / kScale));
  double height = std::max(0.1, snap_to_grid(drag_rect_.height() / kScale));
  // Only the pair that was dragged comes from the pixels. The other pair is read back from the
  // document, so off-grid values, or a drawn place that differs from the stored one, are not
  // written over.
  if (drag == Drag::Resize) {
    left = num(*doc_, path, "Left");
    top = num(*doc_, path, "Top");
  } else {
    width = num(*doc_, path, "Width");
    height = num(*doc_, path, "Height");
  }
  emit boxGeometryEdited(path, left, top, width, height);
}

void DesignerCanvas::keyPressEvent(QKeyEvent* e) {
  // Arrow keys act on boxes only; for other selections the base class gets the key.
  if (!doc_ || selected_.empty() || selected_.back().first != QLatin1String("Box")) {
    QWidget::keyPressEvent(e);
    return;
  }
  double dx = 0, dy = 0;
  switch (e->key()) {
    case Qt::Key_Left:
      dx = -0.1;
      break;
    case Qt::Key_Right:
      dx = 0.1;
      break;
    case Qt::Key_Up:
      dy = -0.1;
      break;
    case Qt::Key_Down:
      dy = 0.1;
      break;
    default:
      QWidget::keyPressEvent(e);
      return;
  }
  double left = num(*doc_, selected_, "Left"), top = num(*doc_, selected_, "Top");
  double width = num(*doc_, selected_, "Width"), height = num(*doc_, selected_, "Height");
  if (e->modifiers() & Qt::ShiftModifier) {
    // With Shift, Right and Down enlarge the box and Left and Up shrink it, to no less than 0.1
    // cm.
    width = std::max(0.1, snap_to_grid(width + dx));
    height = std::max(0.1, snap_to_grid(height + dy));
  } else {
    // Snapping after the step brings an off-grid box onto the grid: 1.23 plus 0.1 becomes 1.3.
    left = snap_to_grid(left + dx);
    top = snap_to_grid(top + dy);
  }
  emit boxGeometryEdited(selected_, left, top, width, height);
}

}  // namespace report
