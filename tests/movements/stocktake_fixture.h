#pragma once
// The movements fixture with what the terminal and stocktake tests share: assets with every
// field the exchange files copy, the terminal folders of the run folder, a scripted link, the
// two outside readers (python3, sqlite3) and a stand-in for the terminal that counts.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

#include "movements_fixture.h"
#include "support/terminal_doubles.h"

namespace movements_test {

struct StocktakeAsset {
  QString number;
  QString name = QStringLiteral("桌子");
  QString model = QStringLiteral("X1");
  double quantity = 1;
  double total = 100;
  QString location = QStringLiteral("一号楼");
  QString department = QStringLiteral("办公室");
  QString user = QStringLiteral("张三");
  bool disposed = false;
};

class StocktakeTest : public MovementsTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  void add(const StocktakeAsset& a);
  // The folder of the RS-232 (0) or USB (1) terminal on that port, made.
  QString make_terminal(int interface_value, int port);
  QString device_root() const { return path(QStringLiteral("盘点机")); }
  QString drive_c() const { return path(QStringLiteral("C盘")); }
  QByteArray file_bytes(const QString& path) const;
  void write_bytes(const QString& path, const QByteArray& bytes) const;
  test_support::ScriptedLink& link() { return *link_; }

 private:
  std::unique_ptr<test_support::ScriptedLink> link_;
};

// Stdout of a program run with the arguments (the test fails when it does not end well).
QString run_tool(const QString& program, const QStringList& args);
// The lines of a GBK text file as python3 reads it: "no-bom"/"bom", "crlf"/"not crlf", then one
// line per file line with its fields joined by "|".
QStringList python_gbk_lines(const QString& path);

// The terminal's part: reads the zc_total.dat sent to the terminal folder, writes back the
// counts of the codes named (an empty text: not counted; codes not named keep "0"), and appends
// lines of codes the register does not know.
void count_on_terminal(const QString& terminal_file, const std::map<QString, QString>& counts,
                       const QStringList& unknown_codes = {});
// The same for a zc.sdb: sets pdsl of the named codes.
void count_in_zc_database(const QString& path, const std::map<QString, double>& counts);

}  // namespace movements_test
