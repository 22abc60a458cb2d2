// Jet SQL -> SQLite: expressions, typed by the kinds of the columns they compare and write.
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

// ---- expressions ----

const ColumnInfo* Translator::resolve(const Expr& col, const Scope& scope, QString* source_alias) {
  // Searches the innermost scope first and then each parent, which is how a correlated sub-select
  // reaches columns of the outer query. Within a scope the first source that has the column wins,
  // so source order matters. Returns null when nothing matches, and leaves *source_alias untouched
  // then.
  for (const Scope* s = &scope; s; s = s->parent) {
    for (const Source& src : s->sources) {
      // A qualifier may be the source's alias or, for a base table, its real name. An empty
      // qualifier matches every source.
      if (!col.qualifier.isEmpty() && !same_name(src.alias, col.qualifier) &&
          !(src.base && same_name(src.table, col.qualifier)))
        continue;
      if (const ColumnInfo* c = find_col(src, col.text)) {
        if (source_alias) *source_alias = src.alias;
        return c;
      }
    }
  }
  return nullptr;
}

// Gives the kind of the result without emitting SQL. The choices here must agree with what
// emit_binary writes, because emit_write and emit_compare decide on conversions from this kind.
ColumnKind Translator::kind_of_binary(const Expr& e, const Scope& scope) {
  const QString& op = e.text;
  if (op == u"&") return ColumnKind::Memo;
  if (op != u"+" && op != u"-" && op != u"*" && op != u"/" && op != u"^" && op != u"\\" &&
      op != u"mod")
    return ColumnKind::YesNo;  // comparisons and logic
  const ColumnKind a = kind_of(*e.args[0], scope), b = kind_of(*e.args[1], scope);
  if (op == u"+" || op == u"-") {
    // Two dates subtracted give a count of days, hence Double, while a date plus or minus a number
    // is still a date. A number minus a date is not a date and falls through to the numeric rules.
    if (a == ColumnKind::Date && b == ColumnKind::Date)
      return op == u"-" ? ColumnKind::Double : ColumnKind::Date;
    if (a == ColumnKind::Date || (b == ColumnKind::Date && op == u"+")) return ColumnKind::Date;
    if (op == u"+" && is_textual(a) && is_textual(b)) return ColumnKind::Memo;
    // One Currency side is enough for plus and minus: Currency + Integer is Currency. Only after
    // that do two Integers stay Integer, and whatever is left is Double.
    if (a == ColumnKind::Currency || b == ColumnKind::Currency) return ColumnKind::Currency;
    if (a == ColumnKind::Integer && b == ColumnKind::Integer) return ColumnKind::Integer;
    return ColumnKind::Double;
  }
  if (op == u"*") {
    if (a == ColumnKind::Integer && b == ColumnKind::Integer) return ColumnKind::Integer;
    if (is_money_pair(a, b)) return ColumnKind::Currency;
    return ColumnKind::Double;
  }
  if (op == u"/" || op == u"^") return ColumnKind::Double;
  if (op == u"\\" || op == u"mod") return ColumnKind::Integer;
  return ColumnKind::YesNo;  // comparisons and logic
}

// Names are compared exactly, so e.text has to be in lower case. A function found in none of the
// tests yields Unknown, which makes emit_write add a conversion for most target kinds.
ColumnKind Translator::kind_of_func(const Expr& e, const Scope& scope) {
  const QString& f = e.text;
  static const QStringList dates = {"date",       "now",       "time",      "dateadd", "dateserial",
                                    "timeserial", "datevalue", "timevalue", "cdate",   "cvdate"};
  static const QStringList texts = {"format",  "mid",   "left",  "right",  "trim",  "ltrim",
                                    "rtrim",   "ucase", "lcase", "cstr",   "space", "string",
                                    "replace", "chr",   "str",   "strconv"};
  static const QStringList ints = {"year",   "month",    "day",      "hour",     "minute",
                                   "second", "weekday",  "datediff", "datepart", "len",
                                   "instr",  "instrrev", "cint",     "clng",     "cbyte",
                                   "count",  "sgn",      "asc",      "strcomp"};
  static const QStringList doubles = {"val", "cdbl",  "csng",   "avg", "sqr", "exp",
                                      "log", "stdev", "stdevp", "var", "varp"};
  // Must come before the lookup in doubles, which also holds avg and would turn an average of
  // money into a Double.
  if (f == u"avg" && e.args.size() == 1 && kind_of(*e.args[0], scope) == ColumnKind::Currency)
    return ColumnKind::Currency;
  if (dates.contains(f)) return ColumnKind::Date;
  if (texts.contains(f)) return ColumnKind::Memo;
  if (ints.contains(f)) return ColumnKind::Integer;
  if (doubles.contains(f)) return ColumnKind::Double;
  if (f == u"ccur") return ColumnKind::Currency;
  if (f == u"isnull" || f == u"isdate" || f == u"isnumeric" || f == u"cbool")
    return ColumnKind::YesNo;
  // These functions return a value of the same kind as their first argument, so the sum of a
  // Currency column is Currency and the max of a Date column is a Date.
  if ((f == u"sum" || f == u"min" || f == u"max" || f == u"first" || f == u"last" || f == u"int" ||
       f == u"fix" || f == u"abs" || f == u"round" || f == u"nz") &&
      !e.args.empty())
    return kind_of(*e.args[0], scope);
  // Both branches must agree on a kind. A literal Null in one branch has no kind of its own, so
  // IIf(x, Null, [d]) takes the kind of [d]. Two different kinds leave the result Unknown.
  if (f == u"iif" && e.args.size() == 3) {
    const ColumnKind a = kind_of(*e.args[1], scope), b = kind_of(*e.args[2], scope);
    if (a == b) return a;
    if (e.args[1]->k == EK::Null) return b;
    if (e.args[2]->k == EK::Null) return a;
  }
  return ColumnKind::Unknown;
}

