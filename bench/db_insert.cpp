// 10,000 single-row INSERTs in one transaction, against bare SQLite doing the same texts; then
// the rate of INSERTs that each commit on their own, for the journal settings we could choose.
#include <QElapsedTimer>

#include "db_bench_support.h"
#include "platform/db/connection_private.h"
#include "platform/db/recordset.h"

namespace {

constexpr int kInserts = 10000;
constexpr int kCommits = 300;
const char* kTable =
    "CREATE TABLE 进销明细 (id INTEGER PRIMARY KEY AUTOINCREMENT, masterid INTEGER, "
    "编号 TEXT(10) COLLATE NOCASE, 品名 TEXT(50) COLLATE NOCASE, 数量 MONEY_REAL, 单价 MONEY_REAL)";

// Texts never repeat across runs either: the program's texts carry new values each time.
int next_value = 0;

QString insert_text(int i) {
  return QStringLiteral(
             "insert into 进销明细 (masterid, 编号, 品名, 数量, 单价) values (%1, 'B%2', '品名%2', "
             "%3, 2.5)")
      .arg(i / 10)
      .arg(i)
      .arg(i % 7 + 1);
}

struct Data {
  QTemporaryDir dir;
  db::Connection conn;
  Data() {
    db_bench::make_database(dir, conn);
    db_bench::raw(db::internals(conn).handle(), kTable);
    db::internals(conn).schemaChanged();
  }
  // Every run starts on an empty table, so neither side inserts into a bigger one.
  void empty(benchmark::State& state) {
    state.PauseTiming();
    db_bench::raw(db::internals(conn).handle(), "DELETE FROM 进销明细");
    state.ResumeTiming();
  }
};

Data& data() {
  static Data d;
  return d;
}

void BM_InsertTransactionBare(benchmark::State& state) {
  sqlite3* h = db::internals(data().conn).handle();
  for (auto _ : state) {
    data().empty(state);
    db_bench::raw(h, "BEGIN");
    for (int i = 0; i < kInserts; ++i) {
      const QByteArray sql = insert_text(next_value++).toUtf8();
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr);
      sqlite3_step(st);
      sqlite3_finalize(st);
    }
    db_bench::raw(h, "COMMIT");
  }
}
BENCHMARK(BM_InsertTransactionBare)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_InsertTransactionOurs(benchmark::State& state) {
  db::Connection& conn = data().conn;
  for (auto _ : state) {
    data().empty(state);
    conn.beginTrans();
    for (int i = 0; i < kInserts; ++i)
      if (!conn.execute(insert_text(next_value++))) {
        state.SkipWithError(qPrintable(conn.lastError()));
        break;
      }
    conn.commitTrans();
  }
}
BENCHMARK(BM_InsertTransactionOurs)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// What the translation of the texts alone costs (part of ours above).
void BM_TranslateOnly(benchmark::State& state) {
  db::Connection& conn = data().conn;
  for (auto _ : state) {
    for (int i = 0; i < kInserts; ++i)
      benchmark::DoNotOptimize(
          db::translate(insert_text(next_value++), db::internals(conn).schema()));
  }
}
BENCHMARK(BM_TranslateOnly)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Building the texts alone (part of both sides).
void BM_TextsOnly(benchmark::State& state) {
  for (auto _ : state)
    for (int i = 0; i < kInserts; ++i) benchmark::DoNotOptimize(insert_text(next_value++).toUtf8());
}
BENCHMARK(BM_TextsOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same text every time: a bare prepared statement reset and stepped.
void BM_InsertSameTextBare(benchmark::State& state) {
  sqlite3* h = db::internals(data().conn).handle();
  const QByteArray sql = insert_text(1).toUtf8();
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr);
  for (auto _ : state) {
    data().empty(state);
    db_bench::raw(h, "BEGIN");
    for (int i = 0; i < kInserts; ++i) {
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    db_bench::raw(h, "COMMIT");
  }
  sqlite3_finalize(st);
}
BENCHMARK(BM_InsertSameTextBare)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_InsertSameTextOurs(benchmark::State& state) {
  db::Connection& conn = data().conn;
  const QString sql = insert_text(1);
  for (auto _ : state) {
    data().empty(state);
    conn.beginTrans();
    for (int i = 0; i < kInserts; ++i) conn.execute(sql);
    conn.commitTrans();
  }
}
BENCHMARK(BM_InsertSameTextOurs)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Rows added through a table-mode recordset, as some windows do.
void BM_InsertRecordsetOurs(benchmark::State& state) {
  db::Connection& conn = data().conn;
  db::Recordset rs(&conn);
  for (auto _ : state) {
    data().empty(state);
    conn.beginTrans();
    rs.open("select * from 进销明细 where id=0");
    for (int i = 0; i < kInserts; ++i) {
      rs.addNew();
      rs.setField("masterid", i / 10);
      rs.setField("编号", QStringLiteral("B%1").arg(i));
      rs.setField("品名", QStringLiteral("品名%1").arg(i));
      rs.setField("数量", i % 7 + 1);
      rs.setField("单价", 2.5);
      rs.update();
    }
    rs.close();
    conn.commitTrans();
  }
}
BENCHMARK(BM_InsertRecordsetOurs)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Each INSERT its own commit (synced to disk): rows per second for each journal setting.
void commit_rates() {
  QTemporaryDir dir;
  db::Connection conn;
  db_bench::make_database(dir, conn, "ours.mdb");
  db_bench::raw(db::internals(conn).handle(), kTable);
  db::internals(conn).schemaChanged();
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < kCommits; ++i) conn.execute(insert_text(i));
  std::printf("autocommit inserts, ours (WAL, synchronous=FULL): %.0f rows/s\n",
              kCommits * 1000.0 / double(t.elapsed() ? t.elapsed() : 1));
  struct Mode {
    const char* name;
    const char* pragmas;
  };
  const Mode modes[] = {
      {"bare WAL, synchronous=FULL", "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"},
      {"bare WAL, synchronous=NORMAL (not durable)",
       "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"},
      {"bare rollback journal DELETE, synchronous=FULL",
       "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"},
      {"bare rollback journal TRUNCATE, synchronous=FULL",
       "PRAGMA journal_mode=TRUNCATE; PRAGMA synchronous=FULL;"},
  };
  int n = 0;
  for (const Mode& m : modes) {
    sqlite3* h = nullptr;
    sqlite3_open(dir.filePath(QStringLiteral("bare%1.db").arg(n++)).toUtf8().constData(), &h);
    db_bench::raw(h, m.pragmas);
    db_bench::raw(h, kTable);
    t.restart();
    for (int i = 0; i < kCommits; ++i) db_bench::raw(h, insert_text(i).toUtf8().constData());
    std::printf("autocommit inserts, %s: %.0f rows/s\n", m.name,
                kCommits * 1000.0 / double(t.elapsed() ? t.elapsed() : 1));
    sqlite3_close(h);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int rc = db_bench::run(
      argc, argv,
      {{"insert_in_transaction", "BM_InsertTransactionOurs", "BM_InsertTransactionBare"},
       {"insert_same_text", "BM_InsertSameTextOurs", "BM_InsertSameTextBare"},
       {"insert_recordset", "BM_InsertRecordsetOurs", "BM_InsertTransactionBare"}});
  commit_rates();
  return rc;
}
