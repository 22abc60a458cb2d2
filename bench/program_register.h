#pragma once
// A register built the way the program builds one, for benchmarks that measure the program's own
// commands: a run directory with its data folder, the initial database created with the
// password and opened through the data layer at the current layout, then filled through SQLite
// directly (asset_fixture). All of it is set-up, not what is measured; any failure ends the run.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "asset_fixture.h"
#include "core/initial_database.h"
#include "core/schema_upgrade.h"
#include "platform/db/connection.h"
#include "platform/db/connection_private.h"
#include "platform/ui/run_directory.h"

namespace program_register {

inline const char kPassword[] = "Bench#2026x";

// A loan, a repair, a transfer, a depreciation row, a configuration value and an attached item
// for every asset.
inline const char* const kHistory[] = {
    "insert into 资产借出 (资产编号,资产名称,借出日期,借用数量,是否归还) select 资产编号,资产名称,"
    "登记日期,1,0 from 固定资产",
    "insert into 资产维修 (资产编号,资产名称,修理日期,修理费用) select 资产编号,资产名称,登记日期,"
    "120.5 from 固定资产",
    "insert into 资产调拨 (资产编号,资产名称,调拨日期,调出部门,调入部门) select 资产编号,资产名称,"
    "登记日期,使用部门,使用部门 from 固定资产",
    "insert into 折旧 (资产编号,本月折旧) select 资产编号,12.5 from 固定资产",
    "insert into 资产配置 (zcbh,pzid,pztext) select 资产编号,1,'i5' from 固定资产",
    "insert into 附属设备 (zcid,名称,数量,单价,金额) select ID,'显示器',1,800,800 from 固定资产",
};

struct Register {
  QTemporaryDir dir;
  db::Connection conn;

  Register() {
    ui::set_run_directory(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("data"));
  }
  QString path(const char* relative) const {
    return QDir(dir.path()).filePath(QString::fromUtf8(relative));
  }
  sqlite3* raw() { return db::ConnectionInternals(conn).handle(); }

  // The initial database at data/gdzc.mdb, opened and brought to the current layout;
  // `extra_tables` are created before the query indexes, as the upgrades that bring them would.
  void open(std::initializer_list<const char*> extra_tables = {}) {
    const QString file = path("data/gdzc.mdb");
    QString error;
    if (!create_initial_database(file, QString::fromLatin1(kPassword), QStringLiteral("8888"),
                                 &error) ||
        !conn.open(file, QString::fromLatin1(kPassword))) {
      std::fprintf(stderr, "database: %s %s\n", qPrintable(error), qPrintable(conn.lastError()));
      std::exit(1);
    }
    upgrade_database_schema(conn);
    create_missing_tables(conn);
    for (const char* sql : extra_tables) conn.execute(QString::fromUtf8(sql));
    ensure_query_indexes(conn);
  }

  // `rows` assets, then the given groups of statements in one transaction.
  bool fill(int rows, std::initializer_list<std::span<const char* const>> groups) {
    sqlite3* h = raw();
    bool ok = asset_fixture::fill_register(h, rows) && asset_fixture::exec(h, "begin");
    for (std::span<const char* const> group : groups)
      for (const char* sql : group) ok = ok && asset_fixture::exec(h, sql);
    return ok && asset_fixture::exec(h, "commit");
  }
};

// A prepared statement of a bare twin; one that does not prepare ends the run.
struct Statement {
  sqlite3_stmt* st = nullptr;
  Statement(sqlite3* h, const std::string& sql) {
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(h));
      std::exit(1);
    }
  }
  ~Statement() { sqlite3_finalize(st); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  // Binds the text as ?1 and runs the statement to its end; the rows' first column as text.
  int run(const QByteArray& text, std::vector<std::string>* texts = nullptr) {
    sqlite3_bind_text(st, 1, text.constData(), int(text.size()), SQLITE_STATIC);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
      if (texts) texts->emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_reset(st);
    return rc;
  }
};

}  // namespace program_register
