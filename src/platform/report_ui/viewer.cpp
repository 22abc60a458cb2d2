/*
 * Shows a report's records in a table, with header and footer sections around it, group bands
 * between the rows and an overlay holding the columns that do not scroll. start() generates the
 * data and rebuild() binds the model, both tables and the sections to the template; refresh() and
 * regenerate() then follow the data. Both tables share one model and one selection, while column
 * order, widths and visibility are copied from the main table to the overlay. The model and the
 * sections point into the template, so a changed generation number of the report makes the viewer
 * stop. Flags such as `programmatic_` and `resetting_rows_` keep the viewer's own changes from
 * being taken for the operator's.
 */
#include "platform/report_ui/viewer.h"

#include "platform/report_ui/band_text_fit.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "platform/report/report.h"
#include "platform/report_ui/viewer_bands.h"
#include "platform/report_ui/viewer_column_dialog.h"
#include "platform/report_ui/viewer_pictures.h"
#include "platform/report_ui/viewer_summary.h"
#include "platform/ui/windows.h"

namespace report {
namespace {

// Carries the index of a built-in picture. An invalid value means the cell has none, and delegate
// and header then leave the drawing to Qt.
constexpr int kPictureRole = Qt::UserRole + 1;
constexpr int kBandRole = Qt::UserRole + 2;  // a group band row: the band's index

// Values other than those tested fall back to left and to vertically centred, so the result has
// one flag for each direction.
Qt::Alignment alignment_of(HAlign h, VAlign v) {
  Qt::Alignment a;
  a |= h == HAlign::Center ? Qt::AlignHCenter : h == HAlign::Right ? Qt::AlignRight : Qt::AlignLeft;
  a |= v == VAlign::Top ? Qt::AlignTop : v == VAlign::Bottom ? Qt::AlignBottom : Qt::AlignVCenter;
  return a;
}

// An empty name or a size of 0 or less takes over what `base` has. Bold, italic and underline come
// from the template in any case, so a bold base does not make a plain font bold.
QFont font_of(const Font& f, const QFont& base) {
  QFont q = base;
  if (!f.name.isEmpty()) q.setFamily(f.name);
  if (f.size > 0) q.setPointSizeF(f.size);
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  return q;
}

// The picture box a cell holds, if any (the tick column's cells hold one each).
const Box* picture_box(const Cell& cell) {
  // The first visible picture wins. The pointer returned is still owned by the cell and lives no
  // longer than the template does.
  for (const auto& b : cell.boxes)
    if (b && b->kind == BoxKind::Picture && b->visible) return b.get();
  return nullptr;
}

// The pixel rectangle of a box inside a cell rectangle.
QRect box_rect(const Box& box, const QRect& cell, double px_per_cm) {
  // A docked box takes the whole cell whatever its stored position. Otherwise centimetres are cut
  // down to whole pixels: 0.5 cm at 96 dpi is 18.9 and becomes 18.
  if (box.dock == Dock::Fill) return cell;
  return QRect(cell.left() + int(box.left * px_per_cm), cell.top() + int(box.top * px_per_cm),
               int(box.width * px_per_cm), int(box.height * px_per_cm));
}

void draw_picture(QPainter* p, const QRect& r, int index) {
  // The shorter side less 6 pixels, held between 9 and 15: a cell 20 pixels high gets a picture of
  // 14, one 12 pixels high gets 9.
  const int size = qBound(9, qMin(r.width(), r.height()) - 6, 15);
  const QPixmap pm = builtin_picture(index, size);
  if (pm.isNull()) return;
  p->drawPixmap(r.center().x() - size / 2, r.center().y() - size / 2, pm);
}

// Row lines under each shown row and column lines right of each shown column, each kind after its
// own setting and in its own colour, over the cells the view painted. Column lines stop at band
// rows (`band(row)`), which span the grid.
void paint_grid_lines(QTableView* v, const DetailGrid& g, const std::function<bool(int)>& band) {
  if (!g.show_row_lines && !g.show_column_lines) return;
  QWidget* port = v->viewport();
  QHeaderView* h = v->horizontalHeader();
  QHeaderView* rows = v->verticalHeader();
  if (h->count() == 0 || rows->count() == 0) return;
  // Section length less scroll offset is where the last column ends on screen. Lines stop there
  // when the columns do not fill the viewport; `bottom` does the same for the rows.
  const int right = std::min(port->width(), h->length() - h->offset());
  const int bottom = std::min(port->height(), rows->length() - rows->offset());
  QPainter p(port);
  int first = rows->visualIndexAt(0);
  int last = rows->visualIndexAt(port->height() - 1);
  // visualIndexAt() gives -1 where no section lies, as below the last row of a short table; the
  // range then runs to the last row.
  if (first < 0) first = 0;
  if (last < 0) last = rows->count() - 1;
  if (g.show_row_lines) {
    p.setPen(g.row_line_color.isValid() ? g.row_line_color : QColor(Qt::black));
    for (int vis = first; vis <= last; ++vis) {
      const int logical = rows->logicalIndex(vis);
      // The last pixel inside the row, so the line takes no room from the row below.
      const int y = rows->sectionViewportPosition(logical) + rows->sectionSize(logical) - 1;
      p.drawLine(0, y, right - 1, y);
    }
  }
  if (g.show_column_lines) {
    // Vertical extents between band rows.
    std::vector<std::pair<int, int>> runs;
    for (int vis = first; vis <= last; ++vis) {
      const int logical = rows->logicalIndex(vis);
      const int top = rows->sectionViewportPosition(logical);
      const int end = std::min(bottom, top + rows->sectionSize(logical)) - 1;
      if (band(logical)) continue;
      // Rows that touch are joined into one run, so a column needs one line per run instead of one
      // per row: rows at 0 to 19 and 20 to 39 become the run 0 to 39. A band row leaves a gap, and
      // the next record row starts a new run.
      if (!runs.empty() && runs.back().second + 1 >= top)
        runs.back().second = end;
      else
        runs.emplace_back(top, end);
    }
    p.setPen(g.column_line_color.isValid() ? g.column_line_color : QColor(Qt::black));
    for (int vis = 0; vis < h->count(); ++vis) {
      const int logical = h->logicalIndex(vis);
      if (h->isSectionHidden(logical)) continue;
      const int x = h->sectionViewportPosition(logical) + h->sectionSize(logical) - 1;
      // Columns scrolled out on either side are skipped.
      if (x < 0 || x >= port->width()) continue;
      for (const auto& [top, end] : runs) p.drawLine(x, top, x, end);
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- model

// Columns of the grid (in the order the report had at start) over the records. data() reads
// the record set's storage directly; nothing is copied per row.
class RecordTableModel final : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // What data() and headerData() need of a column, looked up once in attach() because they are
  // asked for each painted cell. The pointers belong to the template and are of no use once
  // stale() is true.
  struct ColumnInfo {
    Column* column = nullptr;
    // Below 0 the cell shows the fixed text of its template.
    int field = -1;  // content field index
    const Box* content_picture = nullptr;
    int picture_field = -1;  // field the content picture shows
    const Box* title_picture = nullptr;
    Qt::Alignment content_align;
    Qt::Alignment title_align;
    QVariant content_font;
    // Left invalid when the template sets no colour, so the view's palette applies.
    QVariant fore, back;
    bool shown_flag = true;  // the column's visible flag when the viewer last applied it
  };

  // Called (once until the next attach) when a read finds the report's template replaced.
  std::function<void()> on_stale;

  void attach(Report* report, int rows, const QFont& base_font) {
    // A null report leaves the model without columns, which is how stop() lets go of the template.
    // The reset tells both tables to drop what they know of rows and columns.
    beginResetModel();
    report_ = report;
    // The value stale() compares with from now on.
    generation_ = report ? report->generation() : 0;
    stale_seen_ = false;
    map_ = report ? layout_display_rows(*report) : DisplayRows{};
    // `rows` counts records; the map turns it into display rows, bands included.
    rows_ = map_.rowCount(rows);
    columns_.clear();
    if (report && report->grid()) {
      RecordSet* rs = report->recordSet();
      for (const auto& c : report->grid()->columns) {
        ColumnInfo info;
        info.column = c.get();
        info.field = rs->fieldIndex(c->content.data_field);
        info.content_picture = picture_box(c->content);
        if (info.content_picture)
          info.picture_field = rs->fieldIndex(info.content_picture->data_field);
        info.title_picture = picture_box(c->title);
        info.content_align = alignment_of(c->content.h_align, c->content.v_align);
        info.title_align = alignment_of(c->title.h_align, c->title.v_align);
        // A font equal to the default or to the report's own stays unset, and the cell is then
        // drawn in the view's font.
        if (!(c->content.font == Font{}) && !(c->content.font == report->font))
          info.content_font = font_of(c->content.font, base_font);
        if (c->content.fore_color.isValid()) info.fore = c->content.fore_color;
        if (c->content.back_color.isValid()) info.back = c->content.back_color;
        columns_.push_back(info);
      }
    }
    endResetModel();
  }

  // The display rows for the records as they are now (group bands among them).
  void layoutRows() { map_ = report_ && !stale() ? layout_display_rows(*report_) : DisplayRows{}; }
  // Exchanges the map without telling the views. Call it while the model has no rows, between
  // setRows(0) and the setRows() that brings them back, as refresh() does.
  void setRowMap(DisplayRows map) { map_ = std::move(map); }
  const DisplayRows& rowMap() const { return map_; }
  // The records the rows show.
  int records() const {
    if (!report_ || stale()) return 0;
    // An identity map has one display row per record, so the row count is the record count. With
    // bands, `record_rows` is counted instead.
    return map_.identity() ? rows_ : int(map_.record_rows.size());
  }

  // Follows a change of the record count without a reset, which would lose the header layout.
  void setRows(int records) {
    // Zero removes the band rows too, without asking the map. refresh() and regenerate() empty the
    // table this way before the map changes.
    const int rows = records == 0 ? 0 : map_.rowCount(records);
    if (rows == rows_) return;
    if (rows > rows_) {
      // rows_ must change between the begin and end calls, as Qt's models require. Going from 10
      // to 13 announces rows 10 to 12, and going back announces the same three as removed.
      beginInsertRows({}, rows_, rows - 1);
      rows_ = rows;
      endInsertRows();
    } else {
      beginRemoveRows({}, rows, rows_ - 1);
      rows_ = rows;
      endRemoveRows();
    }
  }

  void redrawAll() {
    // dataChanged needs two valid corner cells, so an empty table sends nothing; the titles are
    // redrawn even without rows.
    if (rows_ > 0 && !columns_.empty())
      emit dataChanged(index(0, 0), index(rows_ - 1, int(columns_.size()) - 1));
    if (!columns_.empty()) emit headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
  }

  // The columns point into the template: after a load into the report they are gone, and every
  // read answers as for no column until the viewer rebinds or stops.
  bool stale() const {
    if (!report_ || report_->generation() == generation_) return false;
    if (!stale_seen_ && on_stale) {
      // Set before the call, so a read made from within on_stale() does not call it again.
      stale_seen_ = true;
      on_stale();
    }
    return true;
  }

  // The pointer goes into `columns_` and holds until the next attach(). Null means a column out of
  // range or a replaced template, and callers have to test for it.
  const ColumnInfo* info(int column) const {
    if (stale()) return nullptr;
    return column >= 0 && column < int(columns_.size()) ? &columns_[column] : nullptr;
  }
  // Records the column's visible flag as applied; true when it differs from the one applied
  // before.
  bool takeVisibleFlag(int column) {
    if (stale() || column < 0 || column >= int(columns_.size())) return false;
    ColumnInfo& c = columns_[column];
    // Compares with the flag last applied, not with what the table shows. A column the operator
    // hid therefore stays hidden through regenerate() unless the report itself changed the flag.
    const bool changed = c.shown_flag != c.column->visible;
    c.shown_flag = c.column->visible;
    return changed;
  }
  // Gives the model index, which stays the same when the operator drags columns. Case is ignored,
  // the first match wins, and -1 means no such column.
  int columnOf(const QString& name) const {
    if (stale()) return -1;
    for (int i = 0; i < int(columns_.size()); ++i)
      if (columns_[i].column->name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : rows_;
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(columns_.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    // The stale check has to come before `columns_` is read, because the column pointers may
    // already be gone.
    if (!report_ || !index.isValid() || index.row() >= rows_ || stale()) return {};
    const ColumnInfo& c = columns_[index.column()];
    RecordSet* rs = report_->recordSet();
    const int record = map_.recordAt(index.row());
    // A record number below 0 marks a band row. It answers kBandRole in column 0 and nothing else,
    // since that cell spans the whole row.
    if (record < 0) {
      if (role != kBandRole || index.column() != 0) return {};
      // The map stores band n as -1 - n, and the same step turns it back: an entry of -3 is band
      // 2.
      return map_.bandAt(index.row()) ? QVariant(-1 - map_.row_items[size_t(index.row())])
                                      : QVariant();
    }
    // Records fetched again behind the viewer's back show as empty until the next refresh.
    if (record >= rs->recordCount()) return {};
    switch (role) {
      case Qt::DisplayRole: {
        // A cell with a picture shows no text, even if it has a data field.
        if (c.content_picture) return {};
        if (c.field < 0) return c.column->content.text;
        return report_->displayText(record, *rs->fieldAt(c.field), c.column->content.format);
      }
      case kPictureRole: {
        if (!c.content_picture) return {};
        // Without a field each row shows the same fixed picture; with one, the record's value is
        // taken as the picture's index.
        if (c.picture_field < 0) return c.content_picture->picture_index;
        return int(rs->value(record, c.picture_field).toLongLong());
      }
      case Qt::TextAlignmentRole:
        return int(c.content_align);
      case Qt::FontRole:
        return c.content_font;
      case Qt::ForegroundRole:
        return c.fore;
      case Qt::BackgroundRole:
        return c.back;
      default:
        return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    // Row headers, unknown sections and a replaced template get Qt's default answer.
    if (o != Qt::Horizontal || section < 0 || section >= int(columns_.size()) || stale())
      return QAbstractTableModel::headerData(section, o, role);
    const ColumnInfo& c = columns_[section];
    switch (role) {
      case Qt::DisplayRole:
        // A picture that fills the title takes the place of the text. The tool tip below still
        // gives the text, so such a column can be told apart.
        return c.title_picture && c.title_picture->dock == Dock::Fill
                   ? QVariant()
                   : QVariant(c.column->title.text);
      case Qt::ToolTipRole:
        return c.column->title.text;
      case Qt::TextAlignmentRole:
        return int(c.title_align);
      case kPictureRole:
        return c.title_picture ? QVariant(c.title_picture->picture_index) : QVariant();
      default:
        return {};
    }
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    // Band rows take no clicks and no selection.
    if (!index.isValid() || map_.bandAt(index.row())) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  }

 private:
  Report* report_ = nullptr;
  quint64 generation_ = 0;
  // Mutable because stale() is called from the const read methods and notes there that it has
  // raised on_stale().
  mutable bool stale_seen_ = false;
  int rows_ = 0;  // display rows
  DisplayRows map_;
  std::vector<ColumnInfo> columns_;
};

// ---------------------------------------------------------------- painting

class PictureDelegate final : public QStyledItemDelegate {
 public:
  PictureDelegate(DisplayViewer* viewer, QObject* parent)
      : QStyledItemDelegate(parent), viewer_(viewer) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // Bands are asked for first: the cell spans the grid and the viewer paints all of it, so none
    // of the ordinary cell drawing may follow.
    const QVariant band = index.data(kBandRole);
    if (band.isValid()) {
      viewer_->paintBand(p, option.rect, band.toInt(),
                         qobject_cast<const QTableView*>(option.widget));
      return;
    }
    const QVariant pic = index.data(kPictureRole);
    // No picture index: an ordinary text cell, left to Qt.
    if (!pic.isValid()) {
      QStyledItemDelegate::paint(p, option, index);
      return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    QStyledItemDelegate::paint(p, opt, QModelIndex());  // background and selection only
    draw_picture(p, option.rect, pic.toInt());
  }

 private:
  DisplayViewer* viewer_;
};

// Draws title pictures over Qt's header and tells a click from a drag. A press notes the section
// and the position, a longer move marks a drag, and the release reports a click if it ends on the
// section where it began. Press and release also bracket the time in which the viewer holds back
// layout events.
class RecordHeaderView final : public QHeaderView {
 public:
  RecordHeaderView(DisplayViewer* viewer, QWidget* parent)
      : QHeaderView(Qt::Horizontal, parent), viewer_(viewer) {}

 protected:
  void paintSection(QPainter* p, const QRect& rect, int logical) const override {
    // The base leaves the painter in a state in which later drawing does not show.
    p->save();
    QHeaderView::paintSection(p, rect, logical);
    p->restore();
    const QVariant pic =
        model() ? model()->headerData(logical, Qt::Horizontal, kPictureRole) : QVariant();
    if (pic.isValid()) {
      const auto* info = viewer_->model_->info(logical);
      // The picture's box is measured from the section's top left corner. Without column info the
      // picture is centred in the whole section.
      const QRect r = info && info->title_picture
                          ? box_rect(*info->title_picture, rect, logicalDpiX() / 2.54)
                          : rect;
      p->save();
      draw_picture(p, r, pic.toInt());
      p->restore();
    }
  }

  void mouseReleaseEvent(QMouseEvent* e) override {
    const int logical = logicalIndexAt(e->position().toPoint());
    // logicalIndexAt() gives -1 beyond the last column; without the second test a press and
    // release out there would pass as a click on a section.
    const bool was_press_on_section = pressed_ == logical && logical >= 0;
    QHeaderView::mouseReleaseEvent(e);
    // Comes after the base has finished a move or resize, so the layout change that step raises is
    // still held back and then reported once.
    if (e->button() == Qt::LeftButton) viewer_->headerDragEnded();
    if (e->button() == Qt::LeftButton && was_press_on_section && !moved_)
      viewer_->onHeaderClicked(logical, e->position().toPoint());
    pressed_ = -1;
  }
  void mousePressEvent(QMouseEvent* e) override {
    pressed_ = logicalIndexAt(e->position().toPoint());
    moved_ = false;
    press_pos_ = e->position().toPoint();
    // Set before the base sees the press, so that changes which follow from it already count as
    // part of a drag.
    if (e->button() == Qt::LeftButton) viewer_->header_dragging_ = true;
    QHeaderView::mousePressEvent(e);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    // Adds the horizontal and vertical way: 3 right and 2 down is 5 and makes it a drag. It stays
    // a drag until the next press, even if the pointer returns.
    if ((e->position().toPoint() - press_pos_).manhattanLength() > 4) moved_ = true;
    QHeaderView::mouseMoveEvent(e);
  }

 private:
  DisplayViewer* viewer_;
  int pressed_ = -1;
  bool moved_ = false;
  QPoint press_pos_;
};

// Serves both as the main table and, with `frozen` set, as the overlay on its left edge. The
// overlay takes no focus, has no scroll bars and does not let columns be dragged; the viewer gives
// it its order and scroll position. Mouse and key handlers let Qt act first and then pass the
// event on to the report.
class RecordTableView final : public QTableView {
 public:
  RecordTableView(DisplayViewer* viewer, bool frozen, QWidget* parent)
      : QTableView(parent), viewer_(viewer), frozen_(frozen) {
    // Installed before the header settings below, which act on the header the table has at that
    // moment.
    setHorizontalHeader(new RecordHeaderView(viewer, this));
    setItemDelegate(new PictureDelegate(viewer, this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Lines are drawn by paintEvent: each kind has its own setting and colour.
    setShowGrid(false);
    // Without tracking, Qt sends moves only while a button is down, and the report's mouse_move
    // event would miss the rest.
    viewport()->setMouseTracking(true);
    verticalHeader()->hide();
    // Fixed row heights keep 100,000 rows O(1) to lay out and scroll.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSectionsMovable(!frozen);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The same lower limit of 4 pixels that applyGridToViews() uses for column widths.
    horizontalHeader()->setMinimumSectionSize(4);
    horizontalHeader()->setStretchLastSection(false);
    if (frozen) {
      setFocusPolicy(Qt::NoFocus);
      setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      setFrameShape(QFrame::NoFrame);
    }
  }

  int frozenWidth = 0;  // main view: pixels the overlay covers

  // The overlay hides the leftmost columns of the main view: a cell scrolled into view must end
  // up to the right of it.
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override {
    if (frozen_ || !index.isValid()) {
      QTableView::scrollTo(index, hint);
      return;
    }
    // A column shown in the overlay is on screen already, wherever the main table is scrolled to.
    const bool covered = viewer_->frozen_ && !viewer_->frozen_->isHidden() &&
                         !viewer_->frozen_->isColumnHidden(index.column());
    if (covered) {
      // Scroll only vertically.
      const int h = horizontalScrollBar()->value();
      // The base may also scroll sideways to reach the covered column, so the horizontal position
      // is put back after it.
      QTableView::scrollTo(index, hint);
      horizontalScrollBar()->setValue(h);
      return;
    }
    QTableView::scrollTo(index, hint);
    const QRect r = visualRect(index);
    // With an overlay of 200 pixels and a cell starting at 150, the table scrolls back by 50 and
    // the cell starts at 200, just clear of it.
    if (r.left() < frozenWidth)
      horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (frozenWidth - r.left()));
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QTableView::paintEvent(e);
    const Report* r = viewer_->report();
    // No lines are drawn once the viewer has stopped, when the model no longer holds any columns.
    const DetailGrid* g = r && viewer_->isRunning() ? r->grid() : nullptr;
    if (!g) return;
    const DisplayRows& map = viewer_->model_->rowMap();
    paint_grid_lines(this, *g, [&map](int row) { return map.bandAt(row) != nullptr; });
  }

  void mouseMoveEvent(QMouseEvent* e) override {
    QTableView::mouseMoveEvent(e);
    Report* r = viewer_->report();
    if (r && r->events.mouse_move) r->events.mouse_move(e->globalPosition().toPoint());
  }

  void mouseReleaseEvent(QMouseEvent* e) override {
    QTableView::mouseReleaseEvent(e);
    Report* r = viewer_->report();
    if (e->button() == Qt::RightButton && r && r->events.right_button_up)
      r->events.right_button_up(e->globalPosition().toPoint());
  }

  void keyPressEvent(QKeyEvent* e) override {
    // The base moves the current row first, so a handler for an arrow key finds the new record
    // current.
    QTableView::keyPressEvent(e);
    Report* r = viewer_->report();
    if (r && r->events.key_press) r->events.key_press(e->key(), e->modifiers());
  }

 private:
  DisplayViewer* viewer_;
  bool frozen_;
};

// ---------------------------------------------------------------- bands

namespace {

// Draws a band's boxes inside `area` (positions from its top left). Field boxes show `record`
// (-1: the current record); `place` moves a box placed over grid columns onto them, false when
// the box is not to be drawn; `summary` gives a summary box's text.
void paint_boxes(QPainter& p, const Section& section, const QRect& area, const Report& rep,
                 int record, const std::function<bool(const Box&, QRect*)>& place,
                 const std::function<QString(const Box&)>& summary, const QFont& base) {
  const double px_per_cm = p.device()->logicalDpiX() / 2.54;
  // Texts are placed together, so that a wide one does not run into its neighbour.
  std::vector<BandText> texts;
  // Runs parallel to `texts`, index by index, and gives the second loop each text's box for its
  // colour.
  std::vector<const Box*> text_boxes;
  for (const auto& b : section.boxes) {
    if (!b || !b->visible) continue;
    QRect r(area.left() + int(b->left * px_per_cm), area.top() + int(b->top * px_per_cm),
            int(b->width * px_per_cm), int(b->height * px_per_cm));
    if (b->dock == Dock::Fill) r = area;
    // May move `r` onto grid columns, so the background and everything after it use the moved
    // rectangle.
    if (!place(*b, &r)) continue;
    if (b->back_color.isValid()) p.fillRect(r, b->back_color);
    // This pen draws lines and rectangles; texts set theirs again when they are drawn at the end.
    p.setPen(b->fore_color.isValid() ? b->fore_color : QColor(Qt::black));
    QString text;
    switch (b->kind) {
      case BoxKind::StaticText:
        text = b->text;
        break;
      case BoxKind::Parameter:
        // An unknown parameter leaves the text empty; the box's background has been painted by
        // then.
        if (Parameter* prm = rep.parameter(b->parameter)) text = prm->text();
        break;
      case BoxKind::Field:
        if (Field* f = rep.field(b->data_field))
          text = record < 0 ? f->displayText() : rep.displayText(record, *f, b->format);
        break;
      case BoxKind::Date:
        text = format_value(QDateTime::currentDateTime(), FieldKind::Date,
                            b->format.isEmpty() ? QStringLiteral("yyyy-MM-dd") : b->format);
        break;
      case BoxKind::Summary:
        text = summary(*b);
        break;
      case BoxKind::Picture:
        draw_picture(&p, r, b->picture_index);
        // Pictures, lines and rectangles are drawn at once and skip the text list. All texts
        // follow in the second loop, so they lie over every shape and background of the section.
        continue;
      case BoxKind::Line:
        p.drawLine(r.topLeft(), r.bottomRight());
        continue;
      case BoxKind::Rectangle:
        // drawRect() with a thin pen reaches one pixel further right and down than the rectangle
        // is wide, which the -1 takes back.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        continue;
      default:
        continue;
    }
    BandText t;
    t.box = r;
    t.text = text;
    t.font = font_of(b->font, base);
    t.align = alignment_of(b->h_align, b->v_align);
    t.wraps = b->word_wrap;
    texts.push_back(std::move(t));
    text_boxes.push_back(b.get());
  }
  // Has to run before the drawing loop, which reads the `rect` and `drawn_font` of each text; the
  // loop above fills in neither.
  fit_band_texts(texts, area);
  for (size_t i = 0; i < texts.size(); ++i) {
    const Box* b = text_boxes[i];
    p.setPen(b->fore_color.isValid() ? b->fore_color : QColor(Qt::black));
    p.setFont(texts[i].drawn_font);
    int flags = int(texts[i].align);
    if (texts[i].wraps) flags |= Qt::TextWordWrap;
    p.drawText(texts[i].rect, flags, texts[i].text);
  }
}

}  // namespace

// ---------------------------------------------------------------- header and footer sections

// A report header or footer band drawn with its text boxes.
class SectionView final : public QWidget {
 public:
  SectionView(DisplayViewer* viewer, Section* section, QWidget* parent)
      : QWidget(parent), viewer_(viewer), section_(section) {
    // Qt fills the widget from its palette before paintEvent(), so the section's colour needs no
    // drawing of its own.
    setAutoFillBackground(section->back_color.isValid());
    if (section->back_color.isValid()) {
      QPalette pal = palette();
      pal.setColor(QPalette::Window, section->back_color);
      setPalette(pal);
    }
    const double px_per_cm = logicalDpiY() / 2.54;
    // Adding 0.5 rounds to the nearest pixel: 1.2 cm at 96 dpi is 45.35 and gives a height of 45.
    setFixedHeight(qMax(0, int(section->height * px_per_cm + 0.5)));
    setMouseTracking(true);
  }

  Section* section() const { return section_; }
  // For changed records. A plain update(), as sent when the grid scrolls, repaints with the
  // summaries already worked out.
  void invalidate() {
    summaries_.clear();
    update();
  }

 protected:
  void mouseMoveEvent(QMouseEvent* e) override {
    QWidget::mouseMoveEvent(e);
    Report* r = viewer_->report();
    if (r && r->events.mouse_move) r->events.mouse_move(e->globalPosition().toPoint());
  }

  void paintEvent(QPaintEvent*) override {
    // Has to be the first thing done: `section_` points into the template and must not be read
    // once that is replaced. Stopping right here would delete this widget during its own paint
    // event, hence the queued call.
    if (viewer_->templateReplaced()) {
      // The section went with the old template; the viewer stops once this paint is over.
      QMetaObject::invokeMethod(
          viewer_, [v = viewer_] { v->templateCurrent(); }, Qt::QueuedConnection);
      return;
    }
    Report* rep = viewer_->report();
    if (!rep) return;
    QPainter p(this);
    // Summaries over every record, worked out once per refresh, not per paint.
    auto summary = [&](const Box& b) {
      // Keyed by the box's address, which is unique among the section's boxes for as long as this
      // view exists.
      auto it = summaries_.find(&b);
      if (it == summaries_.end()) it = summaries_.emplace(&b, summary_text(*rep, b)).first;
      return it->second;
    };
    // Record -1 makes field boxes show the current record.
    paint_boxes(
        p, *section_, rect(), *rep, -1,
        [this](const Box& b, QRect* r) {
          spanOverColumns(b, r);
          return true;
        },
        summary, font());
  }

 private:
  // A box placed over grid columns follows them as they are shown now.
  void spanOverColumns(const Box& b, QRect* r) const {
    if (b.span_from_column.isEmpty() || !viewer_->tableView()) return;
    const int from = viewer_->modelColumn(b.span_from_column);
    const int to =
        viewer_->modelColumn(b.span_to_column.isEmpty() ? b.span_from_column : b.span_to_column);
    QTableView* v = viewer_->tableView();
    // With an unknown or hidden column the box stays where the template puts it.
    if (from < 0 || to < 0 || v->isColumnHidden(from) || v->isColumnHidden(to)) return;
    const int offset =
        v->viewport()->mapTo(viewer_, QPoint(0, 0)).x() - mapTo(viewer_, QPoint(0, 0)).x();
    const int x1 = v->columnViewportPosition(from) + offset;
    const int x2 = v->columnViewportPosition(to) + v->columnWidth(to) + offset;
    const int left = qMin(x1, x2), right = qMax(x1, x2);
    r->setLeft(left);
    // QRect's right edge is its last pixel: columns reaching from 100 to 250 give 100 to 249, a
    // width of 150.
    r->setRight(right - 1);
  }

  DisplayViewer* viewer_;
  Section* section_;
  std::map<const Box*, QString> summaries_;
};

// ---------------------------------------------------------------- viewer

DisplayViewer::DisplayViewer(QWidget* parent) : QWidget(parent) {
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  model_ = new RecordTableModel(this);
  // The model finds the change in the middle of a read, often while painting. Stopping resets the
  // model, so it is queued until that read is over.
  model_->on_stale = [this] {
    QMetaObject::invokeMethod(
        this, [this] { templateCurrent(); }, Qt::QueuedConnection);
  };
  view_ = new RecordTableView(this, false, this);
  view_->setObjectName(QStringLiteral("明细表格"));
  view_->setModel(model_);
  layout_->addWidget(view_, 1);

  // A child of the main table, so it lies on top of it and moves along with it.
  frozen_ = new RecordTableView(this, true, view_);
  frozen_->setObjectName(QStringLiteral("不滚动列"));
  frozen_->setModel(model_);
  // One selection for both tables: a click in either selects the row in both. It has to follow
  // setModel(), which gives the overlay a selection model of its own.
  frozen_->setSelectionModel(view_->selectionModel());
  frozen_->hide();

  // The overlay follows the grid's viewport (a scroll bar that comes or goes changes it).
  view_->viewport()->installEventFilter(this);
  // The two connections do not chase each other, because a scroll bar set to the value it already
  // has sends no signal.
  connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(),
          &QScrollBar::setValue);
  connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, view_->verticalScrollBar(),
          &QScrollBar::setValue);
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& cur) {
            // No current cell is passed on as record -1.
            if (!cur.isValid()) return onCurrentChanged(-1);
            const int record = model_->rowMap().recordAt(cur.row());
            if (record >= 0) onCurrentChanged(record);  // a band row moves no record
          });

  // Both tables get the same handlers. The index comes from the shared model, so it does not
  // matter which table was clicked.
  for (QTableView* v : {static_cast<QTableView*>(view_), static_cast<QTableView*>(frozen_)}) {
    connect(v, &QTableView::clicked, this, [this](const QModelIndex& index) {
      if (!report_ || !index.isValid()) return;
      const auto* info = model_->info(index.column());
      const int record = model_->rowMap().recordAt(index.row());
      // Clicks on band rows end here, since they stand for no record.
      if (!info || record < 0) return;
      if (report_->events.content_cell_click)
        report_->events.content_cell_click(record, info->column->name);
      // A click on a cell with a named picture raises two events, the cell's first and then the
      // picture's.
      if (info->content_picture && !info->content_picture->name.isEmpty() &&
          report_->events.control_click)
        report_->events.control_click(info->content_picture->name, record, info->column->name);
    });
    connect(v, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
      if (!report_ || !index.isValid()) return;
      const auto* info = model_->info(index.column());
      const int record = model_->rowMap().recordAt(index.row());
      if (info && record >= 0 && report_->events.content_cell_dbl_click)
        report_->events.content_cell_dbl_click(record, info->column->name);
    });
  }

  QHeaderView* h = view_->horizontalHeader();
  // Boxes placed over columns follow the columns.
  auto update_bands = [this] {
    for (SectionView* s : header_views_) s->update();
    for (SectionView* s : footer_views_) s->update();
  };
  connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, update_bands);
  connect(h, &QHeaderView::sectionResized, this, update_bands);
  connect(h, &QHeaderView::sectionMoved, this, update_bands);
  connect(h, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
    // Widths set by the viewer itself are neither copied again nor reported as a change of layout.
    if (programmatic_) return;
    if (!frozen_->isColumnHidden(logical)) {
      // Setting the overlay's width makes its header send sectionResized too; the flag keeps that
      // handler from sending the width back.
      programmatic_ = true;
      frozen_->setColumnWidth(logical, size);
      programmatic_ = false;
      layoutFrozen();
    }
    notifyLayoutChanged();
  });
  connect(h, &QHeaderView::sectionMoved, this, [this](int, int, int) {
    if (programmatic_) return;
    // A move can bring another column among the first ones, so the overlay chooses its columns
    // anew.
    updateFrozen();
    notifyLayoutChanged();
  });
  // A resize in the frozen part drags the main view's column along.
  connect(frozen_->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int logical, int, int size) {
            if (programmatic_) return;
            programmatic_ = true;
            view_->setColumnWidth(logical, size);
            programmatic_ = false;
            layoutFrozen();
            notifyLayoutChanged();
          });
}

