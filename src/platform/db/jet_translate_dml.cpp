// Jet SQL -> SQLite: INSERT, UPDATE and DELETE.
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

// ---- DML ----

// The columns an INSERT names, or all of them.
bool Translator::insert_targets(Parser& p, const QString& table,
                                const std::vector<ColumnInfo>& cols,
                                std::vector<const ColumnInfo*>* targets, QStringList* names) {
  // Fills targets and names in step, so position i in both stands for the same column. The
  // pointers lead into cols, so the caller must keep that vector alive for as long as it uses
  // targets.
  if (p.accept_op("(")) {
    do {
      QString name;
      if (!p.parse_name(&name)) return fail(p.error());
      // "[t].[c]" names a column of the target too.
      if (p.accept_op(".")) {
        if (!p.parse_name(&name)) return fail(p.error());
      }
      const ColumnInfo* c = nullptr;
      for (const ColumnInfo& ci : cols)
        if (same_name(ci.name, name)) c = &ci;
      if (!c) return fail(QStringLiteral("未知的字段名 '%1'（表 '%2'）").arg(name, table));
      targets->push_back(c);
      *names << qi(c->name);
    } while (p.accept_op(","));
    if (!p.expect_op(")")) return fail(p.error());
  } else {
    // Without a column list every column of the table is a target, in the order of cols, and a
    // VALUES list must then supply exactly that many values.
    for (const ColumnInfo& ci : cols) {
      targets->push_back(&ci);
      *names << qi(ci.name);
    }
  }
  return true;
}

// INSERT ... SELECT: the rows of the select, each value in the stored form of its target.
bool Translator::insert_select(Parser& p, const std::vector<const ColumnInfo*>& targets,
                               const QString& head, Translation* tr) {
  auto s = p.parse_select();
  if (!s) return fail(p.error());
  // fail_here sets the message on the parser; the comma operator then runs fail with that message,
  // and its result is what the method returns. The same form closes the other statements.
  if (!p.at_end()) return p.fail_here("语句结束"), fail(p.error());
  QString sql;
  std::vector<OutCol> out;
  Translation dummy;
  // The option is off only while the inner select is emitted. It is put back before ok is tested,
  // so a failed select cannot leave it changed for later work.
  const bool saved = options_.expose_rowids;
  options_.expose_rowids = false;
  const bool ok = emit_select(*s, nullptr, true, &sql, &out, &dummy);
  options_.expose_rowids = saved;
  if (!ok) return false;
  // With a negative visible_columns neither this check nor the conversion loop below runs, and the
  // select is used as emitted.
  if (dummy.visible_columns >= 0 && dummy.visible_columns != int(targets.size()))
    return fail(QStringLiteral("查询值的数目与目标字段的数目不同"));
  // Values are brought to the stored form of each target column.
  QStringList conv;
  bool needs = false;
  // Output column i feeds target i. A text output going to a date target becomes jet_store_date
  // over [__src] and its name, while an output already of the target's kind stays bare. An Integer
  // output also enters a Currency target bare.
  for (size_t i = 0; i < targets.size() && dummy.visible_columns >= 0; ++i) {
    const QString src = QStringLiteral("[__src].") + qi(out[i].name);
    const ColumnKind tk = targets[i]->kind;
    QString c = src;
    if (tk == ColumnKind::Date && out[i].kind != ColumnKind::Date)
      c = QStringLiteral("jet_store_date(%1)").arg(src);
    else if (tk == ColumnKind::YesNo && out[i].kind != ColumnKind::YesNo)
      c = QStringLiteral("jet_store_yesno(%1)").arg(src);
    else if (tk == ColumnKind::Currency && out[i].kind != ColumnKind::Currency &&
             out[i].kind != ColumnKind::Integer)
      c = QStringLiteral("jet_money(%1)").arg(src);
    if (c != src) needs = true;
    conv << c;
  }
  // Wrapping the select, rather than editing it, lets the conversions refer to its output names
  // whatever expressions stand behind them. If no column needed converting, the select goes in
  // unwrapped.
  if (needs)
    sql =
        QStringLiteral("SELECT %1 FROM (%2) AS [__src]").arg(conv.join(QStringLiteral(", ")), sql);
  tr->statements << head + sql;
  return true;
}

