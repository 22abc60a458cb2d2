// Prepared statements: each bound value goes in as the literal that would stand in its place,
// through the same shared translation that texts differing only in their literals use, so the
// prepared form keeps every rule of the written one and reads its text once.
#include <sqlite3.h>

#include <QHash>
#include <QLocale>
#include <QVariant>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/db/connection.h"
#include "platform/db/connection_private.h"
#include "platform/db/jet_shape.h"
#include "platform/db/jet_tokens.h"
#include "platform/db/values.h"

namespace db {

namespace {

struct Literal;
const jet::Token& with_text(Literal& lit);

// A bound value as the literal written in its place.
struct Literal {
  jet::Token token;  // String, Number or Date; an Ident for NULL, True and False
  bool negative = false;
  double number = 0;  // the magnitude of a number
  QChar mark;         // what the shared translation depends on: the kind of literal and its sign

  // The Jet text of the literal (made only when a text is translated).
  QString source() {
    switch (with_text(*this).type) {
      case jet::Token::Type::String:
        return jet::quote_string(token.text);
      case jet::Token::Type::Date:
        return u'#' + token.text + u'#';
      case jet::Token::Type::Number:
        return (negative ? QStringLiteral("-") : QString()) + token.text;
      default:
        return token.text;
    }
  }
};

// The text of a real number's literal, always written as a real ("3.0"), as the value is one.
const jet::Token& with_text(Literal& lit) {
  if (lit.token.type == jet::Token::Type::Number && lit.token.text.isEmpty()) {
    lit.token.text = QString::number(lit.number, 'g', QLocale::FloatingPointShortest);
    if (!lit.token.text.contains(u'.') && !lit.token.text.contains(u'e'))
      lit.token.text += QStringLiteral(".0");
  }
  return lit.token;
}

// Writes ASCII into `out`, keeping its buffer from row to row.
void put_ascii(QString* out, const char* text, qsizetype n) {
  out->resize(n);
  QChar* at = out->data();
  for (qsizetype i = 0; i < n; ++i) at[i] = QLatin1Char(text[i]);
}

// The stored form of a date and time of day, without the time-zone work of QDateTime.
bool stored_date(const QDate& d, const QTime& t, QString* out) {
  int year = 0, month = 0, day = 0;
  if (!t.isValid()) return false;
  d.getDate(&year, &month, &day);
  if (!d.isValid() || year < 100 || year > 9999) return false;
  char text[24];
  const int n = std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d", year, month, day,
                              t.hour(), t.minute(), t.second());
  put_ascii(out, text, n);
  return true;
}

bool literal_of(const QVariant& v, Literal* out, QString* error) {
  using T = jet::Token::Type;
  out->negative = false;
  auto word = [&](const char* w, QChar mark) {
    out->token.type = T::Ident;
    out->token.text = QString::fromLatin1(w);
    out->mark = mark;
    return true;
  };
  if (!v.isValid() || v.isNull()) return word("NULL", u'N');
  switch (v.typeId()) {
    case QMetaType::Bool:
      return v.toBool() ? word("True", u'T') : word("False", u'F');
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort: {
      const qint64 n = v.toLongLong();
      out->negative = n < 0;
      out->token.type = T::Number;
      // The magnitude of the smallest 64-bit number is no 64-bit number: its text is exact.
      char digits[24];
      const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
      const int sign = out->negative ? 1 : 0;
      put_ascii(&out->token.text, digits + sign, end - digits - sign);
      out->number = std::fabs(double(n));
      out->mark = out->negative ? u'i' : u'I';
      return true;
    }
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = v.toDouble();
      if (!std::isfinite(d)) {
        *error = QStringLiteral("数值无效：%1").arg(v.toString());
        return false;
      }
      out->negative = std::signbit(d) && d != 0;
      out->number = std::fabs(d);
      out->token.type = T::Number;
      out->token.text.clear();  // written when the literal's text is needed (real_text)
      out->mark = out->negative ? u'r' : u'R';
      return true;
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
      bool stored;
      if (v.typeId() == QMetaType::QDate) {
        stored = stored_date(*static_cast<const QDate*>(v.constData()), QTime(0, 0),
                             &out->token.text);
      } else {
        const QDateTime dt = v.toDateTime();
        const QTime t = dt.time();
        stored = stored_date(dt.date(), QTime(t.hour(), t.minute(), t.second()), &out->token.text);
      }
      if (!stored) {
        const auto normal = normalize_date(v);
        if (!normal) {
          *error = QStringLiteral("日期无效：%1").arg(v.toString());
          return false;
        }
        out->token.text = *normal;
      }
      out->token.type = T::Date;
      out->mark = u'D';
      return true;
    }
    case QMetaType::QTime: {
      const auto stored = normalize_date(v);
      if (!stored) {
        *error = QStringLiteral("日期无效：%1").arg(v.toString());
        return false;
      }
      out->token.type = T::Date;
      out->token.text = *stored;
      out->mark = u'D';
      return true;
    }
    default:
      out->token.type = T::String;
      out->token.text = v.toString();
      out->mark = u'S';
      return true;
  }
}

// The translation of one combination of literal kinds, and where each parameter takes its value.
struct Form {
  std::shared_ptr<const Translation> tr;  // null: the text is translated as it stands each time
  std::vector<int> slot;                  // per parameter: the `?` it stands for; -1 a literal
  std::vector<BoundValue> fixed;          // per parameter: the value of a literal of the text
};

}  // namespace

struct Statement::Impl {
  Connection* conn = nullptr;
  QString jet_sql;
  std::vector<int> marks;  // offset of each `?` in the text
  std::vector<QVariant> values;
  QHash<QString, Form> forms;
  // Kept from run to run, so that their memory is reused.
  std::vector<Literal> literals;
  QString signature;
  std::vector<BoundValue> bound;
  quint64 generation = 0;
  QString error;

