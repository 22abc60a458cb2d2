// Runs every statement of tests/fixtures/statements.sql against the data layer: queries open
// through a recordset, changes execute (and are rolled back), layout changes run on the layout
// they are written for and fail harmlessly where their table or column is already there.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <climits>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"

namespace {

const char kPassword[] = "corpus";

struct Record {
  int line = 0;         // line of the statement in the corpus file
  std::string kind;     // query, dml, ddl
  std::string layout;   // ddl only: empty, oldest, full
  std::string outcome;  // ddl only: ok, fails-exists, fails
  bool sample = false;
  std::string sql;     // UTF-8, exactly as in the file
  std::string expect;  // the stated result ("-- => " line), or empty
};

// Shown by GoogleTest in place of the bytes of a failing case's parameter.
void PrintTo(const Record& r, std::ostream* os) {
  *os << r.kind << (r.layout.empty() ? "" : " on " + r.layout + " -> " + r.outcome) << " (line "
      << r.line << ")";
}

std::string fixture_path(const char* name) {
  return std::string(GDZC_FIXTURES_DIR) + "/" + name;
}

std::vector<std::string> read_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool is_comment_or_blank(const std::string& line) {
  return line.rfind("--", 0) == 0 || line.find_first_not_of(" \t") == std::string::npos;
}

// One record per statement and, for layout changes, per layout it names.
std::vector<Record> load_corpus() {
  std::vector<Record> records;
  const std::vector<std::string> lines = read_lines(fixture_path("statements.sql"));
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("-- @@", 0) != 0) continue;
    const QStringList words =
        QString::fromStdString(lines[i].substr(5)).split(u' ', Qt::SkipEmptyParts);
    Record base;
    base.line = int(i) + 2;  // the statement line, counted from 1
    base.sql = i + 1 < lines.size() ? lines[i + 1] : std::string();
    base.kind = words.value(0).toStdString();
    if (i + 2 < lines.size() && lines[i + 2].rfind("-- => ", 0) == 0)
      base.expect = lines[i + 2].substr(6);
    std::vector<std::pair<std::string, std::string>> layouts;
    for (const QString& w : words.mid(1)) {
      if (w == u"sample") {
        base.sample = true;
      } else if (w.contains(u'=')) {
        layouts.emplace_back(w.section(u'=', 0, 0).toStdString(), w.section(u'=', 1).toStdString());
      }
    }
    if (base.kind != "ddl") {
      records.push_back(base);
      continue;
    }
    for (const auto& [layout, outcome] : layouts) {
      Record r = base;
      r.layout = layout;
      r.outcome = outcome;
      records.push_back(r);
    }
  }
  return records;
}

const std::vector<Record>& corpus() {
  static const std::vector<Record> records = load_corpus();
  return records;
}

QString qsql(const Record& r) {
  return QString::fromUtf8(r.sql.data(), qsizetype(r.sql.size()));
}

// Statements of a layout fixture: every line that is not a comment.
QStringList layout_statements(const char* name) {
  QStringList out;
  for (const std::string& line : read_lines(fixture_path(name)))
    if (!is_comment_or_blank(line)) out << QString::fromStdString(line);
  return out;
}

bool run_script(const QString& path, const QStringList& statements, QString* error) {
  db::Connection c;
  if (!c.open(path, kPassword)) {
    *error = QStringLiteral("open: ") + c.lastError();
    return false;
  }
  for (const QString& s : statements) {
    if (!c.execute(s)) {
      *error = s + QStringLiteral("\n  -> ") + c.lastError();
      return false;
    }
  }
  return true;
}

