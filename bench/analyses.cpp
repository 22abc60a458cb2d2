// The analyses on 100,000 assets, each against bare SQLite stepping the same statement (as the
// data layer translates it) and reading the same columns: the due report's fill with its
// per-record rule (the whole register and one department), the composition's GROUP BY as the
// window runs it, and the change analysis's two month queries as the window reads them.

#include <QComboBox>
#include <QDate>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

#include "core/app_state.h"
#include "core/schema_upgrade.h"
#include "db_bench_support.h"
#include "movements/change_analysis_window.h"
#include "movements/composition_analysis_window.h"
#include "movements/due_analysis_window.h"
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "platform/ui/form.h"
#include "program_register.h"
#include "report_bench_util.h"
#include "reporting/print_request.h"
#include "reporting/report_viewer.h"

namespace {

// Both sides of a pair walk a register of this size, so their times differ by the work of the
// layers above SQLite and not by the data.
constexpr int kRows = 100000;
// The fixture books assets over 2005 to 2025 and disposes of them on 2026-06-30.
constexpr ChangePeriod kAdditionsMonth{2015, 6};
constexpr ChangePeriod kDisposalsMonth{2026, 6};

// Opens and fills the register, then publishes its connection and connection string through the
// global handles, which is where due_fill reads the string again. The order matters: the handle
// must point at an open, filled database before a window or request uses it. A failed fill ends
// the program, as timings on a partly filled register would mean nothing.
struct Fixture : program_register::Register {
  Fixture() {
    open();
    if (!fill(kRows, {})) std::exit(1);
    DatabaseHandles& h = database_handles();
    h.connection = &conn;
    h.connection_string = build_connection_string(path("data/gdzc.mdb"),
                                                  QString::fromLatin1(program_register::kPassword));
  }
  // Gives the bare benchmarks the SQLite text for a Jet query, taken from the connection's own
  // translation, so both sides run the same statement. The first translated statement is the one
  // returned; a query without a translation ends the program.
  QString sqlite_sql(const QString& jet) {
    const auto t = db::internals(conn).translation(jet);
    if (!t || t->statements.empty()) {
      std::fprintf(stderr, "no translation: %s\n", qPrintable(jet));
      std::exit(1);
    }
    return t->statements.front();
  }
};

// A plain pointer and not a static object, so that main decides when the register goes away: after
// the run and after the global handle has been cleared.
Fixture* g_fixture = nullptr;
// Builds the register on the first call and returns the same one afterwards. main passes a call to
// this as the set-up step, so that the fill need not happen inside a benchmark function.
Fixture& fixture() {
  if (!g_fixture) g_fixture = new Fixture;
  return *g_fixture;
}

QString due_template() {
  return load_template_file_text(QStringLiteral(GDZC_SOURCE_DIR "/resources/report/GDZCDQ.grf"));
}

// The viewer's binding of the due report's request, with the rule reading a fixed date.
void due_fill(benchmark::State& state, const QString& department) {
  Fixture& f = fixture();
  // The request is put together once, before the timed loop; what is timed is binding it,
  // attaching the rule and generating the report.
  ReportViewerRequest v;
  v.template_text = due_template();
  v.template_code = QStringLiteral("GDZCDQ");
  v.connection_text = database_handles().connection_string;
  v.query_sql = due_analysis_sql(department);
  v.parameter_text = QStringLiteral("单位名称=示范单位");
  // A new report per pass, so nothing bound or filled in one pass is left for the next.
  for (auto _ : state) {
    report::Report r;
    r.setConnection(&f.conn);
    QString error;
    if (!bind_viewer_request(r, v, database_handles().connection_string, &error)) {
      state.SkipWithError(qPrintable(error));
      break;
    }
    // The rule works on records during the fill, so it has to be attached after binding and before
    // generate.
    bind_viewer_report_events(r, v.template_code, [] { return QDate(2020, 1, 1); });
    if (!r.generate(&error)) {
      state.SkipWithError(qPrintable(error));
      break;
    }
    // Assigned and not added up, so the counter shows the rows of a single fill and can be
    // compared directly with the count from bare_due.
    state.counters["rows"] = r.recordSet()->recordCount();
  }
}

// Bare SQLite stepping the due query, reading the columns the template binds.
void bare_due(benchmark::State& state, const QString& department) {
  Fixture& f = fixture();
  const QString sql = f.sqlite_sql(due_analysis_sql(department));
  // This report is loaded just to learn which fields the template has; it gets no connection and
  // is never generated.
  report::Report r;
  r.loadFromText(due_template());
  QStringList fields;
  for (int i = 0; i < r.recordSet()->fieldCount(); ++i) {
    const report::Field* field = r.recordSet()->fieldAt(i);
    // A field bound to a differently named database column is looked up by that column, otherwise
    // by its own name.
    fields << (field->db_column.isEmpty() ? field->name : field->db_column);
  }
  // Names are turned into column positions once, outside the loop, so that the timed walk reads by
  // index.
  const std::vector<int> columns = db_bench::columns_named(f.raw(), sql, fields);
  for (auto _ : state) {
    int rows = 0;
    benchmark::DoNotOptimize(db_bench::bare_walk_columns(f.raw(), sql, columns, &rows));
    state.counters["rows"] = rows;
  }
}

// Shared by the fill and its bare counterpart, so both filter on the same department.
const QString kFinance = QStringLiteral("财务部");

void BM_DueFill(benchmark::State& s) {
  due_fill(s, QString());
}
void BM_BareDue(benchmark::State& s) {
  bare_due(s, QString());
}
void BM_DueFillDepartment(benchmark::State& s) {
  due_fill(s, kFinance);
}
void BM_BareDueDepartment(benchmark::State& s) {
  bare_due(s, kFinance);
}

// The fixture comes first because the window has no connection passed to it; the global handle
// must be set before it is used. The window is built and its criterion chosen before the loop, so
// the passes time the analysis alone.
void BM_Composition(benchmark::State& state) {
  fixture();
  CompositionAnalysisWindow w;
  ui::control<QComboBox>(&w, CompositionAnalysisWindow::kCriterion)
      ->setCurrentText(QStringLiteral("使用部门"));
  for (auto _ : state) w.run_composition_analysis();
}

void BM_BareComposition(benchmark::State& state) {
  Fixture& f = fixture();
  // The criterion must be the text chosen in BM_Composition, otherwise the pair would group by
  // different columns.
  const QString sql = f.sqlite_sql(composition_sql(QStringLiteral("使用部门")));
  for (auto _ : state)
    benchmark::DoNotOptimize(db_bench::bare_walk_columns(f.raw(), sql, {0, 1, 2}));
}

// What the window reads of each row: five texts, two numbers and a whole number.
void change_query(benchmark::State& state, const QString& sql) {
  Fixture& f = fixture();
  for (auto _ : state) {
    // Opened anew in each pass, so the cost of opening the query is part of the time.
    db::Recordset rs(&f.conn);
    if (!rs.open(sql)) {
      state.SkipWithError(qPrintable(rs.lastError()));
      break;
    }
    // The sum has no meaning of its own. It uses every value read, so the compiler can't drop the
    // reads.
    qint64 sum = 0;
    for (; !rs.eof(); rs.moveNext()) {
      // The getters follow the column order of both change queries: 0 to 4 are texts, 5 and 6
      // doubles, 7 an integer. A column moved in that SQL has to move here and in the list of
      // bare_change_query.
      for (int c = 0; c < 5; ++c) sum += rs.text(c).size();
      sum += qint64(rs.dbl(5) + rs.dbl(6)) + rs.integer(7);
    }
    benchmark::DoNotOptimize(sum);
    state.counters["rows"] = rs.recordCount();
  }
}

void bare_change_query(benchmark::State& state, const QString& jet) {
  Fixture& f = fixture();
  // Translated before the loop, so the translation is not charged to the bare side.
  const QString sql = f.sqlite_sql(jet);
  for (auto _ : state) {
    int rows = 0;
    benchmark::DoNotOptimize(
        db_bench::bare_walk_columns(f.raw(), sql, {0, 1, 2, 3, 4, 5, 6, 7}, &rows));
    state.counters["rows"] = rows;
  }
}

void BM_ChangeAdditions(benchmark::State& s) {
  change_query(s, change_additions_sql(kAdditionsMonth));
}
void BM_BareChangeAdditions(benchmark::State& s) {
  bare_change_query(s, change_additions_sql(kAdditionsMonth));
}
void BM_ChangeDisposals(benchmark::State& s) {
  change_query(s, change_disposals_sql(kDisposalsMonth));
}
void BM_BareChangeDisposals(benchmark::State& s) {
  bare_change_query(s, change_disposals_sql(kDisposalsMonth));
}

// BENCHMARK registers under the function's name, and main pairs results by these names. A pass
// repeats for at least half a second, and the whole measurement is done five times.
#define ANALYSIS_BENCH(name) \
  BENCHMARK(name)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)
