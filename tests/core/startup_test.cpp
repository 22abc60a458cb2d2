// Start-up from the shipped initial database, the failed connection, both exits and the backup,
// the run-time error report, F1 and the calculator.

#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>

#include <gtest/gtest.h>

#include <QAction>

#include "core/app_state.h"
#include "core/command_table.h"
#include "core/core_fixture.h"
#include "core/desktop_launch.h"
#include "core/installation.h"
#include "core/main_window.h"
#include "core/main_window_menus.h"
#include "core/password_digest.h"
#include "core/runtime_error.h"
#include "core/status_panels.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/format.h"
#include "platform/text/ini.h"
#include "platform/ui/windows.h"
#include "support/scripted_prompts.h"

using core_test::RunFolder;
using core_test::StartupHarness;
using test_support::ScriptedPrompts;

namespace {

// Runs the program's start-up, exit and backup on real database files in a temporary run folder,
// with the login, the list and the end of the program replaced by recording hooks. Tests start a
// MainWindow, answer its message boxes through ScriptedPrompts, and then read the recorded calls
// and the database. The layout table with expect_current_layout() describes the schema that an
// upgrade must reach from the shipped file and from the oldest one. Hooks, settings and database
// handles are shared by the whole process, so a test that sets them directly has to put them back.
struct Column {
  const char* name;
  db::AdoType type;  // Empty: any type
};

// One table of the expected schema; the position of a column in the list is the position it must
// have in the database.
struct Table {
  const char* name;
  std::vector<Column> columns;  // in table order
};

// Short names keep the table below readable. A stands for Empty, which makes
// expect_current_layout() skip the type check for that column.
constexpr auto I = db::AdoType::Integer, S = db::AdoType::Single, D = db::AdoType::Double,
               C = db::AdoType::Currency, T = db::AdoType::Date, B = db::AdoType::Boolean,
               X = db::AdoType::Text, M = db::AdoType::Memo, A = db::AdoType::Empty;

// Every table and column of the current layout, with the types the upgrade's probes and the
// program's readers expect.
const std::vector<Table>& current_layout() {
  // Built at the first call and kept, so the returned reference stays valid for the whole run.
  static const std::vector<Table> tables = {
      {"固定资产",
       {{"ID", I},       {"资产编号", X}, {"登记日期", T}, {"登记人员", X}, {"资产类别", X},
        {"资产名称", X}, {"规格型号", X}, {"生产厂家", X}, {"出厂日期", T}, {"资产数量", C},
        {"计量单位", X}, {"资产单价", D}, {"资产总价", D}, {"使用部门", X}, {"存放地点", X},
        {"使用人", X},   {"使用情况", X}, {"资产来源", X}, {"入帐日期", T}, {"预计使用年限", I},
        {"净残值率", S}, {"备注", X},     {"清理日期", T}, {"清理方式", X}, {"清理标志", B},
        {"mark", B},     {"审核", B},     {"审核日期", T}, {"审核人", X}}},
      {"资产类别", {{"ID", I}, {"类别名称", X}, {"类别编码", X}, {"类别说明", X}, {"上级编码", X}}},
      {"附属设备",
       {{"ID", I},
        {"zcid", I},
        {"入帐日期", T},
        {"名称", X},
        {"数量", I},
        {"单价", D},
        {"金额", D},
        {"备注", X},
        {"编码", X}}},
      {"资产借出",
       {{"ID", I},
        {"资产编号", X},
        {"资产名称", X},
        {"借出日期", T},
        {"借出部门", X},
        {"借出人", X},
        {"批准人", X},
        {"拟还日期", T},
        {"借用部门", X},
        {"借用数量", I},
        {"借用人", X},
        {"备注", X},
        {"是否归还", B},
        {"归还日期", T},
        {"归还人", X}}},
      {"资产调拨",
       {{"ID", I},
        {"资产编号", X},
        {"资产名称", X},
        {"调拨日期", T},
        {"调出部门", X},
        {"调入部门", X},
        {"批准人", X},
        {"存放地点", X},
        {"使用人", X}}},
      {"资产维修",
       {{"ID", I},
        {"资产编号", X},
        {"资产名称", X},
        {"修理日期", T},
        {"修理原因", X},
        {"修理状况", X},
        {"修理费用", D},
        {"备注", X}}},
      {"折旧", {{"ID", I}, {"资产编号", X}, {"本月折旧", A}}},
      {"部门", {{"ID", I}, {"部门", X}, {"上级", I}}},
      {"员工",
       {{"ID", I},
        {"编号", X},
        {"姓名", X},
        {"性别", B},
        {"学历", X},
        {"出生年月", T},
        {"联系电话", X},
        {"部门名称", X},
        {"部门", X},
        {"录用时间", T},
        {"职务", X},
        {"身份证号", X},
        {"现住所", X},
        {"部门编码", X},
        {"是否离职", B},
        {"个人简历", A}}},
      {"存放地点", {{"ID", I}, {"存放地点", X}, {"上级", I}}},
      {"用户",
       {{"ID", I},
        {"姓名", X},
        {"密码", X},
        {"数据管理", B},
        {"统计", B},
        {"报表设计", B},
        {"资产管理", B},
        {"用户管理", B},
        {"系统参数", B},
        {"基础数据", B},
        {"资产审核", B}}},
      {"照片", {{"ID", I}, {"资产编号", X}, {"photo", A}}},
      {"图片文件", {{"ID", I}, {"资产编号", X}, {"文件名", X}}},
      {"资产图片", {{"ID", I}}},
      {"计量单位", {{"ID", I}, {"计量单位", X}}},
      {"资产来源", {{"ID", I}, {"资产来源", X}}},
      {"职务", {{"ID", I}, {"职务", X}}},
      {"资产状态", {{"ID", I}, {"状态", X}}},
      {"自定项目", {{"ID", I}, {"项目名称", X}, {"字段类型", I}, {"项目", A}}},
      {"自定数据", {{"ID", I}, {"资产编号", X}}},
      {"报表模板", {{"ID", I}, {"名称", X}, {"分类", X}, {"文件名", X}, {"文件", M}, {"默认", B}}},
      {"商品",
       {{"id", I},
        {"编号", X},
        {"名称", X},
        {"分类", X},
        {"规格", X},
        {"单位", X},
        {"单价", C},
        {"均价", C},
        {"库存", C},
        {"备注", X}}},
      {"商品类别", {{"id", I}, {"名称", X}}},
      {"进销主表",
       {{"id", I},
        {"单号", X},
        {"类别", I},
        {"日期", T},
        {"供货单位", X},
        {"操作员", X},
        {"领用部门", X},
        {"领用人", X},
        {"备注", X}}},
      {"进销明细",
       {{"id", I},
        {"masterid", I},
        {"编号", X},
        {"品名", X},
        {"规格", X},
        {"单位", X},
        {"数量", C},
        {"单价", C},
        {"mark", X}}},
      {"syspara",
       {{"ID", I}, {"isautobh", B}, {"bhstr", X}, {"bhlen", I}, {"bhstart", X}, {"isremark", B}}},
      {"类别配置", {{"ID", I}, {"lbcode", X}, {"itemname", X}, {"wz", I}}},
      {"资产配置", {{"ID", I}, {"zcbh", X}, {"pzid", I}, {"pztext", X}}},
  };
  return tables;
}

// Tables whose shipped form carries more columns than the program reads.
bool prefix_only(const QString& table) {
  // For such a table the listed columns must still come first and in order; further ones may
  // follow.
  return table == u"资产图片";
}

// Checks names, order, number and types of the columns of a closed program's database. Tables
// named in not_yet are passed over, for a layout that gets them at a later step.
void expect_current_layout(const QString& database, const QStringList& not_yet = {}) {
  db::Connection c;
  ASSERT_TRUE(c.open(database, QString::fromUtf8(core_test::kDatabasePassword)))
      << c.lastError().toStdString();
  for (const Table& t : current_layout()) {
    const QString table = QString::fromUtf8(t.name);
    if (not_yet.contains(table)) continue;
    db::Recordset rs(&c);
    // The condition is false for every row, so the recordset brings the column descriptions
    // without reading data.
    ASSERT_TRUE(rs.open(QStringLiteral("select * from [%1] where 1=0").arg(table)))
        << t.name << ": " << rs.lastError().toStdString();
    if (prefix_only(table)) {
      EXPECT_GE(rs.fieldCount(), int(t.columns.size())) << t.name;
    } else {
      EXPECT_EQ(rs.fieldCount(), int(t.columns.size())) << t.name;
    }
    // Bounded by both counts: when they differ, the EXPECT above has reported it and the loop
    // still stays within both lists.
    for (int i = 0; i < int(t.columns.size()) && i < rs.fieldCount(); ++i) {
      // Column names are compared without regard to case, as the database itself treats them.
      EXPECT_EQ(rs.fieldName(i).toLower(), QString::fromUtf8(t.columns[i].name).toLower())
          << t.name << " column " << i;
      if (t.columns[i].type != db::AdoType::Empty) {
        EXPECT_EQ(int(rs.fieldType(i)), int(t.columns[i].type))
            << t.name << "." << t.columns[i].name;
      }
    }
  }
}

// Base for the start-up tests. The harness replaces the hooks of the main window and writes down
// their calls, so no real login dialog is needed.
class StartupTest : public ::testing::Test {
 protected:
  RunFolder run;
  StartupHarness harness;
};

TEST_F(StartupTest, FirstStartBringsTheShippedDatabaseToTheCurrentLayout) {
  run.create_initial_database();
  const QStringList templates = run.copy_shipped_templates();
  ScriptedPrompts prompts;
  {
    // The block destroys the window before the file is opened again and its layout checked.
    MainWindow w;
    ASSERT_EQ(w.initialise_main_window(), MainWindow::StartupOutcome::Running);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("固定资产管理系统"));
    // The order is part of the check: login first, then the list with its query, then the trees.
    EXPECT_EQ(harness.calls,
              QStringList({QStringLiteral("login:首次登录"),
                           QStringLiteral("list:") + QString::fromUtf8(kDefaultAssetListSql),
                           QStringLiteral("trees")}));
    EXPECT_EQ(database_handles().scratch_sql, QString::fromUtf8(kDefaultAssetListSql));
    EXPECT_EQ(status_panel_text(&w, MainWindow::kStatusBar, 0),
              QStringLiteral("使用单位：") + QString::fromUtf8(core_test::kOrganisation));
    // The recorded login sets no user, so the name between the brackets is empty.
    EXPECT_EQ(status_panel_text(&w, MainWindow::kStatusBar, 1), QStringLiteral("操作员：【 】"));
    EXPECT_EQ(status_panel_text(&w, MainWindow::kStatusBar, 2),
              QStringLiteral("当前日期：【") + text::date_text() + QStringLiteral("】"));
    EXPECT_FLOAT_EQ(app_context().version_number, 10.3f);
  }
  expect_current_layout(run.database());