// Works out an expression's kind from its syntax and the catalog only. It records no error for a
// column that does not resolve, but returns Unknown.
ColumnKind Translator::kind_of(const Expr& e, const Scope& scope) {
  switch (e.k) {
    case EK::Number:
      // The spelling decides: 15 is Integer, while 1.5 and 1e3 are Double.
      return (e.text.contains(u'.') || e.text.contains(u'e', Qt::CaseInsensitive))
                 ? ColumnKind::Double
                 : ColumnKind::Integer;
    case EK::String:
      return ColumnKind::Text;
    case EK::Date:
      return ColumnKind::Date;
    case EK::Bool:
      return ColumnKind::YesNo;
    case EK::Null:
      return ColumnKind::Unknown;
    case EK::Column: {
      const ColumnInfo* c = resolve(e, scope);
      return c ? c->kind : ColumnKind::Unknown;
    }
    case EK::Unary:
      // Negating a yes/no value can give 1, which is not a stored yes/no, so the result counts as
      // Integer. A non-numeric operand such as a date gives Double, matching the day number that
      // ex negates.
      if (e.text == u"-") {
        const ColumnKind k = kind_of(*e.args[0], scope);
        return is_numeric(k) ? (k == ColumnKind::YesNo ? ColumnKind::Integer : k)
                             : ColumnKind::Double;
      }
      return ColumnKind::Integer;
    case EK::Binary:
      return kind_of_binary(e, scope);
    case EK::Func:
      return kind_of_func(e, scope);
    case EK::Subquery: {
      if (!e.sub || e.sub->items.size() != 1) return ColumnKind::Unknown;
      // The kind of a scalar sub-select's one column, read in its own scope.
      Scope inner;
      // Linking to the outer scope first lets the sub-select's column resolve against the outer
      // sources when its own FROM does not have it.
      inner.parent = &scope;
      for (const auto& f : e.sub->from) {
        QString dummy;
        if (!build_sources(*f, &scope, &inner, &dummy)) return ColumnKind::Unknown;
      }
      return kind_of(*e.sub->items[0].expr, inner);
    }
    // What is left are the tests, such as BETWEEN, IN, LIKE, IS NULL and EXISTS, which yield a
    // truth value.
    default:
      return ColumnKind::YesNo;
  }
}

// A literal placed against a value of kind `other`: a date text becomes the stored date, a
// yes/no or 1/0 the stored -1/0; texts compare without regard to case.
QString Translator::emit_against(const Expr& lit, ColumnKind other, const Scope& scope, bool* ok) {
  *ok = true;
  // With shape_ set, a literal that has a parameter number is written as a placeholder that
  // carries the kind it stands against and its sign. This returns before the literal's value is
  // looked at, so the SQL text does not depend on it.
  if (shape_) {
    bool negated = false;
    const int param = literal_param_of(lit, &negated);
    if (param >= 0) {
      QString p = placeholder(param, negated, LiteralParam::Use::Against, other, nullptr);
      // The collation is part of the SQL text, so it has to be added here, under the same
      // condition as for a quoted text further down plus the exclusion of dates.
      if (lit.k == EK::String && other != ColumnKind::Date && !is_numeric(other))
        p += QStringLiteral(" COLLATE NOCASE");
      return p;
    }
  }
  if (other == ColumnKind::Date) {
    // A text that is no date is an error here, not a comparison that quietly fails: *ok goes false
    // and the message is recorded.
    if (lit.k == EK::String) {
      const auto d = normalize_date(lit.text);
      if (!d) {
        *ok = false;
        fail(QStringLiteral("标准表达式中数据类型不匹配：'%1' 不是日期").arg(lit.text));
        return {};
      }
      return quote_string(*d);
    }
    // A number is taken as a day count and written as the stored date text. If no date corresponds
    // to it, the number itself is emitted.
    if (lit.k == EK::Number || (lit.k == EK::Unary && lit.args[0]->k == EK::Number)) {
      const auto d = normalize_date(*literal_number(lit));
      if (d) return quote_string(*d);
    }
    return ex(lit, scope);
  }
  if (other == ColumnKind::YesNo) {
    // Every nonzero number becomes -1, so [Paid] = 1 and [Paid] = 5 both compare with the stored
    // yes.
    if (const auto n = literal_number(lit))
      return *n != 0 ? QStringLiteral("-1") : QStringLiteral("0");
    if (lit.k == EK::String) {
      const auto b = normalize_yes_no(lit.text);
      if (!b) {
        *ok = false;
        fail(QStringLiteral("标准表达式中数据类型不匹配：'%1' 不是是/否值").arg(lit.text));
        return {};
      }
      return QString::number(*b);
    }
    return ex(lit, scope);
  }
  // Against a numeric kind the text is emitted plainly through ex, as a collation has no meaning
  // for numbers.
  if (lit.k == EK::String && !is_numeric(other))
    return quote_string(lit.text) + QStringLiteral(" COLLATE NOCASE");
  // The column holds ordinary text, so the date literal is turned into the text form of a date and
  // not its stored form.
  if (lit.k == EK::Date && is_textual(other))
    return quote_string(text::cstr_date_text(parse_stored_date(lit.text)));
  return ex(lit, scope);
}

