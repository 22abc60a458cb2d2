/*
 * Stores each record's tick as a picture index in an integer field, so one value is both the state
 * and what the content cell draws. add_tick_column has to run first, since the other functions
 * look up its field and title box by name. Clicks and bulk changes write through edit, setInteger
 * and post, then refresh the viewer if one is given. The title box keeps its own state in
 * picture_index, apart from the records.
 */
#include "platform/report_ui/viewer_ticks.h"

#include "platform/report/report.h"
#include "platform/report_ui/viewer.h"

namespace report {
namespace {

const QString tick_field() {
  return QString::fromLatin1(kTickField);
}

// Tries the title cell of each column in turn, so the box is found wherever its column stands;
// null without a grid or such a box.
Box* select_all_box(const Report& report) {
  const DetailGrid* g = report.grid();
  if (!g) return nullptr;
  for (const auto& c : g->columns)
    if (Box* b = c->title.box(QString::fromLatin1(kSelectAllBox))) return b;
  return nullptr;
}

}  // namespace

void add_tick_column(Report& report) {
  DetailGrid* g = report.ensureGrid();
  RecordSet* rs = report.recordSet();
  // The old field and column go before the new ones are added, so a repeated call rebuilds them
  // instead of adding a second pair.
  rs->removeField(tick_field());
  rs->addField(tick_field(), FieldKind::Integer);
  g->removeColumn(QString::fromLatin1(kTickColumn));
  Column* c = g->insertColumn(0, QString::fromLatin1(kTickColumn), QStringLiteral("选择"),
                              tick_field(), 0.7);
  c->title.h_align = HAlign::Center;
  c->title.v_align = VAlign::Middle;
  c->content.free_cell = true;
  Box* pic = c->content.addBox(BoxKind::Picture);
  pic->data_field = tick_field();
  pic->dock = Dock::Fill;
  c->title.free_cell = true;
  Box* all = c->title.addBox(BoxKind::Picture);
  all->name = QString::fromLatin1(kSelectAllBox);
  all->dock = Dock::Fill;
  all->picture_index = kPictureUnticked;
}

void tick_before_post(Report& report) {
  Field* f = report.field(tick_field());
  if (f && f->integer() == 0) f->setInteger(kPictureUnticked);
}

bool toggle_tick(Report& report, DisplayViewer* viewer, int row, const QString& column) {
  if (column != QLatin1String(kTickColumn)) return false;
  RecordSet* rs = report.recordSet();
  Field* f = report.field(tick_field());
  if (!f || !rs->moveTo(row)) return false;
  const qint64 v = f->integer();
  // A row still holding 0 is in neither state, so a click leaves it as it is, though the record
  // set has already moved there.
  if (v != kPictureUnticked && v != kPictureTicked) return false;
  rs->edit();
  f->setInteger(v == kPictureUnticked ? kPictureTicked : kPictureUnticked);
  rs->post();
  if (viewer) viewer->refresh();
  return true;
}

bool select_all_clicked(Report& report, DisplayViewer* viewer, const QString& control) {
  if (control != QLatin1String(kSelectAllBox)) return false;
  Box* box = select_all_box(report);
  if (!box) return false;
  // The box's own picture decides, not the rows: if it shows unticked while some rows are ticked,
  // the click ticks them all.
  const int value = box->picture_index == kPictureTicked ? kPictureUnticked : kPictureTicked;
  RecordSet* rs = report.recordSet();
  Field* f = report.field(tick_field());
  // Read before the loop, which runs the record set to its end. Without a viewer, the record set's
  // own position is used.
  const int current = viewer ? viewer->currentRow() : rs->position();
  if (f) {
    for (rs->first(); !rs->eof(); rs->next()) {
      rs->edit();
      f->setInteger(value);
      rs->post();
    }
  }
  // The rest of the program reads the current asset from the record set: keep it on the
  // viewer's current row.
  if (current >= 0) rs->moveTo(current);
  box->picture_index = value;
  if (viewer) viewer->refresh();
  return true;
}

void set_all_ticks(Report& report, DisplayViewer* viewer, bool ticked) {
  RecordSet* rs = report.recordSet();
  Field* f = report.field(tick_field());
  if (!f || rs->recordCount() < 1) return;
  // Goes back to the record set's own position, where select_all_clicked prefers the viewer's
  // current row.
  const int saved = rs->position();
  for (rs->first(); !rs->eof(); rs->next()) {
    rs->edit();
    f->setInteger(ticked ? kPictureTicked : 0);
    rs->post();
  }
  if (saved >= 0) rs->moveTo(saved);
  if (viewer) viewer->refresh();
}

int select_all_picture(const Report& report) {
  const Box* b = select_all_box(report);
  return b ? b->picture_index : 0;
}

}  // namespace report
