// The print preview on a 100,000-row asset list (a dozen columns, a page header and the page
// number in the footer): opening on page 1 in the print viewer and drawing it on the screen,
// against bare SQLite walking the same query and reading the dozen columns the list binds as
// text; then moving to the last page (every page laid out), shown with its pages per second.
#include <QApplication>
#include <QScrollArea>
#include <QTemporaryDir>

#include "db_bench_support.h"
#include "list_report.h"
#include "platform/db/recordset.h"
#include "platform/report/page_source.h"
#include "platform/report/report.h"
#include "platform/report_ui/print_viewer.h"
#include "report_bench_util.h"

namespace {

constexpr int kRows = 100000;
const char* kQuery = "select * from 大表";

db_bench::WideDatabase& data() {
  static db_bench::WideDatabase d(kRows, [](int r) { return (r * 7919) % kRows; });
  return d;
}

void make_list(report::Report& r) {
  bench_util::make_asset_list(r, &data().conn, kQuery, QStringLiteral("第[#PageNumber#]页"));
}

void BM_BoundColumnsWalk(benchmark::State& state) {
  bench_util::walk_list_columns(state, data().conn, kQuery);
}
BENCHMARK(BM_BoundColumnsWalk)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// Start the viewer and paint the page it shows, as the preview window opens.
bool open_viewer(report::PrintViewer& viewer, report::Report& r, benchmark::State& state) {
  viewer.setReport(&r);
  QString error;
  if (!viewer.start(&error)) {
    state.SkipWithError(qPrintable(error));
    return false;
  }
  viewer.scrollArea()->widget()->grab();
  return true;
}

void BM_PreviewOpens(benchmark::State& state) {
  report::Report r;
  make_list(r);
  report::PrintViewer viewer;
  viewer.resize(1280, 800);
  for (auto _ : state) {
    if (!open_viewer(viewer, r, state)) break;
    state.counters["pages laid out"] = viewer.pageSource()->pagesLaidOut();
    state.PauseTiming();
    viewer.stop();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PreviewOpens)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_PreviewLastPage(benchmark::State& state) {
  report::Report r;
  make_list(r);
  report::PrintViewer viewer;
  viewer.resize(1280, 800);
  int pages = 0;
  for (auto _ : state) {
    if (!open_viewer(viewer, r, state)) break;
    viewer.lastPage();
    viewer.scrollArea()->widget()->grab();
    pages = viewer.currentPage() + 1;
    state.PauseTiming();
    viewer.stop();
    state.ResumeTiming();
  }
  state.counters["pages"] = pages;
  state.counters["pages/s"] =
      benchmark::Counter(pages * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PreviewLastPage)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  bench_util::RatioReporter reporter({{"BM_PreviewOpens", "BM_BoundColumnsWalk"}}, {2.0});
  return bench_util::run_with_widgets(argc, argv, &reporter, [] { data(); });
}
