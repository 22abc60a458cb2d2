// Deleting 1,000 ticked assets with all their rows, and auditing all 100,000 assets, on a
// register with history rows, against bare SQLite running the same statements in one
// transaction. The list's reload after each command is not measured.

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "asset_fixture.h"
#include "core/app_state.h"
#include "core/initial_database.h"
#include "core/schema_upgrade.h"
#include "platform/db/connection.h"
#include "platform/db/connection_private.h"
#include "platform/text/ini.h"
#include "platform/ui/run_directory.h"
#include "register/asset_deletion.h"
#include "report_bench_util.h"

namespace {

constexpr int kRows = 100000;
constexpr int kDeleted = 1000;
const char kPassword[] = "Bench#2026x";

// A loan, a repair, a transfer, a depreciation row, a configuration value and an attached item
// for every asset; a photo file row for every tenth.
const char* const kHistory[] = {
    "insert into 资产借出 (资产编号,资产名称,借出日期,借用数量,是否归还) select 资产编号,资产名称,"
    "登记日期,1,0 from 固定资产",
    "insert into 资产维修 (资产编号,资产名称,修理日期,修理费用) select 资产编号,资产名称,登记日期,"
    "120.5 from 固定资产",
    "insert into 资产调拨 (资产编号,资产名称,调拨日期,调出部门,调入部门) select 资产编号,资产名称,"
    "登记日期,使用部门,使用部门 from 固定资产",
    "insert into 折旧 (资产编号,本月折旧) select 资产编号,12.5 from 固定资产",
    "insert into 资产配置 (zcbh,pzid,pztext) select 资产编号,1,'i5' from 固定资产",
    "insert into 附属设备 (zcid,名称,数量,单价,金额) select ID,'显示器',1,800,800 from 固定资产",
    "insert into 图片文件 (资产编号,文件名) select 资产编号,资产编号 || '.jpg' from 固定资产 where "
    "ID % 10 = 0",
};

struct Fixture {
  QTemporaryDir dir;
  db::Connection conn;
  std::vector<QString> numbers;
  int next_set = 0;

  Fixture() {
    ui::set_run_directory(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    QDir(dir.path()).mkpath(QStringLiteral("资产照片"));
    const QString path = QDir(dir.path()).filePath(QStringLiteral("data/gdzc.mdb"));
    QString error;
    if (!create_initial_database(path, QString::fromLatin1(kPassword), QStringLiteral("8888"),
                                 &error) ||
        !conn.open(path, QString::fromLatin1(kPassword))) {
      std::fprintf(stderr, "database: %s %s\n", qPrintable(error), qPrintable(conn.lastError()));
      std::exit(1);
    }
    upgrade_database_schema(conn);
    create_missing_tables(conn);
    // The photo file table comes with the photo storage upgrade.
    conn.execute(QStringLiteral(
        "Create Table [图片文件] ([ID] integer identity(1,1),[资产编号] Text(255),[文件名] Text(255))"));
    ensure_query_indexes(conn);
    sqlite3* h = raw();
    bool ok = asset_fixture::fill_register(h, kRows) && asset_fixture::exec(h, "begin");
    for (const char* sql : kHistory) ok = ok && asset_fixture::exec(h, sql);
    ok = ok && asset_fixture::exec(h, "commit");
    if (!ok) std::exit(1);
    for (int r = 1; r <= kRows; ++r) numbers.push_back(QStringLiteral("ZC%1").arg(r, 6, 10, QLatin1Char('0')));
  }
  sqlite3* raw() { return db::ConnectionInternals(conn).handle(); }
  // The next 1,000 assets not deleted yet, spread over the register as ticks would be.
  QStringList next_ticked() {
    QStringList out;
    const int set = next_set++;
    for (int i = set; i < kRows && out.size() < kDeleted; i += kRows / kDeleted)
      out << numbers[size_t(i)];
    return out;
  }
};

Fixture* g_fixture = nullptr;

Fixture& fixture() {
  if (!g_fixture) g_fixture = new Fixture;
  return *g_fixture;
}

void BM_DeleteTicked(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    state.PauseTiming();
    const QStringList ticked = f.next_ticked();
    state.ResumeTiming();
    QString error;
    if (!delete_asset_rows(f.conn, ticked, &error)) state.SkipWithError(qPrintable(error));
  }
}

struct Statement {
  sqlite3_stmt* st = nullptr;
  Statement(sqlite3* h, const std::string& sql) {
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(h));
      std::exit(1);
    }
  }
  ~Statement() { sqlite3_finalize(st); }
  // Binds the number as ?1 and runs the statement to its end; the rows' first column as text.
  int run(const QByteArray& number, std::vector<std::string>* texts = nullptr) {
    sqlite3_bind_text(st, 1, number.constData(), int(number.size()), SQLITE_STATIC);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
      if (texts) texts->emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_reset(st);
    return rc;
  }
};

