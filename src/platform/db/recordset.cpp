// A recordset: a result read whole into memory, its fields and its navigation.
#include "platform/db/recordset.h"
#include "platform/db/connection_private.h"

#include <sqlite3.h>

#include <QHash>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/jet_shape.h"
#include "platform/db/recordset_private.h"
#include "platform/db/schema_cache.h"
#include "platform/db/values.h"

namespace db {

namespace rs {

// Narrows to float first, so to_chars gives the shortest digits that read back as the same float:
// 0.1f held as the double 0.10000000149 prints "0.1". Both zeros give "0", so a minus sign cannot
// show.
QString single_text(double v) {
  const float f = float(v);
  if (f == 0) return QStringLiteral("0");
  // Tested on the float, not on v: a double such as 1e300 is infinite once narrowed and is printed
  // from the double instead.
  if (!std::isfinite(f)) return QString::number(v);
  char buf[64];
  const float a = std::fabs(f);
  // Fixed notation is kept to magnitudes from 1e-5 up to 1e7, which also keeps the text well
  // within the 64 bytes of buf.
  const auto fmt = (a >= 1e-5f && a < 1e7f) ? std::chars_format::fixed : std::chars_format::general;
  const auto r = std::to_chars(buf, buf + sizeof buf, f, fmt);
  return QString::fromLatin1(buf, int(r.ptr - buf));
}

namespace {

// Returns -1 at the first character that is not 0-9. Signs and spaces are refused, so -1 cannot be
// mistaken for a parsed number.
int digits(const char* p, int n) {
  int v = 0;
  for (int k = 0; k < n; ++k) {
    if (p[k] < '0' || p[k] > '9') return -1;
    v = v * 10 + (p[k] - '0');
  }
  return v;
}

}  // namespace

// Accepts exactly "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss". The length is checked before any
// indexing, because p is read by position and not up to a terminator. `out` may be null when only
// the form matters.
bool canonical_date(const char* p, int n, QDateTime* out) {
  if (n != 19 && n != 10) return false;
  if (p[4] != '-' || p[7] != '-') return false;
  const int y = digits(p, 4), mo = digits(p + 5, 2), d = digits(p + 8, 2);
  int h = 0, mi = 0, s = 0;
  if (n == 19) {
    if (p[10] != ' ' || p[13] != ':' || p[16] != ':') return false;
    h = digits(p + 11, 2), mi = digits(p + 14, 2), s = digits(p + 17, 2);
  }
  // The -1 of digits() is caught here too: by the lower limit for the year, by the sign for the
  // other parts.
  if (y < 100 || mo < 0 || d < 0 || h < 0 || mi < 0 || s < 0) return false;  // Jet's years
  // Digits in the right places are not yet a date: "2015-02-30" gets this far and is refused by
  // isValid().
  const QDate date(y, mo, d);
  const QTime time(h, mi, s);
  if (!date.isValid() || !time.isValid()) return false;
  if (out) *out = QDateTime(date, time);
  return true;
}

// A NULL gives an invalid QDateTime with *ok true, while unreadable content gives an invalid one
// with *ok false, so callers have to look at the flag to tell them apart. Numbers are taken as OLE
// date serials.
QDateTime cell_date(const CellView& c, bool* ok) {
  QDateTime dt;
  switch (c.type) {
    case kNull:
      *ok = true;
      return {};
    case kText:
      // The fixed form is read straight from the bytes; other texts pay for a QString and the
      // general parser.
      if (canonical_date(c.p, c.n, &dt)) break;
      dt = parse_stored_date(QVariant(stored_text(c.p, c.n)));
      break;
    case kInt:
      dt = text::ole_to_date(double(c.i));
      break;
    case kReal:
      dt = text::ole_to_date(c.r);
      break;
    case kBlob:
      break;
  }
  *ok = dt.isValid();
  return dt;
}

// NULL counts as 0, while a blob or a text that is no number gives nullopt. That lets
// cell_integer() and cell_dbl() go on to try other readings.
std::optional<double> cell_number(const CellView& c) {
  switch (c.type) {
    case kNull:
      return 0.0;
    case kInt:
      return double(c.i);
    case kReal:
      return c.r;
    case kText:
      return to_double(QVariant(stored_text(c.p, c.n)));
    case kBlob:
      break;
  }
  return std::nullopt;
}

// The column type picks the wording, since one storage class serves several types: an integer 1
// reads "True" in a Boolean column, as a date in a Date column and "1" elsewhere.
QString cell_text(const CellView& c, AdoType type) {
  switch (c.type) {
    case kNull:
      return {};
    case kText: {
      if (type == AdoType::Date) {
        // The stored form: the date alone at midnight.
        if (c.n == 19 && std::memcmp(c.p + 10, " 00:00:00", 9) == 0 &&
            canonical_date(c.p, c.n, nullptr))
          return QString::fromLatin1(c.p, 10);
        if (canonical_date(c.p, c.n, nullptr)) return QString::fromLatin1(c.p, c.n);
        bool good = false;
        // A date in another form is parsed and rewritten in the display form. If it cannot be
        // parsed, control falls through and the stored text is shown unchanged.
        const QDateTime dt = cell_date(c, &good);
        if (good) return text::display_date_text(dt);
      }
      return stored_text(c.p, c.n);
    }
    case kInt: {
      if (type == AdoType::Boolean) return c.i ? QStringLiteral("True") : QStringLiteral("False");
      if (type == AdoType::Date) return text::display_date_text(text::ole_to_date(double(c.i)));
      return QString::number(c.i);
    }
    case kReal: {
      if (type == AdoType::Boolean)
        return c.r != 0 ? QStringLiteral("True") : QStringLiteral("False");
      if (type == AdoType::Date) return text::display_date_text(text::ole_to_date(c.r));
      if (type == AdoType::Single) return single_text(c.r);
      return text::number_text(c.r);
    }
    case kBlob:
      return stored_text(c.p, c.n);
  }
  return {};
}

// A cell that does not fit its column still yields its raw value: an unreadable text in a Date
// column comes back as a string, and so does a text in a yes/no column.
QVariant cell_value(const CellView& c, ColumnKind kind, AdoType type) {
  if (c.type == kNull) return {};
  if (type == AdoType::Date) {
    bool ok = false;
    const QDateTime dt = cell_date(c, &ok);
    if (ok) return dt;
  }
  if (kind == ColumnKind::YesNo && (c.type == kInt || c.type == kReal))
    return QVariant(c.type == kInt ? c.i != 0 : c.r != 0);
  switch (c.type) {
    case kInt:
      return QVariant(qlonglong(c.i));
    case kReal:
      return QVariant(c.r);
    case kText:
      return QVariant(stored_text(c.p, c.n));
    case kBlob:
      // This constructor copies the bytes, so the result does not depend on the memory behind the
      // view.
      return QVariant(QByteArray(c.p, c.n));
    case kNull:
      break;
  }
  return {};
}

// Readings are tried in order: date serial for a Date column, plain number, then yes/no word. NULL
// is a good 0; a cell that fits none of them gives 0 with *ok false.
qint64 cell_integer(const CellView& c, AdoType type, bool* ok) {
  *ok = true;
  switch (c.type) {
    case kNull:
      return 0;
    case kInt:
      return c.i;
    default: {
      std::optional<double> n;
      if (type == AdoType::Date) {
        bool dok = false;
        const QDateTime dt = cell_date(c, &dok);
        // A date becomes its serial, so midnight on 2015-03-07 gives 42070.
        if (dok) n = text::date_to_ole(dt);
      }
      if (!n) n = cell_number(c);
      if (!n && c.type == kText) {
        if (auto b = normalize_yes_no(QVariant(stored_text(c.p, c.n)))) n = *b;
      }
      // The double still has to pass whole_number(); when that yields nothing, the read fails just
      // as for an unreadable text.
      const auto whole = n ? text::whole_number(*n) : std::nullopt;
      if (whole) return *whole;
      *ok = false;
      return 0;
    }
  }
}

double cell_dbl(const CellView& c, AdoType type, bool* ok) {
  std::optional<double> n;
  // Only texts need the date parser here: a number in a Date column already is the serial and is
  // taken by cell_number() below.
  if (c.type != kNull && type == AdoType::Date && c.type == kText) {
    bool dok = false;
    const QDateTime dt = cell_date(c, &dok);
    if (dok) n = text::date_to_ole(dt);
  }
  if (!n) n = cell_number(c);
  // As CDbl: a date text in a text column reads as its serial.
  if (!n && c.type == kText) n = text::cdbl_number(stored_text(c.p, c.n));
  *ok = n.has_value();
  return n ? *n : 0;
}

// Any nonzero number is true, so both -1 and 1 read as yes. A text or blob that is not recognised
// gives false with *ok false, unlike NULL, which is a good false.
bool cell_yes_no(const CellView& c, bool* ok) {
  *ok = true;
  switch (c.type) {
    case kNull:
      return false;
    case kInt:
      return c.i != 0;
    case kReal:
      return c.r != 0;
    case kText:
    case kBlob: {
      auto b = normalize_yes_no(QVariant(stored_text(c.p, c.n)));
      if (b) return *b != 0;
      *ok = false;
      return false;
    }
  }
  return false;
}

// Reduces a QVariant to one of SQLite's storage classes. An invalid or null variant returns the
// Pending as constructed; types without a case of their own are stored as their text in UTF-8.
Pending pending_from(const QVariant& v) {
  Pending p;
  if (!v.isValid() || v.isNull()) return p;
  switch (v.typeId()) {
    case QMetaType::Bool:
      p.type = kInt;
      // True is written as -1, the value Jet uses; the readers above test for nonzero.
      p.i = v.toBool() ? -1 : 0;
      break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
      p.type = kInt;
      p.i = v.toLongLong();
      break;
    case QMetaType::Double:
    case QMetaType::Float:
      p.type = kReal;
      p.r = v.toDouble();
      break;
    case QMetaType::QByteArray:
      p.type = kBlob;
      p.bytes = v.toByteArray();
      break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: {
      // Dates are stored as text in the normalized form; when normalize_date() gives nothing, Qt's
      // own text of the value is kept.
      auto d = normalize_date(v);
      p.type = kText;
      p.bytes = (d ? *d : v.toString()).toUtf8();
      break;
    }
    default:
      p.type = kText;
      p.bytes = v.toString().toUtf8();
      break;
  }
  return p;
}

// `index` counts from 1, as SQLite's parameters do.
void bind_view(sqlite3_stmt* st, int index, const CellView& c) {
  switch (c.type) {
    case kNull:
      sqlite3_bind_null(st, index);
      break;
    case kInt:
      sqlite3_bind_int64(st, index, c.i);
      break;
    case kReal:
      sqlite3_bind_double(st, index, c.r);
      break;
    case kText:
      // SQLITE_TRANSIENT makes SQLite take its own copy during the call, so the view's bytes may
      // move or go away before the statement is stepped.
      sqlite3_bind_text(st, index, c.p, c.n, SQLITE_TRANSIENT);
      break;
    case kBlob:
      sqlite3_bind_blob(st, index, c.p, c.n, SQLITE_TRANSIENT);
      break;
  }
}

// Quotes inside the name are doubled, so a"b becomes "a""b" and stays one identifier in the SQL.
QString quote_name(const QString& name) {
  QString out = name;
  out.replace(u'"', QStringLiteral("\"\""));
  return u'"' + out + u'"';
}

// SQLite returns a null pointer for a missing name, such as the table of an expression column; it
// becomes an empty string here.
QString utf8(const char* p) {
  return p ? QString::fromUtf8(p) : QString();
}

}  // namespace rs

using namespace rs;

// A null connection is accepted at this point; open() is what refuses it.
Recordset::Recordset(Connection* connection) : d(std::make_unique<Impl>()) {
  d->conn = connection;
}

namespace {

LostEditHandler& lost_edit_handler() {
  // A local static is constructed on first use, so a handler can be installed from another file's
  // static initialisation, whatever order those run in.
  static LostEditHandler handler;
  return handler;
}

}  // namespace

void set_lost_edit_handler(LostEditHandler handler) {
  lost_edit_handler() = std::move(handler);
}

// A close that nobody asked for, whose caller cannot be told: the failure goes to the handler.
void Recordset::closeUnasked() {
  // close() runs only when the recordset is open, and its message is read from d->error
  // afterwards. Callers that go on to reset() must therefore call this first, because reset()
  // clears the error.
  if (!d->open || close()) return;
  if (lost_edit_handler())
    lost_edit_handler()(d->error);
  else
    qWarning("%s", qUtf8Printable(d->error));
}

Recordset::~Recordset() {
  // Dropped without close(): a pending edit is stored as close() would.
  closeUnasked();
}

void Recordset::setConnection(Connection* connection) {
  // Closing comes before the swap so that a pending edit is stored through the connection its row
  // was read from.
  closeUnasked();
  d->conn = connection;
}

Connection* Recordset::connection() const {
  return d->conn;
}
bool Recordset::isOpen() const {
  return d->open;
}
QString Recordset::lastError() const {
  return d->error;
}

// The fields of a prepared SELECT: names, the base columns they come from and the result column
// holding each one's rowid (where a row can be written back).
std::shared_ptr<StatementShape> shape_of(sqlite3_stmt* st, Recordset::Mode mode,
                                         const Translation* tr, SchemaCache& schema) {
  const int ncols = sqlite3_column_count(st);
  auto s = std::make_shared<StatementShape>();
  s->columns = ncols;
  int visible = ncols;
  if (mode == Recordset::Mode::Table) {
    // Table mode's SELECT puts the rowid last, so the last column is kept out of the fields.
    visible = ncols - 1;
  } else if (tr) {
    // A visible count within range is used as given; otherwise the rowid columns are taken to
    // stand at the end: 5 result columns with 2 rowids leave 3 fields.
    if (tr->visible_columns >= 0 && tr->visible_columns <= ncols)
      visible = tr->visible_columns;
    else if (!tr->rowids.isEmpty())
      visible = ncols - int(tr->rowids.size());
  }
  for (int c = 0; c < visible; ++c) {
    FieldMeta f;
    f.name = utf8(sqlite3_column_name(st, c));
    const int dot = int(f.name.indexOf(u'.'));
    // "b.id" keeps "id" as its suffix, for lookups by the plain name. A name that starts with a
    // dot gets none.
    if (dot > 0) f.alias_suffix = f.name.mid(dot + 1);
    f.table = utf8(sqlite3_column_table_name(st, c));
    f.column = utf8(sqlite3_column_origin_name(st, c));
    // Money arithmetic and sums are Currency, whatever SQLite stores them as.
    if (f.table.isEmpty() && tr && size_t(c) < tr->column_kinds.size() &&
        tr->column_kinds[size_t(c)] == ColumnKind::Currency)
      f.kind = ColumnKind::Currency;
    if (!f.table.isEmpty()) {
      // The schema's description is preferred because it also knows the text length; a column it
      // does not list gets its kind from the declared type.
      if (const ColumnInfo* info = schema.column(f.table, f.column)) {
        f.kind = info->kind;
        f.text_length = info->text_length;
      } else {
        f.kind = column_info_from_declaration(f.column, utf8(sqlite3_column_decltype(st, c))).kind;
      }
      if (mode == Recordset::Mode::Table) {
        f.rowid_col = ncols - 1;
      } else if (tr) {
        int found = -1, matches = 0;
        // Only hidden columns inside the result count as matches, so a field is not tied to a
        // rowid column the caller can see.
        for (const RowidColumn& r : tr->rowids)
          if (r.table.compare(f.table, Qt::CaseInsensitive) == 0 && r.result_column >= visible &&
              r.result_column < ncols) {
            found = r.result_column;
            ++matches;
          }
        // A table joined with itself: which of its rows a field belongs to is not known.
        f.rowid_col = matches == 1 ? found : -1;
      }
    }
    s->fields.push_back(std::move(f));
  }
  s->index();
  return s;
}

// Leaves the connection alone but drops everything known of the last result, including its error
// text.
void Recordset::Impl::reset() {
  clearRows();
  write_sql.clear();
  shape.reset();
  types.clear();
  ncols = 0;
  error.clear();
}

// `select @@identity`: one row, one integer field.
bool Recordset::Impl::openIdentity(qint64 identity) {
  // Builds by hand what runQuery() gets from a statement. It appends to the row lists, so it
  // relies on the reset() that open() does first.
  auto s = std::make_shared<StatementShape>();
  s->columns = 1;
  FieldMeta f;
  f.name = QStringLiteral("Expr1000");
  f.kind = ColumnKind::Integer;
  s->fields.push_back(f);
  s->index();
  shape = s;
  types = {AdoType::Integer};
  ncols = 1;
  cells.push_back(quint64(identity));
  cell_types.push_back(kInt);
  order.push_back(0);
  pos = 0;
  open = true;
  return true;
}

// Every row read at once: the record count is known at once and the statement is free again.
// The last step's result code; *too_big when the texts outgrow the pool.
int Recordset::Impl::fetchRows(sqlite3_stmt* st, bool* too_big) {
  // Cells go into one flat list, row after row, each a 64-bit slot with its type in the parallel
  // cell_types. Both lists must grow together, or every later cell would be read with the wrong
  // type.
  int rc;
  *too_big = false;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    for (int c = 0; c < ncols; ++c) {
      const int t = sqlite3_column_type(st, c);
      switch (t) {
        case SQLITE_INTEGER:
          cells.push_back(quint64(sqlite3_column_int64(st, c)));
          cell_types.push_back(kInt);
          break;
        case SQLITE_FLOAT: {
          const double v = sqlite3_column_double(st, c);
          quint64 bits;
          // Copies the bit pattern; a cast to quint64 would convert the number and lose its
          // fraction.
          std::memcpy(&bits, &v, sizeof bits);
          cells.push_back(bits);
          cell_types.push_back(kReal);
          break;
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
          // The pointer is fetched before the length, the order SQLite asks for, since fetching
          // the text may convert the value and change its size. SQLite's buffer lasts only until
          // the next step, hence the copy into the pool.
          const char* p = t == SQLITE_TEXT
                              ? reinterpret_cast<const char*>(sqlite3_column_text(st, c))
                              : static_cast<const char*>(sqlite3_column_blob(st, c));
          const int n = sqlite3_column_bytes(st, c);
          const qsizetype off = pool.size();
          if (off + n > qsizetype(0xffffffffu)) *too_big = true;
          // A zero-length blob comes back as a null pointer, so nothing is appended for it.
          if (n) pool.append(p, n);
          // The offset takes the upper 32 bits and the length the lower: offset 3 with length 5 is
          // 0x0000000300000005. That is why the pool may not outgrow 32-bit offsets.
          cells.push_back((quint64(off) << 32) | quint32(n));
          cell_types.push_back(t == SQLITE_TEXT ? kText : kBlob);
          break;
        }
        default:
          cells.push_back(0);
          cell_types.push_back(kNull);
          break;
      }
    }
    // The row is completed before leaving, and rc is then still SQLITE_ROW. runQuery() therefore
    // has to test too_big before it treats rc as an error.
    if (*too_big) break;
  }
  return rc;
}

