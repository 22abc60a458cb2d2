#include "platform/report/report.h"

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

namespace {

bool same_name(const QString& a, const QString& b) {
  // Latin letters without regard to case; other characters as they stand.
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Dates are stored as seconds from the start of the Julian day count: no time zone can shift
// them and the order of the numbers is the order in time.
qint64 date_key(const QDateTime& dt) {
  return qint64(dt.date().toJulianDay()) * 86400 + dt.time().msecsSinceStartOfDay() / 1000;
}
QDateTime date_from_key(qint64 k) {
  qint64 day = k / 86400;
  qint64 secs = k % 86400;
  if (secs < 0) {
    secs += 86400;
    --day;
  }
  return QDateTime(QDate::fromJulianDay(day), QTime(0, 0).addSecs(int(secs)));
}

QString plain_number(double v) {
  return text::number_text(v);
}

std::optional<double> parse_double(const QString& s) {
  return text::parse_number(s);
}

std::optional<QDateTime> parse_datetime(const QString& s) {
  QDateTime when = text::read_date(s);
  if (!when.isValid()) return std::nullopt;
  return when;
}

std::optional<bool> parse_bool(const QString& s) {
  return text::read_yes_no(s);
}

QString date_plain_text(const QDateTime& dt) {
  if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
  return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

template <typename T>
T* find_by_name(const std::vector<std::unique_ptr<T>>& v, const QString& name) {
  for (const auto& p : v)
    if (same_name(p->name, name)) return p.get();
  return nullptr;
}

template <typename T>
int index_by_name(const std::vector<std::unique_ptr<T>>& v, const QString& name) {
  for (int i = 0; i < int(v.size()); ++i)
    if (same_name(v[i]->name, name)) return i;
  return -1;
}

// The i-th item, null when i is out of range.
template <typename T>
T* item_at(const std::vector<std::unique_ptr<T>>& v, int i) {
  return i >= 0 && i < int(v.size()) ? v[i].get() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- small objects

double Page::width() const {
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

static Box* add_box_to(std::vector<std::unique_ptr<Box>>& boxes, BoxKind kind) {
  auto b = std::make_unique<Box>();
  b->kind = kind;
  if (kind == BoxKind::SubReport) b->sub_report = std::make_unique<Report>();
  boxes.push_back(std::move(b));
  return boxes.back().get();
}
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
Column* DetailGrid::insertColumn(int position, const QString& name, const QString& title,
                                 const QString& field, double width) {
  auto c = std::make_unique<Column>();
  c->name = name;
  c->title.text = title;
  c->content.data_field = field;
  c->width = width;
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

// ---------------------------------------------------------------- record storage

namespace {
enum class Storage { Text, Int, Real, Blob };
Storage storage_of(FieldKind k) {
  switch (k) {
    case FieldKind::Text:
      return Storage::Text;
    case FieldKind::Integer:
    case FieldKind::Boolean:
    case FieldKind::Date:
      return Storage::Int;
    case FieldKind::Float:
    case FieldKind::Currency:
      return Storage::Real;
    case FieldKind::Picture:
      return Storage::Blob;
  }
  return Storage::Text;
}
}  // namespace

struct ColumnStore {
  Storage storage = Storage::Text;
  FieldKind kind = FieldKind::Text;  // the kind the values were stored as
  std::vector<QString> texts;
  std::vector<qint64> ints;
  std::vector<double> reals;
  std::vector<QByteArray> blobs;
  std::vector<char> nulls;  // 1: no value

  void resize(size_t n) {
    nulls.resize(n, 1);
    switch (storage) {
      case Storage::Text:
        texts.resize(n);
        break;
      case Storage::Int:
        ints.resize(n);
        break;
      case Storage::Real:
        reals.resize(n);
        break;
      case Storage::Blob:
        blobs.resize(n);
        break;
    }
  }
  void clear() {
    texts.clear();
    ints.clear();
    reals.clear();
    blobs.clear();
    nulls.clear();
  }
};

struct RecordSet::Store {
  std::vector<ColumnStore> cols;  // by field index
  std::vector<int> order;         // record position -> storage row
  int rows = 0;
  // The column of field f, converted first when the field's kind was changed since.
  ColumnStore& col(int f, FieldKind kind);
};

RecordSet::RecordSet(Report* report) : report_(report), store_(std::make_unique<Store>()) {}
RecordSet::~RecordSet() = default;

int RecordSet::fieldCount() const {
  return int(fields_.size());
}
Field* RecordSet::fieldAt(int i) const {
  return item_at(fields_, i);
}
Field* RecordSet::field(const QString& name) const {
  return find_by_name(fields_, name);
}
int RecordSet::fieldIndex(const QString& name) const {
  return index_by_name(fields_, name);
}
Field* RecordSet::addField(const QString& name, FieldKind kind, const QString& db_column) {
  auto f = std::make_unique<Field>();
  f->name = name;
  f->kind = kind;
  f->db_column = db_column;
  f->owner_ = this;
  fields_.push_back(std::move(f));
  ColumnStore c;
  c.storage = storage_of(kind);
  c.kind = kind;
  c.resize(size_t(store_->rows));
  store_->cols.push_back(std::move(c));
  return fields_.back().get();
}
bool RecordSet::removeField(const QString& name) {
  int i = fieldIndex(name);
  if (i < 0) return false;
  fields_.erase(fields_.begin() + i);
  store_->cols.erase(store_->cols.begin() + i);
  return true;
}
void RecordSet::removeAllFields() {
  fields_.clear();
  store_->cols.clear();
}

int RecordSet::recordCount() const {
  return int(store_->order.size());
}
int RecordSet::position() const {
  return position_;
}
bool RecordSet::eof() const {
  return position_ < 0 || position_ >= recordCount();
}
bool RecordSet::bof() const {
  return position_ < 0 || recordCount() == 0;
}
void RecordSet::first() {
  position_ = recordCount() > 0 ? 0 : -1;
}
void RecordSet::next() {
  if (position_ >= 0 && position_ < recordCount()) ++position_;
}
void RecordSet::previous() {
  if (position_ > 0) --position_;
}
void RecordSet::last() {
  position_ = recordCount() - 1;
}
bool RecordSet::moveTo(int p) {
  if (p < 0 || p >= recordCount()) return false;
  position_ = p;
  return true;
}

bool RecordSet::append() {
  int row = store_->rows++;
  for (auto& c : store_->cols) c.resize(size_t(store_->rows));
  store_->order.push_back(row);
  position_ = int(store_->order.size()) - 1;
  return true;
}
bool RecordSet::edit() {
  return !eof();
}
bool RecordSet::post() {
  if (eof()) return false;
  if (report_ && report_->events.before_post_record) report_->events.before_post_record();
  return true;
}
void RecordSet::clearRecords() {
  for (auto& c : store_->cols) c.clear();
  store_->order.clear();
  store_->rows = 0;
  position_ = -1;
  event_row_ = -1;
}

int RecordSet::storageRow(int p) const {
  return p >= 0 && p < int(store_->order.size()) ? store_->order[p] : -1;
}
int RecordSet::currentStorageRow() const {
  if (event_row_ >= 0) return event_row_;
  return storageRow(position_);
}

namespace {

QVariant cell_value(const ColumnStore& c, FieldKind kind, int row) {
  if (row < 0 || c.nulls[row]) return {};
  switch (kind) {
    case FieldKind::Text:
      return c.texts[row];
    case FieldKind::Integer:
      return c.ints[row];
    case FieldKind::Boolean:
      return c.ints[row] != 0;
    case FieldKind::Date:
      return date_from_key(c.ints[row]);
    case FieldKind::Float:
    case FieldKind::Currency:
      return c.reals[row];
    case FieldKind::Picture:
      return c.blobs[row];
  }
  return {};
}

QString cell_text(const ColumnStore& c, FieldKind kind, int row) {
  if (row < 0 || c.nulls[row]) return {};
  switch (kind) {
    case FieldKind::Text:
      return c.texts[row];
    case FieldKind::Integer:
      return QString::number(c.ints[row]);
    case FieldKind::Boolean:
      return c.ints[row] ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Date:
      return date_plain_text(date_from_key(c.ints[row]));
    case FieldKind::Float:
    case FieldKind::Currency:
      return plain_number(c.reals[row]);
    case FieldKind::Picture:
      return QString::fromLatin1(c.blobs[row].toBase64());
  }
  return {};
}

// Stores a value converted to the column's kind; false (and no value) when it does not fit.
bool store_value(ColumnStore& c, FieldKind kind, int row, const QVariant& v) {
  if (row < 0) return false;
  if (!v.isValid() || v.isNull()) {
    c.nulls[row] = 1;
    return true;
  }
  const bool is_text = v.typeId() == QMetaType::QString;
  const QString s = is_text ? v.toString() : QString();
  if (is_text && kind != FieldKind::Text && s.trimmed().isEmpty()) {
    c.nulls[row] = 1;  // an empty text in a number or date field means no value
    return true;
  }
  bool ok = true;
  switch (kind) {
    case FieldKind::Text:
      if (v.typeId() == QMetaType::QDateTime) {
        c.texts[row] = date_plain_text(v.toDateTime());
      } else if (v.typeId() == QMetaType::QDate) {
        c.texts[row] = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
      } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        c.texts[row] = plain_number(v.toDouble());
      } else if (v.typeId() == QMetaType::Bool) {
        c.texts[row] = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
      } else {
        c.texts[row] = v.toString();
      }
      break;
    case FieldKind::Integer:
      if (is_text) {
        bool iok = false;
        qint64 n = s.trimmed().toLongLong(&iok);
        if (!iok) {
          auto d = parse_double(s);
          ok = d.has_value() && std::isfinite(*d);
          if (ok) n = qint64(std::llround(*d));
        }
        if (ok) c.ints[row] = n;
      } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        double d = v.toDouble();
        ok = std::isfinite(d);
        if (ok) c.ints[row] = qint64(std::llround(d));
      } else {
        c.ints[row] = v.toLongLong(&ok);
      }
      break;
    case FieldKind::Boolean:
      if (is_text) {
        auto b = parse_bool(s);
        ok = b.has_value();
        if (ok) c.ints[row] = *b ? 1 : 0;
      } else {
        c.ints[row] = v.toBool() ? 1 : 0;
      }
      break;
    case FieldKind::Date:
      if (is_text) {
        auto d = parse_datetime(s);
        ok = d.has_value();
        if (ok) c.ints[row] = date_key(*d);
      } else if (v.typeId() == QMetaType::QDate) {
        ok = v.toDate().isValid();
        if (ok) c.ints[row] = date_key(QDateTime(v.toDate(), QTime(0, 0)));
      } else {
        QDateTime d = v.toDateTime();
        ok = d.isValid();
        if (ok) c.ints[row] = date_key(d);
      }
      break;
    case FieldKind::Float:
    case FieldKind::Currency: {
      double d = 0;
      if (is_text) {
        auto p = parse_double(s);
        ok = p.has_value();
        if (ok) d = *p;
      } else {
        d = v.toDouble(&ok);
      }
      if (ok && kind == FieldKind::Currency) d = std::round(d * 10000.0) / 10000.0;
      if (ok) c.reals[row] = d;
      break;
    }
    case FieldKind::Picture:
      c.blobs[row] = v.toByteArray();
      break;
  }
  c.nulls[row] = ok ? 0 : 1;
  return ok;
}

}  // namespace

ColumnStore& RecordSet::Store::col(int f, FieldKind kind) {
  ColumnStore& c = cols[size_t(f)];
  if (c.kind == kind) return c;
  ColumnStore n;
  n.storage = storage_of(kind);
  n.kind = kind;
  n.resize(size_t(rows));
  for (int r = 0; r < rows; ++r) store_value(n, kind, r, cell_value(c, c.kind, r));
  c = std::move(n);
  return c;
}

QVariant RecordSet::value(int p, int f) const {
  if (f < 0 || f >= int(fields_.size())) return {};
  return cell_value(store_->col(f, fields_[f]->kind), fields_[f]->kind, storageRow(p));
}
QString RecordSet::text(int p, int f) const {
  if (f < 0 || f >= int(fields_.size())) return {};
  return cell_text(store_->col(f, fields_[f]->kind), fields_[f]->kind, storageRow(p));
}
bool RecordSet::isNull(int p, int f) const {
  int row = storageRow(p);
  if (f < 0 || f >= int(fields_.size()) || row < 0) return true;
  return store_->col(f, fields_[f]->kind).nulls[row] != 0;
}
bool RecordSet::setValue(int p, int f, const QVariant& v) {
  if (f < 0 || f >= int(fields_.size())) return false;
  return store_value(store_->col(f, fields_[f]->kind), fields_[f]->kind, storageRow(p), v);
}

namespace {

// A date's text as the data layer gives it ("YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS") read straight
// into its key, without a QDateTime: building one looks up the time zone for every cell.
bool date_key_from_text(const QString& s, qint64* key) {
  const qsizetype n = s.size();
  if (n != 10 && n != 19) return false;
  const char16_t* p = reinterpret_cast<const char16_t*>(s.utf16());
  auto num = [p](int at, int len) {
    int v = 0;
    for (int k = 0; k < len; ++k) {
      const char16_t c = p[at + k];
      if (c < u'0' || c > u'9') return -1;
      v = v * 10 + int(c - u'0');
    }
    return v;
  };
  if (p[4] != u'-' || p[7] != u'-') return false;
  const int y = num(0, 4), mo = num(5, 2), d = num(8, 2);
  int h = 0, mi = 0, sec = 0;
  if (n == 19) {
    if (p[10] != u' ' || p[13] != u':' || p[16] != u':') return false;
    h = num(11, 2), mi = num(14, 2), sec = num(17, 2);
  }
  if (y < 0 || mo < 0 || d < 0 || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec > 59)
    return false;
  const QDate date(y, mo, d);
  if (!date.isValid()) return false;
  *key = qint64(date.toJulianDay()) * 86400 + h * 3600 + mi * 60 + sec;
  return true;
}

// Stores query column i of the current row of rs as `kind` (a value that does not convert: no
// value), reading it with the data layer's typed accessor of that kind.
void fetch_cell(ColumnStore& c, FieldKind kind, int row, const db::Recordset& rs, int i) {
  if (rs.isNull(i)) {
    c.nulls[row] = 1;
    return;
  }
  bool ok = true;
  switch (kind) {
    case FieldKind::Text: {
      QString t = rs.text(i, &ok);
      if (ok) c.texts[row] = std::move(t);
      break;
    }
    case FieldKind::Integer: {
      const qint64 v = rs.integer(i, &ok);
      if (ok) c.ints[row] = v;
      break;
    }
    case FieldKind::Float:
    case FieldKind::Currency: {
      double v = rs.dbl(i, &ok);
      if (ok && kind == FieldKind::Currency) v = std::round(v * 10000.0) / 10000.0;
      if (ok) c.reals[row] = v;
      break;
    }
    case FieldKind::Boolean: {
      const bool v = rs.yesNo(i, &ok);
      if (ok) c.ints[row] = v ? 1 : 0;
      break;
    }
    case FieldKind::Date: {
      qint64 key = 0;
      if (date_key_from_text(rs.text(i), &key)) {
        c.ints[row] = key;
      } else {
        const QDateTime d = rs.date(i, &ok);
        ok = ok && d.isValid();
        if (ok) c.ints[row] = date_key(d);
      }
      break;
    }
    case FieldKind::Picture:
      store_value(c, kind, row, QVariant(rs.value(i).toByteArray()));
      return;
  }
  c.nulls[row] = ok ? 0 : 1;
}

}  // namespace

void RecordSet::fetch(db::Recordset& rs, const std::vector<std::pair<int, int>>& binding,
                      const Events& events) {
  const int n = rs.recordCount();
  if (n <= 0 || !rs.moveFirst()) return;
  Store& st = *store_;
  const int base = st.rows;
  st.order.reserve(size_t(base) + size_t(n));

  if (!events.fetch_record && !events.before_post_record) {
    // No handler sees a record as it comes in: size every column once and fill in place.
    struct Target {
      ColumnStore* c;
      FieldKind kind;
      int column;
    };
    std::vector<Target> targets;
    targets.reserve(binding.size());
    for (const auto& [f, column] : binding)
      if (f >= 0 && f < int(fields_.size()))
        targets.push_back({&st.col(f, fields_[f]->kind), fields_[f]->kind, column});
    for (auto& c : st.cols) c.resize(size_t(base) + size_t(n));
    int filled = 0;
    while (filled < n && !rs.eof()) {
      const int row = base + filled;
      for (const Target& t : targets) fetch_cell(*t.c, t.kind, row, rs, t.column);
      ++filled;
      if (!rs.moveNext()) break;
    }
    if (filled < n)
      for (auto& c : st.cols) c.resize(size_t(base) + size_t(filled));
    st.rows = base + filled;
    for (int r = base; r < st.rows; ++r) st.order.push_back(r);
    position_ = st.rows > 0 ? int(st.order.size()) - 1 : position_;
    return;
  }

  for (auto& c : st.cols) {
    c.nulls.reserve(size_t(base) + size_t(n));
    switch (c.storage) {
      case Storage::Text:
        c.texts.reserve(size_t(base) + size_t(n));
        break;
      case Storage::Int:
        c.ints.reserve(size_t(base) + size_t(n));
        break;
      case Storage::Real:
        c.reals.reserve(size_t(base) + size_t(n));
        break;
      case Storage::Blob:
        c.blobs.reserve(size_t(base) + size_t(n));
        break;
    }
  }
  while (!rs.eof()) {
    append();
    const int row = currentStorageRow();
    // Looked up for each record: a handler may change the fields.
    for (const auto& [f, column] : binding)
      if (f >= 0 && f < int(fields_.size()) && row >= 0)
        fetch_cell(st.col(f, fields_[f]->kind), fields_[f]->kind, row, rs, column);
    if (events.fetch_record) events.fetch_record();
    if (events.before_post_record) events.before_post_record();
    if (!rs.moveNext()) break;
  }
}

void RecordSet::sort() {
  sortBy(sort_fields);
}

namespace {

// Texts are ordered as QString::compare without regard to case orders them: by the UTF-16 units
// of their case-folded forms. Folding once per text instead of in every comparison.
bool needs_fold(const QString& s) {
  for (const QChar ch : s) {
    const char16_t u = ch.unicode();
    if (u < 0x80) {
      if (u >= u'A' && u <= u'Z') return true;
    } else if (QChar::isSurrogate(u) || QChar::toCaseFolded(char32_t(u)) != u) {
      return true;
    }
  }
  return false;
}
QString folded(const QString& s) {
  const QList<uint> ucs4 = s.toUcs4();
  std::u32string out;
  out.reserve(size_t(ucs4.size()));
  for (uint c : ucs4) out.push_back(QChar::toCaseFolded(char32_t(c)));
  return QString::fromUcs4(out.data(), qsizetype(out.size()));
}

// The length of the start all texts of the rows share: comparisons begin after it.
size_t common_prefix(const std::vector<std::u16string_view>& views,
                     const std::vector<char>& nulls) {
  std::u16string_view first;
  bool have = false;
  size_t len = 0;
  for (size_t row = 0; row < views.size(); ++row) {
    if (nulls[row]) continue;
    const std::u16string_view v = views[row];
    if (!have) {
      first = v;
      len = v.size();
      have = true;
      continue;
    }
    size_t k = 0;
    const size_t n = std::min(len, v.size());
    while (k < n && v[k] == first[k]) ++k;
    len = k;
    if (len == 0) break;
  }
  return len;
}

// A text's sort key: the eight UTF-16 units after the shared start packed into two numbers in
// order, so most comparisons touch neither text. Padding units are 0, so a shorter text packs no
// greater than a longer one it begins; a tie of the packs is settled by the texts themselves.
struct TextKey {
  static constexpr size_t kLead = 16;  // units kept of each text's start
  quint64 head[2] = {0, 0};
  std::u16string_view text;  // after the shared start
  // `lead`: the first kLead units of t, 0 past its end.
  TextKey(std::u16string_view t, size_t skip, const std::array<char16_t, kLead>& lead)
      : text(t.substr(std::min(skip, t.size()))) {
    for (size_t k = 0; k < 8; ++k) {
      const size_t at = skip + k;
      const char16_t u = at < kLead ? lead[at] : (k < text.size() ? text[k] : 0);
      head[k / 4] = (head[k / 4] << 16) | u;
    }
  }
  bool operator<(const TextKey& o) const {
    if (head[0] != o.head[0]) return head[0] < o.head[0];
    if (head[1] != o.head[1]) return head[1] < o.head[1];
    return text < o.text;
  }
};

// Stable sort of the storage rows in `order` by one column: rows without a value first (last when
// descending), the others by key_of(row); equal rows keep their order. Sorting by several columns
// is this from the last column to the first.
template <typename T, typename KeyOf>
void sort_rows(std::vector<int>& order, const std::vector<char>& nulls, bool descending,
               KeyOf key_of) {
  struct Item {
    T key;
    int row;
  };
  std::vector<int> no_value;
  std::vector<Item> items;
  items.reserve(order.size());
  for (const int row : order) {
    if (nulls[size_t(row)])
      no_value.push_back(row);
    else
      items.push_back({key_of(row), row});
  }
  if (descending)
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return b.key < a.key; });
  else
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.key < b.key; });
  size_t k = 0;
  if (!descending)
    for (const int row : no_value) order[k++] = row;
  for (const Item& item : items) order[k++] = item.row;
  if (descending)
    for (const int row : no_value) order[k++] = row;
}

}  // namespace

