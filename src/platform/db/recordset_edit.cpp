// A recordset's writes: Find, and the edits, additions and deletions it stores.
#include "platform/db/connection_private.h"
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
#include "platform/db/jet_tokens.h"
#include "platform/db/recordset_private.h"
#include "platform/db/schema_cache.h"
#include "platform/db/values.h"

namespace db {

using namespace rs;

namespace {

// One condition taken apart. `like` is filled only when `op` is "like"; `value` keeps the text as
// written, wildcards included.
struct Criterion {
  QString field;
  QString op;  // = <> < > <= >= like
  bool null_value = false;
  QString value;
  bool quoted = false;
  QRegularExpression like;
};

// A criterion "field op value" in Jet's tokens: the field a name ([bracketed], or alias.name),
// the value a quoted text or #date#, or the rest of the text as it stands (a number, Null).
bool parse_criterion(const QString& text, Criterion* out, QString* error) {
  auto bad = [&] {
    *error = QStringLiteral("查找条件无效：%1").arg(text);
    return false;
  };
  std::vector<jet::Token> t;
  // The text must begin with a name. The lookups at t[i] and t[i + 1] below count on an End token
  // closing the list.
  if (!jet::tokenize(text, &t, nullptr) || t[0].type != jet::Token::Type::Ident) return bad();
  size_t i = 1;
  if (t[0].bracketed) {
    out->field = t[0].text;
  } else {
    // Each further ".name" moves i by two: for "a.id = 5" it goes from 1 to 3, and the field is
    // the source text "a.id". A bracketed part after a dot ends the loop, and the dot left at t[i]
    // is then refused as an operator.
    while (t[i].is_op(".") && t[i + 1].type == jet::Token::Type::Ident && !t[i + 1].bracketed)
      i += 2;
    out->field = text.mid(t[0].pos, t[i - 1].end - t[0].pos);
  }
  if (out->field.isEmpty()) return bad();
  static const char* const ops[] = {"<>", "<=", ">=", "=", "<", ">"};
  for (const char* op : ops)
    if (t[i].is_op(op)) out->op = QString::fromLatin1(op);
  // Stored in the one spelling that compare_result() knows.
  if (t[i].is_op("!=")) out->op = QStringLiteral("<>");
  if (t[i].is_word("like")) out->op = QStringLiteral("like");
  if (out->op.isEmpty()) return bad();
  const jet::Token& v = t[++i];
  if (v.type == jet::Token::Type::End) return bad();
  if (v.type == jet::Token::Type::String || v.type == jet::Token::Type::Date) {
    // A quoted value must be the last token, so a second condition after it, as in "a = 'x' and b
    // = 1", is refused.
    if (t[i + 1].type != jet::Token::Type::End) return bad();
    out->value = v.text;
    out->quoted = true;
  } else {
    // Taking the rest of the text, not one token, keeps a sign with its number: "n = -5" gives
    // "-5".
    out->value = text.mid(v.pos).trimmed();
    // Only the bare word means Null; 'null' in quotes went through the branch above and stays
    // text.
    if (out->value.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) out->null_value = true;
  }
  // Turns Jet's wildcards into a regular expression one character at a time, escaping the others
  // so that a dot or a parenthesis in the value stands for itself: "a.b*" becomes "a\.b.*".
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
    // Anchored, so the pattern has to cover the whole value: "ab*" finds "abc" but not "xab". The
    // dot option lets "*" run across line breaks.
    out->like = QRegularExpression(
        QRegularExpression::anchoredPattern(rx),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  }
  return true;
}

// `cmp` is the sign of a three-way comparison, cell against criterion: 3 against 5 gives -1, which
// satisfies "<", "<=" and "<>". An operator not listed here matches nothing.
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

// Searches forward from the current row, that row included, so a caller looking for the next match
// has to move on first. Without a match the position ends at EOF and the result is false, with no
// error text set for it.
bool Recordset::find(const QString& criterion) {
  if (!d->open) return d->fail(QStringLiteral("记录集没有打开。"));
  Criterion c;
  if (!parse_criterion(criterion, &c, &d->error)) return false;
  const int field = fieldIndex(c.field);
  if (field < 0) return d->fail(QStringLiteral("找不到字段：%1").arg(c.field));
  // Unsaved changes are stored before the search, and a failed save stops it. After an addNew()
  // the save moves the position to the new last row, so the search starts there.
  if (d->mode != Impl::EditMode::None && !update()) return false;
  const AdoType type = d->types[size_t(field)];
  const bool numeric = type == AdoType::Integer || type == AdoType::Single ||
                       type == AdoType::Double || type == AdoType::Currency ||
                       type == AdoType::Boolean;
  // The criterion's value is converted once, before the loop. For a text field `number` stays
  // empty, which is what sends the loop to its text comparison.
  std::optional<double> number;
  QDateTime when;
  if (!c.null_value && c.op != u"like") {
    if (type == AdoType::Date) {
      when = text::read_date(c.value);
      if (!when.isValid())
        return d->fail(QStringLiteral("查找条件中的日期无效：%1").arg(criterion));
    } else if (type == AdoType::Boolean) {
      // Yes becomes -1 and no becomes 0, so that a Boolean field can share the numeric comparison
      // in the loop.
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
  // After deleteCurrent() the position already points at the row that followed the deleted one.
  // With the flag cleared, that row is searched too and can become current.
  if (d->deleted_current) d->deleted_current = false;
  for (int p = start; p < d->count(); ++p) {
    const CellView cell = d->stored(d->order[size_t(p)], field);
    bool match = false;
    if (c.null_value) {
      // Both sides are yes/no answers that must agree. With "=" an empty cell matches; with "<>"
      // the right side is false, so a cell holding a value matches.
      match = (cell.type == kNull) == (c.op == u"=");
    } else if (cell.type == kNull) {
      // An empty cell matches no value, not even with "<>"; only a Null criterion reaches it.
      match = false;
    } else if (c.op == u"like") {
      // The pattern is tried on the cell's text form, so "like" also works on number and date
      // fields.
      match = c.like.match(cell_text(cell, type)).hasMatch();
    } else if (type == AdoType::Date) {
      bool ok = false;
      const QDateTime v = cell_date(cell, &ok);
      match = ok && compare_result(v < when ? -1 : (v > when ? 1 : 0), c.op);
    } else if (number) {
      const auto v = cell_number(cell);
      match = v && compare_result(*v < *number ? -1 : (*v > *number ? 1 : 0), c.op);
    } else {
      // Text compares without regard to case, so "ABC" equals "abc".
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

// Starts a new record in memory only: the row is inserted by update(), and cancelUpdate() drops
// it. Changes still pending on another row are saved first, and if that fails no new record is
// begun.
bool Recordset::addNew() {
  if (!d->open) return d->fail(QStringLiteral("记录集没有打开。"));
  if (d->mode != Impl::EditMode::None && !update()) return false;
  // At least one field must come from a base table; a result made only of expressions has no table
  // to insert into.
  bool any = false;
  for (const FieldMeta& f : d->shape->fields) any = any || !f.table.isEmpty();
  if (!any) return d->fail(QStringLiteral("该记录集不能添加记录。"));
  // Where cancelUpdate() goes back to. After a deletion there is no current row to return to,
  // hence -1.
  d->add_return_pos = d->deleted_current ? -1 : d->pos;
  d->deleted_current = false;
  d->mode = Impl::EditMode::Add;
  // One entry per field. An empty entry means "not set", which differs from a field set to Null:
  // only set fields are named in the SQL.
  d->pending.assign(size_t(d->fieldCount()), std::nullopt);
  return true;
}

bool Recordset::setField(const QString& name, const QVariant& value) {
  const int index = fieldIndex(name);
  if (index < 0) return d->fail(QStringLiteral("找不到字段：%1").arg(name));
  return setField(index, value);
}

// Checks and normalises the value, then holds it in `pending`; the database sees it only at
// update(). Setting a field twice keeps the later value.
bool Recordset::setField(int index, const QVariant& value) {
  if (!d->open) return d->fail(QStringLiteral("记录集没有打开。"));
  if (index < 0 || index >= d->fieldCount())
    return d->fail(QStringLiteral("字段序号 %1 超出范围。").arg(index));
  if (!d->onRow()) return d->fail(QStringLiteral("没有当前记录。"));
  const FieldMeta& f = d->shape->fields[size_t(index)];
  if (f.table.isEmpty()) return d->fail(QStringLiteral("字段 %1 不能更新。").arg(f.name));
  // Changing an existing row needs its rowid. A new record is inserted and needs none, so the test
  // applies only outside Add mode, where this call would begin or continue an edit.
  if (d->mode == Impl::EditMode::None && f.rowid_col < 0)
    return d->fail(
        QStringLiteral("该记录集的记录不能修改：字段 %1 不属于可更新的表。").arg(f.name));
  QString why;
  auto normalized = normalize_for_column(value, f.kind, &why);
  if (!normalized) return d->fail(QStringLiteral("字段 %1 的值无效：%2").arg(f.name, why));
  // A column's size counts characters, as the database's length() does: a character outside the
  // basic plane is one, not its two UTF-16 units.
  if (f.kind == ColumnKind::Text && f.text_length > 0 &&
      (normalized->typeId() == QMetaType::QString) &&
      normalized->toString().size() > f.text_length &&
      normalized->toString().toUcs4().size() > f.text_length)
    return d->fail(
        QStringLiteral("字段 %1 的值太长（最多 %2 个字符）。").arg(f.name).arg(f.text_length));
  // The first accepted value begins the edit. This comes after the checks, so a refused value does
  // not put the recordset into Edit mode.
  if (d->mode == Impl::EditMode::None) {
    d->mode = Impl::EditMode::Edit;
    d->pending.assign(size_t(d->fieldCount()), std::nullopt);
  }
  d->pending[size_t(index)] = pending_from(*normalized);
  return true;
}

// Drops the pending values. An edit leaves the position alone, while an abandoned new record
// returns to where addNew() was called.
void Recordset::cancelUpdate() {
  if (d->mode == Impl::EditMode::Add) d->pos = d->add_return_pos;
  d->mode = Impl::EditMode::None;
  std::fill(d->pending.begin(), d->pending.end(), std::nullopt);
}

// The fields of one base table, which a write gives back (RETURNING) so that the row shows what
// was stored: normalised values, defaults, the identity.
QString Recordset::Impl::returningList(const QString& table, std::vector<int>* idx) const {
  const auto& fields = shape->fields;
  const int nf = fieldCount();
  // The rowid comes first, so the field idx[j] is result column j + 1. If fields 0 and 2 belong to
  // the table, the list is the rowid and their two columns, and idx is {0, 2}.
  QString cols = QStringLiteral("rowid");
  for (int f = 0; f < nf; ++f)
    if (fields[size_t(f)].table.compare(table, Qt::CaseInsensitive) == 0) {
      cols += u',';
      cols += quote_name(fields[size_t(f)].column);
      idx->push_back(f);
    }
  return cols;
}

// Runs a write; on success the row's fields of that table are stored in `slot`.
bool Recordset::Impl::runWrite(const QString& sql, const std::vector<CellView>& binds,
                               const qint64* rowid, quint32 slot, const std::vector<int>& idx,
                               qint64* new_rowid) {
  sqlite3_stmt* st = internals(*conn).acquireStatement(sql);
  if (!st) return fail(conn->lastError());
  // Values take parameters 1 to n and the rowid n + 1, the order in which "SET ... WHERE rowid=?"
  // has its marks. An INSERT passes no rowid.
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
      // Stays Null when the column has none of the types tested below.
      CellView v;
      const int t = sqlite3_column_type(st, c);
      if (t == SQLITE_INTEGER)
        v = CellView{kInt, sqlite3_column_int64(st, c), 0, nullptr, 0};
      else if (t == SQLITE_FLOAT)
        v = CellView{kReal, 0, sqlite3_column_double(st, c), nullptr, 0};
      else if (t == SQLITE_TEXT || t == SQLITE_BLOB) {
        // The pointer is fetched before the byte count, and storeCell() copies the bytes into the
        // pool before the next step, which would invalidate them.
        const char* p = t == SQLITE_TEXT ? reinterpret_cast<const char*>(sqlite3_column_text(st, c))
                                         : static_cast<const char*>(sqlite3_column_blob(st, c));
        v = CellView{t == SQLITE_TEXT ? kText : kBlob, 0, 0, p, sqlite3_column_bytes(st, c)};
      }
      // Cells lie row after row: slot 3 with 5 stored columns and field 2 gives index 17.
      storeCell(size_t(slot) * size_t(ncols) + size_t(idx[j]), v);
    }
    // Steps past the returned row to finish the statement; anything but SQLITE_DONE after this
    // counts as a failed write.
    rc = sqlite3_step(st);
  }
  // Read before the statement is released and the transaction state synced, while it still
  // describes this step.
  const QString why = rc == SQLITE_DONE ? QString() : internals(*conn).sqliteErrorText();
  if (rc == SQLITE_DONE) internals(*conn).takeRowsAffected();
  internals(*conn).releaseStatement(sql, st);
  if (rc != SQLITE_DONE) {
    internals(*conn).syncTransactionState();
    return fail(why);
  }
  // The statement succeeded but returned no row, so the rowid matched nothing in the table.
  if (!got) return fail(QStringLiteral("当前记录已被删除，不能修改。"));
  return true;
}

// An edited row: one UPDATE per base table touched, by rowid.
bool Recordset::Impl::storeEdit() {
  const auto& fields = shape->fields;
  const int nf = fieldCount();
  if (deleted_current || pos < 0 || pos >= count()) {
    mode = EditMode::None;
    std::fill(pending.begin(), pending.end(), std::nullopt);
    return fail(QStringLiteral("没有当前记录。"));
  }
  const quint32 slot = order[size_t(pos)];
  // Marks the fields already written along with an earlier field of the same base row.
  std::vector<int> done(size_t(nf), 0);
  for (int f = 0; f < nf; ++f) {
    if (!pending[size_t(f)] || done[size_t(f)]) continue;
    const FieldMeta& base = fields[size_t(f)];
    const CellView rid = stored(slot, base.rowid_col);
    // The rowid is Null where, for example, an outer join found no row in that table, so there is
    // nothing to update.
    if (rid.type != kInt) return fail(QStringLiteral("当前记录不能修改：没有对应的表记录。"));
    // The key is 0 for UPDATE (storeAdd() uses 1), then the field indexes: fields 1 and 3 give {0,
    // 1, 3}.
    std::vector<int> key = {0};
    std::vector<CellView> binds;
    for (int g = f; g < nf; ++g) {
      const FieldMeta& other = fields[size_t(g)];
      // Grouping goes by rowid column rather than table name, so a table joined twice gets a
      // separate UPDATE for each of its two rows.
      if (!pending[size_t(g)] || other.rowid_col != base.rowid_col) continue;
      done[size_t(g)] = 1;
      key.push_back(g);
      binds.push_back(pending[size_t(g)]->view());
    }
    // The SQL depends only on which fields are written, since the values are bound; the same set
    // of fields reuses the text.
    auto memo = write_sql.find(key);
    if (memo == write_sql.end()) {
      QStringList sets;
      for (size_t j = 1; j < key.size(); ++j)
        sets << quote_name(fields[size_t(key[j])].column) + QStringLiteral("=?");
      std::vector<int> idx;
      const QString back = returningList(base.table, &idx);
      const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid=? RETURNING %3")
                              .arg(quote_name(base.table), sets.join(u','), back);
      memo = write_sql.emplace(key, std::make_pair(sql, idx)).first;
    }
    // On failure the mode and the pending values stay, so the caller can correct a field and call
    // update() again, or cancel.
    if (!runWrite(memo->second.first, binds, &rid.i, slot, memo->second.second, nullptr))
      return false;
  }
  mode = EditMode::None;
  std::fill(pending.begin(), pending.end(), std::nullopt);
  return true;
}

bool Recordset::Impl::storeAdd() {
  const auto& fields = shape->fields;
  const int nf = fieldCount();
  // Add: the row goes to the one base table of the fields set (or of the first base field).
  QString table;
  // The first field set decides the table; with none set, the second loop takes the first base
  // field, which addNew() made sure exists.
  for (int f = 0; f < nf && table.isEmpty(); ++f)
    if (pending[size_t(f)]) table = fields[size_t(f)].table;
  for (int f = 0; f < nf && table.isEmpty(); ++f) table = fields[size_t(f)].table;
  std::vector<int> key = {1};
  std::vector<CellView> binds;
  for (int f = 0; f < nf; ++f) {
    if (!pending[size_t(f)]) continue;
    const FieldMeta& m = fields[size_t(f)];
    // An INSERT fills one table, so a record with fields set from two joined tables is refused
    // before anything is written.
    if (m.table.compare(table, Qt::CaseInsensitive) != 0)
      return fail(QStringLiteral("新记录的字段必须属于同一个表。"));
    key.push_back(f);
    binds.push_back(pending[size_t(f)]->view());
  }
  // The entry is negative, so it cannot be a field index, and the column loop below skips it: with
  // 3 fields the key is {1, -4}.
  if (key.size() == 1) key.push_back(-1 - int(fields.size()));  // no field set: the table alone
  auto memo = write_sql.find(key);
  if (memo == write_sql.end()) {
    QStringList cols;
    for (size_t j = 1; j < key.size(); ++j)
      if (key[j] >= 0) cols << quote_name(fields[size_t(key[j])].column);
    std::vector<int> idx;
    const QString back = returningList(table, &idx);
    QString sql;
    // SQLite has no INSERT with an empty column list, so a record with no field set asks for the
    // defaults explicitly.
    if (cols.isEmpty()) {
      sql =
          QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(quote_name(table), back);
    } else {
      QString marks = QStringLiteral("?");
      for (int k = 1; k < int(cols.size()); ++k) marks += QStringLiteral(",?");
      sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                .arg(quote_name(table), cols.join(u','), marks, back);
    }
    memo = write_sql.emplace(key, std::make_pair(sql, idx)).first;
  }
  const QString& sql = memo->second.first;
  const std::vector<int>& idx = memo->second.second;
  // The new row goes at the end; fields of other tables or expressions stay empty.
  const quint32 slot = quint32(cells.size() / size_t(ncols ? ncols : 1));
  // The row's cells must exist before runWrite() stores into them, and they begin as Null. With 4
  // columns and 40 cells the slot is 10 and the array grows to 44.
  cells.resize(cells.size() + size_t(ncols), 0);
  cell_types.resize(cell_types.size() + size_t(ncols), kNull);
  qint64 rowid = 0;
  if (!runWrite(sql, binds, nullptr, slot, idx, &rowid)) {
    // Takes the unused row off again. `order` has not been touched yet, and the pending values are
    // kept for another try.
    cells.resize(size_t(slot) * size_t(ncols));
    cell_types.resize(size_t(slot) * size_t(ncols));
    return false;
  }
  internals(*conn).setLastIdentity(rowid);
  // RETURNING filled only the visible fields. The rowid goes into its own column here, so that the
  // new row can be edited or deleted at once.
  for (int f = 0; f < nf; ++f) {
    const FieldMeta& m = fields[size_t(f)];
    if (m.table.compare(table, Qt::CaseInsensitive) == 0 && m.rowid_col >= 0)
      storeCell(size_t(slot) * size_t(ncols) + size_t(m.rowid_col),
                CellView{kInt, rowid, 0, nullptr, 0});
  }
  // Only now does the row get a position, the last one, and become current.
  order.push_back(slot);
  pos = count() - 1;
  mode = EditMode::None;
  std::fill(pending.begin(), pending.end(), std::nullopt);
  return true;
}

// Stores what is pending, and succeeds at once when there is nothing. The success paths of
// storeEdit() and storeAdd() set the mode back to None.
bool Recordset::update() {
  if (!d->open) return d->fail(QStringLiteral("记录集没有打开。"));
  if (d->mode == Impl::EditMode::None) return true;
  if (!d->conn || !d->conn->isOpen()) return d->fail(QStringLiteral("数据库没有打开。"));
  internals(*d->conn).setRowsAffected(0);
  return d->mode == Impl::EditMode::Edit ? d->storeEdit() : d->storeAdd();
}

// On a record still being added, this only cancels it, and no row is deleted. Otherwise unsaved
// edits are dropped and the base row is deleted by its rowid.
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
  // Expressions are passed over; the fields with a table must all share one rowid column,
  // otherwise it would be unclear which row to delete.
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
  sqlite3_stmt* st = internals(conn).acquireStatement(sql);
  if (!st) return d->fail(conn.lastError());
  sqlite3_bind_int64(st, 1, rid.i);
  // A DELETE that matches no row also ends in SQLITE_DONE, so a row already gone from the table
  // counts as deleted.
  const int rc = sqlite3_step(st);
  const QString why = rc == SQLITE_DONE ? QString() : internals(conn).sqliteErrorText();
  internals(conn).setRowsAffected(0);
  if (rc == SQLITE_DONE) internals(conn).takeRowsAffected();
  internals(conn).releaseStatement(sql, st);
  if (rc != SQLITE_DONE) {
    internals(conn).syncTransactionState();
    return d->fail(why);
  }
  // Only the position goes; the cells keep their slot. Deleting position 2 of 5 leaves `pos` at 2,
  // now the former row 3, and the flag says that there is no current row yet.
  d->order.erase(d->order.begin() + d->pos);
  d->deleted_current = true;
  return true;
}

}  // namespace db
