// The stocktake's two computations against a register of 100,000 assets with 100,000 counted
// lines: the terminal analysis of zc_total.dat and the comparison of a .csv result file, each
// from the file on disk to the grid's rows, against the bare SQLite work of the same size: the
// file read and split, its lines loaded into a table and joined with 固定资产, every value read.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFile>
#include <QString>

#include <cstdio>
#include <memory>

#include "movements/stocktake_analysis.h"
#include "movements/stocktake_grid_model.h"
#include "movements/terminal_exchange.h"
#include "platform/text/gbk.h"
#include "program_register.h"
#include "report_bench_util.h"

namespace {

constexpr int kAssets = 100000;

struct Fixture {
  program_register::Register reg;
  QString count_file;
  QString csv_file;
};

// Null until prepare() has run; the benchmarks use it unchecked.
Fixture* fixture = nullptr;

// Writes both input files from one walk over the register, so the two comparisons get the same
// codes and counts.
void prepare() {
  fixture = new Fixture;
  fixture->reg.open();
  if (!fixture->reg.fill(kAssets, {})) std::exit(1);
  // Every asset counted once, in another order than the register's; a few unknown codes.
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(fixture->reg.raw(),
                     "select 资产编号,资产名称,规格型号,存放地点,资产数量 from 固定资产 "
                     "order by 资产编号 desc",
                     -1, &st, nullptr);
  std::vector<CountLine> lines;
  QString csv = QStringLiteral("资产编号,资产名称,规格型号,存放地点,帐面数量,盘点数量\r\n");
  int n = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    // A NULL column comes back as a null pointer, which fromUtf8 turns into an empty string.
    auto text = [st](int c) {
      return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
    };
    // Rows 0, 1000, 2000 and so on get a code such as 未知1000 in place of their own, so those
    // assets stay uncounted.
    const QString code = n % 1000 == 0 ? QStringLiteral("未知%1").arg(n) : text(0);
    // Every seventh count is blank; the others run through 1 to 3, so row 1 gets 2, row 2 gets 3
    // and row 3 gets 1.
    const QString count = n % 7 == 0 ? QString() : QString::number(1 + n % 3);
    lines.push_back({code, count});
    // Fields are joined without quoting, which works only while no name, model or place contains a
    // comma. The count must stay last, where bare_join looks for it.
    csv += QStringList{code, text(1), text(2), text(3), text(4), count}.join(u',') +
           QStringLiteral("\r\n");
    ++n;
  }
  sqlite3_finalize(st);
  fixture->count_file = fixture->reg.path("zc_total.dat");
  fixture->csv_file = fixture->reg.path("result.csv");
  QString error;
  // The .csv is written as UTF-8, while the terminal file is read back as GBK; the bare readers
  // decode each accordingly.
  if (!write_exchange_file(fixture->count_file, count_lines_bytes(lines), &error) ||
      !write_exchange_file(fixture->csv_file, csv.toUtf8(), &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    std::exit(1);
  }
  std::printf("%d counted lines against %d assets\n", n, kAssets);
}

void BM_TerminalAnalysis(benchmark::State& state) {
  // One model serves all iterations, and each hands it a fresh set of rows. The headings are
  // blank, but their number gives the model its columns.
  TextGridModel model(QStringList(stocktake_column::kCount, QString()));
  for (auto _ : state) {
    QString text;
    text::read_gbk_file(fixture->count_file, &text);
    const std::vector<CountLine> lines = parse_count_lines(text);
    BookRegister everything;
    // The register is read again in every iteration, so the database read is part of the measured
    // time.
    everything.read(&fixture->reg.conn, false);
    std::vector<QStringList> rows;
    rows.reserve(lines.size());
    for (const CountLine& line : lines) rows.push_back(analysis_row(line, everything));
    model.set_rows(std::move(rows));
    benchmark::DoNotOptimize(model.rowCount());
  }
}

void BM_CsvComparison(benchmark::State& state) {
  TextGridModel model(QStringList(stocktake_column::kCount, QString()));
  for (auto _ : state) {
    StocktakeSheet sheet;
    int skipped = 0;
    QString error;
    load_stocktake_csv_rows(fixture->csv_file, &sheet, &skipped, &error);
    // Each count carries a source_row that indexes back into sheet, so the sheet must stay alive
    // and unchanged until the rows are built.
    const std::vector<SheetCount> counts = sheet_counts(sheet, 0, &skipped);
    BookRegister active;
    // Passes true where the terminal analysis passes false; the bare counterpart of this one adds
    // a condition on 清理标志.
    active.read(&fixture->reg.conn, true);
    std::vector<QStringList> rows;
    rows.reserve(counts.size());
    for (const SheetCount& c : counts)
      rows.push_back(comparison_row(c.code, c.counted, sheet[size_t(c.source_row)], active));
    model.set_rows(std::move(rows));
    benchmark::DoNotOptimize(model.rowCount());
  }
}

// The file's lines into a table, joined with the register, every value read as text.
qsizetype bare_join(const QStringList& lines, int fields, const char* condition) {
  // fields is the number of columns a line must have, with the code first and the count last: 2
  // for the terminal file, 6 for the .csv.
  sqlite3* h = fixture->reg.raw();
  // n is SQLite's row id, assigned in insertion order, so sorting by it restores the order of the
  // file.
  sqlite3_exec(h, "create temp table counted (n integer primary key, code text, qty text)", nullptr,
               nullptr, nullptr);
  sqlite3_exec(h, "begin", nullptr, nullptr, nullptr);
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(h, "insert into counted (code, qty) values (?, ?)", -1, &ins, nullptr);
  for (const QString& line : lines) {
    // Splitting leaves an empty piece after the final line break, which is no counted line; lines
    // with too few fields are passed over as well.
    if (line.isEmpty()) continue;
    const QStringList parts = line.split(u',');
    if (parts.size() < fields) continue;
    const QByteArray code = parts[0].toUtf8(), qty = parts[fields - 1].toUtf8();
    sqlite3_bind_text(ins, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(ins, 2, qty.constData(), int(qty.size()), SQLITE_TRANSIENT);
    sqlite3_step(ins);
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
  // The condition lands in the ON clause of the left join, not in a WHERE. A counted line whose
  // asset is missing or excluded therefore still yields a row, with NULLs for the asset's columns.
  const std::string sql =
      std::string(
          "select c.code, c.qty, a.资产名称, a.规格型号, a.存放地点, a.资产数量, a.使用部门 "
          "from counted c left join 固定资产 a on a.资产编号 = c.code") +
      condition + " order by c.n";
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
  // Summing the lengths uses every decoded value, so none of the reads can be optimised away.
  qsizetype total = 0;
  while (sqlite3_step(st) == SQLITE_ROW)
    for (int c = 0; c < 7; ++c)
      total += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                 sqlite3_column_bytes(st, c))
                   .size();
  sqlite3_finalize(st);
  // Dropped at the end because the next call creates the table again on the same connection.
  sqlite3_exec(h, "drop table counted", nullptr, nullptr, nullptr);
  return total;
}

// A file that cannot be opened gives an empty array, which bare_join later sees as no lines.
QByteArray file_bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void BM_BareCountJoin(benchmark::State& state) {
  for (auto _ : state) {
    const QStringList lines =
        text::gbk_to_qstring(file_bytes(fixture->count_file)).split(QStringLiteral("\r\n"));
    benchmark::DoNotOptimize(bare_join(lines, 2, ""));
  }
}

void BM_BareCsvJoin(benchmark::State& state) {
  for (auto _ : state) {
    QStringList lines = QString::fromUtf8(file_bytes(fixture->csv_file)).split(u'\n');
    // Drops the heading line. split() returns at least one element, so this holds even for an
    // empty file.
    lines.removeFirst();
    for (QString& l : lines)
      if (l.endsWith(u'\r')) l.chop(1);
    benchmark::DoNotOptimize(bare_join(lines, 6, " and a.清理标志 = 0"));
  }
}

BENCHMARK(BM_TerminalAnalysis)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_BareCountJoin)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_CsvComparison)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_BareCsvJoin)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  // The strings repeat the function names registered with BENCHMARK, so renaming a benchmark means
  // changing its pair here too.
  bench_util::RatioReporter reporter(
      {{"BM_TerminalAnalysis", "BM_BareCountJoin"}, {"BM_CsvComparison", "BM_BareCsvJoin"}},
      {2.0, 2.0});
  return bench_util::run_with_widgets(argc, argv, &reporter, prepare);
}
