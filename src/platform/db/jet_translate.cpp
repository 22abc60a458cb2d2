// Jet SQL -> SQLite: the statement forms, the typing of comparisons and writes by column kind,
// and the DDL that gives SQLite Jet's column types.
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

namespace db {

namespace jet {

QString qi(const QString& name) {
  // Brackets: SQLite never reads them as a text literal (double quotes can fall back to one).
  if (!name.contains(u']')) return u'[' + name + u']';
  QString n = name;
  n.replace(u'`', QStringLiteral("``"));
  return u'`' + n + u'`';
}

QString declared_type(ColumnKind kind, int length) {
  switch (kind) {
    case ColumnKind::Integer:
      return QStringLiteral("INTEGER");
    case ColumnKind::Single:
      return QStringLiteral("SINGLE_REAL");
    case ColumnKind::Double:
      return QStringLiteral("DOUBLE");
    case ColumnKind::Currency:
      return QStringLiteral("MONEY_REAL");
    case ColumnKind::Date:
      return QStringLiteral("DATETEXT");
    case ColumnKind::YesNo:
      return QStringLiteral("YESNO_INT");
    case ColumnKind::Text:
      return QStringLiteral("TEXT(%1)").arg(length > 0 ? length : 255);
    case ColumnKind::Memo:
      return QStringLiteral("LONGTEXT");
    case ColumnKind::Unknown:
      break;
  }
  return QStringLiteral("BLOB");
}

QString kind_word(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::Integer:
      return QStringLiteral("integer");
    case ColumnKind::Single:
      return QStringLiteral("single");
    case ColumnKind::Double:
      return QStringLiteral("double");
    case ColumnKind::Currency:
      return QStringLiteral("currency");
    case ColumnKind::Date:
      return QStringLiteral("date");
    case ColumnKind::YesNo:
      return QStringLiteral("yesno");
    case ColumnKind::Text:
      return QStringLiteral("text");
    case ColumnKind::Memo:
      return QStringLiteral("memo");
    case ColumnKind::Unknown:
      break;
  }
  return QStringLiteral("blob");
}

bool is_numeric(ColumnKind k) {
  return k == ColumnKind::Integer || k == ColumnKind::Single || k == ColumnKind::Double ||
         k == ColumnKind::Currency || k == ColumnKind::YesNo;
}
bool is_textual(ColumnKind k) {
  return k == ColumnKind::Text || k == ColumnKind::Memo;
}

// The column definition of a column of `table`, as translated DDL writes it. `identity` columns
// are the rowid; Text(n) refuses a longer value by a named CHECK, whose name is the error text.
QString column_sql(const QString& table, const ColumnInfo& c, const QString& default_sql = {}) {
  (void)table;
  if (c.identity) return qi(c.name) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
  QString out = qi(c.name);
  if (c.kind != ColumnKind::Unknown || c.text_length > 0)
    out += u' ' + declared_type(c.kind, c.text_length);
  else
    out += QStringLiteral(" BLOB");
  if (is_textual(c.kind)) out += QStringLiteral(" COLLATE NOCASE");
  if (c.not_null) out += QStringLiteral(" NOT NULL");
  if (!default_sql.isEmpty())
    out += QStringLiteral(" DEFAULT ") + default_sql;
  else if (c.kind == ColumnKind::YesNo)
    out += QStringLiteral(" DEFAULT 0");
  if (c.kind == ColumnKind::Text) {
    const int n = c.text_length > 0 ? c.text_length : 255;
    out += QStringLiteral(" CONSTRAINT %1 CHECK (length(%2) <= %3)")
               .arg(qi(QStringLiteral("value too long for field %1 (at most %2 characters)")
                           .arg(c.name)
                           .arg(n)),
                    qi(c.name))
               .arg(n);
  }
  return out;
}

// ---- scopes: what the names of a statement refer to ----

struct OutCol {
  QString name;  // result column name as Jet names it
  ColumnKind kind = ColumnKind::Unknown;
  int text_length = 0;
  QString source;  // alias of the source for columns taken from one
  QString column;  // the column name there
  bool from_column = false;
};

struct Source {
  QString alias;  // as the statement refers to it (table name when there is no alias)
  QString table;  // base table name, empty for a sub-select
  bool base = false;
  bool known = false;
  std::shared_ptr<const std::vector<ColumnInfo>> cols;  // null when unknown
};

struct Scope {
  std::vector<Source> sources;
  const Scope* parent = nullptr;
};

bool same_name(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

const ColumnInfo* find_col(const Source& s, const QString& name) {
  if (!s.cols) return nullptr;
  for (const ColumnInfo& c : *s.cols)
    if (same_name(c.name, name)) return &c;
  return nullptr;
}

const char* const kAggregates[] = {"sum",  "count", "avg",    "min", "max", "first",
                                   "last", "stdev", "stdevp", "var", "varp"};

bool is_aggregate(const QString& fn) {
  for (const char* a : kAggregates)
    if (fn == QLatin1String(a)) return true;
  return false;
}

bool is_literal(const Expr& e) {
  switch (e.k) {
    case EK::Number:
    case EK::String:
    case EK::Date:
    case EK::Bool:
      return true;
    case EK::Unary:
      return e.text == u"-" && e.args[0]->k == EK::Number;
    default:
      return false;
  }
}

// The value of a number's text; plain digits (most literals) without the general parser.
double number_value(const QString& text) {
  const qsizetype n = text.size();
  if (n > 0 && n <= 15) {
    qint64 v = 0;
    bool digits = true;
    for (QChar c : text) {
      if (c < u'0' || c > u'9') {
        digits = false;
        break;
      }
      v = v * 10 + (c.unicode() - u'0');
    }
    if (digits) return double(v);
  }
  return text.toDouble();
}

// A literal's number, for numbers, negated numbers and numeric texts.
std::optional<double> literal_number(const Expr& e) {
  if (e.k == EK::Number) return number_value(e.text);
  if (e.k == EK::Bool) return e.text.toDouble();
  if (e.k == EK::Unary && e.text == u"-" && e.args[0]->k == EK::Number)
    return -number_value(e.args[0]->text);
  if (e.k == EK::String) return text::parse_number(e.text);
  return std::nullopt;
}

QString number_sql(double d) {
  if (d == std::trunc(d) && std::fabs(d) < 9e15) return QString::number(qint64(d));
  return QString::number(d, 'g', 17);
}

class Translator {
 public:
  Translator(const SchemaCatalog& catalog, const TranslateOptions& options)
      : catalog_(catalog), options_(options) {}

  Translation run(const QString& sql);
  Translation run_tokens(std::vector<Token> tokens);

  // Shape mode: literals that stand for parameters are written as ?N, each with how its value
  // is converted at binding time (params()). tainted() tells that the translation used such a
  // literal's value (or placed one where SQLite reads a number as a column position).
  void set_shape_mode() { shape_ = true; }
  bool tainted() const { return tainted_; }
  std::vector<LiteralParam> take_params() { return std::move(params_); }
  // The SQL that `literal` gives in the place described by `use` (without a collation that
  // the place adds); false where it fails or gives no single value.
  bool literal_sql(const LiteralParam& use, const Expr& literal, QString* sql);

 private:
  bool fail(const QString& what) {
    if (error_.isEmpty()) error_ = what;
    return false;
  }

  // statements
  bool statement(Parser& p, Translation* tr);
  bool select_statement(Parser& p, Translation* tr);
  bool insert_statement(Parser& p, Translation* tr);
  bool update_statement(Parser& p, Translation* tr);
  bool delete_statement(Parser& p, Translation* tr);
  // The columns of a table the statement names; a missing table fails as Jet reports it.
  std::shared_ptr<const std::vector<ColumnInfo>> table_columns(const QString& table);
  bool single_target(Parser& p, const char* verb, QString* table, QString* alias, Scope* scope);
  bool where_clause(Parser& p, const Scope& scope, QString* sql);
  bool create_statement(Parser& p, Translation* tr);
  bool alter_statement(Parser& p, Translation* tr);
  bool drop_statement(Parser& p, Translation* tr);

  // DDL helpers
  struct ColDef {
    ColumnInfo info;
    bool unique = false;
    QString default_sql;
  };
  bool parse_column_def(Parser& p, ColDef* def);
  bool parse_type(Parser& p, ColumnInfo* info);
  bool rebuild_table(const QString& table, const std::vector<ColumnInfo>& new_cols,
                     const QStringList& select_exprs, const QString& dropped_column,
                     QStringList* out);

  // SELECT
  bool emit_select(const Select& s, const Scope* parent, bool outermost, QString* sql,
                   std::vector<OutCol>* out_cols, Translation* tr, bool table_order = false);
  bool emit_core(const Select& s, const Scope* parent, bool outermost, QString* sql,
                 std::vector<OutCol>* out_cols, Translation* tr, Scope* scope_out);
  bool build_sources(const FromItem& item, const Scope* parent, Scope* scope, QString* sql);

  // expressions
  QString ex(const Expr& e, const Scope& scope);
  ColumnKind kind_of(const Expr& e, const Scope& scope);
  const ColumnInfo* resolve(const Expr& col, const Scope& scope, QString* source_alias = nullptr);
  QString emit_compare(const QString& op, const Expr& a, const Expr& b, const Scope& scope);
  QString emit_against(const Expr& lit, ColumnKind other, const Scope& scope, bool* ok);
  QString emit_func(const Expr& e, const Scope& scope);
  QString emit_write(const Expr& e, const ColumnInfo* col, const Scope& scope);
  QString literal_for_write(const Expr& e, const ColumnInfo& col, bool* ok);
  void collect_concat(const Expr& e, std::vector<const Expr*>* parts);

  QString placeholder(int literal, bool negated, LiteralParam::Use use, ColumnKind kind,
                      const ColumnInfo* column);
  void taint_if_literal(const Expr& e);

  const SchemaCatalog& catalog_;
  TranslateOptions options_;
  QString error_;
  bool shape_ = false;
  bool tainted_ = false;
  std::vector<LiteralParam> params_;
};

// The parameter a literal (or a negated number) stands for, or -1.
int literal_param_of(const Expr& e, bool* negated) {
  *negated = false;
  if (e.k == EK::Number || e.k == EK::String || e.k == EK::Date) return e.param;
  if (e.k == EK::Unary && e.text == u"-" && e.args[0]->k == EK::Number) {
    *negated = e.args[0]->param >= 0;
    return e.args[0]->param;
  }
  return -1;
}

QString Translator::placeholder(int literal, bool negated, LiteralParam::Use use, ColumnKind kind,
                                const ColumnInfo* column) {
  LiteralParam p;
  p.literal = literal;
  p.negated = negated;
  p.use = use;
  p.kind = kind;
  if (column) p.column = *column;
  params_.push_back(std::move(p));
  return u'?' + QString::number(params_.size());
}

// SQLite reads a number as a column position in ORDER BY and GROUP BY.
void Translator::taint_if_literal(const Expr& e) {
  bool negated = false;
  if (shape_ && is_literal(e) && literal_param_of(e, &negated) >= 0) tainted_ = true;
}

// ---- expressions ----

const ColumnInfo* Translator::resolve(const Expr& col, const Scope& scope, QString* source_alias) {
  for (const Scope* s = &scope; s; s = s->parent) {
    for (const Source& src : s->sources) {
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

ColumnKind Translator::kind_of(const Expr& e, const Scope& scope) {
  switch (e.k) {
    case EK::Number:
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
      if (e.text == u"-") {
        const ColumnKind k = kind_of(*e.args[0], scope);
        return is_numeric(k) ? (k == ColumnKind::YesNo ? ColumnKind::Integer : k)
                             : ColumnKind::Double;
      }
      return ColumnKind::Integer;
    case EK::Binary: {
      const QString& op = e.text;
      if (op == u"&") return ColumnKind::Memo;
      if (op != u"+" && op != u"-" && op != u"*" && op != u"/" && op != u"^" && op != u"\\" &&
          op != u"mod")
        return ColumnKind::YesNo;  // comparisons and logic
      const ColumnKind a = kind_of(*e.args[0], scope), b = kind_of(*e.args[1], scope);
      if (op == u"+" || op == u"-") {
        if (a == ColumnKind::Date && b == ColumnKind::Date)
          return op == u"-" ? ColumnKind::Double : ColumnKind::Date;
        if (a == ColumnKind::Date || (b == ColumnKind::Date && op == u"+")) return ColumnKind::Date;
        if (op == u"+" && is_textual(a) && is_textual(b)) return ColumnKind::Memo;
        if (a == ColumnKind::Currency || b == ColumnKind::Currency) return ColumnKind::Currency;
        if (a == ColumnKind::Integer && b == ColumnKind::Integer) return ColumnKind::Integer;
        return ColumnKind::Double;
      }
      if (op == u"*") {
        if (a == ColumnKind::Integer && b == ColumnKind::Integer) return ColumnKind::Integer;
        return ColumnKind::Double;
      }
      if (op == u"/" || op == u"^") return ColumnKind::Double;
      if (op == u"\\" || op == u"mod") return ColumnKind::Integer;
      return ColumnKind::YesNo;  // comparisons and logic
    }
    case EK::Func: {
      const QString& f = e.text;
      static const QStringList dates = {"date",       "now",        "time",      "dateadd",
                                        "dateserial", "timeserial", "datevalue", "timevalue",
                                        "cdate",      "cvdate"};
      static const QStringList texts = {"format",  "mid",   "left",  "right",  "trim",  "ltrim",
                                        "rtrim",   "ucase", "lcase", "cstr",   "space", "string",
                                        "replace", "chr",   "str",   "strconv"};
      static const QStringList ints = {"year",   "month",    "day",      "hour",     "minute",
                                       "second", "weekday",  "datediff", "datepart", "len",
                                       "instr",  "instrrev", "cint",     "clng",     "cbyte",
                                       "count",  "sgn",      "asc",      "strcomp"};
      static const QStringList doubles = {"val", "cdbl",  "csng",   "avg", "sqr", "exp",
                                          "log", "stdev", "stdevp", "var", "varp"};
      if (dates.contains(f)) return ColumnKind::Date;
      if (texts.contains(f)) return ColumnKind::Memo;
      if (ints.contains(f)) return ColumnKind::Integer;
      if (doubles.contains(f)) return ColumnKind::Double;
      if (f == u"ccur") return ColumnKind::Currency;
      if (f == u"isnull" || f == u"isdate" || f == u"isnumeric" || f == u"cbool")
        return ColumnKind::YesNo;
      if ((f == u"sum" || f == u"min" || f == u"max" || f == u"first" || f == u"last" ||
           f == u"int" || f == u"fix" || f == u"abs" || f == u"round" || f == u"nz") &&
          !e.args.empty())
        return kind_of(*e.args[0], scope);
      if (f == u"iif" && e.args.size() == 3) {
        const ColumnKind a = kind_of(*e.args[1], scope), b = kind_of(*e.args[2], scope);
        if (a == b) return a;
        if (e.args[1]->k == EK::Null) return b;
        if (e.args[2]->k == EK::Null) return a;
      }
      return ColumnKind::Unknown;
    }
    case EK::Subquery: {
      if (!e.sub || e.sub->items.size() != 1) return ColumnKind::Unknown;
      // The kind of a scalar sub-select's one column, read in its own scope.
      Scope inner;
      inner.parent = &scope;
      for (const auto& f : e.sub->from) {
        QString dummy;
        if (!build_sources(*f, &scope, &inner, &dummy)) return ColumnKind::Unknown;
      }
      return kind_of(*e.sub->items[0].expr, inner);
    }
    default:
      return ColumnKind::YesNo;
  }
}

// A literal placed against a value of kind `other`: a date text becomes the stored date, a
// yes/no or 1/0 the stored -1/0; texts compare without regard to case.
QString Translator::emit_against(const Expr& lit, ColumnKind other, const Scope& scope, bool* ok) {
  *ok = true;
  if (shape_) {
    bool negated = false;
    const int param = literal_param_of(lit, &negated);
    if (param >= 0) {
      QString p = placeholder(param, negated, LiteralParam::Use::Against, other, nullptr);
      if (lit.k == EK::String && other != ColumnKind::Date && !is_numeric(other))
        p += QStringLiteral(" COLLATE NOCASE");
      return p;
    }
  }
  if (other == ColumnKind::Date) {
    if (lit.k == EK::String) {
      const auto d = normalize_date(lit.text);
      if (!d) {
        *ok = false;
        fail(QStringLiteral("data type mismatch in criteria expression: '%1' is not a date")
                 .arg(lit.text));
        return {};
      }
      return quote_string(*d);
    }
    if (lit.k == EK::Number || (lit.k == EK::Unary && lit.args[0]->k == EK::Number)) {
      const auto d = normalize_date(*literal_number(lit));
      if (d) return quote_string(*d);
    }
    return ex(lit, scope);
  }
  if (other == ColumnKind::YesNo) {
    if (const auto n = literal_number(lit))
      return *n != 0 ? QStringLiteral("-1") : QStringLiteral("0");
    if (lit.k == EK::String) {
      const auto b = normalize_yes_no(lit.text);
      if (b) return QString::number(*b);
    }
    return ex(lit, scope);
  }
  if (lit.k == EK::String && !is_numeric(other))
    return quote_string(lit.text) + QStringLiteral(" COLLATE NOCASE");
  if (lit.k == EK::Date && is_textual(other))
    return quote_string(jetfn::date_text(parse_stored_date(lit.text)));
  return ex(lit, scope);
}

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
    const ColumnKind ka = kind_of(a, scope), kb = kind_of(b, scope);
    left = ex(a, scope);
    right = ex(b, scope);
    // A date compared with a text expression: the text is read as a date.
    if (ka == ColumnKind::Date && is_textual(kb) && b.k != EK::Column)
      right = QStringLiteral("jet_store_date(%1)").arg(right);
    if (kb == ColumnKind::Date && is_textual(ka) && a.k != EK::Column)
      left = QStringLiteral("jet_store_date(%1)").arg(left);
  }
  if (!ok) return {};
  return u'(' + left + u' ' + op + u' ' + right + u')';
}

void Translator::collect_concat(const Expr& e, std::vector<const Expr*>* parts) {
  if (e.k == EK::Binary && e.text == u"&") {
    collect_concat(*e.args[0], parts);
    collect_concat(*e.args[1], parts);
  } else {
    parts->push_back(&e);
  }
}

QString Translator::ex(const Expr& e, const Scope& scope) {
  if (shape_ && e.param >= 0 && (e.k == EK::Number || e.k == EK::String || e.k == EK::Date))
    return placeholder(e.param, false, LiteralParam::Use::Plain, ColumnKind::Unknown, nullptr);
  switch (e.k) {
    case EK::Number: {
      QString t = e.text;
      if (t.startsWith(u'.')) t.prepend(u'0');
      if (t.endsWith(u'.')) t.chop(1);
      return t;
    }
    case EK::String:
      return quote_string(e.text);
    case EK::Date:
      return quote_string(e.text);
    case EK::Bool:
      return e.text;
    case EK::Null:
      return QStringLiteral("NULL");
    case EK::Column: {
      QString src;
      const ColumnInfo* c = resolve(e, scope, &src);
      const QString name = c ? c->name : e.text;
      if (e.qualifier.isEmpty()) return qi(name);
      return qi(e.qualifier) + u'.' + qi(name);
    }
    case EK::Star:
      fail(QStringLiteral("'*' is not allowed here"));
      return {};
    case EK::Unary: {
      const QString inner = ex(*e.args[0], scope);
      if (e.text == u"not") return QStringLiteral("(NOT %1)").arg(inner);
      return QStringLiteral("(- %1)").arg(inner);
    }
    case EK::Binary: {
      const QString& op = e.text;
      const Expr& a = *e.args[0];
      const Expr& b = *e.args[1];
      if (op == u"=" || op == u"<>" || op == u"<" || op == u">" || op == u"<=" || op == u">=")
        return emit_compare(op, a, b, scope);
      if (op == u"&") {
        std::vector<const Expr*> parts;
        collect_concat(e, &parts);
        QStringList args;
        for (const Expr* part : parts) {
          QString s = ex(*part, scope);
          if (kind_of(*part, scope) == ColumnKind::Date)
            s = QStringLiteral("jet_date_text(%1)").arg(s);
          args << s;
        }
        return QStringLiteral("jet_concat(%1)").arg(args.join(QStringLiteral(", ")));
      }
      const QString l = ex(a, scope), r = ex(b, scope);
      if (op == u"and") return QStringLiteral("(%1 AND %2)").arg(l, r);
      if (op == u"or") return QStringLiteral("(%1 OR %2)").arg(l, r);
      if (op == u"xor") return QStringLiteral("((%1 <> 0) <> (%2 <> 0))").arg(l, r);
      if (op == u"eqv") return QStringLiteral("((%1 <> 0) = (%2 <> 0))").arg(l, r);
      if (op == u"imp") return QStringLiteral("((%1 = 0) OR (%2 <> 0))").arg(l, r);
      const ColumnKind ka = kind_of(a, scope), kb = kind_of(b, scope);
      if (op == u"+") {
        if (ka == ColumnKind::Date && kb != ColumnKind::Date)
          return QStringLiteral("jet_date_plus(%1, %2)").arg(l, r);
        if (kb == ColumnKind::Date && ka != ColumnKind::Date)
          return QStringLiteral("jet_date_plus(%1, %2)").arg(r, l);
        if (is_numeric(ka) && is_numeric(kb)) return QStringLiteral("(%1 + %2)").arg(l, r);
        return QStringLiteral("jet_add(%1, %2)").arg(l, r);
      }
      if (op == u"-") {
        if (ka == ColumnKind::Date && kb == ColumnKind::Date)
          return QStringLiteral("jet_date_minus(%1, %2)").arg(l, r);
        if (ka == ColumnKind::Date) return QStringLiteral("jet_date_plus(%1, (- %2))").arg(l, r);
        return QStringLiteral("(%1 - %2)").arg(l, r);
      }
      if (op == u"*") return QStringLiteral("(%1 * %2)").arg(l, r);
      // Jet's / always divides as floating point; by zero it gives Null here.
      if (op == u"/") return QStringLiteral("(CAST(%1 AS REAL) / %2)").arg(l, r);
      if (op == u"\\") return QStringLiteral("jet_intdiv(%1, %2)").arg(l, r);
      if (op == u"mod") return QStringLiteral("jet_mod(%1, %2)").arg(l, r);
      if (op == u"^") return QStringLiteral("jet_pow(%1, %2)").arg(l, r);
      fail(QStringLiteral("unsupported operator %1").arg(op));
      return {};
    }
    case EK::Func:
      return emit_func(e, scope);
    case EK::Between: {
      const Expr& x = *e.args[0];
      const ColumnKind k = kind_of(x, scope);
      bool ok1 = true, ok2 = true;
      const QString lo =
          is_literal(*e.args[1]) ? emit_against(*e.args[1], k, scope, &ok1) : ex(*e.args[1], scope);
      const QString hi =
          is_literal(*e.args[2]) ? emit_against(*e.args[2], k, scope, &ok2) : ex(*e.args[2], scope);
      if (!ok1 || !ok2) return {};
      return QStringLiteral("(%1 %2BETWEEN %3 AND %4)")
          .arg(ex(x, scope), e.negated ? QStringLiteral("NOT ") : QString(), lo, hi);
    }
    case EK::In: {
      const Expr& x = *e.args[0];
      QString left = ex(x, scope);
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
            s.chop(15);
            any_text = true;
          }
          items << s;
        } else {
          items << ex(item, scope);
        }
      }
      if (any_text && !(x.k == EK::Column && is_textual(k)))
        left = QStringLiteral("(%1 COLLATE NOCASE)").arg(left);
      return QStringLiteral("(%1 %2IN (%3))")
          .arg(left, e.negated ? QStringLiteral("NOT ") : QString(),
               items.join(QStringLiteral(", ")));
    }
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

QString Translator::emit_func(const Expr& e, const Scope& scope) {
  const QString& f = e.text;
  const int n = int(e.args.size());
  auto arity = [&](int lo, int hi) {
    if (n < lo || n > hi) {
      fail(QStringLiteral("wrong number of arguments used with function %1 in query expression")
               .arg(e.spelling));
      return false;
    }
    return true;
  };
  auto arg = [&](int i) { return ex(*e.args[size_t(i)], scope); };
  if (f == u"count") {
    if (e.star) return QStringLiteral("count(*)");
    if (!arity(1, 1)) return {};
    return QStringLiteral("count(%1)").arg(arg(0));
  }
  if (e.star) {
    fail(QStringLiteral("'*' is not allowed in function %1").arg(e.spelling));
    return {};
  }
  if (f == u"iif") {
    if (!arity(3, 3)) return {};
    return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(arg(0), arg(1), arg(2));
  }
  if (f == u"switch") {
    if (n < 2 || n % 2 != 0) return arity(-1, -1), QString();
    QString out = QStringLiteral("(CASE");
    for (int i = 0; i < n; i += 2)
      out += QStringLiteral(" WHEN %1 THEN %2").arg(arg(i), arg(i + 1));
    return out + QStringLiteral(" END)");
  }
  if (f == u"choose") {
    if (n < 2) return arity(2, 100), QString();
    QString out = QStringLiteral("(CASE jet_fix(%1)").arg(arg(0));
    for (int i = 1; i < n; ++i) out += QStringLiteral(" WHEN %1 THEN %2").arg(i).arg(arg(i));
    return out + QStringLiteral(" END)");
  }
  if (f == u"nz") {
    if (!arity(1, 2)) return {};
    if (n == 2) return QStringLiteral("coalesce(%1, %2)").arg(arg(0), arg(1));
    const ColumnKind k = kind_of(*e.args[0], scope);
    return QStringLiteral("coalesce(%1, %2)")
        .arg(arg(0), is_numeric(k) ? QStringLiteral("0") : QStringLiteral("''"));
  }
  if (f == u"isnull") {
    if (!arity(1, 1)) return {};
    return QStringLiteral("(- (%1 IS NULL))").arg(arg(0));
  }
  if (f == u"cstr") {
    if (!arity(1, 1)) return {};
    if (kind_of(*e.args[0], scope) == ColumnKind::Date)
      return QStringLiteral("jet_date_text(%1)").arg(arg(0));
    return QStringLiteral("jet_cstr(%1)").arg(arg(0));
  }
  if (f == u"format") {
    if (!arity(1, 2)) return {};
    const bool is_date = kind_of(*e.args[0], scope) == ColumnKind::Date;
    return QStringLiteral("jet_format(%1, %2, %3)")
        .arg(arg(0), n > 1 ? arg(1) : QStringLiteral("''"),
             is_date ? QStringLiteral("1") : QStringLiteral("0"));
  }
  for (const FnSpec& spec : kFunctionMap) {
    if (f != QLatin1String(spec.jet)) continue;
    if (!arity(spec.min_args, spec.max_args)) return {};
    QStringList args;
    for (int i = 0; i < n; ++i) args << arg(i);
    return QStringLiteral("%1(%2)").arg(QLatin1String(spec.sqlite),
                                        args.join(QStringLiteral(", ")));
  }
  fail(QStringLiteral("undefined function '%1' in expression").arg(e.spelling));
  return {};
}

// A literal written into a column: converted to the column's stored form at translation.
QString Translator::literal_for_write(const Expr& e, const ColumnInfo& col, bool* ok) {
  *ok = true;
  auto mismatch = [&](const QString& what) {
    *ok = false;
    fail(QStringLiteral("data type mismatch: %1 cannot be stored in field %2").arg(what, col.name));
    return QString();
  };
  const QString shown =
      e.k == EK::String ? u'\'' + e.text + u'\'' : (e.k == EK::Number ? e.text : QString());
  switch (col.kind) {
    case ColumnKind::Date: {
      if (e.k == EK::Date) return quote_string(e.text);
      if (e.k == EK::String && e.text.trimmed().isEmpty()) return QStringLiteral("NULL");
      if (e.k == EK::String) {
        const auto d = normalize_date(e.text);
        if (!d) return mismatch(shown);
        return quote_string(*d);
      }
      const auto n = literal_number(e);
      if (n) {
        const auto d = normalize_date(*n);
        if (d) return quote_string(*d);
      }
      return mismatch(QStringLiteral("the value"));
    }
    case ColumnKind::YesNo: {
      if (const auto n = literal_number(e); n && e.k != EK::String)
        return *n != 0 ? QStringLiteral("-1") : QStringLiteral("0");
      if (e.k == EK::String) {
        const auto b = normalize_yes_no(e.text);
        if (!b) return mismatch(shown);
        return QString::number(*b);
      }
      return mismatch(QStringLiteral("a date"));
    }
    case ColumnKind::Integer:
    case ColumnKind::Single:
    case ColumnKind::Double:
    case ColumnKind::Currency: {
      if (e.k == EK::String && e.text.trimmed().isEmpty())
        return mismatch(QStringLiteral("an empty text"));
      if (e.k == EK::Date) return number_sql(date_to_serial(parse_stored_date(e.text)));
      const auto n = literal_number(e);
      if (!n) return mismatch(shown);
      double d = *n;
      if (col.kind == ColumnKind::Currency) d = round_money(d);
      if (col.kind == ColumnKind::Integer) {
        const auto whole = text::whole_number(d);
        if (!whole) return mismatch(shown);
        return QString::number(*whole);
      }
      if (col.kind == ColumnKind::Integer || e.k == EK::String) return number_sql(d);
      if (col.kind == ColumnKind::Currency) return number_sql(d);
      return ex(e, Scope());
    }
    case ColumnKind::Text:
    case ColumnKind::Memo: {
      if (e.k == EK::String) return quote_string(e.text);
      if (e.k == EK::Date) return quote_string(jetfn::date_text(parse_stored_date(e.text)));
      if (e.k == EK::Bool)
        return quote_string(e.text == u"0" ? QStringLiteral("False") : QStringLiteral("True"));
      const auto n = literal_number(e);
      if (n) return quote_string(jetfn::number_text(*n));
      return ex(e, Scope());
    }
    case ColumnKind::Unknown:
      break;
  }
  return ex(e, Scope());
}

QString Translator::emit_write(const Expr& e, const ColumnInfo* col, const Scope& scope) {
  if (!col) return ex(e, scope);
  if (e.k == EK::Null)
    return col->kind == ColumnKind::YesNo ? QStringLiteral("0") : QStringLiteral("NULL");
  if (is_literal(e)) {
    bool negated = false;
    const int param = shape_ ? literal_param_of(e, &negated) : -1;
    if (param >= 0) return placeholder(param, negated, LiteralParam::Use::Write, col->kind, col);
    bool ok = true;
    QString s = literal_for_write(e, *col, &ok);
    return ok ? s : QString();
  }
  const QString v = ex(e, scope);
  if (v.isEmpty()) return v;
  const ColumnKind k = kind_of(e, scope);
  switch (col->kind) {
    case ColumnKind::Date:
      return k == ColumnKind::Date ? v : QStringLiteral("jet_store_date(%1)").arg(v);
    case ColumnKind::YesNo:
      return k == ColumnKind::YesNo && e.k == EK::Column
                 ? v
                 : QStringLiteral("jet_store_yesno(%1)").arg(v);
    case ColumnKind::Currency:
      return (k == ColumnKind::Integer || (k == ColumnKind::Currency && e.k == EK::Column))
                 ? v
                 : QStringLiteral("jet_money(%1)").arg(v);
    case ColumnKind::Integer:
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
      if (k == ColumnKind::Date) return QStringLiteral("jet_date_text(%1)").arg(v);
      if (is_numeric(k)) return QStringLiteral("jet_cstr(%1)").arg(v);
      return v;
    case ColumnKind::Unknown:
      break;
  }
  return v;
}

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

bool Translator::emit_core(const Select& s, const Scope* parent, bool outermost, QString* sql,
                           std::vector<OutCol>* out_cols, Translation* tr, Scope* scope_out) {
  Scope& scope = *scope_out;
  scope.parent = parent;
  QStringList from_parts;
  for (const auto& f : s.from) {
    QString part;
    if (!build_sources(*f, parent, &scope, &part))
      return fail(QStringLiteral("cannot translate the FROM clause"));
    // A parenthesised join at the top needs no parentheses of its own.
    if (f->type == FromItem::Type::Join && part.startsWith(u'(') && part.endsWith(u')'))
      part = part.mid(1, part.size() - 2);
    from_parts << part;
  }

  // The result columns, as Jet names them.
  struct Item {
    QString sql;
    OutCol col;
    bool star = false;  // an unexpanded star (the columns of its sources are unknown)
    QString star_sql;
  };
  std::vector<Item> items;
  int expr_counter = 1000;  // Jet names unnamed expressions Expr1000, Expr1001, ...
  for (const SelectItem& si : s.items) {
    const Expr& e = *si.expr;
    if (e.k == EK::Star) {
      bool matched = false;
      for (const Source& src : scope.sources) {
        if (!e.qualifier.isEmpty() && !same_name(src.alias, e.qualifier) &&
            !(src.base && same_name(src.table, e.qualifier)))
          continue;
        matched = true;
        if (!src.known) {
          if (src.base)
            return fail(
                QStringLiteral(
                    "the Microsoft Jet database engine cannot find the input table or query '%1'")
                    .arg(src.table));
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
        if (s.from.empty()) return fail(QStringLiteral("'*' needs a FROM clause"));
        return fail(QStringLiteral("unknown table or alias '%1' in '%1.*'").arg(e.qualifier));
      }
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
  bool any_dup = false;
  for (Item& it : items) {
    if (it.star) continue;
    if (counts.value(it.col.name.toLower()) > 1 && it.col.from_column && !it.col.source.isEmpty()) {
      it.col.name = it.col.source + u'.' + it.col.column;
      any_dup = true;
    }
  }
  (void)any_dup;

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
    if (options_.expose_rowids && !s.distinct && !aggregate && !s.union_next && !unknown_shape) {
      int index = int(out_cols->size());
      for (const Source& src : scope.sources) {
        if (!src.base) continue;
        RowidColumn rc;
        rc.table = src.table;
        rc.alias = src.alias;
        rc.result_column = index++;
        select_list << QStringLiteral("%1.rowid AS %2")
                           .arg(qi(src.alias),
                                qi(QStringLiteral("__rowid_%1").arg(rc.result_column)));
        tr->rowids.push_back(rc);
      }
    }
  }

  QString out = QStringLiteral("SELECT ");
  if (s.distinct) out += QStringLiteral("DISTINCT ");
  out += select_list.join(QStringLiteral(", "));
  if (!from_parts.isEmpty())
    out += QStringLiteral(" FROM ") + from_parts.join(QStringLiteral(", "));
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
  if (!error_.isEmpty()) return false;
  *sql = out;
  return true;
}

bool Translator::emit_select(const Select& s, const Scope* parent, bool outermost, QString* sql,
                             std::vector<OutCol>* out_cols, Translation* tr, bool table_order) {
  Scope first_scope;
  QString out;
  if (!emit_core(s, parent, outermost, &out, out_cols, tr, &first_scope)) return false;
  if (s.top >= 0 && s.union_next) return fail(QStringLiteral("TOP in a UNION is not supported"));
  for (const Select* u = &s; u->union_next; u = u->union_next.get()) {
    const Select& nxt = *u->union_next;
    if (nxt.top >= 0) return fail(QStringLiteral("TOP in a UNION is not supported"));
    Scope scope;
    QString part;
    std::vector<OutCol> cols;
    if (!emit_core(nxt, parent, false, &part, &cols, nullptr, &scope)) return false;
    out += (u->union_all ? QStringLiteral(" UNION ALL ") : QStringLiteral(" UNION ")) + part;
  }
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
    out += QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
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
  if (!p.at_end()) return p.fail_here("the end of the statement"), fail(p.error());
  if (!s->into.isEmpty()) {
    if (catalog_.columns(s->into))
      return fail(QStringLiteral("table '%1' already exists").arg(s->into));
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

// ---- DML ----

bool Translator::insert_statement(Parser& p, Translation* tr) {
  p.next();  // INSERT
  if (!p.expect_word("into")) return fail(p.error());
  QString table;
  if (!p.parse_name(&table)) return fail(p.error());
  const auto cols = table_columns(table);
  if (!cols) return false;
  std::vector<const ColumnInfo*> targets;
  QStringList names;
  if (p.accept_op("(")) {
    do {
      QString name;
      if (!p.parse_name(&name)) return fail(p.error());
      // "[t].[c]" names a column of the target too.
      if (p.accept_op(".")) {
        if (!p.parse_name(&name)) return fail(p.error());
      }
      const ColumnInfo* c = nullptr;
      for (const ColumnInfo& ci : *cols)
        if (same_name(ci.name, name)) c = &ci;
      if (!c) return fail(QStringLiteral("unknown field name '%1' in table '%2'").arg(name, table));
      targets.push_back(c);
      names << qi(c->name);
    } while (p.accept_op(","));
    if (!p.expect_op(")")) return fail(p.error());
  } else {
    for (const ColumnInfo& ci : *cols) {
      targets.push_back(&ci);
      names << qi(ci.name);
    }
  }
  QString head =
      QStringLiteral("INSERT INTO %1 (%2) ").arg(qi(table), names.join(QStringLiteral(", ")));
  Scope empty;
  if (p.accept_word("values")) {
    if (!p.expect_op("(")) return fail(p.error());
    QStringList values;
    do {
      ExprP e = p.parse_expr();
      if (!e) return fail(p.error());
      if (values.size() >= int(targets.size()))
        return fail(
            QStringLiteral("number of query values and destination fields are not the same"));
      const QString v = emit_write(*e, targets[size_t(values.size())], empty);
      if (!error_.isEmpty()) return false;
      values << v;
    } while (p.accept_op(","));
    if (!p.expect_op(")")) return fail(p.error());
    if (values.size() != int(targets.size()))
      return fail(QStringLiteral("number of query values and destination fields are not the same"));
    if (!p.at_end()) return p.fail_here("the end of the statement"), fail(p.error());
    tr->statements << head + QStringLiteral("VALUES (%1)").arg(values.join(QStringLiteral(", ")));
  } else if (p.peek().is_word("select")) {
    auto s = p.parse_select();
    if (!s) return fail(p.error());
    if (!p.at_end()) return p.fail_here("the end of the statement"), fail(p.error());
    QString sql;
    std::vector<OutCol> out;
    Translation dummy;
    const bool saved = options_.expose_rowids;
    options_.expose_rowids = false;
    const bool ok = emit_select(*s, nullptr, true, &sql, &out, &dummy);
    options_.expose_rowids = saved;
    if (!ok) return false;
    if (dummy.visible_columns >= 0 && dummy.visible_columns != int(targets.size()))
      return fail(QStringLiteral("number of query values and destination fields are not the same"));
    // Values are brought to the stored form of each target column.
    QStringList conv;
    bool needs = false;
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
    if (needs)
      sql = QStringLiteral("SELECT %1 FROM (%2) AS [__src]")
                .arg(conv.join(QStringLiteral(", ")), sql);
    tr->statements << head + sql;
  } else {
    return p.fail_here("VALUES or SELECT"), fail(p.error());
  }
  tr->kind = Translation::Kind::Insert;
  return true;
}

std::shared_ptr<const std::vector<ColumnInfo>> Translator::table_columns(const QString& table) {
  auto cols = catalog_.columns(table);
  if (!cols)
    fail(QStringLiteral(
             "the Microsoft Jet database engine cannot find the input table or query '%1'")
             .arg(table));
  return cols;
}

// The one table an UPDATE or DELETE writes, with its optional alias, as the scope of its
// expressions; Jet's joined forms are refused.
bool Translator::single_target(Parser& p, const char* verb, QString* table, QString* alias,
                               Scope* scope) {
  if (!p.parse_name(table)) return fail(p.error());
  if (p.accept_word("as")) {
    if (!p.parse_name(alias)) return fail(p.error());
  } else if (p.peek().type == Token::Type::Ident && !Parser::is_reserved(p.peek())) {
    *alias = p.next().text;
  }
  if (p.peek().is_word("inner") || p.peek().is_word("left") || p.peek().is_word("right") ||
      p.peek().is_op(","))
    return fail(QStringLiteral("%1 over a join is not supported").arg(QLatin1String(verb)));
  const auto cols = table_columns(*table);
  if (!cols) return false;
  Source src;
  src.table = *table;
  src.alias = alias->isEmpty() ? *table : *alias;
  src.base = true;
  src.known = true;
  src.cols = cols;
  scope->sources.push_back(src);
  return true;
}

// An optional WHERE clause appended to *sql.
bool Translator::where_clause(Parser& p, const Scope& scope, QString* sql) {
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
    if (p.accept_op(".")) {
      if (!same_name(name, table) && !same_name(name, alias))
        return fail(QStringLiteral("unknown table '%1' in SET").arg(name));
      if (!p.parse_name(&name)) return fail(p.error());
    }
    const ColumnInfo* c = find_col(scope.sources[0], name);
    if (!c) return fail(QStringLiteral("unknown field name '%1' in table '%2'").arg(name, table));
    if (!p.expect_op("=")) return fail(p.error());
    ExprP e = p.parse_expr();
    if (!e) return fail(p.error());
    const QString v = emit_write(*e, c, scope);
    if (!error_.isEmpty()) return false;
    sets << qi(c->name) + QStringLiteral(" = ") + v;
  } while (p.accept_op(","));
  QString sql = QStringLiteral("UPDATE %1").arg(qi(table));
  if (!alias.isEmpty()) sql += QStringLiteral(" AS ") + qi(alias);
  sql += QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
  if (!where_clause(p, scope, &sql)) return false;
  if (!p.at_end()) return p.fail_here("the end of the statement"), fail(p.error());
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
  if (!p.at_end()) return p.fail_here("the end of the statement"), fail(p.error());
  tr->statements << sql;
  tr->kind = Translation::Kind::Delete;
  return true;
}

// ---- DDL ----

bool Translator::parse_type(Parser& p, ColumnInfo* info) {
  const Token& t = p.peek();
  if (t.type != Token::Type::Ident) return p.fail_here("a data type"), fail(p.error());
  const QString type = t.text.toLower();
  p.next();
  int length = 0;
  bool has_length = false;
  auto read_length = [&]() -> bool {
    if (!p.accept_op("(")) return true;
    if (p.peek().type != Token::Type::Number) return p.fail_here("a size"), fail(p.error());
    length = p.next().text.toInt();
    has_length = true;
    if (p.accept_op(",")) {
      if (p.peek().type != Token::Type::Number) return p.fail_here("a scale"), fail(p.error());
      p.next();
    }
    if (!p.expect_op(")")) return fail(p.error());
    return true;
  };
  if (!read_length()) return false;
  static const QStringList texts = {"varchar", "char",         "nvarchar", "nchar",   "character",
                                    "string",  "alphanumeric", "varying",  "national"};
  if (type == u"text") {
    info->kind = has_length ? ColumnKind::Text : ColumnKind::Memo;
    info->text_length = has_length ? length : 0;
  } else if (texts.contains(type)) {
    // CHAR(n) is kept as a text without padding: the program compares codes as typed.
    info->kind = ColumnKind::Text;
    info->text_length = has_length ? length : 255;
  } else if (type == u"memo" || type == u"longtext" || type == u"longchar" || type == u"note" ||
             type == u"ntext") {
    info->kind = ColumnKind::Memo;
  } else if (type == u"integer" || type == u"int" || type == u"long" || type == u"integer4" ||
             type == u"int4" || type == u"smallint" || type == u"short" || type == u"integer2" ||
             type == u"byte" || type == u"tinyint" || type == u"integer1" || type == u"bigint") {
    info->kind = ColumnKind::Integer;
  } else if (type == u"counter" || type == u"autoincrement" || type == u"identity") {
    info->kind = ColumnKind::Integer;
    info->identity = true;
  } else if (type == u"float" || type == u"double" || type == u"float8" || type == u"ieeedouble" ||
             type == u"number" || type == u"numeric" || type == u"decimal" || type == u"dec") {
    info->kind = ColumnKind::Double;
  } else if (type == u"real" || type == u"single" || type == u"float4" || type == u"ieeesingle") {
    info->kind = ColumnKind::Single;
  } else if (type == u"money" || type == u"currency") {
    info->kind = ColumnKind::Currency;
  } else if (type == u"datetime" || type == u"date" || type == u"time" || type == u"timestamp") {
    info->kind = ColumnKind::Date;
  } else if (type == u"bit" || type == u"logical" || type == u"logical1" || type == u"yesno" ||
             type == u"boolean" || type == u"bool") {
    info->kind = ColumnKind::YesNo;
  } else if (type == u"image" || type == u"longbinary" || type == u"general" ||
             type == u"oleobject" || type == u"binary" || type == u"varbinary" || type == u"blob") {
    info->kind = ColumnKind::Unknown;
  } else {
    return fail(QStringLiteral("unknown data type '%1'").arg(t.text));
  }
  // "double precision", "character varying"
  if (type == u"double") p.accept_word("precision");
  if (type == u"character" || type == u"national") {
    p.accept_word("varying");
    p.accept_word("character");
    if (!has_length && !read_length()) return false;
    if (has_length) info->text_length = length;
  }
  if (info->kind == ColumnKind::Text && info->text_length > 255)
    return fail(QStringLiteral("size of field '%1' is too long (at most 255)").arg(info->name));
  if (info->identity && (p.peek().is_op("("))) {
    int dummy = 0;
    (void)dummy;
    p.next();
    while (!p.at_end() && !p.peek().is_op(")")) p.next();
    if (!p.expect_op(")")) return fail(p.error());
  }
  return true;
}

bool Translator::parse_column_def(Parser& p, ColDef* def) {
  if (!p.parse_name(&def->info.name)) return fail(p.error());
  if (!parse_type(p, &def->info)) return false;
  for (;;) {
    if (p.peek().is_word("identity") || p.peek().is_word("autoincrement")) {
      p.next();
      if (def->info.kind != ColumnKind::Integer)
        return fail(QStringLiteral("IDENTITY needs an integer field (%1)").arg(def->info.name));
      def->info.identity = true;
      if (p.accept_op("(")) {
        while (!p.at_end() && !p.peek().is_op(")")) p.next();
        if (!p.expect_op(")")) return fail(p.error());
      }
      continue;
    }
    if (p.accept_word("not")) {
      if (!p.expect_word("null")) return fail(p.error());
      def->info.not_null = true;
      continue;
    }
    if (p.accept_word("null")) continue;
    if (p.peek().is_word("constraint")) {
      p.next();
      QString ignored;
      if (!p.parse_name(&ignored)) return fail(p.error());
      continue;
    }
    if (p.peek().is_word("primary")) {
      p.next();
      if (!p.expect_word("key")) return fail(p.error());
      def->info.primary_key = true;
      continue;
    }
    if (p.accept_word("unique")) {
      def->unique = true;
      continue;
    }
    if (p.peek().is_word("default")) {
      p.next();
      ExprP e = p.parse_primary_public();
      if (!e) return fail(p.error());
      if (!is_literal(*e) && e->k != EK::Null)
        return fail(QStringLiteral("only a constant can be a DEFAULT"));
      if (e->k == EK::Null) {
        def->default_sql = QStringLiteral("NULL");
      } else {
        bool ok = true;
        def->default_sql = literal_for_write(*e, def->info, &ok);
        if (!ok) return false;
        if (!def->default_sql.startsWith(u'\'') && !def->default_sql.startsWith(u'('))
          def->default_sql = u'(' + def->default_sql + u')';
      }
      continue;
    }
    if (p.peek().is_word("with")) {
      // WITH COMPRESSION / WITH COMP: storage detail of Jet text columns.
      p.next();
      if (!p.accept_word("compression") && !p.accept_word("comp"))
        return p.fail_here("COMPRESSION"), fail(p.error());
      continue;
    }
    if (p.peek().is_word("references"))
      return fail(QStringLiteral("REFERENCES constraints are not supported"));
    break;
  }
  return true;
}

// Index column lists: "CREATE [UNIQUE] INDEX name ON table (a, b DESC)" -> a, b.
QStringList index_columns(const QString& create_sql) {
  std::vector<Token> toks;
  QString err;
  QStringList cols;
  if (!tokenize(create_sql, &toks, &err)) return cols;
  size_t i = 0;
  while (i < toks.size() && !toks[i].is_op("(")) ++i;
  ++i;
  int depth = 0;
  bool expect_name = true;
  for (; i < toks.size(); ++i) {
    const Token& t = toks[i];
    if (t.is_op("(")) ++depth;
    if (t.is_op(")")) {
      if (depth == 0) break;
      --depth;
    }
    if (depth == 0 && t.is_op(",")) {
      expect_name = true;
      continue;
    }
    if (expect_name && t.type == Token::Type::Ident) {
      cols << t.text;
      expect_name = false;
    }
  }
  return cols;
}

QString index_name(const QString& create_sql) {
  std::vector<Token> toks;
  QString err;
  if (!tokenize(create_sql, &toks, &err)) return {};
  for (size_t i = 0; i + 1 < toks.size(); ++i)
    if (toks[i].is_word("index")) return toks[i + 1].text;
  return {};
}

bool Translator::rebuild_table(const QString& table, const std::vector<ColumnInfo>& new_cols,
                               const QStringList& select_exprs, const QString& dropped_column,
                               QStringList* out) {
  const QString tmp = table + QStringLiteral("__rebuild");
  QStringList defs, names;
  QStringList pk;
  for (const ColumnInfo& c : new_cols) {
    ColumnInfo def = c;
    if (c.primary_key && !c.identity) {
      pk << qi(c.name);
      def.not_null = true;
    }
    defs << column_sql(table, def);
    names << qi(c.name);
  }
  if (!pk.isEmpty()) defs << QStringLiteral("PRIMARY KEY (%1)").arg(pk.join(QStringLiteral(", ")));
  out->clear();
  *out << QStringLiteral("CREATE TABLE %1 (%2)").arg(qi(tmp), defs.join(QStringLiteral(", ")));
  *out << QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
              .arg(qi(tmp), names.join(QStringLiteral(", ")),
                   select_exprs.join(QStringLiteral(", ")), qi(table));
  // An identity keeps counting from where it was: a number freed by a delete is never reused.
  *out << QStringLiteral(
              "INSERT INTO sqlite_sequence (name, seq) SELECT %1, seq FROM sqlite_sequence WHERE "
              "name = %2 "
              "AND NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = %1)")
              .arg(quote_string(tmp), quote_string(table));
  *out << QStringLiteral(
              "UPDATE sqlite_sequence SET seq = max(seq, coalesce((SELECT seq FROM sqlite_sequence "
              "WHERE name = %2), 0)) WHERE name = %1")
              .arg(quote_string(tmp), quote_string(table));
  *out << QStringLiteral("DROP TABLE %1").arg(qi(table));
  *out << QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(qi(tmp), qi(table));
  for (const QString& idx : catalog_.index_sql(table)) {
    bool uses_dropped = false;
    if (!dropped_column.isEmpty())
      for (const QString& c : index_columns(idx))
        if (same_name(c, dropped_column)) uses_dropped = true;
    if (!uses_dropped) *out << idx;
  }
  return true;
}

bool has_sequence_table(const SchemaCatalog&) {
  return true;
}

bool Translator::create_statement(Parser& p, Translation* tr) {
  p.next();  // CREATE
  bool unique = false;
  if (p.accept_word("unique")) unique = true;
  if (p.accept_word("index")) {
    QString name, table;
    if (!p.parse_name(&name)) return fail(p.error());
    if (!p.expect_word("on")) return fail(p.error());
    if (!p.parse_name(&table)) return fail(p.error());
    const auto cols = table_columns(table);
    if (!cols) return false;
    if (!p.expect_op("(")) return fail(p.error());
    QStringList parts;
    do {
      QString c;
      if (!p.parse_name(&c)) return fail(p.error());
      bool found = false;
      for (const ColumnInfo& ci : *cols)
        if (same_name(ci.name, c)) found = true;
      if (!found)
        return fail(QStringLiteral("unknown field name '%1' in table '%2'").arg(c, table));
      QString part = qi(c);
      if (p.accept_word("desc"))
        part += QStringLiteral(" DESC");
      else
        p.accept_word("asc");
      parts << part;
    } while (p.accept_op(","));
    if (!p.expect_op(")")) return fail(p.error());
    if (p.accept_word("with")) {
      do {
        if (p.accept_word("primary"))
          unique = true;
        else if (p.accept_word("disallow") || p.accept_word("ignore")) {
          if (!p.expect_word("null")) return fail(p.error());
        } else {
          return p.fail_here("PRIMARY, DISALLOW NULL or IGNORE NULL"), fail(p.error());
        }
      } while (!p.at_end());
    }
    if (!p.at_end()) return p.fail_here("the end of the statement"), fail(p.error());
    // Jet index names belong to their table; SQLite's are global.
    tr->statements << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                          .arg(unique ? QStringLiteral("UNIQUE ") : QString(),
                               qi(table + u'.' + name), qi(table),
                               parts.join(QStringLiteral(", ")));
    tr->kind = Translation::Kind::CreateIndex;
    tr->changed_tables << table;
    return true;
  }
  if (unique) return p.fail_here("INDEX"), fail(p.error());
  if (!p.expect_word("table")) return fail(p.error());
  QString table;
  if (!p.parse_name(&table)) return fail(p.error());
  if (catalog_.columns(table)) return fail(QStringLiteral("table '%1' already exists").arg(table));
  if (!p.expect_op("(")) return fail(p.error());
  std::vector<ColDef> defs;
  QStringList pk_cols;
  std::vector<QStringList> uniques;
  do {
    if (p.peek().is_word("constraint") || p.peek().is_word("primary") ||
        p.peek().is_word("unique")) {
      if (p.accept_word("constraint")) {
        QString ignored;
        if (!p.parse_name(&ignored)) return fail(p.error());
      }
      bool is_pk = false;
      if (p.accept_word("primary")) {
        if (!p.expect_word("key")) return fail(p.error());
        is_pk = true;
      } else if (!p.expect_word("unique")) {
        return fail(p.error());
      }
      if (!p.expect_op("(")) return fail(p.error());
      QStringList cols;
      do {
        QString c;
        if (!p.parse_name(&c)) return fail(p.error());
        cols << c;
      } while (p.accept_op(","));
      if (!p.expect_op(")")) return fail(p.error());
      if (is_pk)
        pk_cols = cols;
      else
        uniques.push_back(cols);
      continue;
    }
    ColDef d;
    if (!parse_column_def(p, &d)) return false;
    for (const ColDef& other : defs)
      if (same_name(other.info.name, d.info.name))
        return fail(QStringLiteral("field '%1' is defined more than once").arg(d.info.name));
    defs.push_back(d);
  } while (p.accept_op(","));
  if (!p.expect_op(")")) return fail(p.error());
  if (!p.at_end()) return p.fail_here("the end of the statement"), fail(p.error());
  int identities = 0;
  for (const ColDef& d : defs)
    if (d.info.identity) ++identities;
  if (identities > 1) return fail(QStringLiteral("a table can have only one identity field"));
  for (ColDef& d : defs)
    if (d.info.primary_key) {
      if (!d.info.identity) pk_cols << d.info.name;
    }
  for (const QString& c : pk_cols) {
    bool found = false;
    for (ColDef& d : defs)
      if (same_name(d.info.name, c)) {
        found = true;
        if (!d.info.identity) d.info.not_null = true;
      }
    if (!found) return fail(QStringLiteral("unknown field name '%1' in the primary key").arg(c));
  }
  QStringList col_sql;
  for (ColDef& d : defs) {
    ColumnInfo info = d.info;
    info.primary_key = false;
    col_sql << column_sql(table, info, d.default_sql);
    if (d.unique && !d.info.identity) uniques.push_back(QStringList{d.info.name});
  }
  tr->statements
      << QStringLiteral("CREATE TABLE %1 (%2)").arg(qi(table), col_sql.join(QStringLiteral(", ")));
  // Keys other than the identity are unique indexes, which a table rebuild carries over.
  auto cols_sql = [](const QStringList& cols) {
    QStringList q;
    for (const QString& c : cols) q << qi(c);
    return q.join(QStringLiteral(", "));
  };
  // An identity beside a declared key: the key stays the unique one.
  QStringList pk_rest;
  for (const QString& c : pk_cols) {
    bool is_identity = false;
    for (const ColDef& d : defs)
      if (same_name(d.info.name, c) && d.info.identity) is_identity = true;
    if (!is_identity) pk_rest << c;
  }
  if (!pk_rest.isEmpty())
    tr->statements << QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                          .arg(qi(table + QStringLiteral(".PrimaryKey")), qi(table),
                               cols_sql(pk_rest));
  int n = 0;
  for (const QStringList& u : uniques)
    tr->statements << QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                          .arg(qi(table + QStringLiteral(".Unique") + QString::number(++n)),
                               qi(table), cols_sql(u));
  tr->kind = Translation::Kind::CreateTable;
  tr->changed_tables << table;
  return true;
}

bool Translator::alter_statement(Parser& p, Translation* tr) {
  p.next();  // ALTER
  if (!p.expect_word("table")) return fail(p.error());
  QString table;
  if (!p.parse_name(&table)) return fail(p.error());
  const auto cols = table_columns(table);
  if (!cols) return false;
  tr->kind = Translation::Kind::AlterTable;
  tr->changed_tables << table;
  auto find = [&](const QString& name) -> int {
    for (size_t i = 0; i < cols->size(); ++i)
      if (same_name((*cols)[i].name, name)) return int(i);
    return -1;
  };
  if (p.accept_word("add")) {
    if (p.peek().is_word("constraint") || p.peek().is_word("primary") ||
        p.peek().is_word("unique")) {
      QString cname = QStringLiteral("Unique");
      if (p.accept_word("constraint") && !p.parse_name(&cname)) return fail(p.error());
      if (p.accept_word("primary")) {
        if (!p.expect_word("key")) return fail(p.error());
      } else if (!p.expect_word("unique")) {
        return fail(p.error());
      }
      if (!p.expect_op("(")) return fail(p.error());
      QStringList list;
      do {
        QString c;
        if (!p.parse_name(&c)) return fail(p.error());
        if (find(c) < 0)
          return fail(QStringLiteral("unknown field name '%1' in table '%2'").arg(c, table));
        list << qi(c);
      } while (p.accept_op(","));
      if (!p.expect_op(")")) return fail(p.error());
      if (!p.at_end()) return p.fail_here("the end of the statement"), fail(p.error());
      tr->statements << QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                            .arg(qi(table + u'.' + cname), qi(table),
                                 list.join(QStringLiteral(", ")));
      return true;
    }
    p.accept_word("column");
    do {
      ColDef d;
      if (!parse_column_def(p, &d)) return false;
      if (find(d.info.name) >= 0)
        return fail(
            QStringLiteral("field '%1' already exists in table '%2'").arg(d.info.name, table));
      if (d.info.identity)
        return fail(
            QStringLiteral("adding an identity field to an existing table is not supported"));
      ColumnInfo info = d.info;
      info.primary_key = false;
      tr->statements << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                            .arg(qi(table), column_sql(table, info, d.default_sql));
      if (d.info.primary_key || d.unique)
        tr->statements << QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                              .arg(qi(table + u'.' +
                                      (d.info.primary_key ? QStringLiteral("PrimaryKey")
                                                          : d.info.name)),
                                   qi(table), qi(d.info.name));
    } while (p.accept_op(","));
    if (!p.at_end()) return p.fail_here("the end of the statement"), fail(p.error());
    return true;
  }
  if (p.accept_word("alter")) {
    p.accept_word("column");
    ColDef d;
    if (!parse_column_def(p, &d)) return false;
    if (!p.at_end()) return p.fail_here("the end of the statement"), fail(p.error());
    const int at = find(d.info.name);
    if (at < 0)
      return fail(QStringLiteral("unknown field name '%1' in table '%2'").arg(d.info.name, table));
    const ColumnInfo& old = (*cols)[size_t(at)];
    if (d.info.primary_key || d.unique || d.info.identity)
      return fail(QStringLiteral("ALTER COLUMN with a key or an identity is not supported"));
    const bool same = old.kind == d.info.kind &&
                      (old.kind != ColumnKind::Text || old.text_length == d.info.text_length) &&
                      (old.not_null == d.info.not_null || old.identity);
    if (same || (old.identity && d.info.kind == ColumnKind::Integer)) {
      // Nothing changes: a statement that does nothing keeps the success.
      tr->statements << QStringLiteral("SELECT 0 WHERE 0");
      return true;
    }
    if (old.identity)
      return fail(QStringLiteral("the identity field '%1' cannot change its type").arg(old.name));
    std::vector<ColumnInfo> new_cols = *cols;
    ColumnInfo changed = d.info;
    changed.name = old.name;
    new_cols[size_t(at)] = changed;
    QStringList exprs;
    for (size_t i = 0; i < cols->size(); ++i) {
      const QString q = qi((*cols)[i].name);
      if (int(i) == at)
        exprs << QStringLiteral("jet_convert(%1, %2, %3, %4)")
                     .arg(q, quote_string(kind_word(changed.kind)))
                     .arg(changed.kind == ColumnKind::Text ? changed.text_length : 0)
                     .arg(quote_string(old.name));
      else
        exprs << q;
    }
    QStringList out;
    if (!rebuild_table(table, new_cols, exprs, QString(), &out)) return false;
    tr->statements << out;
    return true;
  }
  if (p.accept_word("drop")) {
    if (p.accept_word("constraint")) {
      QString cname;
      if (!p.parse_name(&cname)) return fail(p.error());
      if (!p.at_end()) return p.fail_here("the end of the statement"), fail(p.error());
      tr->statements << QStringLiteral("DROP INDEX %1").arg(qi(table + u'.' + cname));
      return true;
    }
    p.accept_word("column");
    QString name;
    if (!p.parse_name(&name)) return fail(p.error());
    if (!p.at_end()) return p.fail_here("the end of the statement"), fail(p.error());
    const int at = find(name);
    if (at < 0)
      return fail(QStringLiteral("unknown field name '%1' in table '%2'").arg(name, table));
    if (cols->size() == 1)
      return fail(QStringLiteral("cannot drop the last field of table '%1'").arg(table));
    const ColumnInfo& old = (*cols)[size_t(at)];
    if (old.identity || old.primary_key) {
      // The key column goes by a rebuild; its key goes with it.
      std::vector<ColumnInfo> new_cols;
      QStringList exprs;
      for (size_t i = 0; i < cols->size(); ++i) {
        if (int(i) == at) continue;
        new_cols.push_back((*cols)[i]);
        exprs << qi((*cols)[i].name);
      }
      QStringList out;
      if (!rebuild_table(table, new_cols, exprs, old.name, &out)) return false;
      tr->statements << out;
      return true;
    }
    // Indexes on the column go first (SQLite refuses to drop an indexed column).
    for (const QString& idx : catalog_.index_sql(table)) {
      const QStringList ic = index_columns(idx);
      bool uses = false;
      for (const QString& c : ic)
        if (same_name(c, name)) uses = true;
      if (uses) tr->statements << QStringLiteral("DROP INDEX %1").arg(qi(index_name(idx)));
    }
    tr->statements << QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(qi(table), qi(old.name));
    return true;
  }
  return p.fail_here("ADD, ALTER or DROP"), fail(p.error());
}

bool Translator::drop_statement(Parser& p, Translation* tr) {
  p.next();  // DROP
  if (p.accept_word("table")) {
    QString table;
    if (!p.parse_name(&table)) return fail(p.error());
    if (!p.at_end()) return p.fail_here("the end of the statement"), fail(p.error());
    if (!catalog_.columns(table))
      return fail(QStringLiteral("table '%1' does not exist").arg(table));
    tr->statements << QStringLiteral("DROP TABLE %1").arg(qi(table));
    tr->kind = Translation::Kind::DropTable;
    tr->changed_tables << table;
    return true;
  }
  if (p.accept_word("index")) {
    QString name, table;
    if (!p.parse_name(&name)) return fail(p.error());
    if (!p.expect_word("on")) return fail(p.error());
    if (!p.parse_name(&table)) return fail(p.error());
    if (!p.at_end()) return p.fail_here("the end of the statement"), fail(p.error());
    tr->statements << QStringLiteral("DROP INDEX %1").arg(qi(table + u'.' + name));
    tr->kind = Translation::Kind::DropIndex;
    tr->changed_tables << table;
    return true;
  }
  return p.fail_here("TABLE or INDEX"), fail(p.error());
}

bool Translator::statement(Parser& p, Translation* tr) {
  const Token& t = p.peek();
  if (t.is_word("select")) {
    if (p.peek(1).is_op("@") && p.peek(2).is_op("@") && p.peek(3).is_word("identity") &&
        p.peek(4).type == Token::Type::End) {
      tr->kind = Translation::Kind::Identity;
      tr->statements << QStringLiteral("SELECT last_insert_rowid() AS [Expr1000]");
      tr->visible_columns = 1;
      return true;
    }
    return select_statement(p, tr);
  }
  if (t.is_op("(")) return fail(QStringLiteral("a statement in parentheses is not supported"));
  if (t.is_word("insert")) return insert_statement(p, tr);
  if (t.is_word("update")) return update_statement(p, tr);
  if (t.is_word("delete")) return delete_statement(p, tr);
  if (t.is_word("create")) return create_statement(p, tr);
  if (t.is_word("alter")) return alter_statement(p, tr);
  if (t.is_word("drop")) return drop_statement(p, tr);
  if (t.type == Token::Type::End) return fail(QStringLiteral("empty SQL statement"));
  return fail(QStringLiteral("invalid SQL statement; expected DELETE, INSERT, SELECT, UPDATE, "
                             "CREATE, ALTER or DROP, found '%1'")
                  .arg(t.text));
}

bool Translator::literal_sql(const LiteralParam& use, const Expr& literal, QString* sql) {
  bool ok = true;
  switch (use.use) {
    case LiteralParam::Use::Plain:
      *sql = ex(literal, Scope());
      break;
    case LiteralParam::Use::Against: {
      *sql = emit_against(literal, use.kind, Scope(), &ok);
      const bool collated = literal.k == EK::String && use.kind != ColumnKind::Date &&
                            !is_numeric(use.kind);
      const QLatin1String suffix(" COLLATE NOCASE");
      if (collated != sql->endsWith(suffix)) return false;
      if (collated) sql->chop(suffix.size());
      break;
    }
    case LiteralParam::Use::Write:
      *sql = literal_for_write(literal, use.column, &ok);
      break;
  }
  return ok && error_.isEmpty();
}

Translation Translator::run(const QString& sql) {
  Translation tr;
  std::vector<Token> tokens;
  if (!tokenize(sql, &tokens, &error_)) {
    tr.error = error_;
    return tr;
  }
  return run_tokens(std::move(tokens));
}

Translation Translator::run_tokens(std::vector<Token> tokens) {
  Translation tr;
  // One statement: a trailing ";" is allowed, a second statement is not.
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!tokens[i].is_op(";")) continue;
    size_t j = i + 1;
    while (j < tokens.size() && tokens[j].is_op(";")) ++j;
    if (tokens[j].type != Token::Type::End) {
      tr.error = QStringLiteral(
          "characters found after end of SQL statement (only one statement at a time)");
      return tr;
    }
    tokens.erase(tokens.begin() + long(i), tokens.begin() + long(j));
    break;
  }
  Parser p(tokens);
  if (!statement(p, &tr) || !error_.isEmpty()) {
    tr.ok = false;
    tr.error = error_.isEmpty() ? p.error() : error_;
    tr.statements.clear();
    tr.rowids.clear();
    return tr;
  }
  if (p.literal_value_used()) tainted_ = true;
  tr.ok = true;
  return tr;
}

}  // namespace jet

Translation translate(const QString& jet_sql, const SchemaCatalog& catalog,
                      const TranslateOptions& options) {
  jet::Translator t(catalog, options);
  return t.run(jet_sql);
}

Translation translate_shape(std::vector<jet::Token> tokens, const SchemaCatalog& catalog,
                            const TranslateOptions& options, bool* parameterised) {
  jet::Translator t(catalog, options);
  t.set_shape_mode();
  Translation tr = t.run_tokens(std::move(tokens));
  tr.params = t.take_params();
  *parameterised = tr.ok && !t.tainted();
  return tr;
}

namespace {
class NoCatalog : public SchemaCatalog {
 public:
  std::shared_ptr<const std::vector<ColumnInfo>> columns(const QString&) const override {
    return nullptr;
  }
};
}  // namespace

bool literal_sql(const LiteralParam& use, const jet::Token& literal, QString* sql) {
  using jet::EK;
  auto e = std::make_unique<jet::Expr>();
  switch (literal.type) {
    case jet::Token::Type::Number:
      e->k = EK::Number;
      e->text = literal.text;
      break;
    case jet::Token::Type::String:
      e->k = EK::String;
      e->text = literal.text;
      break;
    case jet::Token::Type::Date: {
      const auto d = jet::date_literal(literal.text);
      if (!d) return false;
      e->k = EK::Date;
      e->text = *d;
      break;
    }
    default:
      return false;
  }
  if (use.negated) {
    auto neg = std::make_unique<jet::Expr>();
    neg->k = EK::Unary;
    neg->text = QStringLiteral("-");
    neg->args.push_back(std::move(e));
    e = std::move(neg);
  }
  static const NoCatalog none;
  jet::Translator t(none, {});
  return t.literal_sql(use, *e, sql);
}

}  // namespace db
