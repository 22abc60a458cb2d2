#include "platform/report/record_store.h"

#include <QHash>

#include "platform/db/connection.h"
#include "platform/db/forward_query.h"
#include "platform/db/recordset.h"
#include "platform/db/values.h"
#include "platform/text/values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace report {

using namespace detail;

// ---------------------------------------------------------------- record storage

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

namespace detail {

QVariant cell_value(const ColumnStore& c, FieldKind kind, int row) {
  if (row < 0 || c.nulls[row]) return {};
  switch (kind) {
    case FieldKind::Text:
      return c.texts.at(size_t(row));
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
      return c.texts.at(size_t(row));
    case FieldKind::Integer:
      return QString::number(c.ints[row]);
    case FieldKind::Boolean:
      return c.ints[row] ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Date:
      return text::display_date_text(date_from_key(c.ints[row]));
    case FieldKind::Float:
    case FieldKind::Currency:
      return text::number_text(c.reals[row]);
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
        c.texts.set(size_t(row), text::display_date_text(v.toDateTime()));
      } else if (v.typeId() == QMetaType::QDate) {
        c.texts.set(size_t(row), v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
      } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        c.texts.set(size_t(row), text::number_text(v.toDouble()));
      } else if (v.typeId() == QMetaType::Bool) {
        c.texts.set(size_t(row), v.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
      } else {
        c.texts.set(size_t(row), v.toString());
      }
      break;
    case FieldKind::Integer:
      if (is_text) {
        // Digits alone exactly, also past the 53 bits of a double; a fraction half to even.
        bool iok = false;
        std::optional<qint64> n = s.trimmed().toLongLong(&iok);
        if (!iok) n = text::read_whole_number(s);
        ok = n.has_value();
        if (ok) c.ints[row] = *n;
      } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const auto n = text::whole_number(v.toDouble());
        ok = n.has_value();
        if (ok) c.ints[row] = *n;
      } else {
        c.ints[row] = v.toLongLong(&ok);
      }
      break;
    case FieldKind::Boolean:
      if (is_text) {
        auto b = text::read_yes_no(s);
        ok = b.has_value();
        if (ok) c.ints[row] = *b ? 1 : 0;
      } else {
        c.ints[row] = v.toBool() ? 1 : 0;
      }
      break;
    case FieldKind::Date:
      if (is_text) {
        const QDateTime d = text::read_date(s);
        ok = d.isValid();
        if (ok) c.ints[row] = date_key(d);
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
        auto p = text::parse_number(s);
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

}  // namespace detail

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
  if (y < 100 || mo < 0 || d < 0 || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec > 59)
    return false;
  const QDate date(y, mo, d);
  if (!date.isValid()) return false;
  *key = qint64(date.toJulianDay()) * 86400 + h * 3600 + mi * 60 + sec;
  return true;
}

// The texts of one fetched column seen so far: a repeated text (a department, a category, a
// unit) shares the entry stored first, so 100,000 records hold one string per distinct value
// instead of one per cell, and dropping them later frees a few strings instead of millions.
// A column of mostly distinct texts (numbers, remarks) soon stops being pooled.
// Texts read as stored bytes are looked up by those bytes, so a repeated one is not decoded again.
struct TextPool {
  static constexpr int kLimit = 4096;
  QHash<QString, quint32> seen;
  QHash<QByteArray, quint32> seen_bytes;
  bool off = false;
  void store(TextColumn& c, size_t row, QString&& t) {
    if (!off) {
      const auto it = seen.constFind(t);
      if (it != seen.cend()) {
        c.ids[row] = *it;
        return;
      }
      if (seen.size() + seen_bytes.size() < kLimit) {
        const quint32 id = c.add(t, false);
        seen.insert(std::move(t), id);
        c.ids[row] = id;
        return;
      }
      off = true;
    }
    c.ids[row] = c.add(std::move(t), true);
  }
  void store(TextColumn& c, size_t row, const char* p, int n) {
    if (!off) {
      const auto it = seen_bytes.constFind(QByteArray::fromRawData(p, n));
      if (it != seen_bytes.cend()) {
        c.ids[row] = *it;
        return;
      }
      if (seen.size() + seen_bytes.size() < kLimit) {
        const quint32 id = c.add(db::stored_text(p, n), false);
        seen_bytes.insert(QByteArray(p, n), id);
        c.ids[row] = id;
        return;
      }
      off = true;
    }
    c.ids[row] = c.add(db::stored_text(p, n), true);
  }
};

// A date's stored form ("YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS") read straight into its key.
bool date_key_from_bytes(const char* p, int n, qint64* key) {
  if (n != 10 && n != 19) return false;
  auto num = [p](int at, int len) {
    int v = 0;
    for (int k = 0; k < len; ++k) {
      const char c = p[at + k];
      if (c < '0' || c > '9') return -1;
      v = v * 10 + (c - '0');
    }
    return v;
  };
  if (p[4] != '-' || p[7] != '-') return false;
  const int y = num(0, 4), mo = num(5, 2), d = num(8, 2);
  int h = 0, mi = 0, sec = 0;
  if (n == 19) {
    if (p[10] != ' ' || p[13] != ':' || p[16] != ':') return false;
    h = num(11, 2), mi = num(14, 2), sec = num(17, 2);
  }
  if (y < 100 || mo < 0 || d < 0 || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec > 59)
    return false;
  const QDate date(y, mo, d);
  if (!date.isValid()) return false;
  *key = qint64(date.toJulianDay()) * 86400 + h * 3600 + mi * 60 + sec;
  return true;
}

// Stepping through the rows of either source: the recordset holds them all, the forward query
// reads each as it is asked for.
bool first_row(db::Recordset& rs) {
  return rs.recordCount() > 0 && rs.moveFirst() && !rs.eof();
}
bool next_row(db::Recordset& rs) {
  return rs.moveNext() && !rs.eof();
}
size_t rows_expected(const db::Recordset& rs) {
  return size_t(std::max(0, rs.recordCount()));
}
bool first_row(db::ForwardQuery& q) {
  return q.next();
}
bool next_row(db::ForwardQuery& q) {
  return q.next();
}
size_t rows_expected(const db::ForwardQuery&) {
  return 0;
}
// The stored bytes of a text value, where the source gives them.
bool stored_bytes(const db::Recordset&, int, const char**, int*) {
  return false;
}
bool stored_bytes(const db::ForwardQuery& q, int i, const char** p, int* n) {
  return q.storedText(i, p, n);
}

// Stores query column i of the current row of rs as `kind` (a value that does not convert: no
// value), reading it with the data layer's typed accessor of that kind.
template <typename Rows>
void fetch_cell(ColumnStore& c, FieldKind kind, int row, const Rows& rs, int i, TextPool& pool) {
  if (rs.isNull(i)) {
    c.nulls[row] = 1;
    return;
  }
  bool ok = true;
  const char* bytes = nullptr;
  int size = 0;
  switch (kind) {
    case FieldKind::Text: {
      // A date column gives its display text; any other text its stored one.
      if (rs.fieldType(i) != db::AdoType::Date && stored_bytes(rs, i, &bytes, &size)) {
        pool.store(c.texts, size_t(row), bytes, size);
        break;
      }
      QString t = rs.text(i, &ok);
      if (ok) pool.store(c.texts, size_t(row), std::move(t));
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
      if (stored_bytes(rs, i, &bytes, &size) && date_key_from_bytes(bytes, size, &key)) {
        c.ints[row] = key;
      } else if (date_key_from_text(rs.text(i), &key)) {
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

template <typename Rows>
void RecordSet::fetch(Rows& rows, const std::vector<std::pair<int, int>>& binding,
                      const Events& events) {
  if (!first_row(rows)) return;
  Store& st = *store_;
  const int base = st.rows;
  const size_t expected = rows_expected(rows);
  st.order.reserve(size_t(base) + expected);

  if (!events.fetch_record && !events.before_post_record) {
    // No handler sees a record as it comes in: the columns grow by a block of rows at a time
    // and are filled in place.
    struct Target {
      ColumnStore* c;
      FieldKind kind;
      int column;
      TextPool pool;
    };
    std::vector<Target> targets;
    targets.reserve(binding.size());
    for (const auto& [f, column] : binding)
      if (f >= 0 && f < int(fields_.size()))
        targets.push_back({&st.col(f, fields_[f]->kind), fields_[f]->kind, column, {}});
    constexpr size_t kBlock = 4096;
    size_t room = size_t(base);
    size_t row = size_t(base);
    do {
      if (row >= room) {
        room = std::max(row + kBlock, size_t(base) + expected);
        for (auto& c : st.cols) c.resize(room);
      }
      for (Target& t : targets) fetch_cell(*t.c, t.kind, int(row), rows, t.column, t.pool);
      ++row;
    } while (next_row(rows));
    for (auto& c : st.cols) c.resize(row);
    st.rows = int(row);
    for (int r = base; r < st.rows; ++r) st.order.push_back(r);
    position_ = st.rows > 0 ? int(st.order.size()) - 1 : position_;
    return;
  }

  if (expected > 0) {
    for (auto& c : st.cols) {
      c.nulls.reserve(size_t(base) + expected);
      switch (c.storage) {
        case Storage::Text:
          c.texts.reserve(size_t(base) + expected);
          break;
        case Storage::Int:
          c.ints.reserve(size_t(base) + expected);
          break;
        case Storage::Real:
          c.reals.reserve(size_t(base) + expected);
          break;
        case Storage::Blob:
          c.blobs.reserve(size_t(base) + expected);
          break;
      }
    }
  }
  std::vector<TextPool> pools(binding.size());
  // As append() would, with the columns grown a block of rows at a time; a handler may add a
  // field (a column as long as the records) or records, so every column's length is checked.
  size_t room = size_t(base) + std::max<size_t>(expected, 1);
  do {
    const size_t next = size_t(st.rows);
    if (next >= room) room = next + 4096;
    for (auto& c : st.cols)
      if (c.nulls.size() <= next) c.resize(room);
    ++st.rows;
    st.order.push_back(int(next));
    position_ = int(st.order.size()) - 1;
    const int row = currentStorageRow();
    // Looked up for each record: a handler may change the fields.
    for (size_t b = 0; b < binding.size(); ++b) {
      const auto& [f, column] = binding[b];
      if (f >= 0 && f < int(fields_.size()) && row >= 0)
        fetch_cell(st.col(f, fields_[f]->kind), fields_[f]->kind, row, rows, column, pools[b]);
    }
    if (events.fetch_record) events.fetch_record();
    if (events.before_post_record) events.before_post_record();
  } while (next_row(rows));
  for (auto& c : st.cols) c.resize(size_t(st.rows));
}

template void RecordSet::fetch<db::Recordset>(db::Recordset&,
                                              const std::vector<std::pair<int, int>>&,
                                              const Events&);
template void RecordSet::fetch<db::ForwardQuery>(db::ForwardQuery&,
                                                 const std::vector<std::pair<int, int>>&,
                                                 const Events&);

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
          const QString& t = c.texts.at(row);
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

}  // namespace report
