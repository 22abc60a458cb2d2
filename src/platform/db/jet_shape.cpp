/*
 * Turns the literals of a SELECT, INSERT, UPDATE or DELETE into SQLite parameters, so that
 * statements differing just in those values can share one translation. literal_shape builds the
 * shared key and numbers the literals. shape_values then works out the value behind each parameter
 * of a translation, either directly through quick_value or by having literal_sql write the SQL and
 * reading it back with fragment_value. same_as_full puts that SQL back into the shared translation
 * and compares the result with a full one, and bind_values hands the values to SQLite. The direct
 * path must give what the literal_sql path gives, and whatever it cannot settle it leaves to that
 * path.
 */
#include "platform/db/jet_shape.h"

#include <sqlite3.h>

#include <cmath>

#include "platform/db/values.h"
#include "platform/text/values.h"

namespace db {

namespace {

bool is_real_text(const QString& number) {
  return number.contains(u'.') || number.contains(u'e', Qt::CaseInsensitive);
}

// A number as SQLite reads it in a statement: digits alone are an integer, anything with a
// point or an exponent a real. Only forms whose value is certain to be read the same way here
// and by SQLite are taken.
bool number_value(QStringView text, BoundValue* v) {
  const qsizetype n = text.size();
  if (n == 0) return false;
  // Leading zeros do not count as significant, but zeros after the first nonzero digit do: 0.050
  // gives digits 4, significant 2, fraction 3.
  int digits = 0, significant = 0, fraction = 0;
  bool point = false, exponent = false;
  int exp_value = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c.isDigit() && c.unicode() < 128) {
      if (exponent) {
        exp_value = exp_value * 10 + (c.unicode() - u'0');
        // Stops long before exp_value could overflow an int; the real limit of 22 is applied after
        // the loop.
        if (exp_value > 1000) return false;
        continue;
      }
      ++digits;
      if (significant || c != u'0') ++significant;
      if (point) ++fraction;
    } else if (c == u'.' && !point && !exponent) {
      point = true;
    } else if ((c == u'e' || c == u'E') && !exponent && digits) {
      // An exponent needs a digit before it and something after its sign, so "e5", "1e" and "1e+"
      // are all refused.
      exponent = true;
      if (i + 1 < n && (text[i + 1] == u'+' || text[i + 1] == u'-')) ++i;
      if (i + 1 >= n) return false;
    } else {
      return false;
    }
  }
  if (!digits) return false;
  if (!point && !exponent) {
    // 18 digits always fit a qint64, whose largest value has 19. Leading zeros count here, so a
    // long zero-padded number is refused too.
    if (digits > 18) return false;
    v->type = BoundValue::Type::Integer;
    v->integer = text.toLongLong();
    return true;
  }
  // Up to 18 significant digits scaled by at most 10^22: a single correctly rounded step.
  if (significant > 18 || fraction > 22 || exp_value > 22) return false;
  bool ok = false;
  v->type = BoundValue::Type::Real;
  v->real = text.toDouble(&ok);
  return ok;
}

// The value of one SQL literal as the translator writes it: NULL, a quoted text, a number, or
// a negated number.
bool fragment_value(const QString& sql, BoundValue* v) {
  if (sql == QLatin1String("NULL")) {
    v->type = BoundValue::Type::Null;
    return true;
  }
  const qsizetype n = sql.size();
  if (n >= 2 && sql[0] == u'\'') {
    QString out;
    out.reserve(n);
    for (qsizetype i = 1; i < n; ++i) {
      // A doubled quote stands for one quote, so 'it''s' gives it's. A single quote ends the text
      // and must be the last character: 'a' || 'b' is an expression, not a literal, and is
      // refused.
      if (sql[i] == u'\'') {
        if (i + 1 < n && sql[i + 1] == u'\'') {
          out += u'\'';
          ++i;
          continue;
        }
        if (i != n - 1) return false;
        v->type = BoundValue::Type::Text;
        v->text = out.toUtf8();
        return true;
      }
      out += sql[i];
    }
    // The closing quote was never found.
    return false;
  }
  QStringView number(sql);
  bool negate = false;
  if (sql.startsWith(QLatin1String("(- ")) && sql.endsWith(u')')) {
    // Drops the three characters "(- " and the closing bracket: "(- 5)" has n = 5, so mid(3, 1)
    // leaves "5".
    number = number.mid(3, n - 4);
    negate = true;
  } else if (sql.startsWith(u'-')) {
    number = number.mid(1);
    negate = true;
  }
  if (!number_value(number, v)) return false;
  // number_value accepts no sign, so the sign goes on afterwards. An integer has at most 18 digits
  // by then, and negating it cannot overflow.
  if (negate) {
    if (v->type == BoundValue::Type::Integer)
      v->integer = -v->integer;
    else
      v->real = -v->real;
  }
  return true;
}