void RecordSet::sortBy(const QString& spec) {
  struct SortKey {
    int field;
    bool descending;
  };
  std::vector<SortKey> keys;
  QString list = spec;
  list.replace(u',', u';');
  for (QString part : list.split(u';', Qt::SkipEmptyParts)) {
    part = part.trimmed();
    bool desc = false;
    if (part.endsWith(QLatin1String(" desc"), Qt::CaseInsensitive)) {
      desc = true;
      part.chop(5);
    } else if (part.endsWith(QLatin1String(" asc"), Qt::CaseInsensitive)) {
      part.chop(4);
    }
    int f = fieldIndex(part.trimmed());
    if (f >= 0) keys.push_back({f, desc});
  }
  if (keys.empty()) return;
  const int current = currentStorageRow();
  auto& order = store_->order;
  for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
    const ColumnStore& c = store_->col(k->field, fields_[size_t(k->field)]->kind);
    switch (c.storage) {
      case Storage::Int:
        sort_rows<qint64>(order, c.nulls, k->descending,
                          [&c](int row) { return c.ints[size_t(row)]; });
        break;
      case Storage::Real:
        sort_rows<double>(order, c.nulls, k->descending,
                          [&c](int row) { return c.reals[size_t(row)]; });
        break;
      case Storage::Text: {
        // Keys are built in storage order, the order the texts lie in memory, each text read
        // once: its first units are kept, and its key is cut from them after the shared start.
        // Folded texts live here while the views into them are sorted (a move keeps the data).
        std::vector<QString> folds;
        std::vector<std::u16string_view> views(c.texts.size());
        std::vector<std::array<char16_t, TextKey::kLead>> leads(c.texts.size());
        for (size_t row = 0; row < c.texts.size(); ++row) {
          if (c.nulls[row]) continue;
          const QString& t = c.texts[row];
          const QString& key = needs_fold(t) ? folds.emplace_back(folded(t)) : t;
          views[row] = {reinterpret_cast<const char16_t*>(key.utf16()), size_t(key.size())};
          std::copy_n(views[row].data(), std::min(views[row].size(), leads[row].size()),
                      leads[row].begin());
        }
        const size_t skip = common_prefix(views, c.nulls);
        std::vector<TextKey> text_keys;
        text_keys.reserve(views.size());
        for (size_t row = 0; row < views.size(); ++row)
          text_keys.emplace_back(views[row], skip, leads[row]);
        sort_rows<TextKey>(order, c.nulls, k->descending,
                           [&](int row) { return text_keys[size_t(row)]; });
        break;
      }
      case Storage::Blob:  // pictures have no order
        break;
    }
  }
  if (current >= 0) {
    auto it = std::find(order.begin(), order.end(), current);
    position_ = int(it - order.begin());
  }
}

