// Adding, retyping and dropping a custom field over 100,000 assets (each with its 自定数据 row),
// the definition row and the column change in one transaction, against bare SQLite doing the
// same rows with ALTER TABLE ADD COLUMN, a table rebuild (create, copy, drop, rename, indexes)
// and ALTER TABLE DROP COLUMN.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "asset_fixture.h"
#include "core/app_state.h"
#include "program_register.h"
#include "register/custom_fields.h"
#include "report_bench_util.h"

namespace {

// Times schema changes made through the custom field functions and, on the same database, the
// equivalent plain SQL. Each change has to be undone before it can be repeated, so most benchmarks
// pair a timed step with its reverse while the timer is paused. The program's side and the bare
// side use separate field names in the same table, and every benchmark drops its field at the end,
// so the next one finds the table as it was. Bare statements bypass the connection, which is then
// told that the schema changed.
constexpr int kRows = 100000;
const char kField[] = "测量值";
// Differs from kField so that both columns could stand in 自定数据 at once without a clash.
const char kBareField[] = "测量值b";

struct Fixture : program_register::Register {
  Fixture() {
    open();
    if (!fill(kRows, {})) std::exit(1);
    database_handles().connection = &conn;
  }

  // Looks the id up afresh on each call, since every add creates a new definition. The result is 0
  // when the name is missing or the read fails, and 0 is also what add() passes for a new
  // definition, so retype() and drop() need add() to have succeeded first.
  qint64 field_id(const char* name) {
    std::vector<CustomFieldDefinition> defs;
    QString error;
    if (!read_custom_field_definitions(conn, &defs, &error)) return 0;
    for (const CustomFieldDefinition& d : defs)
      if (d.name == QString::fromUtf8(name)) return d.id;
    return 0;
  }
  bool add(int type) {
    QString error;
    const bool ok =
        store_custom_field_definition(conn, 0, QString::fromUtf8(kField), type, &error);
    if (!ok) std::fprintf(stderr, "add: %s\n", qPrintable(error));
    return ok;
  }
  bool retype(int type) {
    QString error;
    const bool ok = store_custom_field_definition(conn, field_id(kField),
                                                  QString::fromUtf8(kField), type, &error);
    if (!ok) std::fprintf(stderr, "retype: %s\n", qPrintable(error));
    return ok;
  }
  bool drop() {
    QString error;
    const bool ok = drop_custom_field(conn, field_id(kField), QString::fromUtf8(kField), &error);
    if (!ok) std::fprintf(stderr, "drop: %s\n", qPrintable(error));
    return ok;
  }
  // Every asset gets a value, so that a retype converts 100,000 of them.
  bool fill_values() {
    return asset_fixture::exec(raw(), std::string("update 自定数据 set [") + kField + "]='7'");
  }

