// Jet SQL -> SQLite: SELECT, its sources, grouping and ordering.
#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <optional>

#include "platform/db/dialect.h"
#include "platform/db/jet_ast.h"
#include "platform/db/jet_functions.h"
#include "platform/db/jet_parser.h"
#include "platform/db/jet_shape.h"
#include "platform/db/jet_tokens.h"
#include "platform/db/values.h"

#include "platform/db/jet_translate_private.h"

namespace db {

namespace jet {

// ---- SELECT ----

bool Translator::build_sources(const FromItem& item, const Scope* parent, Scope* scope,
                               QString* sql) {
  switch (item.type) {
    case FromItem::Type::Table: {
      Source s;
      s.table = item.table;
      s.alias = item.alias.isEmpty() ? item.table : item.alias;
      s.base = true;
      const auto cols = catalog_.columns(item.table);
      if (cols) {
        s.known = true;
        s.cols = cols;
      }
      *sql = qi(item.table);
      if (!item.alias.isEmpty()) *sql += QStringLiteral(" AS ") + qi(item.alias);
      scope->sources.push_back(std::move(s));
      return true;
    }
    case FromItem::Type::Subquery: {
      QString sub;
      std::vector<OutCol> cols;
      if (!emit_select(*item.sub, parent, false, &sub, &cols, nullptr)) return false;
      Source s;
      s.alias = item.alias;
      s.known = true;
      auto list = std::make_shared<std::vector<ColumnInfo>>();
      for (const OutCol& c : cols) {
        ColumnInfo info;
        info.name = c.name;
        info.kind = c.kind;
        info.text_length = c.text_length;
        list->push_back(info);
      }
      s.cols = std::move(list);
      *sql = u'(' + sub + u')';
      if (!item.alias.isEmpty()) *sql += QStringLiteral(" AS ") + qi(item.alias);
      scope->sources.push_back(std::move(s));
      return true;
    }
    case FromItem::Type::Join: {
      QString l, r;
      if (!build_sources(*item.left, parent, scope, &l) ||
          !build_sources(*item.right, parent, scope, &r))
        return false;
      // The ON condition may name any source met so far.
      const QString on = ex(*item.on, *scope);
      if (!error_.isEmpty()) return false;
      *sql = QStringLiteral("(%1 %2 JOIN %3 ON %4)").arg(l, item.join, r, on);
      return true;
    }
  }
  return false;
}

bool contains_aggregate(const Expr& e) {
  if (e.k == EK::Func && is_aggregate(e.text)) return true;
  if (e.k == EK::Subquery || e.k == EK::Exists) return false;
  for (const auto& a : e.args)
    if (a && contains_aggregate(*a)) return true;
  return false;
}

bool is_aggregate_select(const Select& s) {
  return !s.group_by.empty() || s.having ||
         std::any_of(s.items.begin(), s.items.end(),
                     [](const SelectItem& si) { return contains_aggregate(*si.expr); });
}

// The columns of `*` or `alias.*`: every column of the sources it names, or the star itself
// where a sub-select's columns are unknown.
bool Translator::expand_star(const Select& s, const Expr& e, const Scope& scope,
                             std::vector<Item>* items_out) {
  std::vector<Item>& items = *items_out;
  bool matched = false;
  for (const Source& src : scope.sources) {
    if (!e.qualifier.isEmpty() && !same_name(src.alias, e.qualifier) &&
        !(src.base && same_name(src.table, e.qualifier)))
      continue;
    matched = true;
    if (!src.known) {
      if (src.base) return fail(QStringLiteral("找不到输入表或查询 '%1'").arg(src.table));
      Item it;
      it.star = true;
      it.star_sql =
          e.qualifier.isEmpty() ? QStringLiteral("*") : qi(e.qualifier) + QStringLiteral(".*");
      items.push_back(it);
      continue;
    }
    for (const ColumnInfo& c : *src.cols) {
      Item it;
      it.col.name = c.name;
      it.col.kind = c.kind;
      it.col.text_length = c.text_length;
      it.col.source = src.alias;
      it.col.column = c.name;
      it.col.from_column = true;
      it.sql = qi(src.alias) + u'.' + qi(c.name);
      items.push_back(it);
    }
  }
  if (!matched) {
    if (s.from.empty()) return fail(QStringLiteral("'*' 需要 FROM 子句"));
    return fail(QStringLiteral("未知的表或别名 '%1'（在 '%1.*' 中）").arg(e.qualifier));
  }
  return true;
}

// The rowid of each base table, after the visible columns, so that a recordset can write rows.
void Translator::add_rowids(const Scope& scope, int first, QStringList* select_list,
                            Translation* tr) {
  int index = first;
  for (const Source& src : scope.sources) {
    if (!src.base) continue;
    RowidColumn rc;
    rc.table = src.table;
    rc.alias = src.alias;
    rc.result_column = index++;
    *select_list << QStringLiteral("%1.rowid AS %2")
                        .arg(qi(src.alias), qi(QStringLiteral("__rowid_%1").arg(rc.result_column)));
    tr->rowids.push_back(rc);
  }
}

bool Translator::emit_filters(const Select& s, const Scope& scope, QString* sql) {
  QString& out = *sql;
  if (s.where) {
    const QString w = ex(*s.where, scope);
    if (!error_.isEmpty()) return false;
    out += QStringLiteral(" WHERE ") + w;
  }
  if (!s.group_by.empty()) {
    QStringList g;
    for (const auto& e : s.group_by) {
      taint_if_literal(*e);
      QString part = ex(*e, scope);
      if (e->k != EK::Column && is_textual(kind_of(*e, scope)))
        part += QStringLiteral(" COLLATE NOCASE");
      g << part;
    }
    out += QStringLiteral(" GROUP BY ") + g.join(QStringLiteral(", "));
  }
  if (s.having) out += QStringLiteral(" HAVING ") + ex(*s.having, scope);
  return error_.isEmpty();
}

bool Translator::emit_core(const Select& s, const Scope* parent, bool outermost, QString* sql,
                           std::vector<OutCol>* out_cols, Translation* tr, Scope* scope_out) {
  Scope& scope = *scope_out;
  scope.parent = parent;
  QStringList from_parts;
  for (const auto& f : s.from) {
    QString part;
    if (!build_sources(*f, parent, &scope, &part))
      return fail(QStringLiteral("无法转换 FROM 子句"));
    // A parenthesised join at the top needs no parentheses of its own.
    if (f->type == FromItem::Type::Join && part.startsWith(u'(') && part.endsWith(u')'))
      part = part.mid(1, part.size() - 2);
    from_parts << part;
  }

  // The result columns, as Jet names them.
  std::vector<Item> items;
  int expr_counter = 1000;  // Jet names unnamed expressions Expr1000, Expr1001, ...
  for (const SelectItem& si : s.items) {
    const Expr& e = *si.expr;
    if (e.k == EK::Star) {
      if (!expand_star(s, e, scope, &items)) return false;
      continue;
    }
    Item it;
    it.sql = ex(e, scope);
    if (!error_.isEmpty()) return false;
    it.col.kind = kind_of(e, scope);
    if (e.k == EK::Column) {
      QString src;
      const ColumnInfo* c = resolve(e, scope, &src);
      it.col.name = c ? c->name : e.text;
      it.col.text_length = c ? c->text_length : 0;
      it.col.source = src;
      it.col.column = it.col.name;
      it.col.from_column = c != nullptr;
    }
    if (!si.alias.isEmpty())
      it.col.name = si.alias;
    else if (e.k != EK::Column)
      it.col.name = QStringLiteral("Expr%1").arg(expr_counter++);
    items.push_back(it);
  }

  // Names that occur twice are told apart by their source, as Jet does: "a.id", "b.id".
  QHash<QString, int> counts;
  for (const Item& it : items)
    if (!it.star) counts[it.col.name.toLower()]++;
  for (Item& it : items) {
    if (it.star) continue;
    if (counts.value(it.col.name.toLower()) > 1 && it.col.from_column && !it.col.source.isEmpty()) {
      it.col.name = it.col.source + u'.' + it.col.column;
    }
  }

  QStringList select_list;
  out_cols->clear();
  bool unknown_shape = false;
  // Stars whose columns are all known are written out, so that every column carries its name.
  for (const Item& it : items) {
    if (it.star) {
      select_list << it.star_sql;
      unknown_shape = true;
      continue;
    }
    select_list << it.sql + QStringLiteral(" AS ") + qi(it.col.name);
    out_cols->push_back(it.col);
  }

  const bool aggregate = is_aggregate_select(s);
  if (outermost && tr) {
    tr->visible_columns = unknown_shape ? -1 : int(out_cols->size());
    tr->column_kinds.clear();
    if (!unknown_shape)
      for (const OutCol& c : *out_cols) tr->column_kinds.push_back(c.kind);
    if (options_.expose_rowids && !s.distinct && !aggregate && !s.union_next && !unknown_shape)
      add_rowids(scope, int(out_cols->size()), &select_list, tr);
  }

  QString out = QStringLiteral("SELECT ");
  if (s.distinct) out += QStringLiteral("DISTINCT ");
  out += select_list.join(QStringLiteral(", "));
  const qsizetype list_end = out.size();
  if (!from_parts.isEmpty())
    out += QStringLiteral(" FROM ") + from_parts.join(QStringLiteral(", "));
  if (!emit_filters(s, scope, &out)) return false;
  *sql = out;
  // Set last: the sub-selects of WHERE and HAVING run emit_core themselves.
  core_list_end_ = list_end;
  core_unknown_shape_ = unknown_shape;
  return true;
}

// Whether rows can tie on the ORDER BY of `s`: not when it orders first by the identity or
// primary key of its one table.
bool Translator::order_may_tie(const Select& s, const Scope& scope) {
  if (scope.sources.size() != 1 || !scope.sources.front().base) return true;
  const Expr& first = *s.order_by.front().expr;
  if (first.k != EK::Column) return true;
  const ColumnInfo* c = resolve(first, scope);
  return !(c && (c->identity || c->primary_key));
}

// TOP n with ORDER BY keeps the rows that tie with the n-th, as Jet does: the rows ranked n or
// better, in rank order, under the names (and rowid columns) the plain select gives.
QString Translator::top_with_ties(const Select& s, const QString& core, qsizetype list_end,
                                  const QString& order, const std::vector<OutCol>& cols,
                                  const Translation* tr) {
  const QString rank = QStringLiteral("__top_rank");
  QString inner = core;
  inner.insert(list_end, QStringLiteral(", RANK() OVER (ORDER BY %1) AS %2").arg(order, qi(rank)));
  QStringList names;
  for (const OutCol& c : cols) names << qi(c.name);
  if (tr)
    for (const RowidColumn& r : tr->rowids)
      names << qi(QStringLiteral("__rowid_%1").arg(r.result_column));
  return QStringLiteral("SELECT %1 FROM (%2) WHERE %3 <= %4 ORDER BY %3")
      .arg(names.join(QStringLiteral(", ")), inner, qi(rank))
      .arg(s.top);
}

bool Translator::emit_select(const Select& s, const Scope* parent, bool outermost, QString* sql,
                             std::vector<OutCol>* out_cols, Translation* tr, bool table_order) {
  Scope first_scope;
  QString out;
  if (!emit_core(s, parent, outermost, &out, out_cols, tr, &first_scope)) return false;
  if (s.top >= 0 && s.union_next) return fail(QStringLiteral("不支持的语法：UNION 中的 TOP"));
  for (const Select* u = &s; u->union_next; u = u->union_next.get()) {
    const Select& nxt = *u->union_next;
    if (nxt.top >= 0) return fail(QStringLiteral("不支持的语法：UNION 中的 TOP"));
    Scope scope;
    QString part;
    std::vector<OutCol> cols;
    if (!emit_core(nxt, parent, false, &part, &cols, nullptr, &scope)) return false;
    out += (u->union_all ? QStringLiteral(" UNION ALL ") : QStringLiteral(" UNION ")) + part;
  }
  const qsizetype list_end = core_list_end_;
  const bool unknown_shape = core_unknown_shape_;
  QString order;
  if (!s.order_by.empty()) {
    QStringList parts;
    for (const OrderItem& o : s.order_by) {
      taint_if_literal(*o.expr);
      QString part;
      if (s.union_next) {
        // A compound select orders by its result columns.
        if (o.expr->k == EK::Column)
          part = qi(o.expr->text);
        else
          part = ex(*o.expr, first_scope);
      } else {
        part = ex(*o.expr, first_scope);
        if (o.expr->k != EK::Column && o.expr->k != EK::Number &&
            is_textual(kind_of(*o.expr, first_scope)))
          part += QStringLiteral(" COLLATE NOCASE");
      }
      if (o.desc) part += QStringLiteral(" DESC");
      parts << part;
    }
    if (!error_.isEmpty()) return false;
    order = parts.join(QStringLiteral(", "));
    if (s.top >= 0 && !s.distinct && !unknown_shape && order_may_tie(s, first_scope)) {
      *sql = top_with_ties(s, out, list_end, order, *out_cols, outermost ? tr : nullptr);
      return error_.isEmpty();
    }
    out += QStringLiteral(" ORDER BY ") + order;
  } else if (table_order && outermost && !s.union_next && !s.distinct && s.from.size() == 1 &&
             s.from.front()->type == FromItem::Type::Table && first_scope.sources.size() == 1 &&
             first_scope.sources.front().known && !is_aggregate_select(s)) {
    // Jet gives the rows of one table in the order they were added, and callers take the first
    // row as the first added one; SQLite would follow whichever index it reads.
    out += QStringLiteral(" ORDER BY %1.rowid").arg(qi(first_scope.sources.front().alias));
  }
  if (s.top >= 0) out += QStringLiteral(" LIMIT %1").arg(s.top);
  *sql = out;
  return error_.isEmpty();
}

bool Translator::select_statement(Parser& p, Translation* tr) {
  auto s = p.parse_select();
  if (!s) return fail(p.error());
  if (!p.at_end()) return p.fail_here("语句结束"), fail(p.error());
  if (!s->into.isEmpty()) {
    if (catalog_.columns(s->into)) return fail(QStringLiteral("表 '%1' 已存在").arg(s->into));
    const QString target = s->into;
    TranslateOptions saved = options_;
    options_.expose_rowids = false;
    QString sql;
    std::vector<OutCol> cols;
    Translation dummy;
    if (!emit_select(*s, nullptr, true, &sql, &cols, &dummy, true)) return false;
    options_ = saved;
    if (dummy.visible_columns < 0)
      return fail(QStringLiteral("SELECT ... INTO needs the columns of its sources"));
    QStringList defs;
    for (const OutCol& c : cols) {
      ColumnInfo info;
      info.name = c.name;
      info.kind = c.kind;
      info.text_length = c.kind == ColumnKind::Text ? c.text_length : 0;
      defs << column_sql(target, info);
    }
    tr->statements
        << QStringLiteral("CREATE TABLE %1 (%2)").arg(qi(target), defs.join(QStringLiteral(", ")));
    tr->statements << QStringLiteral("INSERT INTO %1 %2").arg(qi(target), sql);
    tr->kind = Translation::Kind::SelectInto;
    tr->changed_tables << target;
    return true;
  }
  QString sql;
  std::vector<OutCol> cols;
  if (!emit_select(*s, nullptr, true, &sql, &cols, tr, true)) return false;
  tr->statements << sql;
  tr->kind = Translation::Kind::Select;
  return true;
}

}  // namespace jet

}  // namespace db
