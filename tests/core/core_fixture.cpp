/*
 * Gives the tests a run folder with its settings file, hooks that record start-up steps instead of
 * performing them, and direct SQLite access to a database file. The run directory, the main window
 * hooks and the shared state are process-wide, so the constructors set them and the destructors
 * put them back; the objects must therefore live as long as the code under test uses them. The
 * dump and raw helpers open their own connection for each call, so they see what has been
 * committed to the file rather than what the application's connection believes.
 */
#include "core/core_fixture.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/app_state.h"
#include "core/initial_database.h"
#include "core/installation.h"
#include "platform/db/connection.h"
#include "platform/text/ini.h"
#include "platform/ui/run_directory.h"

namespace core_test {

// The run folder writes these three into its settings file, and the initial database is created
// with both passwords. A test that opens the database has to pass the same value.
const char kDatabasePassword[] = "Tst#9402xy";
const char kOrganisation[] = "测试单位";
const char kAdminPassword[] = "4321";

RunFolder::RunFolder() {
  // `EXPECT_` rather than `ASSERT_`, because a fatal assertion cannot be used in a constructor. A
  // failure is recorded and construction goes on.
  EXPECT_TRUE(dir_.isValid());
  QDir(dir_.path()).mkpath(QStringLiteral("data"));
  QDir(dir_.path()).mkpath(QStringLiteral("report"));
  ui::set_run_directory(dir_.path());
  const QString ini = path(QStringLiteral("gdzc.ini"));
  const QString section = QStringLiteral("安装");
  EXPECT_TRUE(text::ini_write(ini, section, QStringLiteral("数据库密码"),
                              QString::fromUtf8(kDatabasePassword)));
  EXPECT_TRUE(
      text::ini_write(ini, section, QStringLiteral("使用单位"), QString::fromUtf8(kOrganisation)));
  EXPECT_TRUE(text::ini_write(ini, section, QStringLiteral("管理员初始密码"),
                              QString::fromUtf8(kAdminPassword)));
}

RunFolder::~RunFolder() {
  // Clears the directory instead of restoring an earlier one, so of two folders alive together the
  // first to be destroyed clears it for both.
  ui::set_run_directory(QString());
}

void RunFolder::create_initial_database() const {
  QString error;
  // The leading `::` is needed: the member of the same name would otherwise hide the free
  // function. A fatal failure returns from this method alone, and the calling test continues.
  ASSERT_TRUE(::create_initial_database(database(), QString::fromUtf8(kDatabasePassword),
                                        QString::fromUtf8(kAdminPassword), &error))
      << error.toStdString();
}

QStringList RunFolder::copy_shipped_templates() const {
  const QDir source(QStringLiteral(GDZC_SOURCE_DIR "/resources/report"));
  QStringList names = source.entryList({QStringLiteral("*.grf")}, QDir::Files, QDir::Name);
  // `QFile::copy` does not overwrite, so a second call in the same folder reports a failure for
  // each template already there.
  for (const QString& name : names)
    EXPECT_TRUE(QFile::copy(source.filePath(name), path(QStringLiteral("report/") + name)));
  return names;
}

// Replaces an existing file and writes the bytes unchanged, so the caller chooses the encoding.
// The folder must exist already.
void RunFolder::write_file(const QString& relative, const QByteArray& bytes) const {
  QFile f(path(relative));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The hooks are copied in the initialiser list, before the body replaces them; copying later would
// save the recorders themselves.
StartupHarness::StartupHarness() : saved_(main_window_hooks()) {
  reset_shared_state();
  MainWindowHooks& h = main_window_hooks();
  // Starts from default hooks, so nothing installed by an earlier test remains behind the four set
  // below.
  h = MainWindowHooks{};
  // The recorders capture `this` and append to `calls` in the order they run, for example `login:`
  // plus the tag, then `list:` plus the SQL.
  h.open_login = [this](MainWindow*, const QString& tag) {
    calls << QStringLiteral("login:") + tag;
    // Every step before the login that writes has ended its transaction.
    const db::Connection* c = database_handles().connection;
    EXPECT_FALSE(c && c->inTransaction()) << "the schema steps left a transaction open";
    // Runs after the call is recorded and before the result is returned, so a test can look at or
    // change the state at the moment of login.
    if (on_login) on_login();
    return login_result;
  };
  h.load_main_asset_list = [this](MainWindow*, const QString& sql) {
    calls << QStringLiteral("list:") + sql;
  };
  h.load_navigation_trees = [this](MainWindow*) { calls << QStringLiteral("trees"); };
  h.end_program = [this](int code) { calls << QStringLiteral("end:") + QString::number(code); };
}

StartupHarness::~StartupHarness() {
  main_window_hooks() = saved_;
  reset_shared_state();
}

namespace {

// The prefix keeps the storage type visible: integer 1 gives `i:1` while text 1 gives `t:1`, so a
// value that changed its type shows up in a comparison.
QString cell_text(sqlite3_stmt* st, int i) {
  switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
      return QStringLiteral("NULL");
    case SQLITE_INTEGER:
      return QStringLiteral("i:") + QString::number(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT:
      // Seventeen significant digits are enough to tell any two different doubles apart.
      return QStringLiteral("f:") + QString::number(sqlite3_column_double(st, i), 'g', 17);
    case SQLITE_BLOB:
      return QStringLiteral("b:") +
             QString::fromLatin1(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                            sqlite3_column_bytes(st, i))
                                     .toHex());
    default:
      return QStringLiteral("t:") +
             QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
  }
}

// One string per row, such as `name=t:ID|type=t:INTEGER`. SQL that does not compile marks the test
// as failed and returns an empty list, the same value as a query without rows.
QStringList query(sqlite3* db, const QString& sql) {
  QStringList rows;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql.toStdString();
    return rows;
  }
  while (sqlite3_step(st) == SQLITE_ROW) {
    QStringList cells;
    for (int i = 0; i < sqlite3_column_count(st); ++i)
      cells << QString::fromUtf8(sqlite3_column_name(st, i)) + u'=' + cell_text(st, i);
    rows << cells.join(u'|');
  }
  sqlite3_finalize(st);
  return rows;
}

}  // namespace

