// A file that cannot be written whole is not written at all: the older file of that name stays
// as it was, nothing is left beside it, and the caller learns why in Chinese.
#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/sheet/reader.h"
#include "platform/sheet/writer.h"
#include "support/small_disk.h"

namespace {

using sheet::Cell;
using sheet::FileKind;
using test_support::folder_entries;

const QByteArray kOlder = "the older file";

struct Kind {
  const char* name;
  FileKind kind;
};
const Kind kKinds[] = {{"old.xlsx", FileKind::Xlsx}, {"old.csv", FileKind::Csv},
                       {"old.txt", FileKind::Txt}};

QByteArray file_bytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void put_file(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Rows that do not pack into a few bytes: each cell differs.
sheet::Row row_of(int r) {
  return {Cell::fromText(QStringLiteral("ZC%1").arg(r, 8, 10, QChar(u'0'))),
          Cell::fromText(QStringLiteral("总公司\\信息中心\\机房组 %1").arg(r * 7919)),
          Cell::fromNumber(r * 1.25), Cell::fromDate(QDate(2010, 3, 1).addDays(r % 5000)),
          Cell::fromText(QStringLiteral("备注%1").arg(r * 104729))};
}

// Writes `rows` rows to `path`; the result of finish(), its error in *error.
bool write_many(FileKind kind, const QString& path, int rows, QString* error) {
  auto w = sheet::Writer::create(kind, path, error);
  if (!w) return false;
  for (int r = 0; r < rows; ++r)
    if (!w->addRow(row_of(r))) break;
  return w->finish(error);
}

// No file of the system's own texts reaches the user.
void expect_chinese_reason(const QString& error, const QString& reason) {
  EXPECT_TRUE(error.contains(reason)) << error.toStdString();
  EXPECT_FALSE(error.contains(QLatin1String("rror"))) << error.toStdString();
  EXPECT_FALSE(error.contains(QLatin1String("Zip"))) << error.toStdString();
}

TEST(SheetWriteFailures, AWriterDroppedBeforeItsEndLeavesTheOlderFile) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(k.name));
    put_file(path, kOlder);
    QString error;
    {
      auto w = sheet::Writer::create(k.kind, path, &error);
      ASSERT_TRUE(w) << error.toStdString();
      for (int r = 0; r < 2000; ++r) ASSERT_TRUE(w->addRow(row_of(r)));

    }  // completed, never committed
    EXPECT_EQ(file_bytes(path), kOlder);
    EXPECT_EQ(folder_entries(dir.path()), QStringList{QString::fromLatin1(k.name)});
  }
}

TEST(SheetWriteFailures, AFullDiskFailsSayingSoAndKeepsTheOlderFile) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    test_support::SmallDisk disk(256 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    const QString path = disk.filePath(QString::fromLatin1(k.name));
    put_file(path, kOlder);
    QString error;
    EXPECT_FALSE(write_many(k.kind, path, 20000, &error));
    expect_chinese_reason(error, QStringLiteral("磁盘已满"));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_EQ(file_bytes(path), kOlder);
    EXPECT_EQ(folder_entries(disk.path()), QStringList{QString::fromLatin1(k.name)});
  }
}