bool Translator::insert_statement(Parser& p, Translation* tr) {
  p.next();  // INSERT
  if (!p.expect_word("into")) return fail(p.error());
  QString table;
  if (!p.parse_name(&table)) return fail(p.error());
  // This shared pointer must live to the end of the method, because targets holds raw pointers
  // into the vector it owns.
  const auto cols = table_columns(table);
  if (!cols) return false;
  std::vector<const ColumnInfo*> targets;
  QStringList names;
  if (!insert_targets(p, table, *cols, &targets, &names)) return false;
  QString head =
      QStringLiteral("INSERT INTO %1 (%2) ").arg(qi(table), names.join(QStringLiteral(", ")));
  // Expressions in VALUES have no row to read from, so they get a scope without sources.
  Scope empty;
  if (p.accept_word("values")) {
    if (!p.expect_op("(")) return fail(p.error());
    QStringList values;
    do {
      ExprP e = p.parse_expr();
      if (!e) return fail(p.error());
      // Tested before the value is emitted, because values.size() is also the index into targets.
      // With two targets, a third value stops here instead of reading targets[2].
      if (values.size() >= int(targets.size()))
        return fail(QStringLiteral("查询值的数目与目标字段的数目不同"));
      const QString v = emit_write(*e, targets[size_t(values.size())], empty);
      // emit_write returns only SQL text, so a failure has to be read from error_ and not from the
      // return value.
      if (!error_.isEmpty()) return false;
      values << v;
    } while (p.accept_op(","));
    if (!p.expect_op(")")) return fail(p.error());
    // Too many values were caught in the loop, so this finds the case of too few.
    if (values.size() != int(targets.size()))
      return fail(QStringLiteral("查询值的数目与目标字段的数目不同"));
    if (!p.at_end()) return p.fail_here("语句结束"), fail(p.error());
    tr->statements << head + QStringLiteral("VALUES (%1)").arg(values.join(QStringLiteral(", ")));
  } else if (p.peek().is_word("select")) {
    if (!insert_select(p, targets, head, tr)) return false;
  } else {
    return p.fail_here("VALUES 或 SELECT"), fail(p.error());
  }
  tr->kind = Translation::Kind::Insert;
  return true;
}

// Returns null, with the error already recorded, when the catalog has no such table, so callers
// only need to return false.
std::shared_ptr<const std::vector<ColumnInfo>> Translator::table_columns(const QString& table) {
  auto cols = catalog_.columns(table);
  if (!cols) fail(QStringLiteral("找不到输入表或查询 '%1'").arg(table));
  return cols;
}

// The one table an UPDATE or DELETE writes, with its optional alias, as the scope of its
// expressions; Jet's joined forms are refused.
bool Translator::single_target(Parser& p, const char* verb, QString* table, QString* alias,
                               Scope* scope) {
  // On return *alias is still empty if the statement gave none. Without AS, the next identifier
  // counts as an alias only if it is not reserved, which keeps a following keyword from being
  // swallowed.
  if (!p.parse_name(table)) return fail(p.error());
  if (p.accept_word("as")) {
    if (!p.parse_name(alias)) return fail(p.error());
  } else if (p.peek().type == Token::Type::Ident && !Parser::is_reserved(p.peek())) {
    *alias = p.next().text;
  }
  // Runs after the alias is read, so both "t INNER JOIN" and "t AS a, u" are caught before any SQL
  // is built.
  if (p.peek().is_word("inner") || p.peek().is_word("left") || p.peek().is_word("right") ||
      p.peek().is_op(","))
    return fail(QStringLiteral("不支持的语法：对 JOIN 执行 %1").arg(QLatin1String(verb)));
  const auto cols = table_columns(*table);
  if (!cols) return false;
  Source src;
  src.table = *table;
  // The fallback to the table name goes into the source alone. *alias is left as it was, so the
  // callers write AS only for an alias the statement really had.
  src.alias = alias->isEmpty() ? *table : *alias;
  src.base = true;
  src.known = true;
  src.cols = cols;
  scope->sources.push_back(src);
  return true;
}

