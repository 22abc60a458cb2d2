// 10,000 single-row INSERTs in one transaction, against bare SQLite doing the same texts; then
// the rate of INSERTs that each commit on their own, for the journal settings we could choose.
#include <QDate>
#include <QElapsedTimer>
#include <QVariant>

#include "db_bench_support.h"
#include "platform/db/connection_private.h"
#include "platform/db/recordset.h"
#include "platform/text/format.h"

namespace {

// Measures how fast rows go into the database by several routes: whole SQL texts, prepared
// statements with bound values, a recordset, and plain SQLite for each comparison. Two databases
// are built on first use, one with a small detail table and one with a wide asset table, and every
// timed insert run empties its table first with the timer paused. The reporter stores the times by
// function name and prints the ratios once all runs are over. Last, outside the benchmark library,
// single inserts that each commit on their own are timed for several journal settings.
constexpr int kInserts = 10000;
// Far fewer than kInserts, because each of these rows pays for a commit of its own.
constexpr int kCommits = 300;
// Run on raw handles, so our database and the bare ones get an identical table. MONEY_REAL
// contains REAL, which gives those columns REAL affinity in SQLite.
const char* kTable =
    "CREATE TABLE 进销明细 (id INTEGER PRIMARY KEY AUTOINCREMENT, masterid INTEGER, "
    "编号 TEXT(10) COLLATE NOCASE, 品名 TEXT(50) COLLATE NOCASE, 数量 MONEY_REAL, 单价 MONEY_REAL)";

// Texts never repeat across runs either: the program's texts carry new values each time.
int next_value = 0;

// For i=123 the values are 12, 'B123', '品名123', 5 and 2.5: 123/10 is 12, and 123%7+1 is 5. The
// marker %2 stands twice and a single arg() fills both.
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
    // The table was created behind the connection's back, so it is told that the schema changed.
    db::internals(conn).schemaChanged();
  }
  // Every run starts on an empty table, so neither side inserts into a bigger one.
  void empty(benchmark::State& state) {
    // Callers do this before they begin their transaction, so the DELETE commits by itself while
    // the timer is paused. Because of AUTOINCREMENT the ids do not start again at 1 afterwards.
    state.PauseTiming();
    db_bench::raw(db::internals(conn).handle(), "DELETE FROM 进销明细");
    state.ResumeTiming();
  }
};

