#pragma once
// Shared by the report and window benchmarks: a console reporter that also prints the ratio of
// each "ours" benchmark to its bare twin, and the run under a QApplication.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/format.h"

namespace bench_util {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // pairs: (ours, bare) benchmark names, goal: the ratio each should stay within.
  RatioReporter(std::vector<std::pair<std::string, std::string>> pairs, std::vector<double> goals)
      : pairs_(std::move(pairs)), goals_(std::move(goals)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred && r.run_type == Run::RT_Iteration)
        times_[r.run_name.function_name] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (size_t i = 0; i < pairs_.size(); ++i) {
      const auto& [ours, bare] = pairs_[i];
      if (!times_.count(ours) || !times_.count(bare) || times_[bare] <= 0) continue;
      const double ratio = times_[ours] / times_[bare];
      std::printf("RATIO %s / %s = %.2f (goal <= %.1f) %s\n", ours.c_str(), bare.c_str(), ratio,
                  goals_[i], ratio <= goals_[i] ? "ok" : "OVER");
    }
    std::fflush(stdout);
  }

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
  std::vector<double> goals_;
  std::map<std::string, double> times_;
};

// Runs the registered benchmarks under a QApplication, on the offscreen platform unless another
// is named; `prepare` builds the fixtures before anything is timed.
inline int run_with_widgets(int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr,
                            const std::function<void()>& prepare = {}) {
  text::pin_local_time_zone();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (prepare) prepare();
  if (reporter)
    benchmark::RunSpecifiedBenchmarks(reporter);
  else
    benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench_util
