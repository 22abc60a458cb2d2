#pragma once

#include <QString>
#include <vector>

namespace db::jet {

struct Token {
  enum class Type { Ident, String, Date, Number, Op, End };
  Type type = Type::End;
  QString text;            // identifier name (without brackets), string value (unescaped), date
                           // text between the # marks, number text, or the operator
  bool bracketed = false;  // [name] or `name`: never a keyword
  int pos = 0;             // offset in the source text
  int end = 0;             // offset just after the token
  int param = -1;          // a literal that stands for a parameter: its index among them

  bool is_op(const char* op) const { return type == Type::Op && text == QLatin1String(op); }
  // An unbracketed identifier equal to `word` (ASCII case-insensitive).
  bool is_word(const char* word) const {
    return type == Type::Ident && !bracketed &&
           text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
  }
};

// Splits Jet SQL into tokens. False with an error text on an unterminated string, bracket or
// date, or a character that Jet SQL does not have.
bool tokenize(const QString& sql, std::vector<Token>* tokens, QString* error);

// SQLite spellings.
QString quote_identifier(const QString& name);
QString quote_string(const QString& value);

}  // namespace db::jet
