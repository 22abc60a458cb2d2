/*
 * Turns a list of tokens into the expression and SELECT trees of Jet SQL by recursive descent.
 * Statements are read clause by clause; expressions go down a chain of functions from the loosest
 * operator to the tightest, each taking its operands from the next. They share one cursor into the
 * tokens and one error text, which keeps the first message. A function that fails returns null or
 * false, and its callers must hand that up at once. Two limits bound the work: one on nested calls
 * and one on the depth of the finished expressions.
 */
#include "platform/db/jet_parser.h"

#include <cstring>
#include <optional>

#include "platform/db/values.h"

namespace db::jet {

namespace {

// Entries must be lower case ASCII of 2 to 11 letters, since is_reserved folds the token and
// rejects other lengths before it looks here. "distinctrow" has the full 11; a longer word needs a
// larger limit and buffer there.
const char* const kReserved[] = {
    "select", "from",  "where",  "group",  "by",     "having",   "order",       "union",
    "into",   "as",    "on",     "inner",  "left",   "right",    "outer",       "join",
    "and",    "or",    "not",    "xor",    "eqv",    "imp",      "like",        "between",
    "in",     "is",    "null",   "mod",    "top",    "distinct", "distinctrow", "values",
    "set",    "asc",   "desc",   "insert", "update", "delete",   "create",      "alter",
    "drop",   "table", "exists", "all",    "full",   "cross"};

// What text means depends on the kind: an operator, a column name or the value of a literal.
ExprP make(EK k, const QString& text = {}) {
  auto e = std::make_unique<Expr>();
  e->k = k;
  e->text = text;
  return e;
}

}  // namespace

// A #date# literal: any date text (m/d/y when the year comes last, as Jet reads slashes; AM/PM
// times), in its stored form.
std::optional<QString> date_literal(const QString& text) {
  return normalize_date(text);
}

// Takes over both operands, left one first. The depth is not worked out here; that is the work of
// settle.
ExprP make_binary(const QString& op, ExprP a, ExprP b) {
  auto e = make(EK::Binary, op);
  e->args.push_back(std::move(a));
  e->args.push_back(std::move(b));
  return e;
}

// A name in brackets is not reserved, which lets [Order] serve as the name of a table or field.
bool Parser::is_reserved(const Token& t) {
  if (t.type != Token::Type::Ident || t.bracketed) return false;
  // The words are short and ASCII: fold once into a small buffer instead of comparing each.
  const qsizetype n = t.text.size();
  // The upper limit also protects the buffer: 11 letters and the closing zero fill its 12 bytes.
  if (n < 2 || n > 11) return false;
  char word[12];
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = t.text[i].unicode();
    // Must come before the cast to char, which could turn another character into an ASCII letter.
    if (c >= 128) return false;
    word[i] = char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  }
  word[n] = 0;
  for (const char* w : kReserved)
    if (std::strcmp(word, w) == 0) return true;
  return false;
}

// Looking past the end gives the last token again, so callers may look ahead without checking. The
// list must not be empty, because size() - 1 would wrap around.
const Token& Parser::peek(int ahead) const {
  const size_t k = std::min(i_ + size_t(ahead), t_.size() - 1);
  return t_[k];
}

// The cursor stops on the last token, so reading on at the end returns it again and again. Only
// the index moves: a reference taken with peek before the call still names the same token, which
// parse_primary relies on.
const Token& Parser::next() {
  const Token& t = t_[i_];
  if (i_ + 1 < t_.size()) ++i_;
  return t;
}

bool Parser::accept_word(const char* w) {
  if (peek().is_word(w)) {
    next();
    return true;
  }
  return false;
}

bool Parser::accept_op(const char* op) {
  if (peek().is_op(op)) {
    next();
    return true;
  }
  return false;
}

bool Parser::fail(const QString& what) {
  // Later messages are dropped, because the first failure is the nearest to the cause and callers
  // may report again on their way out.
  if (error_.isEmpty()) error_ = what;
  return false;
}

