/*
 * Turns SQLite result codes and English messages into Chinese text for the user. sqlite_error_text
 * reads the code and message from a connection and hands them to sqlite_message_text, which tries
 * the pattern table first and falls back to a text chosen by result code. The patterns go first
 * because they carry over the table, field or token that SQLite names, which a code cannot do.
 * They are compiled on first use and shared by later calls.
 */
#include "platform/db/sqlite_messages.h"

#include <sqlite3.h>

#include <QRegularExpression>

namespace db {
namespace {

// Rows are tried in table order and the first match wins, so the "value too long" row has to stand
// before the general CHECK row, whose (.+) would match that message as well.
struct Pattern {
  const char* regex;  // SQLite's message, anchored; its captures fill the text
  const char* text;
};

// The messages a user meets: constraint failures, missing names, locks and the file.
const Pattern kPatterns[] = {
    {R"(UNIQUE constraint failed: (.+))",
     "由于将在索引或主键中创建重复的值，对表的更改没有成功（%1）"},
    {R"x(PRIMARY KEY must be unique)x", "由于将在主键中创建重复的值，对表的更改没有成功"},
    {R"x(NOT NULL constraint failed: (.+))x", "字段 %1 不能为空值"},
    {R"(CHECK constraint failed: value too long for field (.+) \(at most (\d+) characters\))",
     "字段 %1 的值太长（最多 %2 个字符）"},
    {R"x(CHECK constraint failed: (.+))x", "违反了有效性规则 %1"},
    {R"x(no such table: (?:main\.)?(.+))x", "找不到表 '%1'"},
    {R"x(no such column: (.+))x", "找不到字段 '%1'"},
    {R"x(no such index: (.+))x", "找不到索引 '%1'"},
    {R"x(no such function: (.+))x", "表达式中 '%1' 函数未定义"},
    {R"x(table (.+) already exists)x", "表 '%1' 已存在"},
    {R"x(index (.+) already exists)x", "索引 '%1' 已存在"},
    {R"x(duplicate column name: (.+))x", "字段 '%1' 已存在"},
    {R"x(ambiguous column name: (.+))x", "字段名 '%1' 不明确：FROM 子句中的多个表都有这个字段"},
    {R"x(wrong number of arguments to function (.+)\(\))x", "函数 %1 的参数个数不对"},
    {R"x(near "(.+)": syntax error)x", "语法错误：在 %1 附近"},
    {R"x(incomplete input)x", "语法错误：语句不完整"},
    {R"x(integer overflow)x", "溢出"},
    {R"x(datatype mismatch)x", "数据类型不匹配"},
    {R"x(database table is locked.*)x", "数据库表已被锁定，请稍后再试"},
    {R"x(database schema has changed)x", "数据库结构已更改，请重新执行"},
    {R"x(cannot (\w+) from within a transaction)x", "事务进行中不能执行 %1：请先提交或回滚事务"},
    {R"x(cannot (\w+) - SQL statements in progress)x", "还有未完成的语句，不能执行 %1"},
};

// By the primary result code, for the messages that name nothing.
QString code_text(int code) {
  // The low byte is the primary code, so extended codes share its text: SQLITE_IOERR_READ is 266,
  // and 266 & 0xff gives 10, SQLITE_IOERR.
  switch (code & 0xff) {
    case SQLITE_BUSY:
      return QStringLiteral("数据库已被锁定：另一个用户或程序正在使用，请稍后再试");
    case SQLITE_LOCKED:
      return QStringLiteral("数据库表已被锁定，请稍后再试");
    case SQLITE_IOERR:
      return QStringLiteral("磁盘读写错误");
    case SQLITE_FULL:
      return QStringLiteral("数据库或磁盘已满");
    case SQLITE_READONLY:
      return QStringLiteral("数据库是只读的，不能写入");
    case SQLITE_CORRUPT:
      return QStringLiteral("数据库文件已损坏");
    case SQLITE_NOTADB:
      return QStringLiteral("文件不是数据库");
    case SQLITE_CANTOPEN:
      return QStringLiteral("无法打开数据库文件");
    case SQLITE_NOMEM:
      return QStringLiteral("内存不足");
    case SQLITE_INTERRUPT:
      return QStringLiteral("操作已中断");
    case SQLITE_TOOBIG:
      return QStringLiteral("文本或二进制数据太大");
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return QStringLiteral("没有访问数据库的权限");
    case SQLITE_CONSTRAINT:
      return QStringLiteral("违反了约束");
    case SQLITE_MISMATCH:
      return QStringLiteral("数据类型不匹配");
    case SQLITE_RANGE:
      return QStringLiteral("参数序号超出范围");
    default:
      return QStringLiteral("数据库错误");
  }
}

}  // namespace

QString sqlite_message_text(int extended_code, const QString& message) {
  // Has to come first, since front() below needs a non-empty string.
  if (message.isEmpty()) return code_text(extended_code);
  // Our functions raise Chinese texts; they pass as they are.
  if (message.front().unicode() >= 0x80) return message;
  static const auto compiled = [] {
    std::vector<std::pair<QRegularExpression, QString>> out;
    for (const Pattern& p : kPatterns)
      out.emplace_back(
          QRegularExpression(QRegularExpression::anchoredPattern(QString::fromUtf8(p.regex))),
          QString::fromUtf8(p.text));
    return out;
  }();
  for (const auto& [rx, text] : compiled) {
    const QRegularExpressionMatch m = rx.match(message);
    if (!m.hasMatch()) continue;
    QString out = text;
    // arg() replaces the lowest-numbered marker still left, so the captures go in ascending order:
    // for "field Name (at most 50 characters)" %1 becomes Name, then %2 becomes 50.
    for (int i = 1; i <= rx.captureCount(); ++i) out = out.arg(m.captured(i));
    return out;
  }
  const QString known = code_text(extended_code);
  const int primary = extended_code & 0xff;
  // These name nothing beyond their kind: the Chinese text is the whole message.
  if (primary != SQLITE_ERROR && primary != SQLITE_CONSTRAINT && primary != SQLITE_MISMATCH &&
      primary != SQLITE_RANGE && known != QStringLiteral("数据库错误"))
    return known;
  // General errors, constraints, mismatches, range errors and codes without a text of their own
  // keep SQLite's message, because the detail is only found there.
  return QStringLiteral("%1（%2）").arg(known, message);
}

QString sqlite_error_text(sqlite3* handle) {
  // SQLITE_MISUSE has no case in code_text, so a null handle gives the general database error
  // text.
  if (!handle) return code_text(SQLITE_MISUSE);
  // Both calls describe the latest call on this connection, so ask before the handle is used for
  // anything else.
  return sqlite_message_text(sqlite3_extended_errcode(handle),
                             QString::fromUtf8(sqlite3_errmsg(handle)));
}

}  // namespace db