// When exactly one side is a literal, it is shaped by the kind of the other side: for a yes/no
// column Paid, "Paid = 1" compares with -1. Two literals, or none, are emitted as they stand apart
// from the date rule below.
QString Translator::emit_compare(const QString& op, const Expr& a, const Expr& b,
                                 const Scope& scope) {
  const bool la = is_literal(a), lb = is_literal(b);
  QString left, right;
  bool ok = true;
  if (lb && !la) {
    left = ex(a, scope);
    right = emit_against(b, kind_of(a, scope), scope, &ok);
  } else if (la && !lb) {
    left = emit_against(a, kind_of(b, scope), scope, &ok);
    right = ex(b, scope);
  } else {
    // Only a computed text is wrapped in jet_store_date. A plain text column is compared as it is,
    // which is what the EK::Column tests are for.
    const ColumnKind ka = kind_of(a, scope), kb = kind_of(b, scope);
    left = ex(a, scope);
    right = ex(b, scope);
    // A date compared with a text expression: the text is read as a date.
    if (ka == ColumnKind::Date && is_textual(kb) && b.k != EK::Column)
      right = QStringLiteral("jet_store_date(%1)").arg(right);
    if (kb == ColumnKind::Date && is_textual(ka) && a.k != EK::Column)
      left = QStringLiteral("jet_store_date(%1)").arg(left);
  }
  // emit_against has already recorded the error, so an empty string is enough for the caller.
  if (!ok) return {};
  return u'(' + left + u' ' + op + u' ' + right + u')';
}

namespace {
// Declared ahead because collect_concat uses it before its definition. The two unnamed namespace
// blocks in a file are one and the same namespace, so this is the function defined below.
void collect_chain(const Expr& e, const QString& op, std::vector<const Expr*>* parts);
}  // namespace

// A date in arithmetic counts as its day number (the stored text would read as its year).
QString as_number(const QString& sql, ColumnKind kind) {
  return kind == ColumnKind::Date ? QStringLiteral("jet_cdbl(%1)").arg(sql) : sql;
}

void Translator::collect_concat(const Expr& e, std::vector<const Expr*>* parts) {
  collect_chain(e, QStringLiteral("&"), parts);
}

namespace {
// The operands of a chain of one binary operator, left to right.
void collect_chain(const Expr& e, const QString& op, std::vector<const Expr*>* parts) {
  // Descends into both sides, so a & (b & c) and (a & b) & c both give a, b, c. That is correct
  // only for operators whose grouping does not matter; do not use it for minus or division.
  if (e.k == EK::Binary && e.text == op) {
    collect_chain(*e.args[0], op, parts);
    collect_chain(*e.args[1], op, parts);
  } else {
    parts->push_back(&e);
  }
}
}  // namespace