bool Parser::fail_here(const char* expected) {
  const Token& t = peek();
  QString near;
  switch (t.type) {
    case Token::Type::End:
      near = QStringLiteral("语句末尾");
      break;
    case Token::Type::String:
      near = u'\'' + t.text + u'\'';
      break;
    case Token::Type::Date:
      near = u'#' + t.text + u'#';
      break;
    case Token::Type::Ident:
      near = t.bracketed ? u'[' + t.text + u']' : t.text;
      break;
    default:
      near = t.text;
      break;
  }
  // The expected text fills %1 and the token found fills %2, although %2 comes first in the
  // sentence.
  return fail(QStringLiteral("语法错误：在 %2 附近应为 %1（位置 %3）")
                  .arg(QString::fromUtf8(expected), near)
                  .arg(t.pos));
}

bool Parser::expect_word(const char* w) {
  return accept_word(w) || fail_here(QByteArray(w).toUpper().constData());
}
bool Parser::expect_op(const char* op) {
  return accept_op(op) || fail_here(op);
}

// On success the cursor is behind the name; on failure it stays and the error is set. Strings are
// taken only on request, as for the alias of a select item.
bool Parser::parse_name(QString* name, bool allow_string) {
  const Token& t = peek();
  if (t.type == Token::Type::Ident && !is_reserved(t)) {
    *name = t.text;
    next();
    return true;
  }
  if (allow_string && t.type == Token::Type::String) {
    // The caller gets the text of the literal but not its param, so the flag records that the
    // result of this parse depends on the value itself.
    if (t.param >= 0) value_used_ = true;
    *name = t.text;
    next();
    return true;
  }
  return fail_here("名称");
}

// Counts the level even when it goes over the limit and sets the error then. It can't stop the
// caller, so each user has to test ok before it recurses.
Parser::Nest::Nest(Parser& parser) : p(parser), ok(++parser.nesting_ <= kMaxNesting) {
  if (!ok) p.fail(QStringLiteral("查询过于复杂（嵌套超过 %1 层）").arg(kMaxNesting));
}

// Gives a node a depth one above its deepest operand. This is limited apart from the nesting
// because loops deepen a tree without recursing: each IS NULL in "x is null is null" adds a level
// within a single call of parse_compare. Null passes through, and a subquery in sub is not
// counted.
ExprP Parser::settle(ExprP e) {
  if (!e) return e;
  for (const ExprP& a : e->args)
    if (a) e->depth = std::max(e->depth, a->depth + 1);
  if (e->depth <= kMaxDepth) return e;
  fail(QStringLiteral("查询过于复杂（表达式超过 %1 层）").arg(kMaxDepth));
  return nullptr;
}

// The entry for a whole expression, also inside parentheses, argument lists and IN lists, so each
// of these costs a nesting level.
ExprP Parser::parse_expr() {
  const Nest nest(*this);
  if (!nest.ok) return nullptr;
  return parse_imp();
}

// Defines one level of operators that group from the left: a and b and c becomes (a and b) and c.
// When binary returns null, the loop test ends the level and the null is returned.
#define BINARY_LEVEL(fn, sub, word)                                           \
  ExprP Parser::fn() {                                                        \
    ExprP left = sub();                                                       \
    while (left && accept_word(word)) {                                       \
      ExprP right = sub();                                                    \
      if (!right) return nullptr;                                             \
      left = binary(QStringLiteral(word), std::move(left), std::move(right)); \
    }                                                                         \
    return left;                                                              \
  }

// These pairs are the precedence of the operators, loosest first; a changed pair regroups existing
// queries. As parse_or takes its operands from parse_and, a or b and c means a or (b and c). The
// mod level stands apart from the chain above it and is reached through parse_add.
BINARY_LEVEL(parse_imp, parse_eqv, "imp")
BINARY_LEVEL(parse_eqv, parse_xor, "eqv")
BINARY_LEVEL(parse_xor, parse_or, "xor")
BINARY_LEVEL(parse_or, parse_and, "or")
BINARY_LEVEL(parse_and, parse_not, "and")
BINARY_LEVEL(parse_mod, parse_intdiv, "mod")

