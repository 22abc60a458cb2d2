// A short statement repeated: one row selected by key, opened, read and closed, against a bare
// prepared statement that is reset and stepped (the same QString texts produced).
#include "db_bench_support.h"
#include "platform/db/connection_private.h"
#include "platform/db/recordset.h"
#include "platform/text/format.h"

namespace {

// Rows are inserted in order into a new table, so the automatic ids run from 1 to 10000 and the
// fixed lookup id=5000 always finds one row.
constexpr int kRows = 10000;
// Equal to kRows, so i % kRows + 1 visits every key exactly once per timed pass: i=0 asks for key
// 1 and i=9999 for key 10000.
constexpr int kLookups = 10000;

// The database shared by all benchmarks here. dir is declared before conn, so conn is destroyed
// first and the directory is removed only after that.
struct Data {
  QTemporaryDir dir;
  db::Connection conn;
  Data() {
    db_bench::make_database(dir, conn);
    sqlite3* h = db::internals(conn).handle();
    db_bench::raw(
        h,
        "CREATE TABLE 商品 (id INTEGER PRIMARY KEY AUTOINCREMENT, 编号 TEXT(10) COLLATE NOCASE, "
        "名称 TEXT(250) COLLATE NOCASE, 单价 MONEY_REAL, 库存 MONEY_REAL, 日期 DATETEXT)");
    db_bench::raw(h, "CREATE INDEX 编号 ON 商品 (编号)");
    // One transaction around all the inserts; otherwise SQLite would commit each of the 10000 rows
    // separately and the set-up would be far slower.
    db_bench::raw(h, "BEGIN");
    for (int r = 1; r <= kRows; ++r) {
      // The first arg() replaces both %1 markers, so number and name share the key. For r=5000 the
      // values are '5000', '商品5000', 7500 and 0. The default six significant digits are enough for
      // every price, such as 14998.5 for r=9999.
      const QByteArray sql = QStringLiteral(
                                 "INSERT INTO 商品 (编号, 名称, 单价, 库存, 日期) VALUES "
                                 "('%1', '商品%1', %2, %3, '2020-01-02 00:00:00')")
                                 .arg(r)
                                 .arg(r * 1.5)
                                 .arg(r % 100)
                                 .toUtf8();
      db_bench::raw(h, sql.constData());
    }
    db_bench::raw(h, "COMMIT");
    // The table and index were created on the raw handle, not through conn, so conn is told of the
    // new schema before the first Recordset uses it.
    db::internals(conn).schemaChanged();
  }
};

// Built on the first call. Each benchmark calls it before its timing loop, so filling the table is
// never timed. The benchmarks only read, so their order does not affect the rows they see.
Data& data() {
  static Data d;
  return d;
}

void BM_LookupBare(benchmark::State& state) {
  sqlite3* h = db::internals(data().conn).handle();
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, "SELECT * FROM 商品 WHERE id=5000", -1, &st, nullptr);
  for (auto _ : state) {
    qsizetype total = 0;
    for (int i = 0; i < kLookups; ++i) {
      // The previous lookup stepped the statement to its end; the reset lets it run again without
      // a new prepare. On the first pass it has nothing to undo.
      sqlite3_reset(st);
      while (sqlite3_step(st) == SQLITE_ROW) total += db_bench::row_text_size(st, 6);
    }
    // Keeps the compiler from dropping the summed lengths, and with them the work of reading the
    // fields.
    benchmark::DoNotOptimize(total);
  }
  sqlite3_finalize(st);
}
BENCHMARK(BM_LookupBare)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LookupOurs(benchmark::State& state) {
  db::Recordset rs(&data().conn);
  for (auto _ : state) {
    qsizetype total = 0;
    for (int i = 0; i < kLookups; ++i) {
      // The text is the same on every pass, so anything the connection keeps per statement text
      // can be reused. The varying-key benchmarks below take that advantage away.
      rs.open("select * from 商品 where id=5000");
      for (; !rs.eof(); rs.moveNext())
        for (int c = 0; c < 6; ++c) total += rs.text(c).size();
      rs.close();
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_LookupOurs)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The program's usual form: a fresh literal key each time (bare side prepares each text too).
void BM_LookupVaryingKeyBare(benchmark::State& state) {
  sqlite3* h = db::internals(data().conn).handle();
  for (auto _ : state) {
    qsizetype total = 0;
    for (int i = 0; i < kLookups; ++i) {
      // The key is digits only, so it can stand between quotes without escaping.
      const QByteArray sql =
          "SELECT * FROM 商品 WHERE 编号='" + QByteArray::number(i % kRows + 1) + "'";
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
      while (sqlite3_step(st) == SQLITE_ROW) total += db_bench::row_text_size(st, 6);
      // Finalizing belongs to the timed cost here, since each key has its own statement.
      sqlite3_finalize(st);
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_LookupVaryingKeyBare)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same lookups the simplest fast way: one prepared statement, the key bound.
void BM_LookupVaryingKeyBoundBare(benchmark::State& state) {
  sqlite3* h = db::internals(data().conn).handle();
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, "SELECT * FROM 商品 WHERE 编号=?", -1, &st, nullptr);
  for (auto _ : state) {
    qsizetype total = 0;
    for (int i = 0; i < kLookups; ++i) {
      const QByteArray key = QString::number(i % kRows + 1).toUtf8();
      // SQLITE_TRANSIENT makes SQLite copy the bytes. The binding outlives key, which is destroyed
      // at the end of each pass, while a reset does not clear bindings.
      sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
      while (sqlite3_step(st) == SQLITE_ROW) total += db_bench::row_text_size(st, 6);
      // Must come before the next bind: SQLite refuses to bind to a statement that has been
      // stepped and not reset.
      sqlite3_reset(st);
    }
    benchmark::DoNotOptimize(total);
  }
  sqlite3_finalize(st);
}
BENCHMARK(BM_LookupVaryingKeyBoundBare)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_LookupVaryingKeyOurs(benchmark::State& state) {
  db::Recordset rs(&data().conn);
  for (auto _ : state) {
    qsizetype total = 0;
    for (int i = 0; i < kLookups; ++i) {
      rs.open(QStringLiteral("select * from 商品 where 编号='%1'").arg(i % kRows + 1));
      for (; !rs.eof(); rs.moveNext())
        for (int c = 0; c < 6; ++c) total += rs.text(c).size();
      rs.close();
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_LookupVaryingKeyOurs)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same lookups through a prepared query with the key bound.
void BM_LookupVaryingKeyPreparedOurs(benchmark::State& state) {
  db::Recordset rs(&data().conn);
  auto query = data().conn.prepare(QStringLiteral("select * from 商品 where 编号=?"));
  for (auto _ : state) {
    qsizetype total = 0;
    for (int i = 0; i < kLookups; ++i) {
      // Parameters count from 1. The new key is bound after the previous rs.close() and before the
      // open that runs the query.
      query->bind(1, QString::number(i % kRows + 1));
      rs.open(*query);
      for (; !rs.eof(); rs.moveNext())
        for (int c = 0; c < 6; ++c) total += rs.text(c).size();
      rs.close();
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_LookupVaryingKeyPreparedOurs)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  // Set before any benchmark runs, and so before the database is built or a date is turned into
  // text.
  text::pin_local_time_zone();
  return db_bench::run(
      argc, argv,
      {{"repeated_lookup", "BM_LookupOurs", "BM_LookupBare"},
       {"varying_key_lookup", "BM_LookupVaryingKeyOurs", "BM_LookupVaryingKeyBoundBare"},
       {"varying_key_lookup_prepared", "BM_LookupVaryingKeyPreparedOurs",
        "BM_LookupVaryingKeyBoundBare"},
       {"varying_key_lookup_against_bare_texts", "BM_LookupVaryingKeyOurs",
        "BM_LookupVaryingKeyBare"}});
}
