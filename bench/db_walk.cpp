// Opening and walking a 100,000-row, 40-column SELECT, every field read as text, against bare
// sqlite3_prepare/step/column_text producing the same QStrings.
#include "db_bench_support.h"
#include "platform/db/recordset.h"
#include "platform/text/format.h"

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 40;  // 10 integer, 10 double, 10 text, 5 date, 5 yes/no
const char* kQuery = "select * from 大表";

struct Data {
  QTemporaryDir dir;
  db::Connection conn;
  Data() {
    db_bench::make_database(dir, conn);
    QString ddl = "CREATE TABLE 大表 (id INTEGER PRIMARY KEY AUTOINCREMENT";
    for (int c = 1; c < kCols; ++c) {
      const char* type = c < 10   ? "INTEGER"
                         : c < 20 ? "DOUBLE"
                         : c < 30 ? "TEXT(50) COLLATE NOCASE"
                         : c < 35 ? "DATETEXT"
                                  : "YESNO_INT";
      ddl += QStringLiteral(", c%1 %2").arg(c).arg(type);
    }
    ddl += ")";
    sqlite3* h = conn.handle();
    db_bench::raw(h, ddl.toUtf8().constData());
    db_bench::raw(h, "BEGIN");
    QString ins = "INSERT INTO 大表 VALUES (NULL";
    for (int c = 1; c < kCols; ++c) ins += ",?";
    ins += ")";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, ins.toUtf8().constData(), -1, &st, nullptr);
    for (int r = 0; r < kRows; ++r) {
      for (int c = 1; c < kCols; ++c) {
        if (c < 10)
          sqlite3_bind_int64(st, c, r * 7 + c);
        else if (c < 20)
          sqlite3_bind_double(st, c, r * 0.25 + c / 8.0);
        else if (c < 30) {
          const QByteArray t = QStringLiteral("资产名称%1-%2").arg(r).arg(c).toUtf8();
          sqlite3_bind_text(st, c, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        } else if (c < 35) {
          const QByteArray t = QStringLiteral("20%1-%2-%3 00:00:00")
                                   .arg(10 + r % 15)
                                   .arg(1 + r % 12, 2, 10, QLatin1Char('0'))
                                   .arg(1 + r % 28, 2, 10, QLatin1Char('0'))
                                   .toUtf8();
          sqlite3_bind_text(st, c, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        } else
          sqlite3_bind_int(st, c, (r + c) % 2 ? -1 : 0);
      }
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    db_bench::raw(h, "COMMIT");
    conn.schemaChanged();
  }
};

Data& data() {
  static Data d;
  return d;
}

void BM_WalkBare(benchmark::State& state) {
  sqlite3* h = data().conn.handle();
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT * FROM 大表", -1, &st, nullptr);
    qsizetype total = 0;
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < kCols; ++c) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        const QString s = QString::fromUtf8(p, sqlite3_column_bytes(st, c));
        total += s.size();
      }
      ++rows;
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(total);
    if (rows != kRows) state.SkipWithError("wrong row count");
  }
}
BENCHMARK(BM_WalkBare)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WalkOurs(benchmark::State& state) {
  db::Recordset rs(&data().conn);
  for (auto _ : state) {
    if (!rs.open(kQuery)) {
      state.SkipWithError(qPrintable(rs.lastError()));
      break;
    }
    qsizetype total = 0;
    const int n = rs.fieldCount();
    for (; !rs.eof(); rs.moveNext())
      for (int c = 0; c < n; ++c) total += rs.text(c).size();
    if (rs.recordCount() != kRows || n != kCols) state.SkipWithError("wrong shape");
    rs.close();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_WalkOurs)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same walk reading each field by name, as most of the program does.
void BM_WalkOursByName(benchmark::State& state) {
  db::Recordset rs(&data().conn);
  QStringList names;
  for (int c = 0; c < kCols; ++c)
    names << (c ? QStringLiteral("c%1").arg(c) : QStringLiteral("id"));
  for (auto _ : state) {
    rs.open(kQuery);
    qsizetype total = 0;
    for (; !rs.eof(); rs.moveNext())
      for (const QString& name : names) total += rs.text(name).size();
    rs.close();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_WalkOursByName)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  text::pin_local_time_zone();
  return db_bench::run(argc, argv,
                       {{"walk", "BM_WalkOurs", "BM_WalkBare"},
                        {"walk_by_name", "BM_WalkOursByName", "BM_WalkBare"}});
}
