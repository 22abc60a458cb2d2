#include "platform/db/recordset.h"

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
#include "platform/db/schema_cache.h"
#include "platform/db/values.h"

namespace db {

// What a prepared SELECT gives: its fields and where each one is stored. Kept with the
// prepared statement, so a repeated query does not ask SQLite for it again.
struct FieldMeta {
  QString name;
  QString alias_suffix;  // the part after "alias." of a name such as "a.id"; empty otherwise
  ColumnKind kind = ColumnKind::Unknown;
  int text_length = 0;
  QString table;       // base table; empty for an expression
  QString column;      // its column there
  int rowid_col = -1;  // result column holding the base row's rowid; -1: not writable
};

struct StatementShape {
  int columns = 0;  // all result columns, rowid columns included
  std::vector<FieldMeta> fields;
  // Field lookup: the name as spelled, then case-folded, then the part after "alias.";
  // the first field of a name wins.
  QHash<QString, int> exact, folded, suffix;

  void index() {
    for (int i = 0; i < int(fields.size()); ++i) {
      const FieldMeta& f = fields[size_t(i)];
      if (!exact.contains(f.name)) exact.insert(f.name, i);
      const QString key = f.name.toCaseFolded();
      if (!folded.contains(key)) folded.insert(key, i);
      if (!f.alias_suffix.isEmpty()) {
        const QString s = f.alias_suffix.toCaseFolded();
        if (!suffix.contains(s)) suffix.insert(s, i);
      }
    }
  }
};

namespace {

enum CellType : quint8 { kNull = 0, kInt = 1, kReal = 2, kText = 3, kBlob = 4 };

// One value as read: stored cells point into the text pool, pending edits into their buffer.
struct CellView {
  CellType type = kNull;
  qint64 i = 0;
  double r = 0;
  const char* p = nullptr;
  int n = 0;
};

// An edited or added value waiting for update().
struct Pending {
  CellType type = kNull;
  qint64 i = 0;
  double r = 0;
  QByteArray bytes;
  CellView view() const { return CellView{type, i, r, bytes.constData(), int(bytes.size())}; }
};

QString number_text(double v) {
  return text::number_text(v);
}

QString single_text(double v) {
  const float f = float(v);
  if (f == 0) return QStringLiteral("0");
  if (!std::isfinite(f)) return QString::number(v);
  char buf[64];
  const float a = std::fabs(f);
  const auto fmt = (a >= 1e-5f && a < 1e7f) ? std::chars_format::fixed : std::chars_format::general;
  const auto r = std::to_chars(buf, buf + sizeof buf, f, fmt);
  return QString::fromLatin1(buf, int(r.ptr - buf));
}

int digits(const char* p, int n) {
  int v = 0;
  for (int k = 0; k < n; ++k) {
    if (p[k] < '0' || p[k] > '9') return -1;
    v = v * 10 + (p[k] - '0');
  }
  return v;
}

// The stored form 'YYYY-MM-DD HH:MM:SS' (or its date alone) read without a parser.
bool canonical_date(const char* p, int n, QDateTime* out) {
  if (n != 19 && n != 10) return false;
  if (p[4] != '-' || p[7] != '-') return false;
  const int y = digits(p, 4), mo = digits(p + 5, 2), d = digits(p + 8, 2);
  int h = 0, mi = 0, s = 0;
  if (n == 19) {
    if (p[10] != ' ' || p[13] != ':' || p[16] != ':') return false;
    h = digits(p + 11, 2), mi = digits(p + 14, 2), s = digits(p + 17, 2);
  }
  if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || s < 0) return false;
  const QDate date(y, mo, d);
  const QTime time(h, mi, s);
  if (!date.isValid() || !time.isValid()) return false;
  if (out) *out = QDateTime(date, time);
  return true;
}

// One rule for the text of a date: the date alone at midnight, else date and time.
QString date_text(const QDateTime& dt) {
  if (!dt.isValid()) return {};
  return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                  : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime cell_date(const CellView& c, bool* ok) {
  QDateTime dt;
  switch (c.type) {
    case kNull:
      *ok = true;
      return {};
    case kText:
      if (canonical_date(c.p, c.n, &dt)) break;
      dt = parse_stored_date(QVariant(QString::fromUtf8(c.p, c.n)));
      break;
    case kInt:
      dt = serial_to_date(double(c.i));
      break;
    case kReal:
      dt = serial_to_date(c.r);
      break;
    case kBlob:
      break;
  }
  *ok = dt.isValid();
  return dt;
}

std::optional<double> cell_number(const CellView& c) {
  switch (c.type) {
    case kNull:
      return 0.0;
    case kInt:
      return double(c.i);
    case kReal:
      return c.r;
    case kText:
      return to_double(QVariant(QString::fromUtf8(c.p, c.n)));
    case kBlob:
      break;
  }
  return std::nullopt;
}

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
        const QDateTime dt = cell_date(c, &good);
        if (good) return date_text(dt);
      }
      return QString::fromUtf8(c.p, c.n);
    }
    case kInt: {
      if (type == AdoType::Boolean) return c.i ? QStringLiteral("True") : QStringLiteral("False");
      if (type == AdoType::Date) return date_text(serial_to_date(double(c.i)));
      return QString::number(c.i);
    }
    case kReal: {
      if (type == AdoType::Boolean)
        return c.r != 0 ? QStringLiteral("True") : QStringLiteral("False");
      if (type == AdoType::Date) return date_text(serial_to_date(c.r));
      if (type == AdoType::Single) return single_text(c.r);
      return number_text(c.r);
    }
    case kBlob:
      return QString::fromUtf8(c.p, c.n);
  }
  return {};
}

