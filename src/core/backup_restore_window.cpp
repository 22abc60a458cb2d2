/*
 * Leads the user through a backup or a restore on three pages of one tab widget whose tab bar is
 * hidden. The first page's radio buttons decide which page comes next, and the back buttons return
 * to it. Both jobs take the path and password, or the connection, from database_handles() at the
 * moment they run. The copying itself is left to backup_database_file and restore_database, while
 * this window asks, reports and, after a restore, refreshes the main window's lists.
 */
#include "core/backup_restore_window.h"

#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include "core/app_state.h"
#include "core/backup_restore.h"
#include "core/list_reloads.h"
#include "core/main_window.h"
#include "platform/db/connection.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"

namespace {

const char kFilter[] = "*.mdb|*.mdb";

void information(QWidget* parent, const QString& text) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("信息提示"), parent);
}

// The default height of 40 leaves room for a hint that wraps onto a second line.
QLabel* hint(QWidget* page, const char* text, int x, int y, int w, int h = 40) {
  auto* label = ui::make<QLabel>(page, "标签_提示", QString::fromUtf8(text));
  label->setGeometry(x, y, w, h);
  label->setWordWrap(true);
  return label;
}

// Puts every wizard button on the same row, so callers choose only the x position. With
// auto-default off, pressing Enter in the file name field does not trigger a button, which matters
// for the restore.
QPushButton* button(QWidget* page, const char* name, const char* caption, int x) {
  auto* b = ui::make<QPushButton>(page, name, QString::fromUtf8(caption));
  b->setGeometry(x, 214, 90, 28);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

BackupRestoreWindow::BackupRestoreWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BackupRestoreWindow"));
  setWindowTitle(QStringLiteral("数据备份与恢复"));
  setFixedSize(460, 280);
  pages_ = ui::make<QTabWidget>(this, kPages);
  pages_->setGeometry(6, 6, 448, 268);
  pages_->tabBar()->hide();  // a wizard: its buttons move between the pages
  // The order of these three calls fixes the page numbers 0, 1 and 2 that the button handlers pass
  // to setCurrentIndex. A page inserted between them would send the buttons to the wrong place.
  pages_->addTab(build_choice_page(), QStringLiteral("选择"));
  pages_->addTab(build_backup_page(), QStringLiteral("备份"));
  pages_->addTab(build_restore_page(), QStringLiteral("恢复"));
  pages_->setCurrentIndex(0);
}

// The page is created without a parent; addTab in the constructor hands it to the tab widget,
// which then owns it. The other two builders rely on the same.
QWidget* BackupRestoreWindow::build_choice_page() {
  auto* page = new QWidget;
  backup_choice_ =
      ui::make<QRadioButton>(page, kBackupChoice, QStringLiteral("我现在要【备份数据】"));
  backup_choice_->setGeometry(30, 20, 380, 24);
  backup_choice_->setChecked(true);
  hint(page, "数据备份能够将您的系统中的当前数据备份到硬盘或软盘中。", 52, 46, 370);
  auto* restore_choice =
      ui::make<QRadioButton>(page, kRestoreChoice, QStringLiteral("我现在要【恢复数据】"));
  restore_choice->setGeometry(30, 104, 380, 24);
  hint(page, "数据恢复能够将您以前备份到硬盘或软盘中的数据恢复到系统中。", 52, 130, 370);
  QPushButton* next = button(page, kNextButton, "下一步", 236);
  QPushButton* end = button(page, kEndButton, "结束", 336);
  // The choice is read at the click, not when the page is built. The two radio buttons share a
  // parent and so exclude each other, which makes testing one enough: checked gives page 1,
  // unchecked page 2.
  connect(next, &QPushButton::clicked, this,
          [this] { pages_->setCurrentIndex(backup_choice_->isChecked() ? 1 : 2); });
  connect(end, &QPushButton::clicked, this, &QDialog::accept);
  return page;
}

QWidget* BackupRestoreWindow::build_backup_page() {
  auto* page = new QWidget;
  to_disk_ = ui::make<QRadioButton>(page, kToDiskChoice, QStringLiteral("将数据备份到【硬盘】"));
  to_disk_->setGeometry(30, 30, 380, 24);
  to_disk_->setChecked(true);
  hint(page, "备份到硬盘将备份到安装目录下的BAK文件夹", 52, 58, 370);
  QPushButton* back = button(page, kBackPageOneButton, "上一步", 136);
  QPushButton* backup = button(page, kBackupButton, "备份数据", 236);
  QPushButton* done = button(page, kBackupDoneButton, "完成", 336);
  connect(back, &QPushButton::clicked, this, [this] { pages_->setCurrentIndex(0); });
  connect(backup, &QPushButton::clicked, this, &BackupRestoreWindow::back_up);
  connect(done, &QPushButton::clicked, this, &QDialog::accept);
  return page;
}