// Operators: comparisons typed by their sides, concatenation, logic and arithmetic (dates as
// day counts, money counted exactly).
QString Translator::emit_binary(const Expr& e, const Scope& scope) {
  // The comparison, concatenation and AND/OR branches come first because they emit their operands
  // themselves. Every later branch shares the two operand strings made in the middle of the
  // method.
  const QString& op = e.text;
  const Expr& a = *e.args[0];
  const Expr& b = *e.args[1];
  if (op == u"=" || op == u"<>" || op == u"<" || op == u">" || op == u"<=" || op == u">=")
    return emit_compare(op, a, b, scope);
  // The whole chain becomes one call, so a & b & c is jet_concat(a, b, c) and not nested calls.
  // Each date operand is turned into its display text first, since its stored text would otherwise
  // be joined in.
  if (op == u"&") {
    std::vector<const Expr*> parts;
    collect_concat(e, &parts);
    QStringList args;
    for (const Expr* part : parts) {
      QString s = ex(*part, scope);
      if (kind_of(*part, scope) == ColumnKind::Date) s = QStringLiteral("jet_date_text(%1)").arg(s);
      args << s;
    }
    return QStringLiteral("jet_concat(%1)").arg(args.join(QStringLiteral(", ")));
  }
  if (op == u"and" || op == u"or") {
    // A chain of one of them is written flat: SQLite's parser nests one level per parenthesis.
    std::vector<const Expr*> parts;
    collect_chain(e, op, &parts);
    QStringList sql;
    for (const Expr* part : parts) sql << ex(*part, scope);
    return u'(' + sql.join(op == u"and" ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) + u')';
  }
  const QString l = ex(a, scope), r = ex(b, scope);
  // Comparing with 0 first reduces each side to a truth value. Without that, -1 and 1 would count
  // as different although both mean yes.
  if (op == u"xor") return QStringLiteral("((%1 <> 0) <> (%2 <> 0))").arg(l, r);
  if (op == u"eqv") return QStringLiteral("((%1 <> 0) = (%2 <> 0))").arg(l, r);
  // An implication is false only when the left side is true and the right side false: for -1 and 0
  // both halves of the OR fail.
  if (op == u"imp") return QStringLiteral("((%1 = 0) OR (%2 <> 0))").arg(l, r);
  const ColumnKind ka = kind_of(a, scope), kb = kind_of(b, scope);
  if (op == u"+") {
    // jet_date_plus takes the date first, so 1 + [d] is written with its operands swapped by the
    // second test.
    if (ka == ColumnKind::Date && kb != ColumnKind::Date)
      return QStringLiteral("jet_date_plus(%1, %2)").arg(l, r);
    if (kb == ColumnKind::Date && ka != ColumnKind::Date)
      return QStringLiteral("jet_date_plus(%1, %2)").arg(r, l);
    if (is_money_pair(ka, kb)) return QStringLiteral("jet_money_add(%1, %2)").arg(l, r);
    if (is_numeric(ka) && is_numeric(kb)) return QStringLiteral("(%1 + %2)").arg(l, r);
    // Reached when a side is text or of unknown kind. SQLite's own + would read texts as numbers,
    // so the choice is left to jet_add.
    return QStringLiteral("jet_add(%1, %2)").arg(l, r);
  }
  if (op == u"-") {
    if (ka == ColumnKind::Date && kb == ColumnKind::Date)
      return QStringLiteral("jet_date_minus(%1, %2)").arg(l, r);
    // Subtracting days is written as adding their negative, so [d] - 7 becomes jet_date_plus with
    // (- 7).
    if (ka == ColumnKind::Date) return QStringLiteral("jet_date_plus(%1, (- %2))").arg(l, r);
    if (is_money_pair(ka, kb)) return QStringLiteral("jet_money_sub(%1, %2)").arg(l, r);
    return QStringLiteral("(%1 - %2)").arg(l, r);
  }
  if (op == u"*") {
    if (is_money_pair(ka, kb)) return QStringLiteral("jet_money_mul(%1, %2)").arg(l, r);
    // as_number matters only for a date operand; other kinds pass through unchanged.
    return QStringLiteral("(%1 * %2)").arg(as_number(l, ka), as_number(r, kb));
  }
  // Jet's / always divides as floating point; by zero it gives Null here.
  if (op == u"/")
    return QStringLiteral("(CAST(%1 AS REAL) / %2)").arg(as_number(l, ka), as_number(r, kb));
  if (op == u"\\") return QStringLiteral("jet_intdiv(%1, %2)").arg(l, r);
  if (op == u"mod") return QStringLiteral("jet_mod(%1, %2)").arg(l, r);
  if (op == u"^") return QStringLiteral("jet_pow(%1, %2)").arg(l, r);
  fail(QStringLiteral("不支持的运算符 %1").arg(op));
  return {};
}

// args[0] is the tested value. The list is either the sub-select in e.sub or the remaining args,
// which is why the loop starts at 1.
QString Translator::emit_in(const Expr& e, const Scope& scope) {
  const Expr& x = *e.args[0];
  QString left = ex(x, scope);
  // The current scope is passed as the parent, so the sub-select may refer to columns of the row
  // being tested.
  if (e.sub) {
    QString sub;
    std::vector<OutCol> cols;
    if (!emit_select(*e.sub, &scope, false, &sub, &cols, nullptr)) return {};
    return QStringLiteral("(%1 %2IN (%3))")
        .arg(left, e.negated ? QStringLiteral("NOT ") : QString(), sub);
  }
  const ColumnKind k = kind_of(x, scope);
  QStringList items;
  bool any_text = false;
  for (size_t i = 1; i < e.args.size(); ++i) {
    const Expr& item = *e.args[i];
    if (is_literal(item)) {
      bool ok = true;
      QString s = emit_against(item, k, scope, &ok);
      if (!ok) return {};
      // The collation of IN comes from its left side.
      if (s.endsWith(QLatin1String(" COLLATE NOCASE"))) {
        // 15 is the length of " COLLATE NOCASE" with its leading space: 1 + 7 + 1 + 6. The suffix
        // comes off the item, and any_text remembers to put the collation on the left side.
        // Placeholders end in the same suffix and are handled alike.
        s.chop(15);
        any_text = true;
      }
      items << s;
    } else {
      items << ex(item, scope);
    }
  }
  // A text column is left bare and compares by the collation it was declared with. Any other left
  // side, such as a function result, has no such collation and gets NOCASE here.
  if (any_text && !(x.k == EK::Column && is_textual(k)))
    left = QStringLiteral("(%1 COLLATE NOCASE)").arg(left);
  return QStringLiteral("(%1 %2IN (%3))")
      .arg(left, e.negated ? QStringLiteral("NOT ") : QString(), items.join(QStringLiteral(", ")));
}