Pending pending_from(const QVariant& v) {
  Pending p;
  if (!v.isValid() || v.isNull()) return p;
  switch (v.typeId()) {
    case QMetaType::Bool:
      p.type = kInt;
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
      sqlite3_bind_text(st, index, c.p, c.n, SQLITE_TRANSIENT);
      break;
    case kBlob:
      sqlite3_bind_blob(st, index, c.p, c.n, SQLITE_TRANSIENT);
      break;
  }
}

QString quote_name(const QString& name) {
  QString out = name;
  out.replace(u'"', QStringLiteral("\"\""));
  return u'"' + out + u'"';
}

QString utf8(const char* p) {
  return p ? QString::fromUtf8(p) : QString();
}

}  // namespace

struct Recordset::Impl {
  Connection* conn = nullptr;
  bool open = false;
  QString error;
  std::shared_ptr<const StatementShape> shape;
  std::vector<AdoType> types;  // per field, with expression types settled from the data
  int ncols = 0;               // stored columns per row (rowid columns included)

  // Rows: cells of slot s at [s * ncols, (s + 1) * ncols); texts in one pool.
  std::vector<quint64> cells;
  std::vector<quint8> cell_types;
  QByteArray pool;
  std::vector<quint32> order;  // slot of each position; deleted rows leave it

  int pos = -1;  // -1 BOF, order.size() EOF
  bool deleted_current = false;

  enum class EditMode { None, Edit, Add } mode = EditMode::None;
  // Write statements built for this result, by (kind, fields written): rows added or edited
  // one after another reuse the text and its prepared statement.
  std::map<std::vector<int>, std::pair<QString, std::vector<int>>> write_sql;
  std::vector<std::optional<Pending>> pending;
  int add_return_pos = -1;

  int count() const { return int(order.size()); }
  int fieldCount() const { return shape ? int(shape->fields.size()) : 0; }
  bool onRow() const {
    return open && (mode == EditMode::Add || (!deleted_current && pos >= 0 && pos < count()));
  }

  CellView stored(quint32 slot, int col) const {
    const size_t k = size_t(slot) * size_t(ncols) + size_t(col);
    CellView c;
    c.type = CellType(cell_types[k]);
    const quint64 bits = cells[k];
    switch (c.type) {
      case kInt:
        c.i = qint64(bits);
        break;
      case kReal:
        std::memcpy(&c.r, &bits, sizeof c.r);
        break;
      case kText:
      case kBlob:
        c.p = pool.constData() + (bits >> 32);
        c.n = int(bits & 0xffffffffu);
        break;
      case kNull:
        break;
    }
    return c;
  }

  // The value of a field of the current row as the caller sees it (pending edits included).
  bool cell(int index, CellView* out) const {
    if (!onRow() || index < 0 || index >= fieldCount()) return false;
    if (mode != EditMode::None && pending[size_t(index)]) {
      *out = pending[size_t(index)]->view();
      return true;
    }
    if (mode == EditMode::Add) {
      *out = CellView{};
      return true;
    }
    *out = stored(order[size_t(pos)], index);
    return true;
  }

  bool storeCell(size_t k, const CellView& c) {
    cell_types[k] = c.type;
    switch (c.type) {
      case kNull:
        cells[k] = 0;
        break;
      case kInt:
        cells[k] = quint64(c.i);
        break;
      case kReal:
        std::memcpy(&cells[k], &c.r, sizeof c.r);
        break;
      case kText:
      case kBlob: {
        const qsizetype off = pool.size();
        if (off + c.n > qsizetype(0xffffffffu)) return false;
        pool.append(c.p, c.n);
        cells[k] = (quint64(off) << 32) | quint32(c.n);
        break;
      }
    }
    return true;
  }

  // Emptied between opens; the memory of a small result is kept for the next one (the shared
  // recordsets run many one-row queries), that of a big one given back.
  void clearRows() {
    constexpr size_t kKeepCells = 1 << 16;
    if (cells.capacity() > kKeepCells) {
      std::vector<quint64>().swap(cells);
      std::vector<quint8>().swap(cell_types);
    }
    if (order.capacity() > kKeepCells) std::vector<quint32>().swap(order);
    if (pool.capacity() > qsizetype(kKeepCells) * 8) pool = QByteArray();
    cells.clear();
    cell_types.clear();
    pool.truncate(0);
    order.clear();
    pos = -1;
    deleted_current = false;
    mode = EditMode::None;
    pending.clear();
  }

  bool fail(const QString& text) {
    error = text;
    return false;
  }
};

Recordset::Recordset(Connection* connection) : d(std::make_unique<Impl>()) {
  d->conn = connection;
}