DisplayViewer::~DisplayViewer() = default;

void DisplayViewer::setReport(Report* report) {
  // Stops first, while the old report is still set, so the sections and column pointers into it go
  // before the new one arrives. Showing the new report takes another start().
  if (running_) stop();
  report_ = report;
}

// Rounds to the nearest pixel and turns negative lengths into 0: 2.54 cm at 96 dpi is 96.
int DisplayViewer::pixelsFor(double cm) const {
  return qMax(0, int(cm / 2.54 * logicalDpiX() + 0.5));
}
// The rounding survives the way back at usual resolutions: 100 pixels at 96 dpi become 2.65 cm,
// and pixelsFor(2.65) is 100 again.
double DisplayViewer::cmFor(int pixels) const {
  // Two decimals: the layout written back should not carry pixel noise.
  return std::round(pixels * 2.54 / logicalDpiX() * 100.0) / 100.0;
}

bool DisplayViewer::start(QString* error) {
  // Starting twice is no error and does not generate again; regenerate() is there for that.
  if (running_) return true;
  if (!report_) {
    if (error) *error = QStringLiteral("没有报表");
    return false;
  }
  QString err;
  // A failure is reported but does not keep the viewer from running: it is built with whatever the
  // record set holds, and false is returned.
  const bool ok = report_->generate(&err);
  if (!ok && error) *error = err;
  // Set before rebuild(), because updateFrozen() shows the overlay only while the viewer is
  // running.
  running_ = true;
  rebuild();
  setCurrentRow(rowCount() > 0 ? 0 : -1);
  return ok;
}