  db::Connection c;
  ASSERT_TRUE(c.open(run.database(), QString::fromUtf8(core_test::kDatabasePassword)));
  db::Recordset rs(&c);
  ASSERT_TRUE(rs.open(QStringLiteral("select * from 用户 where 姓名='管理员'")));
  ASSERT_EQ(rs.recordCount(), 1);
  // The login's hint shows: the stored password is the digest of the initial one.
  EXPECT_EQ(rs.text(2), password_digest(QString::fromUtf8(core_test::kAdminPassword)));
  EXPECT_EQ(rs.text(2).size(), 32);
  // Columns 3 to 9 are the seven rights that follow ID, 姓名 and 密码, from 数据管理 to 基础数据. The eighth,
  // 资产审核, is asked for by name below.
  for (int i = 3; i <= 9; ++i) EXPECT_TRUE(rs.yesNo(i)) << i;
  EXPECT_TRUE(rs.yesNo(QStringLiteral("资产审核")));
  rs.close();

  // Every shipped template but zctmkp is seeded once.
  ASSERT_TRUE(rs.open(QStringLiteral("select 文件名 from [报表模板] order by 文件名")));
  QStringList seeded;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) seeded << rs.text(0);
  QStringList expected;
  // Cuts the four characters of ".grf", so GDZCLB.grf is expected as the code GDZCLB.
  for (const QString& f : templates)
    if (f != u"zctmkp.grf") expected << f.left(f.size() - 4);
  // The database orders text by its own rules, so both lists are sorted again in the same way
  // before they are compared. A template stored twice would still show as an extra entry.
  std::sort(seeded.begin(), seeded.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(seeded, expected);
}

