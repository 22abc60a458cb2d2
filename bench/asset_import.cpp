// Importing 100,000 assets (21 asset columns and 2 custom fields) from an .xlsx and from a GBK
// .csv through the import function (reading, mapping, checking, one transaction with a
// savepoint per line), against bare SQLite inserting the same rows from memory in one
// transaction.

#include <QCoreApplication>
#include <QDate>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "asset_fixture.h"
#include "core/app_state.h"
#include "platform/sheet/writer.h"
#include "platform/text/values.h"
#include "program_register.h"
#include "reference/asset_import.h"
#include "report_bench_util.h"

namespace {

constexpr int kRows = 100000;

// The 21 asset columns, then 颜色 and 保修期 (the register's custom fields).
constexpr int kColumns = 23;
// Which of the columns hold dates and numbers (the rest are texts).
bool is_date(int c) {
  // These positions count from 0 in the order of kAssetImportColumns, as do those of is_number and
  // the arrays in make_rows. A change in that order affects them all.
  return c == 0 || c == 7 || c == 17;
}
// With three dates and these five numbers, 15 of the 23 columns are left as texts.
bool is_number(int c) {
  return c == 9 || c == 10 || c == 11 || c == 18 || c == 19;
}

// Keeps one set of rows in memory and writes it to both files. The bare insert reads the same
// rows, so all the benchmarks handle identical data.
struct Fixture : program_register::Register {
  sheet::Rows rows;  // heading first
  QString xlsx, csv;

  Fixture() {
    open();
    // No assets yet, since they are what gets imported; only what the rest of the fill provides is
    // needed.
    if (!fill(0, {})) std::exit(1);
    database_handles().connection = &conn;
    make_rows();
    QString error;
    xlsx = path("资产.xlsx");
    csv = path("资产.csv");
    if (!sheet::write_rows(xlsx, rows, &error) || !sheet::write_rows(csv, rows, &error)) {
      std::fprintf(stderr, "files: %s\n", qPrintable(error));
      std::exit(1);
    }
  }

  // Builds the heading and 100,000 rows. The two custom headings come after the asset columns and
  // have to carry the names of the custom fields.
  void make_rows() {
    sheet::Row heading;
    for (const char* name : kAssetImportColumns) heading.push_back(sheet::Cell::fromText(QString::fromUtf8(name)));
    heading.push_back(sheet::Cell::fromText(QStringLiteral("颜色")));
    heading.push_back(sheet::Cell::fromText(QStringLiteral("保修期")));
    rows.push_back(heading);
    // The default seed, so the files have the same contents in every run.
    asset_fixture::Lcg rng;
    for (int r = 1; r <= kRows; ++r) {
      sheet::Row row;
      // One day serves all three date columns. The braces matter too: arguments in a braced list
      // are evaluated from left to right, which fixes the order of the draws.
      const QDate day(2005 + rng.below(21), 1 + rng.below(12), 1 + rng.below(28));
      // Date and number columns have empty places here, so that index c means the same column in
      // every array.
      const QString texts[kColumns] = {
          {}, QStringLiteral("管理员"), QStringLiteral("ZC%1").arg(r, 6, 10, QLatin1Char('0')),
          QStringLiteral("101001 计算机"), QStringLiteral("计算机"), QStringLiteral("ThinkCentre M%1").arg(rng.below(900)),
          QStringLiteral("联合制造厂"), {}, QStringLiteral("台"), {}, {}, {},
          QStringLiteral("总部\\财务部\\出纳组"), QStringLiteral("一号楼\\三层"), QStringLiteral("张伟"),
          QStringLiteral("正常使用"), QStringLiteral("购入"), {}, {}, {}, QStringLiteral("年度采购"),
          QStringLiteral("红色"), QStringLiteral("三年")};
      const double numbers[kColumns] = {0, 0, 0, 0, 0, 0, 0, 0, 0, double(1 + rng.below(4)),
                                        100.0 * (1 + rng.below(500)), 0, 0, 0, 0, 0, 0, 0,
                                        double(5 + rng.below(6)), 0.05};
      for (int c = 0; c < kColumns; ++c) {
        // Column 11 is tested before is_number, which is also true for it. Its value is the
        // product of columns 9 and 10: 3 pieces at 1,200 give 3,600.
        if (is_date(c)) row.push_back(sheet::Cell::fromDate(day));
        else if (c == 11) row.push_back(sheet::Cell::fromNumber(numbers[9] * numbers[10]));
        else if (is_number(c)) row.push_back(sheet::Cell::fromNumber(numbers[c]));
        else row.push_back(sheet::Cell::fromText(texts[c]));
      }
      rows.push_back(row);
    }
  }