// Field types: base columns by their kind; expressions by the first value they hold.
void Recordset::Impl::settleTypes() {
  // Needs the shape, the cells and `order` in place, so it runs after the rows have been read and
  // numbered.
  const size_t rows = order.size();
  const int nf = fieldCount();
  types.resize(size_t(nf));
  for (int f = 0; f < nf; ++f) {
    const FieldMeta& m = shape->fields[size_t(f)];
    if (m.kind != ColumnKind::Unknown) {
      types[size_t(f)] = ado_type_of(m.kind);
      continue;
    }
    AdoType t = AdoType::Text;
    // The first value that is not NULL decides, and later rows are not looked at: NULL, 3, 2.5
    // makes an Integer field. With no rows, or nothing but NULLs, the type stays Text, as it does
    // for a date without a time.
    for (size_t r = 0; r < rows; ++r) {
      const CellView c = stored(quint32(r), f);
      if (c.type == kNull) continue;
      if (c.type == kInt)
        t = AdoType::Integer;
      else if (c.type == kReal)
        t = AdoType::Double;
      else if (c.type == kText && c.n == 19 && canonical_date(c.p, c.n, nullptr))
        t = AdoType::Date;
      break;
    }
    types[size_t(f)] = t;
  }
}

bool Recordset::open(const QString& source, Mode mode) {
  // The old edit is stored before reset() throws away the rows and the shape it belongs to.
  closeUnasked();
  d->reset();
  if (!d->conn || !d->conn->isOpen())
    return d->fail(QStringLiteral("记录集没有连接到打开的数据库。"));
  Connection& conn = *d->conn;
  internals(conn).setRowsAffected(0);  // a read; an action query sets it as it runs

  QString sql;
  std::shared_ptr<const Translation> tr;
  std::vector<BoundValue> values;
  bool seen = true;
  if (mode == Mode::Table) {
    const QString table = bare_table_name(source);
    if (!internals(conn).schema().find(table))
      return d->fail(QStringLiteral("找不到表：%1").arg(table));
    const QString q = quote_name(table);
    // shape_of() counts on the rowid being the last column of this SELECT.
    sql = QStringLiteral("SELECT %1.*, %1.rowid FROM %1 ORDER BY %1.rowid").arg(q);
  } else {
    TranslateOptions options;
    // Asks the translation for the rowid columns that shape_of() ties to the fields.
    options.expose_rowids = true;
    tr = internals(conn).translation(source, options, &seen, &values);
    if (!tr->ok)
      return d->fail(tr->error.isEmpty() ? QStringLiteral("无法打开查询：%1").arg(source)
                                         : tr->error);
    // Has to come before the Select test below, which would otherwise hand the identity query to
    // execute().
    if (tr->kind == Translation::Kind::Identity) return d->openIdentity(conn.lastIdentity());
    if (tr->kind != Translation::Kind::Select) {
      // An action query opened as a recordset runs and leaves the recordset closed, as ADO does.
      if (conn.execute(source)) return true;
      // So true does not by itself mean there are rows to read; after an action query isOpen() is
      // false.
      return d->fail(conn.lastError());
    }
    if (tr->statements.size() != 1)
      return d->fail(QStringLiteral("一次只能打开一条查询语句：%1").arg(source));
    sql = tr->statements.front();
  }
  return runQuery(sql, tr.get(), values, seen, mode, source);
}