void RecordSet::appendRecords(const std::vector<Record>& records) {
  for (const Record& rec : records) {
    append();
    for (const auto& [name, value] : rec) {
      if (Field* f = field(name)) f->setText(value);
    }
    post();
  }
}

void RecordSet::appendRecordsText(const QString& records_text) {
  const QStringList lines = records_text.split(QStringLiteral("\r\n"));
  for (const QString& line : lines) {
    append();
    for (const QString& pair : line.split(QLatin1Char('&'))) {
      const QStringList pieces = pair.split(QLatin1Char('='));
      if (pieces.size() != 2) continue;
      if (Field* f = field(pieces[0])) f->setText(pieces[1]);
    }
    post();
  }
}

// ---------------------------------------------------------------- field values

int Field::index() const {
  if (!owner_) return -1;
  for (int i = 0; i < owner_->fieldCount(); ++i)
    if (owner_->fieldAt(i) == this) return i;
  return -1;
}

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
  if (ok) *ok = f >= 0 && row >= 0;
  if (f < 0) return {};
  return cell_text(owner_->store_->col(f, kind), kind, row);
}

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
        r = text::date_to_ole(v.toDateTime());
        break;
      case FieldKind::Text: {
        auto d = parse_double(v.toString());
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
    if (kind == FieldKind::Date) {
      r = v.toDateTime();
    } else if (kind == FieldKind::Text) {
      auto d = parse_datetime(v.toString());
      if (d)
        r = *d;
      else
        good = false;
    } else {
      good = false;
    }
  }
  if (ok) *ok = good;
  return r;
}

