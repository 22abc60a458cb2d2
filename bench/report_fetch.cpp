// Filling a report's records from a 100,000-row, 40-column query (every column bound, then
// sorted by a text column), against the data layer's own walk of the same query reading every
// field as text (its cheapest read of every kind); sorting the records by a date, against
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
constexpr int kCols = 40;  // 10 integer, 10 double, 10 text, 5 date, 5 yes/no
const char* kQuery = "select * from 大表";

struct Data {
  QTemporaryDir dir;
  db::Connection conn;
  QString path;
  Data() {
    path = db_bench::make_database(dir, conn);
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
        if (c < 10) {
          sqlite3_bind_int64(st, c, r * 7 + c);
        } else if (c < 20) {
          sqlite3_bind_double(st, c, r * 0.25 + c / 8.0);
        } else if (c < 30) {
          const QByteArray t =
              QStringLiteral("资产名称%1-%2").arg((r * 7919) % kRows).arg(c).toUtf8();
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
    db_bench::raw(h, "COMMIT");
    conn.schemaChanged();
  }
};

Data& data() {
  static Data d;
  return d;
}

void BM_RecordsetWalk(benchmark::State& state) {
  db::Recordset rs(&data().conn);
  for (auto _ : state) {
    rs.open(kQuery);
    qsizetype total = 0;
    const int n = rs.fieldCount();
    for (; !rs.eof(); rs.moveNext())
      for (int c = 0; c < n; ++c) total += rs.text(c).size();
    rs.close();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_RecordsetWalk)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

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
                       {{"generate/recordset_walk", "BM_ReportGenerate", "BM_RecordsetWalk"},
                        {"sort/bare_sort", "BM_SortOurs", "BM_SortBare"},
                        {"sort_text/bare_sort", "BM_SortTextOurs", "BM_SortTextBare"}});
}