bool Recordset::open(Statement& query) {
  closeUnasked();
  d->reset();
  if (!d->conn || !d->conn->isOpen())
    return d->fail(QStringLiteral("记录集没有连接到打开的数据库。"));
  if (query.connection() != d->conn)
    return d->fail(QStringLiteral("预备的语句属于另一个数据库连接。"));
  const Statement::Prepared p = query.prepared(true);
  if (!p.ok) return d->fail(query.lastError());
  // Anything but a translated SELECT takes the text overload, which deals with identity and action
  // queries.
  if (!p.tr || p.tr->kind != Translation::Kind::Select) return open(p.text);
  if (p.tr->statements.size() != 1)
    return d->fail(QStringLiteral("一次只能打开一条查询语句：%1").arg(p.text));
  internals(*d->conn).setRowsAffected(0);
  // A reference into p.tr, so p must stay alive until runQuery() returns. The same SQL also serves
  // as the source named in error messages.
  const QString& sql = p.tr->statements.front();
  return runQuery(sql, p.tr.get(), *p.values, p.seen, Mode::Query, sql);
}

// Takes a statement, binds, reads every row and gives the statement back before judging the
// outcome. Each path after a successful acquire must release it exactly once.
bool Recordset::runQuery(const QString& sql, const Translation* tr,
                         const std::vector<BoundValue>& values, bool seen, Mode mode,
                         const QString& source) {
  Connection& conn = *d->conn;
  std::shared_ptr<const StatementShape> shape;
  sqlite3_stmt* st = internals(conn).acquireStatement(sql, &shape, seen);
  if (!st) return d->fail(conn.lastError());
  if (!values.empty() && !bind_values(st, values)) {
    // The error text is fetched before the release, as further SQLite calls on the connection can
    // replace it.
    const QString why = internals(conn).sqliteErrorText();
    internals(conn).releaseStatement(sql, st, nullptr, seen);
    return d->fail(why);
  }
  const bool fresh = !shape;
  // A shape is worked out only when none came with the statement, and while the statement is still
  // held, since its column names are read from it. Releasing hands the new shape over.
  if (fresh) shape = shape_of(st, mode, tr, internals(conn).schema());
  d->shape = shape;
  d->ncols = sqlite3_column_count(st);

  bool too_big = false;
  const int rc = d->fetchRows(st, &too_big);
  const QString step_error = rc == SQLITE_DONE ? QString() : internals(conn).sqliteErrorText();
  internals(conn).releaseStatement(sql, st, fresh ? shape : nullptr, seen);
  if (too_big) {
    d->clearRows();
    return d->fail(QStringLiteral("查询结果太大：%1").arg(source));
  }
  if (rc != SQLITE_DONE) {
    d->clearRows();
    // SQLite may roll a transaction back by itself when a step fails, for instance on a full disk,
    // so the connection's own idea of the transaction is brought up to date.
    internals(conn).syncTransactionState();
    return d->fail(step_error);
  }
  // 12 cells in 4 columns make 3 rows; the test for zero columns avoids a division by zero.
  const size_t rows = d->ncols ? d->cells.size() / size_t(d->ncols) : 0;
  d->order.resize(rows);
  // `order` maps a position to a stored row. It starts as 0, 1, 2 and so on, so positions can
  // change without moving cells.
  for (size_t r = 0; r < rows; ++r) d->order[r] = quint32(r);
  d->settleTypes();
  d->pending.assign(size_t(d->fieldCount()), std::nullopt);
  d->pos = rows ? 0 : -1;
  d->open = true;
  return true;
}

