// Posting stock documents: one document of 1,000 lines, and stock rebuilt over 50,000 lines
// (50 such documents posted onto 5,000 items from zero stock, then deleted, every 库存 back to
// 0), against bare SQLite running the same statements prepared, one transaction a document,
// with the trace lines written through stdio.
#include <QFile>

#include <cstdio>

#include "consumables/stock_posting.h"
#include "consumables/stock_trace.h"
#include "db_bench_support.h"
#include "platform/text/format.h"
#include "platform/text/gbk.h"
#include "program_register.h"

namespace {

// Fifty documents of 1,000 lines give 50,000 lines over 5,000 items, so each item is posted ten
// times in a rebuild. Documents 0 to 4 together cover every item once, and document 5 starts again
// at the items of document 0.
constexpr int kItems = 5000;
constexpr int kLines = 1000;
constexpr int kDocuments = 50;

QString code_of(int item) { return QStringLiteral("P%1").arg(item, 4, 10, QLatin1Char('0')); }

struct Store : program_register::Register {
  Store() {
    open();
    sqlite3* h = raw();
    db_bench::raw(h, "BEGIN");
    // arg() replaces both %1 markers with the same code, so item 7 becomes 'P0007' with the name
    // '物品P0007'. Stock and average start at 0, the state that check_stock_back_to_zero expects
    // again later.
    for (int i = 0; i < kItems; ++i) {
      const QByteArray sql = QStringLiteral("INSERT INTO 商品 (编号, 名称, 库存, 均价) VALUES "
                                            "('%1', '物品%1', 0, 0)")
                                 .arg(code_of(i))
                                 .toUtf8();
      db_bench::raw(h, sql.constData());
    }
    db_bench::raw(h, "COMMIT");
  }
};

Store& store() {
  static Store s;
  return s;
}

// A document depends on its number alone, so both sides post the same lines. The two-digit suffix
// keeps document numbers distinct below 100.
stock::Document make_document(int number) {
  stock::Document d;
  d.kind = stock::Kind::In;
  d.number = QStringLiteral("RKD-20260101%1").arg(number % 100, 2, 10, QLatin1Char('0'));
  // With a valid date, a null QTime means midnight, the same moment that Bare::post writes as
  // text.
  d.date = QDateTime(QDate(2026, 1, 1), QTime());
  d.supplier = QStringLiteral("供货商");
  d.operator_name = QStringLiteral("管理员");
  for (int i = 0; i < kLines; ++i) {
    stock::Line l;
    // The lines take consecutive codes: document 7 runs from P2000 to P2999. As kLines is below
    // kItems, no code repeats within a document.
    l.code = code_of((number * kLines + i) % kItems);
    l.name = QStringLiteral("物品");
    l.quantity = QString::number(1 + i % 7);
    l.price = QStringLiteral("%1.25").arg(2 + i % 11);
    d.lines.append(l);
  }
  return d;
}

// ---- ours ----

qint64 post_ours(const stock::Document& d, stock::Document* shown) {
  const stock::Outcome out = stock::save_new_document(store().conn, d);
  if (!out.done()) {
    std::fprintf(stderr, "posting failed: %s\n", qPrintable(out.reason));
    std::exit(1);
  }
  *shown = d;
  // delete_ours needs the header id of the stored document, which the generated one lacks.
  shown->id = out.header_id;
  return out.header_id;
}

// Takes a document as post_ours filled it in. A failure ends the process, since leftover stock
// would change what the next run starts from.
void delete_ours(const stock::Document& shown) {
  const stock::Outcome out = stock::delete_document(store().conn, shown, shown.lines);
  if (!out.done()) {
    std::fprintf(stderr, "deletion failed: %s\n", qPrintable(out.reason));
    std::exit(1);
  }
}

// ---- bare ----

struct Bare {
  // The handle is borrowed from the store and stays open when Bare goes; the statements and the
  // trace file belong to Bare.
  sqlite3* h;
  sqlite3_stmt* header = nullptr;
  sqlite3_stmt* line = nullptr;
  sqlite3_stmt* read = nullptr;
  sqlite3_stmt* in = nullptr;
  sqlite3_stmt* write = nullptr;
  sqlite3_stmt* drop_header = nullptr;
  sqlite3_stmt* drop_lines = nullptr;
  FILE* trace = nullptr;

