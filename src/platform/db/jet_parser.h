#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/db/jet_ast.h"
#include "platform/db/jet_tokens.h"

namespace db::jet {

ExprP make_binary(const QString& op, ExprP a, ExprP b);

// A recursive-descent reader over the tokens of one statement. Every parse_* returns null/false
// on a syntax error and leaves the first error text in error().
class Parser {
 public:
  explicit Parser(const std::vector<Token>& tokens) : t_(tokens) {}

  const Token& peek(int ahead = 0) const;
  const Token& next();
  bool at_end() const { return peek().type == Token::Type::End; }
  size_t position() const { return i_; }

  bool accept_word(const char* w);
  bool accept_op(const char* op);
  bool expect_word(const char* w);
  bool expect_op(const char* op);
  bool fail(const QString& what);
  bool fail_here(const char* expected);
  const QString& error() const { return error_; }

  // A table, column or alias name: an identifier that is not a reserved word, or a bracketed
  // name; also a quoted text where Jet allows it (aliases).
  bool parse_name(QString* name, bool allow_string = false);

  ExprP parse_expr();
  std::unique_ptr<Select> parse_select();  // at the word SELECT; includes UNION and ORDER BY

  static bool is_reserved(const Token& t);
  // True when the statement's form depends on the value of a literal that stands for a
  // parameter (a TOP count, a quoted alias): such a statement is translated per text.
  bool literal_value_used() const { return value_used_; }
  ExprP parse_primary_public() { return parse_unary(); }

 private:
  // Past these the statement is refused: reading and translating it recurse once per level.
  static constexpr int kMaxNesting = 200;  // parentheses, unary - and NOT, sub-selects
  static constexpr int kMaxDepth = 1000;   // levels of one expression's tree
  // One level of nesting while it lives; false (with the error set) when past the limit.
  struct Nest {
    explicit Nest(Parser& p);
    ~Nest() { --p.nesting_; }
    Parser& p;
    bool ok;
  };
  // `e` with its depth taken from its arguments; null (with the error set) when too deep.
  ExprP settle(ExprP e);
  ExprP binary(const QString& op, ExprP a, ExprP b) {
    return settle(make_binary(op, std::move(a), std::move(b)));
  }

  ExprP parse_imp();
  ExprP parse_eqv();
  ExprP parse_xor();
  ExprP parse_or();
  ExprP parse_and();
  ExprP parse_not();
  ExprP parse_compare();
  ExprP parse_concat();
  ExprP parse_add();
  ExprP parse_mod();
  ExprP parse_intdiv();
  ExprP parse_mul();
  ExprP parse_unary();
  ExprP parse_pow();
  ExprP parse_primary();
  ExprP parse_call();
  ExprP parse_exists();
  ExprP parse_column();
  std::unique_ptr<Select> parse_select_core();
  std::unique_ptr<FromItem> parse_join_chain();
  std::unique_ptr<FromItem> parse_source();

  const std::vector<Token>& t_;
  size_t i_ = 0;
  QString error_;
  bool value_used_ = false;
  int nesting_ = 0;
};

// The stored form of the text of a #date# literal; nullopt when it is not a date.
std::optional<QString> date_literal(const QString& text);

}  // namespace db::jet
