#pragma once
// Shared by the report benchmarks: a console reporter that also prints the ratio of each
// "ours" benchmark to its bare twin.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

}  // namespace bench_util