bool Recordset::close() {
  // ADO refuses to close with changes pending; we store them rather than lose them.
  const bool stored = !d->open || d->mode == Impl::EditMode::None || update();
  d->open = false;
  // From here on the recordset is closed even if the edit could not be stored, so a caller that
  // gets false cannot retry the update on it.
  d->clearRows();
  d->shape.reset();
  d->types.clear();
  if (stored) return true;
  return d->fail(QStringLiteral("关闭记录集时未能保存对记录的修改：%1").arg(d->error));
}

// A closed or empty recordset is at both ends at once, while a row being added is at neither.
// Otherwise `pos` runs from -1, before the first row, to count(), past the last.
bool Recordset::eof() const {
  if (!d->open) return true;
  if (d->mode == Impl::EditMode::Add) return false;
  return d->count() == 0 || d->pos >= d->count();
}

bool Recordset::bof() const {
  if (!d->open) return true;
  if (d->mode == Impl::EditMode::Add) return false;
  return d->count() == 0 || d->pos < 0;
}

int Recordset::recordCount() const {
  return d->open ? d->count() : 0;
}

int Recordset::position() const {
  if (!d->open) return -1;
  // A row being added reports the place after the existing ones: 5 with five rows.
  if (d->mode == Impl::EditMode::Add) return d->count();
  if (d->pos < 0 || d->pos >= d->count()) return -1;
  return d->pos;
}

