// Filling a report's records from a 100,000-row, 40-column query (every column bound, then
// sorted by a text column), against bare SQLite walking the same query and reading every column
// as it is stored (then sorting nothing); sorting the records by a date, against
// std::stable_sort over the bare values; and by a text, against std::stable_sort of the bare
// texts compared without regard to case.
#include <QDateTime>
#include <algorithm>

#include "db_bench_support.h"
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "platform/text/format.h"

namespace {

constexpr int kRows = 100000;
constexpr int kCols = db_bench::kWideColumns;
const char* kQuery = "select * from 大表";

db_bench::WideDatabase& data() {
  static db_bench::WideDatabase d(kRows, [](int r) { return (r * 7919) % kRows; });
  return d;
}

void BM_BoundColumnsWalk(benchmark::State& state) {
  sqlite3* h = db::internals(data().conn).handle();
  const QString query = QString::fromUtf8(kQuery);
  std::vector<int> columns(kCols);
  for (int c = 0; c < kCols; ++c) columns[size_t(c)] = c;
  for (auto _ : state) benchmark::DoNotOptimize(db_bench::bare_walk_columns(h, query, columns));
}
BENCHMARK(BM_BoundColumnsWalk)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_ReportGenerate(benchmark::State& state) {
  report::Report r;
  r.setConnection(&data().conn);
  r.recordSet()->query_sql = QString::fromUtf8(kQuery);
  r.recordSet()->sort_fields = QStringLiteral("c20");
  for (auto _ : state) {
    QString error;
    if (!r.generate(&error)) {
      state.SkipWithError(qPrintable(error));
      break;
    }
    if (r.recordSet()->recordCount() != kRows) state.SkipWithError("wrong row count");
  }
}
BENCHMARK(BM_ReportGenerate)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// Sorting the fetched records by a date column.
report::Report& sorted_report() {
  static report::Report r;
  static bool once = [] {
    r.setConnection(&data().conn);
    r.recordSet()->query_sql = QString::fromUtf8(kQuery);
    return r.generate();
  }();
  (void)once;
  return r;
}

void BM_SortOurs(benchmark::State& state) {
  report::Report& r = sorted_report();
  for (auto _ : state) {
    r.recordSet()->sortBy(QStringLiteral("id DESC"));  // back to a fixed order first
    r.recordSet()->sortBy(QStringLiteral("c30"));
  }
}
BENCHMARK(BM_SortOurs)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);

void BM_SortBare(benchmark::State& state) {
  report::Report& r = sorted_report();
  std::vector<qint64> ids(kRows), keys(kRows);
  const int fid = r.recordSet()->fieldIndex(QStringLiteral("id"));
  const int fdate = r.recordSet()->fieldIndex(QStringLiteral("c30"));
  for (int i = 0; i < kRows; ++i) {
    ids[i] = r.recordSet()->value(i, fid).toLongLong();
    keys[i] = r.recordSet()->value(i, fdate).toDateTime().toSecsSinceEpoch();
  }
  std::vector<int> order(kRows);
  for (auto _ : state) {
    for (int i = 0; i < kRows; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return ids[a] > ids[b]; });
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    benchmark::DoNotOptimize(order.data());
  }
}
BENCHMARK(BM_SortBare)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);

}  // namespace

// Sorting by a text column (every text distinct, all starting alike).
void BM_SortTextOurs(benchmark::State& state) {
  report::Report& r = sorted_report();
  for (auto _ : state) {
    r.recordSet()->sortBy(QStringLiteral("id DESC"));
    r.recordSet()->sortBy(QStringLiteral("c20"));
  }
}
BENCHMARK(BM_SortTextOurs)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);

void BM_SortTextBare(benchmark::State& state) {
  report::Report& r = sorted_report();
  std::vector<qint64> ids(kRows);
  std::vector<QString> texts(kRows);
  const int fid = r.recordSet()->fieldIndex(QStringLiteral("id"));
  const int ftext = r.recordSet()->fieldIndex(QStringLiteral("c20"));
  for (int i = 0; i < kRows; ++i) {
    ids[i] = r.recordSet()->value(i, fid).toLongLong();
    texts[i] = r.recordSet()->text(i, ftext);
  }
  std::vector<int> order(kRows);
  for (auto _ : state) {
    for (int i = 0; i < kRows; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return ids[a] > ids[b]; });
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return texts[a].compare(texts[b], Qt::CaseInsensitive) < 0;
    });
    benchmark::DoNotOptimize(order.data());
  }
}
BENCHMARK(BM_SortTextBare)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);

int main(int argc, char** argv) {
  text::pin_local_time_zone();
  return db_bench::run(argc, argv,
                       {{"generate/bound_columns_walk", "BM_ReportGenerate", "BM_BoundColumnsWalk"},
                        {"sort/bare_sort", "BM_SortOurs", "BM_SortBare"},
                        {"sort_text/bare_sort", "BM_SortTextOurs", "BM_SortTextBare"}});
}
