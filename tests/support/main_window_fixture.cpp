/*
 * Builds a main window over a new database for each test and removes it again. SetUp() installs
 * the parts, constructs the window, opens the database through it, then runs the layout and stores
 * the templates. The helpers write through the connection in database_handles() and read back
 * through a second one.
 */
#include "support/main_window_fixture.h"

#include <QFile>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/main_window_parts.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/gbk.h"
#include "register/asset_list.h"
#include "register/register_parts.h"
#include "reporting/reporting_parts.h"
#include "support/second_connection.h"

namespace test_support {
namespace {

QStringList layout_statements() {
  QFile f(QStringLiteral(GDZC_FIXTURES_DIR "/full_layout.sql"));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  QStringList out;
  for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
    // Each line is run as one statement, so a statement in the layout file may not span lines.
    // Blank lines and lines starting with -- are skipped.
    const QString s = line.trimmed();
    if (!s.isEmpty() && !s.startsWith(QLatin1String("--"))) out << s;
  }
  return out;
}

}  // namespace

void MainWindowTest::install_parts() {
  install_core_main_window_parts();
  install_reporting_main_window_parts();
  install_register_main_window_parts();
}

void MainWindowTest::SetUp() {
  const QString password = QString::fromUtf8(kDatabasePassword);
  QString error;
  ASSERT_TRUE(db::Connection::create(database(), password, &error)) << error.toStdString();

  // The hooks are global, so they are saved and emptied first; parts installed by an earlier test
  // would otherwise still be in place beside the new ones.
  saved_hooks_ = main_window_hooks();
  main_window_hooks() = MainWindowHooks{};
  reset_shared_state();
  // Must come before the window is constructed. The call is virtual, so the parts of a derived
  // fixture are included.
  install_parts();

  window_ = std::make_unique<MainWindow>();
  ASSERT_TRUE(window_->database().open(database(), password));
  window_->database().bind();
  DatabaseHandles& h = database_handles();
  h.database_path = database();
  h.database_password = password;
  h.connection_string = build_connection_string(database(), h.database_password);
  app_context().user_name = QStringLiteral("管理员");
  // Runs only after bind(), since exec() takes its connection from database_handles().
  exec(layout_statements());
  run_.store_shipped_templates(window_->database().connection());
}

void MainWindowTest::TearDown() {
  // The window goes first, while the hooks and shared state it was built with are still in place.
  window_.reset();
  main_window_hooks() = saved_hooks_;
  reset_shared_state();
}

void MainWindowTest::exec(const QStringList& statements) {
  db::Connection* c = database_handles().connection;
  ASSERT_NE(c, nullptr);
  // Stops at the first refused statement; those before it stay applied.
  for (const QString& s : statements)
    ASSERT_TRUE(c->execute(s)) << s.toStdString() << ": " << c->lastError().toStdString();
}

QStringList MainWindowTest::rows(const QString& sql) {
  return rows_through_second_connection(database(), QString::fromUtf8(kDatabasePassword), sql);
}

QString MainWindowTest::shipped_list_template() const {
  QString text;
  EXPECT_TRUE(text::read_gbk_file(QStringLiteral(GDZC_SOURCE_DIR "/resources/report/") +
                                      QString::fromUtf8(kMainListTemplateCode) +
                                      QStringLiteral(".grf"),
                                  &text));
  return text;
}

// The old row is deleted before the new one is added, so the code has one row at most. With an
// empty text the function ends after the delete.
void MainWindowTest::store_list_template(const QString& text) {
  const QString code = QString::fromUtf8(kMainListTemplateCode);
  exec({QStringLiteral("delete from [报表模板] where 文件名=") + quote_sql_text(code)});
  if (text.isEmpty()) return;
  db::Recordset rs(database_handles().connection);
  ASSERT_TRUE(rs.open(QStringLiteral("报表模板"), db::Recordset::Mode::Table));
  ASSERT_TRUE(rs.addNew());
  rs.setField(QStringLiteral("名称"), QStringLiteral("主界面"));
  rs.setField(QStringLiteral("文件名"), code);
  rs.setField(QStringLiteral("文件"), text);
  ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
  rs.close();
}

}  // namespace test_support