bool Recordset::moveFirst() {
  if (!d->open) return d->fail(QStringLiteral("记录集没有打开。"));
  // An edit that cannot be stored cancels the move, leaving the position and the error as they
  // are. The same guard opens the other moves.
  if (d->mode != Impl::EditMode::None && !update()) return false;
  if (d->count() == 0) return d->fail(QStringLiteral("记录集中没有记录。"));
  d->deleted_current = false;
  d->pos = 0;
  return true;
}

bool Recordset::moveLast() {
  if (!d->open) return d->fail(QStringLiteral("记录集没有打开。"));
  if (d->mode != Impl::EditMode::None && !update()) return false;
  if (d->count() == 0) return d->fail(QStringLiteral("记录集中没有记录。"));
  d->deleted_current = false;
  // count() is read after update(), which may have stored a new row.
  d->pos = d->count() - 1;
  return true;
}

bool Recordset::moveNext() {
  if (!d->open) return d->fail(QStringLiteral("记录集没有打开。"));
  if (d->mode != Impl::EditMode::None && !update()) return false;
  if (d->deleted_current) {
    // The row after a deleted one already sits at its position.
    d->deleted_current = false;
    if (d->pos > d->count()) d->pos = d->count();
    return true;
  }
  // Stepping from the last row to the end succeeds; only a further step from there fails. Loops
  // can therefore test eof() after each move.
  if (d->count() == 0 || d->pos >= d->count()) return d->fail(QStringLiteral("已到记录集末尾。"));
  ++d->pos;
  return true;
}

