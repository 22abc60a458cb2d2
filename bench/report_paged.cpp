// Paged output. The first page of a 100,000-row asset list (a dozen columns, page header, and
// "page N of M" in the footer) against bare SQLite reading the columns it binds as text; every
// page of a 1,000-row list to PDF, and 1,000 labels with a barcode each to PDF, against bare
// SQLite and QPainter (with the barcode encoder) doing the same work: the rows read, then the
// same texts, rules, clips and barcodes drawn into a PDF. Pages per second are shown as counters.
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <zint.h>

#include <optional>
#include <vector>

#include "db_bench_support.h"
#include "list_report.h"
#include "platform/db/recordset.h"
#include "platform/report/page_source.h"
#include "platform/report/pdf.h"
#include "platform/report/report.h"
#include "report_bench_util.h"

namespace {

constexpr int kRows = 100000;
const char* kQuery = "select * from 大表";
const char* kSmallQuery = "select * from 大表 where id <= 1000";

db_bench::WideDatabase& data() {
  static db_bench::WideDatabase d(kRows, [](int r) { return (r * 7919) % kRows; });
  return d;
}

void make_list(report::Report& r, const char* query) {
  bench_util::make_asset_list(r, &data().conn, query,
                              QStringLiteral("第[#PageNumber#]页 共[#PageCount#]页"));
}

// Bare SQLite walking the query and reading the dozen columns the list binds as text.
void BM_BoundColumnsWalk(benchmark::State& state) {
  bench_util::walk_list_columns(state, data().conn, kQuery);
}
BENCHMARK(BM_BoundColumnsWalk)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// As the preview opens: generate, lay out and draw page 1 at screen resolution.
void BM_FirstPageOurs(benchmark::State& state) {
  report::Report r;
  make_list(r, kQuery);
  QImage screen(1123, 794, QImage::Format_RGB32);
  for (auto _ : state) {
    QString error;
    auto pages = report::makePageSource(r, &error);
    if (!pages) {
      state.SkipWithError(qPrintable(error));
      break;
    }
    QPainter p(&screen);
    pages->paintPage(0, p, QRectF(0, 0, screen.width(), screen.height()));
    state.counters["pages"] = pages->pagesLaidOut();
  }
}
BENCHMARK(BM_FirstPageOurs)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

QString pdf_path(const char* name) {
  return data().dir.filePath(QString::fromLatin1(name));
}

void BM_ListPdfOurs(benchmark::State& state) {
  report::Report r;
  make_list(r, kSmallQuery);
  int pages = 0;
  for (auto _ : state) {
    QString error;
    auto source = report::makePageSource(r, &error);
    if (!source || !report::writePdf(*source, r.title, pdf_path("list.pdf"), &error)) {
      state.SkipWithError(qPrintable(error));
      break;
    }
    pages = source->pageCount();
  }
  state.counters["pages_per_s"] =
      benchmark::Counter(pages * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListPdfOurs)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);

// A long list to PDF: the 100,000 rows on 4,000 pages of 25 rows (goal: 300 pages a second or
// more, fetch and layout included).
void BM_ListPdf4000Pages(benchmark::State& state) {
  report::Report r;
  make_list(r, kQuery);
  r.page.top_margin = r.page.bottom_margin = 2.95;
  int pages = 0;
  for (auto _ : state) {
    QString error;
    auto source = report::makePageSource(r, &error);
    if (!source || !report::writePdf(*source, r.title, pdf_path("long.pdf"), &error)) {
      state.SkipWithError(qPrintable(error));
      break;
    }
    pages = source->pageCount();
  }
  state.counters["pages"] = pages;
  state.counters["pages_per_s"] =
      benchmark::Counter(pages * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListPdf4000Pages)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The same drawing the simplest fast way: texts at the same places, a clip round the page header
// and footer, and the grid's rules, each page's rules in one call.
void BM_ListPdfBare(benchmark::State& state) {
  report::Report r;
  make_list(r, kSmallQuery);
  r.generate();
  const report::RecordSet& rs = *r.recordSet();
  const int rows_per_page = int((r.page.height() - 6) / 0.5);
  sqlite3* h = db::internals(data().conn).handle();
  const QString query = QString::fromUtf8(kSmallQuery);
  const std::vector<int> columns = db_bench::columns_named(h, query, bench_util::list_fields());
  int pages = 0;
  for (auto _ : state) {
    // The rows read as ours reads them (the texts drawn are the report's own, made once).
    benchmark::DoNotOptimize(db_bench::bare_walk_columns(h, query, columns));
    // Written beside the target and put in its place once complete, as ours is.
    QSaveFile file(pdf_path("bare.pdf"));
    file.open(QIODevice::WriteOnly);
    std::optional<QPdfWriter> writer(std::in_place, &file);
    QPdfWriter& w = *writer;
    w.setResolution(1200);
    w.setPageOrientation(QPageLayout::Landscape);
    QPainter p(&w);
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(150);
    p.setFont(f);
    const double cm = 1200 / 2.54;
    const QPen rule(Qt::black, 0.02 * cm, Qt::SolidLine, Qt::FlatCap);
    std::vector<QLineF> rules;
    double right = cm;
    for (const bench_util::ListColumn& c : bench_util::kListColumns) right += c.width * cm;
    auto flush_rules = [&] {
      p.setPen(rule);
      p.drawLines(rules.data(), int(rules.size()));
      p.setPen(Qt::black);
      rules.clear();
    };
    auto add_row_rules = [&](double top, double height) {
      double x = cm;
      rules.emplace_back(x, top, x, top + height);
      for (const bench_util::ListColumn& c : bench_util::kListColumns) {
        x += c.width * cm;
        rules.emplace_back(x, top, x, top + height);
      }
      rules.emplace_back(cm, top + height, right, top + height);
    };
    pages = 0;
    for (int row = 0; row < rs.recordCount(); ++row) {
      const int line = row % rows_per_page;
      if (line == 0) {
        if (pages++) {
          flush_rules();
          w.newPage();
        }
        p.save();
        p.setClipRect(QRectF(cm, cm, 26 * cm, cm));
        p.drawText(QRectF(cm, cm, 20 * cm, cm), Qt::AlignCenter, r.title);
        p.restore();
        double x = cm;
        for (const bench_util::ListColumn& c : bench_util::kListColumns) {
          p.drawText(QRectF(x, 2 * cm, c.width * cm, 0.6 * cm), Qt::AlignVCenter,
                     QStringLiteral("标题") + QString::fromLatin1(c.field));
          x += c.width * cm;
        }
        rules.emplace_back(cm, 2 * cm, right, 2 * cm);
        add_row_rules(2 * cm, 0.6 * cm);
        p.save();
        p.setClipRect(QRectF(cm, 19 * cm, 26 * cm, cm));
        p.drawText(QRectF(cm, 19 * cm, 6 * cm, cm), 0, QStringLiteral("第%1页").arg(pages));
        p.restore();
      }
      double x = cm;
      const double top = (2.6 + line * 0.5) * cm;
      for (int c = 0; c < int(std::size(bench_util::kListColumns)); ++c) {
        p.drawText(QRectF(x, top, bench_util::kListColumns[c].width * cm, 0.5 * cm),
                   Qt::AlignVCenter, r.displayText(row, c));
        x += bench_util::kListColumns[c].width * cm;
      }
      add_row_rules(top, 0.5 * cm);
    }
    flush_rules();
    p.end();
    writer.reset();
    file.commit();
  }
  state.counters["pages_per_s"] =
      benchmark::Counter(pages * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListPdfBare)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);

void make_labels(report::Report& r) {
  r.setConnection(&data().conn);
  r.recordSet()->query_sql = QString::fromUtf8(kSmallQuery);
  r.recordSet()->addField(QStringLiteral("c20"));
  r.recordSet()->addField(QStringLiteral("c1"), report::FieldKind::Integer);
  r.page.left_margin = r.page.right_margin = 0.5;
  r.page.top_margin = 1;
  r.labels.across = 3;
  r.labels.down = 8;
  r.labels.label_width = 6.5;
  r.labels.label_height = 3.4;
  r.labels.column_gap = 0.2;
  r.detail_section = std::make_unique<report::Section>(report::SectionKind::Detail);
  report::Box* name = r.detail_section->addBox(report::BoxKind::Field);
  name->data_field = QStringLiteral("c20");
  name->width = 6;
  report::Box* code = r.detail_section->addBox(report::BoxKind::Barcode);
  code->data_field = QStringLiteral("c1");
  code->top = 0.6;
  code->width = 6;
  code->height = 2.4;
}

void BM_LabelsPdfOurs(benchmark::State& state) {
  report::Report r;
  make_labels(r);
  int pages = 0;
  for (auto _ : state) {
    QString error;
    auto source = report::makePageSource(r, &error);
    if (!source || !report::writePdf(*source, r.title, pdf_path("labels.pdf"), &error)) {
      state.SkipWithError(qPrintable(error));
      break;
    }
    pages = source->pageCount();
  }
  state.counters["pages_per_s"] =
      benchmark::Counter(pages * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LabelsPdfOurs)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);

// Code 128 through the encoder, its bars as rectangles, each value once.
void draw_code128(QPainter& p, const QString& data, const QRectF& box) {
  zint_symbol* sym = ZBarcode_Create();
  sym->symbology = BARCODE_CODE128;
  sym->input_mode = UNICODE_MODE;
  sym->show_hrt = 0;
  const QByteArray utf8 = data.toUtf8();
  if (ZBarcode_Encode_and_Buffer_Vector(sym, reinterpret_cast<const unsigned char*>(utf8.data()),
                                        int(utf8.size()), 0) < ZINT_ERROR &&
      sym->vector) {
    const double unit = box.width() / (sym->vector->width + 20 * sym->vector->width / sym->width);
    const double sy = box.height() / sym->vector->height;
    const double x0 = box.center().x() - sym->vector->width * unit / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (const zint_vector_rect* r = sym->vector->rectangles; r; r = r->next)
      p.drawRect(QRectF(x0 + r->x * unit, box.top() + r->y * sy, r->width * unit, r->height * sy));
    p.setPen(Qt::black);
  }
  ZBarcode_Delete(sym);
}

// The same drawing the simplest fast way: each label clipped to its place, its text, its
// barcode and the barcode's number under it.
void BM_LabelsPdfBare(benchmark::State& state) {
  report::Report r;
  make_labels(r);
  r.generate();
  const report::RecordSet& rs = *r.recordSet();
  sqlite3* h = db::internals(data().conn).handle();
  const QString query = QString::fromUtf8(kSmallQuery);
  const std::vector<int> columns =
      db_bench::columns_named(h, query, {QStringLiteral("c20"), QStringLiteral("c1")});
  int pages = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(db_bench::bare_walk_columns(h, query, columns));
    // Written beside the target and put in its place once complete, as ours is.
    QSaveFile file(pdf_path("bare_labels.pdf"));
    file.open(QIODevice::WriteOnly);
    std::optional<QPdfWriter> writer(std::in_place, &file);
    QPdfWriter& w = *writer;
    w.setResolution(1200);
    QPainter p(&w);
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(150);
    p.setFont(f);
    const double cm = 1200 / 2.54;
    pages = 0;
    for (int row = 0; row < rs.recordCount(); ++row) {
      const int k = row % 24;
      if (k == 0 && pages++) w.newPage();
      const double x = (0.5 + (k % 3) * 6.7) * cm, y = (1 + (k / 3) * 3.4) * cm;
      p.save();
      p.setClipRect(QRectF(x, y, 6.5 * cm, 3.4 * cm));
      p.drawText(QRectF(x, y, 6 * cm, 0.5 * cm), Qt::AlignVCenter, rs.text(row, 0));
      const QString number = rs.text(row, 1);
      draw_code128(p, number, QRectF(x, y + 0.6 * cm, 6 * cm, 2.0 * cm));
      p.drawText(QRectF(x, y + 2.6 * cm, 6 * cm, 0.4 * cm), Qt::AlignCenter, number);
      p.restore();
    }
    p.end();
    writer.reset();
    file.commit();
  }
  state.counters["pages_per_s"] =
      benchmark::Counter(pages * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LabelsPdfBare)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  bench_util::RatioReporter reporter({{"BM_FirstPageOurs", "BM_BoundColumnsWalk"},
                                      {"BM_ListPdfOurs", "BM_ListPdfBare"},
                                      {"BM_LabelsPdfOurs", "BM_LabelsPdfBare"}},
                                     {2.0, 1.5, 1.5});
  return bench_util::run_with_widgets(argc, argv, &reporter, [] { data(); });
}