// Lets go of everything that points into the template. `report_` stays set, so start() can be
// called again.
void DisplayViewer::stop() {
  running_ = false;
  header_dragging_ = layout_pending_ = false;
  // Rows are 0 and up and -1 means none, so -2 equals no real value and the next row is reported
  // in any case.
  last_current_ = -2;
  model_->attach(nullptr, 0, font());
  for (SectionView* s : header_views_) delete s;
  for (SectionView* s : footer_views_) delete s;
  header_views_.clear();
  footer_views_.clear();
  frozen_->hide();
}

void DisplayViewer::rebuild() {
  for (SectionView* s : header_views_) delete s;
  for (SectionView* s : footer_views_) delete s;
  header_views_.clear();
  footer_views_.clear();
  last_current_ = -2;
  // Taken together with the model's own copy in attach(), so both notice a replaced template by
  // the same change.
  generation_ = report_ ? report_->generation() : 0;
  // The model reset makes the headers set up their sections anew; the flag marks any resulting
  // signals as the viewer's own.
  programmatic_ = true;
  model_->attach(report_, report_ ? report_->recordSet()->recordCount() : 0, font());
  programmatic_ = false;
  if (!report_) return;
  int at = 0;
  for (const auto& s : report_->report_headers) {
    if (!s || !s->visible) continue;
    auto* v = new SectionView(this, s.get(), this);
    // Headers go in from position 0 upwards and push the table down, while footers are added after
    // it, so both keep the order of the template.
    layout_->insertWidget(at++, v);
    header_views_.push_back(v);
  }
  for (const auto& s : report_->report_footers) {
    if (!s || !s->visible) continue;
    auto* v = new SectionView(this, s.get(), this);
    layout_->addWidget(v);
    footer_views_.push_back(v);
  }
  summaries_.clear();
  // Must precede applyBands(): setting the default row height resizes existing rows and would undo
  // the heights given to the bands.
  applyGridToViews();
  applyBands();
}