ANALYSIS_BENCH(BM_DueFill);
ANALYSIS_BENCH(BM_BareDue);
ANALYSIS_BENCH(BM_DueFillDepartment);
ANALYSIS_BENCH(BM_BareDueDepartment);
ANALYSIS_BENCH(BM_Composition);
ANALYSIS_BENCH(BM_BareComposition);
ANALYSIS_BENCH(BM_ChangeAdditions);
ANALYSIS_BENCH(BM_BareChangeAdditions);
ANALYSIS_BENCH(BM_ChangeDisposals);
ANALYSIS_BENCH(BM_BareChangeDisposals);

}  // namespace

// The names in the pairs must match the registered functions, and the five numbers belong to the
// pairs by position. After the run the handle is cleared before the fixture is deleted, because it
// points at the connection inside the fixture.
int main(int argc, char** argv) {
  bench_util::RatioReporter reporter({{"BM_DueFill", "BM_BareDue"},
                                      {"BM_DueFillDepartment", "BM_BareDueDepartment"},
                                      {"BM_Composition", "BM_BareComposition"},
                                      {"BM_ChangeAdditions", "BM_BareChangeAdditions"},
                                      {"BM_ChangeDisposals", "BM_BareChangeDisposals"}},
                                     {2.0, 2.0, 2.0, 2.0, 2.0});
  const int rc = bench_util::run_with_widgets(argc, argv, &reporter, [] { fixture(); });
  database_handles().connection = nullptr;
  delete g_fixture;
  return rc;
}
