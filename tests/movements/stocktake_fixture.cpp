/*
 * Extends the movement fixture with a scripted terminal link and with helpers that play the part
 * of the counting device. Tests insert assets, let the program write a terminal file or database,
 * enter counts into it with count_on_terminal or count_in_zc_database, and let the program read it
 * back. Written files are also checked by Python, independently of the program's own encoding
 * code. The link is installed in SetUp and released in TearDown before the base fixture ends.
 */
#include "stocktake_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sqlite3.h>

#include "core/installation.h"
#include "movements/terminal_exchange.h"
#include "platform/text/gbk.h"

namespace movements_test {

namespace {

// Makes a complete SQL literal, quotes included: B'1 becomes 'B''1'.
QString q(const QString& s) {
  return u'\'' + QString(s).replace(u'\'', QStringLiteral("''")) + u'\'';
}

}  // namespace

void StocktakeTest::SetUp() {
  MovementsTest::SetUp();
  if (HasFatalFailure()) return;
  installation_settings().terminal_device_root = QStringLiteral("盘点机");
  installation_settings().drive_c_folder = QStringLiteral("C盘");
  link_ = std::make_unique<test_support::ScriptedLink>(device_root());
  link_->install();
}

void StocktakeTest::TearDown() {
  // Released first, in the reverse order of SetUp, so the link does not outlive the window
  // fixture.
  link_.reset();
  MovementsTest::TearDown();
}

// Fifteen significant digits keep quantities and totals such as 1234567.5 exact, where the default
// of six would round them.
void StocktakeTest::add(const StocktakeAsset& a) {
  exec(
      {QStringLiteral("insert into 自定数据 (资产编号) values (%1)").arg(q(a.number)),
       QStringLiteral("insert into 固定资产 (资产编号,资产名称,规格型号,资产数量,资产总价,存放地点,"
                      "使用部门,使用人,使用情况,清理标志,mark,审核,预计使用年限,净残值率) values "
                      "(%1,%2,%3,%4,%5,%6,%7,%8,'正常使用',%9,0,0,5,0.05)")
           .arg(q(a.number), q(a.name), q(a.model))
           .arg(a.quantity, 0, 'g', 15)
           .arg(a.total, 0, 'g', 15)
           .arg(q(a.location), q(a.department), q(a.user))
           .arg(a.disposed ? 1 : 0)});
}

// Returns the folder path, built from the interface name, a hyphen and the port number.
QString StocktakeTest::make_terminal(int interface_value, int port) {
  EXPECT_TRUE(test_support::make_terminal_folder(device_root(), interface_value, port));
  return QDir(device_root())
      .filePath(terminal::interface_name(interface_value) + u'-' + QString::number(port));
}

// The marker keeps a file that can't be opened apart from an empty one.
QByteArray StocktakeTest::file_bytes(const QString& p) const {
  QFile f(p);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Creates the parent folders first, since opening a file for writing does not. A failed ASSERT
// leaves just this function, and the test goes on.
void StocktakeTest::write_bytes(const QString& p, const QByteArray& bytes) const {
  QDir().mkpath(QFileInfo(p).path());
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A program that does not start, runs longer than 30 seconds, crashes or returns a code other than
// 0 fails the test. The output is returned even then.
QString run_tool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  const bool ok =
      p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  EXPECT_TRUE(ok) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The first two entries describe the file: bom or no-bom, then crlf or not crlf. The lines follow
// with "|" in place of each comma. Bytes that are not valid GBK raise an error in the script,
// which run_tool reports as a failure. An empty file counts as crlf and gives no lines.
QStringList python_gbk_lines(const QString& path) {
  static const char kScript[] = R"(
import sys
data = open(sys.argv[1], 'rb').read()
print('bom' if data.startswith(b'\xef\xbb\xbf') else 'no-bom')
lines = data.split(b'\r\n')
ok = data == b'' or (data.endswith(b'\r\n') and all(b'\n' not in l and b'\r' not in l for l in lines))
print('crlf' if ok else 'not crlf')
for l in lines[:-1]:
    print('|'.join(l.decode('gbk').split(',')))
)";
  QStringList out = run_tool(QStringLiteral("/usr/bin/python3"),
                             {QStringLiteral("-c"), QString::fromUtf8(kScript), path})
                        .split(u'\n');
  // The newline after the last print leaves an empty piece at the end of the split.
  if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
  return out;
}

// Rewrites the whole file: lines whose code is in `counts` get the new count, the others keep
// theirs, and each unknown code is appended with a count of 1. Everything is read before the file
// is opened again with Truncate, which empties it.
void count_on_terminal(const QString& terminal_file, const std::map<QString, QString>& counts,
                       const QStringList& unknown_codes) {
  QFile f(terminal_file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << terminal_file.toStdString();
  std::vector<CountLine> lines = parse_count_lines(text::gbk_to_qstring(f.readAll()));
  f.close();
  for (CountLine& line : lines) {
    auto it = counts.find(line.code);
    if (it != counts.end()) line.count = it->second;
  }
  for (const QString& code : unknown_codes) lines.push_back({code, QStringLiteral("1")});
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(count_lines_bytes(lines));
}

void count_in_zc_database(const QString& path, const std::map<QString, double>& counts) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(h, "update zc set pdsl=? where zcbh=?", -1, &st, nullptr),
            SQLITE_OK);
  // One prepared statement serves all the counts, so it must be reset before the next values are
  // bound. SQLITE_TRANSIENT makes SQLite copy the code, as `c` ends with each pass. A code that is
  // not in the table changes no row and still gives SQLITE_DONE.
  for (const auto& [code, count] : counts) {
    const QByteArray c = code.toUtf8();
    sqlite3_bind_double(st, 1, count);
    sqlite3_bind_text(st, 2, c.constData(), int(c.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_close(h);
}

}  // namespace movements_test