// The upgrade must bring an old file to the same layout as the shipped one and keep its rows,
// values included.
TEST_F(StartupTest, TheOldestLayoutFixtureEndsInTheCurrentLayout) {
  QFile fixture(QStringLiteral(GDZC_FIXTURES_DIR "/oldest_layout.sql"));
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
  const QString pw = QString::fromUtf8(core_test::kDatabasePassword);
  QString error;
  ASSERT_TRUE(db::Connection::create(run.database(), pw, &error)) << error.toStdString();
  {
    // The block closes this connection before the program opens the file.
    db::Connection c;
    ASSERT_TRUE(c.open(run.database(), pw));
    // The file holds one statement per line; blank lines and lines beginning with "--" are passed
    // over.
    for (const QString& line : QString::fromUtf8(fixture.readAll()).split(u'\n')) {
      const QString sql = line.trimmed();
      if (sql.isEmpty() || sql.startsWith(QStringLiteral("--"))) continue;
      ASSERT_TRUE(c.execute(sql)) << sql.toStdString() << ": " << c.lastError().toStdString();
    }
  }
  MainWindow w;
  ASSERT_EQ(w.initialise_main_window(), MainWindow::StartupOutcome::Running);
  // The window lives to the end of the test, so its database is closed by hand before the checks
  // open the file.
  w.database().close();
  // An older file gets 图片文件 from the photo upgrade, not at the start.
  expect_current_layout(run.database(), {QStringLiteral("图片文件")});
  db::Connection c;
  ASSERT_TRUE(c.open(run.database(), pw));
  db::Recordset rs(&c);
  // The upgrade changes column types, so the old row is read back to show that its category,
  // quantity and price came through.
  ASSERT_TRUE(rs.open(QStringLiteral("select 资产类别, 资产数量, 资产单价 from 固定资产")));
  EXPECT_EQ(rs.text(0), QStringLiteral("101 电子设备"));
  EXPECT_EQ(rs.dbl(1), 1.0);
  EXPECT_EQ(rs.dbl(2), 4500.5);
  rs.close();
  ASSERT_TRUE(rs.open(QStringLiteral("select 部门, 上级 from 部门")));
  EXPECT_EQ(rs.text(0), QStringLiteral("办公室"));
  EXPECT_EQ(rs.integer(1), 0);
}

