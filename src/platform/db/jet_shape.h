#pragma once

// Statements that differ only in their literal values share one translation: the literals
// become SQLite parameters, bound with the value each literal would have given in its place.
#include <QByteArray>
#include <QString>
#include <vector>

#include "platform/db/dialect.h"
#include "platform/db/jet_tokens.h"

struct sqlite3_stmt;

namespace db {

struct BoundValue {
  enum class Type { Null, Integer, Real, Text };
  Type type = Type::Null;
  qint64 integer = 0;
  double real = 0;
  QByteArray text;  // UTF-8
};

struct LiteralShape {
  QString key;                     // the text with each such literal replaced by a mark
  std::vector<jet::Token> tokens;  // the literals that stand for parameters carry their index
  std::vector<size_t> literals;    // index in tokens of each of them
};

// False when the text has no literal to take out, or is of a kind that is translated as it
// stands (layout changes).
bool literal_shape(const QString& jet_sql, LiteralShape* shape);

// The translation of a shape; `parameterised` false when it depends on a literal's value.
Translation translate_shape(std::vector<jet::Token> tokens, const SchemaCatalog& catalog,
                            const TranslateOptions& options, bool* parameterised);
// What the translator writes for `literal` in the place `use` describes.
bool literal_sql(const LiteralParam& use, const jet::Token& literal, QString* sql);

// The parameter values of `tr` for the literals of `shape` (and the SQL each of them stands
// for); false when one of them fails or gives no single value: the text is then translated as
// it stands, which reports what is wrong with it.
bool shape_values(const Translation& tr, const LiteralShape& shape, std::vector<BoundValue>* values,
                  std::vector<QString>* sql = nullptr);

// The parameter value `literal` gives in the place `use` describes; false where it gives none
// (the literal's own text then reports why).
bool literal_value(const LiteralParam& use, const jet::Token& literal, BoundValue* value);
// The same for the commonest writes (texts, numbers and stored dates into columns) without the
// translator; false where it cannot tell, for literal_value to answer. `number` is the
// magnitude of a number literal, `real` whether it is written as a real.
bool quick_literal_value(const LiteralParam& use, const jet::Token& literal, double number,
                         bool real, BoundValue* value);

// Whether the shape's translation, with the literals' SQL put in place of the parameters, is
// exactly the translation of the text itself.
bool same_as_full(const Translation& shape_tr, const std::vector<QString>& literal_sql,
                  const Translation& full);

// With `copy` false the texts are not copied: `values` must outlive the statement's run.
bool bind_values(sqlite3_stmt* statement, const std::vector<BoundValue>& values, bool copy = true);

}  // namespace db