// The table a layout statement works on ("alter table X", "create table [X]", "drop index i on X").
QString target_table(const QString& sql) {
  static const QRegularExpression table(QStringLiteral("\\btable\\s+\\[?([^\\s\\[\\]\\(]+)"),
                                        QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression on(QStringLiteral("\\bon\\s+\\[?([^\\s\\[\\]\\(]+)"),
                                     QRegularExpression::CaseInsensitiveOption);
  QRegularExpressionMatch m = table.match(sql);
  if (!m.hasMatch()) m = on.match(sql);
  return m.hasMatch() ? m.captured(1) : QString();
}

// What a failed layout change must leave alone: the columns (name and type) and the row count.
struct TableState {
  bool exists = false;
  QStringList columns;
  qint64 rows = -1;
  bool operator==(const TableState&) const = default;
};

TableState table_state(db::Connection& c, const QString& table) {
  TableState s;
  bool listed = false;
  for (const QString& t : c.userTables())
    listed = listed || t.compare(table, Qt::CaseInsensitive) == 0;
  if (!listed) return s;
  s.exists = true;
  db::Recordset rs(&c);
  if (rs.open(QStringLiteral("select * from [") + table + QStringLiteral("] where 1=0"))) {
    for (int i = 0; i < rs.fieldCount(); ++i)
      s.columns << rs.fieldName(i).toLower() + u':' + QString::number(int(rs.fieldType(i)));
  }
  rs.close();
  if (rs.open(QStringLiteral("select count(*) from [") + table + QStringLiteral("]")) && !rs.eof())
    s.rows = rs.integer(0);
  return s;
}

QString describe(const TableState& s) {
  return s.exists ? s.columns.join(QStringLiteral(", ")) + QStringLiteral(" / rows ") +
                        QString::number(s.rows)
                  : QStringLiteral("(no table)");
}

// A query's stated result: "rows N[; field=text, field=text]".
void check_query_result(db::Recordset& rs, const QString& expect) {
  const QString counts = expect.section(u';', 0, 0).trimmed();
  ASSERT_TRUE(counts.startsWith(QLatin1String("rows ")))
      << "bad expectation: " << expect.toStdString();
  EXPECT_EQ(rs.recordCount(), counts.mid(5).toInt()) << "records";
  const QString fields = expect.section(u';', 1).trimmed();
  if (fields.isEmpty()) return;
  ASSERT_FALSE(rs.eof()) << "no first row";
  rs.moveFirst();
  for (const QString& pair : fields.split(QStringLiteral(", "))) {
    const QString name = pair.section(u'=', 0, 0), want = pair.section(u'=', 1);
    ASSERT_GE(rs.fieldIndex(name), 0) << "no field " << name.toStdString();
    EXPECT_EQ(rs.text(name).toStdString(), want.toStdString()) << "field " << name.toStdString();
  }
}

// A change's stated effect: "after <query> gives <text>", read on the changing connection.
void check_change_effect(db::Connection& c, const QString& expect) {
  const qsizetype gives = expect.lastIndexOf(QLatin1String(" gives "));
  ASSERT_TRUE(expect.startsWith(QLatin1String("after ")) && gives > 0)
      << "bad expectation: " << expect.toStdString();
  const QString query = expect.mid(6, gives - 6), want = expect.mid(gives + 7);
  db::Recordset rs(&c);
  ASSERT_TRUE(rs.open(query)) << query.toStdString() << ": " << rs.lastError().toStdString();
  ASSERT_FALSE(rs.eof()) << query.toStdString() << " gave no row";
  EXPECT_EQ(rs.text(0).toStdString(), want.toStdString()) << query.toStdString();
}

class CorpusTest : public ::testing::TestWithParam<Record> {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<QTemporaryDir>();
    full_ = dir_->filePath(QStringLiteral("full.mdb"));
    oldest_ = dir_->filePath(QStringLiteral("oldest.mdb"));
    QString error;
    full_ok_ = db::Connection::create(full_, kPassword, &error) &&
               run_script(full_, layout_statements("full_layout.sql"), &error);
    if (!full_ok_) full_error_ = error;
    oldest_ok_ = db::Connection::create(oldest_, kPassword, &error) &&
                 run_script(oldest_, layout_statements("oldest_layout.sql"), &error);
    if (!oldest_ok_) oldest_error_ = error;
    // Queries and changes share one copy of the full layout; changes are rolled back.
    const QString shared = dir_->filePath(QStringLiteral("shared.mdb"));
    shared_ = std::make_unique<db::Connection>();
    if (full_ok_ && QFile::copy(full_, shared)) shared_->open(shared, kPassword);
  }

  static void TearDownTestSuite() {
    shared_.reset();
    dir_.reset();
  }

  // A fresh database of the given layout, open on `c`.
  static bool fresh(const std::string& layout, db::Connection& c, QString* error) {
    const QString path = dir_->filePath(QStringLiteral("case%1.mdb").arg(++copies_));
    if (layout == "empty") {
      if (!db::Connection::create(path, kPassword, error)) return false;
    } else {
      const bool ok = layout == "full" ? full_ok_ : oldest_ok_;
      if (!ok) {
        *error = QStringLiteral("layout fixture did not load: ") +
                 (layout == "full" ? full_error_ : oldest_error_);
        return false;
      }
      if (!QFile::copy(layout == "full" ? full_ : oldest_, path)) {
        *error = QStringLiteral("cannot copy the layout");
        return false;
      }
    }
    if (!c.open(path, kPassword)) {
      *error = c.lastError();
      return false;
    }
    return true;
  }

  static std::unique_ptr<QTemporaryDir> dir_;
  static QString full_, oldest_, full_error_, oldest_error_;
  static bool full_ok_, oldest_ok_;
  static int copies_;
  static std::unique_ptr<db::Connection> shared_;
};

std::unique_ptr<QTemporaryDir> CorpusTest::dir_;
QString CorpusTest::full_, CorpusTest::oldest_, CorpusTest::full_error_, CorpusTest::oldest_error_;
bool CorpusTest::full_ok_ = false, CorpusTest::oldest_ok_ = false;
int CorpusTest::copies_ = 0;
std::unique_ptr<db::Connection> CorpusTest::shared_;

// The layout changes that bring the oldest layout up to the record at `line` (exclusive).
std::vector<const Record*> oldest_steps_before(int line) {
  std::vector<const Record*> steps;
  for (const Record& r : corpus())
    if (r.kind == "ddl" && r.layout == "oldest" && r.outcome == "ok" && r.line < line)
      steps.push_back(&r);
  return steps;
}