// Band rows span the grid and are as high as their sections.
void DisplayViewer::applyBands() {
  const DisplayRows& map = model_->rowMap();
  const int columns = model_->columnCount();
  for (QTableView* v : {static_cast<QTableView*>(view_), static_cast<QTableView*>(frozen_)}) {
    // Without this a record row could keep the span of a band that used to stand there.
    v->clearSpans();
    if (map.identity() || columns == 0) continue;
    for (int row = 0; row < int(map.row_items.size()); ++row) {
      const BandRow* band = map.bandAt(row);
      if (!band) continue;
      // With one column there is nothing to join, and Qt refuses a span of a single cell.
      if (columns > 1) v->setSpan(row, 0, 1, columns);
      const Section* s = band_section(*report_, *band);
      // At least one pixel, also for a band without a section.
      v->setRowHeight(row, qMax(1, pixelsFor(s ? s->height : 0)));
    }
  }
}

void DisplayViewer::paintBand(QPainter* p, const QRect& rect, int band_index,
                              const QTableView* view) {
  const DisplayRows& map = model_->rowMap();
  // The index comes back from the model as a plain number, so it is checked against the present
  // map before use.
  if (!report_ || band_index < 0 || band_index >= int(map.bands.size()) || !view) return;
  const BandRow& band = map.bands[size_t(band_index)];
  const Section* s = band_section(*report_, band);
  if (!s) return;
  p->save();
  // Keeps a box that is larger than its band from painting over the neighbouring rows.
  p->setClipRect(rect);
  p->fillRect(rect, s->back_color.isValid() ? s->back_color : view->palette().base().color());
  // Boxes placed over columns follow the columns as shown (the frozen overlay draws only those
  // over its own columns); the others lie from the band's left.
  auto place = [&](const Box& b, QRect* r) {
    if (b.span_from_column.isEmpty()) return true;
    const int from = modelColumn(b.span_from_column);
    const int to = modelColumn(b.span_to_column.isEmpty() ? b.span_from_column : b.span_to_column);
    // An unknown column name leaves the box at its place in the template, whereas a hidden column,
    // tested next, drops it from this table.
    if (from < 0 || to < 0) return true;
    if (view->isColumnHidden(from) || view->isColumnHidden(to)) return false;
    const int x1 = view->columnViewportPosition(from);
    const int x2 = view->columnViewportPosition(to) + view->columnWidth(to);
    r->setLeft(qMin(x1, x2));
    r->setRight(qMax(x1, x2) - 1);
    return true;
  };
  auto summary = [&](const Box& b) {
    // Bands can share one section and its boxes, so the box alone would not tell their sums apart;
    // the band's index is part of the key.
    auto key = std::make_pair(band_index, &b);
    auto it = summaries_.find(key);
    if (it == summaries_.end())
      it = summaries_.emplace(key, summary_text(*report_, b, band.first, band.last)).first;
    return it->second;
  };
  // Field boxes show the first record of the band's range, and summaries run over band.first to
  // band.last.
  paint_boxes(*p, *s, rect, *report_, band.first, place, summary, view->font());
  p->restore();
}