  // The bare twins, on the same handle.
  bool bare(const std::vector<std::string>& statements) {
    sqlite3* h = raw();
    // After the first failure the && chain skips the remaining statements and the commit, and the
    // rollback below undoes what was done. A definition row and its column therefore change
    // together or not at all.
    bool ok = asset_fixture::exec(h, "begin");
    for (const std::string& s : statements) ok = ok && asset_fixture::exec(h, s);
    ok = ok && asset_fixture::exec(h, "commit");
    if (!ok) asset_fixture::exec(h, "rollback");
    // The statements ran on the raw handle, so the connection has to be told about them. This
    // happens after a rollback too.
    db::ConnectionInternals(conn).schemaChanged();
    return ok;
  }
  // SQLite adds a column by editing the stored schema alone, without touching the 100,000 rows,
  // whereas dropping one rewrites them.
  bool bare_add() {
    return bare({std::string("insert into 自定项目 (项目名称,字段类型) values (") +
                     asset_fixture::q(kBareField) + ",2)",
                 std::string("alter table 自定数据 add column [") + kBareField + "] REAL"});
  }
  bool bare_drop() {
    return bare({std::string("delete from 自定项目 where 项目名称=") + asset_fixture::q(kBareField),
                 std::string("alter table 自定数据 drop column [") + kBareField + "]"});
  }
  // Create a copy of the table, copy every row converting the column, drop, rename, indexes.
  bool bare_rebuild() {
    sqlite3* h = raw();
    std::string create;
    std::vector<std::string> indexes;
    sqlite3_stmt* st = nullptr;
    // The stored SQL has to be read before the table is dropped, because its entries go with it.
    // Indexes that SQLite makes itself for UNIQUE or PRIMARY KEY have a null sql; they come back
    // with the CREATE TABLE, so they are left out.
    sqlite3_prepare_v2(h, "select type, sql from sqlite_master where tbl_name='自定数据' and sql "
                          "is not null", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      const std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
      if (type == "table") create = sql;
      if (type == "index") indexes.push_back(sql);
    }
    // Finalized before the steps run, since a read still open on the schema would block DROP
    // TABLE.
    sqlite3_finalize(st);
    const std::string name = "自定数据";
    // Only the first occurrence, the one in the CREATE TABLE header, is replaced. This also works
    // after an earlier rebuild, when the rename has left the name in quotes. If no table was
    // found, create is empty and the function returns before any transaction begins.
    const size_t at = create.find(name);
    if (at == std::string::npos) return false;
    create.replace(at, name.size(), "自定数据__bare");
    // The copy has the same columns in the same order, so SELECT * fits it. The old table must be
    // gone before the rename can take its name.
    std::vector<std::string> steps = {
        std::string("update 自定项目 set 字段类型=2 where 项目名称=") + asset_fixture::q(kBareField),
        create,
        std::string("insert into 自定数据__bare select * from 自定数据"),
        std::string("update 自定数据__bare set [") + kBareField + "]=cast([" + kBareField +
            "] as real)",
        "drop table 自定数据",
        "alter table 自定数据__bare rename to 自定数据"};
    // Indexes come last: their SQL names 自定数据, which is the new table only after the rename, and
    // their own names are free only once the old table is dropped.
    steps.insert(steps.end(), indexes.begin(), indexes.end());
    return bare(steps);
  }
};

bench_util::Shared<Fixture> fixture;

void BM_AddCustomField(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    if (!f.add(2)) state.SkipWithError("add failed");
    // The drop is untimed, and lets the next iteration add the same field again.
    state.PauseTiming();
    f.drop();
    state.ResumeTiming();
  }
}

void BM_BareAddColumn(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    if (!f.bare_add()) state.SkipWithError("bare add failed");
    state.PauseTiming();
    f.bare_drop();
    state.ResumeTiming();
  }
}

// Text to number, every asset holding a value.
void BM_RetypeCustomField(benchmark::State& state) {
  Fixture& f = fixture();
  // Adds the field as type 1 and fills it once, before timing. Each timed pass goes to type 2, and
  // the paused step returns it to type 1.
  f.add(1);
  f.fill_values();
  for (auto _ : state) {
    if (!f.retype(2)) state.SkipWithError("retype failed");
    state.PauseTiming();
    f.retype(1);
    state.ResumeTiming();
  }
  f.drop();
}

void BM_BareTableRebuild(benchmark::State& state) {
  Fixture& f = fixture();
  f.bare_add();
  asset_fixture::exec(f.raw(), std::string("update 自定数据 set [") + kBareField + "]='7'");
  // Nothing needs undoing between passes: a rebuild ends with a table of the same name and
  // columns, and the rename frees the temporary name for the next one.
  for (auto _ : state)
    if (!f.bare_rebuild()) state.SkipWithError("bare rebuild failed");
  f.bare_drop();
}

void BM_DropCustomField(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    state.PauseTiming();
    f.add(2);
    state.ResumeTiming();
    if (!f.drop()) state.SkipWithError("drop failed");
  }
}

void BM_BareDropColumn(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    // A drop needs a field to remove, so each pass first adds one off the clock. No values are
    // filled in here, nor in BM_DropCustomField.
    state.PauseTiming();
    f.bare_add();
    state.ResumeTiming();
    if (!f.bare_drop()) state.SkipWithError("bare drop failed");
  }
}

BENCHMARK(BM_AddCustomField)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BareAddColumn)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RetypeCustomField)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_BareTableRebuild)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_DropCustomField)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_BareDropColumn)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

int main(int argc, char** argv) {
  bench_util::RatioReporter reporter({{"BM_AddCustomField", "BM_BareAddColumn"},
                                      {"BM_RetypeCustomField", "BM_BareTableRebuild"},
                                      {"BM_DropCustomField", "BM_BareDropColumn"}},
                                     {3.0, 3.0, 3.0});
  return bench_util::run_console(argc, argv, &reporter, [] { fixture(); },
                                 [] { fixture.release(); });
}
