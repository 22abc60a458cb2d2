// Start-up to the login on a register of 100,000 assets whose schema is already current, as a
// ratio to opening the same file with bare SQLite and reading the default asset list.

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>

#include "core/app_state.h"
#include "core/initial_database.h"
#include "core/main_window.h"
#include "platform/db/connection.h"
#include "platform/text/ini.h"
#include "platform/ui/run_directory.h"
#include "report_bench_util.h"
#include "platform/text/format.h"

namespace {

constexpr int kAssets = 100000;
const QString kPassword = QStringLiteral("Bench#0123");

struct Register {
  QTemporaryDir dir;
  QString database;
  bool ready = false;

  Register() {
    ui::set_run_directory(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    QDir(dir.path()).mkpath(QStringLiteral("report"));
    text::ini_write(QDir(dir.path()).filePath(QStringLiteral("gdzc.ini")), QStringLiteral("安装"),
                    QStringLiteral("数据库密码"), kPassword);
    database = QDir(dir.path()).filePath(QStringLiteral("data/gdzc.mdb"));
    QString error;
    if (!create_initial_database(database, kPassword, QStringLiteral("8888"), &error)) {
      std::fprintf(stderr, "initial database: %s\n", qPrintable(error));
      return;
    }
    // One start brings the layout up to date; the measured starts find nothing to change.
    main_window_hooks().open_login = [](MainWindow*, const QString&) { return false; };
    {
      MainWindow w;
      w.initialise_main_window();
    }
    fill();
    ready = true;
  }

  // The assets go in with SQLite directly, in the stored forms of the data layer.
  void fill() {
    sqlite3* db = nullptr;
    sqlite3_open(database.toUtf8().constData(), &db);
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* asset = nullptr;
    sqlite3_stmt* custom = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into 固定资产 (资产编号,登记日期,登记人员,资产类别,资产名称,"
                       "规格型号,资产数量,资产单价,资产总价,使用部门,存放地点,使用人,使用情况,"
                       "资产来源,入帐日期,预计使用年限,净残值率,清理标志,审核) values "
                       "(?1,'2020-01-05 00:00:00','管理员','101 电子设备','台式电脑','T1',1,"
                       "4500.5,4500.5,'办公室\\财务科','一号楼','张三','正常使用','购入',"
                       "'2020-01-05 00:00:00',5,0.05,?2,0)",
                       -1, &asset, nullptr);
    sqlite3_prepare_v2(db, "insert into 自定数据 (资产编号) values (?1)", -1, &custom, nullptr);
    for (int i = 0; i < kAssets; ++i) {
      const QByteArray number = QStringLiteral("ZC%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
      sqlite3_bind_text(asset, 1, number.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(asset, 2, i % 10 == 0 ? -1 : 0);
      sqlite3_step(asset);
      sqlite3_reset(asset);
      sqlite3_bind_text(custom, 1, number.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_step(custom);
      sqlite3_reset(custom);
    }
    sqlite3_finalize(asset);
    sqlite3_finalize(custom);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
};

Register& reg() {
  static Register r;
  return r;
}

double g_startup_ns = 0, g_bare_ns = 0;

void BM_StartupToLogin(benchmark::State& state) {
  Register& r = reg();
  if (!r.ready) {
    state.SkipWithError("no database");
    return;
  }
  bool reached = false;
  std::chrono::steady_clock::time_point at_login;
  main_window_hooks().open_login = [&](MainWindow*, const QString&) {
    at_login = std::chrono::steady_clock::now();
    reached = true;
    return false;  // the measured part ends at the login
  };
  double total = 0;
  for (auto _ : state) {
    reached = false;
    const auto start = std::chrono::steady_clock::now();
    {
      MainWindow w;
      w.initialise_main_window();
    }
    if (!reached) {
      state.SkipWithError("the start-up did not reach the login");
      return;
    }
    total += std::chrono::duration<double, std::nano>(at_login - start).count();
  }
  g_startup_ns = total / double(state.iterations());
}
BENCHMARK(BM_StartupToLogin)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BareSqliteOpenAndAssetList(benchmark::State& state) {
  Register& r = reg();
  const QByteArray path = r.database.toUtf8();
  // The default asset list as SQLite reads it.
  const char* sql =
      "select a.登记日期, a.登记人员, a.资产类别, a.资产名称, a.规格型号, a.生产厂家, a.出厂日期, "
      "a.资产数量, a.资产单价, a.资产总价, a.使用部门, a.存放地点, a.使用人, a.使用情况, "
      "a.资产来源, "
      "a.入帐日期, a.预计使用年限, a.净残值率, a.清理日期, a.清理方式, a.清理标志, a.计量单位, "
      "a.备注, a.审核, a.审核日期, a.审核人, b.* from 固定资产 as a, 自定数据 as b where "
      "a.资产编号=b.资产编号 and a.清理标志=0 order by a.资产编号 asc";
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int i = 0; i < sqlite3_column_count(st); ++i)
        benchmark::DoNotOptimize(sqlite3_column_text(st, i));
      ++rows;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    total +=
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    if (rows != kAssets - kAssets / 10) state.SkipWithError("unexpected row count");
  }
  g_bare_ns = total / double(state.iterations());
}
BENCHMARK(BM_BareSqliteOpenAndAssetList)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  bench_util::run_with_widgets(argc, argv);
  if (g_startup_ns > 0 && g_bare_ns > 0) {
    std::printf("start-up to the login / bare SQLite open and default asset list = %.2f\n",
                g_startup_ns / g_bare_ns);
  }
  return 0;
}