void DisplayViewer::applyGridToViews() {
  DetailGrid* g = report_ ? report_->grid() : nullptr;
  programmatic_ = true;
  // Rows and titles are at least 8 pixels high; 20 and 22 serve a report without a grid.
  const int row_h = g ? qMax(8, pixelsFor(g->content_row_height)) : 20;
  const int title_h = g ? qMax(8, pixelsFor(g->title_row_height)) : 22;
  for (QTableView* v : {static_cast<QTableView*>(view_), static_cast<QTableView*>(frozen_)}) {
    // Lowered so that applyBands() can make rows thinner than the style's usual minimum.
    v->verticalHeader()->setMinimumSectionSize(1);
    v->verticalHeader()->setDefaultSectionSize(row_h);
    v->horizontalHeader()->setFixedHeight(title_h);
    v->viewport()->update();
  }
  for (int i = 0; i < model_->columnCount(); ++i) {
    const auto* info = model_->info(i);
    const int w = qMax(4, pixelsFor(info->column->width));
    view_->setColumnWidth(i, w);
    frozen_->setColumnWidth(i, w);
    view_->setColumnHidden(i, !info->column->visible);
    // Marks the flag as applied, so regenerate() reacts only to what the report changes after
    // this.
    model_->takeVisibleFlag(i);
  }
  programmatic_ = false;
  // Called after the flag is cleared, because updateFrozen() sets and clears it itself.
  updateFrozen();
}