TEST_P(CorpusTest, Runs) {
  const Record& r = GetParam();
  const QString sql = qsql(r);
  SCOPED_TRACE("statement at line " + std::to_string(r.line) + ": " + r.sql);

  if (r.kind == "query") {
    ASSERT_TRUE(full_ok_) << full_error_.toStdString();
    ASSERT_TRUE(shared_->isOpen()) << shared_->lastError().toStdString();
    db::Recordset rs(shared_.get());
    ASSERT_TRUE(rs.open(sql)) << rs.lastError().toStdString();
    if (!r.expect.empty()) check_query_result(rs, QString::fromStdString(r.expect));
    // Read every value, so that the functions and conversions of the result run too.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
      for (int i = 0; i < rs.fieldCount(); ++i) (void)rs.value(i);
    rs.close();
    return;
  }

  if (r.kind == "dml") {
    ASSERT_TRUE(full_ok_) << full_error_.toStdString();
    ASSERT_TRUE(shared_->isOpen()) << shared_->lastError().toStdString();
    ASSERT_TRUE(shared_->beginTrans()) << shared_->lastError().toStdString();
    const bool ran = shared_->execute(sql);
    const QString error = shared_->lastError();
    if (ran && !r.expect.empty()) check_change_effect(*shared_, QString::fromStdString(r.expect));
    EXPECT_TRUE(shared_->rollbackTrans()) << shared_->lastError().toStdString();
    EXPECT_TRUE(ran) << error.toStdString();
    return;
  }

  ASSERT_EQ(r.kind, "ddl") << "unknown kind in the corpus";
  db::Connection c;
  QString error;
  ASSERT_TRUE(fresh(r.layout, c, &error)) << error.toStdString();
  if (r.layout == "oldest") {
    for (const Record* step : oldest_steps_before(r.line))
      ASSERT_TRUE(c.execute(qsql(*step)))
          << "the oldest layout could not be brought to this step: line " << step->line << ": "
          << step->sql << "\n  -> " << c.lastError().toStdString();
  }
  const QString table = target_table(sql);
  const TableState before = table_state(c, table);
  const bool ran = c.execute(sql);
  if (r.outcome == "ok") {
    EXPECT_TRUE(ran) << c.lastError().toStdString();
    // A column change rebuilds the table; its rows must come along.
    if (ran && before.exists && sql.contains(QStringLiteral("alter"), Qt::CaseInsensitive)) {
      const TableState after = table_state(c, table);
      EXPECT_EQ(after.rows, before.rows) << "rows of " << table.toStdString() << " lost";
    }
  } else {
    EXPECT_FALSE(ran) << "expected to fail (" << r.outcome << ")";
    if (!ran) {
      EXPECT_FALSE(c.lastError().isEmpty()) << "a failure without an error text";
    }
    const TableState after = table_state(c, table);
    EXPECT_TRUE(after == before) << "the failed statement changed " << table.toStdString()
                                 << "\n  before: " << describe(before).toStdString()
                                 << "\n  after:  " << describe(after).toStdString();
  }
}

std::string record_name(const ::testing::TestParamInfo<Record>& info) {
  std::string name = info.param.kind + "_L" + std::to_string(info.param.line);
  if (!info.param.layout.empty()) {
    name += "_" + info.param.layout;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Statements, CorpusTest, ::testing::ValuesIn(corpus()), record_name);

// The fixtures agree with each other: the oldest layout brought forward by every upgrade step
// of the corpus has the columns of the current layout. 自定数据 is left out because its
// columns beyond the key are the custom fields, which the current layout's sample has and an
// upgraded file has not.
TEST_F(CorpusTest, OldestLayoutUpgradedEqualsFullLayout) {
  db::Connection up, full;
  QString error;
  ASSERT_TRUE(fresh("oldest", up, &error)) << error.toStdString();
  ASSERT_TRUE(fresh("full", full, &error)) << error.toStdString();
  QSet<QString> dropped;
  for (const Record* step : oldest_steps_before(INT_MAX)) {
    ASSERT_TRUE(up.execute(qsql(*step)))
        << "line " << step->line << ": " << step->sql << "\n  -> " << up.lastError().toStdString();
    static const QRegularExpression drop(QStringLiteral("^\\s*drop\\s+table\\s+\\[?([^\\s\\]]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = drop.match(qsql(*step));
    if (m.hasMatch()) dropped << m.captured(1).toLower();
  }
  QStringList want, have;
  for (const QString& t : full.userTables())
    if (!dropped.contains(t.toLower())) want << t.toLower();
  for (const QString& t : up.userTables()) have << t.toLower();
  want.sort();
  have.sort();
  EXPECT_EQ(have.join(u' ').toStdString(), want.join(u' ').toStdString());
  for (const QString& t : want) {
    if (t == QStringLiteral("自定数据")) continue;
    QStringList a = table_state(up, t).columns, b = table_state(full, t).columns;
    a.sort();
    b.sort();
    EXPECT_EQ(a.join(QStringLiteral(", ")).toStdString(),
              b.join(QStringLiteral(", ")).toStdString())
        << "table " << t.toStdString();
  }
}

}  // namespace
