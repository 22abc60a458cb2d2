// Batch modify of all 100,000 assets against bare SQLite running the same updates in one
// transaction; loading and saving a split into 20 pieces (the window built, loaded, generated
// and stored) against a bare keyed SELECT plus the same INSERTs.

#include <QApplication>
#include <QComboBox>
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
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "program_register.h"
#include "register/asset_split_window.h"
#include "register/batch_modify_window.h"
#include "report_bench_util.h"

namespace {

// Measures two register operations against plain SQL on one shared database of 100,000 assets. The
// batch modify writes a new remark to every asset in each round, while the split drives the real
// window from source number to stored pieces. The two split benchmarks draw their sources from one
// common counter, so neither meets an asset that the other has already split.
constexpr int kRows = 100000;
constexpr int kPieces = 20;

struct Fixture : program_register::Register {
  QStringList numbers;
  // Position of the next source to split, shared by both split benchmarks. In a plain run
  // BM_SplitLoadSave takes ZC000001 to ZC000050 and the bare twin goes on at ZC000051; after
  // 100,000 sources the modulo starts again from the first.
  int next_source = 0;

  Fixture() {
    open();
    if (!asset_fixture::fill_register(raw(), kRows)) std::exit(1);
    for (int r = 1; r <= kRows; ++r)
      numbers << QStringLiteral("ZC%1").arg(r, 6, 10, QLatin1Char('0'));
    database_handles().connection = &conn;
  }
  // A source not split yet: each run makes new numbers.
  QString next() { return numbers[next_source++ % kRows]; }
};

bench_util::Shared<Fixture> fixture;

using program_register::Statement;

void BM_BatchModifyAll(benchmark::State& state) {
  Fixture& f = fixture();
  int round = 0;
  for (auto _ : state) {
    QString error;
    // The round number makes the remark differ each time (盘点0, 盘点1, 盘点2), so no round writes the
    // value already there. The statement has no WHERE; the assets are passed separately as
    // numbers.
    const QString update = QStringLiteral("UPDATE  固定资产 Set [备注]='盘点%1'").arg(round++);
    if (!set_field_on_assets(f.conn, update, f.numbers, &error))
      state.SkipWithError(qPrintable(error));
  }
}

void BM_BareBatchModifyAll(benchmark::State& state) {
  Fixture& f = fixture();
  sqlite3* h = f.raw();
  int round = 0;
  for (auto _ : state) {
    // The remark is part of the SQL text, so the statement is built anew each round and its
    // preparation is timed.
    Statement update(h, "update 固定资产 set 备注='核对" + std::to_string(round++) +
                            "' where 资产编号=?1");
    asset_fixture::exec(h, "begin");
    for (const QString& n : f.numbers)
      if (update.run(n.toUtf8()) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(h));
    asset_fixture::exec(h, "commit");
  }
}

void BM_SplitLoadSave(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    AssetSplitWindow w;
    // The window gets its source number through its tag, so this comes before the load. The piece
    // count likewise has to be in the combo before the rows are generated. Building and destroying
    // the window both fall inside the timed loop.
    ui::set_tag(&w, f.next());
    w.load_split_source_asset();
    ui::control<QComboBox>(&w, AssetSplitWindow::kCountCombo)->setEditText(QString::number(kPieces));
    w.generate_split_rows();
    if (!w.store_split_rows()) state.SkipWithError("split not stored");
  }
}

void BM_BareSplitLoadSave(benchmark::State& state) {
  Fixture& f = fixture();
  sqlite3* h = f.raw();
  Statement select(h, "select * from 固定资产 where 资产编号=?1");
  // Only the asset number is bound; the other 20 columns are literals, so one prepared statement
  // serves every piece of every source.
  Statement insert(h,
                   "insert into 固定资产 (资产编号,登记日期,登记人员,资产名称,规格型号,资产类别,"
                   "生产厂家,出厂日期,资产来源,使用部门,使用情况,存放地点,入帐日期,使用人,"
                   "预计使用年限,净残值率,计量单位,资产数量,资产单价,资产总价,备注) values "
                   "(?1,'2020-01-01 00:00:00','管理员','空调','KFR','101001 计算机','格力',"
                   "'2019-01-01 00:00:00','购入','财务部','正常使用','一号楼','2020-01-01 00:00:00',"
                   "'张伟',8,0.05,'台',1,250,250,'')");
  Statement custom(h, "insert into 自定数据 (资产编号) values (?1)");
  for (auto _ : state) {
    const QString source = f.next();
    select.run(source.toUtf8());
    asset_fixture::exec(h, "begin");
    for (int i = 1; i <= kPieces; ++i) {
      // Source ZC000051 gives ZC000051-1 to ZC000051-20. Each piece takes a row in both tables, so
      // one split is 40 inserts in a single transaction.
      const QByteArray n = (source + QStringLiteral("-%1").arg(i)).toUtf8();
      if (insert.run(n) != SQLITE_DONE || custom.run(n) != SQLITE_DONE)
        state.SkipWithError(sqlite3_errmsg(h));
    }
    asset_fixture::exec(h, "commit");
  }
}

BENCHMARK(BM_BatchModifyAll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareBatchModifyAll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SplitLoadSave)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_BareSplitLoadSave)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
  bench_util::RatioReporter reporter({{"BM_BatchModifyAll", "BM_BareBatchModifyAll"},
                                      {"BM_SplitLoadSave", "BM_BareSplitLoadSave"}},
                                     {1.5, 5.0});
  // No application object exists yet at this point, so building the fixture is passed on as a
  // callback instead of being done here.
  return bench_util::run_with_widgets(argc, argv, &reporter, [] { fixture(); },
                                      [] { fixture.release(); });
}