// Emits one expression as SQLite text. On failure it records the error and returns an empty
// string, but a failure deeper down may be wrapped in other text, so callers should test error_
// and not just emptiness.
QString Translator::ex(const Expr& e, const Scope& scope) {
  if (shape_ && e.param >= 0 && (e.k == EK::Number || e.k == EK::String || e.k == EK::Date))
    return placeholder(e.param, false, LiteralParam::Use::Plain, ColumnKind::Unknown, nullptr);
  switch (e.k) {
    case EK::Number: {
      QString t = e.text;
      // SQLite gets a digit on both sides of the point or no point: ".5" becomes 0.5 and "5."
      // becomes 5.
      if (t.startsWith(u'.')) t.prepend(u'0');
      if (t.endsWith(u'.')) t.chop(1);
      return t;
    }
    case EK::String:
      return quote_string(e.text);
    case EK::Date:
      // The text of a date literal is already in the stored form, so it needs quoting but no
      // conversion.
      return quote_string(e.text);
    case EK::Bool:
      return e.text;
    case EK::Null:
      return QStringLiteral("NULL");
    case EK::Column: {
      QString src;
      const ColumnInfo* c = resolve(e, scope, &src);
      // A resolved column is written with the catalog's spelling. One that does not resolve keeps
      // its own text, and no error is raised here.
      const QString name = c ? c->name : e.text;
      if (e.qualifier.isEmpty()) return qi(name);
      return qi(e.qualifier) + u'.' + qi(name);
    }
    case EK::Star:
      fail(QStringLiteral("此处不能使用 '*'"));
      return {};
    case EK::Unary: {
      const QString inner = ex(*e.args[0], scope);
      if (e.text == u"not") return QStringLiteral("(NOT %1)").arg(inner);
      // A date operand is turned into its day number first, because a minus sign before the stored
      // text would negate only its leading digits.
      return QStringLiteral("(- %1)").arg(as_number(inner, kind_of(*e.args[0], scope)));
    }
    case EK::Binary:
      return emit_binary(e, scope);
    case EK::Func:
      return emit_func(e, scope);
    case EK::Between: {
      const Expr& x = *e.args[0];
      const ColumnKind k = kind_of(x, scope);
      // Each bound has its own flag, because emit_against sets its flag to true on entry and a
      // shared one would let a good upper bound hide a bad lower one.
      bool ok1 = true, ok2 = true;
      const QString lo =
          is_literal(*e.args[1]) ? emit_against(*e.args[1], k, scope, &ok1) : ex(*e.args[1], scope);
      const QString hi =
          is_literal(*e.args[2]) ? emit_against(*e.args[2], k, scope, &ok2) : ex(*e.args[2], scope);
      if (!ok1 || !ok2) return {};
      return QStringLiteral("(%1 %2BETWEEN %3 AND %4)")
          .arg(ex(x, scope), e.negated ? QStringLiteral("NOT ") : QString(), lo, hi);
    }
    case EK::In:
      return emit_in(e, scope);
    case EK::Like: {
      const Expr& x = *e.args[0];
      QString left = ex(x, scope);
      // Jet matches a date by its text.
      if (kind_of(x, scope) == ColumnKind::Date)
        left = QStringLiteral("jet_date_text(%1)").arg(left);
      return QStringLiteral("(%1 %2LIKE %3)")
          .arg(left, e.negated ? QStringLiteral("NOT ") : QString(), ex(*e.args[1], scope));
    }
    case EK::IsNull:
      return QStringLiteral("(%1 IS %2NULL)")
          .arg(ex(*e.args[0], scope), e.negated ? QStringLiteral("NOT ") : QString());
    // The sub-select is emitted with this scope as its parent and its column list is dropped,
    // since only the text is needed. EXISTS below does the same.
    case EK::Subquery: {
      QString sub;
      std::vector<OutCol> cols;
      if (!emit_select(*e.sub, &scope, false, &sub, &cols, nullptr)) return {};
      return u'(' + sub + u')';
    }
    case EK::Exists: {
      QString sub;
      std::vector<OutCol> cols;
      if (!emit_select(*e.sub, &scope, false, &sub, &cols, nullptr)) return {};
      return QStringLiteral("(EXISTS (%1))").arg(sub);
    }
  }
  return {};
}

// One row of the function table. The argument limits are inclusive, so equal limits mean a fixed
// count. The jet name must be in lower case, as emit_func compares it exactly with e.text.
struct FnSpec {
  const char* jet;
  const char* sqlite;
  int min_args;
  int max_args;
};

