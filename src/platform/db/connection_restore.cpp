// Connection::restoreFrom: SQLite's online backup run the other way, from a file into the open
// handle, so that the program keeps its connection (and everything bound to it) through a
// restore. Connection::compactTo: the compacted copy that such a restore can then take in.

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <unistd.h>

#include "platform/db/connection.h"
#include "platform/db/connection_private.h"
#include "platform/db/sqlite_messages.h"

namespace db {

bool Connection::restoreFrom(const QString& source, const QString& password, QString* error) {
  auto fail = [&](const QString& text) {
    internals(*this).setLastError(text);
    if (error) *error = text;
    return false;
  };
  sqlite3* dest = internals(*this).handle();
  if (!dest) return fail(QStringLiteral("数据库没有打开。"));
  if (inTransaction()) return fail(QStringLiteral("事务进行中，不能恢复数据库。"));
  if (QFileInfo(source).absoluteFilePath() == QFileInfo(path()).absoluteFilePath())
    return fail(QStringLiteral("不能用正在使用的数据库文件恢复它自己。"));
  {
    // The same checks as any opening: a file of ours with this password.
    Connection probe;
    if (!probe.open(source, password)) return fail(probe.lastError());
  }
  // Statements kept prepared would hold the old schema (and a read lock) across the copy.
  internals(*this).schemaChanged();

  sqlite3* from = nullptr;
  const QByteArray s8 = QFile::encodeName(source);
  if (sqlite3_open_v2(s8.constData(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    const QString why = sqlite_error_text(from);
    sqlite3_close_v2(from);
    return fail(QStringLiteral("无法打开数据库文件 %1：%2").arg(source, why));
  }
  sqlite3_busy_timeout(from, 5000);
  QString why;
  bool ok = false;
  if (sqlite3_backup* backup = sqlite3_backup_init(dest, "main", from, "main")) {
    int rc;
    int waits = 0;
    while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
      if (++waits > 500) break;
      QThread::msleep(10);
    }
    // Before SQLITE_DONE, finishing rolls the destination back: it keeps the old database.
    sqlite3_backup_finish(backup);
    ok = rc == SQLITE_DONE;
    if (!ok) why = sqlite_message_text(rc, QString::fromUtf8(sqlite3_errstr(rc)));
  } else {
    why = sqlite_error_text(dest);
  }
  sqlite3_close_v2(from);
  internals(*this).schemaChanged();
  if (!ok) return fail(QStringLiteral("从 %1 恢复数据库失败：%2").arg(source, why));
  return true;
}

bool Connection::compactTo(const QString& target, QString* error) {
  auto fail = [&](const QString& text) {
    internals(*this).setLastError(text);
    if (error) *error = text;
    return false;
  };
  sqlite3* handle = internals(*this).handle();
  if (!handle) return fail(QStringLiteral("数据库没有打开。"));
  if (inTransaction()) return fail(QStringLiteral("事务进行中，不能压缩数据库。"));
  if (QFileInfo(target).absoluteFilePath() == QFileInfo(path()).absoluteFilePath())
    return fail(QStringLiteral("压缩后的文件不能是数据库文件本身。"));
  if (QFileInfo::exists(target))
    return fail(QStringLiteral("压缩数据库失败：文件 %1 已经存在。").arg(target));
  // Statements kept prepared would count as work in progress.
  internals(*this).schemaChanged();
  sqlite3_stmt* st = nullptr;
  QString why;
  int rc = sqlite3_prepare_v2(handle, "VACUUM INTO ?1", -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    const QByteArray t8 = QFile::encodeName(target);
    sqlite3_bind_text(st, 1, t8.constData(), int(t8.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(st);
  }
  if (rc != SQLITE_OK && rc != SQLITE_DONE) why = sqlite_error_text(handle);
  sqlite3_finalize(st);
  if (!why.isEmpty()) {
    QFile::remove(target);
    return fail(QStringLiteral("压缩数据库到 %1 失败：%2").arg(target, why));
  }
  // The copy is written without syncs: on disk before anyone relies on it.
  QFile written(target);
  if (!written.open(QIODevice::ReadWrite) || ::fsync(written.handle()) != 0) {
    written.close();
    QFile::remove(target);
    return fail(QStringLiteral("压缩数据库到 %1 失败：无法写入文件。").arg(target));
  }
  return true;
}

}  // namespace db
