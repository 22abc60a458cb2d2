/*
 * Saves, changes and deletes stock documents, moving 库存 and 均价 of the items in 商品 within the same
 * transaction as the rows of 进销主表 and 进销明细. The general entry points check their input first, then
 * drive a Posting through begin(), the row and stock steps, and finish(), which commits or rolls
 * back. A failed step records its reason in the shared Outcome and returns false, which stops the
 * chain. A new document posts its lines as they stand, an edit corrects the stock by the
 * difference from the stored lines, and a deletion reverses the lines handed in. Trace lines
 * gather in the Outcome on the way and are written only after the commit.
 */
#include "consumables/stock_posting.h"

#include <QRegularExpression>
#include <QVariant>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "consumables/stock_trace.h"
#include "core/data_utilities.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/values.h"

namespace stock {

// Text that does not parse as a number counts as 0, so such a cell posts a zero quantity or price
// instead of stopping the save.
double cell_number(const QString& cell) { return text::parse_number(cell).value_or(0.0); }

QString cell_operand_text(const QString& cell) {
  static const QRegularExpression plain(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
  if (plain.match(cell).hasMatch()) return cell;
  return text::number_text(cell_number(cell));
}

namespace {

// Stock and value are sums of doubles, so a remainder such as 0.1 + 0.2 - 0.3 (about 5.6e-17) has
// to count as zero before anything is divided by it.
bool near_zero(double v) { return std::abs(v) <= 1e-7; }

QString num(double v) { return text::number_text(v); }

bool same_code(const QString& a, const QString& b) {
  // The database compares 编号 without regard to Latin case; so does the line's item.
  return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// A row without 编号 is no line: the saves and the deletion pass over it, and a document made only
// of such rows is refused.
bool is_line(const Line& line) { return !line.code.trimmed().isEmpty(); }

// The trace module texts; each is followed directly by the 单号.
QString new_module(Kind kind) {
  switch (kind) {
    case Kind::In: return QStringLiteral("入库登记-新增  单号：");
    case Kind::Issue: return QStringLiteral("出库登记-新增 单号:");
    case Kind::Surplus: return QStringLiteral("盘盈登记-新增   单号：");
    case Kind::Loss: return QStringLiteral("盘亏登记-新增  单号：");
  }
  // Reached only with a value outside the four kinds. The switch has no default, so a compiler can
  // warn when a kind is added.
  return {};
}

QString delete_module(Kind kind) {
  switch (kind) {
    case Kind::In: return QStringLiteral("入库登记-删除  单号：");
    case Kind::Issue: return QStringLiteral("出库登记-删除   单号：");
    case Kind::Surplus: return QStringLiteral("盘盈登记-删除  单号：");
    case Kind::Loss: return QStringLiteral("盘亏登记-删除  单号：");
  }
  return {};
}

// How an edit touched an item, not just the row: a stored row whose 编号 was changed is traced as
// Removed for the old item and New for the new one.
enum class EditLine { New, Stored, Removed };

QString edit_module(Kind kind, EditLine line) {
  // The outbound kinds share one set of texts; the inbound kinds below put their own word in
  // front.
  if (!is_inbound(kind)) {
    switch (line) {
      case EditLine::New: return QStringLiteral("出库登记-编辑 新行 单号：");
      case EditLine::Stored: return QStringLiteral("出库登记-编辑 旧行 单号：");
      case EditLine::Removed: return QStringLiteral("出库登记-编辑 处理删除行的库存数量 单号：");
    }
  }
  const QString k = kind == Kind::In ? QStringLiteral("入库") : QStringLiteral("盘盈");
  switch (line) {
    case EditLine::New: return k + QStringLiteral("登记-编辑  新行 单号：");
    case EditLine::Stored: return k + QStringLiteral("登记-编辑 旧行  单号：");
    case EditLine::Removed: return k + QStringLiteral("登记-编辑  处理删除行库存 单号：");
  }
  return {};
}

// An item's row as a posting reads it: how many items have the 编号, and the first one's stock
// and average price (0 when there is none).
struct Item {
  // read_item() stops counting at 2, so 0, 1 and 2 mean none, exactly one, and more than one.
  int count = 0;
  double stock = 0;
  double average = 0;
};

// A line as stored before this save.
struct StoredLine {
  QString code;
  double quantity = 0;
  double price = 0;
};

// The steps of one posting inside its transaction. Every step returns false after recording
// the failure in the outcome; the caller then stops and finish() rolls back.
class Posting {
 public:
  // Connection, document and outcome are held by reference and must outlive the posting. The
  // failure text is the headline shown for whichever step fails; the cause goes into the reason.
  Posting(db::Connection& connection, const Document& document, Outcome& out,
          const QString& failure)
      : c_(connection), d_(document), out_(out), failure_(failure) {}

  bool begin() { return c_.beginTrans() || fail(c_.lastError()); }

  // Commits (or, after a failed step, rolls back) and then appends the trace lines.
  Outcome finish(bool ok) {
    // A commit that fails takes the same path as a failed step, including the rollback.
    if (ok && !c_.commitTrans()) ok = fail(c_.lastError());
    if (!ok) {
      // begin() itself may have failed, and then there is no transaction to roll back.
      if (c_.inTransaction()) c_.rollbackTrans();
      // The ids and stock figures gathered so far belong to rows that were rolled back, so the
      // caller must not get them.
      out_.trace.clear();
      out_.line_ids.clear();
      out_.header_id = 0;
      return out_;
    }
    out_.status = Outcome::Status::Done;
    out_.message.clear();
    append_stock_trace_lines(out_.trace);
    return out_;
  }

  // Always returns false, so a step can end with "return fail(...)" or "condition || fail(...)".
  bool fail(const QString& reason) {
    out_.status = Outcome::Status::Failed;
    out_.message = failure_;
    out_.reason = reason.isEmpty() ? QStringLiteral("数据库未给出原因。") : reason;
    return false;
  }

  // Runs a statement prepared once per text with `values` bound to its `?` marks.
  bool run(const QString& jet, const QList<QVariant>& values, qint64 expected_rows = -1) {
    // On null, statement() has already recorded the failure, so callers only pass false on.
    db::Statement* s = statement(jet);
    if (!s) return false;
    // The parameter marks count from 1, the list from 0.
    for (int i = 0; i < values.size(); ++i) s->bind(i + 1, values[i]);
    if (!s->execute()) return fail(s->lastError());
    // A negative expectation skips this check. With 1, a row that has vanished in the meantime
    // becomes a failure and rolls the whole posting back, instead of an update that quietly
    // changes nothing.
    if (expected_rows >= 0 && c_.rowsAffected() != expected_rows)
      return fail(QStringLiteral("要修改的记录已不存在，可能已被其他用户删除。"));
    return true;
  }

  bool read_item(const QString& code, Item* item) {
    *item = Item{};
    db::Statement* s = statement(QStringLiteral("select 库存, 均价 from 商品 where 编号=?"));
    if (!s) return false;
    s->bind(1, code);
    if (!items_.open(*s)) return fail(items_.lastError());
    // Stock and average come from the first row; further rows matter only for the count, and two
    // are enough to know that the 编号 is not unique.
    if (!items_.eof()) {
      item->stock = items_.dbl(0);
      item->average = items_.dbl(1);
      for (; !items_.eof() && item->count < 2; items_.moveNext()) ++item->count;
    }
    // The next read binds and opens the same cached statement again, so the recordset is closed
    // here.
    items_.close();
    return true;
  }

  // Must run before update_line() overwrites the row, because the corrections need the old 编号, 数量
  // and 单价. Asking for masterid as well rejects a line id that belongs to another document.
  bool read_stored_line(qint64 id, StoredLine* line) {
    db::Recordset rs(&c_);
    db::Statement* s =
        statement(QStringLiteral("select 编号, 数量, 单价 from 进销明细 where id=? and masterid=?"));
    if (!s) return false;
    s->bind(1, id);
    s->bind(2, d_.id);
    if (!rs.open(*s)) return fail(rs.lastError());
    if (rs.eof()) return fail(QStringLiteral("单据的明细行已不存在，可能已被其他用户修改。"));
    line->code = rs.text(QStringLiteral("编号"));
    line->quantity = rs.dbl(QStringLiteral("数量"));
    line->price = rs.dbl(QStringLiteral("单价"));
    return true;
  }

  // Queues the trace line of a change with the item's stock as it is now.
  bool trace(const QString& module, const QString& operation, const QString& code) {
    // The item is read again, so this has to follow the stock update for the trace to carry the
    // new figure. An item that does not exist is traced with stock 0.
    Item item;
    if (!read_item(code, &item)) return false;
    out_.trace.append({module + d_.number, operation, code, item.stock});
    return true;
  }

  // Sets absolute values, so both must be worked out from a read_item() made after the previous
  // line was posted; otherwise that line's effect would be lost.
  bool write_item(const QString& code, double stock, double average) {
    return run(QStringLiteral("update 商品 set 库存=?, 均价=? where 编号=?"), {stock, average, code});
  }

  // ---- rows ----

  bool insert_header() {
    // The party columns of the other direction are stored as null: an inbound document has no 领用部门
    // or 领用人, an outbound one no 供货单位.
    const bool in = is_inbound(d_.kind);
    if (!run(QStringLiteral("insert into 进销主表 (单号, 类别, 日期, 供货单位, 操作员, 领用部门, "
                            "领用人, 备注) values (?, ?, ?, ?, ?, ?, ?, ?)"),
             {d_.number, static_cast<int>(d_.kind), d_.date.date(), in ? d_.supplier : QVariant(),
              d_.operator_name, in ? QVariant() : d_.department, in ? QVariant() : d_.recipient,
              d_.remark}))
      return false;
    // Has to be read before the next insert replaces it; insert_line() uses it as masterid.
    out_.header_id = c_.lastIdentity();
    return out_.header_id > 0 || fail(QStringLiteral("单据的编号无法读回。"));
  }

  // 单号 is not among the columns set, since check_edited_header() has required it to be unchanged.
  bool update_header() {
    const QString party = is_inbound(d_.kind) ? QStringLiteral("供货单位=?")
                                              : QStringLiteral("领用部门=?, 领用人=?");
    // The order of the values must follow the marks in the statement below: the common columns,
    // the party columns, then the id.
    QList<QVariant> values{static_cast<int>(d_.kind), d_.date.date(), d_.operator_name, d_.remark};
    if (is_inbound(d_.kind)) {
      values << d_.supplier;
    } else {
      values << d_.department << d_.recipient;
    }
    values << d_.id;
    // Lines added during an edit are inserted under this id, just as those of a new document.
    out_.header_id = d_.id;
    return run(QStringLiteral("update 进销主表 set 类别=?, 日期=?, 操作员=?, 备注=?, ") + party +
                   QStringLiteral(" where id=?"),
               values, 1);
  }

  bool insert_line(const Line& line) {
    if (!run(QStringLiteral("insert into 进销明细 (masterid, 编号, 品名, 规格, 单位, 数量, 单价) "
                            "values (?, ?, ?, ?, ?, ?, ?)"),
             {out_.header_id, line.code, line.name, line.spec, line.unit, cell_number(line.quantity),
              cell_number(line.price)}))
      return false;
    // Ids are collected in the order of the document's lines, with rows lacking 编号 left out, so a
    // caller matching them up must skip the same rows.
    out_.line_ids.append(c_.lastIdentity());
    return true;
  }

  bool update_line(const Line& line) {
    if (!run(QStringLiteral("update 进销明细 set 编号=?, 品名=?, 规格=?, 单位=?, 数量=?, 单价=? "
                            "where id=?"),
             {line.code, line.name, line.spec, line.unit, cell_number(line.quantity),
              cell_number(line.price), line.id},
             1))
      return false;
    out_.line_ids.append(line.id);
    return true;
  }

  bool delete_line(qint64 id) {
    return run(QStringLiteral("Delete From 进销明细 where ID=?"), {id}, 1);
  }

  // ---- the stock statements of a new document ----

  bool post_new_line(const Line& line) {
    // q, c and the literal serve only the trace; the statements that run bind the numeric values.
    const QString q = cell_operand_text(line.quantity);
    const QString c = quote_sql_text(line.code);
    const double qv = cell_number(line.quantity);
    QString literal;
    if (is_inbound(d_.kind)) {
      Item item;
      if (!read_item(line.code, &item)) return false;
      // Happens when a negative stock is exactly filled up, for example stock -5 and quantity 5.
      if (item.count > 0 && near_zero(item.stock + qv)) {
        // The average would divide by zero: only the stock moves.
        literal = QStringLiteral("Update 商品 set 库存=库存+") + q + QStringLiteral(" where 编号=") + c;
        if (!run(QStringLiteral("Update 商品 set 库存=库存+? where 编号=?"), {qv, line.code}))
          return false;
      } else {
        const QString p = cell_operand_text(line.price);
        literal = QStringLiteral("Update 商品 set 库存=库存+") + q +
                  QStringLiteral(",均价=(均价*库存+") + q + u'*' + p + QStringLiteral(")/(库存+") +
                  q + QStringLiteral(") where 编号=") + c;
        // Moving weighted average: 10 in stock at 2.00 plus 5 at 5.00 gives (2*10 + 5*5) / 15 =
        // 3.00. The formula relies on 库存 meaning the value before this statement, as in standard
        // SQL.
        if (!run(QStringLiteral("Update 商品 set 库存=库存+?,均价=(均价*库存+?*?)/(库存+?) where 编号=?"),
                 {qv, qv, cell_number(line.price), qv, line.code}))
          return false;
      }
    } else {
      // Goods going out leave 均价 unchanged; only the quantity moves.
      literal = QStringLiteral("Update 商品 set 库存=库存-") + q + QStringLiteral("  where 编号=") + c;
      if (!run(QStringLiteral("Update 商品 set 库存=库存-? where 编号=?"), {qv, line.code}))
        return false;
    }
    return trace(new_module(d_.kind), literal, line.code);
  }

  // ---- the corrections of an edit, inbound kinds ----

  bool inbound_new(const Line& line) {
    // Posts a line added during an edit. Unlike post_new_line(), it calculates here and writes the
    // results.
    Item item;
    if (!read_item(line.code, &item)) return false;
    // With no item or several under the 编号, the line row is still saved, but neither stock nor
    // trace changes. The other inbound corrections do the same.
    if (item.count != 1) return true;
    const double q = cell_number(line.quantity), p = cell_number(line.price);
    const double s = item.stock, a = item.average;
    // s1 is the new stock and n its new value: 4 at 10.00 plus 6 at 5.00 gives s1 = 10, n = 70 and
    // an average of 7.00.
    const double s1 = s + q, n = a * s + q * p;
    const double quotient = std::abs(s) > 1e-7 ? n / s1 : p;
    // The old average stays when there is no stock to divide by, or when the value comes to zero:
    // 5 pieces at price 0 put into an empty stock keep the last known price.
    const double average = near_zero(s1) || near_zero(n) ? a : quotient;
    return write_item(line.code, s1, average) &&
           trace(edit_module(d_.kind, EditLine::New),
                 QStringLiteral("原数量：") + num(s) + QStringLiteral(" 新数量：") + num(s1), line.code);
  }

  // Takes the stored line out and puts the changed one in as a single correction, so no
  // intermediate stock can reach zero and distort the average.
  bool inbound_stored(const Line& line, const StoredLine& old) {
    Item item;
    if (!read_item(line.code, &item)) return false;
    if (item.count != 1) return true;
    const double q = cell_number(line.quantity), p = cell_number(line.price);
    const double s = item.stock, a = item.average;
    // With 10 in stock at 3.00, a line changed from 4 at 3.00 to 6 at 5.00 gives s1 = 12, n = 30 +
    // 30 - 12 = 48 and an average of 4.00.
    const double s1 = s + q - old.quantity, n = a * s + q * p - old.quantity * old.price;
    const bool kept = near_zero(s1) || near_zero(n);
    // r is the figure printed in the trace; the item gets its old average whenever kept is set.
    const double r = near_zero(s1) ? a : n / s1;
    return write_item(line.code, s1, kept ? a : r) &&
           trace(edit_module(d_.kind, EditLine::Stored),
                 QStringLiteral("原数量：") + num(s) + QStringLiteral(" 新数量：") + num(s1) +
                     QStringLiteral(" 新均价：") + num(r),
                 line.code);
  }

  // Takes a line's quantity and value back out: 10 in stock at 4.00 less 4 at 7.00 leaves 6 with a
  // value of 12, so the average becomes 2.00. Also serves a stored line whose 编号 was changed, for
  // the item it used to name.
  bool inbound_removed(const QString& code, double q0, double p0) {
    Item item;
    if (!read_item(code, &item)) return false;
    if (item.count != 1) return true;
    const double s = item.stock, a = item.average;
    const double s1 = s - q0, n = a * s - q0 * p0;
    const double average = near_zero(s1) || near_zero(n) ? a : n / s1;
    return write_item(code, s1, average) &&
           trace(edit_module(d_.kind, EditLine::Removed),
                 QStringLiteral("原数量：") + num(s) + QStringLiteral(" 新数量：") + num(s1), code);
  }

  // ---- the corrections of an edit, outbound kinds ----

  bool outbound_new(const Line& line) {
    const QString literal = QStringLiteral("Update 商品 set 库存=库存-") +
                            cell_operand_text(line.quantity) + QStringLiteral(" where 编号=") +
                            quote_sql_text(line.code);
    return run(QStringLiteral("Update 商品 set 库存=库存-? where 编号=?"),
               {cell_number(line.quantity), line.code}) &&
           trace(edit_module(d_.kind, EditLine::New), literal, line.code);
  }

  bool outbound_stored(const Line& line, const StoredLine& old) {
    Item item;
    if (!read_item(line.code, &item)) return false;
    // The old quantity returns and the new one leaves: stock 20 with a line changed from 5 to 8
    // gives 20 + 5 - 8 = 17. The trace text spells out the same sum.
    const double s1 = item.stock + old.quantity - cell_number(line.quantity);
    const QString operation = QStringLiteral(" 新库存=原库存+原行数量-新行数量=") + num(item.stock) +
                              u'+' + num(old.quantity) + u'-' + line.quantity;
    return run(QStringLiteral("Update 商品 set 库存=? where 编号=?"), {s1, line.code}) &&
           trace(edit_module(d_.kind, EditLine::Stored), operation, line.code);
  }

  // quantity_text appears only in the trace, while q0 is what is added to the stock; callers must
  // pass the same quantity in both.
  bool outbound_removed(const QString& code, const QString& quantity_text, double q0) {
    const QString literal = QStringLiteral("update  商品 set 库存=库存+") + quantity_text +
                            QStringLiteral(" where 编号=") + quote_sql_text(code);
    return run(QStringLiteral("update 商品 set 库存=库存+? where 编号=?"), {q0, code}) &&
           trace(edit_module(d_.kind, EditLine::Removed), literal, code);
  }

  // ---- the reversal of a deleted document ----

  bool reverse_line(const Line& line) {
    Item item;
    if (!read_item(line.code, &item)) return false;
    const double q = cell_number(line.quantity), p = cell_number(line.price);
    const double s = item.stock, a = item.average;
    const double sign = is_inbound(d_.kind) ? -1.0 : 1.0;
    // Deleting an inbound document takes quantity and value out, deleting an outbound one brings
    // them back. For an outbound line of 4 at 9.00 and a stock of 6 at 4.00, s1 = 10 and n = 24 +
    // 36 = 60, so the average becomes 6.00.
    const double s1 = s + sign * q, n = a * s + sign * q * p;
    if (d_.kind == Kind::In) {
      // Written by statement whether or not the item exists, as the trace shows it.
      const double average = near_zero(s1) ? a : n / s1;
      const QString literal = QStringLiteral("Update 商品 set 库存=") + num(s1) +
                              QStringLiteral(",均价=") + num(average) +
                              QStringLiteral(" where 编号=") + quote_sql_text(line.code);
      return write_item(line.code, s1, average) &&
             trace(delete_module(d_.kind),
                   literal + QStringLiteral("  记录数量：") + line.quantity, line.code);
    }
    // The other three kinds correct the item only when exactly one has the 编号, and also keep the
    // average when the remaining value is near zero.
    if (item.count != 1) return true;
    const double average = near_zero(s1) || near_zero(n) ? a : n / s1;
    return write_item(line.code, s1, average) &&
           trace(delete_module(d_.kind),
                 QStringLiteral("原数量：") + num(s) + QStringLiteral(" 新数量：") + num(s1) +
                     QStringLiteral(" 记录数量：") + line.quantity,
                 line.code);
  }

 private:
  // Prepares a statement at its first use and keeps it for the rest of the posting. The map owns
  // it; the returned pointer stays valid when the map grows, because only the owning pointers
  // move.
  db::Statement* statement(const QString& jet) {
    auto it = statements_.find(jet);
    if (it != statements_.end()) return it->second.get();
    std::unique_ptr<db::Statement> s = c_.prepare(jet);
    if (!s) {
      fail(c_.lastError());
      return nullptr;
    }
    return statements_.emplace(jet, std::move(s)).first->second.get();
  }

  db::Connection& c_;
  const Document& d_;
  Outcome& out_;
  QString failure_;
  std::unordered_map<QString, std::unique_ptr<db::Statement>> statements_;
  // Declared after statements_, so it is destroyed before the statements it was opened from.
  db::Recordset items_{&c_};  // the item reads, one after another
};

Outcome refused(const QString& message) {
  Outcome out;
  out.status = Outcome::Status::Refused;
  out.message = message;
  return out;
}

// The refusals before anything is written, shared by both saves.
bool refuse_save(const Document& d, Outcome* out) {
  // A number made only of spaces counts as empty. Returning true means refused, with the outcome
  // filled in.
  if (d.number.trimmed().isEmpty()) {
    *out = refused(QStringLiteral("单号不能为空值"));
    return true;
  }
  for (const Line& line : d.lines)
    if (is_line(line)) return false;
  *out = refused(QStringLiteral("没有商品明细"));
  return true;
}

// The edit may only write back the document it was started on, under its stored number.
bool check_edited_header(db::Connection& c, const Document& d, Posting& p) {
  db::Recordset rs(&c);
  std::unique_ptr<db::Statement> s =
      c.prepare(QStringLiteral("select 单号 from 进销主表 where id=? and 类别=?"));
  // Failures go through the posting, so they carry its headline and lead to the rollback in
  // finish().
  if (!s) return p.fail(c.lastError());
  s->bind(1, d.id);
  s->bind(2, static_cast<int>(d.kind));
  if (!rs.open(*s)) return p.fail(rs.lastError());
  // A document of another kind with the same id also counts as gone, because the query asks for
  // both.
  if (rs.eof()) return p.fail(QStringLiteral("要修改的单据已不存在，可能已被其他用户删除。"));
  const QString stored = rs.text(QStringLiteral("单号"));
  // Compared exactly, so a difference in case or surrounding spaces is already a changed number.
  if (stored != d.number)
    return p.fail(QStringLiteral("单号已改为“%1”，与所修改单据的单号“%2”不符；修改时不能更改单号。")
                      .arg(d.number, stored));
  return true;
}

bool save_inbound_lines(const Document& d, Posting& p) {
  // Lines are posted one after another, and each correction reads the item afresh. Two lines of
  // the same item therefore build on each other; reading the items once in advance would break
  // that.
  for (const Line& line : d.lines) {
    if (!is_line(line)) continue;
    // Id 0 marks a line that has not been stored yet.
    if (line.id == 0) {
      if (!p.insert_line(line) || !p.inbound_new(line)) return false;
      continue;
    }
    StoredLine old;
    if (!p.read_stored_line(line.id, &old) || !p.update_line(line)) return false;
    // Changing ab1 to AB1 is still the same item and is corrected by the difference; a real change
    // of 编号 reverses the old item and posts the new one.
    if (same_code(old.code, line.code)) {
      if (!p.inbound_stored(line, old)) return false;
    } else if (!p.inbound_removed(old.code, old.quantity, old.price) || !p.inbound_new(line)) {
      return false;
    }
  }
  for (const RemovedLine& r : d.removed) {
    // The deletion must hit one row, so a line that somebody else has already deleted fails the
    // save before its quantity is taken out a second time.
    if (!p.delete_line(r.id) ||
        !p.inbound_removed(r.code, cell_number(r.quantity), cell_number(r.price)))
      return false;
  }
  return true;
}

// Same course as for the inbound kinds, but prices play no part, because outbound edits do not
// move the average.
bool save_outbound_lines(const Document& d, Posting& p) {
  for (const Line& line : d.lines) {
    if (!is_line(line)) continue;
    if (line.id == 0) {
      if (!p.outbound_new(line) || !p.insert_line(line)) return false;
      continue;
    }
    StoredLine old;
    if (!p.read_stored_line(line.id, &old)) return false;
    if (same_code(old.code, line.code)) {
      if (!p.outbound_stored(line, old)) return false;
    } else if (!p.outbound_removed(old.code, num(old.quantity), old.quantity) ||
               !p.outbound_new(line)) {
      return false;
    }
    if (!p.update_line(line)) return false;
  }
  for (const RemovedLine& r : d.removed) {
    if (!p.delete_line(r.id) ||
        !p.outbound_removed(r.code, cell_operand_text(r.quantity), cell_number(r.quantity)))
      return false;
  }
  return true;
}

Document of_kind(Document d, Kind kind) {
  d.kind = kind;
  return d;
}

}  // namespace

Outcome save_new_document(db::Connection& connection, const Document& document) {
  Outcome out;
  if (refuse_save(document, &out)) return out;
  Posting p(connection, document, out, QStringLiteral("保存失败！"));
  bool ok = p.begin() && p.insert_header();
  for (const Line& line : document.lines) {
    // After the first failure no further line is tried, but finish() still has to run to roll
    // back.
    if (!ok) break;
    if (is_line(line)) ok = p.insert_line(line) && p.post_new_line(line);
  }
  return p.finish(ok);
}

Outcome save_edited_document(db::Connection& connection, const Document& document) {
  Outcome out;
  if (refuse_save(document, &out)) return out;
  Posting p(connection, document, out, QStringLiteral("保存失败！"));
  // The header is checked inside the transaction and before the first write, so a document that is
  // gone or renumbered leaves nothing changed.
  bool ok = p.begin() && check_edited_header(connection, document, p) && p.update_header();
  if (ok) ok = is_inbound(document.kind) ? save_inbound_lines(document, p)
                                         : save_outbound_lines(document, p);
  return p.finish(ok);
}

Outcome delete_document(db::Connection& connection, const Document& document,
                        const QList<Line>& stored_lines) {
  // A document without a number or never stored is refused without a message, before a transaction
  // starts.
  if (document.number.trimmed().isEmpty() || document.id <= 0) return refused(QString());
  Outcome out;
  Posting p(connection, document, out, QStringLiteral("删除失败！"));
  // The header goes first and must be one row of this kind, so a document already deleted
  // elsewhere fails before any stock is reversed. The line rows are deleted without a count, since
  // their number is not known here.
  bool ok = p.begin() &&
            p.run(QStringLiteral("delete from 进销主表 where id=? and 类别=?"),
                  {document.id, static_cast<int>(document.kind)}, 1) &&
            p.run(QStringLiteral("Delete From 进销明细 where masterid=?"), {document.id});
  // The reversal works from the lines the caller passes, not from document.lines or the table, so
  // they must be the lines as stored, without unsaved changes.
  for (const Line& line : stored_lines) {
    if (!ok) break;
    if (is_line(line)) ok = p.reverse_line(line);
  }
  return p.finish(ok);
}

// The wrappers from here on fix the kind themselves, overriding whatever the document carries.
// They take it by value, so the caller's copy keeps its own kind.
Outcome save_new_stock_in_document(db::Connection& c, Document d) {
  return save_new_document(c, of_kind(std::move(d), Kind::In));
}
Outcome save_new_requisition_document(db::Connection& c, Document d) {
  return save_new_document(c, of_kind(std::move(d), Kind::Issue));
}
Outcome save_new_surplus_document(db::Connection& c, Document d) {
  return save_new_document(c, of_kind(std::move(d), Kind::Surplus));
}
Outcome save_new_loss_document(db::Connection& c, Document d) {
  return save_new_document(c, of_kind(std::move(d), Kind::Loss));
}
Outcome save_edited_stock_in_document(db::Connection& c, Document d) {
  return save_edited_document(c, of_kind(std::move(d), Kind::In));
}
Outcome save_edited_requisition_document(db::Connection& c, Document d) {
  return save_edited_document(c, of_kind(std::move(d), Kind::Issue));
}
Outcome save_edited_surplus_document(db::Connection& c, Document d) {
  return save_edited_document(c, of_kind(std::move(d), Kind::Surplus));
}
Outcome save_edited_loss_document(db::Connection& c, Document d) {
  return save_edited_document(c, of_kind(std::move(d), Kind::Loss));
}
Outcome delete_stock_in_document(db::Connection& c, Document d, const QList<Line>& lines) {
  return delete_document(c, of_kind(std::move(d), Kind::In), lines);
}
Outcome delete_requisition_document(db::Connection& c, Document d, const QList<Line>& lines) {
  return delete_document(c, of_kind(std::move(d), Kind::Issue), lines);
}
Outcome delete_surplus_document(db::Connection& c, Document d, const QList<Line>& lines) {
  return delete_document(c, of_kind(std::move(d), Kind::Surplus), lines);
}
Outcome delete_loss_document(db::Connection& c, Document d, const QList<Line>& lines) {
  return delete_document(c, of_kind(std::move(d), Kind::Loss), lines);
}

}  // namespace stock
