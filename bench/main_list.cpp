// The main asset list on 100,000 assets, loaded as the program loads it (stored template, typed
// fields, the before-post tick rule, sorted by 登记日期, first screen painted) against bare
// SQLite walking the same query and reading the columns the template binds; and the repair of
// 10,000 missing custom-field rows against bare SQLite's INSERT … SELECT of the same rows.
// Then the list's growth: its load at 1,000, 10,000 and 100,000 assets (1,000,000 with
// --million), each size in programs of their own, time against the bare walk and peak memory
// against the data layer's walk, which holds the rows once.
//
//   bench_main_list --make-home DIR [ROWS]   prepares DIR as scripts/prepare-home does, with
//                                             ROWS assets (default 100,000), and ends.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "asset_fixture.h"
#include "core/app_state.h"
#include "core/installation.h"
#include "core/schema_upgrade.h"
#include "db_bench_support.h"
#include "platform/db/connection.h"
#include "platform/db/connection_private.h"
#include "platform/db/recordset.h"
#include "platform/report_ui/viewer_ticks.h"
#include "platform/ui/prompts.h"
#include "platform/ui/run_directory.h"
#include "register/admin_keys.h"
#include "register/asset_list.h"
#include "report_bench_util.h"

namespace {

constexpr int kRows = 100000;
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

QString database_of(const QString& home) {
  return QDir(home).filePath(QStringLiteral("data/gdzc.mdb"));
}

QString password_of(const QString& home) {
  return read_installation_settings(QDir(home).filePath(QStringLiteral("gdzc.ini")))
      .database_password;
}

// A run folder made by scripts/prepare-home (settings, every template, the guide, the folders,
// the initial database), brought to the current layout as the first start brings it, then
// filled with `rows` assets.
bool make_home(const QString& home, int rows) {
  QProcess prepare;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // This program lies in <build>/bench; gdzc-initdb in <build>/src.
  QDir build(QCoreApplication::applicationDirPath());
  build.cdUp();
  env.insert(QStringLiteral("BUILD_DIR"), build.absolutePath());
  prepare.setProcessEnvironment(env);
  prepare.setProcessChannelMode(QProcess::ForwardedChannels);
  prepare.start(QStringLiteral(GDZC_SOURCE_DIR "/scripts/prepare-home"), {home});
  if (!prepare.waitForFinished(-1) || prepare.exitStatus() != QProcess::NormalExit ||
      prepare.exitCode() != 0) {
    std::fprintf(stderr, "scripts/prepare-home %s failed\n", qPrintable(home));
    return false;
  }
  ui::set_run_directory(home);  // the upgrade stores the folder's templates
  db::Connection c;
  if (!c.open(database_of(home), password_of(home))) {
    std::fprintf(stderr, "open: %s\n", qPrintable(c.lastError()));
    return false;
  }
  upgrade_database_schema(c);
  create_missing_tables(c);
  ensure_query_indexes(c);
  const bool ok = asset_fixture::fill_register(db::ConnectionInternals(c).handle(), rows);
  c.close();
  return ok;
}

// The program's state over a run folder, as after the login: the session, the settings and the
// list in a window of the main window's size.
struct Program {
  DatabaseSession session;
  QWidget window;
  SilentPrompts prompts;

  explicit Program(const QString& home) {
    ui::set_run_directory(home);
    const QString path = database_of(home);
    const QString password = password_of(home);
    if (!session.open(path, password)) {
      std::fprintf(stderr, "open: %s\n", qPrintable(session.connection().lastError()));
      std::exit(1);
    }
    session.bind();
    DatabaseHandles& h = database_handles();
    h.database_path = path;
    h.database_password = password;
    h.connection_string = build_connection_string(path, password);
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

QString list_sql() {
  return QString::fromUtf8(kDefaultAssetListSql);
}

// The list as the program shows it: loaded and its first screen painted.
void load_and_paint(QWidget& window) {
  static QImage screen;
  if (screen.size() != window.size())
    screen = QImage(window.size(), QImage::Format_ARGB32_Premultiplied);
  load_main_asset_list(list_sql());
  window.render(&screen);
}

// The query columns the stored list template binds, and the SQLite text of the list's query.
struct BareList {
  QString sqlite_sql;
  std::vector<int> columns;
};
BareList bare_list(db::Connection& conn) {
  BareList b;
  b.sqlite_sql = db::internals(conn).translation(list_sql())->statements.front();
  report::Report r;
  r.loadFromText(load_report_template_text(QString::fromUtf8(kMainListTemplateCode)));
  QStringList fields;
  for (int f = 0; f < r.recordSet()->fieldCount(); ++f) {
    const report::Field* field = r.recordSet()->fieldAt(f);
    fields << (field->db_column.isEmpty() ? field->name : field->db_column);
  }
  b.columns = db_bench::columns_named(db::internals(conn).handle(), b.sqlite_sql, fields);
  return b;
}

// The data layer's walk: the query's rows held once, every field read as text.
int data_layer_walk(db::Connection& conn) {
  db::Recordset rs(&conn);
  if (!rs.open(list_sql())) return -1;
  qint64 chars = 0;
  const int n = rs.fieldCount();
  for (rs.moveFirst(); !rs.eof(); rs.moveNext())
    for (int c = 0; c < n; ++c) chars += rs.text(c).size();
  benchmark::DoNotOptimize(chars);
  return rs.recordCount();
}

struct Fixture {
  QTemporaryDir dir;
  std::unique_ptr<Program> program;

  Fixture() {
    if (!make_home(dir.path(), kRows)) std::exit(1);
    program = std::make_unique<Program>(dir.path());
  }
  db::Connection& conn() { return program->conn(); }
  sqlite3* raw() { return program->raw(); }
};

bench_util::Shared<Fixture> fixture;

void BM_BoundColumnsWalk(benchmark::State& state) {
  Fixture& f = fixture();
  const BareList bare = bare_list(f.conn());
  for (auto _ : state) {
    int rows = 0;
    benchmark::DoNotOptimize(
        db_bench::bare_walk_columns(f.raw(), bare.sqlite_sql, bare.columns, &rows));
    state.counters["rows"] = rows;
  }
  state.counters["columns"] = double(bare.columns.size());
}

void BM_DataLayerWalk(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) state.counters["rows"] = data_layer_walk(f.conn());
}

void BM_MainListLoad(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    load_and_paint(f.program->window);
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

BENCHMARK(BM_BoundColumnsWalk)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_DataLayerWalk)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_MainListLoad)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_TickAllAndMove)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_RepairMissingRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BareInsertSelect)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// ---------------------------------------------------------------- growth

