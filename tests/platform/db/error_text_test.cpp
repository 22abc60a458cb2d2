// The texts a refused statement gives: Chinese, naming the table, field, function or token.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "db_fixture.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlite_messages.h"

namespace db_test {
namespace {

// Returns an empty string when n is zero or less. The nesting case uses it to put 300 opening and
// 300 closing brackets around a 1, well past the 200 levels its error text names.
QString repeated(const char* piece, int n) {
  QString out;
  for (int i = 0; i < n; ++i) out += QString::fromUtf8(piece);
  return out;
}

// Each rule of this table serves one of the cases: text(5) for the length limit, not null for the
// required field, the unique index for the duplicate key, and the datetime and money columns for
// the type mismatches.
class ErrorTexts : public DbFixture {
 protected:
  void SetUp() override {
    // The base fixture goes first, because the statements below already run on its connection.
    DbFixture::SetUp();
    // The order counts: the index and the row both need the table. A failed ASSERT ends SetUp, and
    // GoogleTest then skips the test body, so no case runs against a half-built table.
    for (const char* sql : {"create table 物品 ([ID] integer identity(1,1), [编号] text(5), [名称] "
                            "text(10) not null, "
                            "[日期] datetime, [单价] money)",
                            "create unique index 编号 on 物品 (编号)",
                            "insert into 物品 (编号, 名称) values ('A1', '螺丝')"})
      ASSERT_TRUE(conn.execute(QString::fromUtf8(sql))) << sql << conn.lastError().toStdString();
  }
};

// All cases share one connection and one set of data, so a refused statement that still changed
// something would disturb the cases after it and the two checks at the end.
TEST_F(ErrorTexts, ARefusedStatementNamesItsConstructInChinese) {
  struct Case {
    const char* name;
    QString sql;
    const char* text;  // part of the error
  };
  // Each insert is meant to break a single rule. 'A123456' has seven characters against five but
  // does supply 名称; 'B1' is new to the index, so only the missing 名称 can refuse it; 'A1' fits the
  // length and collides with the row from SetUp.
  const Case cases[] = {
      {"a missing table", "select * from 没有的表", "找不到输入表或查询 '没有的表'"},
      {"a missing table in an update", "update 没有的表 set a=1", "'没有的表'"},
      {"a missing field in an insert", "insert into 物品 (没有的列) values (1)",
       "未知的字段名 '没有的列'（表 '物品'）"},
      {"a missing field in a select", "select 没有的列 from 物品", "找不到字段 '没有的列'"},
      {"a duplicate key", "insert into 物品 (编号, 名称) values ('A1', '垫圈')",
       "由于将在索引或主键中创建重复的值，对表的更改没有成功（物品.编号）"},
      {"a value too long", "insert into 物品 (编号, 名称) values ('A123456', '垫圈')",
       "字段 编号 的值太长（最多 5 个字符）"},
      {"a required field left empty", "insert into 物品 (编号) values ('B1')",
       "字段 物品.名称 不能为空值"},
      {"a text into a date", "insert into 物品 (名称, 日期) values ('垫圈', 'abc')",
       "数据类型不匹配"},
      {"a text into money", "update 物品 set 单价 = '十元'",
       "数据类型不匹配：'十元' 不能存入字段 单价"},
      {"a count past the range", "select Left('abc', 1e20)", "函数 Left 溢出"},
      {"an integer division past the range", "select 1e19 \\ -1", "运算符 \\ 溢出"},
      {"a bad DateAdd interval", "select DateAdd('x', 1, #2015-03-07#)",
       "函数 DateAdd 的时间间隔无效：'x'"},
      {"TOP PERCENT", "select top 10 percent * from 物品", "不支持的语法：TOP ... PERCENT"},
      {"nesting too deep", "select " + repeated("(", 300) + "1" + repeated(")", 300),
       "查询过于复杂（嵌套超过 200 层）"},
      {"an unknown function", "select Foo(1) from 物品", "表达式中 'Foo' 函数未定义"},
      {"a wrong argument count", "select Mid('a') from 物品", "函数 Mid 的参数个数不对"},
      {"a missing expression", "select * from 物品 where", "语法错误：在 语句末尾 附近应为 表达式"},
      {"a missing keyword", "select * from 物品 order 编号", "应为 BY"},
      {"an unterminated text", "select * from 物品 where 编号='x", "文本常量缺少结尾的引号"},
      {"an unexpected character", "select 1 from 物品 where 编号 = ~", "无效的字符 '~'"},
      {"two statements", "delete from 物品; delete from 用户", "一次只能执行一条语句"},
      {"not a statement", "transform sum(x) select 1", "无效的 SQL 语句"},
      {"an existing table", "create table 物品 (a int)", "表 '物品' 已存在"},
      {"an existing field", "alter table 物品 add column 名称 text(5)",
       "字段 '名称' 已存在（表 '物品'）"},
  };
  for (const Case& c : cases) {
    // EXPECT rather than ASSERT, so one wrong text does not hide the results of the remaining
    // cases.
    EXPECT_FALSE(conn.execute(c.sql)) << c.name;
    const QString error = conn.lastError();
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.text))) << c.name << ": " << error.toStdString();
    // Finding the Chinese part is not enough: a text that merely had SQLite's own wording
    // appended, such as "UNIQUE constraint failed: ...", would pass the check above.
    EXPECT_FALSE(error.contains(QLatin1String("constraint failed"))) << c.name;
  }
  // A refusal must not leave a transaction open behind it, whichever statement caused it.
  EXPECT_FALSE(conn.inTransaction());
  // Only the row from SetUp may remain. A refused insert that left its row would give 2 or more,
  // and running the first half of "delete from 物品; delete from 用户" would give 0.
  EXPECT_EQ(scalar(conn, "SELECT count(*) FROM 物品"), "1");
}