int DisplayViewer::frozenColumns() const {
  return report_ && report_->grid() ? report_->grid()->frozen_columns : 0;
}

void DisplayViewer::setFrozenColumns(int count) {
  if (!report_ || !report_->grid()) return;
  // The number is kept in the template's grid, not in the viewer; negative counts become 0.
  report_->grid()->frozen_columns = qMax(0, count);
  updateFrozen();
}

// The overlay shows the first `frozen_columns` shown columns in the main view's order.
void DisplayViewer::updateFrozen() {
  // Works from the main table's present state, so it is called after anything that moves, hides or
  // shows a column there.
  const int want = frozenColumns();
  QHeaderView* h = view_->horizontalHeader();
  programmatic_ = true;
  syncFrozenOrder();
  int shown = 0;
  for (int vis = 0; vis < h->count(); ++vis) {
    const int logical = h->logicalIndex(vis);
    // Hidden columns do not use up the count: with two wanted and the order A, B (hidden), C, D,
    // the overlay shows A and C.
    const bool in = !view_->isColumnHidden(logical) && shown < want;
    if (!view_->isColumnHidden(logical) && shown < want) ++shown;
    frozen_->setColumnHidden(logical, !in);
    if (in) frozen_->setColumnWidth(logical, view_->columnWidth(logical));
  }
  // Cleared rather than restored to its former value, so a caller that still needs the flag has to
  // set it again.
  programmatic_ = false;
  frozen_->setVisible(running_ && shown > 0);
  layoutFrozen();
}