QWidget* BackupRestoreWindow::build_restore_page() {
  auto* page = new QWidget;
  auto* heading = ui::make<QLabel>(page, "标签_选择", QStringLiteral("请选择数据文件："));
  heading->setGeometry(30, 24, 380, 22);
  auto* label = ui::make<QLabel>(page, "标签_文件名", QStringLiteral("数据文件名："));
  label->setGeometry(30, 60, 90, 24);
  file_edit_ = ui::make<QLineEdit>(page, kFileEdit);
  file_edit_->setGeometry(120, 60, 260, 24);
  auto* choose = ui::make<QPushButton>(page, kChooseFileButton, QStringLiteral("..."));
  choose->setGeometry(384, 60, 30, 24);
  choose->setAutoDefault(false);
  QPushButton* back = button(page, kBackPageTwoButton, "上一步", 136);
  QPushButton* restore_button = button(page, kRestoreButton, "恢复数据", 236);
  QPushButton* done = button(page, kRestoreDoneButton, "完成", 336);
  connect(choose, &QPushButton::clicked, this, &BackupRestoreWindow::choose_restore_file);
  connect(back, &QPushButton::clicked, this, [this] { pages_->setCurrentIndex(0); });
  connect(restore_button, &QPushButton::clicked, this, &BackupRestoreWindow::restore);
  connect(done, &QPushButton::clicked, this, &QDialog::accept);
  return page;
}

void BackupRestoreWindow::back_up() {
  // With the disk option off there is nothing to back up to, so the wizard just closes.
  if (!to_disk_->isChecked()) {
    accept();
    return;
  }
  // Any answer but Ok counts as a cancellation, and the wizard stays on this page.
  if (ui::message_box(QStringLiteral("请确定是否将数据备份到硬盘？"), ui::Buttons::OkCancel,
                      ui::Icon::Question, QStringLiteral("提示信息"), this) != ui::Answer::Ok) {
    information(this, QStringLiteral("备份取消！"));
    return;
  }
  // backup_folder() creates the folder if needed, so the save dialog can open on it. The name is
  // only a proposal built from the current time; the user may change both folder and name.
  const QString proposed =
      QDir(backup_folder()).filePath(backup_file_name(QDateTime::currentDateTime()));
  const QString target =
      ui::save_file_name(this, QStringLiteral("请选择要备份的路径及文件名"), proposed,
                         QString::fromUtf8(kFilter), QStringLiteral("mdb"));
  // An empty name means the dialog was dismissed. Unlike a refusal of the question above, this
  // closes the whole wizard.
  if (target.isEmpty()) {
    accept();
    return;
  }
  const DatabaseHandles& h = database_handles();
  QString error;
  // Success and failure both leave the wizard open, so the user can try again or leave with 完成.
  if (backup_database_file(h.database_path, h.database_password, target, &error))
    information(this, QStringLiteral("备份完毕！"));
  else
    information(this, QStringLiteral("备份失败！\r\n") + error);
}

void BackupRestoreWindow::choose_restore_file() {
  const QString chosen = ui::open_file_name(this, QStringLiteral("请选择备份数据文件名"),
                                            backup_folder(), QString::fromUtf8(kFilter));
  // The path is shown with the platform's separators, so on Windows "C:/a/b.mdb" appears as
  // "C:\a\b.mdb"; restore() converts it back. A dismissed dialog keeps the text already there.
  if (!chosen.isEmpty()) file_edit_->setText(QDir::toNativeSeparators(chosen));
}

void BackupRestoreWindow::restore() {
  // The field can also be typed into, so its text may name anything. Only emptiness is tested
  // here; restore_database judges the file itself.
  if (file_edit_->text().isEmpty()) {
    information(this, QStringLiteral("你还没有选择要恢复的备份文件！"));
    return;
  }
  db::Connection* connection = database_handles().connection;
  // Without an open connection there is nothing to restore into, and the click has no effect.
  if (!connection) return;
  QString kept;
  QString error;
  if (!restore_database(*connection, QDir::fromNativeSeparators(file_edit_->text()),
                        QDateTime::currentDateTime(), &kept, &error)) {
    ui::message_box(QStringLiteral("数据恢复失败！\r\n") + error, ui::Buttons::Ok, ui::Icon::Error,
                    QStringLiteral("信息提示"), this);
    return;
  }
  information(this, QStringLiteral("数据成功恢复！"));
  // The asset list and trees were filled from the replaced data, so they are read again once the
  // restore has succeeded.
  reload_main_asset_list(QString::fromUtf8(kUndisposedAssetsSql));
  rebuild_navigation_trees();
}
