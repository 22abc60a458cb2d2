// The shipped report templates: one canonical file per template code, stored at the first start
// with its display name, found by callers whatever the Latin case of the code, and never
// overwritten once a user edited it.

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "core/core_fixture.h"
#include "core/main_window.h"
#include "core/schema_upgrade.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "support/scripted_prompts.h"

namespace {

// Checks the folder of template files against one table of codes and display names, then checks
// what a program start stores from them. The first test works on the files alone: which exist,
// what title they carry and whether saving reproduces them. The seeding test starts the main
// window twice over one run folder, and between the starts it edits one stored row and deletes
// another. Both tests take their expectations from kCodes, so adding a template means adding its
// code there.
const QString kShipped = QStringLiteral(GDZC_SOURCE_DIR "/resources/report");

// The template codes with their display names, in the case the files carry.
const std::vector<std::pair<const char*, const char*>> kCodes = {
    {"fstmbq", "附属资产条码标签"},
    {"FSZC", "附属资产列表"},
    {"GDZCBDB", "固定资产变动报表"},
    {"GDZCBMFLB", "固定资产部门分类报表"},
    {"GDZCCFBB", "固定资产分类存放统计表"},
    {"GDZCDB", "固定资产调拨明细表"},
    {"GDZCDBD", "固定资产调拨单"},
    {"GDZCDCKP", "固定资产部门卡片"},
    {"GDZCDQ", "固定资产到期统计分析表"},
    {"GDZCDRLB", "固定资产导出报表"},
    {"GDZCFLB", "固定资产分类档案表"},
    {"GDZCGC", "固定资产购成统计表"},
    {"GDZCGHD", "固定资产归还凭证"},
    {"GDZCGQLB", "固定资产到期档案表"},
    {"GDZCJC", "固定资产借出明细表"},
    {"GDZCJCD", "固定资产借出凭证"},
    {"GDZCKP", "固定资产档案卡"},
    {"GDZCLB", "固定资产档案统计表"},
    {"GDZCPDB", "固定资产盘点表"},
    {"GDZCQL", "固定资产清理报表"},
    {"GDZCRKD", "固定资产入库凭证"},
    {"GDZCWX", "固定资产维修记录表"},
    {"GDZCZJB", "固定资产折旧报表"},
    {"GDZCZJBHZ", "固定资产折旧汇总表"},
    {"JxcCKD", "低值易耗品领用单"},
    {"JxcDetail", "低值易耗品进销存明细帐"},
    {"JxcHzb", "低值易耗品进销存汇总表"},
    {"JxcPkd", "低值易耗品盘亏单"},
    {"JxcPyd", "低值易耗品盘盈单"},
    {"JxcRkd", "低值易耗品入库单"},
    {"Lyhz", "低值易耗品领用汇总表"},
    {"YGDA", "员工档案一览表"},
    {"YGJL", "个人简历"},
    {"zctmbq", "固定资产条码标签"},
};

// Opened without the text flag, so line ends arrive as they are stored and a byte comparison means
// what it says.
QByteArray file_bytes(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return f.readAll();
}

TEST(ShippedTemplates, OneCanonicalFileTitledByItsDisplayNamePerCode) {
  // This file has no entry in kCodes, so it is added by hand. It is also the reason for the + 1 in
  // the row counts below: 34 codes and this one make 35.
  QStringList expected{QStringLiteral("主界面视图.grf")};
  for (const auto& [code, name] : kCodes) {
    SCOPED_TRACE(code);
    const QString file = QString::fromUtf8(code) + QStringLiteral(".grf");
    expected << file;
    // The display name is kept in two places, the program's own list and the title inside the
    // file; both are held against kCodes.
    EXPECT_EQ(report_template_display_name(QString::fromUtf8(code)), QString::fromUtf8(name));
    report::Report r;
    QString error;
    ASSERT_TRUE(r.loadFromFile(QDir(kShipped).filePath(file), &error)) << error.toStdString();
    EXPECT_EQ(r.title, QString::fromUtf8(name));
  }
  QStringList present = QDir(kShipped).entryList({QStringLiteral("*.grf")}, QDir::Files);
  // Directory order and table order differ, above all with codes of mixed case, so both lists get
  // the same sort. Equality then reports a missing file and an unexpected one alike.
  std::sort(present.begin(), present.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(present, expected);

  // Canonical GBK: every file loads and saves back byte for byte.
  QTemporaryDir out;
  for (const QString& file : present) {
    SCOPED_TRACE(file.toStdString());
    report::Report r;
    ASSERT_TRUE(r.loadFromFile(QDir(kShipped).filePath(file)));
    ASSERT_TRUE(r.saveToFile(out.filePath(file)));
    // A difference here means that merely opening and saving a template would change it.
    EXPECT_EQ(file_bytes(out.filePath(file)), file_bytes(QDir(kShipped).filePath(file)));
  }
}

class ShippedTemplateSeeding : public ::testing::Test {
 protected:
  // One complete program start. The window is gone when this returns, so a second call is a real
  // restart on the same database.
  void start() {
    test_support::ScriptedPrompts prompts;
    MainWindow w;
    ASSERT_EQ(w.initialise_main_window(), MainWindow::StartupOutcome::Running);
  }
  core_test::RunFolder run;
  core_test::StartupHarness harness;
};

TEST_F(ShippedTemplateSeeding, FirstStartStoresEveryTemplateAndAnEditSurvivesARestart) {
  run.create_initial_database();
  run.copy_shipped_templates();
  start();

  db::Connection c;
  ASSERT_TRUE(c.open(run.database(), QString::fromUtf8(core_test::kDatabasePassword)));
  db::Recordset rs(&c);
  ASSERT_TRUE(rs.open(QStringLiteral("select count(*) from [报表模板]")));
  // One row per template file: 35, counting 主界面视图.
  EXPECT_EQ(rs.integer(0), qint64(kCodes.size()) + 1);
  rs.close();
  // Callers name the codes in upper case; every row is found so, with its name and text.
  for (const auto& [code, name] : kCodes) {
    SCOPED_TRACE(code);
    const QString upper = QString::fromUtf8(code).toUpper();
    ASSERT_TRUE(rs.open(QStringLiteral("select 文件名, 名称, 分类, 文件, 默认 from [报表模板] "
                                       "where 文件名='") +
                        upper + QStringLiteral("'")));
    ASSERT_EQ(rs.recordCount(), 1);
    // The search used upper case, but the row must keep the spelling of the file name, as with
    // JxcCKD.
    EXPECT_EQ(rs.text(0), QString::fromUtf8(code));
    EXPECT_EQ(rs.text(1), QString::fromUtf8(name));
    EXPECT_EQ(rs.text(2), QString::fromUtf8(name));
    // The expected text comes from the program's own loader, so both sides went through the same
    // decoding of the file.
    EXPECT_EQ(rs.text(3), load_template_file_text(QDir(kShipped).filePath(QString::fromUtf8(code) +
                                                                          QStringLiteral(".grf"))));
    EXPECT_TRUE(rs.yesNo(4));
    rs.close();
  }
  // Stands for a user's edit: a short text that can't be mistaken for the shipped one.
  ASSERT_TRUE(c.execute(QStringLiteral(
      "update [报表模板] set 文件='Report\n  Title=改过的\nEnd\n' where 文件名='GDZCJCD'")));
  // Matches the row stored as Lyhz, since the comparison ignores case.
  ASSERT_TRUE(c.execute(QStringLiteral("delete from [报表模板] where 文件名='LYHZ'")));
  // Closed before the restart, so the program opens a database that the test no longer holds.
  c.close();

  start();
  ASSERT_TRUE(c.open(run.database(), QString::fromUtf8(core_test::kDatabasePassword)));
  ASSERT_TRUE(rs.open(QStringLiteral("select 文件 from [报表模板] where 文件名='gdzcjcd'")));
  ASSERT_EQ(rs.recordCount(), 1);
  EXPECT_EQ(rs.text(0), QStringLiteral("Report\n  Title=改过的\nEnd\n"));
  rs.close();
  // A missing code comes back; nothing is doubled.
  ASSERT_TRUE(rs.open(QStringLiteral("select 文件名 from [报表模板] where 文件名='lyhz'")));
  ASSERT_EQ(rs.recordCount(), 1);
  EXPECT_EQ(rs.text(0), QStringLiteral("Lyhz"));
  rs.close();
  ASSERT_TRUE(rs.open(QStringLiteral("select count(*) from [报表模板]")));
  // Back at 35: the deleted row was added once, and the edited one didn't get a shipped twin
  // beside it.
  EXPECT_EQ(rs.integer(0), qint64(kCodes.size()) + 1);
}

}  // namespace