TEST_F(StartupTest, SecondStartChangesNoData) {
  run.create_initial_database();
  run.copy_shipped_templates();
  ScriptedPrompts prompts;
  {
    MainWindow w;
    ASSERT_EQ(w.initialise_main_window(), MainWindow::StartupOutcome::Running);
  }
  // The first start does change the database, so the state to compare with is taken after it, not
  // before.
  const QString after_first = core_test::dump_database(run.database());
  {
    MainWindow w;
    ASSERT_EQ(w.initialise_main_window(), MainWindow::StartupOutcome::Running);
  }
  // Compares the whole content, so a default row inserted again or a value rewritten at the second
  // start would show.
  EXPECT_EQ(core_test::dump_database(run.database()), after_first);
}

// The window is on screen, saying "读取数据..." over the list, while the list is read; the
// notice is gone once the list is there.
TEST_F(StartupTest, TheWindowShowsBeforeTheListIsRead) {
  run.create_initial_database();
  ScriptedPrompts prompts;
  MainWindow w;
  bool visible = false, drawn = false;
  QString notice, operator_panel;
  // Replaces the harness's list hook with a probe that looks at the window at the very moment the
  // list is due to be read.
  main_window_hooks().load_main_asset_list = [&](MainWindow* window, const QString&) {
    visible = window->isVisible();
    // isVisible() is already true once show() was called; isExposed() tells that the window system
    // has the window on screen.
    drawn = window->windowHandle() && window->windowHandle()->isExposed();
    auto* label = window->findChild<QLabel*>(QString::fromUtf8(MainWindow::kListLoadingNotice));
    // The text is taken only from a visible label, so a notice that exists but is hidden leaves
    // the string empty and fails the check below.
    if (label && label->isVisible()) notice = label->text();
    // Read inside the hook to show that the operator is in the status bar before the list arrives,
    // not after.
    operator_panel = status_panel_text(window, MainWindow::kStatusBar, 1);
  };
  ASSERT_EQ(w.initialise_main_window(), MainWindow::StartupOutcome::Running);
  EXPECT_TRUE(visible);
  EXPECT_TRUE(drawn);
  EXPECT_EQ(notice, QStringLiteral("读取数据..."));
  EXPECT_EQ(operator_panel, QStringLiteral("操作员：【") + app_context().user_name + QStringLiteral(" 】"));
  // No such child is left: the label was destroyed, not merely hidden.
  EXPECT_EQ(w.findChild<QLabel*>(QString::fromUtf8(MainWindow::kListLoadingNotice)), nullptr);
}

TEST_F(StartupTest, UnopenableDatabaseShowsOnlyTheConnectionErrorAndEnds) {
  struct Case {
    const char* what;
    bool create;
    const char* password;
  };
  // The first case has the right password but no file, the second a file that the password doesn't
  // open.
  for (const Case& c : {Case{"missing", false, core_test::kDatabasePassword},
                        Case{"wrong password", true, "nicht-das"}}) {
    SCOPED_TRACE(c.what);
    // A run folder and a harness per case, so neither files nor recorded calls of one case reach
    // the other.
    RunFolder folder;
    StartupHarness h;
    if (c.create) folder.create_initial_database();
    // The program takes its database password from this setting, which is how the wrong one gets
    // to it.
    text::ini_write(folder.path(QStringLiteral("gdzc.ini")), QStringLiteral("安装"),
                    QStringLiteral("数据库密码"), QString::fromUtf8(c.password));
    // Fails in the same way as the program will, which gives the exact text its message must show.
    db::Connection probe;
    ASSERT_FALSE(probe.open(folder.database(), QString::fromUtf8(c.password)));
    const QString error = probe.lastError();
    EXPECT_FALSE(error.isEmpty());

    ScriptedPrompts prompts;
    MainWindow w;
    EXPECT_EQ(w.initialise_main_window(), MainWindow::StartupOutcome::EndProgram);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, error);
    EXPECT_EQ(prompts.last().buttons, ui::Buttons::Ok);
    EXPECT_TRUE(h.calls.isEmpty());  // no login
    // A failed start must not leave a new, empty database behind: the file exists afterwards just
    // if the test made it.
    EXPECT_EQ(QFile::exists(folder.database()), c.create);
  }
}

