// A SELECT read row by row from the statement itself.
#include "platform/db/forward_query.h"

#include <sqlite3.h>

#include <algorithm>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/connection_private.h"
#include "platform/db/jet_shape.h"
#include "platform/db/recordset_private.h"
#include "platform/db/values.h"

namespace db {

using namespace rs;

// Holds a statement borrowed from the connection's cache. A non-null `st` means the query is open;
// the shape and types outlive it, so field names and types can still be read after the last row.
struct ForwardQuery::Impl {
  Connection* conn = nullptr;
  QString error;
  QString sql;  // the SQLite text the statement came from the cache by
  bool keep = true;
  sqlite3_stmt* st = nullptr;
  std::shared_ptr<const StatementShape> shape;
  // True when the cache had no shape for this text; release() then hands ours over with the
  // statement, for the next user of the same text.
  bool fresh_shape = false;
  std::vector<AdoType> types;
  std::vector<char> known;  // the type is the column's own, not yet settled from a value
  // The number of zeros in `known`; at 0, next() skips settle().
  int unsettled = 0;
  bool on_row = false;
  // The current row's values, each taken from the statement once: reads of a value do not go
  // through the connection's lock again (one thread uses a connection).
  mutable std::vector<sqlite3_value*> row;

  bool fail(const QString& text) {
    error = text;
    return false;
  }

  // Can be called repeatedly: without a statement it touches neither the connection nor the cache.
  // Clearing `on_row` also keeps readers away from the pointers in `row`, which end with the
  // statement.
  void release() {
    if (st) internals(*conn).releaseStatement(sql, st, fresh_shape ? shape : nullptr, keep);
    st = nullptr;
    on_row = false;
  }

  sqlite3_value* value(int index) const {
    sqlite3_value*& v = row[size_t(index)];
    if (!v) v = sqlite3_column_value(st, index);
    return v;
  }

  // Text and blob cells point into SQLite's memory, so a view must not outlive the current row.
  CellView cell(int index) const {
    CellView c;
    if (!on_row || index < 0 || index >= int(types.size())) return c;
    sqlite3_value* v = value(index);
    switch (sqlite3_value_type(v)) {
      case SQLITE_INTEGER:
        c.type = kInt;
        c.i = sqlite3_value_int64(v);
        break;
      case SQLITE_FLOAT:
        c.type = kReal;
        c.r = sqlite3_value_double(v);
        break;
      case SQLITE_TEXT:
        c.type = kText;
        // The text is fetched before its size, so that the size is that of the UTF-8 form.
        c.p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        c.n = sqlite3_value_bytes(v);
        break;
      case SQLITE_BLOB:
        c.type = kBlob;
        c.p = static_cast<const char*>(sqlite3_value_blob(v));
        c.n = sqlite3_value_bytes(v);
        break;
      default:
        break;
    }
    return c;
  }

  // An expression's type from its first value that is not NULL, as the recordset settles it.
  void settle() {
    // A column whose first rows are NULL, NULL, 7 stays open for two rows and becomes Integer on
    // the third; a later 2.5 does not change it. Other text and blobs settle as the Text set by
    // open().
    for (size_t f = 0; f < types.size() && unsettled > 0; ++f) {
      if (known[f]) continue;
      const CellView c = cell(int(f));
      if (c.type == kNull) continue;
      if (c.type == kInt)
        types[f] = AdoType::Integer;
      else if (c.type == kReal)
        types[f] = AdoType::Double;
      else if (c.type == kText && c.n == 19 && canonical_date(c.p, c.n, nullptr))
        types[f] = AdoType::Date;
      known[f] = 1;
      --unsettled;
    }
  }