Data& data() {
  // Built on the first call, so a filtered run that never asks for this database does not create
  // it.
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
      // Every row has a text of its own, so each is parsed, stepped and finalized separately; that
      // cost is what sets this apart from BM_InsertBoundBare.
      sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr);
      sqlite3_step(st);
      sqlite3_finalize(st);
    }
    db_bench::raw(h, "COMMIT");
  }
}
// With five repetitions only the aggregates reach the reporter, and PrintRatios() looks for the
// name with "_median" added before it tries the plain one.
BENCHMARK(BM_InsertTransactionBare)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same rows the simplest fast way: one prepared statement, the values bound (their texts
// built as QStrings, as the program has them).
void BM_InsertBoundBare(benchmark::State& state) {
  sqlite3* h = db::internals(data().conn).handle();
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(
      h, "INSERT INTO 进销明细 (masterid, 编号, 品名, 数量, 单价) VALUES (?, ?, ?, ?, ?)", -1, &st,
      nullptr);
  for (auto _ : state) {
    data().empty(state);
    db_bench::raw(h, "BEGIN");
    for (int i = 0; i < kInserts; ++i) {
      // Taken once per row, because three columns and the quantity all derive from the same value.
      const int v = next_value++;
      const QByteArray code = QStringLiteral("B%1").arg(v).toUtf8();
      const QByteArray name = QStringLiteral("品名%1").arg(v).toUtf8();
      sqlite3_bind_int(st, 1, v / 10);
      sqlite3_bind_text(st, 2, code.constData(), int(code.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int(st, 4, v % 7 + 1);
      sqlite3_bind_double(st, 5, 2.5);
      sqlite3_step(st);
      // The statement has to be reset before the next row can be bound; SQLite refuses to bind to
      // one that is still in progress.
      sqlite3_reset(st);
    }
    db_bench::raw(h, "COMMIT");
  }
  sqlite3_finalize(st);
}
BENCHMARK(BM_InsertBoundBare)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The bulk writers' form: prepared once, the values bound.
void BM_InsertPreparedOurs(benchmark::State& state) {
  db::Connection& conn = data().conn;
  auto st = conn.prepare(QStringLiteral(
      "insert into 进销明细 (masterid, 编号, 品名, 数量, 单价) values (?, ?, ?, ?, ?)"));
  for (auto _ : state) {
    data().empty(state);
    conn.beginTrans();
    for (int i = 0; i < kInserts; ++i) {
      const int v = next_value++;
      st->bind(1, v / 10);
      st->bind(2, QStringLiteral("B%1").arg(v));
      st->bind(3, QStringLiteral("品名%1").arg(v));
      st->bind(4, v % 7 + 1);
      st->bind(5, 2.5);
      // The break leaves only the inner loop, so commitTrans() still closes the transaction, and
      // SkipWithError() then ends the outer loop. A run marked as failed is not recorded by the
      // reporter, so its ratio is left out.
      if (!st->execute()) {
        state.SkipWithError(qPrintable(st->lastError()));
        break;
      }
    }
    conn.commitTrans();
  }
}
BENCHMARK(BM_InsertPreparedOurs)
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
    // Nothing is executed here, so there is no table to empty and no transaction. DoNotOptimize
    // keeps the compiler from dropping the unused result. Building the text is timed as well,
    // which BM_TextsOnly shows by itself.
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
  // insert_text(1) gives masterid 0, code B1 and quantity 2. The same row goes in 10,000 times,
  // which the table accepts because only id has to be unique and it is generated.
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
    // The text is built once outside the loop, so only the connection's handling of a repeated
    // statement is timed.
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
    // Ids start at 1, so id=0 matches nothing: the recordset opens empty but knows the table's
    // columns. Opening and closing it are timed, once per 10,000 rows.
    rs.open("select * from 进销明细 where id=0");
    for (int i = 0; i < kInserts; ++i) {
      // Each row goes through addNew(), the field values and then update(). The values come from
      // i, so they repeat from run to run, unlike those taken from next_value.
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

// 100,000 asset rows of 23 columns in one transaction, as an import writes them.
constexpr int kAssets = 100000;

struct Assets {
  QTemporaryDir dir;
  db::Connection conn;
  Assets() {
    db_bench::make_database(dir, conn, "assets.mdb");
    // Created through the connection, unlike the table in Data, so no schemaChanged() call
    // follows.
    if (!conn.execute(QStringLiteral(
            "Create Table 固定资产 ([ID] integer identity(1,1) PRIMARY KEY, [资产编号] Text(50), "
            "[资产名称] Text(100), [规格型号] Text(100), [类别编号] Text(20), [使用部门] "
            "Text(100), "
            "[存放地点] Text(100), [使用人] Text(20), [资产来源] Text(20), [使用情况] Text(20), "
            "[入帐日期] datetime, [登记日期] datetime, [资产单价] money, [资产数量] float, "
            "[资产原值] money, [累计折旧] money, [净残值率] single, [使用年限] integer, "
            "[已提月数] integer, [是否报废] bit, [是否审核] bit, [备注] Memo, [生产厂家] "
            "Text(100), "
            "[条形码] Text(50))"))) {
      std::fprintf(stderr, "%s\n", qPrintable(conn.lastError()));
      std::exit(1);
    }
  }
  void empty(benchmark::State& state) {
    state.PauseTiming();
    db_bench::raw(db::internals(conn).handle(), "DELETE FROM 固定资产");
    state.ResumeTiming();
  }
};

Assets& assets() {
  static Assets a;
  return a;
}

// The values of asset row i, as an import has them.
struct AssetRow {
  QString number, name, model, maker;
  QDate entered;
  double price, depreciation;
  int months;
  bool audited;
  // Row 123 becomes ZC000123, model 123, maker 23, dated 2003-04-12, price 1001.23, depreciation
  // 184.5, 3 months, not audited. The day never exceeds 28, so the date is valid in every month.
  // Both asset benchmarks build their rows here and so insert the same data.
  explicit AssetRow(int i)
      : number(QStringLiteral("ZC%1").arg(i, 6, 10, QLatin1Char('0'))),
        name(QStringLiteral("资产名称%1").arg(i)),
        model(QStringLiteral("型号%1").arg(i % 300)),
        maker(QStringLiteral("厂家%1").arg(i % 50)),
        entered(2000 + i % 20, 1 + i % 12, 1 + i % 28),
        price(1000 + (i % 10000) * 0.01),
        depreciation((i % 500) * 1.5),
        months(i % 120),
        audited(i % 2 == 0) {}
};

void BM_InsertAssetsBoundBare(benchmark::State& state) {
  sqlite3* h = db::internals(assets().conn).handle();
  QString sql = QStringLiteral(
      "INSERT INTO 固定资产 (资产编号, 资产名称, 规格型号, 类别编号, 使用部门, 存放地点, 使用人, "
      "资产来源, 使用情况, 入帐日期, 登记日期, 资产单价, 资产数量, 资产原值, 累计折旧, 净残值率, "
      "使用年限, 已提月数, 是否报废, 是否审核, 备注, 生产厂家, 条形码) VALUES (?");
  // The text above already holds the first marker, so 22 more make one for each of the 23 columns.
  for (int c = 1; c < 23; ++c) sql += QStringLiteral(",?");
  sql += u')';
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr);
  // The UTF-8 bytes are gone when the lambda returns, before the statement is stepped, so SQLite
  // must take its own copy through SQLITE_TRANSIENT.
  auto text = [&](int c, const QString& v) {
    const QByteArray b = v.toUtf8();
    sqlite3_bind_text(st, c, b.constData(), int(b.size()), SQLITE_TRANSIENT);
  };
  for (auto _ : state) {
    assets().empty(state);
    db_bench::raw(h, "BEGIN");
    for (int i = 0; i < kAssets; ++i) {
      const AssetRow r(i);
      // Formatted once per row and bound to both date columns.
      const QString date = r.entered.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
      text(1, r.number);
      text(2, r.name);
      text(3, r.model);
      text(4, QStringLiteral("101001"));
      text(5, QStringLiteral("总部\\财务部"));
      text(6, QStringLiteral("一号楼\\三层"));
      text(7, QStringLiteral("张三"));
      text(8, QStringLiteral("购入"));
      text(9, QStringLiteral("正常使用"));
      text(10, date);
      text(11, date);
      sqlite3_bind_double(st, 12, r.price);
      sqlite3_bind_double(st, 13, 1);
      sqlite3_bind_double(st, 14, r.price);
      sqlite3_bind_double(st, 15, r.depreciation);
      sqlite3_bind_double(st, 16, double(0.05f));
      // Widening 0.05f gives about 0.0500000007, the value that single precision holds for 0.05.
      sqlite3_bind_int(st, 17, 10);
      sqlite3_bind_int(st, 18, r.months);
      sqlite3_bind_int(st, 19, 0);
      sqlite3_bind_int(st, 20, r.audited ? -1 : 0);
      // Yes is written as -1 and no as 0.
      text(21, QStringLiteral("备注"));
      text(22, r.maker);
      text(23, r.number);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    db_bench::raw(h, "COMMIT");
  }
  sqlite3_finalize(st);
  // The row count applies to each iteration, and the library turns it into a rate: 100,000 rows in
  // half a second show as 200,000 per second.
  state.counters["rows_per_second"] =
      benchmark::Counter(double(kAssets), benchmark::Counter::kIsIterationInvariantRate);
}
// One iteration is one complete import, repeated five times. UseRealTime bases the rate on elapsed
// time, so waiting for the disk counts.
BENCHMARK(BM_InsertAssetsBoundBare)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_InsertAssetsPreparedOurs(benchmark::State& state) {
  db::Connection& conn = assets().conn;
  auto st = conn.prepare(QStringLiteral(
      "insert into 固定资产 (资产编号, 资产名称, 规格型号, 类别编号, 使用部门, 存放地点, 使用人, "
      "资产来源, 使用情况, 入帐日期, 登记日期, 资产单价, 资产数量, 资产原值, 累计折旧, 净残值率, "
      "使用年限, 已提月数, 是否报废, 是否审核, 备注, 生产厂家, 条形码) values (?, ?, ?, ?, ?, ?, "
      "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
  for (auto _ : state) {
    assets().empty(state);
    conn.beginTrans();
    for (int i = 0; i < kAssets; ++i) {
      const AssetRow r(i);
      // The order has to follow the column list above, since values are bound by position. Dates
      // and booleans are passed as typed values, so turning them into what is stored is part of
      // the time measured, as is filling this array for each row.
      const QVariant values[] = {r.number,
                                 r.name,
                                 r.model,
                                 QStringLiteral("101001"),
                                 QStringLiteral("总部\\财务部"),
                                 QStringLiteral("一号楼\\三层"),
                                 QStringLiteral("张三"),
                                 QStringLiteral("购入"),
                                 QStringLiteral("正常使用"),
                                 r.entered,
                                 r.entered,
                                 r.price,
                                 1,
                                 r.price,
                                 r.depreciation,
                                 0.05,
                                 10,
                                 r.months,
                                 false,
                                 r.audited,
                                 QStringLiteral("备注"),
                                 r.maker,
                                 r.number};
      // Parameter positions start at 1, as they do in SQLite.
      int k = 1;
      for (const QVariant& v : values) st->bind(k++, v);
      if (!st->execute()) {
        state.SkipWithError(qPrintable(st->lastError()));
        break;
      }
    }
    conn.commitTrans();
  }
  state.counters["rows_per_second"] =
      benchmark::Counter(double(kAssets), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_InsertAssetsPreparedOurs)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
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
  // No transaction is open, so every insert commits alone. Counting from 0 again is fine because
  // each database here is new.
  for (int i = 0; i < kCommits; ++i) conn.execute(insert_text(i));
  // 300 rows in 1500 ms give 200 rows/s. An elapsed time of 0 ms is taken as 1, which avoids
  // dividing by zero.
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
    // Each setting gets a file of its own, bare0.db to bare3.db, so no journal mode or row carries
    // over from the setting before.
    sqlite3_open(dir.filePath(QStringLiteral("bare%1.db").arg(n++)).toUtf8().constData(), &h);
    db_bench::raw(h, m.pragmas);
    db_bench::raw(h, kTable);
    t.restart();
    for (int i = 0; i < kCommits; ++i) db_bench::raw(h, insert_text(i).toUtf8().constData());
    std::printf("autocommit inserts, %s: %.0f rows/s\n", m.name,
                kCommits * 1000.0 / double(t.elapsed() ? t.elapsed() : 1));
    // Closed before the next file is opened, and before the temporary folder is removed at the end
    // of the function.
    sqlite3_close(h);
  }
}

}  // namespace

int main(int argc, char** argv) {
  text::pin_local_time_zone();  // as the program does
  // Each entry is a label, our benchmark and its baseline. The last two must equal the function
  // names exactly; a name with no recorded time drops that ratio without a message. Three entries
  // share BM_InsertBoundBare, so the prepared, text and recordset routes can be read on one scale.
  const int rc = db_bench::run(
      argc, argv,
      {{"insert_prepared", "BM_InsertPreparedOurs", "BM_InsertBoundBare"},
       {"insert_texts", "BM_InsertTransactionOurs", "BM_InsertBoundBare"},
       {"insert_texts_against_bare_texts", "BM_InsertTransactionOurs", "BM_InsertTransactionBare"},
       {"insert_same_text", "BM_InsertSameTextOurs", "BM_InsertSameTextBare"},
       {"insert_recordset", "BM_InsertRecordsetOurs", "BM_InsertBoundBare"},
       {"insert_assets_prepared", "BM_InsertAssetsPreparedOurs", "BM_InsertAssetsBoundBare"}});
  // Runs after the ratios are printed, and whatever benchmark filter was given.
  commit_rates();
  return rc;
}
