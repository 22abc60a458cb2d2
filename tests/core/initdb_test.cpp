#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <functional>

#include <gtest/gtest.h>

#include "core/core_fixture.h"
#include "core/initial_database.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

namespace {

using core_test::RunFolder;

// A database as a new installation needs it: it opens with the password and 管理员 can log in.
bool complete(const QString& path) {
  db::Connection c;
  if (!c.open(path, QString::fromUtf8(core_test::kDatabasePassword))) return false;
  db::Recordset rs(&c);
  if (!rs.open(QStringLiteral("select 姓名 from 用户 where 姓名='管理员'"))) return false;
  return rs.recordCount() == 1 && c.userTables().size() > 10;
}

QStringList data_files(const RunFolder& run) {
  return QDir(run.path(QStringLiteral("data"))).entryList(QDir::Files | QDir::Hidden);
}

// Exit code of gdzc-initdb on the run folder; with kill_after_ms it is killed that long after
// its start (-1 when it was).
int run_initdb(const RunFolder& run, int kill_after_ms = -1) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(QStringLiteral(GDZC_INITDB), {QStringLiteral("--home"), run.path(QStringLiteral("."))});
  if (!p.waitForStarted()) return -2;
  if (kill_after_ms >= 0) {
    QThread::msleep(kill_after_ms);
    p.kill();
  }
  p.waitForFinished(60000);
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

TEST(InitialDatabase, ABuildFailingHalfWayLeavesNoFileAndARerunBuildsIt) {
  RunFolder run;
  const QString script = QStringLiteral(
      "create table 甲 ([ID] integer identity(1,1) PRIMARY KEY);\n"
      "insert into 甲 ([ID]) values (1);\n"
      "this is no statement;\n");
  QString error;
  EXPECT_FALSE(build_database(run.database(), QString::fromUtf8(core_test::kDatabasePassword),
                              QStringLiteral("1"), script, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("this is no statement"))) << error.toStdString();
  EXPECT_EQ(data_files(run), QStringList());
  ASSERT_EQ(run_initdb(run), 0);
  EXPECT_TRUE(complete(run.database()));
  EXPECT_EQ(data_files(run), QStringList{QStringLiteral("gdzc.mdb")});
}

// Whenever the build is killed there is no database or a complete one, never a file that the
// program would take for an installation with no accounts; the next run completes it.
TEST(InitialDatabase, KilledAtAnyMomentLeavesNoDatabaseOrACompleteOne) {
  RunFolder run;
  for (int ms = 0; ms <= 120; ms += 6) {
    SCOPED_TRACE(ms);
    run_initdb(run, ms);
    if (QFile::exists(run.database())) {
      EXPECT_TRUE(complete(run.database()));
      for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(run.database() + suffix);
    }
  }
  ASSERT_EQ(run_initdb(run), 0);
  EXPECT_TRUE(complete(run.database()));
  EXPECT_EQ(data_files(run), QStringList{QStringLiteral("gdzc.mdb")});
}

// What an older version's interrupted run left is built anew; a database is never touched.
TEST(InitialDatabase, LeftoversOfAnInterruptedRunAreRebuiltADatabaseIsKept) {
  struct Case {
    const char* name;
    std::function<void(const RunFolder&)> prepare;
    bool rebuilt;
  };
  const QString password = QString::fromUtf8(core_test::kDatabasePassword);
  const Case cases[] = {
      {"empty file", [](const RunFolder& run) { run.write_file("data/gdzc.mdb", {}); }, true},
      {"our file without tables",
       [&](const RunFolder& run) {
         QString error;
         ASSERT_TRUE(db::Connection::create(run.database(), password, &error));
       },
       true},
      {"a database with a table of its own",
       [&](const RunFolder& run) {
         QString error;
         ASSERT_TRUE(db::Connection::create(run.database(), password, &error));
         db::Connection c;
         ASSERT_TRUE(c.open(run.database(), password));
         ASSERT_TRUE(c.execute(QStringLiteral("create table 甲 (x integer)")));
       },
       false},
      {"a file of another password",
       [](const RunFolder& run) {
         QString error;
         ASSERT_TRUE(db::Connection::create(run.database(), QStringLiteral("other"), &error));
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunFolder run;
    c.prepare(run);
    const QByteArray before = [&] {
      QFile f(run.database());
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_EQ(run_initdb(run), 0);
    EXPECT_EQ(complete(run.database()), c.rebuilt);
    if (!c.rebuilt) {
      QFile f(run.database());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(f.readAll(), before);
    }
  }
}

}  // namespace