ExprP Parser::parse_not() {
  if (accept_word("not")) {
    // The call below recurses without passing through parse_expr, so a long row of NOT needs its
    // own guard. The operand ends in a comparison, so not a = b means not (a = b).
    const Nest nest(*this);
    if (!nest.ok) return nullptr;
    ExprP inner = parse_not();
    if (!inner) return nullptr;
    auto e = make(EK::Unary, QStringLiteral("not"));
    e->args.push_back(std::move(inner));
    return settle(std::move(e));
  }
  return parse_compare();
}

ExprP Parser::parse_compare() {
  ExprP left = parse_concat();
  if (!left) return nullptr;
  // Each round wraps what was read so far as the left operand, so a = b = c becomes (a = b) = c.
  for (;;) {
    const Token& t = peek();
    if (t.type == Token::Type::Op &&
        (t.text == u"=" || t.text == u"<>" || t.text == u"<" || t.text == u">" || t.text == u"<=" ||
         t.text == u">=" || t.text == u"!=" || t.text == u"==")) {
      QString op = t.text;
      // Both spellings of an operator end up as one, so users of the tree meet only <> and =.
      if (op == u"!=") op = QStringLiteral("<>");
      if (op == u"==") op = QStringLiteral("=");
      next();
      ExprP right = parse_concat();
      if (!right) return nullptr;
      left = binary(op, std::move(left), std::move(right));
      if (!left) return nullptr;
      continue;
    }
    bool negated = false;
    // NOT is consumed only when the word after it shows that it belongs to the operator. The
    // second token is looked at first because the cursor can't go back.
    if (t.is_word("not") &&
        (peek(1).is_word("like") || peek(1).is_word("between") || peek(1).is_word("in"))) {
      next();
      negated = true;
    }
    if (accept_word("like")) {
      ExprP pattern = parse_concat();
      if (!pattern) return nullptr;
      auto e = make(EK::Like);
      e->negated = negated;
      e->args.push_back(std::move(left));
      e->args.push_back(std::move(pattern));
      left = settle(std::move(e));
      if (!left) return nullptr;
      continue;
    }
    if (accept_word("between")) {
      ExprP lo = parse_concat();
      // The bounds are read below the level of AND, otherwise the lower one would swallow the AND
      // between them. In x between 1 and 5 and y the second AND is left for parse_and.
      if (!lo || !expect_word("and")) return nullptr;
      ExprP hi = parse_concat();
      if (!hi) return nullptr;
      auto e = make(EK::Between);
      e->negated = negated;
      e->args.push_back(std::move(left));
      e->args.push_back(std::move(lo));
      e->args.push_back(std::move(hi));
      left = settle(std::move(e));
      if (!left) return nullptr;
      continue;
    }
    if (accept_word("in")) {
      if (!expect_op("(")) return nullptr;
      auto e = make(EK::In);
      e->negated = negated;
      // The tested value is args[0] and the items of a list follow from args[1] on; with a
      // subquery args holds the value alone. An empty list is an error, since the loop asks for an
      // expression first.
      e->args.push_back(std::move(left));
      if (peek().is_word("select")) {
        e->sub = parse_select();
        if (!e->sub) return nullptr;
      } else {
        do {
          ExprP item = parse_expr();
          if (!item) return nullptr;
          e->args.push_back(std::move(item));
        } while (accept_op(","));
      }
      if (!expect_op(")")) return nullptr;
      left = settle(std::move(e));
      if (!left) return nullptr;
      continue;
    }
    if (negated) {
      fail_here("LIKE、BETWEEN 或 IN");
      return nullptr;
    }
    if (accept_word("is")) {
      const bool is_not = accept_word("not");
      if (!expect_word("null")) return nullptr;
      auto e = make(EK::IsNull);
      e->negated = is_not;
      e->args.push_back(std::move(left));
      left = settle(std::move(e));
      if (!left) return nullptr;
      continue;
    }
    return left;
  }
}