// Tests the layout first (digits with - at 4 and 7, a space at 10, : at 13 and 16), then the
// calendar: 2015-02-30 00:00:00 has the right layout but fails QDate::isValid. The layout test
// guarantees that the toInt calls below see digits alone.
bool stored_form(const QString& s) {
  if (s.size() != 19) return false;
  for (int i = 0; i < 19; ++i) {
    const char16_t c = s[i].unicode();
    const char16_t want = i == 4 || i == 7 ? u'-' : i == 10 ? u' ' : i == 13 || i == 16 ? u':' : 0;
    if (want ? c != want : (c < u'0' || c > u'9')) return false;
  }
  auto at = [&](int i, int n) { return QStringView(s).mid(i, n).toInt(); };
  const int year = at(0, 4);
  return year >= 100 && QDate::isValid(year, at(5, 2), at(8, 2)) &&
         QTime::isValid(at(11, 2), at(14, 2), at(17, 2));
}

// The setters keep the value's text buffer: a statement run row after row reuses it.
void set_text(BoundValue* v, QStringView s) {
  v->type = BoundValue::Type::Text;
  const qsizetype n = s.size();
  // Three bytes per UTF-16 unit is the most the loop can write, so it needs no bounds check. For
  // "aé" 6 bytes are set aside, 3 are written, and the final resize trims the rest.
  v->text.resize(3 * n);
  char* out = v->text.data();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = s[i].unicode();
    if (c < 0x80) {
      *out++ = char(c);
    } else if (c < 0x800) {
      *out++ = char(0xC0 | (c >> 6));
      *out++ = char(0x80 | (c & 0x3F));
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      v->text = s.toUtf8();  // surrogates: Qt's own encoding, pairs and strays alike
      return;
    } else {
      *out++ = char(0xE0 | (c >> 12));
      *out++ = char(0x80 | ((c >> 6) & 0x3F));
      *out++ = char(0x80 | (c & 0x3F));
    }
  }
  v->text.resize(out - v->text.constData());
}
void set_integer(BoundValue* v, qint64 n) {
  v->type = BoundValue::Type::Integer;
  v->integer = n;
}
void set_real(BoundValue* v, double d) {
  v->type = BoundValue::Type::Real;
  v->real = d;
}

// A number written into a column, as the translator writes that literal there.
bool number_into(ColumnKind kind, const jet::Token& lit, double number, bool real, bool negated,
                 BoundValue* v) {
  // `number` is the magnitude and `negated` carries the sign, as the minus is not part of the
  // literal's token. A false return sends the literal to the translator.
  if (!std::isfinite(number)) return false;
  const double d = negated ? -number : number;
  switch (kind) {
    case ColumnKind::Integer: {
      const auto whole = text::whole_number(d);
      if (!whole) return false;
      set_integer(v, *whole);
      return true;
    }
    case ColumnKind::Currency: {
      const double m = round_money(d);
      // Whole amounts are bound as integers: a rounded 12 becomes integer 12, a rounded 12.5 stays
      // real. Below 9e15 a double still holds each whole number exactly, so the cast loses
      // nothing.
      if (m == std::trunc(m) && std::fabs(m) < 9e15)
        set_integer(v, qint64(m));
      else
        set_real(v, m);
      return true;
    }
    case ColumnKind::Double:
    case ColumnKind::Single:
      if (real) {
        set_real(v, d);
        return true;
      }
      // The digits are read again from the text, since a double cannot hold every integer of 17 or
      // 18 digits. The length limit keeps toLongLong within range.
      if (lit.text.size() > 18) return false;
      set_integer(v, negated ? -lit.text.toLongLong() : lit.text.toLongLong());
      return true;
    case ColumnKind::Text:
    case ColumnKind::Memo:
      set_text(v, text::cstr_number_text(d));
      return true;
    case ColumnKind::YesNo:
      // Any nonzero number is stored as -1, the Jet value for True.
      set_integer(v, d != 0 ? -1 : 0);
      return true;
    case ColumnKind::Date: {
      const auto stored = normalize_date(d);
      if (!stored) return false;
      set_text(v, *stored);
      return true;
    }
    case ColumnKind::Unknown:
      break;
  }
  return false;
}

