/*
 * Builds a main window over a new password-protected database in a temporary folder for each test,
 * and takes it down again. SetUp creates the file, swaps in fresh hooks and shared state, installs
 * the parts, opens the window's connection and then loads the layout and the list template through
 * it. Statements run on the window's connection, while query results come back through a second
 * one, so a test sees what is stored in the file.
 */
#include "register/register_fixture.h"

#include <QFile>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/main_window_parts.h"
#include "core/runtime_error.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "platform/text/gbk.h"
#include "platform/ui/run_directory.h"
#include "register/asset_list.h"
#include "register/register_parts.h"
#include "support/second_connection.h"

namespace register_test {
namespace {

const char kPassword[] = "Reg#5521pw";

// Reads one statement per line, so a statement in the layout file cannot span lines. Blank lines
// and lines starting with -- are dropped.
QStringList layout_statements() {
  QFile f(QStringLiteral(GDZC_FIXTURES_DIR "/full_layout.sql"));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  QStringList out;
  for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
    const QString s = line.trimmed();
    if (!s.isEmpty() && !s.startsWith(QLatin1String("--"))) out << s;
  }
  return out;
}

}  // namespace

void RegisterTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  QDir(dir_.path()).mkpath(QStringLiteral("data"));
  QDir(dir_.path()).mkpath(QStringLiteral("report"));
  ui::set_run_directory(dir_.path());
  QString error;
  ASSERT_TRUE(db::Connection::create(database(), QString::fromLatin1(kPassword), &error))
      << error.toStdString();

  // The hooks are saved before they are replaced, so TearDown can put them back.
  saved_hooks_ = main_window_hooks();
  main_window_hooks() = MainWindowHooks{};
  reset_shared_state();
  install_core_main_window_parts();
  install_register_main_window_parts();

  window_ = std::make_unique<MainWindow>();
  ASSERT_TRUE(window_->database().open(database(), QString::fromLatin1(kPassword)));
  // exec() below asserts a connection in database_handles(), so the binding has to come before the
  // layout is loaded.
  window_->database().bind();
  DatabaseHandles& h = database_handles();
  h.database_path = database();
  h.database_password = QString::fromLatin1(kPassword);
  h.connection_string = build_connection_string(database(), h.database_password);
  app_context().user_name = QStringLiteral("管理员");
  exec(layout_statements());
  store_list_template(shipped_list_template());
}

void RegisterTest::TearDown() {
  // The window goes first, while the hooks and shared state it was built with are still in place.
  window_.reset();
  main_window_hooks() = saved_hooks_;
  reset_shared_state();
  ui::set_run_directory(QString());
}

// Stops at the first statement that fails; the ones after it do not run.
void RegisterTest::exec(const QStringList& statements) {
  db::Connection* c = database_handles().connection;
  ASSERT_NE(c, nullptr);
  for (const QString& s : statements)
    ASSERT_TRUE(c->execute(s)) << s.toStdString() << ": " << c->lastError().toStdString();
}

QStringList RegisterTest::rows(const QString& sql) {
  return test_support::rows_through_second_connection(database(), QString::fromLatin1(kPassword),
                                                      sql);
}

QString RegisterTest::shipped_list_template() const {
  QString text;
  EXPECT_TRUE(text::read_gbk_file(QStringLiteral(GDZC_SOURCE_DIR "/resources/report/") +
                                      QString::fromUtf8(kMainListTemplateCode) +
                                      QStringLiteral(".grf"),
                                  &text));
  return text;
}

// Deletes the stored row before adding the new one, so the code keeps a single row. An empty text
// ends after the delete and leaves the database without a list template.
void RegisterTest::store_list_template(const QString& text) {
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

}  // namespace register_test
