#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "platform/db/jet_tokens.h"

// The parsed form of a Jet statement: expressions and the skeleton of SELECT and DML.
namespace db::jet {

struct Select;
struct Expr;
using ExprP = std::unique_ptr<Expr>;

enum class EK {
  Number,
  String,
  Date,
  Null,
  Bool,
  Column,
  Star,
  Unary,
  Binary,
  Func,
  Between,
  In,
  Like,
  IsNull,
  Subquery,
  Exists
};

struct Expr {
  EK k = EK::Null;
  QString text;       // Number: its text; String: the value; Date: stored form; Bool: -1/0;
                      // Column: the name; Unary/Binary: the operator (lower case); Func: the name
                      // in lower case without "$"
  QString qualifier;  // Column / Star: the table or alias before the dot
  QString spelling;   // Func: the name as written (for error texts)
  std::vector<ExprP> args;
  std::unique_ptr<Select> sub;  // Subquery, Exists, In (select)
  bool negated = false;         // NOT BETWEEN / NOT IN / NOT LIKE / IS NOT NULL
  bool star = false;            // Count(*)
  int param = -1;               // Number / String / Date: the parameter it stands for
  int depth = 1;                // levels of the tree from here down (the parser bounds it)
};

struct SelectItem {
  ExprP expr;
  QString alias;
};

struct FromItem {
  enum class Type { Table, Subquery, Join } type = Type::Table;
  QString table;
  QString alias;
  std::unique_ptr<Select> sub;
  std::unique_ptr<FromItem> left, right;
  QString join;  // INNER, LEFT, RIGHT
  ExprP on;
};

struct OrderItem {
  ExprP expr;
  bool desc = false;
};

struct Select {
  bool distinct = false;
  qint64 top = -1;
  std::vector<SelectItem> items;
  QString into;
  std::vector<std::unique_ptr<FromItem>> from;
  ExprP where;
  std::vector<ExprP> group_by;
  ExprP having;
  std::vector<OrderItem> order_by;  // on the first select of a UNION: for the whole of it
  std::unique_ptr<Select> union_next;
  bool union_all = false;
};

}  // namespace db::jet