// Jet functions that map one to one onto a registered function (or a SQLite aggregate).
const FnSpec kFunctionMap[] = {
    {"date", "jet_date", 0, 0},
    {"now", "jet_now", 0, 0},
    {"time", "jet_time", 0, 0},
    {"year", "jet_year", 1, 1},
    {"month", "jet_month", 1, 1},
    {"day", "jet_day", 1, 1},
    {"hour", "jet_hour", 1, 1},
    {"minute", "jet_minute", 1, 1},
    {"second", "jet_second", 1, 1},
    {"weekday", "jet_weekday", 1, 2},
    {"dateadd", "jet_dateadd", 3, 3},
    {"datediff", "jet_datediff", 3, 5},
    {"datepart", "jet_datepart", 2, 4},
    {"dateserial", "jet_dateserial", 3, 3},
    {"timeserial", "jet_timeserial", 3, 3},
    {"datevalue", "jet_datevalue", 1, 1},
    {"timevalue", "jet_timevalue", 1, 1},
    {"cdate", "jet_cdate", 1, 1},
    {"cvdate", "jet_cdate", 1, 1},
    {"isdate", "jet_isdate", 1, 1},
    {"len", "jet_len", 1, 1},
    {"mid", "jet_mid", 2, 3},
    {"left", "jet_left", 2, 2},
    {"right", "jet_right", 2, 2},
    {"trim", "jet_trim", 1, 1},
    {"ltrim", "jet_ltrim", 1, 1},
    {"rtrim", "jet_rtrim", 1, 1},
    {"instr", "jet_instr", 2, 4},
    {"instrrev", "jet_instrrev", 2, 4},
    {"ucase", "jet_ucase", 1, 1},
    {"lcase", "jet_lcase", 1, 1},
    {"space", "jet_space", 1, 1},
    {"string", "jet_string", 2, 2},
    {"replace", "jet_replace", 3, 6},
    {"strcomp", "jet_strcomp", 2, 3},
    {"asc", "jet_asc", 1, 1},
    {"chr", "jet_chr", 1, 1},
    {"str", "jet_str", 1, 1},
    {"val", "jet_val", 1, 1},
    {"isnumeric", "jet_isnumeric", 1, 1},
    {"cint", "jet_cint", 1, 1},
    {"clng", "jet_clng", 1, 1},
    {"cbyte", "jet_cbyte", 1, 1},
    {"cdbl", "jet_cdbl", 1, 1},
    {"cdec", "jet_cdbl", 1, 1},
    {"csng", "jet_csng", 1, 1},
    {"ccur", "jet_ccur", 1, 1},
    {"cbool", "jet_cbool", 1, 1},
    {"int", "jet_int", 1, 1},
    {"fix", "jet_fix", 1, 1},
    {"abs", "jet_abs", 1, 1},
    {"sgn", "jet_sgn", 1, 1},
    {"round", "jet_round", 1, 2},
    {"sqr", "jet_sqr", 1, 1},
    {"exp", "jet_exp", 1, 1},
    {"log", "jet_log", 1, 1},
    {"sum", "sum", 1, 1},
    {"avg", "avg", 1, 1},
    {"min", "min", 1, 1},
    {"max", "max", 1, 1},
    {"first", "jet_first", 1, 1},
    {"last", "jet_last", 1, 1},
};

