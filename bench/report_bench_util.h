#pragma once
// Shared by the report and window benchmarks: a console reporter that also prints the ratio of
// each "ours" benchmark to its bare twin (the medians of their repetitions), and the run under a
// QApplication.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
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
        times_[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (size_t i = 0; i < pairs_.size(); ++i) {
      const auto& [ours, bare] = pairs_[i];
      const double a = median(ours), b = median(bare);
      if (a <= 0 || b <= 0) continue;
      const double ratio = a / b;
      std::printf("RATIO %s / %s = %.2f (medians %.1f / %.1f; goal <= %.1f) %s\n", ours.c_str(),
                  bare.c_str(), ratio, a, b, goals_[i], ratio <= goals_[i] ? "ok" : "OVER");
    }
    std::fflush(stdout);
  }

  // The median time of a benchmark's repetitions (in its unit); 0 when it did not run.
  double median(const std::string& name) const {
    const auto it = times_.find(name);
    if (it == times_.end() || it->second.empty()) return 0;
    std::vector<double> t = it->second;
    std::sort(t.begin(), t.end());
    const size_t n = t.size();
    return n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
  }

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
  std::vector<double> goals_;
  std::map<std::string, std::vector<double>> times_;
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
