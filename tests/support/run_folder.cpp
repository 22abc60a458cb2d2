/*
 * Prepares the surroundings a start of the program needs: RunFolder gives a folder with settings,
 * a database and templates, and StartupHarness gives main-window hooks that record their calls.
 * Both change process-wide state in their constructors and reset it in their destructors, so the
 * object must live as long as the code under test relies on that state. The database and the
 * templates come from separate calls, so a test can start without them.
 */
#include "support/run_folder.h"

#include <QFile>

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/initial_database.h"
#include "core/installation.h"
#include "core/schema_upgrade.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/ini.h"
#include "platform/ui/run_directory.h"

namespace test_support {

const char kDatabasePassword[] = "Tst#9402xy";
const char kOrganisation[] = "测试单位";
const char kAdminPassword[] = "4321";

RunFolder::RunFolder() {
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
  ui::set_run_directory(QString());
}

void RunFolder::create_initial_database() const {
  QString error;
  // The leading :: picks the free function, which the member of the same name would otherwise
  // hide.
  ASSERT_TRUE(::create_initial_database(database(), QString::fromUtf8(kDatabasePassword),
                                        QString::fromUtf8(kAdminPassword), &error))
      << error.toStdString();
}

QStringList RunFolder::copy_shipped_templates() const {
  const QDir source(QStringLiteral(GDZC_SOURCE_DIR "/resources/report"));
  QStringList names = source.entryList({QStringLiteral("*.grf")}, QDir::Files, QDir::Name);
  // QFile::copy does not overwrite, so a second call on the same folder fails the test.
  for (const QString& name : names)
    EXPECT_TRUE(QFile::copy(source.filePath(name), path(QStringLiteral("report/") + name)));
  return names;
}

QStringList RunFolder::store_shipped_templates(db::Connection& connection) const {
  const QDir source(QStringLiteral(GDZC_SOURCE_DIR "/resources/report"));
  const QStringList names =
      source.entryList({QStringLiteral("*.grf")}, QDir::Files, QDir::Name);
  // Old rows go first, so the additions below do not duplicate a code; chopped(4) cuts the
  // extension, turning "abc.grf" into "abc".
  for (const QString& file : names)
    EXPECT_TRUE(connection.execute(QStringLiteral("delete from [报表模板] where 文件名='") +
                                   file.chopped(4) + u'\''))
        << connection.lastError().toStdString();
  db::Recordset rs(&connection);
  EXPECT_TRUE(rs.open(QStringLiteral("报表模板"), db::Recordset::Mode::Table))
      << rs.lastError().toStdString();
  for (const QString& file : names) {
    const QString code = file.chopped(4);
    QString name = report_template_display_name(code);
    // A template without a display name is stored under its code instead.
    if (name.isEmpty()) name = code;
    const QString text = load_template_file_text(source.filePath(file));
    // The chain stops at the first step that fails, so update() is not reached with a half-filled
    // row.
    EXPECT_TRUE(rs.addNew() && rs.setField(QStringLiteral("文件名"), code) &&
                rs.setField(QStringLiteral("名称"), name) &&
                rs.setField(QStringLiteral("分类"), name) &&
                rs.setField(QStringLiteral("文件"), text) &&
                rs.setField(QStringLiteral("默认"), true) && rs.update())
        << file.toStdString() << ": " << rs.lastError().toStdString();
  }
  rs.close();
  return names;
}

void RunFolder::write_file(const QString& relative, const QByteArray& bytes) const {
  QFile f(path(relative));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// saved_ copies the hooks before the body replaces them through the reference h.
StartupHarness::StartupHarness() : saved_(main_window_hooks()) {
  reset_shared_state();
  MainWindowHooks& h = main_window_hooks();
  // Hooks not set below are left at their defaults, not at what was installed before.
  h = MainWindowHooks{};
  h.open_login = [this](MainWindow*, const QString& tag) {
    calls << QStringLiteral("login:") + tag;
    // Every step before the login that writes has ended its transaction.
    const db::Connection* c = database_handles().connection;
    // No connection at all passes this check too.
    EXPECT_FALSE(c && c->inTransaction()) << "the schema steps left a transaction open";
    if (on_login) on_login();
    return login_result;
  };
  h.load_main_asset_list = [this](MainWindow*, const QString& sql) {
    calls << QStringLiteral("list:") + sql;
  };
  h.load_navigation_trees = [this](MainWindow*) { calls << QStringLiteral("trees"); };
  // Records the code and returns, so the test process keeps running.
  h.end_program = [this](int code) { calls << QStringLiteral("end:") + QString::number(code); };
}

StartupHarness::~StartupHarness() {
  // The hooks come back from the saved copy; the shared state is reset once more, so the next test
  // does not see this one's.
  main_window_hooks() = saved_;
  reset_shared_state();
}

}  // namespace test_support