// & binds looser than + and -, so 'a' & 1 + 2 joins 'a' with 3.
ExprP Parser::parse_concat() {
  ExprP left = parse_add();
  while (left && accept_op("&")) {
    ExprP right = parse_add();
    if (!right) return nullptr;
    left = binary(QStringLiteral("&"), std::move(left), std::move(right));
    if (!left) return nullptr;
  }
  return left;
}

ExprP Parser::parse_add() {
  ExprP left = parse_mod();
  while (left && (peek().is_op("+") || peek().is_op("-"))) {
    // The operator is copied before the right side is read, because the cursor will have moved on
    // when the node is built.
    const QString op = next().text;
    ExprP right = parse_mod();
    if (!right) return nullptr;
    left = binary(op, std::move(left), std::move(right));
    if (!left) return nullptr;
  }
  return left;
}

ExprP Parser::parse_intdiv() {
  ExprP left = parse_mul();
  while (left && accept_op("\\")) {
    ExprP right = parse_mul();
    if (!right) return nullptr;
    left = binary(QStringLiteral("\\"), std::move(left), std::move(right));
    if (!left) return nullptr;
  }
  return left;
}

ExprP Parser::parse_mul() {
  ExprP left = parse_unary();
  while (left && (peek().is_op("*") || peek().is_op("/"))) {
    const QString op = next().text;
    ExprP right = parse_unary();
    if (!right) return nullptr;
    left = binary(op, std::move(left), std::move(right));
    if (!left) return nullptr;
  }
  return left;
}

ExprP Parser::parse_unary() {
  if (peek().is_op("-") || peek().is_op("+")) {
    const QString op = next().text;
    const Nest nest(*this);
    if (!nest.ok) return nullptr;
    // The operand goes on to parse_pow, so the sign binds looser than a power: -2 ^ 2 is -(2 ^ 2),
    // which is -4. A plus sign leaves no node in the tree.
    ExprP inner = parse_unary();
    if (!inner) return nullptr;
    if (op == u"+") return inner;
    auto e = make(EK::Unary, QStringLiteral("-"));
    e->args.push_back(std::move(inner));
    return settle(std::move(e));
  }
  return parse_pow();
}

ExprP Parser::parse_pow() {
  ExprP left = parse_primary();
  while (left && accept_op("^")) {
    ExprP right;
    // An exponent may carry a minus of its own, which parse_primary would refuse. Only a primary
    // follows it, so powers still group from the left: 2 ^ -1 ^ 2 is (2 ^ -1) ^ 2, and 2 ^ 3 ^ 2
    // is 64.
    if (peek().is_op("-")) {
      next();
      ExprP inner = parse_primary();
      if (!inner) return nullptr;
      right = make(EK::Unary, QStringLiteral("-"));
      right->args.push_back(std::move(inner));
      right = settle(std::move(right));
    } else {
      right = parse_primary();
    }
    if (!right) return nullptr;
    left = binary(QStringLiteral("^"), std::move(left), std::move(right));
    if (!left) return nullptr;
  }
  return left;
}

