// Texts that differ only in their literals share a translation with bound parameters. Whatever
// a text does that way must be exactly what its own translation does: the same rows (types and
// bits), the same changes, the same error text.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/connection_private.h"
#include "platform/db/jet_shape.h"
#include "platform/db/recordset.h"
#include "platform/db/schema_cache.h"

namespace {

const char kPassword[] = "shape";

// The prefix keeps SQLite's storage classes apart: integer 1 gives "i:1", real 1.0 gives
// "r:3ff0000000000000" and text '1' gives "t:1", though all three would print much alike.
QString cell(sqlite3_stmt* st, int c) {
  switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
      return QStringLiteral("i:") + QString::number(sqlite3_column_int64(st, c));
    case SQLITE_FLOAT: {
      const double v = sqlite3_column_double(st, c);
      quint64 bits;
      // The double is compared by its bits, so neighbouring values that print alike still differ,
      // and so do 0.0 and -0.0.
      std::memcpy(&bits, &v, sizeof bits);
      return QStringLiteral("r:") + QString::number(bits, 16);
    }
    case SQLITE_NULL:
      return QStringLiteral("null");
    default:
      // The byte count is passed along, so a text with a NUL inside is taken whole instead of
      // being cut there. Blobs come this way as well.
      return QStringLiteral("t:") +
             QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                               sqlite3_column_bytes(st, c));
  }
}

// Runs one SQLite statement (with values bound) and describes all it gave.
QString run_sqlite(sqlite3* h, const QString& sql, const std::vector<db::BoundValue>& values) {
  sqlite3_stmt* st = nullptr;
  const QByteArray s8 = sql.toUtf8();
  // A refusal becomes part of the description instead of failing the test, so two statements can
  // be compared by how they fail. A failed prepare leaves st null, so nothing has to be finalized
  // here.
  if (sqlite3_prepare_v2(h, s8.constData(), int(s8.size()), &st, nullptr) != SQLITE_OK)
    return QStringLiteral("prepare: ") + QString::fromUtf8(sqlite3_errmsg(h));
  if (!db::bind_values(st, values)) {
    sqlite3_finalize(st);
    return QStringLiteral("bind failed");
  }
  QStringList rows;
  int rc;
  // rc outlives the loop because it tells how the rows ended: SQLITE_DONE for a full run, anything
  // else for an error. Rows given before an error stay in the text, so two runs must also fail at
  // the same row.
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    QStringList row;
    for (int c = 0; c < sqlite3_column_count(st); ++c)
      row << QString::fromUtf8(sqlite3_column_name(st, c)) + u'=' + cell(st, c);
    rows << row.join(u'|');
  }
  if (rc != SQLITE_DONE) rows << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(h));
  // A SELECT does not set this count; it repeats the one of an earlier change. That does no harm
  // to a comparison of two SELECT runs, since neither alters it.
  rows << QStringLiteral("changes %1").arg(sqlite3_changes(h));
  sqlite3_finalize(st);
  return rows.join(u'\n');
}