void DisplayViewer::syncFrozenOrder() {
  QHeaderView* h = view_->horizontalHeader();
  QHeaderView* fh = frozen_->horizontalHeader();
  for (int vis = 0; vis < h->count(); ++vis) {
    const int logical = h->logicalIndex(vis);
    const int at = fh->visualIndex(logical);
    // Places are settled from left to right, and a move to `vis` shifts only later ones. With C A
    // B in the main table and A B C here, moving C from 2 to 0 is enough.
    if (at != vis) fh->moveSection(at, vis);
  }
}

void DisplayViewer::layoutFrozen() {
  int width = 0;
  for (int i = 0; i < model_->columnCount(); ++i)
    if (!frozen_->isColumnHidden(i)) width += view_->columnWidth(i);
  // isHidden() asks whether the overlay itself was hidden, so the width is right even before the
  // window is on screen. With 0, scrollTo() corrects nothing.
  view_->frozenWidth = frozen_->isHidden() ? 0 : width;
  if (frozen_->isHidden()) return;
  const int fw = view_->frameWidth();
  // Starts inside the table's frame and is as high as title row and viewport together, so it ends
  // above a horizontal scroll bar.
  frozen_->setGeometry(fw, fw, width,
                       view_->viewport()->height() + view_->horizontalHeader()->height());
  // A new height changes the overlay's scroll range, so its position is taken from the main table
  // again to keep the rows level.
  frozen_->verticalScrollBar()->setValue(view_->verticalScrollBar()->value());
  frozen_->raise();
}

bool DisplayViewer::eventFilter(QObject* watched, QEvent* event) {
  // The event is only watched; the table still handles it as usual.
  if (watched == view_->viewport() && event->type() == QEvent::Resize) layoutFrozen();
  return QWidget::eventFilter(watched, event);
}

void DisplayViewer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutFrozen();
}

bool DisplayViewer::templateReplaced() const {
  // False while stopped, when nothing is bound that could be out of date.
  return running_ && report_ && report_->generation() != generation_;
}

// More than a question: if the template was replaced it stops the viewer, after which there are no
// columns or sections. Methods that touch the template call it first and give up, or start afresh,
// on false.
bool DisplayViewer::templateCurrent() {
  if (!templateReplaced()) return true;
  stop();
  return false;
}

void DisplayViewer::refresh() {
  if (!templateCurrent() || !running_ || !report_) return;
  summaries_.clear();
  DisplayRows rows = layout_display_rows(*report_);
  // When neither the old nor the new rows hold bands, a changed record count is all there is to
  // follow, and the cheaper branch below does.
  if (!model_->rowMap().identity() || !rows.identity()) {
    // Bands move with the records: the rows go and come back (the column layout and the
    // current record stay).
    const int current = currentRow();
    // Removing the rows takes the current cell with them; the flag keeps that from reaching the
    // report as a change of record.
    resetting_rows_ = true;
    // The old rows leave while the old map still describes them, and the new ones arrive under the
    // new map.
    model_->setRows(0);
    model_->setRowMap(std::move(rows));
    model_->setRows(report_->recordSet()->recordCount());
    resetting_rows_ = false;
    applyBands();
    // Takes a record number, so the same record is found again even if the bands moved it to
    // another row.
    if (current >= 0 && current < rowCount()) setCurrentRow(current);
  } else {
    model_->setRows(report_->recordSet()->recordCount());
  }
  // Values can change while the number of rows stays the same, and setRows() then tells the views
  // nothing.
  model_->redrawAll();
  view_->viewport()->update();
  frozen_->viewport()->update();
  view_->horizontalHeader()->viewport()->update();
  frozen_->horizontalHeader()->viewport()->update();
  for (SectionView* s : header_views_) s->invalidate();
  for (SectionView* s : footer_views_) s->invalidate();
}

bool DisplayViewer::regenerate(QString* error) {
  if (!report_) return false;
  if (!templateCurrent() || !running_) return start(error);  // a new template: bound afresh
  QString err;
  const bool ok = report_->generate(&err);
  if (!ok && error) *error = err;
  // A window that lets the operator choose columns sets their visible flags before the data
  // comes (the initialize event): show the flags the report changed, keep the rest as shown.
  bool flags_changed = false;
  programmatic_ = true;
  for (int i = 0; i < model_->columnCount(); ++i) {
    // True only where the report changed the flag since it was last applied; other columns keep
    // what the operator chose.
    if (!model_->takeVisibleFlag(i)) continue;
    view_->setColumnHidden(i, !model_->info(i)->column->visible);
    flags_changed = true;
  }
  programmatic_ = false;
  if (flags_changed) updateFrozen();
  // The rows go and come back: no current-row event until the first row is current again.
  resetting_rows_ = true;
  model_->setRows(0);
  // Comes between removing and adding the rows, because setRows() below counts the bands of this
  // new map.
  model_->layoutRows();
  model_->setRows(report_->recordSet()->recordCount());
  resetting_rows_ = false;
  summaries_.clear();
  applyBands();
  model_->redrawAll();
  // Makes the first row count as new, so current_row_changed is raised even if row 0 was current
  // before.
  last_current_ = -2;
  for (SectionView* s : header_views_) s->invalidate();
  for (SectionView* s : footer_views_) s->invalidate();
  setCurrentRow(rowCount() > 0 ? 0 : -1);
  return ok;
}

// Counts records, not display rows: band rows are left out, and the valid arguments of
// setCurrentRow() run from 0 to one less than this.
int DisplayViewer::rowCount() const {
  return model_->records();
}