void BM_BareDeleteTicked(benchmark::State& state) {
  Fixture& f = fixture();
  sqlite3* h = f.raw();
  std::vector<std::unique_ptr<Statement>> deletes;
  Statement photos(h, "select 文件名 from 图片文件 where 资产编号=?1");
  for (const char* sql :
       {"delete from 附属设备 where zcid in (select ID from 固定资产 where 资产编号=?1)",
        "delete from 固定资产 where 资产编号=?1", "delete from 资产借出 where 资产编号=?1",
        "delete from 资产维修 where 资产编号=?1", "delete from 资产调拨 where 资产编号=?1",
        "delete from 折旧 where 资产编号=?1", "delete from 照片 where 资产编号=?1",
        "delete from 图片文件 where 资产编号=?1", "delete from 自定数据 where 资产编号=?1",
        "delete from 资产配置 where zcbh=?1"})
    deletes.push_back(std::make_unique<Statement>(h, sql));
  for (auto _ : state) {
    state.PauseTiming();
    const QStringList ticked = f.next_ticked();
    state.ResumeTiming();
    std::vector<std::string> files;
    asset_fixture::exec(h, "begin");
    for (const QString& n : ticked) {
      const QByteArray number = n.toUtf8();
      photos.run(number, &files);
      for (auto& d : deletes)
        if (d->run(number) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(h));
    }
    asset_fixture::exec(h, "commit");
    benchmark::DoNotOptimize(files.size());
  }
}

QStringList all_numbers(Fixture& f) {
  QStringList out;
  for (const QString& n : f.numbers) out << n;
  return out;
}

void BM_AuditAll(benchmark::State& state) {
  Fixture& f = fixture();
  const QStringList numbers = all_numbers(f);
  const QDate today = QDate::currentDate();
  for (auto _ : state) {
    QString error;
    if (!set_assets_audited(f.conn, numbers, true, QStringLiteral("管理员"), today, &error))
      state.SkipWithError(qPrintable(error));
  }
}

void BM_BareAuditAll(benchmark::State& state) {
  Fixture& f = fixture();
  const QStringList numbers = all_numbers(f);
  sqlite3* h = f.raw();
  Statement update(h,
                   "update 固定资产 set 审核=-1,审核人='管理员',审核日期='" +
                       QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString() +
                       " 00:00:00' where 资产编号=?1");
  for (auto _ : state) {
    asset_fixture::exec(h, "begin");
    for (const QString& n : numbers)
      if (update.run(n.toUtf8()) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(h));
    asset_fixture::exec(h, "commit");
  }
}

BENCHMARK(BM_DeleteTicked)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareDeleteTicked)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AuditAll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareAuditAll)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  bench_util::RatioReporter reporter(
      {{"BM_DeleteTicked", "BM_BareDeleteTicked"}, {"BM_AuditAll", "BM_BareAuditAll"}},
      {2.0, 2.0});
  text::pin_local_time_zone();
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  fixture();
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  delete g_fixture;
  return 0;
}