Recordset::~Recordset() {
  // Dropped without close(): a pending edit is stored as close() would.
  if (d->open) close();
}

void Recordset::setConnection(Connection* connection) {
  if (d->open) close();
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

bool Recordset::open(const QString& source, Mode mode) {
  if (d->open) close();
  d->clearRows();
  d->write_sql.clear();
  d->shape.reset();
  d->types.clear();
  d->ncols = 0;
  d->error.clear();
  if (!d->conn || !d->conn->isOpen())
    return d->fail(QStringLiteral("记录集没有连接到打开的数据库。"));
  Connection& conn = *d->conn;

  QString sql;
  std::shared_ptr<const Translation> tr;
  std::vector<BoundValue> values;
  bool seen = true;
  if (mode == Mode::Table) {
    const QString table = bare_table_name(source);
    const auto* cols = conn.schema().find(table);
    if (!cols) return d->fail(QStringLiteral("找不到表：%1").arg(table));
    const QString q = quote_name(table);
    sql = QStringLiteral("SELECT %1.*, %1.rowid FROM %1 ORDER BY %1.rowid").arg(q);
  } else {
    TranslateOptions options;
    options.expose_rowids = true;
    tr = conn.translation(source, options, &seen, &values);
    if (!tr->ok)
      return d->fail(tr->error.isEmpty() ? QStringLiteral("无法打开查询：%1").arg(source)
                                         : tr->error);
    if (tr->kind == Translation::Kind::Identity) {
      // `select @@identity`: one row, one integer field.
      auto shape = std::make_shared<StatementShape>();
      shape->columns = 1;
      FieldMeta f;
      f.name = QStringLiteral("Expr1000");
      f.kind = ColumnKind::Integer;
      shape->fields.push_back(f);
      shape->index();
      d->shape = shape;
      d->types = {AdoType::Integer};
      d->ncols = 1;
      d->cells.push_back(quint64(conn.lastIdentity()));
      d->cell_types.push_back(kInt);
      d->order.push_back(0);
      d->pos = 0;
      d->open = true;
      return true;
    }
    if (tr->kind != Translation::Kind::Select) {
      // An action query opened as a recordset runs and leaves the recordset closed, as ADO does.
      if (conn.execute(source)) return true;
      return d->fail(conn.lastError());
    }
    if (tr->statements.size() != 1)
      return d->fail(QStringLiteral("一次只能打开一条查询语句：%1").arg(source));
    sql = tr->statements.front();
  }

  std::shared_ptr<const StatementShape> shape;
  sqlite3_stmt* st = conn.acquireStatement(sql, &shape, seen);
  if (!st) return d->fail(conn.lastError());
  if (!values.empty() && !bind_values(st, values)) {
    const QString why = conn.sqliteErrorText();
    conn.releaseStatement(sql, st, nullptr, seen);
    return d->fail(why);
  }
  const int ncols = sqlite3_column_count(st);
  const bool fresh = !shape;
  if (fresh) {
    auto s = std::make_shared<StatementShape>();
    s->columns = ncols;
    int visible = ncols;
    if (mode == Mode::Table) {
      visible = ncols - 1;
    } else if (tr) {
      if (tr->visible_columns >= 0 && tr->visible_columns <= ncols)
        visible = tr->visible_columns;
      else if (!tr->rowids.isEmpty())
        visible = ncols - int(tr->rowids.size());
    }
    SchemaCache& schema = conn.schema();
    for (int c = 0; c < visible; ++c) {
      FieldMeta f;
      f.name = utf8(sqlite3_column_name(st, c));
      const int dot = int(f.name.indexOf(u'.'));
      if (dot > 0) f.alias_suffix = f.name.mid(dot + 1);
      f.table = utf8(sqlite3_column_table_name(st, c));
      f.column = utf8(sqlite3_column_origin_name(st, c));
      if (!f.table.isEmpty()) {
        if (const ColumnInfo* info = schema.column(f.table, f.column)) {
          f.kind = info->kind;
          f.text_length = info->text_length;
        } else {
          f.kind =
              column_info_from_declaration(f.column, utf8(sqlite3_column_decltype(st, c))).kind;
        }
        if (mode == Mode::Table) {
          f.rowid_col = ncols - 1;
        } else if (tr) {
          int found = -1, matches = 0;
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
    shape = std::move(s);
  }
  d->shape = shape;
  d->ncols = ncols;

  // Fetch every row now: the record count is known at once and the statement is free again.

  int rc;
  bool too_big = false;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    for (int c = 0; c < ncols; ++c) {
      const int t = sqlite3_column_type(st, c);
      switch (t) {
        case SQLITE_INTEGER:
          d->cells.push_back(quint64(sqlite3_column_int64(st, c)));
          d->cell_types.push_back(kInt);
          break;
        case SQLITE_FLOAT: {
          const double v = sqlite3_column_double(st, c);
          quint64 bits;
          std::memcpy(&bits, &v, sizeof bits);
          d->cells.push_back(bits);
          d->cell_types.push_back(kReal);
          break;
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
          const char* p = t == SQLITE_TEXT
                              ? reinterpret_cast<const char*>(sqlite3_column_text(st, c))
                              : static_cast<const char*>(sqlite3_column_blob(st, c));
          const int n = sqlite3_column_bytes(st, c);
          const qsizetype off = d->pool.size();
          if (off + n > qsizetype(0xffffffffu)) too_big = true;
          if (n) d->pool.append(p, n);
          d->cells.push_back((quint64(off) << 32) | quint32(n));
          d->cell_types.push_back(t == SQLITE_TEXT ? kText : kBlob);
          break;
        }
        default:
          d->cells.push_back(0);
          d->cell_types.push_back(kNull);
          break;
      }
    }
    if (too_big) break;
  }
  const QString step_error = rc == SQLITE_DONE ? QString() : conn.sqliteErrorText();
  conn.releaseStatement(sql, st, fresh ? shape : nullptr, seen);
  if (too_big) {
    d->clearRows();
    return d->fail(QStringLiteral("查询结果太大：%1").arg(source));
  }
  if (rc != SQLITE_DONE) {
    d->clearRows();
    conn.syncTransactionState();
    return d->fail(step_error);
  }
  const size_t rows = ncols ? d->cells.size() / size_t(ncols) : 0;
  d->order.resize(rows);
  for (size_t r = 0; r < rows; ++r) d->order[r] = quint32(r);

  // Field types: base columns by their kind; expressions by the first value they hold.
  const int nf = d->fieldCount();
  d->types.resize(size_t(nf));
  for (int f = 0; f < nf; ++f) {
    const FieldMeta& m = d->shape->fields[size_t(f)];
    if (m.kind != ColumnKind::Unknown) {
      d->types[size_t(f)] = ado_type_of(m.kind);
      continue;
    }
    AdoType t = AdoType::Text;
    for (size_t r = 0; r < rows; ++r) {
      const CellView c = d->stored(quint32(r), f);
      if (c.type == kNull) continue;
      if (c.type == kInt)
        t = AdoType::Integer;
      else if (c.type == kReal)
        t = AdoType::Double;
      else if (c.type == kText && c.n == 19 && canonical_date(c.p, c.n, nullptr))
        t = AdoType::Date;
      break;
    }
    d->types[size_t(f)] = t;
  }
  d->pending.assign(size_t(nf), std::nullopt);
  d->pos = rows ? 0 : -1;
  d->open = true;
  return true;
}

void Recordset::close() {
  if (d->open && d->mode != Impl::EditMode::None) {
    // ADO refuses to close with changes pending; we store them rather than lose them.
    update();
  }
  d->open = false;
  d->clearRows();
  d->shape.reset();
  d->types.clear();
}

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
  if (d->mode == Impl::EditMode::Add) return d->count();
  if (d->pos < 0 || d->pos >= d->count()) return -1;
  return d->pos;
}

namespace {
// Leaving a row: store its pending edit first; a failed store keeps the row and its edit.
}

bool Recordset::moveFirst() {
  if (!d->open) return d->fail(QStringLiteral("记录集没有打开。"));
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
  if (d->count() == 0 || d->pos >= d->count()) return d->fail(QStringLiteral("已到记录集末尾。"));
  ++d->pos;
  return true;
}

bool Recordset::movePrevious() {
  if (!d->open) return d->fail(QStringLiteral("记录集没有打开。"));
  if (d->mode != Impl::EditMode::None && !update()) return false;
  if (d->deleted_current) {
    d->deleted_current = false;
    --d->pos;
    if (d->pos < -1) d->pos = -1;
    return true;
  }
  if (d->count() == 0 || d->pos < 0) return d->fail(QStringLiteral("已到记录集开头。"));
  if (d->pos > d->count()) d->pos = d->count();
  --d->pos;
  return true;
}

bool Recordset::moveTo(int position) {
  if (!d->open) return d->fail(QStringLiteral("记录集没有打开。"));
  if (d->mode != Impl::EditMode::None && !update()) return false;
  if (position < 0 || position >= d->count())
    return d->fail(QStringLiteral("记录位置 %1 超出范围。").arg(position));
  d->deleted_current = false;
  d->pos = position;
  return true;
}

int Recordset::fieldCount() const {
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
  return !d->cell(index, &c) || c.type == kNull;
}
bool Recordset::isNull(const QString& name) const {
  return isNull(fieldIndex(name));
}

QVariant Recordset::value(int index) const {
  CellView c;
  if (!d->cell(index, &c) || c.type == kNull) return {};
  const ColumnKind kind = d->shape->fields[size_t(index)].kind;
  const AdoType type = d->types[size_t(index)];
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
      return QVariant(QString::fromUtf8(c.p, c.n));
    case kBlob:
      return QVariant(QByteArray(c.p, c.n));
    case kNull:
      break;
  }
  return {};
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
  qint64 v = 0;
  if (good) {
    switch (c.type) {
      case kNull:
        break;
      case kInt:
        v = c.i;
        break;
      default: {
        std::optional<double> n;
        if (d->types[size_t(index)] == AdoType::Date) {
          bool dok = false;
          const QDateTime dt = cell_date(c, &dok);
          if (dok) n = date_to_serial(dt);
        }
        if (!n) n = cell_number(c);
        if (!n && c.type == kText) {
          if (auto b = normalize_yes_no(QVariant(QString::fromUtf8(c.p, c.n)))) n = *b;
        }
        // Jet rounds half to even, as the default floating-point mode does.
        if (n && std::fabs(*n) < 9.2e18)
          v = qint64(std::nearbyint(*n));
        else
          good = false;
      }
    }
  }
  if (ok) *ok = good;
  return v;
}
qint64 Recordset::integer(const QString& name, bool* ok) const {
  return integer(fieldIndex(name), ok);
}

double Recordset::dbl(int index, bool* ok) const {
  CellView c;
  bool good = d->cell(index, &c);
  double v = 0;
  if (good) {
    std::optional<double> n;
    if (c.type != kNull && d->types[size_t(index)] == AdoType::Date && c.type == kText) {
      bool dok = false;
      const QDateTime dt = cell_date(c, &dok);
      if (dok) n = date_to_serial(dt);
    }
    if (!n) n = cell_number(c);
    if (n)
      v = *n;
    else
      good = false;
  }
  if (ok) *ok = good;
  return v;
}
double Recordset::dbl(const QString& name, bool* ok) const {
  return dbl(fieldIndex(name), ok);
}

float Recordset::single(int index, bool* ok) const {
  return float(dbl(index, ok));
}
float Recordset::single(const QString& name, bool* ok) const {
  return float(dbl(name, ok));
}

QDateTime Recordset::date(int index, bool* ok) const {
  CellView c;
  bool good = d->cell(index, &c);
  QDateTime v;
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
  bool v = false;
  if (good) {
    switch (c.type) {
      case kNull:
        break;
      case kInt:
        v = c.i != 0;
        break;
      case kReal:
        v = c.r != 0;
        break;
      case kText:
      case kBlob: {
        auto b = normalize_yes_no(QVariant(QString::fromUtf8(c.p, c.n)));
        if (b)
          v = *b != 0;
        else
          good = false;
      }
    }
  }
  if (ok) *ok = good;
  return v;
}
bool Recordset::yesNo(const QString& name, bool* ok) const {
  return yesNo(fieldIndex(name), ok);
}

namespace {

struct Criterion {
  QString field;
  QString op;  // = <> < > <= >= like
  bool null_value = false;
  QString value;
  bool quoted = false;
  QRegularExpression like;
};

bool parse_criterion(const QString& text, Criterion* out, QString* error) {
  const QString s = text.trimmed();
  int i = 0;
  const int n = int(s.size());
  auto bad = [&] {
    *error = QStringLiteral("查找条件无效：%1").arg(text);
    return false;
  };
  if (i < n && s[i] == u'[') {
    const int end = int(s.indexOf(u']', i));
    if (end < 0) return bad();
    out->field = s.mid(i + 1, end - i - 1);
    i = end + 1;
  } else {
    const int start = i;
    while (i < n && !s[i].isSpace() && !QStringLiteral("=<>!").contains(s[i])) ++i;
    out->field = s.mid(start, i - start);
  }
  while (i < n && s[i].isSpace()) ++i;
  if (out->field.isEmpty() || i >= n) return bad();
  static const char* const ops[] = {"<>", "<=", ">=", "!=", "=", "<", ">"};
  for (const char* op : ops) {
    if (s.mid(i).startsWith(QLatin1String(op))) {
      out->op = QString::fromLatin1(op) == u"!=" ? QStringLiteral("<>") : QString::fromLatin1(op);
      i += int(std::strlen(op));
      break;
    }
  }
  if (out->op.isEmpty()) {
    if (s.mid(i, 4).compare(QLatin1String("like"), Qt::CaseInsensitive) == 0 &&
        (i + 4 >= n || s[i + 4].isSpace() || s[i + 4] == u'\'')) {
      out->op = QStringLiteral("like");
      i += 4;
    } else {
      return bad();
    }
  }
  while (i < n && s[i].isSpace()) ++i;
  if (i >= n) return bad();
  if (s[i] == u'\'' || s[i] == u'"' || s[i] == u'#') {
    const QChar q = s[i];
    QString v;
    ++i;
    bool closed = false;
    while (i < n) {
      if (s[i] == q) {
        if (q != u'#' && i + 1 < n && s[i + 1] == q) {
          v += q;
          i += 2;
          continue;
        }
        ++i;
        closed = true;
        break;
      }
      v += s[i++];
    }
    if (!closed) return bad();
    out->value = v;
    out->quoted = true;
    while (i < n && s[i].isSpace()) ++i;
    if (i != n) return bad();
  } else {
    out->value = s.mid(i).trimmed();
    if (out->value.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) out->null_value = true;
  }
  if (out->op == u"like") {
    QString rx;
    for (const QChar c : out->value) {
      if (c == u'*' || c == u'%')
        rx += QStringLiteral(".*");
      else if (c == u'?' || c == u'_')
        rx += u'.';
      else
        rx += QRegularExpression::escape(QString(c));
    }
    out->like = QRegularExpression(
        QRegularExpression::anchoredPattern(rx),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  }
  return true;
}

bool compare_result(int cmp, const QString& op) {
  if (op == u"=") return cmp == 0;
  if (op == u"<>") return cmp != 0;
  if (op == u"<") return cmp < 0;
  if (op == u">") return cmp > 0;
  if (op == u"<=") return cmp <= 0;
  if (op == u">=") return cmp >= 0;
  return false;
}

}  // namespace

bool Recordset::find(const QString& criterion) {
  if (!d->open) return d->fail(QStringLiteral("记录集没有打开。"));
  Criterion c;
  if (!parse_criterion(criterion, &c, &d->error)) return false;
  const int field = fieldIndex(c.field);
  if (field < 0) return d->fail(QStringLiteral("找不到字段：%1").arg(c.field));
  if (d->mode != Impl::EditMode::None && !update()) return false;
  const AdoType type = d->types[size_t(field)];
  const bool numeric = type == AdoType::Integer || type == AdoType::Single ||
                       type == AdoType::Double || type == AdoType::Currency ||
                       type == AdoType::Boolean;
  std::optional<double> number;
  QDateTime when;
  if (!c.null_value && c.op != u"like") {
    if (type == AdoType::Date) {
      when = parse_date_text(c.value);
      if (!when.isValid())
        return d->fail(QStringLiteral("查找条件中的日期无效：%1").arg(criterion));
    } else if (type == AdoType::Boolean) {
      if (auto b = normalize_yes_no(c.value))
        number = *b ? -1.0 : 0.0;
      else
        return d->fail(QStringLiteral("查找条件中的值无效：%1").arg(criterion));
    } else if (numeric) {
      number = to_double(c.value);
      if (!number) return d->fail(QStringLiteral("查找条件中的数值无效：%1").arg(criterion));
    }
  }
  int start = d->pos < 0 ? 0 : d->pos;
  if (d->deleted_current) d->deleted_current = false;
  for (int p = start; p < d->count(); ++p) {
    const CellView cell = d->stored(d->order[size_t(p)], field);
    bool match = false;
    if (c.null_value) {
      match = (cell.type == kNull) == (c.op == u"=");
    } else if (cell.type == kNull) {
      match = false;
    } else if (c.op == u"like") {
      match = c.like.match(cell_text(cell, type)).hasMatch();
    } else if (type == AdoType::Date) {
      bool ok = false;
      const QDateTime v = cell_date(cell, &ok);
      match = ok && compare_result(v < when ? -1 : (v > when ? 1 : 0), c.op);
    } else if (number) {
      const auto v = cell_number(cell);
      match = v && compare_result(*v < *number ? -1 : (*v > *number ? 1 : 0), c.op);
    } else {
      const QString v = cell_text(cell, type);
      match = compare_result(v.compare(c.value, Qt::CaseInsensitive), c.op);
    }
    if (match) {
      d->pos = p;
      return true;
    }
  }
  d->pos = d->count();
  return false;
}

bool Recordset::addNew() {
  if (!d->open) return d->fail(QStringLiteral("记录集没有打开。"));
  if (d->mode != Impl::EditMode::None && !update()) return false;
  bool any = false;
  for (const FieldMeta& f : d->shape->fields) any = any || !f.table.isEmpty();
  if (!any) return d->fail(QStringLiteral("该记录集不能添加记录。"));
  d->add_return_pos = d->deleted_current ? -1 : d->pos;
  d->deleted_current = false;
  d->mode = Impl::EditMode::Add;
  d->pending.assign(size_t(d->fieldCount()), std::nullopt);
  return true;
}

bool Recordset::setField(const QString& name, const QVariant& value) {
  const int index = fieldIndex(name);
  if (index < 0) return d->fail(QStringLiteral("找不到字段：%1").arg(name));
  return setField(index, value);
}

bool Recordset::setField(int index, const QVariant& value) {
  if (!d->open) return d->fail(QStringLiteral("记录集没有打开。"));
  if (index < 0 || index >= d->fieldCount())
    return d->fail(QStringLiteral("字段序号 %1 超出范围。").arg(index));
  if (!d->onRow()) return d->fail(QStringLiteral("没有当前记录。"));
  const FieldMeta& f = d->shape->fields[size_t(index)];
  if (f.table.isEmpty()) return d->fail(QStringLiteral("字段 %1 不能更新。").arg(f.name));
  if (d->mode == Impl::EditMode::None && f.rowid_col < 0)
    return d->fail(
        QStringLiteral("该记录集的记录不能修改：字段 %1 不属于可更新的表。").arg(f.name));
  QString why;
  auto normalized = normalize_for_column(value, f.kind, &why);
  if (!normalized) return d->fail(QStringLiteral("字段 %1 的值无效：%2").arg(f.name, why));
  if (f.kind == ColumnKind::Text && f.text_length > 0 &&
      (normalized->typeId() == QMetaType::QString) && normalized->toString().size() > f.text_length)
    return d->fail(
        QStringLiteral("字段 %1 的值太长（最多 %2 个字符）。").arg(f.name).arg(f.text_length));
  if (d->mode == Impl::EditMode::None) {
    d->mode = Impl::EditMode::Edit;
    d->pending.assign(size_t(d->fieldCount()), std::nullopt);
  }
  d->pending[size_t(index)] = pending_from(*normalized);
  return true;
}

void Recordset::cancelUpdate() {
  if (d->mode == Impl::EditMode::Add) d->pos = d->add_return_pos;
  d->mode = Impl::EditMode::None;
  std::fill(d->pending.begin(), d->pending.end(), std::nullopt);
}

bool Recordset::update() {
  if (!d->open) return d->fail(QStringLiteral("记录集没有打开。"));
  if (d->mode == Impl::EditMode::None) return true;
  if (!d->conn || !d->conn->isOpen()) return d->fail(QStringLiteral("数据库没有打开。"));
  Connection& conn = *d->conn;
  const auto& fields = d->shape->fields;
  const int nf = d->fieldCount();

  // The fields of one base table, which the statement gives back (RETURNING) so that the row
  // shows what was stored: normalised values, defaults, the identity.
  auto returning = [&](const QString& table, std::vector<int>* idx) {
    QString cols = QStringLiteral("rowid");
    for (int f = 0; f < nf; ++f)
      if (fields[size_t(f)].table.compare(table, Qt::CaseInsensitive) == 0) {
        cols += u',';
        cols += quote_name(fields[size_t(f)].column);
        idx->push_back(f);
      }
    return cols;
  };

  // Runs the write; on success the row's fields of that table are stored in `slot`.
  auto run = [&](const QString& sql, const std::vector<CellView>& binds, const qint64* rowid,
                 quint32 slot, const std::vector<int>& idx, qint64* new_rowid) -> bool {
    sqlite3_stmt* st = conn.acquireStatement(sql);
    if (!st) return d->fail(conn.lastError());
    int k = 1;
    for (const CellView& b : binds) bind_view(st, k++, b);
    if (rowid) sqlite3_bind_int64(st, k, *rowid);
    int rc = sqlite3_step(st);
    bool got = false;
    if (rc == SQLITE_ROW) {
      got = true;
      if (new_rowid) *new_rowid = sqlite3_column_int64(st, 0);
      for (size_t j = 0; j < idx.size(); ++j) {
        const int c = int(j) + 1;
        CellView v;
        const int t = sqlite3_column_type(st, c);
        if (t == SQLITE_INTEGER)
          v = CellView{kInt, sqlite3_column_int64(st, c), 0, nullptr, 0};
        else if (t == SQLITE_FLOAT)
          v = CellView{kReal, 0, sqlite3_column_double(st, c), nullptr, 0};
        else if (t == SQLITE_TEXT || t == SQLITE_BLOB) {
          const char* p = t == SQLITE_TEXT
                              ? reinterpret_cast<const char*>(sqlite3_column_text(st, c))
                              : static_cast<const char*>(sqlite3_column_blob(st, c));
          v = CellView{t == SQLITE_TEXT ? kText : kBlob, 0, 0, p, sqlite3_column_bytes(st, c)};
        }
        d->storeCell(size_t(slot) * size_t(d->ncols) + size_t(idx[j]), v);
      }
      rc = sqlite3_step(st);
    }
    const QString why = rc == SQLITE_DONE ? QString() : conn.sqliteErrorText();
    conn.releaseStatement(sql, st);
    if (rc != SQLITE_DONE) {
      conn.syncTransactionState();
      return d->fail(why);
    }
    if (!got) return d->fail(QStringLiteral("当前记录已被删除，不能修改。"));
    return true;
  };

  if (d->mode == Impl::EditMode::Edit) {
    if (d->deleted_current || d->pos < 0 || d->pos >= d->count()) {
      cancelUpdate();
      return d->fail(QStringLiteral("没有当前记录。"));
    }
    const quint32 slot = d->order[size_t(d->pos)];
    // One UPDATE per base table touched, by rowid.
    std::vector<int> done(size_t(nf), 0);
    for (int f = 0; f < nf; ++f) {
      if (!d->pending[size_t(f)] || done[size_t(f)]) continue;
      const FieldMeta& base = fields[size_t(f)];
      const CellView rid = d->stored(slot, base.rowid_col);
      if (rid.type != kInt) return d->fail(QStringLiteral("当前记录不能修改：没有对应的表记录。"));
      std::vector<int> key = {0};
      std::vector<CellView> binds;
      for (int g = f; g < nf; ++g) {
        const FieldMeta& other = fields[size_t(g)];
        if (!d->pending[size_t(g)] || other.rowid_col != base.rowid_col) continue;
        done[size_t(g)] = 1;
        key.push_back(g);
        binds.push_back(d->pending[size_t(g)]->view());
      }
      auto memo = d->write_sql.find(key);
      if (memo == d->write_sql.end()) {
        QStringList sets;
        for (size_t j = 1; j < key.size(); ++j)
          sets << quote_name(fields[size_t(key[j])].column) + QStringLiteral("=?");
        std::vector<int> idx;
        const QString back = returning(base.table, &idx);
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid=? RETURNING %3")
                                .arg(quote_name(base.table), sets.join(u','), back);
        memo = d->write_sql.emplace(key, std::make_pair(sql, idx)).first;
      }
      if (!run(memo->second.first, binds, &rid.i, slot, memo->second.second, nullptr)) return false;
    }
    d->mode = Impl::EditMode::None;
    std::fill(d->pending.begin(), d->pending.end(), std::nullopt);
    return true;
  }

  // Add: the row goes to the one base table of the fields set (or of the first base field).
  QString table;
  for (int f = 0; f < nf && table.isEmpty(); ++f)
    if (d->pending[size_t(f)]) table = fields[size_t(f)].table;
  for (int f = 0; f < nf && table.isEmpty(); ++f) table = fields[size_t(f)].table;
  std::vector<int> key = {1};
  std::vector<CellView> binds;
  for (int f = 0; f < nf; ++f) {
    if (!d->pending[size_t(f)]) continue;
    const FieldMeta& m = fields[size_t(f)];
    if (m.table.compare(table, Qt::CaseInsensitive) != 0)
      return d->fail(QStringLiteral("新记录的字段必须属于同一个表。"));
    key.push_back(f);
    binds.push_back(d->pending[size_t(f)]->view());
  }
  if (key.size() == 1) key.push_back(-1 - int(fields.size()));  // no field set: the table alone
  auto memo = d->write_sql.find(key);
  if (memo == d->write_sql.end()) {
    QStringList cols;
    for (size_t j = 1; j < key.size(); ++j)
      if (key[j] >= 0) cols << quote_name(fields[size_t(key[j])].column);
    std::vector<int> idx;
    const QString back = returning(table, &idx);
    QString sql;
    if (cols.isEmpty()) {
      sql =
          QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(quote_name(table), back);
    } else {
      QString marks = QStringLiteral("?");
      for (int k = 1; k < int(cols.size()); ++k) marks += QStringLiteral(",?");
      sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                .arg(quote_name(table), cols.join(u','), marks, back);
    }
    memo = d->write_sql.emplace(key, std::make_pair(sql, idx)).first;
  }
  const QString& sql = memo->second.first;
  const std::vector<int>& idx = memo->second.second;
  // The new row goes at the end; fields of other tables or expressions stay empty.
  const quint32 slot = quint32(d->cells.size() / size_t(d->ncols ? d->ncols : 1));
  d->cells.resize(d->cells.size() + size_t(d->ncols), 0);
  d->cell_types.resize(d->cell_types.size() + size_t(d->ncols), kNull);
  qint64 rowid = 0;
  if (!run(sql, binds, nullptr, slot, idx, &rowid)) {
    d->cells.resize(size_t(slot) * size_t(d->ncols));
    d->cell_types.resize(size_t(slot) * size_t(d->ncols));
    return false;
  }
  conn.setLastIdentity(rowid);
  for (int f = 0; f < nf; ++f) {
    const FieldMeta& m = fields[size_t(f)];
    if (m.table.compare(table, Qt::CaseInsensitive) == 0 && m.rowid_col >= 0)
      d->storeCell(size_t(slot) * size_t(d->ncols) + size_t(m.rowid_col),
                   CellView{kInt, rowid, 0, nullptr, 0});
  }
  d->order.push_back(slot);
  d->pos = d->count() - 1;
  d->mode = Impl::EditMode::None;
  std::fill(d->pending.begin(), d->pending.end(), std::nullopt);
  return true;
}

bool Recordset::deleteCurrent() {
  if (!d->open) return d->fail(QStringLiteral("记录集没有打开。"));
  if (d->mode == Impl::EditMode::Add) {
    cancelUpdate();
    return true;
  }
  d->mode = Impl::EditMode::None;
  std::fill(d->pending.begin(), d->pending.end(), std::nullopt);
  if (d->deleted_current || d->pos < 0 || d->pos >= d->count())
    return d->fail(QStringLiteral("没有当前记录。"));
  // The base row: the one table that the fields come from.
  QString table;
  int rowid_col = -1;
  for (const FieldMeta& f : d->shape->fields) {
    if (f.table.isEmpty()) continue;
    if (table.isEmpty()) {
      table = f.table;
      rowid_col = f.rowid_col;
    } else if (f.rowid_col != rowid_col) {
      return d->fail(QStringLiteral("不能从多个表的查询中删除记录。"));
    }
  }
  if (table.isEmpty() || rowid_col < 0) return d->fail(QStringLiteral("该记录集的记录不能删除。"));
  const quint32 slot = d->order[size_t(d->pos)];
  const CellView rid = d->stored(slot, rowid_col);
  if (rid.type != kInt) return d->fail(QStringLiteral("当前记录不能删除：没有对应的表记录。"));
  Connection& conn = *d->conn;
  const QString sql = QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(quote_name(table));
  sqlite3_stmt* st = conn.acquireStatement(sql);
  if (!st) return d->fail(conn.lastError());
  sqlite3_bind_int64(st, 1, rid.i);
  const int rc = sqlite3_step(st);
  const QString why = rc == SQLITE_DONE ? QString() : conn.sqliteErrorText();
  conn.releaseStatement(sql, st);
  if (rc != SQLITE_DONE) {
    conn.syncTransactionState();
    return d->fail(why);
  }
  d->order.erase(d->order.begin() + d->pos);
  d->deleted_current = true;
  return true;
}

}  // namespace db