// The table a change works on, and its rows afterwards.
QString table_after(sqlite3* h, const QString& jet) {
  // The name is captured without its bracket and ends at a space, a bracket or a parenthesis:
  // "delete * from [资产] where ..." and "insert into 资产(编号)" both give 资产.
  static const QRegularExpression re(
      QStringLiteral(
          "^\\s*(?:insert\\s+into|update|delete\\s.*?\\bfrom)\\s+\\[?([^\\s\\[\\]\\(]+)"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = re.match(jet);
  // A select names no changed table, so it adds nothing, and the same nothing on both sides of a
  // comparison.
  if (!m.hasMatch()) return {};
  // Ordering by rowid fixes the row order, so that a difference in the text means a difference in
  // the data.
  return run_sqlite(h, QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(m.captured(1)), {});
}

// What a statement does, run by `sql` with `values`, inside a savepoint that is rolled back.
QString outcome(sqlite3* h, const QString& jet, const QString& sql,
                const std::vector<db::BoundValue>& values) {
  // Whatever the statement changes is undone below, so the next run on this handle meets the same
  // data. This is what makes two runs of one insert comparable, down to the id it is given.
  sqlite3_exec(h, "SAVEPOINT shape_test", nullptr, nullptr, nullptr);
  QString out = run_sqlite(h, sql, values);
  // The table has to be read before the rollback; afterwards it would show the old rows whatever
  // the statement did.
  out += u'\n' + table_after(h, jet);
  // ROLLBACK TO undoes the changes but leaves the savepoint standing, so RELEASE must follow to
  // remove it; otherwise each call would leave one more open.
  sqlite3_exec(h, "ROLLBACK TO shape_test", nullptr, nullptr, nullptr);
  sqlite3_exec(h, "RELEASE shape_test", nullptr, nullptr, nullptr);
  return out;
}

// The text's own translation against its shape's translation bound with `jet`'s literals,
// where `shape_of` gave the shape (the same text, or another one of the same form).
void expect_same(db::Connection& conn, const QString& shape_of, const QString& jet) {
  SCOPED_TRACE(jet.toStdString());
  db::SchemaCache& schema = db::internals(conn).schema();
  const db::Translation full = db::translate(jet, schema);
  db::LiteralShape first, shape;
  // A text without a literal shape has nothing to share, so there is nothing to compare and the
  // function returns quietly.
  if (!db::literal_shape(shape_of, &first) || !db::literal_shape(jet, &shape)) return;
  // With different keys the values of one text would be bound into the translation of another
  // form. The ASSERT leaves only this function; the caller's loop goes on with its next text.
  ASSERT_EQ(first.key, shape.key) << shape_of.toStdString();
  bool parameterised = false;
  // The translation is made from the tokens of `shape_of`, while the values further down come from
  // `jet`. When the two texts differ, this is the sharing under test: one text's translation
  // serving another text's literals.
  const db::Translation shaped = db::translate_shape(first.tokens, schema, {}, &parameterised);
  if (!parameterised || shaped.statements.size() != 1) return;  // translated per text
  std::vector<db::BoundValue> values;
  std::vector<QString> sql;
  if (!db::shape_values(shaped, shape, &values, &sql)) {
    // This text falls back to its own translation; it must be one that fails or needs it.
    return;
  }
  ASSERT_TRUE(full.ok) << "the shape took a text whose own translation fails: "
                       << full.error.toStdString();
  // Without the SQL wanted, common writes take a quicker way: to the same values.
  std::vector<db::BoundValue> quick;
  ASSERT_TRUE(db::shape_values(shaped, shape, &quick));
  // The sizes must agree before the loop, which indexes both vectors with one counter.
  ASSERT_EQ(quick.size(), values.size());
  // Every member is compared whatever the type says, so a value's unused members must agree
  // between the two ways as well.
  for (size_t i = 0; i < quick.size(); ++i) {
    EXPECT_EQ(int(quick[i].type), int(values[i].type)) << i;
    EXPECT_EQ(quick[i].integer, values[i].integer) << i;
    // memcmp compares the bits: it tells 0.0 from -0.0, and lets a NaN equal itself, which ==
    // would not.
    EXPECT_EQ(std::memcmp(&quick[i].real, &values[i].real, sizeof(double)), 0) << i;
    EXPECT_EQ(quick[i].text, values[i].text) << i;
  }
  EXPECT_TRUE(db::same_as_full(shaped, sql, full)) << shaped.statements[0].toStdString() << "\n"
                                                   << full.statements[0].toStdString();
  sqlite3* h = db::internals(conn).handle();
  // The shared translation runs with its values bound, the full one with none, as its literals
  // stand in its SQL. Each run is rolled back, so it does not matter which of the two arguments is
  // evaluated first.
  EXPECT_EQ(outcome(h, jet, shaped.statements[0], values).toStdString(),
            outcome(h, jet, full.statements[0], {}).toStdString());
}

// Each test gets a database of its own in a temporary directory. The table has a column for each
// kind of value a literal may be turned into, because the same literal can be stored differently
// by column: '2020-1-2' may go into a text or a date.
class LiteralShapeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.filePath(QStringLiteral("shape.mdb"));
    QString error;
    ASSERT_TRUE(db::Connection::create(path_, kPassword, &error)) << error.toStdString();
    ASSERT_TRUE(conn_.open(path_, kPassword)) << conn_.lastError().toStdString();
    // The rows give the queries something to tell apart: a date with and without a time, a null
    // date, both yes and no, a zero and a negative number, and 'abc', which the cases also look up
    // as 'ABC'.
    for (const char* ddl :
         {"create table 物品 (id counter primary key, 名称 text(20), 日期 datetime, 在用 yesno, "
          "金额 currency, 数量 integer, 比率 double, 备注 memo)",
          "insert into 物品 (名称, 日期, 在用, 金额, 数量, 比率) values ('甲', '2020-01-02', "
          "yes, 1.5, 3, 0.25)",
          "insert into 物品 (名称, 日期, 在用, 金额, 数量, 比率) values ('乙', '2021-03-04 "
          "05:06:07', no, 2, -4, 1e3)",
          "insert into 物品 (名称, 日期, 在用, 金额, 数量, 比率) values ('abc', null, yes, 0.1, 0, "
          "-0.5)"})
      ASSERT_TRUE(conn_.execute(QString::fromUtf8(ddl))) << ddl << conn_.lastError().toStdString();
  }

  // Declared before the connection and so destroyed after it: the database is closed before its
  // directory is removed, which matters where an open file cannot be deleted.
  QTemporaryDir dir_;
  QString path_;
  db::Connection conn_;
};

