// Disposing of all 100,000 assets ticked, as the batch disposal writes them (one transaction),
// against bare SQLite running one UPDATE over the same rows in one transaction. The list's
// reload after the command is not measured.

#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "asset_fixture.h"
#include "core/app_state.h"
#include "movements/disposal_records.h"
#include "platform/text/ini.h"
#include "program_register.h"
#include "report_bench_util.h"

namespace {

// Times three ways of writing one disposal to the same 100,000 rows, and compares the first with
// each of the other two. A single database is filled before the runs and shared by all three, so
// they work on the same table. dispose_assets_by_number() is given no connection; the fixture puts
// its own into database_handles(), so it has to be built before that call.
constexpr int kRows = 100000;

struct Fixture : program_register::Register {
  QStringList numbers;

  Fixture() {
    open();
    if (!fill(kRows, {})) std::exit(1);
    // Padding to six digits gives ZC000001 for r=1 and ZC100000 for r=100000. With equal widths,
    // text order matches number order, which the BETWEEN in BM_BareDisposeTicked needs to cover
    // every row.
    for (int r = 1; r <= kRows; ++r)
      numbers << QStringLiteral("ZC%1").arg(r, 6, 10, QLatin1Char('0'));
    database_handles().connection = &conn;
  }
};

Fixture* g_fixture = nullptr;

Fixture& fixture() {
  if (!g_fixture) g_fixture = new Fixture;
  return *g_fixture;
}

void BM_DisposeTicked(benchmark::State& state) {
  Fixture& f = fixture();
  const QDate date(2024, 4, 1);
  for (auto _ : state) {
    QString error;
    if (!dispose_assets_by_number(f.numbers, date, QStringLiteral("报废"), &error))
      state.SkipWithError(qPrintable(error));
  }
}

void BM_BareDisposeTicked(benchmark::State& state) {
  Fixture& f = fixture();
  sqlite3* h = f.raw();
  for (auto _ : state) {
    asset_fixture::exec(h, "begin");
    asset_fixture::exec(h,
                        "update 固定资产 set 清理日期='2024-04-01 00:00:00',清理方式='报废',"
                        "清理标志=1,使用情况='已清理' where 资产编号 between 'ZC000001' and "
                        "'ZC100000'");
    asset_fixture::exec(h, "commit");
  }
}

// The same rows one UPDATE each, as the batch runs them: what the data layer adds per statement.
void BM_BareDisposeEach(benchmark::State& state) {
  Fixture& f = fixture();
  sqlite3* h = f.raw();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h,
                         "update 固定资产 set 清理日期='2024-04-01 00:00:00',清理方式='报废',"
                         "清理标志=1,使用情况='已清理' where 资产编号=?1",
                         -1, &st, nullptr) != SQLITE_OK)
    std::exit(1);
  for (auto _ : state) {
    asset_fixture::exec(h, "begin");
    for (const QString& n : f.numbers) {
      const QByteArray b = n.toUtf8();
      // SQLITE_STATIC leaves the bytes in b, which lives until the end of this pass. The reset
      // keeps the binding, but the next pass binds again before it steps, so the old pointer is
      // not read.
      sqlite3_bind_text(st, 1, b.constData(), int(b.size()), SQLITE_STATIC);
      if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(h));
      sqlite3_reset(st);
    }
    asset_fixture::exec(h, "commit");
  }
  sqlite3_finalize(st);
}

BENCHMARK(BM_DisposeTicked)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareDisposeTicked)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareDisposeEach)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  bench_util::RatioReporter reporter(
      {{"BM_DisposeTicked", "BM_BareDisposeTicked"}, {"BM_DisposeTicked", "BM_BareDisposeEach"}},
      {2.0, 2.0});
  text::pin_local_time_zone();
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  fixture();
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // The connection is a member of the fixture, so the global pointer is cleared before the fixture
  // is deleted.
  database_handles().connection = nullptr;
  delete g_fixture;
  return 0;
}
