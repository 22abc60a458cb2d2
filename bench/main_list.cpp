// The main asset list on 100,000 assets, loaded as the program loads it (stored template, typed
// fields, the before-post tick rule, sorted by 登记日期, first screen painted) against the data
// layer's walk of the same query; and the repair of 10,000 missing custom-field rows against
// bare SQLite's INSERT … SELECT of the same rows.
//
//   bench_main_list --make-home DIR [ROWS]   writes a run folder with ROWS assets (default
//                                             100,000) to start the program on, and ends.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>

#include "asset_fixture.h"
#include "core/app_state.h"
#include "core/initial_database.h"
#include "core/schema_upgrade.h"
#include "platform/db/connection.h"
#include "platform/db/connection_private.h"
#include "platform/db/recordset.h"
#include "platform/report_ui/viewer_ticks.h"
#include "platform/text/ini.h"
#include "platform/ui/prompts.h"
#include "platform/ui/run_directory.h"
#include "register/admin_keys.h"
#include "register/asset_list.h"
#include "report_bench_util.h"

namespace {

constexpr int kRows = 100000;
const char kPassword[] = "Bench#2026x";
const char kRepairDelete[] =
    "delete from 自定数据 where cast(substr(资产编号,3) as integer) % 10 = 0";
const char kBareRepair[] =
    "insert into 自定数据 (资产编号) select distinct a.资产编号 from 固定资产 as a where "
    "a.资产编号 "
    "is not null and not exists (select b.ID from 自定数据 as b where b.资产编号=a.资产编号)";

// The program's boxes answered without a window.
class SilentPrompts : public ui::PromptService {
 public:
  ui::Answer message_box(const ui::MessageRequest&, QWidget*) override { return ui::Answer::Ok; }
  std::optional<QString> input_box(const ui::InputRequest&, QWidget*) override { return {}; }
};

// A run folder as the program finds it after its first start, filled with `rows` assets.
bool make_home(const QString& home, int rows) {
  QDir(home).mkpath(QStringLiteral("data"));
  QDir(home).mkpath(QStringLiteral("report"));
  ui::set_run_directory(home);
  const QString grf = QString::fromUtf8(GDZC_SOURCE_DIR "/resources/report/主界面视图.grf");
  QFile::copy(grf, QDir(home).filePath(QStringLiteral("report/主界面视图.grf")));
  const QString ini = QDir(home).filePath(QStringLiteral("gdzc.ini"));
  const QString section = QStringLiteral("安装");
  text::ini_write(ini, section, QStringLiteral("数据库密码"), QString::fromLatin1(kPassword));
  text::ini_write(ini, section, QStringLiteral("使用单位"), QStringLiteral("示范单位"));
  text::ini_write(ini, section, QStringLiteral("管理员初始密码"), QStringLiteral("8888"));
  const QString path = QDir(home).filePath(QStringLiteral("data/gdzc.mdb"));
  QString error;
  if (!create_initial_database(path, QString::fromLatin1(kPassword), QStringLiteral("8888"),
                               &error)) {
    std::fprintf(stderr, "initial database: %s\n", qPrintable(error));
    return false;
  }
  db::Connection c;
  if (!c.open(path, QString::fromLatin1(kPassword))) return false;
  upgrade_database_schema(c);
  create_missing_tables(c);
  ensure_query_indexes(c);
  const bool ok = asset_fixture::fill_register(db::ConnectionInternals(c).handle(), rows);
  c.close();
  return ok;
}

struct Fixture {
  QTemporaryDir dir;
  DatabaseSession session;
  QWidget window;
  SilentPrompts prompts;

