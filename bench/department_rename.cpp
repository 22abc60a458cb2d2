// Renaming a top department with the rewrite of every stored path below it, over 100,000
// assets (20,000 under it) and 50,000 transfer and loan rows, against bare SQLite running the
// same UPDATEs in one transaction.

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "asset_fixture.h"
#include "core/app_state.h"
#include "platform/text/ini.h"
#include "program_register.h"
#include "reference/department_store.h"
#include "report_bench_util.h"

namespace {

constexpr int kRows = 100000;
// The benchmarks switch between these two names. Both have three characters, so the stored paths
// keep their length.
const char* const kNames[] = {"技术部", "研发部"};

// Order matters: the assets get their departments first, because the inserts copy them into the
// transfer and loan rows. Even IDs go to transfers and odd ones to loans, so asset 10 yields a
// transfer below 技术部, asset 5 a loan below it, and assets 6 and 1 the namesake rows that a rename
// must leave alone.
const char* const kSetUp[] = {
    "update 固定资产 set 使用部门='技术部\\一科' where ID % 5 = 0",
    "update 固定资产 set 使用部门='技术部二组' where ID % 5 = 1",  // a namesake, not below
    "insert into 资产调拨 (资产编号,资产名称,调拨日期,调出部门,调入部门) select 资产编号,资产名称,"
    "登记日期,使用部门,使用部门 from 固定资产 where ID % 2 = 0",
    "insert into 资产借出 (资产编号,资产名称,借出日期,借出部门,借用部门,借用数量,是否归还) select "
    "资产编号,资产名称,登记日期,使用部门,使用部门,1,0 from 固定资产 where ID % 2 = 1",
    "update 员工 set 部门名称='技术部\\一科' where ID % 3 = 0",
};

struct Fixture : program_register::Register {
  int department_id = 0;

  Fixture() {
    open();
    sqlite3* h = raw();
    bool ok = fill(kRows, {kSetUp});
    sqlite3_stmt* st = nullptr;
    // The && chain stops at the first failure. If fill fails, st stays null, which
    // sqlite3_finalize accepts, and the process exits below.
    ok = ok && sqlite3_prepare_v2(h, "select ID from 部门 where 部门='技术部' and 上级=0", -1, &st,
                                  nullptr) == SQLITE_OK &&
         sqlite3_step(st) == SQLITE_ROW;
    if (ok) department_id = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    if (!ok) std::exit(1);
    // rename_department is given no connection, so the program's shared handles are pointed at
    // this database.
    database_handles().connection = &conn;
  }
};

bench_util::Shared<Fixture> fixture;

// Each run renames back and forth, so both sides do the same work on the same rows.
void BM_RenameDepartment(benchmark::State& state) {
  Fixture& f = fixture();
  // Even turns rename 技术部 to 研发部 and odd turns rename it back.
  int turn = 0;
  for (auto _ : state) {
    const QString from = QString::fromUtf8(kNames[turn % 2]);
    const QString to = QString::fromUtf8(kNames[(turn + 1) % 2]);
    ++turn;
    QString error;
    if (!rename_department(f.department_id, to, true, from, to, &error))
      state.SkipWithError(qPrintable(error));
  }
}

void BM_BareRenameDepartment(benchmark::State& state) {
  Fixture& f = fixture();
  sqlite3* h = f.raw();
  // Every table and column in which the bare side rewrites a department path; the department's own
  // row is updated separately by ID.
  const std::pair<const char*, const char*> columns[] = {
      {"固定资产", "使用部门"}, {"资产调拨", "调出部门"}, {"资产调拨", "调入部门"},
      {"资产借出", "借出部门"}, {"资产借出", "借用部门"}, {"员工", "部门名称"},
      {"进销主表", "领用部门"}};
  int turn = 0;
  for (auto _ : state) {
    const std::string from = kNames[turn % 2];
    const std::string to = kNames[(turn + 1) % 2];
    ++turn;
    bool ok = asset_fixture::exec(h, "begin") &&
              asset_fixture::exec(h, "update 部门 set 部门=" + asset_fixture::q(to) +
                                         " where ID=" + std::to_string(f.department_id));
    for (const auto& [table, column] : columns) {
      const std::string c = std::string("[") + column + "]";
      ok = ok && asset_fixture::exec(
                     h, std::string("update ") + table + " set " + c + "=" + asset_fixture::q(to) +
                            " || substr(" + c + "," + std::to_string(QString::fromStdString(from).size() + 1) +
                            ") where " + c + "=" + asset_fixture::q(from) + " or (" + c + ">=" +
                            asset_fixture::q(from + "\\") + " and " + c + "<" +
                            asset_fixture::q(from + "]") + ")");
    }
    ok = ok && asset_fixture::exec(h, "commit");
    if (!ok) state.SkipWithError("bare rename failed");
  }
}

// The count must be even. Four turns put the name back to 技术部, which the next benchmark expects at
// its turn 0; after an odd count its conditions would match no rows.
BENCHMARK(BM_RenameDepartment)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_BareRenameDepartment)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

int main(int argc, char** argv) {
  bench_util::RatioReporter reporter({{"BM_RenameDepartment", "BM_BareRenameDepartment"}}, {2.0});
  // The fixture is built and released through these callbacks, so its cost stays outside the
  // timing loops.
  return bench_util::run_console(argc, argv, &reporter, [] { fixture(); },
                                 [] { fixture.release(); });
}
