// The depreciation report of 100,000 assets as the window builds it (template loaded, query run
// by the engine, the amounts computed for every record, sorted for its groups, shown in the
// viewer), in the detail and the category layout, against bare SQLite walking the same query and
// reading every column once.

#include <QComboBox>
#include <QDateEdit>
#include <QDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

#include "core/app_state.h"
#include "core/schema_upgrade.h"
#include "db_bench_support.h"
#include "movements/depreciation_window.h"
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "platform/report_ui/viewer.h"
#include "platform/ui/form.h"
#include "program_register.h"
#include "report_bench_util.h"

namespace {

constexpr int kRows = 100000;

// The base class is constructed before the members, so conn exists when scratch takes its address,
// and scratch is destroyed before conn.
struct Fixture : program_register::Register {
  db::Recordset scratch{&conn};
  // Number of assets not cleared, counted once after the fill. Both the report and the bare walk
  // must produce exactly this many rows, or the run is marked as failed.
  int active = 0;

  Fixture() {
    open();
    if (!fill(kRows, {})) std::exit(1);
    store_templates();
    // The window is constructed without a connection argument, so the shared handles have to be
    // filled in before the first one is created.
    DatabaseHandles& h = database_handles();
    h.connection = &conn;
    h.scratch_recordset = &scratch;
    h.database_path = path("data/gdzc.mdb");
    h.connection_string =
        build_connection_string(h.database_path, QString::fromLatin1(program_register::kPassword));
    report::Report::setSharedConnection(&conn);
    db::Recordset rs(&conn);
    if (!rs.open(QStringLiteral("select count(*) from 固定资产 where 清理标志=no"))) std::exit(1);
    active = int(rs.text(0).toInt());
  }

  void store_templates() {
    const QDir source(QStringLiteral(GDZC_SOURCE_DIR "/resources/report"));
    for (const char* code : {DepreciationWindow::kDetailCode, DepreciationWindow::kSummaryCode}) {
      const QString c = QString::fromLatin1(code);
      // Any row already stored under this code is removed first, so that the insert below leaves a
      // single template for it.
      conn.execute(QStringLiteral("delete from [报表模板] where 文件名='") + c + u'\'');
      db::Recordset rs(&conn);
      // The || chain stops at the first step that fails, so update() runs only when the new row
      // has all three fields. The template text comes from the file named after the code with .grf
      // added.
      if (!rs.open(QStringLiteral("报表模板"), db::Recordset::Mode::Table) || !rs.addNew() ||
          !rs.setField(QStringLiteral("文件名"), c) || !rs.setField(QStringLiteral("名称"), c) ||
          !rs.setField(QStringLiteral("文件"),
                       load_template_file_text(source.filePath(c + QStringLiteral(".grf")))) ||
          !rs.update()) {
        std::fprintf(stderr, "template %s: %s\n", code, qPrintable(rs.lastError()));
        std::exit(1);
      }
    }
  }
};

bench_util::Shared<Fixture> fixture;

// Creating the window, sizing it and choosing the date and layout happen before the loop, so only
// run_depreciation_report() and the check after it are timed.
void build_layout(benchmark::State& state, int layout) {
  Fixture& f = fixture();
  DepreciationWindow w;
  w.resize(1000, 700);
  ui::control<QDateEdit>(&w, DepreciationWindow::kPeriodDate)->setDate(QDate(2026, 6, 30));
  ui::control<QComboBox>(&w, DepreciationWindow::kLayoutBox)->setCurrentIndex(layout);
  for (auto _ : state) {
    w.run_depreciation_report();
    // A report that failed to start or lost rows would look fast, so both the running state and
    // the row count are checked.
    if (!w.viewer()->isRunning() || w.viewer()->rowCount() != f.active)
      state.SkipWithError("the report did not show every active asset");
  }
}

void BM_DepreciationDetail(benchmark::State& state) {
  build_layout(state, DepreciationWindow::kDetailLayout);
}
// One iteration per repetition: the library calls the function again for each of the five, so
// every measured report starts in a new window.
BENCHMARK(BM_DepreciationDetail)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_DepreciationCategory(benchmark::State& state) {
  build_layout(state, DepreciationWindow::kCategoryLayout);
}
BENCHMARK(BM_DepreciationCategory)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_BareWalk(benchmark::State& state) {
  Fixture& f = fixture();
  sqlite3* h = f.raw();
  // Plain SQLite has no "no" literal, so the flag is compared with 0. The row count check below
  // confirms that this selects the same assets as the fixture's query.
  const QString sql = QStringLiteral("select * from 固定资产 where 清理标志=0");
  sqlite3_stmt* st = nullptr;
  // Prepared only to learn how many columns the select returns; it is never stepped. The list then
  // becomes 0, 1, 2 and so on, so the walk reads every column once.
  sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr);
  std::vector<int> columns(size_t(sqlite3_column_count(st)));
  sqlite3_finalize(st);
  for (size_t c = 0; c < columns.size(); ++c) columns[c] = int(c);
  for (auto _ : state) {
    int rows = 0;
    benchmark::DoNotOptimize(db_bench::bare_walk_columns(h, sql, columns, &rows));
    if (rows != f.active) state.SkipWithError("wrong row count");
  }
}
BENCHMARK(BM_BareWalk)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  // Both layouts are measured against the same bare walk. The second list follows the order of the
  // pairs, with one number for each.
  bench_util::RatioReporter reporter(
      {{"BM_DepreciationDetail", "BM_BareWalk"}, {"BM_DepreciationCategory", "BM_BareWalk"}},
      {2.0, 2.0});
  return bench_util::run_with_widgets(argc, argv, &reporter, [] { fixture(); });
}