QString dump_database(const QString& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << path.toStdString();
    // SQLite can hand back a connection even when opening fails, and it has to be closed all the
    // same.
    sqlite3_close(db);
    return {};
  }
  QString out;
  const QStringList tables =
      query(db, QStringLiteral("select name from sqlite_master where type='table' order by name"));
  for (const QString& t : tables) {
    // Undoes the cell format: `name=t:部门` becomes `t:部门` after the first `=`, and dropping two
    // characters leaves `部门`.
    const QString name = t.section(u'=', 1).mid(2);
    out += QStringLiteral("== ") + name + u'\n';
    // Column names and types go into the dump as well, so a changed table differs even when it
    // holds no rows.
    out += query(db, QStringLiteral("select name, type from pragma_table_info('%1')").arg(name))
               .join(u'\n');
    out += u'\n';
    out += query(db, QStringLiteral("select * from \"%1\"").arg(name)).join(u'\n');
    out += u'\n';
  }
  sqlite3_close(db);
  return out;
}

QStringList raw_rows(const QString& path, const QString& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << path.toStdString();
    sqlite3_close(db);
    return {};
  }
  QStringList out = query(db, sql);
  sqlite3_close(db);
  return out;
}

void raw_sql(const QString& path, const QString& sql) {
  sqlite3* db = nullptr;
  // Unlike the two readers, this opens for writing and creates the file if it is missing.
  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
  EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "") << " in " << sql.toStdString();
  sqlite3_free(err);
  sqlite3_close(db);
}

}  // namespace core_test