  bool valid(int index) const { return on_row && index >= 0 && index < int(types.size()); }
};

ForwardQuery::ForwardQuery(Connection* connection) : d(std::make_unique<Impl>()) {
  d->conn = connection;
}

ForwardQuery::~ForwardQuery() {
  close();
}

bool ForwardQuery::open(const QString& jet_select) {
  // Gives back the statement of an earlier query before `sql` and `keep`, which release() needs,
  // are overwritten.
  close();
  d->error.clear();
  d->shape.reset();
  d->types.clear();
  d->known.clear();
  d->unsettled = 0;
  if (!d->conn || !d->conn->isOpen())
    return d->fail(QStringLiteral("记录集没有连接到打开的数据库。"));
  ConnectionInternals in = internals(*d->conn);
  std::vector<BoundValue> values;
  bool seen = true;
  const std::shared_ptr<const Translation> tr = in.translation(jet_select, {}, &seen, &values);
  if (!tr->ok)
    return d->fail(tr->error.isEmpty() ? QStringLiteral("无法打开查询：%1").arg(jet_select)
                                       : tr->error);
  if (tr->kind != Translation::Kind::Select || tr->statements.size() != 1)
    return d->fail(QStringLiteral("只能逐行读取一条查询语句：%1").arg(jet_select));
  d->sql = tr->statements.front();
  d->keep = seen;
  std::shared_ptr<const StatementShape> shape;
  d->st = in.acquireStatement(d->sql, &shape, seen);
  if (!d->st) return d->fail(d->conn->lastError());
  if (!values.empty() && !bind_values(d->st, values)) {
    // The message is read before the release, which works on the same handle and could replace it.
    const QString why = in.sqliteErrorText();
    d->release();
    return d->fail(why);
  }
  d->fresh_shape = !shape;
  if (d->fresh_shape) shape = shape_of(d->st, Recordset::Mode::Query, tr.get(), in.schema());
  d->shape = shape;
  const int n = int(shape->fields.size());
  // Each field starts as a known Text; those of Unknown kind are then marked for settle(). Nothing
  // is stepped here, so the first next() moves to the first row.
  d->types.resize(size_t(n), AdoType::Text);
  d->row.assign(size_t(n), nullptr);
  d->known.resize(size_t(n), 1);
  for (int f = 0; f < n; ++f) {
    const ColumnKind kind = shape->fields[size_t(f)].kind;
    if (kind != ColumnKind::Unknown) {
      d->types[size_t(f)] = ado_type_of(kind);
    } else {
      d->known[size_t(f)] = 0;
      ++d->unsettled;
    }
  }
  return true;
}

// False means either the end or a failure; lastError() tells them apart, being empty after a
// normal end. Further calls keep returning false, since the statement is gone.
bool ForwardQuery::next() {
  if (!d->st) {
    d->on_row = false;
    return false;
  }
  const int rc = sqlite3_step(d->st);
  if (rc == SQLITE_ROW) {
    d->on_row = true;
    // Stepping invalidates the previous row's values. They must be cleared, and `on_row` set,
    // before settle() reads cells of the new row.
    std::fill(d->row.begin(), d->row.end(), nullptr);
    if (d->unsettled) d->settle();
    return true;
  }
  if (rc != SQLITE_DONE) {
    d->error = internals(*d->conn).sqliteErrorText();
    internals(*d->conn).syncTransactionState();
  }
  d->release();
  return false;
}

void ForwardQuery::close() {
  d->release();
}

bool ForwardQuery::isOpen() const {
  return d->st != nullptr;
}

int ForwardQuery::fieldCount() const {
  return int(d->types.size());
}

QString ForwardQuery::fieldName(int index) const {
  // This check also guards `shape`: after a failed open it may be null, but then there are no
  // types and the count is 0.
  if (index < 0 || index >= fieldCount()) return {};
  return d->shape->fields[size_t(index)].name;
}

AdoType ForwardQuery::fieldType(int index) const {
  if (index < 0 || index >= fieldCount()) return AdoType::Empty;
  return d->types[size_t(index)];
}

bool ForwardQuery::fieldTypeKnown(int index) const {
  return index >= 0 && index < fieldCount() && d->known[size_t(index)];
}

bool ForwardQuery::isNull(int index) const {
  // Without a current row, or with an index out of range, the answer is true, as for a real NULL.
  return !d->valid(index) || sqlite3_value_type(d->value(index)) == SQLITE_NULL;
}

QVariant ForwardQuery::value(int index) const {
  if (!d->valid(index)) return {};
  return cell_value(d->cell(index), d->shape->fields[size_t(index)].kind,
                    d->types[size_t(index)]);
}

QString ForwardQuery::text(int index, bool* ok) const {
  const bool good = d->valid(index);
  // Here `ok` reports only that there was a row and a valid index; in the number, date and yes/no
  // readers the conversion can clear it too.
  if (ok) *ok = good;
  return good ? cell_text(d->cell(index), d->types[size_t(index)]) : QString();
}

qint64 ForwardQuery::integer(int index, bool* ok) const {
  bool good = d->valid(index);
  const qint64 v = good ? cell_integer(d->cell(index), d->types[size_t(index)], &good) : 0;
  if (ok) *ok = good;
  return v;
}

double ForwardQuery::dbl(int index, bool* ok) const {
  bool good = d->valid(index);
  const double v = good ? cell_dbl(d->cell(index), d->types[size_t(index)], &good) : 0;
  if (ok) *ok = good;
  return v;
}

QDateTime ForwardQuery::date(int index, bool* ok) const {
  bool good = d->valid(index);
  QDateTime v;
  if (good) v = cell_date(d->cell(index), &good);
  if (ok) *ok = good;
  return v;
}

bool ForwardQuery::yesNo(int index, bool* ok) const {
  bool good = d->valid(index);
  const bool v = good && cell_yes_no(d->cell(index), &good);
  if (ok) *ok = good;
  return v;
}

// Lends the bytes without a copy: they last until the next next(), close() or open(). The size is
// in bytes, not characters. When the result is false, both outputs are left untouched.
bool ForwardQuery::storedText(int index, const char** bytes, int* size) const {
  if (!d->valid(index)) return false;
  const CellView c = d->cell(index);
  if (c.type != kText) return false;
  *bytes = c.p;
  *size = c.n;
  return true;
}

QString ForwardQuery::lastError() const {
  return d->error;
}

}  // namespace db
