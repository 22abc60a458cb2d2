#pragma once

// Shared by the data-layer benchmarks: a scratch database and a reporter that prints, after
// the runs, the ratio of each of our benchmarks to its bare-SQLite twin.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/schema_cache.h"

namespace db_bench {

inline void raw(sqlite3* h, const char* sql) {
  char* msg = nullptr;
  if (sqlite3_exec(h, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
    std::fprintf(stderr, "sql failed: %s\n%s\n", msg ? msg : "", sql);
    std::exit(1);
  }
}

// A new database of ours in a temporary folder, open on `conn`.
inline QString make_database(QTemporaryDir& dir, db::Connection& conn,
                             const char* name = "bench.mdb") {
  const QString path = dir.filePath(name);
  QString error;
  if (!db::Connection::create(path, "bench", &error) || !conn.open(path, "bench")) {
    std::fprintf(stderr, "cannot make the database: %s %s\n", qPrintable(error),
                 qPrintable(conn.lastError()));
    std::exit(1);
  }
  return path;
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // (label, ours, bare): benchmark names as registered.
  explicit RatioReporter(std::vector<std::tuple<std::string, std::string, std::string>> pairs)
      : pairs_(std::move(pairs)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred) {
        std::string key = r.run_name.function_name;
        if (r.run_type == Run::RT_Aggregate) key += "_" + r.aggregate_name;
        times_[key] = r.GetAdjustedRealTime();
      }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    for (const auto& [label, ours, bare] : pairs_) {
      // With repetitions the medians are compared.
      auto pick = [&](const std::string& name) {
        auto it = times_.find(name + "_median");
        return it != times_.end() ? it : times_.find(name);
      };
      auto a = pick(ours), b = pick(bare);
      if (a == times_.end() || b == times_.end() || b->second <= 0) continue;
      std::printf("ratio %s = %.2f\n", label.c_str(), a->second / b->second);
    }
    std::fflush(stdout);
  }

 private:
  std::vector<std::tuple<std::string, std::string, std::string>> pairs_;
  std::map<std::string, double> times_;
};

inline int run(int argc, char** argv,
               std::vector<std::tuple<std::string, std::string, std::string>> pairs) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(std::move(pairs));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}

}  // namespace db_bench