// A login that returns false ends the start at once: neither the list nor the trees are asked for.
TEST_F(StartupTest, LeavingTheFirstLoginEndsTheStartUp) {
  run.create_initial_database();
  harness.login_result = false;
  MainWindow w;
  EXPECT_EQ(w.initialise_main_window(), MainWindow::StartupOutcome::EndProgram);
  EXPECT_EQ(harness.calls, QStringList{QStringLiteral("login:首次登录")});
}

TEST_F(StartupTest, TheLoginSeesTheUpgradedSchemaAndConfigIsReadAfterIt) {
  run.create_initial_database();
  // Set to 3, unlike the 1 that is in force during the login, so the test can tell whether the
  // file has been read yet.
  text::ini_write(run.path(QStringLiteral("data/config.ini")), QStringLiteral("基本参数"),
                  QStringLiteral("折旧方法"), QStringLiteral("3"));
  int method_at_login = -1;
  bool syspara_at_login = false;
  // Runs in the middle of the start, at the point where the login dialog would be open.
  harness.on_login = [&] {
    method_at_login = system_settings().depreciation_method;
    db::Recordset* rs = database_handles().scratch_recordset;
    syspara_at_login = rs->open(QStringLiteral("select top 1 * from syspara"));
    // The recordset is shared with the program, so it is closed again before the start goes on.
    rs->close();
  };
  MainWindow w;
  ASSERT_EQ(w.initialise_main_window(), MainWindow::StartupOutcome::Running);
  EXPECT_TRUE(syspara_at_login);
  // At the login the file's value is not in force yet; it arrives between the login and the end of
  // the start.
  EXPECT_EQ(method_at_login, 1);
  EXPECT_EQ(system_settings().depreciation_method, 3);
}

TEST_F(StartupTest, BrandingFileGivesTheCaption) {
  run.create_initial_database();
  // Despite its ending, the branding file is read as an ini file: softname in section 代理 replaces
  // the default caption.
  text::ini_write(run.path(QStringLiteral("buy.dll")), QStringLiteral("代理"),
                  QStringLiteral("softname"), QStringLiteral("资产管家"));
  MainWindow w;
  ASSERT_EQ(w.initialise_main_window(), MainWindow::StartupOutcome::Running);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("资产管家"));
}

TEST_F(StartupTest, TheStatusBarShowsTheOperatorOfTheLogin) {
  run.create_initial_database();
  // Does what a real login does for the status bar: it leaves the user's name in the shared
  // context.
  harness.on_login = [] { app_context().user_name = QStringLiteral("张三"); };
  MainWindow w;
  ASSERT_EQ(w.initialise_main_window(), MainWindow::StartupOutcome::Running);
  EXPECT_EQ(status_panel_text(&w, MainWindow::kStatusBar, 1), QStringLiteral("操作员：【张三 】"));
}

TEST_F(StartupTest, TheBrandingImageFileBecomesTheToolbarImages) {
  run.create_initial_database();
  QSize given;
  // Records the size of what the toolbar would be given. The hook stays set for both starts below.
  main_window_hooks().apply_toolbar_images = [&](MainWindow*, const QPixmap& p) {
    given = p.size();
  };
  // A size that is easy to recognise when it comes back through the hook.
  QPixmap strip(72, 24);
  strip.fill(Qt::red);
  ASSERT_TRUE(strip.save(run.path(QStringLiteral("图标.png"))));
  const QString branding = run.path(QStringLiteral("buy.dll"));
  text::ini_write(branding, QStringLiteral("设置"), QStringLiteral("图标"),
                  QStringLiteral("缺少.png"));
  {
    MainWindow w;
    ASSERT_EQ(w.initialise_main_window(), MainWindow::StartupOutcome::Running);
    // A default QSize is invalid, while even a null pixmap has the valid size 0 x 0, so this shows
    // that the hook was not called at all.
    EXPECT_FALSE(given.isValid());  // a missing file leaves the toolbar's own images
  }
  // Overwrites the same key, so the second start differs from the first in just the image name.
  text::ini_write(branding, QStringLiteral("设置"), QStringLiteral("图标"),
                  QStringLiteral("图标.png"));
  MainWindow w;
  ASSERT_EQ(w.initialise_main_window(), MainWindow::StartupOutcome::Running);
  EXPECT_EQ(given, QSize(72, 24));
}

