#include "platform/db/jet_tokens.h"

namespace db::jet {

namespace {

bool ident_start(QChar c) {
  return c.isLetter() || c == u'_' || c.unicode() > 0x7f;
}
bool ident_part(QChar c) {
  return ident_start(c) || c.isDigit() || c == u'$';
}

// A 'text', "text", [name] or `name` opened at sql[i] and closed by `q`, which stands for
// itself when doubled inside ("[a]]b]" is a]b); the index after it, or -1 when it is not closed.
int lex_quoted(const QString& sql, int i, QChar q, QString* value) {
  const int n = int(sql.size());
  ++i;
  while (i < n) {
    if (sql[i] == q) {
      if (i + 1 < n && sql[i + 1] == q) {
        *value += q;
        i += 2;
        continue;
      }
      return i + 1;
    }
    *value += sql[i++];
  }
  return -1;
}

// Digits with an optional fraction and exponent at sql[i]; the index after them.
int lex_number(const QString& sql, int i) {
  const int n = int(sql.size());
  int j = i;
  while (j < n && sql[j].isDigit()) ++j;
  if (j < n && sql[j] == u'.') {
    ++j;
    while (j < n && sql[j].isDigit()) ++j;
  }
  if (j < n && (sql[j] == u'e' || sql[j] == u'E')) {
    int k = j + 1;
    if (k < n && (sql[k] == u'+' || sql[k] == u'-')) ++k;
    if (k < n && sql[k].isDigit()) {
      while (k < n && sql[k].isDigit()) ++k;
      j = k;
    }
  }
  return j;
}

// An operator at sql[i]; the index after it, or -1 for a character Jet SQL does not have.
int lex_op(const QString& sql, int i, QString* op) {
  static const char* const two[] = {"<>", "<=", ">=", "!=", "==", "||"};
  for (const char* o : two) {
    if (i + 1 < int(sql.size()) && sql[i] == QLatin1Char(o[0]) && sql[i + 1] == QLatin1Char(o[1])) {
      *op = QString::fromLatin1(o);
      return i + 2;
    }
  }
  static const QString singles = QStringLiteral("()+-*/\\&=<>,.;?!@:%^");
  if (!singles.contains(sql[i])) return -1;
  *op = QString(sql[i]);
  return i + 1;
}

}  // namespace

bool tokenize(const QString& sql, std::vector<Token>* tokens, QString* error) {
  tokens->clear();
  const int n = int(sql.size());
  int i = 0;
  auto fail = [&](const QString& what) {
    if (error) *error = what;
    return false;
  };
  while (i < n) {
    const QChar c = sql[i];
    if (c.isSpace() || c == QChar(0xfeff)) {
      ++i;
      continue;
    }
    Token t;
    t.pos = i;
    if (c == u'\'' || c == u'"') {
      t.type = Token::Type::String;
      i = lex_quoted(sql, i, c, &t.text);
      if (i < 0) return fail(QStringLiteral("文本常量缺少结尾的引号（位置 %1）").arg(t.pos));
      // SQLite's text ends at a NUL: the value would not be the one written.
      if (t.text.contains(QChar(0)))
        return fail(
            QStringLiteral("文本常量中含有空字符 NUL（位置 %1），不能用在 SQL 语句中").arg(t.pos));
    } else if (c == u'[' || c == u'`') {
      t.type = Token::Type::Ident;
      t.bracketed = true;
      i = lex_quoted(sql, i, c == u'[' ? u']' : u'`', &t.text);
      if (i < 0) return fail(QStringLiteral("方括号中的名称缺少结尾的 ]（位置 %1）").arg(t.pos));
    } else if (c == u'#') {
      const int end = int(sql.indexOf(u'#', i + 1));
      if (end < 0) return fail(QStringLiteral("日期常量缺少结尾的 #（位置 %1）").arg(t.pos));
      t.type = Token::Type::Date;
      t.text = sql.mid(i + 1, end - i - 1).trimmed();
      i = end + 1;
    } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
      const int j = lex_number(sql, i);
      t.type = Token::Type::Number;
      t.text = sql.mid(i, j - i);
      i = j;
    } else if (ident_start(c)) {
      int j = i;
      while (j < n && ident_part(sql[j])) ++j;
      t.type = Token::Type::Ident;
      t.text = sql.mid(i, j - i);
      i = j;
    } else {
      t.type = Token::Type::Op;
      const int j = lex_op(sql, i, &t.text);
      if (j < 0 && c.isNull())
        return fail(QStringLiteral("SQL 语句中含有空字符 NUL（位置 %1）").arg(i));
      if (j < 0) return fail(QStringLiteral("无效的字符 '%1'（位置 %2）").arg(c).arg(i));
      i = j;
    }
    t.end = i;
    tokens->push_back(std::move(t));
  }
  Token end;
  end.type = Token::Type::End;
  end.pos = n;
  end.end = n;
  tokens->push_back(end);
  return true;
}

QString quote_identifier(const QString& name) {
  QString out = name;
  out.replace(u'"', QStringLiteral("\"\""));
  return u'"' + out + u'"';
}

QString quote_string(const QString& value) {
  QString out = value;
  out.replace(u'\'', QStringLiteral("''"));
  return u'\'' + out + u'\'';
}

}  // namespace db::jet