  // Empties both tables an import fills. Leftover rows would give the next pass duplicate asset
  // numbers.
  void empty_register() {
    if (!asset_fixture::exec(raw(), "delete from 固定资产") ||
        !asset_fixture::exec(raw(), "delete from 自定数据"))
      std::exit(1);
  }
};

// Created on first use and deleted by main, while the application object still exists.
Fixture* g_fixture = nullptr;

Fixture& fixture() {
  if (!g_fixture) g_fixture = new Fixture;
  return *g_fixture;
}

// The measured import, shared by both file kinds. The tables are emptied with the clock stopped,
// so each pass starts from a register without assets.
void import_file(benchmark::State& state, const QString& path) {
  Fixture& f = fixture();
  for (auto _ : state) {
    state.PauseTiming();
    f.empty_register();
    state.ResumeTiming();
    ImportRun run(&f.conn);
    QString error;
    // A call that succeeds but imports fewer rows also counts as a failure, since refused lines
    // would make the import look faster than it is.
    if (!import_asset_file(path, &run, &error) || run.imported() != kRows) {
      state.SkipWithError(qPrintable(QStringLiteral("import failed: %1 (%2 refused)")
                                         .arg(error)
                                         .arg(run.refused().size())));
      return;
    }
  }
  // The library multiplies the count by the passes and divides by the time: 100,000 rows in 2
  // seconds show as 50,000 rows/s.
  state.counters["rows/s"] = benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ImportAssetsXlsx(benchmark::State& state) {
  import_file(state, fixture().xlsx);
}

void BM_ImportAssetsCsv(benchmark::State& state) {
  import_file(state, fixture().csv);
}

// Reading alone, to tell the reader's share from the import's.
void BM_ReadXlsx(benchmark::State& state) {
  for (auto _ : state) {
    // Declared inside the loop, so each pass starts with an empty list, and freeing it is timed as
    // well.
    std::vector<ImportLine> lines;
    QString error;
    if (!read_import_file(fixture().xlsx, &lines, &error)) state.SkipWithError("read failed");
  }
}

void BM_ReadCsv(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<ImportLine> lines;
    QString error;
    if (!read_import_file(fixture().csv, &lines, &error)) state.SkipWithError("read failed");
  }
}

// The same rows, already in memory as SQLite stores them, inserted by two prepared statements.
void BM_BareInsertAssets(benchmark::State& state) {
  Fixture& f = fixture();
  sqlite3* h = f.raw();
  std::string asset_sql = "insert into 固定资产 (";
  std::string marks;
  for (int c = 0; c < 21; ++c) {
    // Builds the column list and the question marks side by side, as in [a],[b] and ?,?. The names
    // come from the same array as the heading, so the positions agree with the rows.
    asset_sql += std::string(c ? "," : "") + "[" + kAssetImportColumns[c] + "]";
    marks += c ? ",?" : "?";
  }
  asset_sql += ") values (" + marks + ")";
  // Values as the layer stores them: dates as texts, numbers as numbers.
  struct Value {
    bool number;
    double n;
    std::string t;
  };
  std::vector<std::vector<Value>> values;
  values.reserve(kRows);
  // Starts at 1 because row 0 is the heading. Converting happens before the timed loop, so the
  // bare side is charged for SQLite's work alone.
  for (size_t r = 1; r < f.rows.size(); ++r) {
    std::vector<Value> v;
    for (int c = 0; c < kColumns; ++c) {
      const sheet::Cell& cell = f.rows[r][size_t(c)];
      if (cell.kind == sheet::Cell::Kind::Number) v.push_back({true, cell.number, {}});
      else if (cell.kind == sheet::Cell::Kind::Date)
        v.push_back({false, 0, cell.date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString()});
      else v.push_back({false, 0, cell.text.toStdString()});
    }
    values.push_back(std::move(v));
  }
  for (auto _ : state) {
    state.PauseTiming();
    f.empty_register();
    state.ResumeTiming();
    // Preparing is inside the timed part here, but two statements weigh little against 100,000
    // rows.
    sqlite3_stmt* a = nullptr;
    sqlite3_stmt* b = nullptr;
    bool ok = sqlite3_prepare_v2(h, asset_sql.c_str(), -1, &a, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(h, "insert into 自定数据 (资产编号,颜色,保修期) values (?,?,?)", -1,
                                 &b, nullptr) == SQLITE_OK &&
              asset_fixture::exec(h, "begin");
    for (const std::vector<Value>& row : values) {
      for (int c = 0; c < 21; ++c) {
        const Value& v = row[size_t(c)];
        // SQLITE_STATIC spares SQLite the copy. That is allowed because values is not changed and
        // outlives both statements.
        if (v.number) sqlite3_bind_double(a, c + 1, v.n);
        else sqlite3_bind_text(a, c + 1, v.t.c_str(), int(v.t.size()), SQLITE_STATIC);
      }
      ok &= sqlite3_step(a) == SQLITE_DONE;
      sqlite3_reset(a);
      // Column 2 holds the asset number that ties the custom row to its asset; 21 and 22 are the
      // two custom fields.
      sqlite3_bind_text(b, 1, row[2].t.c_str(), int(row[2].t.size()), SQLITE_STATIC);
      sqlite3_bind_text(b, 2, row[21].t.c_str(), int(row[21].t.size()), SQLITE_STATIC);
      sqlite3_bind_text(b, 3, row[22].t.c_str(), int(row[22].t.size()), SQLITE_STATIC);
      ok &= sqlite3_step(b) == SQLITE_DONE;
      sqlite3_reset(b);
    }
    // Commits only if all inserts worked; a single failed step leaves ok false.
    ok = ok && asset_fixture::exec(h, "commit");
    sqlite3_finalize(a);
    sqlite3_finalize(b);
    if (!ok) {
      state.SkipWithError(sqlite3_errmsg(h));
      return;
    }
  }
  state.counters["rows/s"] = benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate);
}

// One pass per repetition, as a pass handles 100,000 rows and is long enough to time. The three
// repetitions show how much the results vary.
BENCHMARK(BM_ImportAssetsXlsx)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_ImportAssetsCsv)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_ReadXlsx)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_ReadCsv)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_BareInsertAssets)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

// Both imports are compared with the same bare insert, while the two read benchmarks are in no
// pair and just report their times. The fixture is built before the benchmarks start, so writing
// the files is not measured.
int main(int argc, char** argv) {
  bench_util::RatioReporter reporter({{"BM_ImportAssetsXlsx", "BM_BareInsertAssets"},
                                      {"BM_ImportAssetsCsv", "BM_BareInsertAssets"}},
                                     {3.0, 3.0});
  text::pin_local_time_zone();
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  fixture();
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  delete g_fixture;
  return 0;
}
