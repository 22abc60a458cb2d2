// Exporting 100,000 rows x 30 columns: our exporter against the same cells written with bare
// libxlsxwriter (constant-memory mode) and the same text written with bare stdio.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/report/export.h"
#include "platform/report/report.h"
#include "platform/text/gbk.h"
#include "report_bench_util.h"
#include "platform/text/format.h"

namespace {

// Measures how fast a 100,000-row report is exported to xlsx and CSV, next to plain loops writing
// the same cells. One lazily built Data object holds the cells both as a generated report and as
// flat arrays; our exporter reads the report, the bare writers read the arrays. The callback in
// main builds the shared data and compares the two CSV outputs byte for byte. The benchmarks are
// then paired, ours with bare, in the reporter.
constexpr int kRows = 100000;
constexpr int kTextColumns = 20;
constexpr int kNumberColumns = 6;
constexpr int kDateColumns = 4;
// 20 + 6 + 4 = 30. Column order is fixed: texts at 0-19, numbers at 20-25, dates at 26-29. The
// filling loop and both bare writers rely on it.
constexpr int kColumns = kTextColumns + kNumberColumns + kDateColumns;

// The flat arrays are row-major, each with its own column count as the stride: text column 3 of
// row 2 is texts[2 * 20 + 3], index 43.
struct Data {
  QTemporaryDir dir;
  report::Report report;
  // The same cells for the bare writers.
  std::vector<std::string> texts;  // kRows x kTextColumns, UTF-8
  std::vector<double> numbers;     // kRows x kNumberColumns
  // Days counted from 1899-12-30, the form a spreadsheet date cell takes; 2010-03-01 is 40238.
  std::vector<double> serials;     // kRows x kDateColumns

  Data() {
    report::RecordSet* rs = report.recordSet();
    report::DetailGrid* g = report.ensureGrid();
    for (int c = 0; c < kColumns; ++c) {
      const QString name = QStringLiteral("字段%1").arg(c);
      const report::FieldKind kind = c < kTextColumns                    ? report::FieldKind::Text
                                     : c < kTextColumns + kNumberColumns ? report::FieldKind::Float
                                                                         : report::FieldKind::Date;
      rs->addField(name, kind);
      g->addColumn(name, name, name, 2.5);
    }
    rs->program_supplied = true;
    report.prepareRecordset();
    const QDate base(2010, 3, 1);
    for (int r = 0; r < kRows; ++r) {
      rs->append();
      for (int c = 0; c < kColumns; ++c) {
        report::Field* f = rs->fieldAt(c);
        if (c < kTextColumns) {
          // Columns 0, 4, 8, 12 and 16 get Chinese text and the rest plain ASCII, so row 7 has
          // 资产7-4 in column 4 and A7x5 in column 5.
          const QString t = c % 4 == 0 ? QStringLiteral("资产%1-%2").arg(r).arg(c)
                                       : QStringLiteral("A%1x%2").arg(r).arg(c);
          f->setText(t);
          texts.push_back(t.toStdString());
        } else if (c < kTextColumns + kNumberColumns) {
          // Values are multiples of 0.25, exact in binary and short enough for %.15g to print in
          // full: row 3, column 20 gives 23.75.
          const double v = r * 1.25 + c;
          f->setDbl(v);
          numbers.push_back(v);
        } else {
          // Here c runs from 26 to 29, so row 0 starts at 2010-03-27 (serial 40264). The dates
          // repeat every 5,000 rows.
          const QDate d = base.addDays(r % 5000 + c);
          f->setDate(QDateTime(d, QTime(0, 0)));
          serials.push_back(double(QDate(1899, 12, 30).daysTo(d)));
        }
      }
      rs->post();
    }
    // Done once here, after the last row is posted; the export benchmarks turn regenerate off and
    // work from this result.
    report.generate();
  }
};

// Built on the first call and shared from then on. Benchmarks call it before their timed loop so
// that the filling is not counted.
Data& data() {
  static Data d;
  return d;
}

// The bare writer's text cells, prepared once as GBK bytes with their quoting decided (text
// conversion is not stdio's work); numbers and dates it formats itself with stdio.
const std::vector<std::string>& gbk_texts() {
  static std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    out.reserve(data().texts.size());
    for (const std::string& t : data().texts) {
      const QByteArray g = text::qstring_to_gbk(QString::fromStdString(t));
      out.emplace_back(g.constData(), size_t(g.size()));
    }
    return out;
  }();
  return texts;
}