// Name(arguments): a function call; the name is at the current token.
ExprP Parser::parse_call() {
  const Token& t = peek();
  auto e = make(EK::Func);
  // The name is kept twice: as written in spelling, and in lower case without a closing $ in text,
  // so that Left$ and LEFT are the same function.
  e->spelling = t.text;
  QString name = t.text.toLower();
  if (name.endsWith(u'$')) name.chop(1);
  e->text = name;
  // Two steps, over the name and over the parenthesis that parse_primary has already seen.
  next();
  next();
  if (accept_op(")")) return e;
  // A star is an argument only when it stands alone, as in Count(*); otherwise parse_expr reports
  // it.
  if (peek().is_op("*") && peek(1).is_op(")")) {
    next();
    next();
    e->star = true;
    return e;
  }
  if (peek().is_word("distinct")) {
    fail(QStringLiteral("%1(DISTINCT ...) is not supported by Jet SQL").arg(t.text));
    return nullptr;
  }
  do {
    ExprP a = parse_expr();
    if (!a) return nullptr;
    e->args.push_back(std::move(a));
  } while (accept_op(","));
  if (!expect_op(")")) return nullptr;
  return settle(std::move(e));
}

// EXISTS (SELECT ...); at the word EXISTS.
ExprP Parser::parse_exists() {
  next();
  if (!expect_op("(")) return nullptr;
  auto e = make(EK::Exists);
  if (!peek().is_word("select")) {
    fail_here("SELECT");
    return nullptr;
  }
  // The query hangs in sub and not in args, so there is no depth to settle; parse_select guards
  // the nesting.
  e->sub = parse_select();
  if (!e->sub || !expect_op(")")) return nullptr;
  return e;
}

ExprP Parser::parse_column() {
  const Token& t = peek();
  // A column, qualified or not; t.* where a star is allowed is read by the select list.
  QString first = t.text;
  next();
  if (peek().is_op(".") || peek().is_op("!")) {
    next();
    const Token& c = peek();
    if (c.is_op("*")) {
      next();
      auto e = make(EK::Star);
      e->qualifier = first;
      return e;
    }
    // After the point or exclamation mark any identifier will do, reserved words too, since only a
    // field name can stand here.
    if (c.type != Token::Type::Ident) {
      fail_here("字段名");
      return nullptr;
    }
    next();
    auto e = make(EK::Column, c.text);
    e->qualifier = first;
    return e;
  }
  return make(EK::Column, first);
}

ExprP Parser::parse_primary() {
  const Token& t = peek();
  switch (t.type) {
    case Token::Type::Number: {
      next();
      auto e = make(EK::Number, t.text);
      // The number of the literal travels with the node, which ties the tree to the token it came
      // from.
      e->param = t.param;
      return e;
    }
    case Token::Type::String: {
      next();
      auto e = make(EK::String, t.text);
      e->param = t.param;
      return e;
    }
    case Token::Type::Date: {
      // The date is converted to its stored form while parsing, so a wrong one stops the query
      // here and the node holds the converted text.
      const auto d = date_literal(t.text);
      if (!d) {
        fail(QStringLiteral("日期常量的语法错误：#%1#").arg(t.text));
        return nullptr;
      }
      next();
      auto e = make(EK::Date, *d);
      e->param = t.param;
      return e;
    }
    case Token::Type::Op: {
      if (t.is_op("(")) {
        next();
        if (peek().is_word("select")) {
          auto e = make(EK::Subquery);
          e->sub = parse_select();
          if (!e->sub || !expect_op(")")) return nullptr;
          return e;
        }
        // Parentheses leave no node of their own; the grouping lives on in the shape of the tree.
        ExprP inner = parse_expr();
        if (!inner || !expect_op(")")) return nullptr;
        return inner;
      }
      fail_here("表达式");
      return nullptr;
    }
    case Token::Type::End:
      fail_here("表达式");
      return nullptr;
    case Token::Type::Ident:
      break;
  }
  // In brackets even a word like null is a column: [null] skips this block, and a parenthesis
  // after it does not make it a call.
  if (!t.bracketed) {
    if (t.is_word("null")) {
      next();
      return make(EK::Null);
    }
    if (t.is_word("true") || t.is_word("yes") || t.is_word("on")) {
      // "on" is a literal only where an expression stands; ON of a join is read by the caller.
      next();
      // True is -1 in Jet, not 1, so a comparison with a stored -1 holds.
      return make(EK::Bool, QStringLiteral("-1"));
    }
    if (t.is_word("false") || t.is_word("no") || t.is_word("off")) {
      next();
      return make(EK::Bool, QStringLiteral("0"));
    }
    if (t.is_word("exists")) return parse_exists();
    // Left, Right and Asc are words of the grammar and names of functions.
    const bool function_word = t.is_word("left") || t.is_word("right") || t.is_word("asc");
    // The three words count as function names only with a parenthesis right behind them: left(x,
    // 2) is a call, while the LEFT of a join is an error where an expression is expected.
    if (is_reserved(t) && !(function_word && peek(1).is_op("("))) {
      fail_here("表达式");
      return nullptr;
    }
    if (peek(1).is_op("(")) return parse_call();
  }
  return parse_column();
}