bool Recordset::movePrevious() {
  if (!d->open) return d->fail(QStringLiteral("记录集没有打开。"));
  if (d->mode != Impl::EditMode::None && !update()) return false;
  if (d->deleted_current) {
    d->deleted_current = false;
    // With B of A, B, C deleted at position 1, the row before it is A at 0, so one step back is
    // right here, where moveNext() stays put.
    --d->pos;
    if (d->pos < -1) d->pos = -1;
    return true;
  }
  if (d->count() == 0 || d->pos < 0) return d->fail(QStringLiteral("已到记录集开头。"));
  // Brings a position beyond the end back to count(), so that the step lands on the last row.
  if (d->pos > d->count()) d->pos = d->count();
  --d->pos;
  return true;
}

bool Recordset::moveTo(int position) {
  if (!d->open) return d->fail(QStringLiteral("记录集没有打开。"));
  if (d->mode != Impl::EditMode::None && !update()) return false;
  // Only real rows can be reached: count() itself is refused, so this cannot be used to go to the
  // end.
  if (position < 0 || position >= d->count())
    return d->fail(QStringLiteral("记录位置 %1 超出范围。").arg(position));
  d->deleted_current = false;
  d->pos = position;
  return true;
}

int Recordset::fieldCount() const {
  // Zero when closed, which makes the range checks of fieldName() and fieldType() refuse every
  // index before they touch the shape or the types.
  return d->open ? d->fieldCount() : 0;
}