void write_bare_csv(const QByteArray& path) {
  Data& d = data();
  const std::vector<std::string>& texts = gbk_texts();
  // Binary mode keeps the written CRLF as it is on every platform, and "w" empties the file left
  // by the previous iteration.
  std::FILE* f = std::fopen(path.constData(), "wb");
  for (int c = 0; c < kColumns; ++c) {
    if (c) std::fputc(',', f);
    std::fputs(text::qstring_to_gbk(d.report.grid()->columnAt(c)->title.text).constData(), f);
  }
  std::fputs("\r\n", f);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kTextColumns; ++c) {
      if (c) std::fputc(',', f);
      std::fputs(texts[size_t(r) * kTextColumns + c].c_str(), f);
    }
    // The comma is part of the format here and for the dates, which works because text columns
    // always come before them in the row.
    for (int c = 0; c < kNumberColumns; ++c)
      std::fprintf(f, ",%.15g", d.numbers[size_t(r) * kNumberColumns + c]);
    for (int c = 0; c < kDateColumns; ++c) {
      // Turns the serial back into a calendar day: 40264 is written as ,2010-03-27.
      const QDate day =
          QDate(1899, 12, 30).addDays(qint64(d.serials[size_t(r) * kDateColumns + c]));
      std::fprintf(f, ",%04d-%02d-%02d", day.year(), day.month(), day.day());
    }
    std::fputs("\r\n", f);
  }
  std::fclose(f);
}

void BM_ExportXlsx(benchmark::State& state) {
  Data& d = data();
  const QString path = d.dir.filePath(QStringLiteral("ours.xlsx"));
  report::ExportOptions o;
  o.regenerate = false;
  for (auto _ : state) {
    QString error;
    if (!report::export_report(d.report, sheet::FileKind::Xlsx, path, &error, o))
      state.SkipWithError(error.toStdString().c_str());
  }
}

void BM_BareXlsx(benchmark::State& state) {
  Data& d = data();
  const QByteArray path = QFile::encodeName(d.dir.filePath(QStringLiteral("bare.xlsx")));
  const QByteArray tmp = QFile::encodeName(QDir::tempPath());
  for (auto _ : state) {
    lxw_workbook_options opt{};
    // Constant-memory mode moves finished rows out to a temporary file, so cells must be written
    // in row order: the header first, then the data from row 1 down.
    opt.constant_memory = LXW_TRUE;
    opt.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* wb = workbook_new_opt(path.constData(), &opt);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    // Takes the first 30 stored texts: 0-19 belong to row 0 and 20-29 to the start of row 1.
    for (int c = 0; c < kColumns; ++c)
      worksheet_write_string(ws, 0, c, d.texts[c].c_str(), nullptr);  // titles
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kTextColumns; ++c)
        worksheet_write_string(ws, r + 1, c, d.texts[size_t(r) * kTextColumns + c].c_str(),
                               nullptr);
      for (int c = 0; c < kNumberColumns; ++c)
        worksheet_write_number(ws, r + 1, kTextColumns + c,
                               d.numbers[size_t(r) * kNumberColumns + c], nullptr);
      for (int c = 0; c < kDateColumns; ++c)
        worksheet_write_number(ws, r + 1, kTextColumns + kNumberColumns + c,
                               d.serials[size_t(r) * kDateColumns + c], date);
    }
    // Writes the file out and frees the workbook with its sheet and format, so each iteration has
    // to create all three again.
    workbook_close(wb);
  }
}

void BM_ExportCsv(benchmark::State& state) {
  Data& d = data();
  const QString path = d.dir.filePath(QStringLiteral("ours.csv"));
  report::ExportOptions o;
  o.regenerate = false;
  for (auto _ : state) {
    QString error;
    if (!report::export_report(d.report, sheet::FileKind::Csv, path, &error, o))
      state.SkipWithError(error.toStdString().c_str());
  }
}

void BM_BareCsv(benchmark::State& state) {
  const QByteArray path = QFile::encodeName(data().dir.filePath(QStringLiteral("bare.csv")));
  // Forces the GBK conversion before timing starts, even if this benchmark is the first to need
  // it.
  gbk_texts();
  for (auto _ : state) write_bare_csv(path);
}

BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareCsv)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  // The two lists run in step: 1.5 goes with the xlsx pair and 2.0 with the CSV pair. The strings
  // repeat the benchmark function names, so rename them together.
  bench_util::RatioReporter reporter(
      {{"BM_ExportXlsx", "BM_BareXlsx"}, {"BM_ExportCsv", "BM_BareCsv"}}, {1.5, 2.0});
  return bench_util::run_console(argc, argv, &reporter, [] {
    data();
    gbk_texts();
    // Both writers must produce the same bytes, or the comparison means nothing.
    const QString ours = data().dir.filePath(QStringLiteral("check_ours.csv"));
    const QString bare = data().dir.filePath(QStringLiteral("check_bare.csv"));
    report::ExportOptions o;
    o.regenerate = false;
    QString error;
    report::export_report(data().report, sheet::FileKind::Csv, ours, &error, o);
    write_bare_csv(QFile::encodeName(bare));
    QFile a(ours), b(bare);
    a.open(QIODevice::ReadOnly);
    b.open(QIODevice::ReadOnly);
    // To match, our exporter has to agree on titles, GBK bytes, number and date formats and line
    // ends. A difference is reported on the console but does not stop the run.
    std::printf("comma text of both writers %s\n",
                a.readAll() == b.readAll() ? "identical" : "DIFFERS");
  });
}
