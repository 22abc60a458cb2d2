/*
 * Builds and tears down the environment of the reporting tests and supplies their templates.
 * SetUp() creates the database file, opens it through a DatabaseSession and publishes it in
 * database_handles(), which exec() and add_template() then use. Reads go through a second
 * connection instead, so they show what was stored and not what the program's connection holds.
 * TearDown() undoes the steps in reverse order.
 */
#include "reporting/reporting_fixture.h"

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "platform/ui/run_directory.h"
#include "support/second_connection.h"

namespace reporting_test {
namespace {

const char kPassword[] = "Rpt#7713pw";

}  // namespace

void ReportingTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  // The database path lies inside data, so the folder must exist before the file is created.
  QDir(dir_.path()).mkpath(QStringLiteral("data"));
  QDir(dir_.path()).mkpath(QStringLiteral("report"));
  ui::set_run_directory(dir_.path());
  QString error;
  ASSERT_TRUE(db::Connection::create(database(), QString::fromLatin1(kPassword), &error))
      << error.toStdString();
  // State left by an earlier test is dropped before the new session is bound; resetting later
  // would wipe the handles filled in below.
  reset_shared_state();
  print_request().clear();
  session_ = std::make_unique<DatabaseSession>();
  ASSERT_TRUE(session_->open(database(), QString::fromLatin1(kPassword)));
  // Needed before any exec(): the lines after it fill in only the path, password and connection
  // string, not the connection pointer.
  session_->bind();
  DatabaseHandles& h = database_handles();
  h.database_path = database();
  h.database_password = QString::fromLatin1(kPassword);
  h.connection_string = build_connection_string(database(), h.database_password);
  reports_ = std::make_unique<ReportObjectsScope>();
  exec(
      QStringLiteral("Create Table [报表模板] ([ID] integer identity(1,1),[名称] Text(50),"
                     "[分类] Text(50),[文件名] Text(50),[文件] Memo,[默认] bit)"));
  exec(
      QStringLiteral("Create Table [固定资产] ([ID] integer identity(1,1),[资产编号] Text(50),"
                     "[资产名称] Text(50),[备注] Text(50))"));
}

// The report objects go before the session they were created after, and the shared state is reset
// once neither exists any more.
void ReportingTest::TearDown() {
  reports_.reset();
  session_.reset();
  print_request().clear();
  reset_shared_state();
  ui::set_run_directory(QString());
}

// A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
void ReportingTest::exec(const QString& sql) {
  db::Connection* c = database_handles().connection;
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(c->execute(sql)) << sql.toStdString() << ": " << c->lastError().toStdString();
}

qint64 ReportingTest::add_template(const QString& name, const QString& category,
                                   const QString& code, const QString& text) {
  // The checks are EXPECT because an ASSERT cannot be used in a function that returns a value.
  db::Recordset rs(database_handles().connection);
  EXPECT_TRUE(rs.open(QStringLiteral("报表模板"), db::Recordset::Mode::Table));
  EXPECT_TRUE(rs.addNew());
  rs.setField(QStringLiteral("名称"), name);
  rs.setField(QStringLiteral("分类"), category);
  rs.setField(QStringLiteral("文件名"), code);
  rs.setField(QStringLiteral("文件"), text);
  EXPECT_TRUE(rs.update()) << rs.lastError().toStdString();
  // Read after update(), once the identity column of the new row has its value.
  const qint64 id = rs.integer(QStringLiteral("ID"));
  rs.close();
  return id;
}

QStringList ReportingTest::rows(const QString& sql) {
  return test_support::rows_through_second_connection(database(), QString::fromLatin1(kPassword),
                                                      sql);
}

// A missing row and an empty text both come back as an empty string.
QString ReportingTest::stored_text(qint64 id) {
  const QStringList r = rows(QStringLiteral("select 文件 from [报表模板] where id=%1").arg(id));
  return r.isEmpty() ? QString() : r.first();
}

QString list_template() {
  report::Report r;
  r.title = QStringLiteral("清单");
  r.addParameter(QStringLiteral("单位名称"));
  r.addParameter(QStringLiteral("填表人"));
  report::DetailGrid* grid = r.ensureGrid();
  // Field name, column name and title are the same text, so tests can look up a field and its
  // column by one name.
  for (const char* name : {"资产编号", "资产名称", "备注"}) {
    r.recordSet()->addField(QString::fromUtf8(name));
    grid->addColumn(QString::fromUtf8(name), QString::fromUtf8(name), QString::fromUtf8(name), 3);
  }
  return r.saveToText();
}

// 到期标记 is a field without a grid column: the per-record event writes it and tests read it from the
// record set.
QString due_template() {
  report::Report r;
  report::DetailGrid* grid = r.ensureGrid();
  r.recordSet()->addField(QStringLiteral("资产编号"));
  r.recordSet()->addField(QStringLiteral("入帐日期"), report::FieldKind::Date);
  r.recordSet()->addField(QStringLiteral("预计使用年限"), report::FieldKind::Integer);
  r.recordSet()->addField(QStringLiteral("资产数量"), report::FieldKind::Integer);
  r.recordSet()->addField(QStringLiteral("到期标记"), report::FieldKind::Integer);
  grid->addColumn(QStringLiteral("资产编号"), QStringLiteral("资产编号"),
                  QStringLiteral("资产编号"), 3);
  return r.saveToText();
}

}  // namespace reporting_test