std::unique_ptr<Select> Parser::parse_select() {
  const Nest nest(*this);
  if (!nest.ok) return nullptr;
  auto first = parse_select_core();
  if (!first) return nullptr;
  // A plain pointer to the end of the chain; first owns every part through union_next, so it stays
  // valid while the loop appends.
  Select* last = first.get();
  while (peek().is_word("union")) {
    next();
    const bool all = accept_word("all");
    if (!peek().is_word("select")) {
      fail_here("SELECT");
      return nullptr;
    }
    // The flag sits on the left part and says how it is joined to the one after it, so the last
    // part carries none.
    last->union_all = all;
    last->union_next = parse_select_core();
    if (!last->union_next) return nullptr;
    last = last->union_next.get();
  }
  // Read after all parts of a union and stored in the first, as the order applies to the combined
  // rows. It is not looked for in parse_select_core, which leaves the word standing.
  if (accept_word("order")) {
    if (!expect_word("by")) return nullptr;
    do {
      OrderItem item;
      item.expr = parse_expr();
      if (!item.expr) return nullptr;
      if (accept_word("desc"))
        item.desc = true;
      else
        accept_word("asc");
      first->order_by.push_back(std::move(item));
    } while (accept_op(","));
  }
  return first;
}

std::unique_ptr<Select> Parser::parse_select_core() {
  if (!expect_word("select")) return nullptr;
  auto s = std::make_unique<Select>();
  // The words before the select list may come in any order and repeat; a second TOP replaces the
  // first.
  for (;;) {
    if (accept_word("distinct") || accept_word("distinctrow")) {
      s->distinct = true;
      continue;
    }
    if (accept_word("all")) continue;
    if (peek().is_word("top")) {
      next();
      const Token& n = peek();
      if (n.type != Token::Type::Number || n.text.contains(u'.')) {
        fail_here("TOP 后的整数");
        return nullptr;
      }
      // The count becomes a plain number in the tree and its param is lost, so the parse is marked
      // as depending on the value.
      if (n.param >= 0) value_used_ = true;
      s->top = n.text.toLongLong();
      next();
      if (peek().is_word("percent")) {
        fail(QStringLiteral("不支持的语法：TOP ... PERCENT"));
        return nullptr;
      }
      continue;
    }
    break;
  }
  do {
    SelectItem item;
    // A bare star has to be caught here, because parse_primary refuses operators. The qualified
    // t.* comes through parse_expr and parse_column.
    if (peek().is_op("*")) {
      next();
      item.expr = make(EK::Star);
    } else {
      item.expr = parse_expr();
      if (!item.expr) return nullptr;
      if (accept_word("as")) {
        if (!parse_name(&item.alias, true)) return nullptr;
      }
    }
    s->items.push_back(std::move(item));
  } while (accept_op(","));
  if (accept_word("into")) {
    if (!parse_name(&s->into)) return nullptr;
  }
  // From here on each clause is tried once and in this order. A word out of place is not consumed
  // and stays at the cursor for the caller.
  if (accept_word("from")) {
    do {
      auto item = parse_join_chain();
      if (!item) return nullptr;
      s->from.push_back(std::move(item));
    } while (accept_op(","));
  }
  if (accept_word("where")) {
    s->where = parse_expr();
    if (!s->where) return nullptr;
  }
  if (accept_word("group")) {
    if (!expect_word("by")) return nullptr;
    do {
      ExprP g = parse_expr();
      if (!g) return nullptr;
      s->group_by.push_back(std::move(g));
    } while (accept_op(","));
  }
  if (accept_word("having")) {
    s->having = parse_expr();
    if (!s->having) return nullptr;
  }
  return s;
}

