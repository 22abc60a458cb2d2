#include "platform/db/dialect.h"

#include <sqlite3.h>

#include "platform/db/jet_tokens.h"
#include "platform/db/values.h"

namespace db {

using jet::Token;

ColumnInfo column_info_from_declaration(const QString& name, const QString& declared_type) {
  ColumnInfo info;
  info.name = name;
  const QString t = declared_type.trimmed().toUpper();
  QString base = t;
  int length = 0;
  const int paren = int(t.indexOf(u'('));
  if (paren >= 0) {
    base = t.left(paren).trimmed();
    const int close = int(t.indexOf(u')', paren));
    length = t.mid(paren + 1, close - paren - 1).section(u',', 0, 0).trimmed().toInt();
  }
  if (base == u"YESNO_INT" || base == u"BIT" || base == u"BOOLEAN" || base == u"BOOL" || base == u"YESNO" || base == u"LOGICAL")
    info.kind = ColumnKind::YesNo;
  else if (base == u"DATETEXT" || base == u"DATETIME" || base == u"DATE" || base == u"TIMESTAMP" || base == u"TIME")
    info.kind = ColumnKind::Date;
  else if (base == u"MONEY_REAL" || base == u"MONEY" || base == u"CURRENCY")
    info.kind = ColumnKind::Currency;
  else if (base == u"SINGLE_REAL" || base == u"SINGLE" || base == u"FLOAT4")
    info.kind = ColumnKind::Single;
  else if (base == u"LONGTEXT" || base == u"MEMO" || base == u"NOTE" || base == u"CLOB" || (base == u"TEXT" && length == 0))
    info.kind = ColumnKind::Memo;
  else if (base == u"TEXT" || base.contains(u"CHAR")) {
    info.kind = ColumnKind::Text;
    info.text_length = length;
  } else if (base.contains(u"INT") || base == u"COUNTER" || base == u"AUTOINCREMENT" || base == u"LONG")
    info.kind = ColumnKind::Integer;
  else if (base.contains(u"REAL") || base.contains(u"FLOA") || base.contains(u"DOUB") ||
           base == u"NUMERIC" || base == u"DECIMAL" || base == u"NUMBER")
    info.kind = ColumnKind::Double;
  else if (base.contains(u"TEXT") || base.contains(u"CLOB"))
    info.kind = ColumnKind::Memo;
  else
    info.kind = ColumnKind::Unknown;
  return info;
}

Translation translate(const QString& jet_sql, const SchemaCatalog& catalog,
                      const TranslateOptions& options) {
  (void)catalog;
  (void)options;
  Translation tr;
  std::vector<Token> tokens;
  if (!jet::tokenize(jet_sql, &tokens, &tr.error)) return tr;
  QString out;
  for (const Token& t : tokens) {
    QString piece;
    switch (t.type) {
      case Token::Type::Ident:
        piece = t.bracketed ? jet::quote_identifier(t.text) : t.text;
        break;
      case Token::Type::String: piece = jet::quote_string(t.text); break;
      case Token::Type::Date: {
        auto d = normalize_date(t.text);
        if (!d) {
          tr.error = QStringLiteral("not a date: #%1#").arg(t.text);
          return tr;
        }
        piece = jet::quote_string(*d);
        break;
      }
      case Token::Type::Number: piece = t.text; break;
      case Token::Type::Op: piece = t.is_op("&") ? QStringLiteral("||") : t.text; break;
      case Token::Type::End: break;
    }
    if (piece.isEmpty()) continue;
    if (!out.isEmpty()) out += u' ';
    out += piece;
  }
  const Token& first = tokens.front();
  if (first.is_word("select")) tr.kind = Translation::Kind::Select;
  else if (first.is_word("insert")) tr.kind = Translation::Kind::Insert;
  else if (first.is_word("update")) tr.kind = Translation::Kind::Update;
  else if (first.is_word("delete")) tr.kind = Translation::Kind::Delete;
  tr.statements << out;
  tr.ok = true;
  return tr;
}

}  // namespace db