TEST_F(StartupTest, WithTheMenusTheGuideItemIsHiddenAndTheWindowsCommandsAreItsOwn) {
  run.create_initial_database();
  main_window_hooks().build_menus_and_toolbars = [](MainWindow* w) {
    build_main_menus_and_toolbars(w);
  };
  MainWindow w;
  // The item must exist before the start; otherwise hiding it would prove nothing.
  ASSERT_NE(main_menu_action(&w, QStringLiteral("用户指南")), nullptr);
  ASSERT_EQ(w.initialise_main_window(), MainWindow::StartupOutcome::Running);
  EXPECT_FALSE(main_menu_action(&w, QStringLiteral("用户指南"))->isVisible());
  // The list's query is kept as the main toolbar's tag.
  EXPECT_EQ(ui::tag(main_toolbar(&w)), QString::fromUtf8(kDefaultAssetListSql));
  ScriptedPrompts prompts;
  prompts.answer(ui::Answer::No);
  // True says that the command was found and handled, although the user then answered No and the
  // program stays open.
  EXPECT_TRUE(run_menu_command(QStringLiteral("退出系统")));
  EXPECT_EQ(prompts.last().text, QStringLiteral("你真的要退出系统吗？"));
  EXPECT_TRUE(w.database().connection().isOpen());
}

// Starts from a window that is fully up, so each test can look at the exit alone.
class ExitTest : public StartupTest {
 protected:
  void SetUp() override {
    run.create_initial_database();
    window = std::make_unique<MainWindow>();
    ASSERT_EQ(window->initialise_main_window(), MainWindow::StartupOutcome::Running);
    // Drops the login, list and tree calls of the start; what the tests find in the list
    // afterwards comes from the exit.
    harness.calls.clear();
  }
  QStringList backups() const {
    // A folder that doesn't exist gives an empty list, so this also serves the case without a
    // backup.
    return QDir(run.path(QStringLiteral("Backup"))).entryList(QDir::Files);
  }
  // Belongs to the derived class, so it is destroyed before the harness and the run folder of the
  // base.
  std::unique_ptr<MainWindow> window;
};

TEST_F(ExitTest, ExitWithBackupWritesAConsistentCopyNamedByTheTime) {
  ScriptedPrompts prompts;
  // The answers are used in the order of the questions: first leaving the program, then making the
  // backup.
  prompts.answer(ui::Answer::Yes).answer(ui::Answer::Yes);
  // The file name comes from the clock, so the time is taken on both sides of the call. If the
  // second changes in between, the name matches one of the two.
  const QDateTime before = QDateTime::currentDateTime();
  window->exit_with_backup();
  const QDateTime after = QDateTime::currentDateTime();

  ASSERT_EQ(prompts.shown().size(), 2u);
  EXPECT_EQ(prompts.shown()[0].text, QStringLiteral("你真的要退出系统吗？"));
  EXPECT_EQ(prompts.shown()[0].title, QStringLiteral("信息提示"));
  EXPECT_EQ(prompts.shown()[1].text,
            QStringLiteral("您需要备份数据吗？\r\n(备份数据保存在软件安装目录下的Backup子目录中)"));
  EXPECT_EQ(prompts.shown()[1].title, QStringLiteral("提示"));
  EXPECT_EQ(harness.calls, QStringList{QStringLiteral("end:0")});
  EXPECT_FALSE(window->database().connection().isOpen());

  const QStringList files = backups();
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(files[0] == backup_file_name(before) || files[0] == backup_file_name(after))
      << files[0].toStdString();
  EXPECT_TRUE(files[0].endsWith(QStringLiteral(".mdb")));
  // A colon from the time of day would not be allowed in a Windows file name.
  EXPECT_FALSE(files[0].contains(u':'));
  const QString copy = run.path(QStringLiteral("Backup/") + files[0]);
  db::Connection c;
  // The copy must open with the same password as the program's database.
  ASSERT_TRUE(c.open(copy, QString::fromUtf8(core_test::kDatabasePassword)))
      << c.lastError().toStdString();
  c.close();
  // The whole content is compared, so a copy that opens but lacks rows would fail.
  EXPECT_EQ(core_test::dump_database(copy), core_test::dump_database(run.database()));
}

