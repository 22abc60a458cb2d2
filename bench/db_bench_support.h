#pragma once

// Shared by the data-layer benchmarks: a scratch database, a wide table to walk, and a reporter
// that prints, after the runs, the ratio of each of our benchmarks to its bare-SQLite twin.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/connection_private.h"
#include "platform/db/recordset.h"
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

// The texts of the current row's first `cols` columns as bare SQLite gives them, turned into
// QStrings as the data layer does; returns their total length.
inline qsizetype row_text_size(sqlite3_stmt* st, int cols) {
  qsizetype total = 0;
  for (int c = 0; c < cols; ++c)
    total += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                               sqlite3_column_bytes(st, c))
                 .size();
  return total;
}

// A wide table 大表 of `rows` rows and kWideColumns columns: the key, then 10 integer, 10 double,
// 10 text, 5 date and 5 yes/no columns named c1, c2, ... Text column c of row r holds
// "资产名称<text_key(r)>-<c>".
constexpr int kWideColumns = 40;

inline void fill_wide_table(db::Connection& conn, int rows, int (*text_key)(int row)) {
  QString ddl = "CREATE TABLE 大表 (id INTEGER PRIMARY KEY AUTOINCREMENT";
  for (int c = 1; c < kWideColumns; ++c) {
    const char* type = c < 10   ? "INTEGER"
                       : c < 20 ? "DOUBLE"
                       : c < 30 ? "TEXT(50) COLLATE NOCASE"
                       : c < 35 ? "DATETEXT"
                                : "YESNO_INT";
    ddl += QStringLiteral(", c%1 %2").arg(c).arg(type);
  }
  ddl += ")";
  sqlite3* h = db::internals(conn).handle();
  raw(h, ddl.toUtf8().constData());
  raw(h, "BEGIN");
  QString ins = "INSERT INTO 大表 VALUES (NULL";
  for (int c = 1; c < kWideColumns; ++c) ins += ",?";
  ins += ")";
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, ins.toUtf8().constData(), -1, &st, nullptr);
  for (int r = 0; r < rows; ++r) {
    for (int c = 1; c < kWideColumns; ++c) {
      if (c < 10) {
        sqlite3_bind_int64(st, c, r * 7 + c);
      } else if (c < 20) {
        sqlite3_bind_double(st, c, r * 0.25 + c / 8.0);
      } else if (c < 30) {
        const QByteArray t = QStringLiteral("资产名称%1-%2").arg(text_key(r)).arg(c).toUtf8();
        sqlite3_bind_text(st, c, t.constData(), int(t.size()), SQLITE_TRANSIENT);
      } else if (c < 35) {
        const QByteArray t = QStringLiteral("20%1-%2-%3 00:00:00")
                                 .arg(10 + r % 15)
                                 .arg(1 + r % 12, 2, 10, QLatin1Char('0'))
                                 .arg(1 + r % 28, 2, 10, QLatin1Char('0'))
                                 .toUtf8();
        sqlite3_bind_text(st, c, t.constData(), int(t.size()), SQLITE_TRANSIENT);
      } else {
        sqlite3_bind_int(st, c, (r + c) % 2 ? -1 : 0);
      }
    }
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  raw(h, "COMMIT");
  db::internals(conn).schemaChanged();
}

// Opens `query` on `rs`, reads every field of every row as text through the data layer and
// closes it; returns the total length read, the work every "walk" baseline measures.
inline qsizetype walk_as_text(db::Recordset& rs, const QString& query) {
  rs.open(query);
  qsizetype total = 0;
  const int n = rs.fieldCount();
  for (; !rs.eof(); rs.moveNext())
    for (int c = 0; c < n; ++c) total += rs.text(c).size();
  rs.close();
  return total;
}

// The result columns of `sqlite_sql` that the fields `names` read, found as the report binds a
// field: the column of that name, else the first one qualified by an alias ("a.资产编号").
inline std::vector<int> columns_named(sqlite3* h, const QString& sqlite_sql,
                                      const QStringList& names) {
  sqlite3_stmt* st = nullptr;
  std::vector<int> out;
  if (sqlite3_prepare_v2(h, sqlite_sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "prepare failed: %s\n", sqlite3_errmsg(h));
    std::exit(1);
  }
  QStringList columns;
  for (int c = 0; c < sqlite3_column_count(st); ++c)
    columns << QString::fromUtf8(sqlite3_column_name(st, c));
  sqlite3_finalize(st);
  for (const QString& name : names) {
    int found = -1;
    for (int c = 0; c < columns.size() && found < 0; ++c)
      if (columns[c].compare(name, Qt::CaseInsensitive) == 0) found = c;
    for (int c = 0; c < columns.size() && found < 0; ++c)
      if (columns[c].section(u'.', -1).compare(name, Qt::CaseInsensitive) == 0) found = c;
    if (found >= 0) out.push_back(found);
  }
  return out;
}

// Bare SQLite stepping `sqlite_sql` and reading only the given columns of each row, each as it
// is stored: numbers as numbers, texts (dates among them) turned into QStrings, as Qt shows
// them. The least that holding those columns of every row takes. Returns a checksum.
inline qsizetype bare_walk_columns(sqlite3* h, const QString& sqlite_sql,
                                   const std::vector<int>& columns, int* rows = nullptr) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, sqlite_sql.toUtf8().constData(), -1, &st, nullptr);
  qsizetype total = 0;
  int n = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (const int c : columns) {
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER:
          total += qsizetype(sqlite3_column_int64(st, c) & 1);
          break;
        case SQLITE_FLOAT:
          total += sqlite3_column_double(st, c) > 0;
          break;
        case SQLITE_NULL:
          break;
        default:
          total += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                     sqlite3_column_bytes(st, c))
                       .size();
      }
    }
    ++n;
  }
  sqlite3_finalize(st);
  if (rows) *rows = n;
  return total;
}

// A database of its own holding the wide table, made once per program for its benchmarks.
struct WideDatabase {
  QTemporaryDir dir;
  db::Connection conn;
  WideDatabase(int rows, int (*text_key)(int row)) {
    make_database(dir, conn);
    fill_wide_table(conn, rows, text_key);
  }
};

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
