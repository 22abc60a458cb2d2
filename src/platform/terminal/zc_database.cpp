/*
 * Writes and reads a one-table SQLite file directly through the SQLite C interface. Writing
 * replaces any older file, creates the table, inserts the records in one transaction and deletes
 * the file again if a step fails. Reading opens the file read-only and turns each row into texts,
 * with numbers brought to one form so that they can be compared. A small handle class closes the
 * connection on every path, and error texts are taken from it while it is still open.
 */
#include "platform/terminal/zc_database.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include "platform/text/values.h"

namespace terminal {

namespace {

class Handle {
 public:
  ~Handle() {
    if (h_) sqlite3_close(h_);
  }
  sqlite3*& get() { return h_; }
  // SQLite normally leaves a handle even when opening fails, which is why the message can be read
  // afterwards and the destructor still has something to close.
  QString error() const { return h_ ? QString::fromUtf8(sqlite3_errmsg(h_)) : QString(); }

 private:
  sqlite3* h_ = nullptr;
};

bool exec(sqlite3* h, const char* sql) {
  return sqlite3_exec(h, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void bind_text(sqlite3_stmt* st, int index, const QString& value) {
  const QByteArray utf8 = value.toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes; `utf8` is gone when this function returns,
  // before the statement is stepped.
  sqlite3_bind_text(st, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

bool insert_records(sqlite3* h, const std::vector<ZcRecord>& records) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h,
                         "insert into zc (zcbh,zcmc,ggxh,sl,zj,cfdd,sybm,syr,pdsl,sccj,ccrq,syqk,"
                         "zcly,rzrq,synx,bz) values (?,?,?,?,?,?,?,?,0,?,?,?,?,?,?,?)",
                         -1, &st, nullptr) != SQLITE_OK)
    return false;
  bool ok = true;
  for (const ZcRecord& r : records) {
    // The order must follow the column list above. There are 15 values for 16 columns because pdsl
    // is the literal 0 in the statement.
    const QString* values[] = {&r.zcbh, &r.zcmc, &r.ggxh, &r.sl,   &r.zj,
                               &r.cfdd, &r.sybm, &r.syr,  &r.sccj, &r.ccrq,
                               &r.syqk, &r.zcly, &r.rzrq, &r.synx, &r.bz};
    int index = 1;
    // Everything is bound as text. The columns declared double convert numeric text on storing, so
    // "12" becomes 12.0, while an empty or non-numeric text stays text.
    for (const QString* v : values) bind_text(st, index++, *v);
    ok = sqlite3_step(st) == SQLITE_DONE;
    // A statement that has been stepped must be reset before new values can be bound for the next
    // record.
    sqlite3_reset(st);
    if (!ok) break;
  }
  sqlite3_finalize(st);
  return ok;
}

// A value as the comparison reads it: numbers by their shortest decimal text.
QString value_text(sqlite3_stmt* st, int column) {
  switch (sqlite3_column_type(st, column)) {
    case SQLITE_NULL:
      return QString();
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      // Integers and reals both pass through double, so a stored 12 and 12.0 give the same text.
      return text::number_text(sqlite3_column_double(st, column));
    default:
      return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, column)),
                               sqlite3_column_bytes(st, column));
  }
}

}  // namespace

QString zc_table_ddl() {
  return QStringLiteral(
      "create table zc (zcbh varchar(20), zcmc varchar(50), ggxh varchar(50), sl double, "
      "zj double, cfdd varchar(50), sybm varchar(50), syr varchar(50), pdsl double, "
      "sccj varchar(50), ccrq varchar(8), syqk varchar(50), zcly varchar(50), rzrq varchar(50), "
      "synx varchar(50), bz varchar(50))");
}

bool write_zc_database(const QString& path, const std::vector<ZcRecord>& records, QString* error,
                       bool* table_failed) {
  if (table_failed) *table_failed = false;
  if (QFileInfo::exists(path) && !QFile::remove(path)) {
    if (error) *error = QStringLiteral("无法删除旧文件 %1").arg(path);
    return false;
  }
  bool ok = false;
  {
    // The inner block closes the database before the file is removed below; some systems refuse to
    // delete an open file.
    Handle h;
    if (sqlite3_open_v2(path.toUtf8().constData(), &h.get(),
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      if (error) *error = h.error();
    } else if (!exec(h.get(), zc_table_ddl().toUtf8().constData())) {
      if (error) *error = h.error();
      if (table_failed) *table_failed = true;
    } else if (!exec(h.get(), "begin") || !insert_records(h.get(), records) ||
               !exec(h.get(), "commit")) {
      // The message is read before the rollback, which would replace it with its own result.
      if (error) *error = h.error();
      exec(h.get(), "rollback");
    } else {
      ok = true;
    }
  }
  if (!ok) QFile::remove(path);
  return ok;
}

bool read_zc_database(const QString& path, std::vector<ZcCount>* rows, QString* error) {
  rows->clear();
  if (!QFileInfo(path).isFile()) {
    if (error) *error = QStringLiteral("文件不存在：%1").arg(path);
    return false;
  }
  Handle h;
  if (sqlite3_open_v2(path.toUtf8().constData(), &h.get(), SQLITE_OPEN_READONLY, nullptr) !=
      SQLITE_OK) {
    if (error) *error = h.error();
    return false;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h.get(), "select zcbh,zcmc,ggxh,cfdd,sl,pdsl,sybm from zc", -1, &st,
                         nullptr) != SQLITE_OK) {
    if (error) *error = h.error();
    return false;
  }
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    ZcCount r;
    r.zcbh = value_text(st, 0);
    r.zcmc = value_text(st, 1);
    r.ggxh = value_text(st, 2);
    r.cfdd = value_text(st, 3);
    r.sl = value_text(st, 4);
    r.pdsl = value_text(st, 5);
    r.sybm = value_text(st, 6);
    const std::optional<double> count = text::parse_number(r.pdsl);
    // A blank, NULL or zero count, "0.0" included, becomes an empty text with the flag set. Other
    // numbers are rewritten in the common form, and text that is no number stays as stored.
    if (r.pdsl.trimmed().isEmpty() || (count && *count == 0)) {
      r.pdsl.clear();
      r.pdsl_is_zero_or_null = true;
    } else if (count) {
      r.pdsl = text::number_text(*count);
    }
    rows->push_back(std::move(r));
  }
  // The loop ends on any code other than a row, so only SQLITE_DONE means the table was read to
  // its end; after an error the rows gathered so far are dropped.
  const bool ok = rc == SQLITE_DONE;
  if (!ok && error) *error = h.error();
  sqlite3_finalize(st);
  if (!ok) rows->clear();
  return ok;
}

}  // namespace terminal