// Declining the backup must not stop the exit, and no file may appear in the backup folder.
TEST_F(ExitTest, NoBackupStillEnds) {
  ScriptedPrompts prompts;
  prompts.answer(ui::Answer::Yes).answer(ui::Answer::No);
  window->exit_with_backup();
  EXPECT_EQ(harness.calls, QStringList{QStringLiteral("end:0")});
  EXPECT_TRUE(backups().isEmpty());
}

// Goes both ways out, the exit command and the window's own close, and declines each; the program
// must be usable afterwards.
TEST_F(ExitTest, AnsweringNoLeavesEverythingOpen) {
  {
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::No);
    window->exit_with_backup();
  }
  {
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::No);
    // close() returns false when the window refuses the close event, which is how the answer No
    // reaches Qt.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(prompts.last().text, QStringLiteral("你真的要退出系统吗？"));
  }
  EXPECT_TRUE(harness.calls.isEmpty());
  EXPECT_FALSE(window->program_ended());
  EXPECT_TRUE(window->database().connection().isOpen());
  db::Recordset* rs = database_handles().scratch_recordset;
  // Running a query through the program's own recordset shows more than isOpen(): the shared
  // handles still work.
  EXPECT_TRUE(rs->open(QStringLiteral("select * from 用户")));
  rs->close();
}

TEST_F(ExitTest, ClosingTheWindowAsksThenClosesTheDatabase) {
  ScriptedPrompts prompts;
  prompts.answer(ui::Answer::Yes);
  EXPECT_TRUE(window->close());
  EXPECT_EQ(prompts.last().icon, ui::Icon::Question);
  EXPECT_EQ(prompts.last().buttons, ui::Buttons::YesNo);
  EXPECT_FALSE(window->database().connection().isOpen());
  // One entry in the list: closing the window ends the program once, not once for the question and
  // again for the close.
  EXPECT_EQ(harness.calls, QStringList{QStringLiteral("end:0")});
}

TEST_F(ExitTest, AFailedBackupIsReportedWithItsTarget) {
  // A file where the backup folder should be: neither the folder nor the copy can be made.
  run.write_file(QStringLiteral("Backup"), "not a folder");
  ScriptedPrompts prompts;
  prompts.answer(ui::Answer::Yes).answer(ui::Answer::Yes);
  window->exit_with_backup();
  // The two questions and then the report of the failure.
  ASSERT_EQ(prompts.shown().size(), 3u);
  const auto& report = prompts.shown()[2];
  EXPECT_TRUE(report.text.startsWith(QStringLiteral("数据备份失败"))) << report.text.toStdString();
  // The message shows the path with the separators of the platform, so the expected path is
  // converted in the same way.
  EXPECT_TRUE(report.text.contains(QDir::toNativeSeparators(run.path(QStringLiteral("Backup")))));
  EXPECT_TRUE(report.text.contains(QStringLiteral(".mdb")));
  EXPECT_EQ(report.icon, ui::Icon::Warning);
  // The failed copy is reported, but the exit the user confirmed still takes place.
  EXPECT_EQ(harness.calls, QStringList{QStringLiteral("end:0")});
}

// Two backups within one second get the same name, so the copy must be able to replace its target,
// yet a failing one must leave the target as it was.
TEST(BackupFile, SameSecondOverwritesAndAFailedCopyKeepsTheOlderBackup) {
  RunFolder run;
  run.create_initial_database();
  const QString pw = QString::fromUtf8(core_test::kDatabasePassword);
  const QString target = run.path(QStringLiteral("copy.mdb"));
  QString error;
  ASSERT_TRUE(backup_database_file(run.database(), pw, target, &error)) << error.toStdString();
  ASSERT_TRUE(backup_database_file(run.database(), pw, target, &error)) << error.toStdString();
  EXPECT_EQ(core_test::dump_database(target), core_test::dump_database(run.database()));
  // The copy is made under a name ending in .part, which must be gone once the backup is complete.
  EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));

  // Read inside a lambda so that the file is closed again before the next backup tries to write to
  // the same target.
  const QByteArray older = [&] {
    QFile f(target);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  // The wrong password makes the copy fail while an older backup lies at the target.
  EXPECT_FALSE(backup_database_file(run.database(), QStringLiteral("wrong"), target, &error));
  EXPECT_FALSE(error.isEmpty());
  QFile f(target);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Byte equality shows that the failed attempt neither shortened nor replaced the older backup.
  EXPECT_EQ(f.readAll(), older);
}