// Functions that need special SQL are handled first and the table is searched last, so a special
// case placed after the table would never apply to a name that is also in it. An empty result
// means an error was recorded.
QString Translator::emit_func(const Expr& e, const Scope& scope) {
  const QString& f = e.text;
  const int n = int(e.args.size());
  // Records the error itself and returns false, so the branches only have to return an empty
  // string. The message uses the spelling from the statement.
  auto arity = [&](int lo, int hi) {
    if (n < lo || n > hi) {
      fail(QStringLiteral("函数 %1 的参数个数不对").arg(e.spelling));
      return false;
    }
    return true;
  };
  auto arg = [&](int i) { return ex(*e.args[size_t(i)], scope); };
  // Comes before the general refusal of a star because count is the one function that accepts it.
  if (f == u"count") {
    if (e.star) return QStringLiteral("count(*)");
    if (!arity(1, 1)) return {};
    return QStringLiteral("count(%1)").arg(arg(0));
  }
  if (e.star) {
    fail(QStringLiteral("函数 %1 中不能使用 '*'").arg(e.spelling));
    return {};
  }
  // CASE in SQLite evaluates only the branch it picks, so a branch that is not chosen has no
  // effect on the result.
  if (f == u"iif") {
    if (!arity(3, 3)) return {};
    return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(arg(0), arg(1), arg(2));
  }
  if (f == u"switch") {
    // The arguments are pairs of condition and value, so an odd count is wrong. No count can
    // satisfy limits of -1 and -1, so this call serves only to record the error.
    if (n < 2 || n % 2 != 0) return arity(-1, -1), QString();
    QString out = QStringLiteral("(CASE");
    for (int i = 0; i < n; i += 2)
      out += QStringLiteral(" WHEN %1 THEN %2").arg(arg(i), arg(i + 1));
    return out + QStringLiteral(" END)");
  }
  if (f == u"choose") {
    if (n < 2) return arity(2, 100), QString();
    // Choose(2, a, b) becomes CASE jet_fix(2) WHEN 1 THEN a WHEN 2 THEN b END. The choices count
    // from 1, matching their position in args, and an index outside them gives Null as there is no
    // ELSE.
    QString out = QStringLiteral("(CASE jet_fix(%1)").arg(arg(0));
    for (int i = 1; i < n; ++i) out += QStringLiteral(" WHEN %1 THEN %2").arg(i).arg(arg(i));
    return out + QStringLiteral(" END)");
  }
  if (f == u"nz") {
    if (!arity(1, 2)) return {};
    // An explicit replacement is used as written. Without one, the kind of the first argument
    // decides: 0 for numbers and an empty text for the rest, including an unknown kind.
    if (n == 2) return QStringLiteral("coalesce(%1, %2)").arg(arg(0), arg(1));
    const ColumnKind k = kind_of(*e.args[0], scope);
    return QStringLiteral("coalesce(%1, %2)")
        .arg(arg(0), is_numeric(k) ? QStringLiteral("0") : QStringLiteral("''"));
  }
  if (f == u"isnull") {
    if (!arity(1, 1)) return {};
    // IS NULL yields 1 or 0 in SQLite. The minus turns that into -1 or 0, the form in which yes/no
    // values are stored.
    return QStringLiteral("(- (%1 IS NULL))").arg(arg(0));
  }
  if (f == u"cstr") {
    if (!arity(1, 1)) return {};
    // A stored date is itself text, so jet_cstr could not tell it from any other text; the kind
    // known here picks the date form.
    if (kind_of(*e.args[0], scope) == ColumnKind::Date)
      return QStringLiteral("jet_date_text(%1)").arg(arg(0));
    return QStringLiteral("jet_cstr(%1)").arg(arg(0));
  }
  if (f == u"format") {
    if (!arity(1, 2)) return {};
    // The third argument of jet_format tells it whether the value is a date, which the value alone
    // does not show. A missing format is passed as an empty text.
    const bool is_date = kind_of(*e.args[0], scope) == ColumnKind::Date;
    return QStringLiteral("jet_format(%1, %2, %3)")
        .arg(arg(0), n > 1 ? arg(1) : QStringLiteral("''"),
             is_date ? QStringLiteral("1") : QStringLiteral("0"));
  }
  // Must come before the table, where plain sum and avg would match first and add money as
  // floating point.
  if ((f == u"sum" || f == u"avg") && n == 1 && kind_of(*e.args[0], scope) == ColumnKind::Currency)
    return QStringLiteral("jet_money_%1(%2)").arg(f, arg(0));
  // The first row with the name wins, so a function may appear only once. Arguments are passed in
  // their written order, with no defaults filled in for those left out.
  for (const FnSpec& spec : kFunctionMap) {
    if (f != QLatin1String(spec.jet)) continue;
    if (!arity(spec.min_args, spec.max_args)) return {};
    QStringList args;
    for (int i = 0; i < n; ++i) args << arg(i);
    return QStringLiteral("%1(%2)").arg(QLatin1String(spec.sqlite),
                                        args.join(QStringLiteral(", ")));
  }
  fail(QStringLiteral("表达式中 '%1' 函数未定义").arg(e.spelling));
  return {};
}

// A literal written into a column: converted to the column's stored form at translation.
QString Translator::literal_for_write(const Expr& e, const ColumnInfo& col, bool* ok) {
  *ok = true;
  // Clears *ok, records the error and returns an empty string, so each bad case below is a single
  // return.
  auto mismatch = [&](const QString& what) {
    *ok = false;
    fail(QStringLiteral("数据类型不匹配：%1 不能存入字段 %2").arg(what, col.name));
    return QString();
  };
  const QString shown =
      e.k == EK::String ? u'\'' + e.text + u'\'' : (e.k == EK::Number ? e.text : QString());
  switch (col.kind) {
    case ColumnKind::Date: {
      // Already in stored form, so it is only quoted.
      if (e.k == EK::Date) return quote_string(e.text);
      // Blank text empties a date column, whereas the numeric kinds below refuse it.
      if (e.k == EK::String && e.text.trimmed().isEmpty()) return QStringLiteral("NULL");
      if (e.k == EK::String) {
        const auto d = normalize_date(e.text);
        if (!d) return mismatch(shown);
        return quote_string(*d);
      }
      // A number is read as a day count. One that gives no date ends in the mismatch, unlike in
      // emit_against, which falls back to the bare number.
      const auto n = literal_number(e);
      if (n) {
        const auto d = normalize_date(*n);
        if (d) return quote_string(*d);
      }
      return mismatch(QStringLiteral("该值"));
    }
    case ColumnKind::YesNo: {
      // Any nonzero number is stored as -1. Texts are kept out of this test so that
      // normalize_yes_no alone decides what they mean.
      if (const auto n = literal_number(e); n && e.k != EK::String)
        return *n != 0 ? QStringLiteral("-1") : QStringLiteral("0");
      if (e.k == EK::String) {
        const auto b = normalize_yes_no(e.text);
        if (!b) return mismatch(shown);
        return QString::number(*b);
      }
      return mismatch(QStringLiteral("日期"));
    }
    case ColumnKind::Integer:
    case ColumnKind::Single:
    case ColumnKind::Double:
    case ColumnKind::Currency: {
      if (e.k == EK::String && e.text.trimmed().isEmpty())
        return mismatch(QStringLiteral("空文本"));
      // A date goes into a numeric column as its OLE day number, where the fraction is the time of
      // day.
      if (e.k == EK::Date) return number_sql(text::date_to_ole(parse_stored_date(e.text)));
      const auto n = literal_number(e);
      if (!n) return mismatch(shown);
      double d = *n;
      // Rounding happens on the literal itself, so the column receives the money value and not the
      // digits as typed.
      if (col.kind == ColumnKind::Currency) d = round_money(d);
      if (col.kind == ColumnKind::Integer) {
        // whole_number gives no result for a value that cannot be stored as an integer, and the
        // write is then refused.
        const auto whole = text::whole_number(d);
        if (!whole) return mismatch(shown);
        return QString::number(*whole);
      }
      if (col.kind == ColumnKind::Integer || e.k == EK::String) return number_sql(d);
      if (col.kind == ColumnKind::Currency) return number_sql(d);
      // A number for a Single or Double column keeps its digits as typed. The empty scope is
      // enough because a literal refers to no column.
      return ex(e, Scope());
    }
    case ColumnKind::Text:
    case ColumnKind::Memo: {
      if (e.k == EK::String) return quote_string(e.text);
      if (e.k == EK::Date) return quote_string(text::cstr_date_text(parse_stored_date(e.text)));
      // A yes/no literal is written as a word: its text "0" gives False and anything else gives
      // True.
      if (e.k == EK::Bool)
        return quote_string(e.text == u"0" ? QStringLiteral("False") : QStringLiteral("True"));
      const auto n = literal_number(e);
      if (n) return quote_string(text::cstr_number_text(*n));
      return ex(e, Scope());
    }
    case ColumnKind::Unknown:
      break;
  }
  return ex(e, Scope());
}