// Each row: a text that gives the shape, then texts of the same form with other literals.
TEST_F(LiteralShapeTest, OtherLiteralsGiveWhatTheirOwnTextGives) {
  // All texts of a group must have the same key as its first. The others bring the awkward
  // literals: a doubled quote, an empty text, a day that does not exist ('2020-02-30'), a number
  // past the range of a double (1e999), and digits that need full precision (0.30000000000000004).
  // In some groups the literal is no plain value but a row count (top 2), a column position (order
  // by 2) or a column name (as 'y').
  const std::vector<std::vector<const char*>> cases = {
      {"insert into 物品 (名称, 日期, 在用, 金额, 数量, 比率, 备注) values ('x', '2020-1-2', "
       "'yes', 2.5, 3, 0.5, 'm')",
       "insert into 物品 (名称, 日期, 在用, 金额, 数量, 比率, 备注) values ('it''s', "
       "'2021/03/04 5:06', '否', 1.23456, 7, 0.1, '')",
       "insert into 物品 (名称, 日期, 在用, 金额, 数量, 比率, 备注) values ('', '', 'true', "
       "0.00005, 9, 1.5e10, 'x')",
       "insert into 物品 (名称, 日期, 在用, 金额, 数量, 比率, 备注) values ('y', 'bad', 'maybe', "
       "1.25, 1, 2.5, 'z')",
       "insert into 物品 (名称, 日期, 在用, 金额, 数量, 比率, 备注) values ('y', '2020-02-30', "
       "'yes', 1.1, 2, 0.30000000000000004, 'z')"},
      {"insert into 物品 (名称, 数量, 金额, 在用) values (5, '12', '3.5', 1)",
       "insert into 物品 (名称, 数量, 金额, 在用) values (6, ' 7 ', '1e2', 0)",
       "insert into 物品 (名称, 数量, 金额, 在用) values (7, '', 'x', 2)"},
      {"insert into 物品 (名称, 日期, 在用, 比率, 金额) values (0.00001, #2020-01-02 08:05:09#, 3, "
       "007, "
       "-1.00005)",
       "insert into 物品 (名称, 日期, 在用, 比率, 金额) values (0.00001, #2020-02-30 08:05:09#, 0, "
       "2, -1e20)",
       "insert into 物品 (名称, 日期, 在用, 比率, 金额) values (1e999, #0099-01-01 00:00:00#, 5, "
       "1, -3.5)"},
      {"insert into 物品 (日期, 数量) values (42070.25, 2.5)",
       "insert into 物品 (日期, 数量) values (1e10, 1e30)",
       "insert into 物品 (日期, 数量) values (0.5, 3.5)"},
      {"insert into 物品 (日期, 数量) values (-1.25, -2.5)",
       "insert into 物品 (日期, 数量) values (-1e10, -3.5)"},
      {"insert into 物品 (名称, 日期, 数量) values (#2020-01-02#, #2020-01-02#, -5)",
       "insert into 物品 (名称, 日期, 数量) values (#1/2/2021#, #2021-13-40#, -0)"},
      {"select * from 物品 where 日期 = '2020-01-02'",
       "select * from 物品 where 日期 = '2020/1/2 00:00'",
       "select * from 物品 where 日期 = 'not a date'"},
      {"select * from 物品 where 在用 = 'yes'", "select * from 物品 where 在用 = 'no'",
       "select * from 物品 where 在用 = 'perhaps'"},
      {"select * from 物品 where 在用 = 1", "select * from 物品 where 在用 = 0"},
      {"select * from 物品 where 名称 = 'ABC'", "select * from 物品 where 名称 = '甲'"},
      {"select * from 物品 where 名称 in ('ABC', '乙')",
       "select * from 物品 where 名称 in ('x', 'y')"},
      {"select * from 物品 where 日期 in ('2020-01-02', '2021-03-04 05:06:07')",
       "select * from 物品 where 日期 in ('2020-1-2', 'bad')"},
      {"select * from 物品 where 日期 between #2020-01-01# and #2021-01-01#",
       "select * from 物品 where 日期 between #2019-01-01# and #2022-01-01#"},
      {"select * from 物品 where 数量 > -5", "select * from 物品 where 数量 > -1"},
      {"select * from 物品 where 比率 < 0.3", "select * from 物品 where 比率 < 1e4"},
      {"select * from 物品 where 名称 like 'a*'", "select * from 物品 where 名称 like '*乙*'"},
      {"select format(日期, 'yyyy-mm-dd') as d, dateadd('d', 1, 日期) as n from 物品",
       "select format(日期, 'yyyy\"年\"m\"月\"') as d, dateadd('m', 2, 日期) as n from 物品"},
      {"select top 1 * from 物品", "select top 2 * from 物品"},
      {"select 名称 from 物品 order by 1", "select 名称 from 物品 order by 2"},
      {"select 名称 as 'x' from 物品", "select 名称 as 'y' from 物品"},
      {"select 名称 & '-' & 数量 + 1 as s, 金额 * 2 as m from 物品 where 金额 > 0.5",
       "select 名称 & '/' & 数量 + 7 as s, 金额 * 3 as m from 物品 where 金额 > 1.5"},
      {"update 物品 set 日期 = '2022-02-02', 金额 = 9.99999 where 名称 = '甲'",
       "update 物品 set 日期 = '2023-3-3 10:00', 金额 = 0.12345 where 名称 = 'abc'",
       "update 物品 set 日期 = '2023-3-33', 金额 = 1.0 where 名称 = 'abc'"},
      {"update 物品 set 在用 = 'yes' where 数量 = 3", "update 物品 set 在用 = 'no' where 数量 = 0"},
      {"delete from 物品 where 数量 = 3 or 日期 < #2020-06-01#",
       "delete from 物品 where 数量 = 0 or 日期 < #2021-06-01#"},
  };
  for (const auto& group : cases) {
    const QString first = QString::fromUtf8(group[0]);
    // The first text is also compared with itself. As outcome() rolls back its changes, the groups
    // do not depend on their order.
    for (const char* text : group) expect_same(conn_, first, QString::fromUtf8(text));
  }
}

