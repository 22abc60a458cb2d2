/*
 * Makes import files on disk for tests and checks that an import which cannot write leaves the
 * database as it was. Tables come in as rows of texts: one path hands them as JSON to a Python
 * script, another turns them into typed cells for the sheet writer. GBK text is piped through
 * iconv. Python and iconv are both started by one helper, which records a test failure and also
 * returns false, so callers can stop early.
 */
#include "import_files.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "platform/sheet/writer.h"
#include "platform/text/values.h"
#include "reference/sheet_import.h"
#include "support/database_dump.h"
#include "support/small_disk.h"

namespace import_test {
namespace {

// Takes the workbook path and a JSON file holding the pair [rows, all_text]. Empty texts write no
// cell. The date prefix is tried before float(), so "2.5" becomes the number 2.5, while a name
// raises ValueError and falls through to the text write. The second sheet holds a text that must
// not turn up in what is read.
const char kWriteXls[] = R"(
import sys, json, datetime, xlwt
rows, all_text = json.loads(open(sys.argv[2], encoding='utf-8').read())
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('数据')
day = xlwt.easyxf(num_format_str='yyyy-mm-dd')
for r, row in enumerate(rows):
    for c, t in enumerate(row):
        if t == '':
            continue
        if not all_text and t.startswith('date:'):
            y, m, d = (int(x) for x in t[5:].split('-'))
            ws.write(r, c, datetime.date(y, m, d), day)
            continue
        if not all_text:
            try:
                ws.write(r, c, float(t))
                continue
            except ValueError:
                pass
        ws.write(r, c, t)
wb.add_sheet('其他').write(0, 0, '不应读到')
wb.save(sys.argv[1])
)";

// Output is handed over even when the program failed.
bool run(const QString& program, const QStringList& args, const QByteArray& input,
         QByteArray* output) {
  QProcess p;
  p.start(program, args);
  if (!input.isNull()) p.write(input);
  // Closing the input lets a program that reads it see the end; without this iconv would wait for
  // more text until the timeout.
  p.closeWriteChannel();
  // A program that does not start, or runs longer than two minutes, already fails at the wait,
  // before its exit code counts.
  const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit &&
                  p.exitCode() == 0;
  if (output) *output = p.readAllStandardOutput();
  if (!ok) ADD_FAILURE() << program.toStdString() << ": " << p.readAllStandardError().toStdString();
  return ok;
}

}  // namespace

sheet::Rows typed_rows(const std::vector<QStringList>& rows) {
  sheet::Rows out;
  for (const QStringList& texts : rows) {
    sheet::Row row;
    for (const QString& t : texts) {
      if (t.startsWith(QLatin1String("date:"))) {
        // Dropping five characters removes "date:", leaving for example 2010-3-1 for the date
        // reader.
        row.push_back(sheet::Cell::fromDate(text::read_date(t.mid(5)).date()));
      } else if (auto n = text::parse_number(t); n && !t.trimmed().isEmpty()) {
        row.push_back(sheet::Cell::fromNumber(*n));
      } else {
        // A text of spaces only is kept as text; just the truly empty one becomes a blank cell.
        row.push_back(t.isEmpty() ? sheet::Cell() : sheet::Cell::fromText(t));
      }
    }
    out.push_back(row);
  }
  return out;
}

bool write_xls(const QString& path, const std::vector<QStringList>& rows, bool all_text) {
  QJsonArray table;
  for (const QStringList& row : rows) table.append(QJsonArray::fromStringList(row));
  const QString json_path = path + QStringLiteral(".json");
  write_bytes(json_path, QJsonDocument(QJsonArray{table, all_text}).toJson());
  const bool ok = run(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-c"), QString::fromUtf8(kWriteXls), path, json_path},
                      QByteArray(), nullptr);
  // The JSON file is removed whether or not Python succeeded.
  QFile::remove(json_path);
  return ok;
}

bool write_xlsx(const QString& path, const sheet::Rows& rows) {
  QString error;
  const bool ok = sheet::write_rows(path, rows, &error);
  EXPECT_TRUE(ok) << error.toStdString();
  return ok;
}

bool write_gbk(const QString& path, const QString& text) {
  QByteArray gbk;
  if (!run(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                     QStringLiteral("-t"), QStringLiteral("GBK")},
           text.toUtf8(), &gbk))
    return false;
  write_bytes(path, gbk);
  return true;
}

void write_bytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // The assertion returns from this function only; the caller goes on and must notice a missing
  // file itself.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  f.write(bytes);
}

// `ok` is written unconditionally and must not be null.
QString read_gbk(const QString& path, bool* ok) {
  QByteArray utf8;
  *ok = run(QStringLiteral("iconv"),
            {QStringLiteral("-f"), QStringLiteral("GBK"), QStringLiteral("-t"),
             QStringLiteral("UTF-8"), path},
            QByteArray(), &utf8);
  return QString::fromUtf8(utf8);
}

bool write_each_kind(const std::vector<QStringList>& table, const QString& xls,
                     const QString& xlsx, const QString& csv, const QString& csv_text) {
  // Stops at the first kind that fails, so later files may not exist after false.
  return write_xls(xls, table) && write_xlsx(xlsx, typed_rows(table)) && write_gbk(csv, csv_text);
}

void expect_failed_commit_stores_nothing(const QString& database, const ImportCall& import) {
  const QString before = test_support::dump_database(database);
  ImportRun run(database_handles().connection);
  QStringList results;
  QString error;
  bool ok;
  {
    // The limit object dies with this block, before the second dump is taken.
    test_support::FileSizeLimit no_writes(0);
    ok = import(&run, &results, &error);
  }
  EXPECT_FALSE(ok);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(test_support::dump_database(database), before);
}

}  // namespace import_test