// Emits a value for storing in col: literals are converted now, while other expressions are
// wrapped in a function that converts them when the statement runs. The wrapper is left out where
// the kind shows that the value already fits. Without a column it is plain ex.
QString Translator::emit_write(const Expr& e, const ColumnInfo* col, const Scope& scope) {
  if (!col) return ex(e, scope);
  // Null becomes 0 for a yes/no column, so a missing answer is stored as no.
  if (e.k == EK::Null)
    return col->kind == ColumnKind::YesNo ? QStringLiteral("0") : QStringLiteral("NULL");
  if (is_literal(e)) {
    bool negated = false;
    const int param = shape_ ? literal_param_of(e, &negated) : -1;
    // The value is not converted here. The placeholder gets the column and its kind, so the
    // conversion belongs to whatever fills it in.
    if (param >= 0) return placeholder(param, negated, LiteralParam::Use::Write, col->kind, col);
    bool ok = true;
    QString s = literal_for_write(e, *col, &ok);
    return ok ? s : QString();
  }
  const QString v = ex(e, scope);
  // An empty text means ex failed; wrapping it would hide that behind something like jet_money().
  if (v.isEmpty()) return v;
  const ColumnKind k = kind_of(e, scope);
  switch (col->kind) {
    case ColumnKind::Date:
      return k == ColumnKind::Date ? v : QStringLiteral("jet_store_date(%1)").arg(v);
    case ColumnKind::YesNo:
      // Only a yes/no column is copied bare. A comparison is also of kind YesNo, but SQLite
      // computes it as 1 or 0, so SET f = (a > b) goes through jet_store_yesno to store -1 for
      // true.
      return k == ColumnKind::YesNo && e.k == EK::Column
                 ? v
                 : QStringLiteral("jet_store_yesno(%1)").arg(v);
    case ColumnKind::Currency:
      // Integers and money copied from a column pass unchanged. Computed money is converted again:
      // Price + 1 has kind Currency but is no column, so it is wrapped in jet_money.
      return (k == ColumnKind::Integer || (k == ColumnKind::Currency && e.k == EK::Column))
                 ? v
                 : QStringLiteral("jet_money(%1)").arg(v);
    case ColumnKind::Integer:
      // Other kinds go through jet_convert, which is also given the column's name.
      return (k == ColumnKind::Integer || k == ColumnKind::YesNo)
                 ? v
                 : QStringLiteral("jet_convert(%1, 'integer', 0, %2)")
                       .arg(v, quote_string(col->name));
    case ColumnKind::Single:
    case ColumnKind::Double:
      return is_numeric(k)
                 ? v
                 : QStringLiteral("jet_convert(%1, %2, 0, %3)")
                       .arg(v, quote_string(kind_word(col->kind)), quote_string(col->name));
    case ColumnKind::Text:
    case ColumnKind::Memo:
      // Dates are stored in a text column as their display text and numbers as jet_cstr gives
      // them. Texts and values of unknown kind go in as they are.
      if (k == ColumnKind::Date) return QStringLiteral("jet_date_text(%1)").arg(v);
      if (is_numeric(k)) return QStringLiteral("jet_cstr(%1)").arg(v);
      return v;
    case ColumnKind::Unknown:
      break;
  }
  return v;
}

}  // namespace jet

}  // namespace db
