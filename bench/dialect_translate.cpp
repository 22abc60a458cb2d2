// Translating a statement that the program builds with new values each time (so the
// connection's cache does not help): the main asset list query and a stock update, against
// SQLite preparing the translated text.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>
#include <vector>

#include "platform/db/dialect.h"

namespace {

// Answers from the live database with a new query on every call, so it sees tables created a
// moment earlier. It borrows the handle and does not close it.
class Catalog : public db::SchemaCatalog {
 public:
  explicit Catalog(sqlite3* h) : h_(h) {}
  std::shared_ptr<const std::vector<db::ColumnInfo>> columns(const QString& table) const override {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h_, "SELECT name, type FROM pragma_table_info(?1)", -1, &st, nullptr);
    const QByteArray n = table.toUtf8();
    sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
    std::vector<db::ColumnInfo> out;
    while (sqlite3_step(st) == SQLITE_ROW)
      out.push_back(db::column_info_from_declaration(
          QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
          QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))));
    sqlite3_finalize(st);
    if (out.empty()) return nullptr;
    return std::make_shared<const std::vector<db::ColumnInfo>>(std::move(out));
  }

 private:
  sqlite3* h_;
};

// A catalog that answers from memory, as the connection's schema cache does once warm.
class CachedCatalog : public db::SchemaCatalog {
 public:
  // Takes a snapshot of the three tables and keeps only the shared column lists, not the source
  // catalog, which may therefore be a local variable of the caller. Tables created later are not
  // seen.
  explicit CachedCatalog(const Catalog& from) {
    for (const char* t : {"固定资产", "自定数据", "商品"})
      tables_.emplace_back(QString::fromUtf8(t), from.columns(QString::fromUtf8(t)));
  }
  std::shared_ptr<const std::vector<db::ColumnInfo>> columns(const QString& table) const override {
    // A linear search is enough for three entries. Case is ignored in comparing names, and a table
    // outside the list gives null.
    for (const auto& [name, cols] : tables_)
      if (name.compare(table, Qt::CaseInsensitive) == 0) return cols;
    return nullptr;
  }

 private:
  std::vector<std::pair<QString, std::shared_ptr<const std::vector<db::ColumnInfo>>>> tables_;
};

struct Data {
  sqlite3* h = nullptr;
  std::unique_ptr<CachedCatalog> catalog;
  Data() {
    sqlite3_open(":memory:", &h);
    // Registered before any statement runs on this handle, so translated SQL can call these
    // functions both in the set-up and when it is prepared in the benchmarks.
    db::register_jet_functions(h, nullptr);
    Catalog raw(h);
    for (const char* ddl : {"Create Table 固定资产 ([ID] integer identity(1,1),[资产编号] "
                            "Text(50),[登记日期] DATETIME,[登记人员] Text(50),"
                            "[资产类别] Text(100),[资产名称] Text(100),[规格型号] "
                            "Text(100),[生产厂家] Text(100),[出厂日期] DATETIME,"
                            "[资产数量] money,[计量单位] Text(20),[资产单价] float,[资产总价] "
                            "float,[使用部门] Text(250),[存放地点] Text(250),"
                            "[使用人] Text(50),[使用情况] Text(20),[资产来源] Text(50),[入帐日期] "
                            "DATETIME,[预计使用年限] integer,"
                            "[净残值率] single,[备注] Text(255),[清理日期] DATETIME,[清理方式] "
                            "Text(50),[清理标志] bit,[mark] bit,[审核] bit,"
                            "[审核日期] DATETIME,[审核人] text(50))",
                            "Create Table 自定数据 ([ID] integer identity(1,1),[资产编号] Text(50) "
                            "PRIMARY KEY,[颜色] Text(50))",
                            "Create table 商品 ([id] integer identity(1,1),[编号] text(10),[名称] "
                            "text(250),[均价] money,[库存] money)"}) {
      // One DDL text may translate to several statements, and all of them run before the next text
      // is translated against the live catalog.
      const db::Translation t = db::translate(QString::fromUtf8(ddl), raw);
      for (const QString& s : t.statements)
        sqlite3_exec(h, s.toUtf8().constData(), nullptr, nullptr, nullptr);
    }
    // Has to follow the loop, since the snapshot is taken at construction and would otherwise find
    // no tables.
    catalog = std::make_unique<CachedCatalog>(raw);
  }
  // Runs before the catalog member is destroyed, which does not matter because the catalog holds
  // column lists and no handle or open statement.
  ~Data() { sqlite3_close(h); }
};

Data& data() {
  static Data d;
  return d;
}

// The day stays between 1 and 28, so the date is valid: i=0 gives #2020-1-1#, i=27 gives
// #2020-1-28# and i=28 starts again at 1.
QString list_query(int i) {
  return QStringLiteral(
             "select a.[登记日期], a.[登记人员], a.[资产类别], a.[资产名称], a.[规格型号], "
             "a.[生产厂家], a.[出厂日期], "
             "a.[资产数量], a.[资产单价], a.[资产总价], a.[使用部门], a.[存放地点], a.[使用人], "
             "a.[使用情况], a.[资产来源], "
             "a.[入帐日期], a.[预计使用年限], a.[净残值率], a.[清理日期], a.[清理方式], "
             "a.[清理标志], a.[计量单位], a.[备注], "
             "a.[审核], a.[审核日期], a.[审核人],b.* from 固定资产 as a, 自定数据 as b where "
             "a.资产编号=b.资产编号 and "
             "a.清理标志=no and a.登记日期 between #2020-1-%1# and #2024-12-31# order by "
             "a.资产编号 asc")
      .arg(i % 28 + 1);
}

// The single arg for %1 fills all three places, so one quantity from 1 to 50 is used throughout.
// For i=57 it is 8, giving 库存+8 and (均价*库存+8*25)/(库存+8) for key 'S57'. The key makes each text
// different.
QString stock_update(int i) {
  return QStringLiteral(
             "Update 商品 set 库存=库存+%1,均价=(均价*库存+%1*25)/(库存+%1) where 编号='S%2'")
      .arg(i % 50 + 1)
      .arg(i);
}

// The builder is a template argument, so each statement gets its own benchmark from one body.
// Making the text is part of the measured time, as i moves on with every pass.
template <QString (*Make)(int)>
void BM_Translate(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    const db::Translation t = db::translate(Make(i++), *data().catalog, {});
    benchmark::DoNotOptimize(t.statements.size());
  }
}

template <QString (*Make)(int)>
void BM_PrepareTranslated(benchmark::State& state) {
  // Translated once, outside the loop, with i=0; only SQLite's prepare and finalize are timed.
  // Just the first resulting statement is used, so the builder must yield at least one.
  const db::Translation t = db::translate(Make(0), *data().catalog, {});
  const QByteArray sql = t.statements.at(0).toUtf8();
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(data().h, sql.constData(), int(sql.size()), &st, nullptr);
    sqlite3_finalize(st);
  }
}

// Registered in pairs, translation and then preparation of the same statement, so the two times
// appear next to each other.
BENCHMARK_TEMPLATE(BM_Translate, list_query);
BENCHMARK_TEMPLATE(BM_PrepareTranslated, list_query);
BENCHMARK_TEMPLATE(BM_Translate, stock_update);
BENCHMARK_TEMPLATE(BM_PrepareTranslated, stock_update);

}  // namespace

BENCHMARK_MAIN();
