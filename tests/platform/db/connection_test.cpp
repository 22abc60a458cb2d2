/*
 * Exercises db::Connection on real files in temporary directories: creation, refused opens,
 * single-statement execution, nested transactions, backup, compaction and recovery after a process
 * dies. Tests built on DbFixture start with an open connection and two empty tables; the others
 * lay out their own file first. Stored values are read back with scalar, which queries the SQLite
 * handle directly, so a check does not lean on the recordset code. Several refusal tests compare
 * the file's hash or the folder's listing before and after, since a refused call must leave
 * nothing behind.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "db_fixture.h"
#include "platform/db/connection_private.h"
#include "platform/db/schema_cache.h"

using db_test::DbFixture;
using db_test::file_hash;
using db_test::raw;
using db_test::scalar;

namespace {

// One refused open: make prepares the path, then the test opens it with password and looks for
// message in the error. The name becomes part of the GoogleTest case name, so it must be unique
// and hold only letters, digits or underscores.
struct RefusedOpen {
  const char* name;
  std::function<void(const QString& path)> make;  // lays out the file (or not)
  const char* password;
  const char* message;  // a part of the error text
};

class RefusedOpenTest : public ::testing::TestWithParam<RefusedOpen> {};

TEST_P(RefusedOpenTest, FailsWithClearTextAndLeavesFileAlone) {
  QTemporaryDir dir;
  const QString path = dir.filePath("gdzc.mdb");
  GetParam().make(path);
  const bool existed = QFile::exists(path);
  // A missing file hashes to an empty array, so for MissingFile the two hashes agree trivially and
  // the existence check is what shows that open did not create the file.
  const QByteArray before = file_hash(path);
  // The listing catches side files, such as a journal, that a failed open could leave next to an
  // unchanged database.
  const QStringList files_before = QDir(dir.path()).entryList(QDir::Files);

  db::Connection c;
  EXPECT_FALSE(c.open(path, QString::fromUtf8(GetParam().password)));
  EXPECT_FALSE(c.isOpen());
  EXPECT_TRUE(c.lastError().contains(QString::fromUtf8(GetParam().message)))
      << c.lastError().toStdString();
  EXPECT_EQ(QFile::exists(path), existed);
  EXPECT_EQ(file_hash(path), before);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), files_before);
}

// The ASSERT macros return from this helper only, not from the calling test. The connection goes
// out of scope here, before the test takes its first hash.
void make_ours(const QString& path) {
  QString error;
  ASSERT_TRUE(db::Connection::create(path, "secret", &error)) << error.toStdString();
  db::Connection c;
  ASSERT_TRUE(c.open(path, "secret"));
  ASSERT_TRUE(c.execute("create table t (a integer)"));
  ASSERT_TRUE(c.execute("insert into t (a) values (1)"));
}

// The destructor of f flushes and closes the file on return, so the bytes are in place when the
// caller hashes it. Empty input still creates a file, of length zero.
void write_bytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// WrongPassword differs from the real password only in the case of its first letter, so it also
// pins down that the comparison is case sensitive. Foreign bytes, an empty file and a plain SQLite
// file share one message.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedOpenTest,
    ::testing::Values(RefusedOpen{"WrongPassword", make_ours, "Secret", "密码错误"},
                      RefusedOpen{"MissingPassword", make_ours, "", "没有提供数据库密码"},
                      RefusedOpen{"MissingFile", [](const QString&) {}, "secret",
                                  "找不到数据库文件"},
                      RefusedOpen{"NotSqlite",
                                  [](const QString& p) {
                                    // The length is given because the text holds NUL bytes: 15
                                    // characters and 4 NULs make 19. Without it the array would
                                    // end at the first NUL.
                                    write_bytes(
                                        p, QByteArray("Standard Jet DB\0\0\0\0", 19).repeated(200));
                                  },
                                  "secret", "不是本系统的数据库"},
                      RefusedOpen{"EmptyFile", [](const QString& p) { write_bytes(p, {}); },
                                  "secret", "不是本系统的数据库"},
                      RefusedOpen{"SqliteWithoutBookkeeping",
                                  [](const QString& p) {
                                    // Built with the C API, this is a valid SQLite file that lacks
                                    // what Connection::create adds, so being readable by SQLite
                                    // must not be enough to be accepted.
                                    sqlite3* h = nullptr;
                                    sqlite3_open(p.toUtf8().constData(), &h);
                                    sqlite3_exec(h, "CREATE TABLE x (a); INSERT INTO x VALUES (1);",
                                                 nullptr, nullptr, nullptr);
                                    sqlite3_close(h);
                                  },
                                  "secret", "不是本系统的数据库"}),
    [](const auto& info) { return std::string(info.param.name); });

// A second create on the same path must fail without touching the file, so the first password
// still opens it. That password is not plain ASCII, which also covers its encoding on both the
// create and the open side.
TEST(ConnectionCreate, RefusesAnExistingFileAndOpensWithItsPassword) {
  QTemporaryDir dir;
  const QString path = dir.filePath("new.mdb");
  QString error;
  ASSERT_TRUE(db::Connection::create(path, "口令1", &error));
  const QByteArray before = file_hash(path);
  EXPECT_FALSE(db::Connection::create(path, "other", &error));
  EXPECT_EQ(file_hash(path), before);
  db::Connection c;
  EXPECT_TRUE(c.open(path, "口令1")) << c.lastError().toStdString();
  // The digest is stored, never the password.
  EXPECT_FALSE(scalar(c, "SELECT group_concat(value) FROM __gdzc_meta").contains("口令1"));
}

// The AUTOINCREMENT column of 资产 makes SQLite add sqlite_sequence; the second check proves it is
// there to be hidden. The fixture creates 资产 before 用户, so the expected list is not in creation
// order.
TEST_F(DbFixture, UserTablesHideBookkeepingAndSqliteTables) {
  EXPECT_EQ(conn.userTables(), (QStringList{"用户", "资产"}));  // sqlite_sequence exists too
  EXPECT_EQ(scalar(conn, "SELECT count(*) FROM sqlite_master WHERE name='sqlite_sequence'"), "1");
}

// A text with two statements must fail as a whole: the count of 0 shows that the first insert did
// not take effect either.
TEST_F(DbFixture, ExecuteRunsExactlyOneStatement) {
  EXPECT_FALSE(conn.execute(
      "insert into 用户 (用户名) values ('a'); insert into 用户 (用户名) values ('b')"));
  EXPECT_FALSE(conn.lastError().isEmpty());
  EXPECT_EQ(scalar(conn, "SELECT count(*) FROM 用户"), "0");
  // Here one semicolon is inside a literal and the next one really separates statements, so the
  // check must skip the first and still find the second.
  EXPECT_FALSE(conn.execute("insert into 用户 (用户名) values ('a;b'); delete from 用户"));
  EXPECT_EQ(scalar(conn, "SELECT count(*) FROM 用户"), "0");
  // A semicolon inside a text and one trailing semicolon are fine.
  EXPECT_TRUE(conn.execute("insert into 用户 (用户名) values ('a;b');"))
      << conn.lastError().toStdString();
  EXPECT_EQ(scalar(conn, "SELECT 用户名 FROM 用户"), "a;b");
}

// The error text must name the missing table, and the connection must stay usable for the next
// statement.
TEST_F(DbFixture, FailedStatementKeepsLastErrorAndReturnsFalse) {
  EXPECT_FALSE(conn.execute("insert into 没有这个表 (a) values (1)"));
  EXPECT_TRUE(conn.lastError().contains("没有这个表")) << conn.lastError().toStdString();
  EXPECT_TRUE(conn.execute("delete from 用户"));
}

// A constraint failure undoes the failing insert alone. The first 甲 and the later 乙 both reach the
// commit, so the caller decides whether to go on or roll back.
TEST_F(DbFixture, FailedStatementInsideTransactionKeepsTheTransaction) {
  raw(conn, "CREATE UNIQUE INDEX 用户名 ON 用户 (用户名)");
  ASSERT_TRUE(conn.beginTrans());
  ASSERT_TRUE(conn.execute("insert into 用户 (用户名) values ('甲')"));
  EXPECT_FALSE(conn.execute("insert into 用户 (用户名) values ('甲')"));  // duplicate key
  EXPECT_TRUE(conn.inTransaction());
  ASSERT_TRUE(conn.execute("insert into 用户 (用户名) values ('乙')"));
  ASSERT_TRUE(conn.commitTrans());
  EXPECT_FALSE(conn.inTransaction());
  // The inner ORDER BY fixes the order of the joined names. Without it SQLite could read the names
  // from the unique index, where 乙 sorts before 甲.
  EXPECT_EQ(
      scalar(conn, "SELECT group_concat(用户名) FROM (SELECT 用户名 FROM 用户 ORDER BY rowid)"),
      "甲,乙");
}

// A recordset on the same connection writes inside that connection's transaction, so one rollback
// must undo its edit, insert and delete together with the executed statement.
TEST_F(DbFixture, RollbackUndoesStatementsAndRecordsetWrites) {
  addAssets(2);
  ASSERT_TRUE(conn.beginTrans());
  ASSERT_TRUE(conn.execute("delete from 用户"));
  db::Recordset rs(&conn);
  ASSERT_TRUE(rs.open("资产", db::Recordset::Mode::Table)) << rs.lastError().toStdString();
  // The recordset stands on the first row after opening, so this renames A001 to 改过 without a
  // move.
  ASSERT_TRUE(rs.setField("名称", "改过"));
  ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
  ASSERT_TRUE(rs.addNew());
  ASSERT_TRUE(rs.setField("名称", "新的"));
  ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
  // The new row is expected last. Deleting it leaves 改过 and A002; had the cursor stood elsewhere,
  // the list read below would differ.
  rs.moveLast();
  ASSERT_TRUE(rs.deleteCurrent());
  rs.close();
  EXPECT_EQ(scalar(conn, "SELECT group_concat(名称) FROM 资产"), "改过,A002");
  EXPECT_EQ(scalar(conn, "SELECT count(*) FROM 用户"), "0");
  ASSERT_TRUE(conn.rollbackTrans());
  EXPECT_EQ(scalar(conn, "SELECT group_concat(名称) FROM 资产"), "A001,A002");
}

// Two begins need two ends. The inner rollback drops 内 and leaves the outer level open, the commit
// then keeps 外, and a third end finds nothing to commit and fails.
TEST_F(DbFixture, NestedTransactionsRollBackTheInnerLevelOnly) {
  ASSERT_TRUE(conn.beginTrans());
  ASSERT_TRUE(conn.execute("insert into 用户 (用户名) values ('外')"));
  ASSERT_TRUE(conn.beginTrans());
  ASSERT_TRUE(conn.execute("insert into 用户 (用户名) values ('内')"));
  ASSERT_TRUE(conn.rollbackTrans());
  EXPECT_TRUE(conn.inTransaction());
  ASSERT_TRUE(conn.commitTrans());
  EXPECT_EQ(scalar(conn, "SELECT group_concat(用户名) FROM 用户"), "外");
  EXPECT_FALSE(conn.commitTrans());  // none open
}

// AUTOINCREMENT remembers the highest id ever given. In a plain rowid table the emptied table
// would start again at 1, so the second id would equal first instead of first + 1.
TEST_F(DbFixture, LastIdentityFollowsRowsAddedOnThisConnection) {
  ASSERT_TRUE(conn.execute("insert into 资产 (名称) values ('x')"));
  const qint64 first = conn.lastIdentity();
  EXPECT_GT(first, 0);
  ASSERT_TRUE(conn.execute("delete from 资产"));
  ASSERT_TRUE(conn.execute("insert into 资产 (名称) values ('y')"));
  EXPECT_EQ(conn.lastIdentity(), first + 1);  // never reused after a delete
}

// The same SQL text is opened before and after the column is added, so a statement or column list
// cached under that text must be renewed. Fields go from 2 to 3, with the new one at index 2.
TEST_F(DbFixture, SchemaChangeIsSeenByTheNextOpenOfTheSameText) {
  db::Recordset rs(&conn);
  ASSERT_TRUE(rs.open("select * from 用户"));
  EXPECT_EQ(rs.fieldCount(), 2);
  rs.close();
  ASSERT_TRUE(conn.execute("alter table 用户 add column 权限 integer"))
      << conn.lastError().toStdString();
  ASSERT_TRUE(rs.open("select * from 用户"));
  EXPECT_EQ(rs.fieldCount(), 3);
  EXPECT_EQ(rs.fieldName(2), "权限");
  // The schema cache is checked on its own, since the recordset could report the new field while
  // the cache still held two columns.
  ASSERT_EQ(db::internals(conn).schema().columns("用户")->size(), 3u);
}

// The backup is taken while a transaction is open on the same connection. The copy must hold 已提交
// but neither 未提交 nor the 200 asset rows, and the transaction must still commit afterwards.
TEST_F(DbFixture, BackupHoldsOnlyCommittedDataAndOpensWithThePassword) {
  ASSERT_TRUE(conn.execute("insert into 用户 (用户名) values ('已提交')"));
  ASSERT_TRUE(conn.beginTrans());
  ASSERT_TRUE(conn.execute("insert into 用户 (用户名) values ('未提交')"));
  // Enough uncommitted work to spill pages of the open transaction.
  for (int i = 0; i < 200; ++i)
    ASSERT_TRUE(conn.execute(
        QStringLiteral("insert into 资产 (备注) values ('%1')").arg(QString(2000, u'x'))));
  const QString copy = dir.filePath("Backup/copy.mdb");
  QDir().mkpath(dir.filePath("Backup"));
  QString error;
  ASSERT_TRUE(conn.backupTo(copy, &error)) << error.toStdString();
  ASSERT_TRUE(conn.commitTrans());

  // The copy has to stand alone as one file; a write-ahead log beside it could hold data that is
  // lost when only the copy is moved.
  EXPECT_FALSE(QFile::exists(copy + "-wal"));
  db::Connection c;
  EXPECT_FALSE(c.open(copy, "wrong"));
  ASSERT_TRUE(c.open(copy, "secret")) << c.lastError().toStdString();
  EXPECT_EQ(scalar(c, "SELECT group_concat(用户名) FROM 用户"), "已提交");
  EXPECT_EQ(scalar(c, "SELECT count(*) FROM 资产"), "0");
  EXPECT_EQ(scalar(c, "PRAGMA integrity_check"), "ok");
  EXPECT_FALSE(conn.backupTo(path, &error));  // never over itself
}

TEST_F(DbFixture, CommittedChangeSurvivesACrashOfTheProgram) {
  // An open SQLite connection must not be carried across fork, so the parent closes its own first
  // and the child opens a new one.
  conn.close();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child commits and dies without closing anything.
    db::Connection c;
    // A GoogleTest failure in the child would not reach the parent, so exit codes report the step:
    // 2 for the open, 3 for the committed insert.
    if (!c.open(path, "secret")) _exit(2);
    if (!c.beginTrans() || !c.execute("insert into 用户 (用户名) values ('留下')") ||
        !c.commitTrans())
      _exit(3);
    // This second transaction stays open when the child ends, so 丢弃 must be gone after the next
    // open while 留下 remains.
    c.beginTrans();
    c.execute("insert into 用户 (用户名) values ('丢弃')");
    // Unlike exit or a return, _exit runs no destructors: the connection is not closed, and the
    // child does not delete the temporary directory the parent still needs.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by a signal has no meaningful exit code, so this is checked before the code is
  // read.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(conn.open(path, "secret")) << conn.lastError().toStdString();
  EXPECT_EQ(scalar(conn, "SELECT group_concat(用户名) FROM 用户"), "留下");
}

// A closed connection must report failure with an error text, and a recordset bound to it must
// fail to open too.
TEST_F(DbFixture, ClosedConnectionRefusesWork) {
  conn.close();
  EXPECT_FALSE(conn.execute("delete from 用户"));
  EXPECT_FALSE(conn.lastError().isEmpty());
  EXPECT_FALSE(conn.beginTrans());
  db::Recordset rs(&conn);
  EXPECT_FALSE(rs.open("select * from 用户"));
}

}  // namespace

namespace {

TEST(ConnectionOpen, PathWithUriCharactersAndWrongPasswordLeavesNoFiles) {
  QTemporaryDir dir;
  // In an SQLite URI, # starts a fragment, ? starts the parameters and %20 stands for a space. If
  // such a path went into a URI unescaped, a different file would be named.
  const QString folder = dir.filePath("备份 #1 %20?x");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString path = folder + "/gdzc.mdb";
  QString error;
  ASSERT_TRUE(db::Connection::create(path, "pw", &error)) << error.toStdString();
  db::Connection c;
  EXPECT_FALSE(c.open(path, "wrong"));
  // The refused open must leave no side files in the folder. The same connection object is then
  // used again with the right password.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"gdzc.mdb"});
  ASSERT_TRUE(c.open(path, "pw")) << c.lastError().toStdString();
  EXPECT_TRUE(c.execute("create table t (a integer)"));
}

}  // namespace

namespace {

using db_test::DbFixture;
using db_test::scalar;

class CompactTest : public DbFixture {
 protected:
  // Rows written and most of them deleted: pages the file keeps until it is compacted.
  void leave_free_pages() {
    // In the fresh table the ids run from 1 to 300, so the delete below keeps exactly three rows
    // of 2,000 characters.
    for (int i = 0; i < 300; ++i)
      ASSERT_TRUE(conn.execute(
          QStringLiteral("insert into 资产 (备注) values ('%1')").arg(QString(2000, u'x'))));
    ASSERT_TRUE(conn.execute("delete from 资产 where id > 3"));
  }
};

TEST_F(CompactTest, TheCompactedCopyHoldsTheDataWithoutFreePagesAndKeepsThePassword) {
  leave_free_pages();
  // This guards the test itself: with no free pages in the source, the size comparison below would
  // prove nothing.
  ASSERT_NE(scalar(conn, "PRAGMA freelist_count"), "0");
  const QString target = dir.filePath("compact.tmp");
  QString error;
  ASSERT_TRUE(conn.compactTo(target, &error)) << error.toStdString();
  EXPECT_TRUE(conn.isOpen());
  EXPECT_LT(QFileInfo(target).size(), QFileInfo(path).size());
  db::Connection c;
  EXPECT_FALSE(c.open(target, "wrong"));
  ASSERT_TRUE(c.open(target, "secret")) << c.lastError().toStdString();
  EXPECT_EQ(scalar(c, "SELECT count(*) FROM 资产"), "3");
  EXPECT_EQ(scalar(c, "PRAGMA freelist_count"), "0");
}

// The refusals cover a foreign file, the database's own path and an open transaction. The existing
// file must keep its bytes, and the last case must not create its target.
TEST_F(CompactTest, ATakenTargetOrAnOpenTransactionIsRefused) {
  const QString taken = dir.filePath("taken.tmp");
  {
    QFile f(taken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
  }
  QString error;
  EXPECT_FALSE(conn.compactTo(taken, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(db_test::file_hash(taken), QCryptographicHash::hash("keep", QCryptographicHash::Sha256));
  EXPECT_FALSE(conn.compactTo(path, &error));
  ASSERT_TRUE(conn.beginTrans());
  // Cleared so that the check below sees a text set by this refusal, not one left over from the
  // calls above.
  error.clear();
  EXPECT_FALSE(conn.compactTo(dir.filePath("other.tmp"), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(dir.filePath("other.tmp")));
  EXPECT_TRUE(conn.rollbackTrans());
}

}  // namespace