std::unique_ptr<FromItem> Parser::parse_join_chain() {
  auto left = parse_source();
  if (!left) return nullptr;
  // Each round makes the join read so far the left side of the next, so a join b on x join c on y
  // becomes (a join b) join c.
  for (;;) {
    QString type;
    if (peek().is_word("inner") && peek(1).is_word("join")) {
      next();
      type = QStringLiteral("INNER");
    } else if ((peek().is_word("left") || peek().is_word("right")) &&
               (peek(1).is_word("join") || (peek(1).is_word("outer") && peek(2).is_word("join")))) {
      // Only LEFT or RIGHT is kept and OUTER is dropped, since both spellings mean the same join.
      type = next().text.toUpper();
      accept_word("outer");
    } else if (peek().is_word("join")) {
      type = QStringLiteral("INNER");
    } else if (peek().is_word("full") || peek().is_word("cross")) {
      fail(QStringLiteral("不支持的语法：%1 JOIN").arg(peek().text.toUpper()));
      return nullptr;
    } else {
      // Any other token ends the chain without an error; the caller decides whether a comma, a
      // clause or a parenthesis may follow.
      return left;
    }
    if (!expect_word("join")) return nullptr;
    auto right = parse_source();
    if (!right) return nullptr;
    if (!expect_word("on")) return nullptr;
    auto j = std::make_unique<FromItem>();
    j->type = FromItem::Type::Join;
    j->join = type;
    j->left = std::move(left);
    j->right = std::move(right);
    // The condition ends by itself before the next join, because no operator level accepts words
    // such as INNER or LEFT.
    j->on = parse_expr();
    if (!j->on) return nullptr;
    left = std::move(j);
  }
}

std::unique_ptr<FromItem> Parser::parse_source() {
  const Nest nest(*this);
  if (!nest.ok) return nullptr;
  std::unique_ptr<FromItem> item;
  if (accept_op("(")) {
    if (peek().is_word("select")) {
      item = std::make_unique<FromItem>();
      item->type = FromItem::Type::Subquery;
      item->sub = parse_select();
      if (!item->sub) return nullptr;
    } else {
      // Parentheses around a join recurse, which the guard above limits. Around a single table
      // they change nothing: the item of the table itself comes back.
      item = parse_join_chain();
      if (!item) return nullptr;
    }
    if (!expect_op(")")) return nullptr;
  } else {
    item = std::make_unique<FromItem>();
    if (!parse_name(&item->table)) return nullptr;
    if (peek().is_op(".")) {
      fail(QStringLiteral("不支持的语法：其他数据库中的表 %1.%2").arg(item->table, peek(1).text));
      return nullptr;
    }
  }
  if (accept_word("as")) {
    if (!parse_name(&item->alias)) return nullptr;
  } else if (peek().type == Token::Type::Ident && !is_reserved(peek())) {
    // The alias may come without AS, but not as a reserved word; otherwise the WHERE in "from t
    // where" would be taken as the name.
    item->alias = next().text;
  }
  // Tested on the item and not on the parenthesis, so (t) as a is allowed while an alias for a
  // whole join is refused.
  if (!item->alias.isEmpty() && item->type == FromItem::Type::Join) {
    fail(QStringLiteral("不支持的语法：括号中联接的别名"));
    return nullptr;
  }
  return item;
}

}  // namespace db::jet
