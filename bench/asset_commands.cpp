// Deleting 1,000 ticked assets with all their rows, and auditing all 100,000 assets, on a
// register with history rows, against bare SQLite running the same statements in one
// transaction. The list's reload after each command is not measured.

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "asset_fixture.h"
#include "core/app_state.h"
#include "platform/text/ini.h"
#include "program_register.h"
#include "register/asset_deletion.h"
#include "report_bench_util.h"

namespace {

constexpr int kRows = 100000;
// Must divide kRows evenly for next_ticked: 100,000 / 1,000 gives a step of 100.
constexpr int kDeleted = 1000;
// A photo file row for every tenth asset, on top of the history.
const char* const kPhotoFiles[] = {
    "insert into 图片文件 (资产编号,文件名) select 资产编号,资产编号 || '.jpg' from 固定资产 where "
    "ID % 10 = 0",
};

// One register shared by all four benchmarks. The deletes use it up as they go: what one pass
// removes stays removed, and next_set makes sure that the following pass gets other assets.
struct Fixture : program_register::Register {
  std::vector<QString> numbers;
  // Counts the sets handed out so far, to both delete benchmarks together.
  int next_set = 0;

  Fixture() {
    QDir(dir.path()).mkpath(QStringLiteral("资产照片"));
    // The photo file table comes with the photo storage upgrade.
    open({"Create Table [图片文件] ([ID] integer identity(1,1),[资产编号] Text(255),[文件名] "
          "Text(255))"});
    // The photo rows are selected from 固定资产, so the assets must already be in. With IDs running
    // from 1 to 100,000, the condition yields 10,000 rows.
    if (!fill(kRows, {program_register::kHistory, kPhotoFiles})) std::exit(1);
    // Rebuilds the asset numbers in place of querying them: 1 becomes ZC000001. The pattern has to
    // agree with the one the register is filled with, or the commands would find no assets.
    for (int r = 1; r <= kRows; ++r) numbers.push_back(QStringLiteral("ZC%1").arg(r, 6, 10, QLatin1Char('0')));
  }
  // The next 1,000 assets not deleted yet, spread over the register as ticks would be.
  QStringList next_ticked() {
    QStringList out;
    const int set = next_set++;
    // Set 0 takes indexes 0, 100, 200 up to 99,900, which are ZC000001, ZC000101 and so on; set 1
    // starts at index 1. Sets stay disjoint for the first 100 calls, after which they would
    // overlap.
    for (int i = set; i < kRows && out.size() < kDeleted; i += kRows / kDeleted)
      out << numbers[size_t(i)];
    return out;
  }
};

bench_util::Shared<Fixture> fixture;

void BM_DeleteTicked(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    // Choosing the assets is not part of the command, so the clock stops meanwhile.
    state.PauseTiming();
    const QStringList ticked = f.next_ticked();
    state.ResumeTiming();
    QString error;
    if (!delete_asset_rows(f.conn, ticked, &error)) state.SkipWithError(qPrintable(error));
  }
}

using program_register::Statement;

void BM_BareDeleteTicked(benchmark::State& state) {
  Fixture& f = fixture();
  sqlite3* h = f.raw();
  // Prepared once before the loop and run again for each number, so the bare side doesn't pay for
  // compiling SQL in its passes.
  std::vector<std::unique_ptr<Statement>> deletes;
  Statement photos(h, "select 文件名 from 图片文件 where 资产编号=?1");
  // The order matters for the first two: 附属设备 is matched through the asset's ID, which the
  // subquery finds in 固定资产. With the asset deleted first, the subquery would return nothing and
  // those rows would stay.
  for (const char* sql :
       {"delete from 附属设备 where zcid in (select ID from 固定资产 where 资产编号=?1)",
        "delete from 固定资产 where 资产编号=?1", "delete from 资产借出 where 资产编号=?1",
        "delete from 资产维修 where 资产编号=?1", "delete from 资产调拨 where 资产编号=?1",
        "delete from 折旧 where 资产编号=?1", "delete from 照片 where 资产编号=?1",
        "delete from 图片文件 where 资产编号=?1", "delete from 自定数据 where 资产编号=?1",
        "delete from 资产配置 where zcbh=?1"})
    deletes.push_back(std::make_unique<Statement>(h, sql));
  for (auto _ : state) {
    state.PauseTiming();
    const QStringList ticked = f.next_ticked();
    state.ResumeTiming();
    std::vector<std::string> files;
    // One transaction around all 1,000 assets; without it SQLite would commit each of the 10
    // deletes per asset separately.
    asset_fixture::exec(h, "begin");
    for (const QString& n : ticked) {
      const QByteArray number = n.toUtf8();
      // The file names are read before the deletes, as one of these removes the rows that hold
      // them.
      photos.run(number, &files);
      for (auto& d : deletes)
        if (d->run(number) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(h));
    }
    asset_fixture::exec(h, "commit");
    benchmark::DoNotOptimize(files.size());
  }
}

// Copies the list built with the fixture. The delete benchmarks don't shorten it, so both audits
// are given the same 100,000 numbers.
QStringList all_numbers(Fixture& f) {
  QStringList out;
  for (const QString& n : f.numbers) out << n;
  return out;
}

void BM_AuditAll(benchmark::State& state) {
  Fixture& f = fixture();
  const QStringList numbers = all_numbers(f);
  // Taken once, so all passes write the same date even if midnight falls within the run.
  const QDate today = QDate::currentDate();
  for (auto _ : state) {
    QString error;
    if (!set_assets_audited(f.conn, numbers, true, QStringLiteral("管理员"), today, &error))
      state.SkipWithError(qPrintable(error));
  }
}

void BM_BareAuditAll(benchmark::State& state) {
  Fixture& f = fixture();
  const QStringList numbers = all_numbers(f);
  sqlite3* h = f.raw();
  // The set values are written into the SQL and the asset number is the one parameter. True is
  // stored as -1, and the date as text with a midnight time.
  Statement update(h,
                   "update 固定资产 set 审核=-1,审核人='管理员',审核日期='" +
                       QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString() +
                       " 00:00:00' where 资产编号=?1");
  for (auto _ : state) {
    asset_fixture::exec(h, "begin");
    for (const QString& n : numbers)
      if (update.run(n.toUtf8()) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(h));
    asset_fixture::exec(h, "commit");
  }
}

// The deletes need a fixed count, as each pass consumes a set. Five passes each make 10 sets, or
// 10,000 assets, of the 100 sets there are; a count chosen by the library could run past them.
BENCHMARK(BM_DeleteTicked)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareDeleteTicked)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AuditAll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareAuditAll)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// The first callback builds the fixture and the second releases it, which keeps both outside the
// benchmark functions.
int main(int argc, char** argv) {
  bench_util::RatioReporter reporter(
      {{"BM_DeleteTicked", "BM_BareDeleteTicked"}, {"BM_AuditAll", "BM_BareAuditAll"}},
      {2.0, 2.0});
  return bench_util::run_console(argc, argv, &reporter, [] { fixture(); },
                                 [] { fixture.release(); });
}
