// The backup, the restore and the initialisation of all asset data on a register of 100,000
// assets with history rows, against bare SQLite doing the same copies and deletes. Ours opens
// the files it copies through the data layer (the password check included) and, at a restore,
// keeps the live database as a .bak copy and brings the restored file to the current layout.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "asset_fixture.h"
#include "core/app_state.h"
#include "core/backup_restore.h"
#include "core/data_initialisation_window.h"
#include "core/main_window.h"
#include "platform/db/connection.h"
#include "platform/db/connection_private.h"
#include "platform/text/format.h"
#include "program_register.h"
#include "report_bench_util.h"

namespace {

constexpr int kRows = 100000;
using program_register::kPassword;

// A complete copy by SQLite's online backup, from one open handle into another.
bool copy_database(sqlite3* from, sqlite3* to) {
  sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
  if (!b) return false;
  const int rc = sqlite3_backup_step(b, -1);
  sqlite3_backup_finish(b);
  return rc == SQLITE_DONE;
}

bool copy_file(const QString& from, const QString& to) {
  sqlite3* a = nullptr;
  sqlite3* b = nullptr;
  bool ok = sqlite3_open_v2(QFile::encodeName(from).constData(), &a, SQLITE_OPEN_READONLY,
                            nullptr) == SQLITE_OK &&
            sqlite3_open(QFile::encodeName(to).constData(), &b) == SQLITE_OK && copy_database(a, b);
  sqlite3_close(a);
  sqlite3_close(b);
  return ok;
}

struct Fixture : program_register::Register {
  QString live;
  QString full;  // the full register, to start each run from

  Fixture() {
    live = path("data/gdzc.mdb");
    open();
    const bool ok = fill(kRows, {program_register::kHistory});
    full = path("full.mdb");
    if (!ok || !copy_file(live, full)) std::exit(1);
    DatabaseHandles& handles = database_handles();
    handles.connection = &conn;
    handles.database_path = live;
    handles.data_folder = path("data/");
    handles.database_password = QString::fromLatin1(kPassword);
  }
  // Back to the full register (not measured).
  void refill() {
    sqlite3* from = nullptr;
    sqlite3_open_v2(QFile::encodeName(full).constData(), &from, SQLITE_OPEN_READONLY, nullptr);
    if (!copy_database(from, raw())) std::exit(1);
    sqlite3_close(from);
    db::ConnectionInternals(conn).schemaChanged();
  }
  void remove_copies() {
    for (const QString& name : QDir(path("data")).entryList({"*.bak"}, QDir::Files))
      QFile::remove(path("data/") + name);
    QFile::remove(path("backup.mdb"));
  }
};

bench_util::Shared<Fixture> fixture;

void BM_Backup(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    QString error;
    if (!backup_database_file(f.live, QString::fromLatin1(kPassword), f.path("backup.mdb"), &error))
      state.SkipWithError(qPrintable(error));
  }
}

void BM_BareBackup(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    QFile::remove(f.path("backup.mdb"));
    if (!copy_file(f.live, f.path("backup.mdb"))) state.SkipWithError("backup");
  }
}

void BM_Restore(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    state.PauseTiming();
    f.remove_copies();
    state.ResumeTiming();
    QString kept, error;
    if (!restore_database(f.conn, f.full, QDateTime::currentDateTime(), &kept, &error))
      state.SkipWithError(qPrintable(error));
  }
}

// The same two copies: the live file kept aside, the chosen one copied in.
void BM_BareRestore(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    state.PauseTiming();
    f.remove_copies();
    state.ResumeTiming();
    if (!copy_file(f.live, f.path("data/kept.bak"))) state.SkipWithError("keep");
    sqlite3* from = nullptr;
    sqlite3_open_v2(QFile::encodeName(f.full).constData(), &from, SQLITE_OPEN_READONLY, nullptr);
    if (!copy_database(from, f.raw())) state.SkipWithError("restore");
    sqlite3_close(from);
  }
}

void BM_InitialiseAssets(benchmark::State& state) {
  Fixture& f = fixture();
  const InitialisationOption& option = initialisation_options().front();
  for (auto _ : state) {
    state.PauseTiming();
    f.refill();
    state.ResumeTiming();
    QString error;
    if (!initialise_data(f.conn, option, &error)) state.SkipWithError(qPrintable(error));
  }
}

void BM_BareInitialiseAssets(benchmark::State& state) {
  Fixture& f = fixture();
  const InitialisationOption& option = initialisation_options().front();
  std::string sql = "begin;";
  for (const QString& t : option.tables)
    if (f.conn.userTables().contains(t)) sql += "delete from \"" + t.toStdString() + "\";";
  sql += "commit;";
  for (auto _ : state) {
    state.PauseTiming();
    f.refill();
    state.ResumeTiming();
    if (!asset_fixture::exec(f.raw(), sql)) state.SkipWithError("delete");
  }
}

BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareBackup)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareRestore)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_InitialiseAssets)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareInitialiseAssets)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  bench_util::RatioReporter reporter({{"BM_Backup", "BM_BareBackup"},
                                      {"BM_Restore", "BM_BareRestore"},
                                      {"BM_InitialiseAssets", "BM_BareInitialiseAssets"}},
                                     {1.5, 2.0, 1.5});
  return bench_util::run_console(argc, argv, &reporter, [] { fixture(); },
                                 [] { fixture.release(); });
}