TEST(RuntimeErrorReport, ShowsCodeAndTextTitledWarningAndGoesOn) {
  ScriptedPrompts prompts;
  // The result true tells the caller to carry on after the message.
  EXPECT_TRUE(report_runtime_error(QStringLiteral("3021"), QStringLiteral("无当前记录")));
  EXPECT_EQ(prompts.last().text, QStringLiteral("错误代码：3021,错误信息：无当前记录"));
  EXPECT_EQ(prompts.last().title, QStringLiteral("警告："));
  EXPECT_EQ(prompts.last().icon, ui::Icon::Information);
  EXPECT_EQ(prompts.last().buttons, ui::Buttons::Ok);
}

TEST(RuntimeErrorReport, AnExceptionEscapingAHandlerReachesTheCallback) {
  // The callback is global, so it is taken out again at the end of the test.
  set_runtime_error_callback(report_runtime_error);
  ScriptedPrompts prompts;
  // The handler throws and so has no result of its own; the true comes from the callback that
  // reported the error.
  EXPECT_TRUE(run_guarded([]() -> bool {
    throw RuntimeError(QStringLiteral("91"), QStringLiteral("对象变量未设置"));
  }));
  // An ordinary C++ exception carries no error number, so it is reported with the code -1 and its
  // what() text.
  EXPECT_TRUE(run_guarded([]() -> bool { throw std::runtime_error("disk"); }));
  ASSERT_EQ(prompts.shown().size(), 2u);
  EXPECT_EQ(prompts.shown()[0].text, QStringLiteral("错误代码：91,错误信息：对象变量未设置"));
  EXPECT_EQ(prompts.shown()[1].text, QStringLiteral("错误代码：-1,错误信息：disk"));
  // A handler that does not throw gives its own result.
  EXPECT_FALSE(run_guarded([] { return false; }));
  set_runtime_error_callback({});
}

// Replaces the functions that open addresses and start programs with ones that write down their
// arguments, so no browser or calculator appears during the tests.
class LauncherTest : public ::testing::Test {
 protected:
  // The launcher is copied before the body replaces its functions. The new ones hold this, so they
  // must not outlive the object.
  LauncherTest() : saved(desktop_launcher()) {
    desktop_launcher().open_url = [this](const QUrl& u) {
      urls << u;
      return true;
    };
    desktop_launcher().start_detached = [this](const QString& p, const QStringList& a) {
      started << p;
      // Checked at each start: the program path is the whole command, with nothing handed over as
      // an argument.
      EXPECT_TRUE(a.isEmpty());
      return true;
    };
  }
  // Puts back the saved functions, so later tests in the process don't call into a destroyed
  // fixture.
  ~LauncherTest() override { desktop_launcher() = saved; }
  DesktopLauncher saved;
  QList<QUrl> urls;
  QStringList started;
  RunFolder run;
};

TEST_F(LauncherTest, F1OpensTheUserGuideOfTheRunFolder) {
  MainWindow w;
  // Another hot key's number must be ignored; the F1 number that follows shows that the handler
  // does work.
  w.handle_hot_key(MainWindow::kF1HotKeyId + 1);
  EXPECT_TRUE(urls.isEmpty());
  w.handle_hot_key(MainWindow::kF1HotKeyId);
  ASSERT_EQ(urls.size(), 1);
  EXPECT_EQ(urls[0].toLocalFile(), run.path(QStringLiteral("固定资产管理系统用户手册.html")));
}

TEST_F(LauncherTest, CalculatorFromTheSettingWithoutAShell) {
  // A program named in the setting is started by its own path, with no arguments.
  const QString fake = run.path(QStringLiteral("calc; rm -rf x"));
  run.write_file(QStringLiteral("calc; rm -rf x"), "#!/bin/sh\n");
  // The file is made executable for its owner, as a program that can be started would be.
  QFile::setPermissions(fake, QFile::ReadOwner | QFile::ExeOwner);
  EXPECT_EQ(find_calculator_program(fake), fake);
  // A path with no file behind it gives an empty string, not the path back.
  EXPECT_EQ(find_calculator_program(run.path(QStringLiteral("none"))), QString());

  // The path goes through the settings file and its reader, so writing and reading must keep the
  // semicolon and the blanks too.
  text::ini_write(run.path(QStringLiteral("gdzc.ini")), QStringLiteral("安装"),
                  QStringLiteral("计算器"), fake);
  installation_settings() = read_installation_settings(run.path(QStringLiteral("gdzc.ini")));
  open_calculator();
  EXPECT_EQ(started, QStringList{fake});

  // Set directly this time: a configured program that is missing must lead to the message.
  installation_settings().calculator_program = run.path(QStringLiteral("none"));
  ScriptedPrompts prompts;
  open_calculator();
  EXPECT_EQ(prompts.last().text, QStringLiteral("没有找到计算器程序。"));
  // The settings are shared by the process, so the defaults are put back for the tests that
  // follow.
  installation_settings() = InstallationSettings{};
}

}  // namespace
