#pragma once
// Shared by the report and window benchmarks: a console reporter that also prints the ratio of
// each "ours" benchmark to its bare twin (the medians of their repetitions), the run under a
// QApplication or a QCoreApplication, and the one fixture a program builds.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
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

// The one fixture of a benchmark program, built by its first use (main builds it before anything
// is timed) and freed only by release(), so that nothing outlives the application by accident.
template <class T>
class Shared {
 public:
  T& operator()() {
    if (!fixture_) fixture_ = new T;
    return *fixture_;
  }
  void release() {
    delete fixture_;
    fixture_ = nullptr;
  }

 private:
  T* fixture_ = nullptr;
};

// The registered benchmarks with the given reporter, `prepare` first and `finish` last, between
// benchmark's start and end.
inline void run_specified(int& argc, char** argv, benchmark::BenchmarkReporter* reporter,
                          const std::function<void()>& prepare,
                          const std::function<void()>& finish) {
  benchmark::Initialize(&argc, argv);
  if (prepare) prepare();
  if (reporter)
    benchmark::RunSpecifiedBenchmarks(reporter);
  else
    benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (finish) finish();
}

// Runs the registered benchmarks under a QApplication, on the offscreen platform unless another
// is named; `prepare` builds the fixtures before anything is timed, `finish` frees them while the
// application still runs.
inline int run_with_widgets(int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr,
                            const std::function<void()>& prepare = {},
                            const std::function<void()>& finish = {}) {
  text::pin_local_time_zone();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  run_specified(argc, argv, reporter, prepare, finish);
  return 0;
}

// The same without widgets, for the benchmarks of commands that show no window.
inline int run_console(int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr,
                       const std::function<void()>& prepare = {},
                       const std::function<void()>& finish = {}) {
  text::pin_local_time_zone();
  QCoreApplication app(argc, argv);
  run_specified(argc, argv, reporter, prepare, finish);
  return 0;
}

}  // namespace bench_util