  Fixture() {
    const QString home = dir.path();
    if (!make_home(home, kRows)) std::exit(1);
    const QString path = QDir(home).filePath(QStringLiteral("data/gdzc.mdb"));
    if (!session.open(path, QString::fromLatin1(kPassword))) {
      std::fprintf(stderr, "open: %s\n", qPrintable(session.connection().lastError()));
      std::exit(1);
    }
    session.bind();
    DatabaseHandles& h = database_handles();
    h.database_path = path;
    h.database_password = QString::fromLatin1(kPassword);
    h.connection_string = build_connection_string(path, h.database_password);
    app_context().user_name = QStringLiteral("管理员");
    ui::set_prompt_service(&prompts);
    auto* container = new QWidget(&window);
    container->setObjectName(QString::fromUtf8(kMainListContainer));
    new QVBoxLayout(container);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(container);
    window.resize(1280, 800);
    attach_main_asset_list(&window);
  }
  db::Connection& conn() { return session.connection(); }
  sqlite3* raw() { return db::ConnectionInternals(conn()).handle(); }
};

Fixture* g_fixture = nullptr;

Fixture& fixture() {
  if (!g_fixture) g_fixture = new Fixture;
  return *g_fixture;
}

QString list_sql() {
  return QString::fromUtf8(kDefaultAssetListSql);
}

void BM_DataLayerWalk(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    db::Recordset rs(&f.conn());
    if (!rs.open(list_sql())) state.SkipWithError(qPrintable(rs.lastError()));
    qint64 chars = 0;
    const int n = rs.fieldCount();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
      for (int c = 0; c < n; ++c) chars += rs.text(c).size();
    benchmark::DoNotOptimize(chars);
    state.counters["rows"] = rs.recordCount();
  }
}

void BM_MainListLoad(benchmark::State& state) {
  Fixture& f = fixture();
  QImage screen(f.window.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    load_main_asset_list(list_sql());
    f.window.render(&screen);
    state.counters["rows"] = main_list_row_count();
  }
  if (main_list_row_count() < kRows * 9 / 10) state.SkipWithError("too few rows listed");
}

// Ctrl+A and the tick box on the whole list, and moving the current row: these stay at screen
// speed (no ratio; the time itself is the figure).
void BM_TickAllAndMove(benchmark::State& state) {
  Fixture& f = fixture();
  if (main_list_row_count() == 0) load_main_asset_list(list_sql());
  MainAssetList* list = main_asset_list();
  int row = 0;
  for (auto _ : state) {
    report::set_all_ticks(list->report(), list->viewer(), true);
    report::set_all_ticks(list->report(), list->viewer(), false);
    for (int i = 0; i < 100; ++i) set_main_list_current_row(row++ % main_list_row_count());
    list->flush_pending_details();
  }
  (void)f;
}

void delete_some_custom_rows(benchmark::State& state, Fixture& f) {
  state.PauseTiming();
  if (!asset_fixture::exec(f.raw(), kRepairDelete)) state.SkipWithError("delete failed");
  if (sqlite3_changes(f.raw()) != kRows / 10) state.SkipWithError("not 10,000 rows missing");
  state.ResumeTiming();
}

void BM_RepairMissingRows(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    delete_some_custom_rows(state, f);
    repair_custom_field_rows();
  }
}

void BM_BareInsertSelect(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    delete_some_custom_rows(state, f);
    asset_fixture::exec(f.raw(), "begin");
    asset_fixture::exec(f.raw(), kBareRepair);
    asset_fixture::exec(f.raw(), "commit");
  }
}

BENCHMARK(BM_DataLayerWalk)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MainListLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TickAllAndMove)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RepairMissingRows)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareInsertSelect)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--make-home") == 0) {
    text::pin_local_time_zone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc >= 4 ? std::atoi(argv[3]) : kRows;
    return make_home(QString::fromLocal8Bit(argv[2]), rows) ? 0 : 1;
  }
  bench_util::RatioReporter reporter(
      {{"BM_MainListLoad", "BM_DataLayerWalk"}, {"BM_RepairMissingRows", "BM_BareInsertSelect"}},
      {1.5, 1.5});
  text::pin_local_time_zone();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  fixture();
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // The window and its timers go while the application still runs.
  delete g_fixture;
  return 0;
}