  bool fail(const QString& text) {
    error = text;
    return false;
  }

  // The text with each `?` replaced by its literal; `at` gets where each literal starts.
  QString spliced(std::vector<Literal>& literals, std::vector<int>* at) const {
    QString out;
    out.reserve(jet_sql.size() + 16 * qsizetype(literals.size()));
    int last = 0;
    for (size_t k = 0; k < marks.size(); ++k) {
      out += QStringView(jet_sql).mid(last, marks[k] - last);
      if (at) at->push_back(int(out.size()) + (literals[k].negative ? 1 : 0));
      // Blanks keep a literal apart from its neighbours ("-?" and "- -1" read alike).
      out += u' ' + literals[k].source() + u' ';
      if (at) ++at->back();
      last = marks[k] + 1;
    }
    out += QStringView(jet_sql).mid(last);
    return out;
  }

  Form build(std::vector<Literal>& literals, bool rowids, std::vector<BoundValue>* values,
             bool* seen);
};

Form Statement::Impl::build(std::vector<Literal>& literals, bool rowids,
                            std::vector<BoundValue>* values, bool* seen) {
  std::vector<int> at;
  const QString text = spliced(literals, &at);
  Form form;
  TranslateOptions options;
  options.expose_rowids = rowids;
  form.tr = internals(*conn).translation(text, options, seen, values);
  if (!form.tr->ok || values->empty() || values->size() != form.tr->params.size()) {
    form.tr.reset();
    return form;
  }
  LiteralShape shape;
  if (!literal_shape(text, &shape)) {
    form.tr.reset();
    return form;
  }
  for (size_t i = 0; i < form.tr->params.size(); ++i) {
    const int literal = form.tr->params[i].literal;
    const int pos = shape.tokens[shape.literals[size_t(literal)]].pos;
    int slot = -1;
    for (size_t k = 0; k < at.size() && slot < 0; ++k)
      if (at[k] == pos) slot = int(k);
    form.slot.push_back(slot);
    form.fixed.push_back((*values)[i]);
  }
  return form;
}

Statement::Statement(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Statement::~Statement() = default;

int Statement::parameterCount() const {
  return int(d->marks.size());
}

QString Statement::lastError() const {
  return d->error;
}

bool Statement::bind(int index, const QVariant& value) {
  if (index < 1 || index > int(d->values.size()))
    return d->fail(QStringLiteral("参数序号超出范围：%1").arg(index));
  d->values[size_t(index - 1)] = value;
  return true;
}

Statement::Prepared Statement::prepared(bool rowids) {
  Prepared out;
  Connection& conn = *d->conn;
  if (!conn.isOpen()) {
    d->fail(QStringLiteral("数据库没有打开。"));
    return out;
  }
  ConnectionInternals in = internals(conn);
  if (in.schemaGeneration() != d->generation) {
    d->forms.clear();
    d->generation = in.schemaGeneration();
  }
  std::vector<Literal>& literals = d->literals;
  literals.resize(d->values.size());
  QString& signature = d->signature;
  signature.clear();
  if (rowids) signature += u'#';  // a recordset's form, with the rowids of its tables
  for (size_t k = 0; k < literals.size(); ++k) {
    QString why;
    if (!literal_of(d->values[k], &literals[k], &why)) {
      d->fail(why);
      return out;
    }
    signature += literals[k].mark;
  }
  out.ok = true;
  std::vector<BoundValue>& values = d->bound;
  auto it = d->forms.find(signature);
  if (it == d->forms.end()) {
    Form form = d->build(literals, rowids, &values, &out.seen);
    if (!form.tr) {
      out.text = d->spliced(literals, nullptr);
      return out;
    }
    it = d->forms.insert(signature, std::move(form));
    out.tr = it->tr;
    out.values = &values;
    return out;
  }
  if (!it->tr) {
    out.text = d->spliced(literals, nullptr);
    return out;
  }
  const Form& form = *it;
  values.resize(form.slot.size());
  for (size_t i = 0; i < form.slot.size(); ++i) {
    if (form.slot[i] < 0) {
      values[i] = form.fixed[i];
    } else if (Literal& lit = literals[size_t(form.slot[i])];
               !quick_literal_value(form.tr->params[i], lit.token, lit.number,
                                    lit.mark == u'R' || lit.mark == u'r', &values[i]) &&
               !literal_value(form.tr->params[i], with_text(lit), &values[i])) {
      // The literal's own text says what is wrong with it.
      out.text = d->spliced(literals, nullptr);
      return out;
    }
  }
  out.tr = form.tr;
  out.values = &values;
  out.seen = true;
  return out;
}

bool Statement::execute() {
  const Prepared p = prepared(false);
  if (!p.ok) return false;
  Connection& conn = *d->conn;
  const bool ok = p.tr ? internals(conn).run(p.tr, *p.values, p.seen) : conn.execute(p.text);
  return ok || d->fail(conn.lastError());
}

Connection* Statement::connection() const {
  return d->conn;
}

std::unique_ptr<Statement> Connection::prepare(const QString& jet_sql) {
  std::vector<jet::Token> tokens;
  QString error;
  if (!jet::tokenize(jet_sql, &tokens, &error)) {
    internals(*this).setLastError(error);
    return nullptr;
  }
  auto impl = std::make_unique<Statement::Impl>();
  impl->conn = this;
  impl->jet_sql = jet_sql;
  for (const jet::Token& t : tokens)
    if (t.is_op("?")) impl->marks.push_back(t.pos);
  impl->values.resize(impl->marks.size());
  return std::unique_ptr<Statement>(new Statement(std::move(impl)));
}

}  // namespace db