QString Recordset::fieldName(int index) const {
  if (index < 0 || index >= fieldCount()) return {};
  return d->shape->fields[size_t(index)].name;
}

AdoType Recordset::fieldType(int index) const {
  if (index < 0 || index >= fieldCount()) return AdoType::Empty;
  return d->types[size_t(index)];
}

// Tries the name exactly as given, then trimmed, without brackets and case-folded, then as the
// part after an alias. " [Order ID] " is looked up as "order id". A full name thus wins over a
// suffix.
int Recordset::fieldIndex(const QString& name) const {
  if (!d->open || !d->shape) return -1;
  const StatementShape& shape = *d->shape;
  const auto hit = shape.exact.constFind(name);
  if (hit != shape.exact.constEnd()) return *hit;
  QStringView key(name);
  key = key.trimmed();
  if (key.size() >= 2 && key.front() == u'[' && key.back() == u']')
    key = key.mid(1, key.size() - 2);
  const QString folded = key.toString().toCaseFolded();
  if (const auto it = shape.folded.constFind(folded); it != shape.folded.constEnd()) return *it;
  // `select *` over a join names a duplicate column "alias.column"; the plain name finds the
  // first of them.
  if (const auto it = shape.suffix.constFind(folded); it != shape.suffix.constEnd()) return *it;
  return -1;
}

