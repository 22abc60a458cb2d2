#include <QDir>
#include <QFileInfo>

#include "platform/db/connection.h"
#include "platform/db/forward_query.h"
#include "platform/db/recordset.h"
#include "platform/report/connection_text.h"
#include "platform/report/report.h"

namespace report {

namespace {
db::Connection* g_shared_connection = nullptr;
}

void Report::setSharedConnection(db::Connection* c) {
  g_shared_connection = c;
}
db::Connection* Report::sharedConnection() {
  return g_shared_connection;
}

// ---------------------------------------------------------------- connection texts

bool parse_connection_text(const QString& text, ConnectionTarget* target) {
  ConnectionTarget t;
  bool have_path = false;
  int i = 0;
  const int n = text.size();
  while (i < n) {
    // key up to "=", value up to ";" unless wrapped in braces or quotes
    int eq = text.indexOf(u'=', i);
    int semi = text.indexOf(u';', i);
    if (eq < 0 || (semi >= 0 && semi < eq)) {
      if (semi < 0) break;
      i = semi + 1;
      continue;
    }
    const QString key = text.mid(i, eq - i).trimmed().toLower();
    int j = eq + 1;
    while (j < n && text[j] == u' ') ++j;
    QString value;
    if (j < n && (text[j] == u'{' || text[j] == u'"')) {
      const QChar close = text[j] == u'{' ? u'}' : u'"';
      int end = text.indexOf(close, j + 1);
      if (end < 0) return false;
      value = text.mid(j + 1, end - j - 1);
      int next = text.indexOf(u';', end + 1);
      i = next < 0 ? n : next + 1;
    } else {
      int end = text.indexOf(u';', j);
      if (end < 0) end = n;
      value = text.mid(j, end - j).trimmed();
      i = end + 1;
    }
    if (key == QLatin1String("data source") || key == QLatin1String("dbq")) {
      t.path = value;
      have_path = !value.isEmpty();
    } else if (key == QLatin1String("jet oledb:database password") || key == QLatin1String("pwd") ||
               key == QLatin1String("password")) {
      t.password = value;
    }
  }
  if (!have_path) return false;
  if (target) *target = t;
  return true;
}

bool same_database_file(const QString& a, const QString& b) {
  auto norm = [](const QString& p) {
    QFileInfo fi(p);
    QString c = fi.exists() ? fi.canonicalFilePath() : QString();
    return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
  };
  if (a.isEmpty() || b.isEmpty()) return false;
  return norm(a) == norm(b);
}

// ---------------------------------------------------------------- generation

namespace {

FieldKind kind_of(db::AdoType t) {
  switch (t) {
    case db::AdoType::Integer:
      return FieldKind::Integer;
    case db::AdoType::Single:
    case db::AdoType::Double:
      return FieldKind::Float;
    case db::AdoType::Currency:
      return FieldKind::Currency;
    case db::AdoType::Date:
      return FieldKind::Date;
    case db::AdoType::Boolean:
      return FieldKind::Boolean;
    default:
      return FieldKind::Text;
  }
}

QString unqualified(const QString& column) {
  const int dot = column.lastIndexOf(u'.');
  return dot < 0 ? column : column.mid(dot + 1);
}

// The query column a field binds to: the first of its name; failing that the first column
// qualified by a table alias ("a.资产编号") with that name; -1 for none.
template <typename Rows>
int bound_column(const Rows& rs, const Field& f) {
  const QString want = f.db_column.isEmpty() ? f.name : f.db_column;
  const int n = rs.fieldCount();
  for (int i = 0; i < n; ++i)
    if (rs.fieldName(i).compare(want, Qt::CaseInsensitive) == 0) return i;
  for (int i = 0; i < n; ++i)
    if (unqualified(rs.fieldName(i)).compare(want, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// A record set without fields takes the query's: named plainly ("a.ID" gives "ID", the first of
// equal names wins), then bound as declared fields are, each of the kind of its column.
template <typename Rows>
void take_query_fields(RecordSet& set, const Rows& rs) {
  for (int i = 0; i < rs.fieldCount(); ++i) {
    const QString name = unqualified(rs.fieldName(i));
    if (set.fieldIndex(name) < 0) set.addField(name);
  }
  for (int f = 0; f < set.fieldCount(); ++f) {
    const int c = bound_column(rs, *set.fieldAt(f));
    if (c >= 0) set.fieldAt(f)->kind = kind_of(rs.fieldType(c));
  }
}

// The fields bound to their query columns (field index, column).
template <typename Rows>
std::vector<std::pair<int, int>> bind_fields(RecordSet& set, const Rows& rs) {
  if (set.fieldCount() == 0) take_query_fields(set, rs);
  std::vector<std::pair<int, int>> binding;
  for (int f = 0; f < set.fieldCount(); ++f) {
    const int c = bound_column(rs, *set.fieldAt(f));
    if (c >= 0) binding.emplace_back(f, c);
  }
  return binding;
}

// Fields taken from the query get the kinds of its columns, which an expression's column has
// only once its first value is read: such a query is read whole first.
bool kinds_known(const RecordSet& set, const db::ForwardQuery& q) {
  if (set.fieldCount() > 0) return true;
  for (int i = 0; i < q.fieldCount(); ++i)
    if (!q.fieldTypeKnown(i)) return false;
  return true;
}

}  // namespace

bool Report::generate(QString* error) {
  last_error_.clear();
  generated_ = false;
  auto fail = [&](const QString& why) {
    last_error_ = why;
    if (error) *error = why;
    recordset_->first();
    return false;
  };
  if (error) error->clear();
  if (events.initialize) events.initialize();
  RecordSet& set = *recordset_;

  // A query given after program records were prepared means the query's records are wanted.
  if (set.program_supplied && !set.query_sql.trimmed().isEmpty()) set.program_supplied = false;
  if (set.program_supplied) {
    for (int p = 0; p < set.recordCount(); ++p) {
      set.moveTo(p);
      if (events.fetch_record) events.fetch_record();
    }
    set.sort();
    set.first();
    generated_ = true;
    return true;
  }

  set.clearRecords();
  if (set.query_sql.trimmed().isEmpty()) {
    generated_ = true;  // a report of parameters only
    return true;
  }

  // The connection: the program's own when it opened the same file, else one of our own.
  db::Connection* given = connection_ ? connection_ : g_shared_connection;
  const QString text = set.connection_text.isEmpty() ? connection_text : set.connection_text;
  db::Connection* conn = nullptr;
  if (text.trimmed().isEmpty()) {
    if (given && given->isOpen())
      conn = given;
    else
      return fail(QStringLiteral("报表没有数据连接"));
  } else {
    ConnectionTarget target;
    if (!parse_connection_text(text, &target))
      return fail(QStringLiteral("无法识别报表的数据连接串"));
    if (given && given->isOpen() && same_database_file(given->path(), target.path)) {
      conn = given;
    } else if (own_connection_ && own_connection_->isOpen() &&
               same_database_file(own_connection_->path(), target.path)) {
      conn = own_connection_.get();
    } else {
      own_connection_ = std::make_unique<db::Connection>();
      if (!own_connection_->open(target.path, target.password)) {
        QString why = own_connection_->lastError();
        own_connection_.reset();
        return fail(QStringLiteral("无法打开报表的数据库：") + why);
      }
      conn = own_connection_.get();
    }
  }

  // The rows go into the records as they are read, so a big result is not held twice; a query
  // that cannot be read so (or fails to open) goes through a recordset, which also gives the
  // failure its text.
  db::ForwardQuery q(conn);
  if (q.open(set.query_sql) && kinds_known(set, q)) {
    set.fetch(q, bind_fields(set, q), events);
    if (!q.lastError().isEmpty()) {
      set.clearRecords();
      return fail(q.lastError());
    }
  } else {
    q.close();
    db::Recordset rs(conn);
    if (!rs.open(set.query_sql)) return fail(rs.lastError());
    set.fetch(rs, bind_fields(set, rs), events);
    rs.close();
  }
  set.sort();
  set.first();
  generated_ = true;
  return true;
}

}  // namespace report