// The commonest writes of bulk work taken without the translator, with the values that
// literal_value gives; false for everything else (and for what is refused), which goes there.
bool quick_value(const LiteralParam& p, const jet::Token& lit, double number, bool real,
                 BoundValue* v) {
  // A text compared with a text column is compared as it stands.
  if (p.use == LiteralParam::Use::Against) {
    if (lit.type != jet::Token::Type::String || p.negated ||
        (p.kind != ColumnKind::Text && p.kind != ColumnKind::Memo))
      return false;
    set_text(v, lit.text);
    return true;
  }
  if (p.use != LiteralParam::Use::Write) return false;
  const ColumnKind kind = p.column.kind;
  switch (lit.type) {
    case jet::Token::Type::Number:
      return number_into(kind, lit, number, real, p.negated, v);
    case jet::Token::Type::String:
      if (kind == ColumnKind::Text || kind == ColumnKind::Memo) {
        set_text(v, lit.text);
        return true;
      }
      // A blank text for a date column is not decided here; it falls through to false and so to
      // literal_sql.
      if (kind == ColumnKind::Date && !lit.text.trimmed().isEmpty()) {
        const auto stored = normalize_date(lit.text);
        if (!stored) return false;
        set_text(v, *stored);
        return true;
      }
      return false;
    case jet::Token::Type::Date:
      // Only a date already in its stored form ("2015-03-07 00:00:00").
      if (kind != ColumnKind::Date || !stored_form(lit.text)) return false;
      set_text(v, lit.text);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool literal_shape(const QString& jet_sql, LiteralShape* shape) {
  shape->key.clear();
  shape->literals.clear();
  QString error;
  if (!jet::tokenize(jet_sql, &shape->tokens, &error)) return false;
  std::vector<jet::Token>& t = shape->tokens;
  if (t.empty() || !(t[0].is_word("select") || t[0].is_word("insert") || t[0].is_word("update") ||
                     t[0].is_word("delete")))
    return false;
  shape->key.reserve(jet_sql.size());
  int last = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    jet::Token& tok = t[i];
    QChar mark;
    switch (tok.type) {
      case jet::Token::Type::String:
        // Marks are control characters; a text holding one keeps its own translation.
        for (QChar c : tok.text)
          if (c.unicode() < 2) return false;
        mark = u'S';
        break;
      case jet::Token::Type::Date:
        mark = u'D';
        break;
      case jet::Token::Type::Number:
        if (i > 0 && t[i - 1].is_word("top")) continue;  // the count is part of the form
        mark = is_real_text(tok.text) ? u'R' : u'I';
        break;
      default:
        continue;
    }
    // The index counts from zero in text order; shape_values uses LiteralParam::literal to index
    // the same list.
    tok.param = int(shape->literals.size());
    shape->literals.push_back(i);
    // Copies the text between the previous literal and this one unchanged, so spacing and letter
    // case are part of the key. With \1 for the control character, "a = 5 AND b = 'x'" becomes "a
    // = \1I AND b = \1S".
    shape->key += QStringView(jet_sql).mid(last, tok.pos - last);
    shape->key += QChar(1);
    shape->key += mark;
    last = tok.end;
  }
  if (shape->literals.empty()) return false;
  shape->key += QStringView(jet_sql).mid(last);
  return true;
}

bool shape_values(const Translation& tr, const LiteralShape& shape, std::vector<BoundValue>* values,
                  std::vector<QString>* sql) {
  values->clear();
  // Slots follow the order of tr.params, not that of the literals in the text; p.literal links the
  // two. After a false return some slots may already be filled, so the values are not to be used.
  values->resize(tr.params.size());
  if (sql) sql->clear();
  QString fragment;
  for (size_t i = 0; i < tr.params.size(); ++i) {
    const LiteralParam& p = tr.params[i];
    if (p.literal < 0 || size_t(p.literal) >= shape.literals.size()) return false;
    const jet::Token& literal = shape.tokens[shape.literals[size_t(p.literal)]];
    // The commonest writes without the translator; the SQL of each is wanted only once.
    if (!sql && quick_value(p, literal,
                            literal.type == jet::Token::Type::Number ? literal.text.toDouble() : 0,
                            is_real_text(literal.text), &(*values)[i]))
      continue;
    // When `sql` is wanted every parameter comes this way, so that (*sql)[i] belongs to parameter
    // i + 1, as same_as_full expects.
    if (!literal_sql(p, literal, &fragment)) return false;
    if (!fragment_value(fragment, &(*values)[i])) return false;
    if (sql) sql->push_back(fragment);
  }
  return true;
}

bool quick_literal_value(const LiteralParam& use, const jet::Token& literal, double number,
                         bool real, BoundValue* value) {
  return quick_value(use, literal, number, real, value);
}

bool literal_value(const LiteralParam& use, const jet::Token& literal, BoundValue* value) {
  QString fragment;
  // fragment_value runs only once literal_sql has succeeded, so it never reads an unwritten
  // fragment.
  return literal_sql(use, literal, &fragment) && fragment_value(fragment, value);
}

bool same_as_full(const Translation& shape_tr, const std::vector<QString>& literal_sql,
                  const Translation& full) {
  // The inexpensive comparisons come first. More than one statement on either side is refused,
  // because just the first one's text is rebuilt below.
  if (!shape_tr.ok || !full.ok || shape_tr.statements.size() != 1 || full.statements.size() != 1 ||
      shape_tr.kind != full.kind || shape_tr.visible_columns != full.visible_columns ||
      shape_tr.changed_tables != full.changed_tables ||
      shape_tr.rowids.size() != full.rowids.size())
    return false;
  for (qsizetype i = 0; i < full.rowids.size(); ++i) {
    const RowidColumn &a = shape_tr.rowids[i], &b = full.rowids[i];
    if (a.table != b.table || a.alias != b.alias || a.result_column != b.result_column)
      return false;
  }
  // The parameters put back, outside quoted texts and names.
  const QString& s = shape_tr.statements.front();
  QString out;
  out.reserve(full.statements.front().size());
  const qsizetype n = s.size();
  for (qsizetype i = 0; i < n;) {
    const QChar c = s[i];
    if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
      // A doubled quote needs no special case: 'it''s' is copied as two neighbouring runs, 'it'
      // and 's', with the same result. A ? inside such a run is never taken for a parameter.
      const QChar close = c == u'[' ? u']' : c;
      qsizetype j = i + 1;
      while (j < n && s[j] != close) ++j;
      out += QStringView(s).mid(i, j + 1 - i);
      i = j + 1;
      continue;
    }
    if (c == u'?' && i + 1 < n && s[i + 1].isDigit()) {
      qsizetype j = i + 1;
      // All the digits are read before the lookup, so ?12 takes literal_sql[11] and not parameter
      // 1 followed by a 2. Parameter numbers start at 1, hence the k < 1 test.
      int k = 0;
      while (j < n && s[j].isDigit()) k = k * 10 + (s[j++].unicode() - u'0');
      if (k < 1 || size_t(k) > literal_sql.size()) return false;
      out += literal_sql[size_t(k - 1)];
      i = j;
      continue;
    }
    out += c;
    ++i;
  }
  return out == full.statements.front();
}

bool bind_values(sqlite3_stmt* statement, const std::vector<BoundValue>& values, bool copy) {
  // Values beyond the statement's own parameter count are ignored; SQLite would reject their
  // index. Its parameters count from 1, so values[0] goes to parameter 1.
  const int count = sqlite3_bind_parameter_count(statement);
  for (size_t i = 0; i < values.size() && int(i) < count; ++i) {
    const BoundValue& v = values[i];
    const int at = int(i) + 1;
    int rc = SQLITE_OK;
    switch (v.type) {
      case BoundValue::Type::Null:
        rc = sqlite3_bind_null(statement, at);
        break;
      case BoundValue::Type::Integer:
        rc = sqlite3_bind_int64(statement, at, v.integer);
        break;
      case BoundValue::Type::Real:
        rc = sqlite3_bind_double(statement, at, v.real);
        break;
      case BoundValue::Type::Text:
        rc = sqlite3_bind_text(statement, at, v.text.constData(), int(v.text.size()),
                               copy ? SQLITE_TRANSIENT : SQLITE_STATIC);
        break;
    }
    // Parameters bound before the failure stay bound.
    if (rc != SQLITE_OK) return false;
  }
  return true;
}

}  // namespace db