// A disk with room for the rows but not for packing them into the workbook: the last step
// fails, and says why, though the library keeps no reason.
TEST(SheetWriteFailures, AWorkbookThatDoesNotFitWhenPackedFailsSayingSo) {
  bool seen = false;
  for (qint64 kb = 2048; kb < 16384 && !seen; kb += kb / 10) {
    test_support::SmallDisk disk(kb * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    const QString path = disk.filePath(QStringLiteral("old.xlsx"));
    put_file(path, kOlder);
    QString error;
    auto w = sheet::Writer::create(FileKind::Xlsx, path, &error);
    ASSERT_TRUE(w) << error.toStdString();
    bool rows = true;
    for (int r = 0; r < 20000 && rows; ++r) rows = w->addRow(row_of(r));
    if (!rows) continue;  // too small even for the rows: a larger disk
    const bool written = w->finish(&error);
    ASSERT_FALSE(written) << "no disk size was found on which the rows fit and the workbook not";
    seen = true;
    SCOPED_TRACE(kb);
    expect_chinese_reason(error, QStringLiteral("磁盘已满"));
    w.reset();
    EXPECT_EQ(file_bytes(path), kOlder);
    EXPECT_EQ(folder_entries(disk.path()), QStringList{QStringLiteral("old.xlsx")});
  }
  EXPECT_TRUE(seen);
}

// The workbook's temporary files lie beside it: a full system temporary folder changes nothing.
TEST(SheetWriteFailures, AFullSystemTemporaryFolderDoesNotCutTheWorkbookShort) {
  QTemporaryDir dir;
  test_support::SmallDisk tmp(64 * 1024);
  if (!tmp.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
  const QByteArray old_tmpdir = qgetenv("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(tmp.path()));
  const QString path = dir.filePath(QStringLiteral("全部.xlsx"));
  QString error;
  const bool written = write_many(FileKind::Xlsx, path, 20000, &error);
  if (old_tmpdir.isNull())
    qunsetenv("TMPDIR");
  else
    qputenv("TMPDIR", old_tmpdir);
  ASSERT_TRUE(written) << error.toStdString();
  sheet::Rows rows;
  ASSERT_TRUE(sheet::read_xlsx(path, &rows, &error)) << error.toStdString();
  ASSERT_EQ(rows.size(), 20000u);
  EXPECT_EQ(rows[19999], row_of(19999));
}

TEST(SheetWriteFailures, AFolderThatCannotTakeTheFileIsNamedWithItsReason) {
  QTemporaryDir dir;
  put_file(dir.filePath(QStringLiteral("文件")), kOlder);
  struct Case {
    const char* name;
    QString path;
    QString reason;
  };
  const Case cases[] = {
      {"no such folder", dir.filePath(QStringLiteral("没有/a")), QStringLiteral("文件夹不存在")},
      {"a file where the folder should be", dir.filePath(QStringLiteral("文件/a")),
       QStringLiteral("不是文件夹")},
      {"the target is a folder", dir.path(), QStringLiteral("这是一个文件夹")},
  };
  for (const Kind& k : kKinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(k.name) + ": " + c.name);
      const QString path = c.path + (c.path == dir.path() ? QString() : QString::fromLatin1(k.name));
      QString error;
      EXPECT_FALSE(sheet::Writer::create(k.kind, path, &error));
      expect_chinese_reason(error, c.reason);
    }
  }
  EXPECT_EQ(folder_entries(dir.path()), QStringList{QStringLiteral("文件")});

  // A folder that refuses writes (root writes anywhere else, so it is a read-only file system).
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    test_support::SmallDisk disk(256 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "mounting a file system needs root";
    const QString path = disk.filePath(QString::fromLatin1(k.name));
    put_file(path, kOlder);
    ASSERT_TRUE(disk.makeReadOnly());
    QString error;
    EXPECT_FALSE(write_many(k.kind, path, 10, &error));
    expect_chinese_reason(error, QStringLiteral("没有写入权限"));
    EXPECT_EQ(file_bytes(path), kOlder);
  }
}

// Writes that fail part way (here past a size limit on files, which any user can set) fail the
// file with the reason; nothing half-written takes the name.
TEST(SheetWriteFailures, AWriteThatFailsPartWayFailsTheFile) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(k.name));
    put_file(path, kOlder);
    QString error;
    bool written = true;
    {
      test_support::FileSizeLimit limit(200 * 1024);
      written = write_many(k.kind, path, 20000, &error);
    }
    EXPECT_FALSE(written);
    expect_chinese_reason(error, QStringLiteral("文件超过了允许的大小"));
    EXPECT_EQ(file_bytes(path), kOlder);
    EXPECT_EQ(folder_entries(dir.path()), QStringList{QString::fromLatin1(k.name)});
  }
}

// A workbook written over an older file replaces it whole and keeps its permissions.
TEST(SheetWriteFailures, ACompleteFileReplacesTheOlderOne) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(k.name));
    put_file(path, kOlder);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QString error;
    ASSERT_TRUE(write_many(k.kind, path, 3, &error)) << error.toStdString();
    sheet::Rows rows;
    ASSERT_TRUE(sheet::read_rows(path, &rows, &error)) << error.toStdString();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2][0], row_of(2)[0]);
    const QFileDevice::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(path) & mode,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(folder_entries(dir.path()), QStringList{QString::fromLatin1(k.name)});
  }
}

// A link to a file: the file it names takes the new contents, the link stays a link.
TEST(SheetWriteFailures, AFileWrittenThroughALinkReplacesTheLinkedFile) {
  QTemporaryDir dir;
  const QString real = dir.filePath(QStringLiteral("实.csv"));
  const QString link = dir.filePath(QStringLiteral("链接.csv"));
  put_file(real, kOlder);
  ASSERT_TRUE(QFile::link(real, link));
  QString error;
  ASSERT_TRUE(write_many(FileKind::Csv, link, 2, &error)) << error.toStdString();
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_NE(file_bytes(real), kOlder);
  EXPECT_EQ(file_bytes(real), file_bytes(link));
}

}  // namespace