// Through the connection: the same texts, one after another on one connection (so that shapes
// are met again), give what a connection that never met their shape gives.
TEST_F(LiteralShapeTest, ConnectionRunsTextsAsTheirOwnTranslation) {
  // All have one form, so from the second on the shape has been met. The texts with a bad date or
  // amount stand in the middle, so that good ones follow them on the same connection, and the last
  // two are identical, so that a repeat with the same literals is covered.
  const char* texts[] = {
      "insert into 物品 (名称, 日期, 金额) values ('a', '2020-01-02', 1.5)",
      "insert into 物品 (名称, 日期, 金额) values ('b', '2020/2/3 4:05', 0.1)",
      "insert into 物品 (名称, 日期, 金额) values ('c', 'bad date', 2)",
      "insert into 物品 (名称, 日期, 金额) values ('d', '', 'x')",
      "insert into 物品 (名称, 日期, 金额) values ('e', '2020-02-02', 1.1)",
      "insert into 物品 (名称, 日期, 金额) values ('e', '2020-02-02', 1.1)",
  };
  for (const char* t : texts) {
    const QString jet = QString::fromUtf8(t);
    SCOPED_TRACE(t);
    // The connection runs the text first, by whatever way it chooses; the reference is translated
    // afterwards and has no part in that choice.
    const bool ok = conn_.execute(jet);
    // The reference: the text's own translation run on the same data.
    const db::Translation full = db::translate(jet, db::internals(conn_).schema());
    EXPECT_EQ(ok, full.ok);
    if (!ok) {
      // The user must see the same words by either way, so the whole text is compared.
      EXPECT_EQ(conn_.lastError().toStdString(), full.error.toStdString());
      // A refused text wrote no row, so there is nothing to read back.
      continue;
    }
    db::Recordset rs(&conn_);
    ASSERT_TRUE(
        rs.open(QStringLiteral("select * from 物品 where id = %1").arg(conn_.lastIdentity())));
    const QString mine = rs.text(QStringLiteral("日期")) + u'|' + rs.text(QStringLiteral("金额"));
    rs.close();
    // The same row written by the full translation, then compared cell by cell.
    sqlite3* h = db::internals(conn_).handle();
    ASSERT_EQ(sqlite3_exec(h, full.statements[0].toUtf8().constData(), nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Taken straight after the insert, since the next one on this handle would replace it.
    const qint64 ref_id = sqlite3_last_insert_rowid(h);
    // The two rows hold the same data under different ids, so the id is left out of the columns.
    // cell() shows the storage class of each value, and typeof states it once more for the money
    // column.
    EXPECT_EQ(
        run_sqlite(h,
                   QStringLiteral("SELECT 名称, 日期, 金额, typeof(金额) FROM 物品 WHERE id=%1")
                       .arg(conn_.lastIdentity()),
                   {})
            .toStdString(),
        run_sqlite(h,
                   QStringLiteral("SELECT 名称, 日期, 金额, typeof(金额) FROM 物品 WHERE id=%1")
                       .arg(ref_id),
                   {})
            .toStdString());
    EXPECT_FALSE(mine.isEmpty());
  }
}

// Every query and change of the corpus, bound from its own literals, against its own
// translation.
TEST(LiteralShapeCorpus, StatementsGiveWhatTheirOwnTranslationGives) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("full.mdb"));
  QString error;
  ASSERT_TRUE(db::Connection::create(path, kPassword, &error)) << error.toStdString();
  db::Connection conn;
  ASSERT_TRUE(conn.open(path, kPassword));
  // Opened as binary so that line ends arrive alike on each platform; the '\r' of a CRLF file is
  // then taken off by hand.
  std::ifstream layout(std::string(GDZC_FIXTURES_DIR) + "/full_layout.sql", std::ios::binary);
  std::string line;
  while (std::getline(layout, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The layout holds one statement a line. rfind with position 0 can match only at the start, so
    // it tests for a leading "--"; the second test skips lines that are empty or hold only spaces
    // and tabs.
    if (line.rfind("--", 0) == 0 || line.find_first_not_of(" \t") == std::string::npos) continue;
    ASSERT_TRUE(conn.execute(QString::fromStdString(line))) << line << "\n"
                                                            << conn.lastError().toStdString();
  }
  std::ifstream corpus(std::string(GDZC_FIXTURES_DIR) + "/statements.sql", std::ios::binary);
  std::vector<std::string> lines;
  while (std::getline(corpus, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  int compared = 0;
  // Written as i + 1 < size because the statement is read from the line after its marker. With no
  // lines at all, size() - 1 would wrap round to a huge number.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    // Only lines that start with one of these two markers announce a statement to compare; the
    // rest are passed over.
    if (lines[i].rfind("-- @@ query", 0) != 0 && lines[i].rfind("-- @@ dml", 0) != 0) continue;
    const QString jet = QString::fromStdString(lines[i + 1]);
    // The same text gives both the shape and the literals, so this checks binding itself, not
    // sharing between texts.
    expect_same(conn, jet, jet);
    ++compared;
  }
  // If the corpus file cannot be opened or holds no marker, the loop compares nothing and the test
  // would pass empty. The count takes in each text handed over, also one for which expect_same
  // returns early.
  EXPECT_GT(compared, 0);
}

}  // namespace