int DisplayViewer::currentRow() const {
  const QModelIndex cur = view_->selectionModel()->currentIndex();
  // A record number, or a negative value when there is no current cell or it lies on a band.
  return cur.isValid() ? model_->rowMap().recordAt(cur.row()) : -1;
}

// `row` is a record number. One out of range clears the selection and reports -1, which is also
// the way to have no current record.
void DisplayViewer::setCurrentRow(int row) {
  if (row < 0 || row >= rowCount() || model_->columnCount() == 0) {
    view_->selectionModel()->clearCurrentIndex();
    view_->selectionModel()->clearSelection();
    onCurrentChanged(-1);
    return;
  }
  int column = view_->currentIndex().isValid() ? view_->currentIndex().column() : -1;
  // The current column is kept if it is shown; otherwise the leftmost shown one is taken, in the
  // order on screen, so that scrollTo() has a visible cell to go to.
  if (column < 0 || view_->isColumnHidden(column)) {
    column = 0;
    QHeaderView* h = view_->horizontalHeader();
    for (int vis = 0; vis < h->count(); ++vis)
      if (!view_->isColumnHidden(h->logicalIndex(vis))) {
        column = h->logicalIndex(vis);
        break;
      }
  }
  // Bands push records down, so the record number is turned into its display row first.
  const QModelIndex index = model_->index(model_->rowMap().rowOf(row), column);
  view_->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view_->scrollTo(index);
  // Setting the index has usually reported the row already, and the repeat is dropped there. This
  // call covers the case where the index was current before and Qt sent no signal.
  onCurrentChanged(row);
}

void DisplayViewer::onCurrentChanged(int row) {
  // The single gate for current-row events: repeats are dropped, and so is everything that happens
  // while rows are being exchanged.
  if (!report_ || row == last_current_ || resetting_rows_) return;
  last_current_ = row;
  // The record set moves before the event is raised, so a handler reads the fields of the new
  // record. For -1 it stays where it is.
  if (row >= 0) report_->recordSet()->moveTo(row);
  if (report_->events.current_row_changed) report_->events.current_row_changed(row);
}

void DisplayViewer::onHeaderClicked(int logical, const QPoint& pos) {
  if (!report_) return;
  const auto* info = model_->info(logical);
  if (!info || !info->title_picture) return;
  QHeaderView* h = view_->horizontalHeader();
  QHeaderView* source =
      !frozen_->isHidden() && !frozen_->isColumnHidden(logical) ? frozen_->horizontalHeader() : h;
  const QRect cell(source->sectionViewportPosition(logical), 0, source->sectionSize(logical),
                   source->height());
  const QRect r = box_rect(*info->title_picture, cell, logicalDpiX() / 2.54);
  // A click beside the picture is no click on the control.
  if (!r.contains(pos)) return;
  if (report_->events.control_click)
    report_->events.control_click(info->title_picture->name, -1, info->column->name);
}

void DisplayViewer::notifyLayoutChanged() {
  if (header_dragging_) {
    layout_pending_ = true;  // raised once, when the button is let go
    return;
  }
  layout_pending_ = false;
  if (report_ && running_ && report_->events.column_layout_changed)
    report_->events.column_layout_changed();
}

void DisplayViewer::headerDragEnded() {
  // Cleared first; otherwise notifyLayoutChanged() would take the drag as still going on and only
  // note the change again.
  header_dragging_ = false;
  if (layout_pending_) notifyLayoutChanged();
}

// Writes order, widths and visibility as shown back into the template. Until this is called, what
// the operator changed exists only in the tables.
void DisplayViewer::applyColumnLayout() {
  if (!templateCurrent() || !report_ || !report_->grid() || !running_) return;
  DetailGrid* g = report_->grid();
  QHeaderView* h = view_->horizontalHeader();
  for (int vis = 0; vis < h->count(); ++vis) {
    const int logical = h->logicalIndex(vis);
    const auto* info = model_->info(logical);
    if (!info) continue;
    Column* c = info->column;
    // A hidden column keeps the width it had, for when it is shown again.
    c->visible = !view_->isColumnHidden(logical);
    if (c->visible) c->width = cmFor(view_->columnWidth(logical));
    // Columns not shown by this viewer (added after start) keep their place at the end.
    const int from = [&] {
      for (int i = 0; i < g->columnCount(); ++i)
        if (g->columnAt(i) == c) return i;
      return -1;
    }();
    // Going from left to right, the places before `vis` are settled already, so a column is
    // brought forward to its place without disturbing them.
    if (from >= 0 && from != vis) g->moveColumn(from, vis);
  }
}

// Changes the tables only: the template's flag stays as it is until applyColumnLayout(), and no
// layout event is raised. False means an unknown column or a replaced template.
bool DisplayViewer::setColumnVisible(const QString& column_name, bool visible) {
  if (!templateCurrent()) return false;
  const int col = model_->columnOf(column_name);
  if (col < 0) return false;
  view_->setColumnHidden(col, !visible);
  updateFrozen();
  return true;
}

bool DisplayViewer::isColumnShown(const QString& column_name) const {
  const int col = model_->columnOf(column_name);
  // Asks the main table, not the template's flag, since the operator may have changed what is
  // shown.
  return col >= 0 && !view_->isColumnHidden(col);
}

bool DisplayViewer::showColumnVisibleDialog() {
  if (!templateCurrent() || !report_ || model_->columnCount() == 0) return false;
  std::vector<ColumnVisibleDialog::Item> items;
  QHeaderView* h = view_->horizontalHeader();
  // Lists the columns in the order on screen, hidden ones included, so the dialog matches what the
  // operator sees.
  for (int vis = 0; vis < h->count(); ++vis) {
    const int logical = h->logicalIndex(vis);
    const auto* info = model_->info(logical);
    if (!info) continue;
    QString title = info->column->title.text;
    // A column without title text, for example one with just a picture, is listed by its name.
    if (title.isEmpty()) title = info->column->name;
    items.push_back({info->column->name, title, !view_->isColumnHidden(logical)});
  }
  ColumnVisibleDialog dialog(items, this);
  if (ui::open_modal(&dialog) != QDialog::Accepted) return false;
  bool changed = false;
  for (const auto& item : dialog.items()) {
    // Compared before the new state is set, since afterwards the two would agree.
    if (isColumnShown(item.name) != item.shown) changed = true;
    setColumnVisible(item.name, item.shown);
  }
  // One event for the whole dialog, however many columns were switched.
  if (changed) notifyLayoutChanged();
  return changed;
}

QTableView* DisplayViewer::tableView() const {
  return view_;
}
QTableView* DisplayViewer::frozenView() const {
  return frozen_;
}

// Takes a model index, not a place on screen. The column belongs to the template, and null is
// returned for an index out of range or after the template was replaced.
Column* DisplayViewer::columnAt(int model_column) const {
  const auto* info = model_->info(model_column);
  return info ? info->column : nullptr;
}

int DisplayViewer::modelColumn(const QString& column_name) const {
  return model_->columnOf(column_name);
}

}  // namespace report
