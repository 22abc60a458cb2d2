/*
 * Backs up and restores a real database file, mostly by clicking through the wizard and once by
 * calling restore_database directly. Message boxes and file dialogs are answered from scripts,
 * which must be queued before the click that asks for them. Results are judged by the texts shown
 * and by comparing full dumps of the files before and after. Most tests then write through the
 * program's own connection again, since a backup or restore has to leave it usable.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "core/app_state.h"
#include "core/backup_restore.h"
#include "core/backup_restore_window.h"
#include "core/list_reloads.h"
#include "core/system_fixture.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "support/modal_script.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"

namespace {

using test_support::ModalScript;
using test_support::ScriptedFileDialogs;
using test_support::ScriptedPrompts;

// The click runs its handler at once, so any message or file dialog it raises has been answered by
// the time this returns.
void click(QWidget* w, const char* name) {
  ui::control<QPushButton>(w, name)->click();
}

// Page 0 offers the choice, page 1 is the backup and page 2 the restore.
int page(BackupRestoreWindow* w) {
  return ui::control<QTabWidget>(w, BackupRestoreWindow::kPages)->currentIndex();
}

class BackupRestoreTest : public core_test::SystemWindowTest {
 protected:
  void add_asset(const char* number) {
    exec({QStringLiteral("insert into 固定资产 (资产编号,资产名称,清理标志) values ('%1','桌',no)")
              .arg(QString::fromUtf8(number))});
  }
  // Sorted, so that the lists expected by the tests do not depend on insertion order.
  QStringList assets() const { return rows("select 资产编号 from 固定资产 order by 资产编号"); }
  // A restore leaves the replaced database as a .bak file in data, while the backups themselves
  // are written to bak.
  QStringList kept_copies() const {
    return QDir(run.path("data")).entryList({"*.bak"}, QDir::Files, QDir::Name);
  }
  // Backs the database up to `target` through the wizard.
  void back_up_to(const QString& target, QStringList* shown) {
    // The scripts are declared before the window and so outlive it. One Ok answers the question,
    // so a run that reaches the copy leaves two texts: the question and the outcome.
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::Ok);
    ScriptedFileDialogs dialogs;
    dialogs.save(target);
    BackupRestoreWindow w(window());
    click(&w, BackupRestoreWindow::kNextButton);
    click(&w, BackupRestoreWindow::kBackupButton);
    *shown = prompts.texts();
  }
  // Restores from `source` through the wizard's restore page; the texts shown.
  QStringList restore_from(const QString& source) {
    // No answer is queued because the restore asks nothing; the texts returned hold just its
    // outcome.
    ScriptedPrompts prompts;
    ScriptedFileDialogs dialogs;
    dialogs.open(source);
    BackupRestoreWindow w(window());
    ui::control<QRadioButton>(&w, BackupRestoreWindow::kRestoreChoice)->setChecked(true);
    click(&w, BackupRestoreWindow::kNextButton);
    EXPECT_EQ(page(&w), 2);
    click(&w, BackupRestoreWindow::kChooseFileButton);
    EXPECT_EQ(dialogs.last().request.title, "请选择备份数据文件名");
    // The dialog must open in the backup folder, whatever file the script then picks.
    EXPECT_EQ(QDir(dialogs.last().request.start), QDir(run.path("bak")));
    click(&w, BackupRestoreWindow::kRestoreButton);
    return prompts.texts();
  }
  QString password() const { return QString::fromUtf8(core_test::kDatabasePassword); }
  // A database file of ours with the tables named (each with one text column).
  QString make_database(const QString& name, const QString& with_password,
                        const QStringList& tables) {
    // The folder may not exist yet, so it is made before the database is created in it. EXPECT is
    // used throughout because ASSERT cannot be used in a function that returns a value.
    const QString path = run.path("bak/" + name);
    QDir().mkpath(run.path("bak"));
    QString error;
    EXPECT_TRUE(db::Connection::create(path, with_password, &error)) << error.toStdString();
    db::Connection c;
    EXPECT_TRUE(c.open(path, with_password)) << c.lastError().toStdString();
    for (const QString& t : tables)
      EXPECT_TRUE(c.execute("create table " + t + " (资产编号 Text(50))")) << t.toStdString();
    // Closed so that the file is not held open when a test alters it or restores from it.
    c.close();
    return path;
  }
};

// Without a chosen file the restore button only shows a message, and the wizard stays usable: the
// back button still leads to page 0.
TEST_F(BackupRestoreTest, TheWizardMovesBetweenItsPages) {
  BackupRestoreWindow w(window());
  EXPECT_EQ(w.windowTitle(), "数据备份与恢复");
  EXPECT_EQ(page(&w), 0);
  click(&w, BackupRestoreWindow::kNextButton);
  EXPECT_EQ(page(&w), 1);
  click(&w, BackupRestoreWindow::kBackPageOneButton);
  ui::control<QRadioButton>(&w, BackupRestoreWindow::kRestoreChoice)->setChecked(true);
  click(&w, BackupRestoreWindow::kNextButton);
  EXPECT_EQ(page(&w), 2);
  {
    ScriptedPrompts prompts;
    click(&w, BackupRestoreWindow::kRestoreButton);
    EXPECT_EQ(prompts.texts(), QStringList({"你还没有选择要恢复的备份文件！"}));
  }
  click(&w, BackupRestoreWindow::kBackPageTwoButton);
  EXPECT_EQ(page(&w), 0);
}

// The copy is complete and consistent while the program keeps its connection open.
TEST_F(BackupRestoreTest, ABackupIsTheLiveDatabase) {
  add_asset("A1");
  // The backup folder must be absent at the start, so the copy below succeeds only if the program
  // creates it.
  ASSERT_FALSE(QFileInfo::exists(run.path("bak")));
  ScriptedPrompts prompts;
  prompts.answer(ui::Answer::Ok);
  ScriptedFileDialogs dialogs;
  const QString target = run.path("bak/甲.mdb");
  dialogs.save(target);
  ModalScript modal;
  // The wizard opened from the menu is modal, so its clicks have to come from a handler that runs
  // while choose() is waiting. The last click closes it.
  modal.on<BackupRestoreWindow>([](BackupRestoreWindow* w) {
    click(w, BackupRestoreWindow::kNextButton);
    click(w, BackupRestoreWindow::kBackupButton);
    click(w, BackupRestoreWindow::kBackupDoneButton);
  });
  choose("数据备份与恢复");
  EXPECT_EQ(prompts.texts(), QStringList({"请确定是否将数据备份到硬盘？", "备份完毕！"}));
  EXPECT_EQ(prompts.shown()[0].buttons, ui::Buttons::OkCancel);
  EXPECT_EQ(prompts.shown()[0].title, "提示信息");
  const ui::FileDialogRequest& asked = dialogs.last().request;
  EXPECT_EQ(asked.title, "请选择要备份的路径及文件名");
  EXPECT_EQ(asked.filter, "*.mdb|*.mdb");
  EXPECT_EQ(QFileInfo(asked.start).dir(), QDir(run.path("bak")));
  EXPECT_TRUE(QFileInfo(asked.start).fileName().endsWith(".mdb"));
  // The live file is dumped while the program still has it open, so both dumps must agree without
  // the connection being closed first.
  EXPECT_EQ(core_test::dump_database(target), core_test::dump_database(run.database()));
  QProcess sqlite;
  // Needs the sqlite3 command-line tool; if it cannot start, the wait fails and the test stops. A
  // sound file gives the single word ok.
  sqlite.start("sqlite3", {target, "PRAGMA integrity_check"});
  ASSERT_TRUE(sqlite.waitForFinished(20000));
  EXPECT_EQ(sqlite.readAllStandardOutput().trimmed(), "ok");
  // The program goes on with its connection.
  add_asset("A2");
  EXPECT_EQ(assets(), QStringList({"A1", "A2"}));
}

// The two ways out differ: declining the question reports a cancellation, while cancelling the
// file dialog closes the wizard.
TEST_F(BackupRestoreTest, DecliningOrCancellingWritesNothing) {
  {
    SCOPED_TRACE("the question declined");
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::Cancel);
    BackupRestoreWindow w(window());
    click(&w, BackupRestoreWindow::kNextButton);
    click(&w, BackupRestoreWindow::kBackupButton);
    EXPECT_EQ(prompts.texts(), QStringList({"请确定是否将数据备份到硬盘？", "备份取消！"}));
  }
  {
    SCOPED_TRACE("the dialog cancelled closes the wizard");
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::Ok);
    ScriptedFileDialogs dialogs;
    dialogs.cancel();
    ModalScript modal;
    modal.on<BackupRestoreWindow>([](BackupRestoreWindow* w) {
      click(w, BackupRestoreWindow::kNextButton);
      click(w, BackupRestoreWindow::kBackupButton);
    });
    choose("数据备份与恢复");
    // The handler presses no closing button, so choose() returning shows that the wizard closed
    // itself, and nothing pending shows that the handler ran.
    EXPECT_EQ(modal.pending(), 0u);
  }
  // A missing folder lists as empty too, so this holds whether or not bak was created.
  EXPECT_TRUE(QDir(run.path("bak")).entryList(QDir::Files).isEmpty());
}

// A backup over the database itself would replace the open file by a copy of itself.
TEST_F(BackupRestoreTest, ABackupOntoTheLiveFileFailsAndDestroysNothing) {
  add_asset("A1");
  const QString before = core_test::dump_database(run.database());
  QStringList shown;
  back_up_to(run.database(), &shown);
  // The outcome is read at index 1, so the test stops here unless both the question and the result
  // were shown.
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown[1].startsWith("备份失败！\r\n")) << shown[1].toStdString();
  EXPECT_EQ(core_test::dump_database(run.database()), before);
  add_asset("A2");
  EXPECT_EQ(assets(), QStringList({"A1", "A2"}));
}

// The backup holds A1 and the live data is then changed to B9. After the restore the live file
// must equal the backup, and the kept copy must equal the B9 state.
TEST_F(BackupRestoreTest, ARestoreShowsTheBackupAndKeepsTheOldDatabase) {
  add_asset("A1");
  QStringList shown;
  const QString backup = run.path("bak/一.mdb");
  back_up_to(backup, &shown);
  ASSERT_EQ(shown.last(), "备份完毕！");
  const QString backup_dump = core_test::dump_database(backup);

  exec({"delete from 固定资产",
        "insert into 固定资产 (资产编号,资产名称,清理标志) values "
        "('B9','椅',no)"});
  const QString old_dump = core_test::dump_database(run.database());
  // Emptied so that the reloads checked below come from the restore alone.
  reloads().clear();
  EXPECT_EQ(restore_from(backup), QStringList({"数据成功恢复！"}));
  EXPECT_EQ(assets(), QStringList({"A1"}));
  EXPECT_EQ(core_test::dump_database(run.database()), backup_dump);
  // Open lists and trees still show the old data after a restore, so both are asked to reload, the
  // asset list with the query for undisposed assets.
  EXPECT_EQ(reloads(), QStringList({QStringLiteral("list:") + kUndisposedAssetsSql, "trees"}));
  EXPECT_EQ(database_handles().scratch_sql, QString::fromUtf8(kUndisposedAssetsSql));
  const QStringList kept = kept_copies();
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(core_test::dump_database(run.path("data/" + kept[0])), old_dump);
  // The same connection and its recordsets work on the restored data.
  add_asset("A3");
  EXPECT_EQ(assets(), QStringList({"A1", "A3"}));
  // The connection object must be the same one, because other code reaches it through the shared
  // pointer.
  EXPECT_EQ(&connection(), database_handles().connection);
}

// Each case is refused for a different reason, and the last gets as far as the copying. All must
// leave the data, the kept copies and the pending reloads untouched.
TEST_F(BackupRestoreTest, ARefusedRestoreChangesNothingAndSaysWhy) {
  add_asset("A1");
  struct Case {
    const char* name;
    QString file;
    const char* reason;  // part of the text shown after "数据恢复失败！"
  };
  QDir().mkpath(run.path("bak"));
  run.write_file("bak/文本.mdb", "这不是数据库\r\n");
  // Both tables are present, so the password is the one thing that can cause the refusal.
  const QString other_password = make_database("别的密码.mdb", "另一个密码", {"固定资产", "用户"});
  const QString no_assets = make_database("无资产.mdb", password(), {"用户"});
  // The live database keeps its page size; a copy with another cannot be copied in.
  const QString unfit = make_database("页大小.mdb", password(), {"固定资产", "用户"});
  // SQLite cannot change the page size in WAL mode, and a new size takes effect on an existing
  // file only through VACUUM, hence this order.
  core_test::raw_sql(unfit, "PRAGMA journal_mode=DELETE; PRAGMA page_size=8192; VACUUM;");
  const Case cases[] = {
      {"a text file", run.path("bak/文本.mdb"), "不是本系统的数据库"},
      {"another password", other_password, "密码错误"},
      {"ours without 固定资产", no_assets, "固定资产"},
      {"the live file", run.database(), "正在使用"},
      {"a missing file", run.path("bak/没有.mdb"), "找不到"},
      {"a copy that fails", unfit, "恢复数据库失败"},
  };
  const QString before = core_test::dump_database(run.database());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reloads().clear();
    const QStringList shown = restore_from(c.file);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("数据恢复失败！\r\n")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QString::fromUtf8(c.reason))) << shown[0].toStdString();
    EXPECT_EQ(core_test::dump_database(run.database()), before);
    EXPECT_TRUE(kept_copies().isEmpty());
    EXPECT_TRUE(reloads().isEmpty());
    // Writing the name the asset already has proves that the connection still accepts writes, yet
    // leaves the dump equal to "before" for the next case. The matched row counts as affected even
    // though its value stays the same.
    EXPECT_TRUE(connection().execute("update 固定资产 set 资产名称='桌' where 资产编号='A1'"));
    EXPECT_EQ(connection().rowsAffected(), 1);
  }
}

// Calls restore_database directly, because the wizard gives no control over the time used.
TEST_F(BackupRestoreTest, TwoRestoresInOneSecondKeepTwoCopies) {
  add_asset("A1");
  QStringList shown;
  const QString backup = run.path("bak/一.mdb");
  back_up_to(backup, &shown);
  // One fixed time for both restores makes a name built from the time alone collide, so the second
  // copy has to find another name.
  const QDateTime when = QDateTime::currentDateTime();
  for (const char* next : {"B1", "B2"}) {
    add_asset(next);
    QString kept, error;
    ASSERT_TRUE(restore_database(connection(), backup, when, &kept, &error)) << error.toStdString();
  }
  const QStringList kept = kept_copies();
  ASSERT_EQ(kept.size(), 2);
  // Each copy holds the state just before its restore: A1 and B1 first, then A1 and B2, as the
  // first restore removed B1. Either way there are two rows.
  EXPECT_EQ(core_test::raw_rows(run.path("data/" + kept[0]),
                                "select 资产编号 from 固定资产 order by 资产编号")
                .size(),
            2);
  EXPECT_NE(kept[0], kept[1]);
  EXPECT_EQ(assets(), QStringList({"A1"}));
}

}  // namespace