// The peak resident memory of this program (VmHWM: getrusage's figure would keep the parent's
// peak across the start of a child).
double peak_mib() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
  return 0;
}

// One side of the growth table, run in a program of its own so that its peak memory is its own:
// the median time of three runs in ms, and the peak resident memory in MiB.
int measure(const QString& home, const QString& side) {
  Program program(home);
  const BareList bare = bare_list(program.conn());
  std::vector<double> ms;
  int rows = 0;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    if (side == QLatin1String("list")) {
      load_and_paint(program.window);
      rows = main_list_row_count();
    } else if (side == QLatin1String("bare")) {
      db_bench::bare_walk_columns(program.raw(), bare.sqlite_sql, bare.columns, &rows);
    } else {
      rows = data_layer_walk(program.conn());
    }
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("rows=%d ms=%.1f peak_mib=%.1f\n", rows, ms[1], peak_mib());
  return 0;
}

struct Measured {
  int rows = 0;
  double ms = 0, peak_mib = 0;
};

Measured measure_in_child(const QString& home, const char* side) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--measure"), home, QString::fromLatin1(side)});
  Measured m;
  if (!child.waitForFinished(-1) ||
      std::sscanf(child.readAllStandardOutput().constData(), "rows=%d ms=%lf peak_mib=%lf",
                  &m.rows, &m.ms, &m.peak_mib) != 3)
    std::fprintf(stderr, "the %s measurement failed\n", side);
  return m;
}

void report_growth(bool million) {
  std::vector<int> sizes = {1000, 10000, 100000};
  if (million) sizes.push_back(1000000);
  std::printf("\nGROWTH of the main list (medians of 3 loads; bare: SQLite walking the bound "
              "columns; walk: the data layer holding the rows once)\n");
  std::printf("%9s %8s %10s %9s %6s %10s %10s %6s\n", "assets", "listed", "list ms", "bare ms",
              "ratio", "list MiB", "walk MiB", "ratio");
  for (const int size : sizes) {
    QTemporaryDir dir;
    if (!make_home(dir.path(), size)) return;
    const Measured list = measure_in_child(dir.path(), "list");
    const Measured bare = measure_in_child(dir.path(), "bare");
    const Measured walk = measure_in_child(dir.path(), "walk");
    std::printf("%9d %8d %10.1f %9.1f %6.2f %10.1f %10.1f %6.2f\n", size, list.rows, list.ms,
                bare.ms, bare.ms > 0 ? list.ms / bare.ms : 0, list.peak_mib, walk.peak_mib,
                walk.peak_mib > 0 ? list.peak_mib / walk.peak_mib : 0);
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  text::pin_local_time_zone();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc >= 3 && std::strcmp(argv[1], "--make-home") == 0) {
    QApplication app(argc, argv);
    const QString home = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(home);
    const int rows = argc >= 4 ? std::atoi(argv[3]) : kRows;
    return make_home(home, rows) ? 0 : 1;
  }
  if (argc >= 4 && std::strcmp(argv[1], "--measure") == 0) {
    QApplication app(argc, argv);
    return measure(QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]));
  }
  bool million = false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--million") == 0) {
      million = true;
      std::copy(argv + i + 1, argv + argc, argv + i);
      --argc;
      break;
    }
  bench_util::RatioReporter reporter({{"BM_MainListLoad", "BM_BoundColumnsWalk"},
                                      {"BM_RepairMissingRows", "BM_BareInsertSelect"}},
                                     {2.0, 1.5});
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  fixture();
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // The window and its timers go while the application still runs.
  fixture.release();
  report_growth(million);
  return 0;
}
