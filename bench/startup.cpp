// Start-up on a register of 100,000 assets whose schema is already current, as a user waits for
// it: from the program's start to the main window showing the filled asset list, the login
// answered at once. Against bare SQLite opening the same file and walking the list's query,
// reading the columns the list's template binds.

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>

#include "asset_fixture.h"
#include "core/app_state.h"
#include "core/initial_database.h"
#include "core/main_window.h"
#include "core/main_window_parts.h"
#include "db_bench_support.h"
#include "platform/db/connection.h"
#include "platform/db/connection_private.h"
#include "platform/report/report.h"
#include "platform/text/format.h"
#include "platform/text/ini.h"
#include "platform/ui/run_directory.h"
#include "platform/ui/windows.h"
#include "register/asset_list.h"
#include "register/register_parts.h"
#include "report_bench_util.h"
#include "reporting/reporting_parts.h"

namespace {

constexpr int kAssets = 100000;
const QString kPassword = QStringLiteral("Bench#0123");

using Clock = std::chrono::steady_clock;

// The program's parts as main.cpp installs them, the login answered by the administrator at
// once; `at_login` notes when it was asked.
void install_program(Clock::time_point* at_login) {
  main_window_hooks() = MainWindowHooks{};
  install_core_main_window_parts();
  install_register_main_window_parts();
  install_reporting_main_window_parts();
  main_window_hooks().open_login = [at_login](MainWindow*, const QString&) {
    if (at_login) *at_login = Clock::now();
    app_context().user_name = QStringLiteral("管理员");
    return true;
  };
}

struct Register {
  QTemporaryDir dir;
  QString database;
  int listed = 0;  // the rows the default list shows
  QString list_sqlite;
  std::vector<int> bound_columns;
  bool ready = false;

  Register() {
    ui::set_run_directory(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    QDir(dir.path()).mkpath(QStringLiteral("report"));
    QFile::copy(QStringLiteral(GDZC_SOURCE_DIR "/resources/report/主界面视图.grf"),
                QDir(dir.path()).filePath(QStringLiteral("report/主界面视图.grf")));
    text::ini_write(QDir(dir.path()).filePath(QStringLiteral("gdzc.ini")), QStringLiteral("安装"),
                    QStringLiteral("数据库密码"), kPassword);
    database = QDir(dir.path()).filePath(QStringLiteral("data/gdzc.mdb"));
    QString error;
    if (!create_initial_database(database, kPassword, QStringLiteral("8888"), &error)) {
      std::fprintf(stderr, "initial database: %s\n", qPrintable(error));
      return;
    }
    // One start brings the layout up to date; the measured starts find nothing to change.
    install_program(nullptr);
    {
      MainWindow w;
      w.initialise_main_window();
    }
    db::Connection c;
    if (!c.open(database, kPassword) ||
        !asset_fixture::fill_register(db::internals(c).handle(), kAssets))
      return;
    bare_list(c);
    ready = listed > 0;
  }

  // The list's query as SQLite runs it, the columns its template binds and the rows it gives.
  void bare_list(db::Connection& c) {
    list_sqlite = db::internals(c).translation(QString::fromUtf8(kDefaultAssetListSql))
                      ->statements.front();
    db::Recordset rs(&c);
    report::Report r;
    if (rs.open(QStringLiteral("select 文件 from 报表模板 where 文件名='主界面视图'")) && !rs.eof())
      r.loadFromText(rs.text(0));
    QStringList fields;
    for (int f = 0; f < r.recordSet()->fieldCount(); ++f) fields << r.recordSet()->fieldAt(f)->name;
    bound_columns = db_bench::columns_named(db::internals(c).handle(), list_sqlite, fields);
    db_bench::bare_walk_columns(db::internals(c).handle(), list_sqlite, bound_columns, &listed);
  }
};

Register& reg() {
  static Register r;
  return r;
}

// The list is filled once it shows every row of the default query (a start-up may show the
// window first and fill the list from the event loop).
bool wait_for_filled_list(int rows) {
  const auto give_up = Clock::now() + std::chrono::seconds(60);
  while (main_list_row_count() < rows) {
    if (Clock::now() > give_up) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

void BM_StartupToFilledList(benchmark::State& state) {
  Register& r = reg();
  if (!r.ready) {
    state.SkipWithError("no database");
    return;
  }
  Clock::time_point at_login;
  install_program(&at_login);
  double after_login_ms = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto window = std::make_unique<MainWindow>();
    if (window->initialise_main_window() != MainWindow::StartupOutcome::Running) {
      state.SkipWithError("the start-up ended the program");
      return;
    }
    ui::open_modeless(window.get());
    if (!wait_for_filled_list(r.listed)) {
      state.SkipWithError("the list was not filled");
      return;
    }
    const auto filled = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(filled - start).count());
    after_login_ms = std::chrono::duration<double, std::milli>(filled - at_login).count();
    state.PauseTiming();
    window.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["after_login_ms"] = after_login_ms;
  state.counters["rows"] = r.listed;
}
BENCHMARK(BM_StartupToFilledList)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5);

void BM_BareOpenAndListQuery(benchmark::State& state) {
  Register& r = reg();
  const QByteArray path = r.database.toUtf8();
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    int rows = 0;
    benchmark::DoNotOptimize(db_bench::bare_walk_columns(db, r.list_sqlite, r.bound_columns, &rows));
    sqlite3_close(db);
    if (rows != r.listed) state.SkipWithError("unexpected row count");
  }
}
BENCHMARK(BM_BareOpenAndListQuery)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  bench_util::RatioReporter reporter({{"BM_StartupToFilledList", "BM_BareOpenAndListQuery"}},
                                     {1.5});
  return bench_util::run_with_widgets(argc, argv, &reporter, [] { reg(); });
}
