// Reports over the program's own database file read through the program's connection.

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/core_fixture.h"
#include "platform/db/connection.h"
#include "platform/report/report.h"

namespace {

TEST(ReportConnection, AReportOverTheProgramsFileSeesItsUncommittedRows) {
  core_test::RunFolder run;
  run.create_initial_database();
  const QString password = QString::fromUtf8(core_test::kDatabasePassword);
  {
    DatabaseSession session;
    ASSERT_TRUE(session.open(run.database(), password))
        << session.connection().lastError().toStdString();
    session.bind();
    ASSERT_EQ(report::Report::sharedConnection(), &session.connection());

    db::Connection& conn = session.connection();
    ASSERT_TRUE(conn.beginTrans());
    ASSERT_TRUE(conn.execute(QStringLiteral(
        "insert into 固定资产 (资产编号,资产类别,清理标志) values ('未提交1','电子设备',no)")))
        << conn.lastError().toStdString();

    // Bound by its connection text alone, as a stored template is.
    report::Report r;
    r.recordSet()->connection_text = build_connection_string(run.database(), password);
    r.recordSet()->query_sql =
        QStringLiteral("select 资产编号 from 固定资产 where 资产编号='未提交1'");
    QString error;
    ASSERT_TRUE(r.generate(&error)) << error.toStdString();
    EXPECT_EQ(r.recordSet()->recordCount(), 1);
    ASSERT_TRUE(conn.rollbackTrans());
  }
  EXPECT_EQ(report::Report::sharedConnection(), nullptr);  // the session's end clears it
}

}  // namespace