QString Field::displayText() const {
  Report* rep = owner_ ? owner_->report() : nullptr;
  if (!rep) return format_value(value(), kind, format);
  return rep->displayText(-1, *this);
}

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
  return setValue(v.isValid() ? QVariant(v) : QVariant());
}
void Field::setNull() {
  setValue(QVariant());
}

// ---------------------------------------------------------------- report

Report::Report() : recordset_(std::make_unique<RecordSet>(this)) {}
Report::~Report() = default;

void Report::clear() {
  title.clear();
  connection_text.clear();
  page = Page{};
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

bool Report::isEmpty() const {
  return title.isEmpty() && connection_text.isEmpty() && report_headers.empty() &&
         report_footers.empty() && !page_header && !page_footer && !detail_grid &&
         !detail_section && parameters.empty() && unknown.empty() &&
         recordset_->fieldCount() == 0 && recordset_->query_sql.isEmpty();
}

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
      parameters.erase(it);
      return true;
    }
  }
  return false;
}
void Report::applyParameterText(const QString& parameter_text) {
  for (const QString& line : parameter_text.split(QStringLiteral("\r\n"))) {
    const QStringList pieces = line.split(QLatin1Char('='));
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

std::vector<Report*> Report::subReports() const {
  std::vector<Report*> out;
  for (Box* b : controls())
    if (b->kind == BoxKind::SubReport && b->sub_report) out.push_back(b->sub_report.get());
  return out;
}

void Report::setConnection(db::Connection* c) {
  connection_ = c;
}
db::Connection* Report::connection() const {
  return connection_;
}

void Report::prepareRecordset() {
  recordset_->program_supplied = true;
  recordset_->query_sql.clear();
  recordset_->clearRecords();
  generated_ = false;
}

QString Report::displayText(int position, int column) const {
  if (!detail_grid) return {};
  Column* c = detail_grid->columnAt(column);
  if (!c) return {};
  Field* f = recordset_->field(c->content.data_field);
  if (!f) return {};
  return displayText(position, *f, c->content.format);
}

QString Report::displayText(int position, const Field& field, const QString& fmt) const {
  RecordSet* rs = field.recordSet();
  int saved = rs->event_row_;
  if (position >= 0) rs->event_row_ = rs->storageRow(position);
  QString text = format_value(field.value(), field.kind, fmt.isEmpty() ? field.format : fmt);
  if (events.field_display_text && !in_display_event_) {
    in_display_event_ = true;
    events.field_display_text(const_cast<Field&>(field), text);
    in_display_event_ = false;
  }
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

QString format_number(double v, const QString& fmt) {
  // The pattern is the run of 0 # , . characters; text before and after it stays.
  static const QRegularExpression re(QStringLiteral("[0#][0#,]*(\\.[0#]+)?|\\.[0#]+"));
  auto m = re.match(fmt);
  if (!m.hasMatch()) return fmt;
  const QString pat = m.captured(0);
  const int dot = pat.indexOf(QLatin1Char('.'));
  int fixed = 0, optional = 0;
  if (dot >= 0) {
    for (int i = dot + 1; i < pat.size(); ++i) (pat[i] == QLatin1Char('0') ? fixed : optional)++;
  }
  const bool thousands = pat.left(dot < 0 ? pat.size() : dot).contains(QLatin1Char(','));
  const int decimals = fixed + optional;
  // Round half away from zero on the decimal value, as money is shown.
  const double scale = std::pow(10.0, decimals);
  double r = std::round(std::abs(v) * scale + 1e-9) / scale;
  QString s = QString::number(r, 'f', decimals);
  if (optional > 0) {
    int keep = s.size() - optional;
    while (s.size() > keep && s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  }
  if (thousands) {
    int p = s.indexOf(QLatin1Char('.'));
    if (p < 0) p = s.size();
    for (int i = p - 3; i > 0; i -= 3) s.insert(i, QLatin1Char(','));
  }
  if (v < 0 && r != 0) s.prepend(QLatin1Char('-'));
  return fmt.left(m.capturedStart(0)) + s + fmt.mid(m.capturedEnd(0));
}

}  // namespace

QString format_value(const QVariant& value, FieldKind kind, const QString& format) {
  if (!value.isValid() || value.isNull()) return {};
  if (format.isEmpty()) {
    switch (kind) {
      case FieldKind::Float:
      case FieldKind::Currency:
        return plain_number(value.toDouble());
      case FieldKind::Date:
        return date_plain_text(value.toDateTime());
      case FieldKind::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
      default:
        return value.toString();
    }
  }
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
      return value.toBool() ? format.left(colon) : format.mid(colon + 1);
    }
    default:
      return value.toString();
  }
}

}  // namespace report
