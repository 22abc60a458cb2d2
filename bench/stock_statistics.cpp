// 开始统计 over every category: 5,000 items and 50,000 document lines into the filled grid,
// against bare SQLite running the item list and the one grouped aggregate of the same lines.
#include <QComboBox>
#include <QDateEdit>
#include <QHash>
#include <QTableWidget>

#include <cstdio>

#include "consumables/stock_statistics_window.h"
#include "core/app_state.h"
#include "platform/db/connection_private.h"
#include "platform/ui/form.h"
#include "program_register.h"
#include "report_bench_util.h"

namespace {

constexpr int kItems = 5000;
constexpr int kDocuments = 50;
constexpr int kLines = 1000;

// Members are destroyed in reverse order: the window goes before the session, and the session
// before the register file it opened.
struct Store {
  program_register::Register file;
  DatabaseSession session;
  std::unique_ptr<StockStatisticsWindow> window;

  // Fills the tables through the raw handle in one transaction, then reopens the file through a
  // DatabaseSession for the window. The first failing statement clears ok, which stops both loops,
  // skips the commit and ends the process.
  Store() {
    file.open();
    sqlite3* h = file.raw();
    bool ok = asset_fixture::exec(h, "begin");
    for (int i = 0; ok && i < kItems; ++i) {
      // Item 100 becomes 'P0100' with stock 3, as 100 % 97 = 3. The four-digit padding must match
      // the codes in the document lines below, or the two would not join.
      const QByteArray sql = QStringLiteral("insert into 商品 (编号, 名称, 分类, 规格, 单位, 库存, 均价) "
                                            "values ('P%1', '物品%1', '办公用品', '规格', '个', %2, 3.5)")
                                 .arg(i, 4, 10, QLatin1Char('0'))
                                 .arg(i % 97)
                                 .toUtf8();
      ok = asset_fixture::exec(h, sql.constData());
    }
    for (int d = 0; ok && d < kDocuments; ++d) {
      // Kinds cycle through 0 to 3 and months through 1 to 12: document 5 has kind 1 and falls in
      // June. Dates thus lie before, inside and after the period chosen below.
      const QByteArray header =
          QStringLiteral("insert into 进销主表 (单号, 类别, 日期) values ('D%1', %2, '2026-%3-15 00:00:00')")
              .arg(d)
              .arg(d % 4)
              .arg(1 + d % 12, 2, 10, QLatin1Char('0'))
              .toUtf8();
      ok = asset_fixture::exec(h, header.constData());
      // Taken before the lines are inserted, as each of them replaces the last row id.
      const qint64 id = sqlite3_last_insert_rowid(h);
      for (int l = 0; ok && l < kLines; ++l) {
        const QByteArray line = QStringLiteral("insert into 进销明细 (masterid, 编号, 品名, 数量, 单价) "
                                               "values (%1, 'P%2', '物品', %3, 2)")
                                    .arg(id)
                                    .arg((d * kLines + l) % kItems, 4, 10, QLatin1Char('0'))
                                    .arg(1 + l % 5)
                                    .toUtf8();
        ok = asset_fixture::exec(h, line.constData());
      }
    }
    ok = ok && asset_fixture::exec(h, "commit");
    if (!ok) std::exit(1);
    const QString path = file.path("data/gdzc.mdb");
    // The filling connection is closed before the session opens the same file.
    file.conn.close();
    if (!session.open(path, QString::fromLatin1(program_register::kPassword))) {
      std::fprintf(stderr, "open: %s\n", qPrintable(session.connection().lastError()));
      std::exit(1);
    }
    session.bind();
    window = std::make_unique<StockStatisticsWindow>();
    auto* combo = ui::control<QComboBox>(window.get(), StockStatisticsWindow::kCategoryCombo);
    // findText gives -1 for a missing entry, and setting that index would leave the combo with no
    // selection.
    combo->setCurrentIndex(combo->findText(QString::fromUtf8(StockStatisticsWindow::kAllCategories)));
    // The bare query repeats this start and the end date below as literals, so a change here must
    // be made there too.
    window->findChild<QDateEdit*>(QString::fromUtf8(StockStatisticsWindow::kStartDate))
        ->setDate(QDate(2026, 4, 1));
    window->findChild<QDateEdit*>(QString::fromUtf8(StockStatisticsWindow::kEndDate))
        ->setDate(QDate(2026, 8, 31));
  }
};

// Built at the first call and not as a global, because the window inside needs a running
// QApplication.
Store& store() {
  static Store s;
  return s;
}

void BM_StockStatisticsOurs(benchmark::State& state) {
  for (auto _ : state) {
    store().window->run_stock_summary();
    benchmark::DoNotOptimize(store().window->row_count());
  }
}
BENCHMARK(BM_StockStatisticsOurs)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Borrowed from the session, so both benchmarks read through the same connection.
void BM_StockStatisticsBare(benchmark::State& state) {
  sqlite3* h = db::ConnectionInternals(store().session.connection()).handle();
  const char* items = "SELECT 编号, 名称, 规格, 单位, 库存 FROM 商品 WHERE 分类 IS NOT NULL ORDER BY 编号";
  // Per item: kinds 0 and 2 inside the period, kinds 1 and 3 inside it, then the same two sums
  // after it. Dates are stored as year-first text, so comparing text orders them by time. Lines
  // before the start enter no sum and are dropped by the WHERE clause.
  const char* sums =
      "SELECT a.编号, "
      "sum(CASE WHEN b.类别 IN (0,2) AND b.日期 BETWEEN '2026-04-01 00:00:00' AND '2026-08-31 00:00:00' "
      "THEN a.数量 ELSE 0 END), "
      "sum(CASE WHEN b.类别 IN (1,3) AND b.日期 BETWEEN '2026-04-01 00:00:00' AND '2026-08-31 00:00:00' "
      "THEN a.数量 ELSE 0 END), "
      "sum(CASE WHEN b.类别 IN (0,2) AND b.日期 > '2026-08-31 00:00:00' THEN a.数量 ELSE 0 END), "
      "sum(CASE WHEN b.类别 IN (1,3) AND b.日期 > '2026-08-31 00:00:00' THEN a.数量 ELSE 0 END) "
      "FROM 进销明细 AS a JOIN 进销主表 AS b ON a.masterid=b.id WHERE b.日期 >= '2026-04-01 00:00:00' "
      "GROUP BY a.编号";
  for (auto _ : state) {
    QHash<QString, std::array<double, 4>> by_code;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sums, -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
      by_code.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                     {sqlite3_column_double(st, 1), sqlite3_column_double(st, 2),
                      sqlite3_column_double(st, 3), sqlite3_column_double(st, 4)});
    sqlite3_finalize(st);
    sqlite3_prepare_v2(h, items, -1, &st, nullptr);
    QStringList texts;
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < 4; ++c)
        texts << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
      // The code is the first of the four texts just appended, so this must come before the fifth.
      // An item without lines gets four zeros from value().
      const auto f = by_code.value(texts[texts.size() - 4]);
      // Works back from the current stock to the end of the period by adding what went out later
      // and taking off what came in. P1000 has stock 30, later outgoings of 2 and incomings of 1,
      // so it shows 31.
      texts << QString::number(sqlite3_column_double(st, 4) + f[3] - f[2]);
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(texts.size());
  }
}
BENCHMARK(BM_StockStatisticsBare)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  bench_util::RatioReporter reporter({{"BM_StockStatisticsOurs", "BM_StockStatisticsBare"}}, {1.5});
  return bench_util::run_with_widgets(argc, argv, &reporter, [] { store(); });
}
