// Opening and walking a 100,000-row, 40-column SELECT, every field read as text, against bare
// sqlite3_prepare/step/column_text producing the same QStrings.
#include "db_bench_support.h"
#include "platform/db/connection_private.h"
#include "platform/db/recordset.h"
#include "platform/text/format.h"

namespace {

constexpr int kRows = 100000;
constexpr int kCols = db_bench::kWideColumns;
const char* kQuery = "select * from 大表";

// Built on the first call, which every benchmark makes before its timing loop, and then shared.
// The lambda passes each row number through unchanged.
db_bench::WideDatabase& data() {
  static db_bench::WideDatabase d(kRows, [](int r) { return r; });
  return d;
}

void BM_WalkBare(benchmark::State& state) {
  sqlite3* h = db::internals(data().conn).handle();
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    // Prepared inside the loop, because opening the query is part of what is measured.
    sqlite3_prepare_v2(h, "SELECT * FROM 大表", -1, &st, nullptr);
    qsizetype total = 0;
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      total += db_bench::row_text_size(st, kCols);
      ++rows;
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(total);
    // Also catches a failed prepare: st stays null, sqlite3_step returns an error instead of a
    // row, and rows remains 0.
    if (rows != kRows) state.SkipWithError("wrong row count");
  }
}
BENCHMARK(BM_WalkBare)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WalkOurs(benchmark::State& state) {
  db::Recordset rs(&data().conn);
  for (auto _ : state) {
    // After SkipWithError the loop has to be left by hand, hence the break.
    if (!rs.open(kQuery)) {
      state.SkipWithError(qPrintable(rs.lastError()));
      break;
    }
    qsizetype total = 0;
    const int n = rs.fieldCount();
    for (; !rs.eof(); rs.moveNext())
      for (int c = 0; c < n; ++c) total += rs.text(c).size();
    // Checked after the walk but before close(), while the recordset is still open on its result.
    if (rs.recordCount() != kRows || n != kCols) state.SkipWithError("wrong shape");
    rs.close();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_WalkOurs)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same walk reading each field by name, as most of the program does.
void BM_WalkOursByName(benchmark::State& state) {
  db::Recordset rs(&data().conn);
  QStringList names;
  // Column 0 is id and the others are c1 up to c followed by kCols - 1. The names are built once,
  // outside the timing, so the loop measures the lookup by name and not the making of strings.
  for (int c = 0; c < kCols; ++c)
    names << (c ? QStringLiteral("c%1").arg(c) : QStringLiteral("id"));
  for (auto _ : state) {
    rs.open(kQuery);
    qsizetype total = 0;
    for (; !rs.eof(); rs.moveNext())
      for (const QString& name : names) total += rs.text(name).size();
    rs.close();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_WalkOursByName)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  text::pin_local_time_zone();
  // Both ways of reading are compared with the same bare walk, so their results can be set side by
  // side.
  return db_bench::run(argc, argv,
                       {{"walk", "BM_WalkOurs", "BM_WalkBare"},
                        {"walk_by_name", "BM_WalkOursByName", "BM_WalkBare"}});
}
