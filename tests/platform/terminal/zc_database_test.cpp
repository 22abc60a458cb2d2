/*
 * Writes asset records into an SQLite file, looks at the table with plain SQL, and reads the
 * counts back through read_zc_database. The query helper opens its own connection for each
 * statement, so it sees what is really stored in the file and can also play the terminal that
 * changes it. The second test feeds the reader a missing file, a text file and a database without
 * the expected table.
 */
#include "platform/terminal/zc_database.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using terminal::ZcRecord;

// Runs one statement and returns a text per row with the columns joined by '|'. A statement that
// fails to prepare gives a single "error: ..." row, so the reason shows up in the failed
// comparison; a file that can't be opened gives no rows. NULL and empty text look the same here,
// hence the typeof() columns in the queries.
QStringList query(const QString& path, const char* sql) {
  sqlite3* h = nullptr;
  QStringList out;
  if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList row;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
          row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
        out << row.join(u'|');
      }
      sqlite3_finalize(st);
    } else {
      out << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(h));
    }
  }
  // SQLite wants the handle closed even when the open failed.
  sqlite3_close(h);
  return out;
}

TEST(ZcDatabase, WritesSixteenColumnsAndReadsCountsByValue) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("zc.sdb"));
  // The temporary QFile closes at the end of the statement and leaves an empty file behind.
  ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));  // an older file is replaced
  // A record has fifteen fields for sixteen columns: the count pdsl is not among them and is
  // written as 0.
  ZcRecord a{" A-1 ",        "桌子",   "X",        "1.5", "",
             "一号楼\\一层", "财务部", "张三",     "厂",  "2020-1-5",
             "正常使用",     "购入",   "2020-2-1", "5",   "备注"};
  ZcRecord b{"B-2", "", "", "", "12.50", "", "", "", "", "", "", "", "", "0", ""};
  QString error;
  ASSERT_TRUE(terminal::write_zc_database(path, {a, b}, &error)) << error.toStdString();
  EXPECT_EQ(
      query(path, "select group_concat(name || ' ' || type, ',') from pragma_table_info('zc')")
          .value(0),
      QStringLiteral("zcbh varchar(20),zcmc varchar(50),ggxh varchar(50),sl double,"
                     "zj double,cfdd varchar(50),sybm varchar(50),syr varchar(50),"
                     "pdsl double,sccj varchar(50),ccrq varchar(8),syqk varchar(50),"
                     "zcly varchar(50),rzrq varchar(50),synx varchar(50),bz varchar(50)"));
  // SQLite turns text into a number in a double column only if it looks like one: "1.5" becomes
  // real, while an empty string stays text. That is why typeof(zj) is text for the first record
  // and real for the second.
  EXPECT_EQ(query(path, "select zcbh,typeof(sl),sl,typeof(zj),zj,typeof(pdsl),pdsl,cfdd from zc"),
            QStringList({QStringLiteral(" A-1 |real|1.5|text||real|0.0|一号楼\\一层"),
                         QStringLiteral("B-2|text||real|12.5|real|0.0|")}));

  std::vector<terminal::ZcCount> rows;
  ASSERT_TRUE(terminal::read_zc_database(path, &rows, &error));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].zcbh, QStringLiteral(" A-1 "));
  EXPECT_EQ(rows[0].sl, QStringLiteral("1.5"));
  // A stored 0 can't be told from "not counted yet", so it is read as an empty text and marked by
  // the flag.
  EXPECT_EQ(rows[0].pdsl, QString());
  EXPECT_TRUE(rows[0].pdsl_is_zero_or_null);

  // What a terminal writes back: a count, NULL, a text count, a fraction.
  query(path, "update zc set pdsl=3 where zcbh='B-2'");
  // The column's type converts on insert: '2.50' is stored as 2.5, and '0' as zero, which reads as
  // empty like NULL.
  query(path, "insert into zc (zcbh,pdsl) values ('C',NULL),('D','2.50'),('E',0.25),('F','0')");
  ASSERT_TRUE(terminal::read_zc_database(path, &rows, &error));
  QStringList counts;
  for (const auto& r : rows) counts << r.zcbh.trimmed() + u'=' + r.pdsl;
  // The vector still held two rows before this read. Six results show that its old contents are
  // replaced.
  EXPECT_EQ(counts, QStringList({"A-1=", "B-2=3", "C=", "D=2.5", "E=0.25", "F="}));
}

TEST(ZcDatabase, MissingOrForeignFilesAreRefusedWithAReason) {
  QTemporaryDir dir;
  std::vector<terminal::ZcCount> rows;
  QString error;
  EXPECT_FALSE(terminal::read_zc_database(dir.filePath(QStringLiteral("none.sdb")), &rows, &error));
  // SQLite can create a file on opening, so the reader must not open with that option.
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.sdb"))));  // not created
  const QString text = dir.filePath(QStringLiteral("text.sdb"));
  QFile f(text);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a database at all, not at all, not at all, not at all, not at all");
  f.close();
  error.clear();
  EXPECT_FALSE(terminal::read_zc_database(text, &rows, &error));
  EXPECT_FALSE(error.isEmpty());
  const QString other = dir.filePath(QStringLiteral("other.sdb"));
  query(other, "create table t (x)");
  // Proves that the file is a working database, so the refusal below is due to its tables.
  EXPECT_TRUE(query(other, "select 1").size() == 1);
  error.clear();
  EXPECT_FALSE(terminal::read_zc_database(other, &rows, &error));
  // The reason has to name the missing table.
  EXPECT_TRUE(error.contains(QStringLiteral("zc"))) << error.toStdString();
}

}  // namespace