// An optional WHERE clause appended to *sql.
bool Translator::where_clause(Parser& p, const Scope& scope, QString* sql) {
  // A missing WHERE is a success and leaves *sql untouched. The clause is appended only after the
  // expression has been emitted without error, so *sql never ends in half a condition.
  if (!p.accept_word("where")) return true;
  ExprP w = p.parse_expr();
  if (!w) return fail(p.error());
  const QString ws = ex(*w, scope);
  if (!error_.isEmpty()) return false;
  *sql += QStringLiteral(" WHERE ") + ws;
  return true;
}

bool Translator::update_statement(Parser& p, Translation* tr) {
  p.next();  // UPDATE
  QString table, alias;
  Scope scope;
  if (!single_target(p, "UPDATE", &table, &alias, &scope)) return false;
  if (!p.expect_word("set")) return fail(p.error());
  QStringList sets;
  do {
    QString name;
    if (!p.parse_name(&name)) return fail(p.error());
    // The name just read was a qualifier: it must be the table or its alias, and is then
    // overwritten with the column name after the dot.
    if (p.accept_op(".")) {
      if (!same_name(name, table) && !same_name(name, alias))
        return fail(QStringLiteral("未知的表 '%1'（SET 中）").arg(name));
      if (!p.parse_name(&name)) return fail(p.error());
    }
    // single_target pushed exactly one source, so sources[0] is the table being updated.
    const ColumnInfo* c = find_col(scope.sources[0], name);
    if (!c) return fail(QStringLiteral("未知的字段名 '%1'（表 '%2'）").arg(name, table));
    if (!p.expect_op("=")) return fail(p.error());
    ExprP e = p.parse_expr();
    if (!e) return fail(p.error());
    // Passing the column makes emit_write produce its stored form, and passing the scope lets the
    // right side read the row's current values, as in SET n = n + 1.
    const QString v = emit_write(*e, c, scope);
    if (!error_.isEmpty()) return false;
    // The column is written without its qualifier, since SQLite takes only bare column names on
    // the left of SET.
    sets << qi(c->name) + QStringLiteral(" = ") + v;
  } while (p.accept_op(","));
  QString sql = QStringLiteral("UPDATE %1").arg(qi(table));
  if (!alias.isEmpty()) sql += QStringLiteral(" AS ") + qi(alias);
  sql += QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
  if (!where_clause(p, scope, &sql)) return false;
  if (!p.at_end()) return p.fail_here("语句结束"), fail(p.error());
  tr->statements << sql;
  tr->kind = Translation::Kind::Update;
  return true;
}

bool Translator::delete_statement(Parser& p, Translation* tr) {
  p.next();  // DELETE
  // DELETE [*|t.*] FROM t [WHERE ...]
  if (p.peek().is_op("*"))
    p.next();
  else if (p.peek().type == Token::Type::Ident && !p.peek().is_word("from") &&
           p.peek(1).is_op(".") && p.peek(2).is_op("*")) {
    // Steps over name, dot and star. The condition looked at all three tokens before any was
    // consumed, so "DELETE FROM t" gets here with nothing skipped.
    p.next();
    p.next();
    p.next();
  }
  if (!p.expect_word("from")) return fail(p.error());
  QString table, alias;
  Scope scope;
  if (!single_target(p, "DELETE", &table, &alias, &scope)) return false;
  QString sql = QStringLiteral("DELETE FROM %1").arg(qi(table));
  if (!alias.isEmpty()) sql += QStringLiteral(" AS ") + qi(alias);
  if (!where_clause(p, scope, &sql)) return false;
  // Leftover tokens fail the statement before anything is added to tr, so a delete is never run
  // with its tail ignored.
  if (!p.at_end()) return p.fail_here("语句结束"), fail(p.error());
  tr->statements << sql;
  tr->kind = Translation::Kind::Delete;
  return true;
}

}  // namespace jet

}  // namespace db
