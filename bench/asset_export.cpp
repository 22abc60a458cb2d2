// The asset export over 100,000 assets with 12 depreciation rows each: the whole export (the
// grouped sums, the query, the per-record values, the file) against the bare writers of
// report_export.cpp writing the same cells (libxlsxwriter in constant-memory mode, stdio).

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "platform/report/export.h"
#include "platform/report/report.h"
#include "platform/text/format.h"
#include "platform/text/gbk.h"
#include "program_register.h"
#include "reference/asset_export.h"
#include "report_bench_util.h"

namespace {

constexpr int kRows = 100000;

// The join with twelve literal rows gives every asset 12 rows of the same amount, 1.2 million in
// all. For ID 8 the amount is 10.25 + 1 = 11.25, so its sum comes to 135.00.
const char* const kDepreciation[] = {
    "insert into 折旧 (资产编号,本月折旧) select a.资产编号, 10.25 + (a.ID % 7) from 固定资产 a, "
    "(select 1 union all select 2 union all select 3 union all select 4 union all select 5 "
    "union all select 6 union all select 7 union all select 8 union all select 9 union all "
    "select 10 union all select 11 union all select 12)",
};

// One cell of the exported grid as the bare writers take it.
struct BareCell {
  // Tells which members count: Text uses text and gbk, while Number and Date use value.
  enum Kind { Text, Number, Date } kind = Text;
  std::string text;  // UTF-8 for the workbook
  std::string gbk;   // the comma text's bytes, quoting decided
  double value = 0;  // number, or the date's serial
};

// Holds the register, the template the export reads, and the finished cells for the bare writers.
// The constructor leaves titles, cells and columns empty; main fills them through collect_cells
// after a first export.
struct Fixture : program_register::Register {
  QString template_text;
  QString connection_text;
  std::vector<std::string> titles;
  // A flat list without row marks: cell i is in row i / columns and column i % columns, so every
  // row must have exactly that many cells.
  std::vector<BareCell> cells;  // row by row
  int columns = 0;

