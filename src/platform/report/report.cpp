/*
 * Implements the in-memory report template and typed access to the values of its record set.
 * Templates are trees of uniquely owned sections, boxes, columns, groups and parameters, so the
 * add and find methods hand out plain pointers that the tree keeps owning. A field holds no value
 * itself: it finds its column in the record set's store, takes the current storage row and
 * converts the cell on reading or writing. Display text runs from that value through format_value
 * to the display-text handler, with the record set's event row pointed at the wanted record for
 * the duration. Clearing a report empties its record set but keeps the object, because others may
 * hold its pointer.
 */
#include "platform/report/record_store.h"

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/values.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

namespace report {

namespace detail {

bool same_name(const QString& a, const QString& b) {
  // Latin letters without regard to case; other characters as they stand.
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Dates are stored as seconds from the start of the Julian day count: no time zone can shift
// them and the order of the numbers is the order in time.
qint64 date_key(const QDateTime& dt) {
  // Noon on 1970-01-01, Julian day 2440588, gives 2440588 * 86400 + 43200 = 210866846400.
  // Milliseconds are dropped, so two times within the same second share a key.
  return qint64(dt.date().toJulianDay()) * 86400 + dt.time().msecsSinceStartOfDay() / 1000;
}
QDateTime date_from_key(qint64 k) {
  qint64 day = k / 86400;
  qint64 secs = k % 86400;
  // C++ division rounds toward zero, so a key before day 0 leaves a negative remainder. For k = -1
  // the day is 0 and secs is -1; borrowing a day gives day -1 at 86399 seconds, which is 23:59:59.
  if (secs < 0) {
    secs += 86400;
    --day;
  }
  return QDateTime(QDate::fromJulianDay(day), QTime(0, 0).addSecs(int(secs)));
}

}  // namespace detail

using namespace detail;

// ---------------------------------------------------------------- small objects

double Page::width() const {
  // The paper size is kept as portrait and swapped only here and in height(). The default 21.0 x
  // 29.7 paper in landscape is 29.7 wide, and the stored numbers do not change.
  return orientation == Orientation::Portrait ? paper_width : paper_height;
}
double Page::height() const {
  return orientation == Orientation::Portrait ? paper_height : paper_width;
}

Box::Box() = default;
Box::~Box() = default;
Box::Box(Box&&) noexcept = default;
Box& Box::operator=(Box&&) noexcept = default;

Section::Section(SectionKind k) : kind(k) {
  if (k == SectionKind::GroupHeader || k == SectionKind::GroupFooter) height = 0;
}

// Only a sub-report box gets a Report of its own; for other kinds sub_report stays null. The
// returned pointer survives later growth of the vector, since growing moves the unique_ptrs and
// not the boxes.
static Box* add_box_to(std::vector<std::unique_ptr<Box>>& boxes, BoxKind kind) {
  auto b = std::make_unique<Box>();
  b->kind = kind;
  if (kind == BoxKind::SubReport) b->sub_report = std::make_unique<Report>();
  boxes.push_back(std::move(b));
  return boxes.back().get();
}
// Names match exactly here, case included, unlike columns, groups and parameters, which go through
// same_name. With duplicate names the first box wins.
static Box* find_box(const std::vector<std::unique_ptr<Box>>& boxes, const QString& name) {
  for (const auto& b : boxes)
    if (b->name == name) return b.get();
  return nullptr;
}

Box* Section::addBox(BoxKind k) {
  return add_box_to(boxes, k);
}
Box* Section::box(const QString& n) const {
  return find_box(boxes, n);
}
// The box is identified by address, not by name. On success it is destroyed together with any
// sub-report it owns, so the caller's pointer is dead afterwards.
bool Section::removeBox(const Box* b) {
  auto it = std::find_if(boxes.begin(), boxes.end(), [&](const auto& p) { return p.get() == b; });
  if (it == boxes.end()) return false;
  boxes.erase(it);
  return true;
}
Box* Cell::addBox(BoxKind k) {
  return add_box_to(boxes, k);
}
Box* Cell::box(const QString& n) const {
  return find_box(boxes, n);
}

// ---------------------------------------------------------------- detail grid

Column* DetailGrid::columnAt(int i) const {
  return item_at(columns, i);
}
Column* DetailGrid::column(const QString& name) const {
  return find_by_name(columns, name);
}
int DetailGrid::columnIndex(const QString& name) const {
  return index_by_name(columns, name);
}
Column* DetailGrid::addColumn(const QString& name, const QString& title, const QString& field,
                              double width) {
  return insertColumn(int(columns.size()), name, title, field, width);
}
// Duplicate names are not refused; a lookup by name then finds the leftmost column.
Column* DetailGrid::insertColumn(int position, const QString& name, const QString& title,
                                 const QString& field, double width) {
  auto c = std::make_unique<Column>();
  c->name = name;
  c->title.text = title;
  c->content.data_field = field;
  c->width = width;
  // Positions outside the grid are pulled to its ends: with 3 columns, 9 becomes 3 (append) and -1
  // becomes 0.
  position = std::clamp(position, 0, int(columns.size()));
  columns.insert(columns.begin() + position, std::move(c));
  return columns[position].get();
}
bool DetailGrid::removeColumn(const QString& name) {
  int i = columnIndex(name);
  if (i < 0) return false;
  columns.erase(columns.begin() + i);
  return true;
}
// The target is the index the column has after the move. Moving 0 to 2 in A, B, C takes A out,
// leaving B, C, and inserts at 2, giving B, C, A. The Column object itself stays where it is in
// memory, so pointers to it remain valid.
bool DetailGrid::moveColumn(int from, int to) {
  int n = int(columns.size());
  if (from < 0 || from >= n || to < 0 || to >= n) return false;
  auto c = std::move(columns[from]);
  columns.erase(columns.begin() + from);
  columns.insert(columns.begin() + to, std::move(c));
  return true;
}
Group* DetailGrid::groupAt(int i) const {
  return item_at(groups, i);
}
Group* DetailGrid::group(const QString& name) const {
  return find_by_name(groups, name);
}
Group* DetailGrid::addGroup(const QString& name, const QString& by_field) {
  auto g = std::make_unique<Group>();
  g->name = name;
  g->by_field = by_field;
  groups.push_back(std::move(g));
  return groups.back().get();
}
bool DetailGrid::removeGroup(int i) {
  if (i < 0 || i >= int(groups.size())) return false;
  groups.erase(groups.begin() + i);
  return true;
}

// ---------------------------------------------------------------- field values

int Field::index() const {
  if (!owner_) return -1;
  // Handlers run for every record: the place found last is tried first.
  if (owner_->fieldAt(index_hint_) == this) return index_hint_;
  // The hint is only trusted after comparing pointers, so removing or adding fields cannot make it
  // give a wrong index; a stale one costs this search, which then refreshes it.
  for (int i = 0; i < owner_->fieldCount(); ++i)
    if (owner_->fieldAt(i) == this) return index_hint_ = i;
  return -1;
}

// A detached field or a missing current record also counts as null. The column is fetched with the
// field's present kind, so a kind changed since the values were stored is converted before the
// cell is looked at.
bool Field::isNull() const {
  int f = index();
  int row = owner_ ? owner_->currentStorageRow() : -1;
  if (f < 0 || row < 0) return true;
  return owner_->store_->col(f, kind).nulls[row] != 0;
}

QVariant Field::value() const {
  int f = index();
  if (f < 0) return {};
  return cell_value(owner_->store_->col(f, kind), kind, owner_->currentStorageRow());
}

QString Field::text(bool* ok) const {
  int f = index();
  int row = owner_ ? owner_->currentStorageRow() : -1;
  // ok tells whether there was a record to read, not whether the cell holds a value.
  if (ok) *ok = f >= 0 && row >= 0;
  if (f < 0) return {};
  return cell_text(owner_->store_->col(f, kind), kind, row);
}

// An invalid value skips the conversion and gives 0, with ok still true while a record is current.
// So ok false means no record or a value that cannot be an integer; use isNull() to tell an empty
// cell from a real 0. dbl() follows the same rule.
qint64 Field::integer(bool* ok) const {
  QVariant v = value();
  bool good = owner_ && owner_->currentStorageRow() >= 0;
  qint64 r = 0;
  if (v.isValid()) {
    switch (kind) {
      case FieldKind::Integer:
        r = v.toLongLong();
        break;
      case FieldKind::Boolean:
        // True is -1, as in Basic; dbl() and date() use the same number.
        r = v.toBool() ? -1 : 0;
        break;
      case FieldKind::Float:
      case FieldKind::Currency:
        if (const auto n = text::whole_number(v.toDouble()))
          r = *n;
        else
          good = false;
        break;
      case FieldKind::Date: {
        // The day of the date, as its serial's whole part.
        const double serial = text::date_to_ole(v.toDateTime());
        // The finite check must come before the cast, because converting an infinite or NaN double
        // to an integer is undefined. Truncation rather than floor keeps the day for serials below
        // zero, whose fraction still counts forward in time: -1.25 is 06:00 on day -1, and floor
        // would give -2.
        good = good && std::isfinite(serial);
        if (good) r = qint64(std::trunc(serial));
        break;
      }
      case FieldKind::Text:
        if (const auto n = text::read_whole_number(v.toString()))
          r = *n;
        else
          good = false;
        break;
      case FieldKind::Picture:
        good = false;
        break;
    }
  }
  if (ok) *ok = good;
  return r;
}

double Field::dbl(bool* ok) const {
  QVariant v = value();
  bool good = owner_ && owner_->currentStorageRow() >= 0;
  double r = 0;
  if (v.isValid()) {
    switch (kind) {
      case FieldKind::Integer:
      case FieldKind::Float:
      case FieldKind::Currency:
        r = v.toDouble();
        break;
      case FieldKind::Boolean:
        r = v.toBool() ? -1 : 0;
        break;
      case FieldKind::Date:
        // The time of day stays as the fraction of the serial, which integer() cuts off.
        r = text::date_to_ole(v.toDateTime());
        break;
      case FieldKind::Text: {
        auto d = text::cdbl_number(v.toString());
        if (d)
          r = *d;
        else
          good = false;
        break;
      }
      case FieldKind::Picture:
        good = false;
        break;
    }
  }
  if (ok) *ok = good;
  return r;
}

QDateTime Field::date(bool* ok) const {
  QVariant v = value();
  bool good = owner_ && owner_->currentStorageRow() >= 0;
  QDateTime r;
  if (v.isValid()) {
    switch (kind) {
      case FieldKind::Date:
        r = v.toDateTime();
        break;
      case FieldKind::Text:
        r = text::read_date(v.toString());
        break;
      case FieldKind::Integer:
      case FieldKind::Float:
      case FieldKind::Currency:
        r = text::ole_to_date(v.toDouble());  // as CDate: a date serial
        break;
      case FieldKind::Boolean:
        r = text::ole_to_date(v.toBool() ? -1 : 0);
        break;
      case FieldKind::Picture:
        break;
    }
    // The conversions report failure through an invalid date, so one check covers them, including
    // pictures, which leave r unset. An invalid source value does not reach this line: the result
    // is then an invalid date with ok true while a record is current, so callers need to check the
    // date as well.
    good = good && r.isValid();
  }
  if (ok) *ok = good;
  return r;
}

QString Field::displayText() const {
  Report* rep = owner_ ? owner_->report() : nullptr;
  // Without a report there is no event handler to ask, so the field's own format decides the text.
  if (!rep) return format_value(value(), kind, format);
  return rep->displayText(-1, *this);
}

// The other setters all end here, so conversion to the field's kind and the refusal of values that
// do not fit happen in one place, store_value.
bool Field::setValue(const QVariant& v) {
  int f = index();
  if (f < 0) return false;
  return store_value(owner_->store_->col(f, kind), kind, owner_->currentStorageRow(), v);
}
bool Field::setText(const QString& v) {
  return setValue(QVariant(v));
}
bool Field::setInteger(qint64 v) {
  return setValue(QVariant(v));
}
bool Field::setDbl(double v) {
  return setValue(QVariant(v));
}
bool Field::setDate(const QDateTime& v) {
  // An invalid date is written as null instead of being passed on for conversion.
  return setValue(v.isValid() ? QVariant(v) : QVariant());
}
void Field::setNull() {
  setValue(QVariant());
}

// ---------------------------------------------------------------- report

Report::Report() : recordset_(std::make_unique<RecordSet>(this)) {}
Report::~Report() = default;

// The event handlers and the connection given by setConnection are left alone, so a report can be
// reloaded without wiring it up again.
void Report::clear() {
  ++generation_;  // before anything goes: holders of pointers into the template can tell
  title.clear();
  connection_text.clear();
  page = Page{};
  labels = LabelSheet{};
  one_record_per_page = false;
  font = Font{};
  report_headers.clear();
  report_footers.clear();
  page_header.reset();
  page_footer.reset();
  detail_grid.reset();
  detail_section.reset();
  parameters.clear();
  unknown = Unknown{};
  // The record set object stays (a viewer may hold it); its definition and records go.
  RecordSet& rs = *recordset_;
  rs.clearRecords();
  rs.removeAllFields();
  rs.connection_text.clear();
  rs.query_sql.clear();
  rs.sort_fields.clear();
  rs.program_supplied = false;
  rs.unknown = Unknown{};
  generated_ = false;
  last_error_.clear();
}

// Only content counts. Page size, labels, font, one_record_per_page and the record set's
// sort_fields and connection_text can differ from their defaults while this still returns true.
bool Report::isEmpty() const {
  return title.isEmpty() && connection_text.isEmpty() && report_headers.empty() &&
         report_footers.empty() && !page_header && !page_footer && !detail_grid &&
         !detail_section && parameters.empty() && unknown.empty() &&
         recordset_->fieldCount() == 0 && recordset_->query_sql.isEmpty();
}

// With the default page this is 21.0 - 2.0 - 2.0 = 17 cm in portrait and 25.7 cm in landscape.
double Report::pageWidth() const {
  return page.width() - page.left_margin - page.right_margin;
}

Section* Report::reportHeader(int i) const {
  return item_at(report_headers, i);
}
Section* Report::reportFooter(int i) const {
  return item_at(report_footers, i);
}
Section* Report::addReportHeader() {
  report_headers.push_back(std::make_unique<Section>(SectionKind::ReportHeader));
  return report_headers.back().get();
}
Section* Report::addReportFooter() {
  report_footers.push_back(std::make_unique<Section>(SectionKind::ReportFooter));
  return report_footers.back().get();
}
DetailGrid* Report::ensureGrid() {
  if (!detail_grid) {
    detail_grid = std::make_unique<DetailGrid>();
    // The grid refers to the report's record set without owning it. The link is made only here, so
    // a DetailGrid assigned to detail_grid directly starts with a null recordset.
    detail_grid->recordset = recordset_.get();
  }
  return detail_grid.get();
}

Parameter* Report::parameterAt(int i) const {
  return item_at(parameters, i);
}
Parameter* Report::parameter(const QString& name) const {
  return find_by_name(parameters, name);
}
// An existing parameter of the same name is not looked for; the older one keeps being found by
// parameter() and is the one removeParameter() drops.
Parameter* Report::addParameter(const QString& name, FieldKind kind) {
  auto p = std::make_unique<Parameter>();
  p->name = name;
  p->kind = kind;
  parameters.push_back(std::move(p));
  return parameters.back().get();
}
bool Report::removeParameter(const QString& name) {
  for (auto it = parameters.begin(); it != parameters.end(); ++it) {
    if (same_name((*it)->name, name)) {
      // Erasing invalidates the iterator, so the loop must end here.
      parameters.erase(it);
      return true;
    }
  }
  return false;
}
void Report::applyParameterText(const QString& parameter_text) {
  for (const QString& line : parameter_text.split(QStringLiteral("\r\n"))) {
    const QStringList pieces = line.split(QLatin1Char('='));
    // "a=" has two pieces and sets the empty text, while "a=b=c" has three and is skipped, so a
    // value containing "=" cannot be set this way. Only CR LF separates lines: "a=1" and "b=2"
    // joined by a lone LF count as one line with three pieces and are skipped too. Names are not
    // trimmed.
    if (pieces.size() != 2) continue;
    if (Parameter* p = parameter(pieces[0])) p->setText(pieces[1]);
  }
}

Field* Report::field(const QString& name) const {
  return recordset_->field(name);
}
Column* Report::column(const QString& name) const {
  return detail_grid ? detail_grid->column(name) : nullptr;
}
Group* Report::groupAt(int i) const {
  return detail_grid ? detail_grid->groupAt(i) : nullptr;
}

// The pointers are borrowed and last only as long as their boxes. Boxes inside a sub-report are
// not listed, just the box that holds it.
std::vector<Box*> Report::controls() const {
  std::vector<Box*> out;
  auto add_section = [&](const Section* s) {
    if (!s) return;
    for (const auto& b : s->boxes) out.push_back(b.get());
  };
  for (const auto& s : report_headers) add_section(s.get());
  add_section(page_header.get());
  if (detail_grid) {
    for (const auto& c : detail_grid->columns) {
      for (const auto& b : c->title.boxes) out.push_back(b.get());
      for (const auto& b : c->content.boxes) out.push_back(b.get());
    }
    for (const auto& g : detail_grid->groups) {
      add_section(&g->header);
      add_section(&g->footer);
    }
  }
  add_section(detail_section.get());
  add_section(page_footer.get());
  for (const auto& s : report_footers) add_section(s.get());
  return out;
}

// Gives direct children only; a caller that wants nested sub-reports has to recurse.
std::vector<Report*> Report::subReports() const {
  std::vector<Report*> out;
  for (Box* b : controls())
    if (b->kind == BoxKind::SubReport && b->sub_report) out.push_back(b->sub_report.get());
  return out;
}

// The report stores the pointer without taking ownership, so the connection must outlive its use
// here.
void Report::setConnection(db::Connection* c) {
  connection_ = c;
}
db::Connection* Report::connection() const {
  return connection_;
}

// The fields stay defined, since the program fills records through them.
void Report::prepareRecordset() {
  recordset_->program_supplied = true;
  recordset_->query_sql.clear();
  recordset_->clearRecords();
  generated_ = false;
}

QString Report::displayText(int position, int column) const {
  if (!detail_grid) return {};
  // The index counts all columns of the grid, hidden ones included.
  Column* c = detail_grid->columnAt(column);
  if (!c) return {};
  Field* f = recordset_->field(c->content.data_field);
  if (!f) return {};
  return displayText(position, *f, c->content.format);
}

QString Report::displayText(int position, const Field& field, const QString& fmt) const {
  RecordSet* rs = field.recordSet();
  // Field reads follow event_row_ when it is set, so pointing it at the wanted record lets
  // field.value() and the handler read that record without moving the current one. A negative
  // position keeps whatever record is in effect. The old value is saved instead of assuming -1,
  // because this may run inside an event for another record.
  int saved = rs->event_row_;
  if (position >= 0) rs->event_row_ = rs->storageRow(position);
  QString text = format_value(field.value(), field.kind, fmt.isEmpty() ? field.format : fmt);
  // A handler that asks for display text itself gets the formatted text without a second event;
  // without this flag it would call itself endlessly.
  if (events.field_display_text && !in_display_event_) {
    in_display_event_ = true;
    events.field_display_text(const_cast<Field&>(field), text);
    in_display_event_ = false;
  }
  // Must come after the handler, which still needs the row; left unrestored, later field reads and
  // writes would go to this record.
  rs->event_row_ = saved;
  return text;
}

// ---------------------------------------------------------------- names and formats

QString field_kind_name(FieldKind kind) {
  switch (kind) {
    case FieldKind::Text:
      return QStringLiteral("Text");
    case FieldKind::Integer:
      return QStringLiteral("Integer");
    case FieldKind::Float:
      return QStringLiteral("Float");
    case FieldKind::Currency:
      return QStringLiteral("Currency");
    case FieldKind::Boolean:
      return QStringLiteral("Boolean");
    case FieldKind::Date:
      return QStringLiteral("Date");
    case FieldKind::Picture:
      return QStringLiteral("Picture");
  }
  return {};
}

// Matching goes through field_kind_name, so both directions share one spelling, case included. A
// new kind has to be added to this list as well as to that switch. When nothing matches, *kind is
// left untouched.
bool field_kind_from_name(const QString& name, FieldKind* kind) {
  static const FieldKind all[] = {FieldKind::Text,     FieldKind::Integer, FieldKind::Float,
                                  FieldKind::Currency, FieldKind::Boolean, FieldKind::Date,
                                  FieldKind::Picture};
  for (FieldKind k : all) {
    if (field_kind_name(k) == name) {
      *kind = k;
      return true;
    }
  }
  return false;
}

namespace {

// Formats the absolute value first and adds the sign at the end. For -1234.5 and "#,##0.00", two
// decimals give "1234.50", grouping gives "1,234.50" and the sign gives "-1,234.50".
QString format_number(double v, const QString& fmt) {
  // The pattern is the run of 0 # , . characters; text before and after it stays.
  static const QRegularExpression re(QStringLiteral("[0#][0#,]*(\\.[0#]+)?|\\.[0#]+"));
  auto m = re.match(fmt);
  // A format with no number pattern is returned as it is, and the value does not appear.
  if (!m.hasMatch()) return fmt;
  const QString pat = m.captured(0);
  // A "%" around the pattern shows the number as a percentage, as the spreadsheet formats do.
  if (fmt.left(m.capturedStart(0)).contains(u'%') || fmt.mid(m.capturedEnd(0)).contains(u'%'))
    v *= 100;
  const int dot = pat.indexOf(QLatin1Char('.'));
  int fixed = 0, optional = 0;
  if (dot >= 0) {
    // After the point, each 0 is a digit that is always shown and each # one that is shown only if
    // needed.
    for (int i = dot + 1; i < pat.size(); ++i) (pat[i] == QLatin1Char('0') ? fixed : optional)++;
  }
  const bool thousands = pat.left(dot < 0 ? pat.size() : dot).contains(QLatin1Char(','));
  const int decimals = fixed + optional;
  // Round half away from zero on the decimal value, as money is shown.
  const double scale = std::pow(10.0, decimals);
  // The small addition makes up for decimals that binary cannot hold: 1.005 * 100 comes out just
  // under 100.5 and would round to 1.00 instead of 1.01.
  double r = std::round(std::abs(v) * scale + 1e-9) / scale;
  QString s = QString::number(r, 'f', decimals);
  if (optional > 0) {
    // At most the optional digits may go. With "0.##", 2.5 becomes "2.50" and then "2.5", and 2
    // becomes "2.00", "2." and finally "2". With "0.0#", 2 stops at "2.0".
    int keep = s.size() - optional;
    while (s.size() > keep && s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  }
  if (thousands) {
    int p = s.indexOf(QLatin1Char('.'));
    if (p < 0) p = s.size();
    // Working from the right keeps the remaining positions valid after each insertion: "1234567"
    // gets a comma at 4, then at 1, giving "1,234,567".
    for (int i = p - 3; i > 0; i -= 3) s.insert(i, QLatin1Char(','));
  }
  // Testing the rounded value avoids a negative zero: -0.001 with "0.00" shows "0.00". The sign
  // goes next to the digits, after any leading text, so -5 with "$0.00" shows "$-5.00".
  if (v < 0 && r != 0) s.prepend(QLatin1Char('-'));
  return fmt.left(m.capturedStart(0)) + s + fmt.mid(m.capturedEnd(0));
}

}  // namespace

QString format_value(const QVariant& value, FieldKind kind, const QString& format) {
  // A null value shows as empty whatever the format, so text around a number pattern does not
  // appear for it.
  if (!value.isValid() || value.isNull()) return {};
  if (format.isEmpty()) {
    switch (kind) {
      case FieldKind::Float:
      case FieldKind::Currency:
        return text::number_text(value.toDouble());
      case FieldKind::Date:
        return text::display_date_text(value.toDateTime());
      case FieldKind::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
      default:
        return value.toString();
    }
  }
  // Text and picture values ignore the format. Integers pass through double here, which is exact
  // up to 2^53.
  switch (kind) {
    case FieldKind::Integer:
    case FieldKind::Float:
    case FieldKind::Currency:
      return format_number(value.toDouble(), format);
    case FieldKind::Date:
      return value.toDateTime().toString(format);
    case FieldKind::Boolean: {
      int colon = format.indexOf(QLatin1Char(':'));
      if (colon < 0) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
      // The first colon divides the two texts: "Yes:No" gives "Yes" for true and "No" for false,
      // and any further colon belongs to the false text.
      return value.toBool() ? format.left(colon) : format.mid(colon + 1);
    }
    default:
      return value.toString();
  }
}

}  // namespace report
