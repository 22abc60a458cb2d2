// Jet SQL -> SQLite: the helpers the statement kinds share, the choice of statement and the
// entry points.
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

// Turns one Jet SQL statement into the SQLite statements that do its work. translate() starts from
// text, translate_shape() from tokens plus a collection of numbered parameters; both end in
// run_tokens, which drops trailing semicolons, lets statement() choose a method by the first
// keyword, and empties the output on failure. literal_sql() goes the other way later: it renders
// one literal for a recorded parameter use. The small functions in between spell names, types and
// numbers for the statement methods. Errors, parameters and the taint flag gather on the
// Translator, so these three entry points build a new one per call.
QString qi(const QString& name) {
  // Brackets: SQLite never reads them as a text literal (double quotes can fall back to one).
  if (!name.contains(u']')) return u'[' + name + u']';
  // SQLite has no escape for ] inside brackets, so a name holding one goes in backticks, where an
  // inner backtick can be doubled. The name a]b keeps its bracket that way.
  QString n = name;
  n.replace(u'`', QStringLiteral("``"));
  return u'`' + n + u'`';
}

// SQLite derives a column's affinity from substrings of the type name: INT gives integer, TEXT
// gives text, REAL or DOUB gives real. The suffixes in SINGLE_REAL, MONEY_REAL, DATETEXT and
// YESNO_INT therefore decide how values are stored, and renaming a type can change that. A Text
// length of 0 becomes TEXT(255).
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

// alter_column passes this word to the SQL function jet_convert, so the spellings are an interface
// and not just display text.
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
bool is_money_pair(ColumnKind a, ColumnKind b) {
  return (a == ColumnKind::Currency || b == ColumnKind::Currency) && is_numeric(a) && is_numeric(b);
}

// The column definition of a column of `table`, as translated DDL writes it. `identity` columns
// are the rowid; Text(n) refuses a longer value by a named CHECK, whose name is the error text.
QString column_sql(const QString& table, const ColumnInfo& c, const QString& default_sql) {
  (void)table;
  // SQLite accepts AUTOINCREMENT only on a column declared exactly INTEGER PRIMARY KEY, so an
  // identity returns before any other type, default or constraint is added.
  if (c.identity) return qi(c.name) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
  QString out = qi(c.name);
  if (c.kind != ColumnKind::Unknown || c.text_length > 0)
    out += u' ' + declared_type(c.kind, c.text_length);
  else
    out += QStringLiteral(" BLOB");
  if (is_textual(c.kind)) out += QStringLiteral(" COLLATE NOCASE");
  if (c.not_null) out += QStringLiteral(" NOT NULL");
  // An explicit default wins, even the text NULL; a YesNo column without one starts at 0 rather
  // than NULL.
  if (!default_sql.isEmpty())
    out += QStringLiteral(" DEFAULT ") + default_sql;
  else if (c.kind == ColumnKind::YesNo)
    out += QStringLiteral(" DEFAULT 0");
  // For Code TEXT(10) the check is length([Code]) <= 10. NULL still passes, because a CHECK fails
  // only on a false result.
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

// The comparison is exact, so fn has to be in lower case already: sum matches, Sum does not.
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
  // Below 9e15 a whole double is exact and fits qint64, so 3.0 is written as 3. Other values get
  // 17 significant digits, enough to read back the same double.
  if (d == std::trunc(d) && std::fabs(d) < 9e15) return QString::number(qint64(d));
  return QString::number(d, 'g', 17);
}

// Gives the parameter index the parser left on a literal, or -1 when it has none. For -5 the index
// sits on the inner 5, so the sign is reported through negated. A Bool yields -1 although
// is_literal accepts it.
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
  // The size is read after the push, so numbering starts at ?1 and ?N belongs to params_[N - 1]. A
  // literal emitted twice gets two placeholders, each with its own use and kind.
  return u'?' + QString::number(params_.size());
}

// SQLite reads a number as a column position in ORDER BY and GROUP BY.
void Translator::taint_if_literal(const Expr& e) {
  // ORDER BY 2 means the second column, while a bound value there would be a constant. The SQL
  // then holds only for this literal, so the result is marked as not reusable with other values.
  bool negated = false;
  if (shape_ && is_literal(e) && literal_param_of(e, &negated) >= 0) tainted_ = true;
}

bool Translator::statement(Parser& p, Translation* tr) {
  const Token& t = p.peek();
  if (t.is_word("select")) {
    // The tokens are @, @, identity and the end; anything after them sends the statement to
    // select_statement instead.
    if (p.peek(1).is_op("@") && p.peek(2).is_op("@") && p.peek(3).is_word("identity") &&
        p.peek(4).type == Token::Type::End) {
      tr->kind = Translation::Kind::Identity;
      tr->statements << QStringLiteral("SELECT last_insert_rowid() AS [Expr1000]");
      tr->visible_columns = 1;
      return true;
    }
    return select_statement(p, tr);
  }
  if (t.is_op("(")) return fail(QStringLiteral("不支持的语法：括号中的语句"));
  if (t.is_word("insert")) return insert_statement(p, tr);
  if (t.is_word("update")) return update_statement(p, tr);
  if (t.is_word("delete")) return delete_statement(p, tr);
  if (t.is_word("create")) return create_statement(p, tr);
  if (t.is_word("alter")) return alter_statement(p, tr);
  if (t.is_word("drop")) return drop_statement(p, tr);
  if (t.is_word("vacuum")) {
    // Compacts the file (the photo-storage upgrade and data initialisation do).
    p.next();
    if (!p.at_end()) return p.fail_here("语句结束"), fail(p.error());
    tr->statements << QStringLiteral("VACUUM");
    tr->kind = Translation::Kind::Other;
    return true;
  }
  if (t.type == Token::Type::End) return fail(QStringLiteral("空的 SQL 语句。"));
  return fail(
      QStringLiteral("无效的 SQL 语句；应为 DELETE、INSERT、SELECT、UPDATE、CREATE、ALTER 或 "
                     "DROP，遇到 '%1'")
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
      // A text compared with a kind that is neither date nor number should come back with the
      // collation suffix, which is cut off to leave the bare value. If expectation and output
      // disagree, the literal is refused.
      const bool collated =
          literal.k == EK::String && use.kind != ColumnKind::Date && !is_numeric(use.kind);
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
    // The list must finish with an End token, which also stops the scan above it. "SELECT 1;;"
    // loses both semicolons; "SELECT 1; SELECT 2" is refused.
    if (tokens[j].type != Token::Type::End) {
      tr.error = QStringLiteral("在 SQL 语句结尾之后找到字符（一次只能执行一条语句）");
      return tr;
    }
    tokens.erase(tokens.begin() + long(i), tokens.begin() + long(j));
    break;
  }
  Parser p(tokens);
  if (!statement(p, &tr) || !error_.isEmpty()) {
    tr.ok = false;
    tr.error = error_.isEmpty() ? p.error() : error_;
    // Statement methods append as they go, so a failure on the second column of an ADD would
    // otherwise leave the first column's ALTER TABLE behind.
    tr.statements.clear();
    tr.rowids.clear();
    return tr;
  }
  // The parser itself used a literal's value, so the SQL depends on it just as with a column
  // position.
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
  // Shape mode has to be on before the tokens run, and the parameters are taken afterwards. The
  // caller may reuse the SQL with other literals only when parameterised comes back true.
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
  // The token carries the digits without their sign, so a negated use wraps 5 in a unary minus to
  // render -5.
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