// Here the error is read from the recordset, not from the connection, so the function's name has
// to survive that path too.
TEST_F(ErrorTexts, AFailingQueryOfARecordsetNamesItsFunction) {
  db::Recordset rs(&conn);
  EXPECT_FALSE(rs.open(QStringLiteral("select Left(名称, 1e20) from 物品")));
  EXPECT_TRUE(rs.lastError().contains(QStringLiteral("函数 Left 溢出")))
      << rs.lastError().toStdString();
}

// No database is opened: the mapping function gets a code and a message directly, which lets
// faults such as a full disk be tested without causing them.
TEST(SqliteMessages, SqliteOwnMessagesReadInChinese) {
  struct Case {
    const char* name;
    // May be an extended code, which holds the primary one in its low byte: SQLITE_IOERR_WRITE is
    // 778, that is 10 + 3 * 256.
    int code;
    const char* message;
    const char* text;  // the whole text
  };
  // Many rows share SQLITE_ERROR, so the message has to decide between them. The schema prefix is
  // dropped from a table ("main.资产" gives 资产) while a column keeps its table ("资产.名称"). What has
  // no translation is wrapped in a general text with the original in brackets, so no detail is
  // lost.
  const Case cases[] = {
      {"a lock", SQLITE_BUSY, "database is locked",
       "数据库已被锁定：另一个用户或程序正在使用，请稍后再试"},
      {"a disk fault", SQLITE_IOERR_WRITE, "disk I/O error", "磁盘读写错误"},
      {"a full disk", SQLITE_FULL, "database or disk is full", "数据库或磁盘已满"},
      {"a read-only file", SQLITE_READONLY, "attempt to write a readonly database",
       "数据库是只读的，不能写入"},
      {"a damaged file", SQLITE_CORRUPT, "database disk image is malformed", "数据库文件已损坏"},
      {"a missing table", SQLITE_ERROR, "no such table: main.资产", "找不到表 '资产'"},
      {"a missing column", SQLITE_ERROR, "no such column: 资产.名称", "找不到字段 '资产.名称'"},
      {"a duplicate of two fields", SQLITE_CONSTRAINT_UNIQUE,
       "UNIQUE constraint failed: 资产.编号, 资产.名称",
       "由于将在索引或主键中创建重复的值，对表的更改没有成功（资产.编号, 资产.名称）"},
      {"a long text", SQLITE_CONSTRAINT_CHECK,
       "CHECK constraint failed: value too long for field 名称 (at most 10 characters)",
       "字段 名称 的值太长（最多 10 个字符）"},
      {"a syntax error", SQLITE_ERROR, "near \"FROM\": syntax error", "语法错误：在 FROM 附近"},
      {"our own text passes", SQLITE_ERROR, "函数 Left 溢出", "函数 Left 溢出"},
      {"an unmapped message keeps the original", SQLITE_ERROR, "too many SQL variables",
       "数据库错误（too many SQL variables）"},
      {"not a database", SQLITE_NOTADB, "file is not a database", "文件不是数据库"},
      {"an unmapped code keeps its own text", SQLITE_PROTOCOL, "locking protocol",
       "数据库错误（locking protocol）"},
      {"another unmapped code", SQLITE_NOLFS, "large file support is disabled",
       "数据库错误（large file support is disabled）"},
      {"a statement SQLite cannot run in a transaction", SQLITE_ERROR,
       "cannot VACUUM from within a transaction", "事务进行中不能执行 VACUUM：请先提交或回滚事务"},
      {"an unmapped constraint keeps the original", SQLITE_CONSTRAINT_FOREIGNKEY,
       "FOREIGN KEY constraint failed", "违反了约束（FOREIGN KEY constraint failed）"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(db::sqlite_message_text(c.code, QString::fromUtf8(c.message)).toStdString(), c.text)
        << c.name;
}

}  // namespace
}  // namespace db_test
