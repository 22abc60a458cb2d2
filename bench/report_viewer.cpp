// Showing 100,000 assets in the display viewer (query run, rows bound, first screen painted)
// against bare SQLite walking the same query and reading every column the viewer binds (all of
// them here) as it is stored.

#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

#include "platform/db/connection.h"
#include "platform/db/connection_private.h"
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "platform/report_ui/viewer.h"
#include "db_bench_support.h"
#include "platform/text/format.h"
#include "report_bench_util.h"

namespace {

// Times the display viewer from starting a 100,000-row query to painting its first screen, next to
// bare SQLite reading the same columns and next to report generation alone. A temporary database
// is created once, its table through the db layer and its rows through the raw SQLite handle, and
// all three benchmarks share it. The column names read back from that table decide both what the
// grid binds and what the bare walk reads. The callback in main asks for the database so that it
// can be built ahead of the benchmarks.
constexpr int kRows = 100000;
const char* const kQuery = "select * from 固定资产 order by 资产编号";

// Member order matters: conn is declared after dir, so it is destroyed first, before the directory
// holding its file is removed.
struct Db {
  QTemporaryDir dir;
  db::Connection conn;
  QStringList columns;

  Db() {
    const QString path = dir.filePath(QStringLiteral("gdzc.mdb"));
    QString error;
    if (!db::Connection::create(path, QStringLiteral("pw"), &error) ||
        !conn.open(path, QStringLiteral("pw"))) {
      // Creating reports its failure through error and opening through the connection, so both
      // texts are joined.
      std::fprintf(stderr, "cannot create the database: %s\n",
                   qPrintable(error + conn.lastError()));
      std::exit(1);
    }
    // The register's shape: texts, money, numbers and dates, 30 columns.
    const char* ddl =
        "create table 固定资产 (ID integer identity(1,1) primary key, 资产编号 Text(30), "
        "登记日期 datetime, 登记人员 Text(20), 资产类别 Text(50), 资产名称 Text(50), "
        "规格型号 Text(50), 生产厂家 Text(50), 出厂日期 datetime, 资产数量 integer, "
        "资产单价 money, 资产总价 money, 使用部门 Text(100), 存放地点 Text(100), 使用人 Text(20), "
        "使用情况 Text(20), 资产来源 Text(20), 入帐日期 datetime, 预计使用年限 integer, "
        "净残值率 single, 清理日期 datetime, 清理方式 Text(20), 清理标志 bit, 计量单位 Text(10), "
        "备注 Memo, 审核 bit, 审核日期 datetime, 审核人 Text(20), 条码 Text(30), 附注 Text(50))";
    if (!conn.execute(QString::fromUtf8(ddl))) {
      std::fprintf(stderr, "ddl: %s\n", qPrintable(conn.lastError()));
      std::exit(1);
    }
    // Bulk rows straight through SQLite: this is set-up, not what is measured.
    sqlite3* h = db::internals(conn).handle();
    // One transaction round all the inserts; otherwise SQLite would commit each of the 100,000
    // rows on its own.
    sqlite3_exec(h, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    // Names 29 of the 30 columns; ID is left out because it is an identity column and numbers
    // itself.
    sqlite3_prepare_v2(
        h,
        "insert into 固定资产 (资产编号,登记日期,登记人员,资产类别,资产名称,规格型号,"
        "生产厂家,出厂日期,资产数量,资产单价,资产总价,使用部门,存放地点,使用人,"
        "使用情况,资产来源,入帐日期,预计使用年限,净残值率,清理日期,清理方式,清理标志,"
        "计量单位,备注,审核,审核日期,审核人,条码,附注) values (?,?,?,?,?,?,?,?,?,?,?,?,"
        "?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
        -1, &st, nullptr);
    for (int r = 0; r < kRows; ++r) {
      char no[32], date[32], date2[32];
      // Zero padding makes text order equal number order (ZC000009 before ZC000010), so the
      // query's sort returns the rows as inserted.
      std::snprintf(no, sizeof no, "ZC%06d", r);
      // Years run from 2010 to 2024, and days stop at 28 so that every month is valid: row 13
      // gives 2023-02-14. The second date stays within 2005-2009, earlier than any of these.
      std::snprintf(date, sizeof date, "20%02d-%02d-%02d 00:00:00", 10 + r % 15, 1 + r % 12,
                    1 + r % 28);
      std::snprintf(date2, sizeof date2, "20%02d-%02d-%02d 00:00:00", 5 + r % 5, 1 + r % 12,
                    1 + r % 28);
      // SQLite parameters count from 1, and every bind below advances i. The binds must therefore
      // follow the insert's column list exactly; one added or dropped shifts all later values.
      int i = 1;
      // SQLITE_TRANSIENT makes SQLite take its own copy, needed because the date and number
      // buffers are local to each pass.
      auto text = [&](const char* s) { sqlite3_bind_text(st, i++, s, -1, SQLITE_TRANSIENT); };
      text(no);
      text(date);
      text("管理员");
      text("001 办公设备");
      text("计算机");
      text("X-200");
      text("某某电子厂");
      text(date2);
      sqlite3_bind_int(st, i++, 1 + r % 3);
      sqlite3_bind_double(st, i++, 1234.5 + r % 100);
      // Unit price times quantity, as bound just above: row 101 has 1235.5 x 3 = 3706.5.
      sqlite3_bind_double(st, i++, (1234.5 + r % 100) * (1 + r % 3));
      text("总部\\财务部");
      text("三楼");
      text("张三");
      text("正常使用");
      text("购入");
      text(date);
      sqlite3_bind_int(st, i++, 5);
      sqlite3_bind_double(st, i++, 0.05);
      sqlite3_bind_null(st, i++);
      text("");
      sqlite3_bind_int(st, i++, 0);
      text("台");
      text("备注文字");
      sqlite3_bind_int(st, i++, -1);
      text(date);
      text("李四");
      text(no);
      text("");
      sqlite3_step(st);
      // A stepped statement must be reset before it accepts new bindings for the next row.
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
    db::Recordset rs(&conn);
    // The condition matches no row, but the open recordset still knows its fields, so this
    // collects all 30 names in table order.
    rs.open(QString::fromUtf8("select * from 固定资产 where 1=0"));
    for (int c = 0; c < rs.fieldCount(); ++c) columns << rs.fieldName(c);
  }
};

Db& database() {
  static Db d;
  return d;
}

void BM_BoundColumnsWalk(benchmark::State& state) {
  Db& d = database();
  sqlite3* h = db::internals(d.conn).handle();
  // The bare walk bypasses the db layer, so it needs the SQL that layer would hand to SQLite, not
  // the query as written.
  const QString query = db::internals(d.conn).translation(QString::fromUtf8(kQuery))->statements.front();
  const std::vector<int> columns = db_bench::columns_named(h, query, d.columns);
  // Guards the baseline: with a column missing, it would read less than the viewer binds.
  if (columns.size() != size_t(d.columns.size())) state.SkipWithError("a column is not found");
  for (auto _ : state) {
    int rows = 0;
    benchmark::DoNotOptimize(db_bench::bare_walk_columns(h, query, columns, &rows));
    if (rows != kRows) state.SkipWithError("wrong row count");
  }
}

void BM_ViewerShow(benchmark::State& state) {
  Db& d = database();
  report::Report r;
  report::DetailGrid* g = r.ensureGrid();
  for (const QString& c : d.columns) g->addColumn(c, c, c, 2.5);
  // As the main list sets it up.
  g->column_line_color = g->row_line_color = QColor(192, 192, 192);
  g->content_row_height = 0.5;
  g->frozen_columns = 1;
  r.setConnection(&d.conn);
  r.recordSet()->query_sql = QString::fromUtf8(kQuery);
  // Declared after the report it points to, so it is destroyed before it.
  report::DisplayViewer viewer;
  viewer.resize(1280, 800);
  viewer.setReport(&r);
  QImage screen(viewer.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    // Ends the previous run, so that every pass starts the viewer afresh.
    viewer.stop();
    QString error;
    if (!viewer.start(&error)) state.SkipWithError(qPrintable(error));
    // Paints into the image at once, without a visible window or the event loop, so the drawing
    // falls inside the timed pass.
    viewer.render(&screen);
    if (viewer.rowCount() != kRows) state.SkipWithError("wrong row count");
  }
}

// The report's part alone (query run and rows bound, nothing shown), to tell the engine's share
// from the viewer's.
void BM_GenerateOnly(benchmark::State& state) {
  Db& d = database();
  // Same columns and query as the viewer benchmark, but no viewer and no line or row settings.
  report::Report r;
  report::DetailGrid* g = r.ensureGrid();
  for (const QString& c : d.columns) g->addColumn(c, c, c, 2.5);
  r.setConnection(&d.conn);
  r.recordSet()->query_sql = QString::fromUtf8(kQuery);
  for (auto _ : state) {
    QString error;
    if (!r.generate(&error)) state.SkipWithError(qPrintable(error));
  }
}

// Five repetitions of a single pass: the function is entered anew each time, so the report and
// viewer are rebuilt outside the timed loop.
BENCHMARK(BM_BoundColumnsWalk)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_ViewerShow)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_GenerateOnly)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  // The viewer is set against two baselines, the bare column walk and generation alone, with 1.5
  // given for each.
  bench_util::RatioReporter reporter(
      {{"BM_ViewerShow", "BM_BoundColumnsWalk"}, {"BM_ViewerShow", "BM_GenerateOnly"}}, {1.5, 1.5});
  return bench_util::run_with_widgets(argc, argv, &reporter, [] { database(); });
}