  explicit Bare(sqlite3* handle) : h(handle) {
    prepare(&header, "INSERT INTO 进销主表 (单号, 类别, 日期, 供货单位, 操作员) VALUES (?,0,?,?,?)");
    prepare(&line, "INSERT INTO 进销明细 (masterid, 编号, 品名, 数量, 单价) VALUES (?,?,?,?,?)");
    prepare(&read, "SELECT 库存, 均价 FROM 商品 WHERE 编号=?");
    // SQLite computes both right-hand sides from the old row, so the average still sees the stock
    // before the addition. From stock 2 at 10.25, adding 2 at 2.25 gives (20.5 + 4.5) / 4 = 6.25.
    prepare(&in, "UPDATE 商品 SET 库存=库存+?1, 均价=(均价*库存+?1*?2)/(库存+?1) WHERE 编号=?3");
    prepare(&write, "UPDATE 商品 SET 库存=?, 均价=? WHERE 编号=?");
    prepare(&drop_header, "DELETE FROM 进销主表 WHERE id=?");
    prepare(&drop_lines, "DELETE FROM 进销明细 WHERE masterid=?");
    trace = std::fopen(qPrintable(stock::stock_trace_path() + QStringLiteral(".bare")), "ab");
  }
  ~Bare() {
    for (sqlite3_stmt* s : {header, line, read, in, write, drop_header, drop_lines})
      sqlite3_finalize(s);
    std::fclose(trace);
  }
  void prepare(sqlite3_stmt** s, const char* sql) {
    if (sqlite3_prepare_v2(h, sql, -1, s, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "prepare: %s\n", sqlite3_errmsg(h));
      std::exit(1);
    }
  }
  // SQLITE_TRANSIENT makes SQLite copy the bytes, because b is destroyed when this function
  // returns.
  static void text(sqlite3_stmt* s, int i, const QString& t) {
    const QByteArray b = t.toUtf8();
    sqlite3_bind_text(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
  }
  // The reset lets the statement be bound again for the next line; SQLite refuses new bindings on
  // a statement that is still being stepped.
  static void run(sqlite3_stmt* s) {
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  // Gives stock and average, or two zeros for an unknown code. The values are copied out before
  // the reset, which ends the row.
  std::pair<double, double> item(const QString& code) {
    text(read, 1, code);
    std::pair<double, double> v{0, 0};
    if (sqlite3_step(read) == SQLITE_ROW)
      v = {sqlite3_column_double(read, 0), sqlite3_column_double(read, 1)};
    sqlite3_reset(read);
    return v;
  }
  // Reads the item again, so the stock in the trace is the one after the update. Callers must
  // therefore run their update first.
  void trace_line(const QString& module, const QString& operation, const QString& code) {
    const QString l = QStringLiteral("日期：2026-1-1 模块：") + module + QStringLiteral("  操作：") +
                      operation + u' ' + code + QStringLiteral(" 库存：") +
                      QString::number(item(code).first);
    const QByteArray b = text::qstring_to_gbk(l) + "\r\n";
    std::fwrite(b.constData(), 1, size_t(b.size()), trace);
  }

  qint64 post(const stock::Document& d) {
    db_bench::raw(h, "BEGIN");
    text(header, 1, d.number);
    text(header, 2, QStringLiteral("2026-01-01 00:00:00"));
    text(header, 3, d.supplier);
    text(header, 4, d.operator_name);
    run(header);
    // Must be read before the lines are inserted, since each insert on this connection replaces
    // the last row id.
    const qint64 id = sqlite3_last_insert_rowid(h);
    for (const stock::Line& l : d.lines) {
      const double q = stock::cell_number(l.quantity), p = stock::cell_number(l.price);
      sqlite3_bind_int64(line, 1, id);
      text(line, 2, l.code);
      text(line, 3, l.name);
      sqlite3_bind_double(line, 4, q);
      sqlite3_bind_double(line, 5, p);
      run(line);
      item(l.code);  // the zero-stock check
      sqlite3_bind_double(in, 1, q);
      sqlite3_bind_double(in, 2, p);
      text(in, 3, l.code);
      run(in);
      trace_line(QStringLiteral("入库登记-新增  单号：") + d.number,
                 QStringLiteral("Update 商品 set 库存=库存+") + l.quantity + QStringLiteral(",均价=(均价*库存+") +
                     l.quantity + u'*' + l.price + QStringLiteral(")/(库存+") + l.quantity +
                     QStringLiteral(") where 编号='") + l.code + u'\'',
                 l.code);
    }
    db_bench::raw(h, "COMMIT");
    return id;
  }

  // Undoes post() and needs the id it returned. Header and lines are deleted first, then each
  // item's stock and average are worked back from the document's own quantities and prices.
  void remove(const stock::Document& d, qint64 id) {
    db_bench::raw(h, "BEGIN");
    sqlite3_bind_int64(drop_header, 1, id);
    run(drop_header);
    sqlite3_bind_int64(drop_lines, 1, id);
    run(drop_lines);
    for (const stock::Line& l : d.lines) {
      const double q = stock::cell_number(l.quantity), p = stock::cell_number(l.price);
      const auto [s, a] = item(l.code);
      // n is the value left in stock. Taking 2 at 10.25 out of 4 at 6.25 leaves 25 - 20.5 = 4.5
      // over 2 pieces, an average of 2.25.
      const double s1 = s - q, n = a * s - q * p;
      // When the stock is used up, the old average stays, as dividing by a remainder near zero
      // would give a meaningless price.
      const double average = std::abs(s1) <= 1e-7 ? a : n / s1;
      sqlite3_bind_double(write, 1, s1);
      sqlite3_bind_double(write, 2, average);
      text(write, 3, l.code);
      run(write);
      trace_line(QStringLiteral("入库登记-删除  单号：") + d.number,
                 QStringLiteral("Update 商品 set 库存=") + QString::number(s1) +
                     QStringLiteral(",均价=") + QString::number(average) +
                     QStringLiteral(" where 编号='") + l.code + u'\'',
                 l.code);
    }
    db_bench::raw(h, "COMMIT");
  }
};

// Both traces are removed between runs, as Bare's is opened for appending and would keep growing.
// Callers do this after Bare has closed its file.
void clear_trace() {
  QFile::remove(stock::stock_trace_path());
  QFile::remove(stock::stock_trace_path() + QStringLiteral(".bare"));
}

void check_stock_back_to_zero() {
  sqlite3_stmt* st = nullptr;
  // The tolerance absorbs rounding from repeated additions and subtractions of doubles, and
  // matches the one in Bare::remove.
  sqlite3_prepare_v2(store().raw(), "SELECT count(*) FROM 商品 WHERE abs(库存) > 1e-7", -1, &st,
                     nullptr);
  sqlite3_step(st);
  const int left = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  if (left != 0) {
    std::fprintf(stderr, "%d items kept stock after the rebuild\n", left);
    std::exit(1);
  }
}

void BM_PostDocumentOurs(benchmark::State& state) {
  const stock::Document d = make_document(0);
  for (auto _ : state) {
    stock::Document shown;
    post_ours(d, &shown);
    state.PauseTiming();
    // The deletion is untimed and returns the items to zero stock, so every iteration posts the
    // same document number onto the same state.
    delete_ours(shown);
    clear_trace();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PostDocumentOurs)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PostDocumentBare(benchmark::State& state) {
  const stock::Document d = make_document(0);
  for (auto _ : state) {
    qint64 id = 0;
    {
      // Built inside the timed part, so preparing the seven statements counts towards each
      // iteration.
      Bare bare(store().raw());
      id = bare.post(d);
      state.PauseTiming();
      bare.remove(d, id);
    }
    clear_trace();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PostDocumentBare)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Generated once and shared by both rebuild benchmarks, which only read them.
std::vector<stock::Document>& documents() {
  static std::vector<stock::Document> all = [] {
    std::vector<stock::Document> v;
    for (int n = 0; n < kDocuments; ++n) v.push_back(make_document(n));
    return v;
  }();
  return all;
}

void BM_RebuildStockOurs(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<stock::Document> shown(kDocuments);
    // All documents are posted before the first is deleted, so each item builds up ten postings;
    // shown keeps the ids that the deletions need.
    for (int n = 0; n < kDocuments; ++n) post_ours(documents()[n], &shown[n]);
    for (int n = 0; n < kDocuments; ++n) delete_ours(shown[n]);
    state.PauseTiming();
    check_stock_back_to_zero();
    clear_trace();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RebuildStockOurs)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_RebuildStockBare(benchmark::State& state) {
  for (auto _ : state) {
    {
      // The inner scope ends before the timer pauses, so finalising the statements and flushing
      // the trace on close are measured too.
      Bare bare(store().raw());
      std::vector<qint64> ids;
      for (int n = 0; n < kDocuments; ++n) ids.push_back(bare.post(documents()[n]));
      for (int n = 0; n < kDocuments; ++n) bare.remove(documents()[n], ids[n]);
    }
    state.PauseTiming();
    check_stock_back_to_zero();
    clear_trace();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RebuildStockBare)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  text::pin_local_time_zone();
  return db_bench::run(argc, argv,
                       {{"post_document_1000_lines", "BM_PostDocumentOurs", "BM_PostDocumentBare"},
                        {"rebuild_stock_50000_lines", "BM_RebuildStockOurs", "BM_RebuildStockBare"}});
}
