#include "platform/db/jet_tokens.h"

namespace db::jet {

namespace {

bool ident_start(QChar c) {
  return c.isLetter() || c == u'_' || c.unicode() > 0x7f;
}
bool ident_part(QChar c) {
  return ident_start(c) || c.isDigit() || c == u'$';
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
      const QChar q = c;
      QString value;
      ++i;
      bool closed = false;
      while (i < n) {
        if (sql[i] == q) {
          if (i + 1 < n && sql[i + 1] == q) {
            value += q;
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        value += sql[i++];
      }
      if (!closed)
        return fail(QStringLiteral("unterminated text literal at position %1").arg(t.pos));
      t.type = Token::Type::String;
      t.text = value;
    } else if (c == u'[' || c == u'`') {
      // A doubled closing mark stands for itself inside the name ("[a]]b]" is a]b).
      const QChar close = c == u'[' ? u']' : u'`';
      QString name;
      int j = i + 1;
      bool closed = false;
      while (j < n) {
        if (sql[j] == close) {
          if (j + 1 < n && sql[j + 1] == close) {
            name += close;
            j += 2;
            continue;
          }
          closed = true;
          break;
        }
        name += sql[j++];
      }
      if (!closed)
        return fail(QStringLiteral("unterminated bracketed name at position %1").arg(t.pos));
      t.type = Token::Type::Ident;
      t.bracketed = true;
      t.text = name;
      i = j + 1;
    } else if (c == u'#') {
      const int end = int(sql.indexOf(u'#', i + 1));
      if (end < 0)
        return fail(QStringLiteral("unterminated date literal at position %1").arg(t.pos));
      t.type = Token::Type::Date;
      t.text = sql.mid(i + 1, end - i - 1).trimmed();
      i = end + 1;
    } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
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
      static const char* const two[] = {"<>", "<=", ">=", "!=", "==", "||"};
      t.type = Token::Type::Op;
      bool matched = false;
      for (const char* op : two) {
        if (i + 1 < n && sql[i] == QLatin1Char(op[0]) && sql[i + 1] == QLatin1Char(op[1])) {
          t.text = QString::fromLatin1(op);
          i += 2;
          matched = true;
          break;
        }
      }
      if (!matched) {
        static const QString singles = QStringLiteral("()+-*/\\&=<>,.;?!@:%^");
        if (!singles.contains(c))
          return fail(QStringLiteral("unexpected character '%1' at position %2").arg(c).arg(i));
        t.text = QString(c);
        ++i;
      }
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