  Fixture() {
    open();
    if (!fill(kRows, {kDepreciation})) std::exit(1);
    database_handles().connection = &conn;
    // Reports in this program are not given a connection one by one here; the shared one is set
    // before the first of them is loaded.
    report::Report::setSharedConnection(&conn);
    report::Report shipped;
    QString error;
    if (!shipped.loadFromFile(QStringLiteral(GDZC_SOURCE_DIR "/resources/report/GDZCDRLB.grf"),
                              &error)) {
      std::fprintf(stderr, "template: %s\n", qPrintable(error));
      std::exit(1);
    }
    // The export takes its template as text, so the shipped file is loaded and written back to
    // text once, outside the measured passes.
    template_text = shipped.saveToText();
    connection_text = QStringLiteral("Driver={Microsoft Access Driver (*.mdb)};Dbq=") +
                      path("data/gdzc.mdb") + QStringLiteral(";Uid=;Pwd=") +
                      QString::fromLatin1(program_register::kPassword) + u';';
  }
};

bench_util::Shared<Fixture> fixture;

// The complete export as measured: it loads the depreciation sums, prepares the report with them
// and the query, then writes the file. The sums have to come first because the preparation takes
// them, and a failing step returns false before the next begins. The report belongs to the caller,
// so its records can still be read afterwards, as main does.
bool export_assets(report::Report& r, sheet::FileKind kind, const QString& path, QString* error) {
  Fixture& f = fixture();
  // Shared ownership lets whatever keeps a copy of the pointer go on using the sums after this
  // function returns.
  auto sums = std::make_shared<DepreciationSums>();
  if (!load_depreciation_sums(f.conn, sums.get(), error)) return false;
  if (!prepare_asset_export(r, f.template_text, QStringLiteral("示范单位"), f.connection_text,
                            build_asset_export_query({}), sums, error))
    return false;
  return report::export_report(r, kind, path, error);
}

// The shown cells of the generated report, for the bare writers.
void collect_cells(report::Report& r) {
  // Appends to the fixture's titles and cells without clearing them, so it must run once, on a
  // report that has been generated.
  Fixture& f = fixture();
  report::DetailGrid* g = r.grid();
  report::RecordSet* rs = r.recordSet();
  std::vector<int> fields;
  for (int c = 0; c < g->columnCount(); ++c) {
    const report::Column* col = g->columnAt(c);
    // Hidden columns are left out of both titles and fields, which keeps the two lists in step.
    if (!col->visible) continue;
    f.titles.push_back(col->title.text.toStdString());
    fields.push_back(rs->fieldIndex(col->content.data_field));
  }
  f.columns = int(fields.size());
  for (int p = 0; p < rs->recordCount(); ++p) {
    for (int field : fields) {
      BareCell cell;
      // A negative index stands for a column without a matching field. It becomes an empty text
      // cell and is not skipped, as a missing cell would shift all those after it.
      const report::FieldKind kind =
          field >= 0 ? rs->fieldAt(field)->kind : report::FieldKind::Text;
      const QVariant v = field >= 0 ? rs->value(p, field) : QVariant();
      // A date field without a value fails this test and ends up as text in the last branch.
      if (kind == report::FieldKind::Date && v.isValid()) {
        cell.kind = BareCell::Date;
        // Days since 1899-12-30, the serial that spreadsheets use for modern dates: 2005-01-01
        // becomes 38353.
        cell.value = double(QDate(1899, 12, 30).daysTo(v.toDateTime().date()));
      } else if (kind == report::FieldKind::Float || kind == report::FieldKind::Currency ||
                 kind == report::FieldKind::Integer) {
        cell.kind = BareCell::Number;
        // An invalid variant converts to 0, so an empty number is written as zero.
        cell.value = v.toDouble();
      } else {
        cell.text = (field >= 0 ? rs->text(p, field) : QString()).toStdString();
        // Converted here so that the timed comma writer just copies bytes. Inside this branch g is
        // the byte array and hides the grid pointer of the same name.
        const QByteArray g = text::qstring_to_gbk(QString::fromStdString(cell.text));
        cell.gbk.assign(g.constData(), size_t(g.size()));
      }
      f.cells.push_back(std::move(cell));
    }
  }
}

void BM_ExportAssetsXlsx(benchmark::State& state) {
  const QString path = fixture().path("ours.xlsx");
  // The report lives outside the loop, so the passes prepare and export the same object again.
  report::Report r;
  for (auto _ : state) {
    QString error;
    if (!export_assets(r, sheet::FileKind::Xlsx, path, &error))
      state.SkipWithError(error.toStdString().c_str());
  }
}

void BM_BareXlsx(benchmark::State& state) {
  Fixture& f = fixture();
  const QByteArray path = QFile::encodeName(f.path("bare.xlsx"));
  // The options keep a plain pointer to these bytes, so the array has to outlive the workbook.
  const QByteArray tmp = QFile::encodeName(QDir::tempPath());
  for (auto _ : state) {
    lxw_workbook_options opt{};
    // In this mode the library writes a row out once a later one begins and can't go back to it.
    // The cells are stored row by row, which is the order it needs.
    opt.constant_memory = LXW_TRUE;
    opt.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* wb = workbook_new_opt(path.constData(), &opt);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    // The format belongs to the workbook and is freed with it, so it is made again in every pass.
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    for (int c = 0; c < f.columns; ++c)
      worksheet_write_string(ws, 0, lxw_col_t(c), f.titles[size_t(c)].c_str(), nullptr);
    for (size_t i = 0; i < f.cells.size(); ++i) {
      const BareCell& cell = f.cells[i];
      // Row 0 holds the titles, hence the 1 added. With 20 columns, cell 45 would go to row 45 /
      // 20 + 1 = 3 and column 5.
      const lxw_row_t row = lxw_row_t(i / size_t(f.columns) + 1);
      const lxw_col_t col = lxw_col_t(i % size_t(f.columns));
      if (cell.kind == BareCell::Text)
        worksheet_write_string(ws, row, col, cell.text.c_str(), nullptr);
      else
        worksheet_write_number(ws, row, col, cell.value,
                               cell.kind == BareCell::Date ? date : nullptr);
    }
    // Closing assembles the .xlsx file and frees the workbook, so this is a large part of the work
    // and belongs inside the loop.
    workbook_close(wb);
  }
}

void BM_ExportAssetsCsv(benchmark::State& state) {
  const QString path = fixture().path("ours.csv");
  report::Report r;
  for (auto _ : state) {
    QString error;
    if (!export_assets(r, sheet::FileKind::Csv, path, &error))
      state.SkipWithError(error.toStdString().c_str());
  }
}

void BM_BareCsv(benchmark::State& state) {
  Fixture& f = fixture();
  const QByteArray path = QFile::encodeName(f.path("bare.csv"));
  for (auto _ : state) {
    // Binary mode, so that the line ends written below stay exactly CR LF on every platform.
    std::FILE* out = std::fopen(path.constData(), "wb");
    for (int c = 0; c < f.columns; ++c) {
      if (c) std::fputc(',', out);
      std::fputs(text::qstring_to_gbk(QString::fromStdString(f.titles[size_t(c)])).constData(),
                 out);
    }
    std::fputs("\r\n", out);
    for (size_t i = 0; i < f.cells.size(); ++i) {
      const BareCell& cell = f.cells[i];
      // A comma goes before each cell but the first of its row, so no row ends in one.
      if (i % size_t(f.columns)) std::fputc(',', out);
      if (cell.kind == BareCell::Text) {
        std::fputs(cell.gbk.c_str(), out);
      } else if (cell.kind == BareCell::Number) {
        std::fprintf(out, "%.2f", cell.value);
      } else {
        // Turns the serial back into a date from the same base day as collect_cells: 38353 gives
        // 2005-01-01 again.
        const QDate day = QDate(1899, 12, 30).addDays(qint64(cell.value));
        std::fprintf(out, "%04d-%02d-%02d", day.year(), day.month(), day.day());
      }
      // True for the last cell of a row; with 20 columns that would be cells 19, 39, 59 and so on.
      if (i % size_t(f.columns) == size_t(f.columns) - 1) std::fputs("\r\n", out);
    }
    std::fclose(out);
  }
}

BENCHMARK(BM_ExportAssetsXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportAssetsCsv)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// The two limits belong to the pairs by position: 2.5 for the workbook and 8.0 for the comma text.
// The set-up callback has to finish before the bare writers run, because it provides their cells.
int main(int argc, char** argv) {
  // The bare comma writer only copies bytes prepared beforehand; the export also queries, sums
  // and formats every number.
  bench_util::RatioReporter reporter(
      {{"BM_ExportAssetsXlsx", "BM_BareXlsx"}, {"BM_ExportAssetsCsv", "BM_BareCsv"}}, {2.5, 8.0});
  return bench_util::run_console(argc, argv, &reporter, [] {
    // One export first: its records are the cells the bare writers write.
    report::Report r;
    QString error;
    if (!export_assets(r, sheet::FileKind::Csv, fixture().path("first.csv"), &error)) {
      std::fprintf(stderr, "export: %s\n", qPrintable(error));
      std::exit(1);
    }
    // Must follow the successful export while r still holds its records; r ends with this
    // callback, and the cells live on in the fixture.
    collect_cells(r);
    std::printf("%d assets exported, %d columns, %lld bytes of comma text\n",
                r.recordSet()->recordCount(), fixture().columns,
                QFileInfo(fixture().path("first.csv")).size());
  });
}