bool Recordset::isNull(int index) const {
  CellView c;
  // Also true when there is no cell to read, so it does not prove that the field exists.
  return !d->cell(index, &c) || c.type == kNull;
}
bool Recordset::isNull(const QString& name) const {
  return isNull(fieldIndex(name));
}

// NULL and an unreadable position both give an invalid QVariant; unlike the typed readers, this
// one has no flag to tell them apart.
QVariant Recordset::value(int index) const {
  CellView c;
  if (!d->cell(index, &c)) return {};
  return cell_value(c, d->shape->fields[size_t(index)].kind, d->types[size_t(index)]);
}
QVariant Recordset::value(const QString& name) const {
  return value(fieldIndex(name));
}

QString Recordset::text(int index, bool* ok) const {
  CellView c;
  if (!d->cell(index, &c)) {
    if (ok) *ok = false;
    return {};
  }
  if (ok) *ok = true;
  return cell_text(c, d->types[size_t(index)]);
}
QString Recordset::text(const QString& name, bool* ok) const {
  return text(fieldIndex(name), ok);
}

qint64 Recordset::integer(int index, bool* ok) const {
  CellView c;
  bool good = d->cell(index, &c);
  // types[] is indexed only once cell() has accepted the index; the other typed readers keep to
  // the same order.
  const qint64 v = good ? cell_integer(c, d->types[size_t(index)], &good) : 0;
  if (ok) *ok = good;
  return v;
}
qint64 Recordset::integer(const QString& name, bool* ok) const {
  return integer(fieldIndex(name), ok);
}

double Recordset::dbl(int index, bool* ok) const {
  CellView c;
  bool good = d->cell(index, &c);
  const double v = good ? cell_dbl(c, d->types[size_t(index)], &good) : 0;
  if (ok) *ok = good;
  return v;
}
double Recordset::dbl(const QString& name, bool* ok) const {
  return dbl(fieldIndex(name), ok);
}

float Recordset::single(int index, bool* ok) const {
  // The flag is the one dbl() sets; it tells whether the cell could be read, not whether narrowing
  // kept all the digits.
  return float(dbl(index, ok));
}
float Recordset::single(const QString& name, bool* ok) const {
  return float(dbl(name, ok));
}

QDateTime Recordset::date(int index, bool* ok) const {
  CellView c;
  bool good = d->cell(index, &c);
  QDateTime v;
  // A NULL leaves the flag true with an invalid date, so check isValid() as well before using the
  // result.
  if (good) v = cell_date(c, &good);
  if (ok) *ok = good;
  return v;
}
QDateTime Recordset::date(const QString& name, bool* ok) const {
  return date(fieldIndex(name), ok);
}

bool Recordset::yesNo(int index, bool* ok) const {
  CellView c;
  bool good = d->cell(index, &c);
  // The && keeps an unread cell from being interpreted, and `good` then stays false.
  const bool v = good && cell_yes_no(c, &good);
  if (ok) *ok = good;
  return v;
}
bool Recordset::yesNo(const QString& name, bool* ok) const {
  return yesNo(fieldIndex(name), ok);
}

}  // namespace db
