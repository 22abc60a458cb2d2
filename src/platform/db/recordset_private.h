// What the files of the recordset share: the shape of a result, its cells and its state.
#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/types.h"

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

namespace rs {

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

QString single_text(double v);
// The stored form 'YYYY-MM-DD HH:MM:SS' (or its date alone) read without a parser.
bool canonical_date(const char* p, int n, QDateTime* out);
QDateTime cell_date(const CellView& c, bool* ok);
std::optional<double> cell_number(const CellView& c);
QString cell_text(const CellView& c, AdoType type);
// The reads of a cell as the recordset gives them: its field's column kind and type decide.
QVariant cell_value(const CellView& c, ColumnKind kind, AdoType type);
qint64 cell_integer(const CellView& c, AdoType type, bool* ok);
double cell_dbl(const CellView& c, AdoType type, bool* ok);
bool cell_yes_no(const CellView& c, bool* ok);
Pending pending_from(const QVariant& v);
void bind_view(sqlite3_stmt* st, int index, const CellView& c);
QString quote_name(const QString& name);
QString utf8(const char* p);

}  // namespace rs

std::shared_ptr<StatementShape> shape_of(sqlite3_stmt* st, Recordset::Mode mode,
                                         const Translation* tr, SchemaCache& schema);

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
  std::vector<std::optional<rs::Pending>> pending;
  int add_return_pos = -1;

  int count() const { return int(order.size()); }
  int fieldCount() const { return shape ? int(shape->fields.size()) : 0; }
  bool onRow() const {
    return open && (mode == EditMode::Add || (!deleted_current && pos >= 0 && pos < count()));
  }

  rs::CellView stored(quint32 slot, int col) const {
    const size_t k = size_t(slot) * size_t(ncols) + size_t(col);
    rs::CellView c;
    c.type = rs::CellType(cell_types[k]);
    const quint64 bits = cells[k];
    switch (c.type) {
      case rs::kInt:
        c.i = qint64(bits);
        break;
      case rs::kReal:
        std::memcpy(&c.r, &bits, sizeof c.r);
        break;
      case rs::kText:
      case rs::kBlob:
        c.p = pool.constData() + (bits >> 32);
        c.n = int(bits & 0xffffffffu);
        break;
      case rs::kNull:
        break;
    }
    return c;
  }

  // The value of a field of the current row as the caller sees it (pending edits included).
  bool cell(int index, rs::CellView* out) const {
    if (!onRow() || index < 0 || index >= fieldCount()) return false;
    if (mode != EditMode::None && pending[size_t(index)]) {
      *out = pending[size_t(index)]->view();
      return true;
    }
    if (mode == EditMode::Add) {
      *out = rs::CellView{};
      return true;
    }
    *out = stored(order[size_t(pos)], index);
    return true;
  }

  bool storeCell(size_t k, const rs::CellView& c) {
    cell_types[k] = c.type;
    switch (c.type) {
      case rs::kNull:
        cells[k] = 0;
        break;
      case rs::kInt:
        cells[k] = quint64(c.i);
        break;
      case rs::kReal:
        std::memcpy(&cells[k], &c.r, sizeof c.r);
        break;
      case rs::kText:
      case rs::kBlob: {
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

  // Forgets the previous result and its write statements.
  void reset();
  bool openIdentity(qint64 identity);
  int fetchRows(sqlite3_stmt* st, bool* too_big);
  void settleTypes();
  // update()'s two cases, and what they share.
  bool storeEdit();
  bool storeAdd();
  QString returningList(const QString& table, std::vector<int>* idx) const;
  bool runWrite(const QString& sql, const std::vector<rs::CellView>& binds, const qint64* rowid,
                quint32 slot, const std::vector<int>& idx, qint64* new_rowid);

  bool fail(const QString& text) {
    error = text;
    return false;
  }
};

}  // namespace db
