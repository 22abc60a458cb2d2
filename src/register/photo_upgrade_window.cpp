/*
 * Copies asset photos from the 照片 table into .jpg files with a 图片文件 row each and, as a second
 * step, drops the table and compacts the database. The copying leaves 照片 untouched. The drop
 * refuses to run while unmigrated_legacy_photos still counts a photo without a file of equal
 * content, so it judges by the files on disk and not by how the copying went.
 * compact_access_database does not depend on the window and works through the live connection or
 * one of its own.
 */
#include "register/photo_upgrade_window.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/main_window.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/run_directory.h"
#include "register/asset_deletion.h"
#include "register/asset_photos.h"

namespace {

void inform(QWidget* parent, const QString& text) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information, QString(), parent);
}

bool ask(QWidget* parent, const QString& text) {
  return ui::message_box(text, ui::Buttons::OkCancel, ui::Icon::Question,
                         QStringLiteral("信息提示"), parent) == ui::Answer::Ok;
}

// Reads the first column completely, so the recordset is finished before the caller starts further
// statements on the connection. A failed query also gives an empty list; pass ok to tell it from a
// query without rows.
QStringList column_texts(db::Connection& c, const QString& sql, bool* ok = nullptr) {
  db::Recordset rs(&c);
  QStringList out;
  const bool opened = rs.open(sql);
  if (ok) *ok = opened;
  for (; opened && !rs.eof(); rs.moveNext()) out << rs.text(0);
  return out;
}

// Photos are compared by their SHA-256 value, so only 32 bytes per file have to be kept in memory
// instead of the whole picture.
QByteArray digest(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Writes the photo as stem.n.jpg in 资产照片/, or under stem.n_k.jpg when that name is taken:
// a file already there is never overwritten. The name written, or "" when nothing was.
QString write_migrated_photo(const QString& stem, int n, const QByteArray& bytes) {
  // For stem A1 and n = 2 the names tried are A1.2.jpg, A1.2_2.jpg, A1.2_3.jpg and so on up to
  // _999, after which the photo is given up.
  for (int k = 1; k < 1000; ++k) {
    const QString name = stem + u'.' + QString::number(n) +
                         (k == 1 ? QString() : u'_' + QString::number(k)) + QStringLiteral(".jpg");
    const QString path = asset_photo_file_path(name);
    if (path.isEmpty()) return QString();
    QFile file(path);
    // NewOnly makes the open itself fail when the file exists, so testing for the name and taking
    // it are one step.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      // Only a taken name is worth another try. Any other failure, such as a missing folder, would
      // meet the next name as well, so the loop ends.
      if (QFileInfo::exists(path)) continue;
      return QString();
    }
    // flush brings out write errors, such as a full disk, that buffering would hide until the file
    // is closed. The partial file is closed before it is removed because Windows does not delete
    // an open file.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
      file.close();
      QFile::remove(path);
      return QString();
    }
    return name;
  }
  return QString();
}

// Beside the database, a name no file has.
QString free_compaction_path(const QString& path) {
  // For data.mdb this gives data.mdb.compact, then data.mdb.compact2, compact3 and so on. A
  // leftover -wal file also rules a name out, since it could be taken for the write-ahead log of
  // the new copy.
  QString target = path + QStringLiteral(".compact");
  for (int n = 2; QFileInfo::exists(target) || QFileInfo::exists(target + QStringLiteral("-wal"));
       ++n)
    target = path + QStringLiteral(".compact") + QString::number(n);
  return target;
}

}  // namespace

PhotoUpgradeWindow::PhotoUpgradeWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PhotoUpgradeWindow"));
  setWindowTitle(QStringLiteral("升级资产照片"));
  auto* column = new QVBoxLayout(this);
  auto* note = new QLabel(
      QStringLiteral("把原来保存在数据库中的资产照片转存为“资产照片”目录中的图片文件；"
                     "升级完成后可删除原来的资产照片数据并压缩数据库。"),
      this);
  note->setWordWrap(true);
  column->addWidget(note);
  column->addStretch(1);
  auto* buttons = new QHBoxLayout;
  const std::pair<const char*, const char*> captions[] = {
      {kUpgradeButton, "开始升级资产照片数据结构"},
      {kDropButton, "删除资产照片字段"},
      {kLeaveButton, "离开"}};
  for (const auto& [name, caption] : captions) {
    // The name given here is the one ui::control looks up below, so the buttons must be made
    // before the connects.
    auto* b = ui::make<QPushButton>(this, name, QString::fromUtf8(caption));
    // In a QDialog push buttons are auto-default, and Enter could otherwise start one of these
    // steps.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  column->addLayout(buttons);
  connect(ui::control<QPushButton>(this, kUpgradeButton), &QPushButton::clicked, this,
          [this] { upgrade_photo_storage(); });
  connect(ui::control<QPushButton>(this, kDropButton), &QPushButton::clicked, this,
          [this] { drop_legacy_photos(); });
  connect(ui::control<QPushButton>(this, kLeaveButton), &QPushButton::clicked, this,
          &QDialog::reject);
  resize(qMax(460, sizeHint().width()), sizeHint().height() + 20);
}

void PhotoUpgradeWindow::upgrade_photo_storage() {
  db::Connection* c = database_handles().connection;
  if (!c) return;
  if (!c->execute(QStringLiteral("Create Table [图片文件] ([ID] integer identity(1,1),"
                                 "[资产编号] Text(255),[文件名] Text(255))"))) {
    inform(this, QStringLiteral("已升级过，请不要重复操作！"));
    return;
  }
  if (!ask(this, QStringLiteral("你确定要升级资产照片数据结构吗？"))) return;
  QDir().mkpath(ui::run_path(QStringLiteral("资产照片")));
  // Only the assets that have stored photos are visited (one lookup each).
  QSet<QString> with_photos;
  // Asset numbers are matched without regard to case, so ab01 in 照片 finds AB01 in 固定资产.
  for (const QString& number : column_texts(*c, QStringLiteral("select distinct 资产编号 from 照片")))
    with_photos.insert(number.toCaseFolded());
  for (const QString& number : column_texts(*c, QStringLiteral("select 资产编号 from 固定资产"))) {
    // The work runs on the interface thread; handling events between assets and photos lets the
    // window repaint and show the title as progress.
    QCoreApplication::processEvents();
    if (!with_photos.contains(number.toCaseFolded())) continue;
    db::Recordset photos(c);
    if (!photos.open(QStringLiteral("select photo from 照片 where 资产编号=") + quote_sql_text(number)))
      continue;
    const QString stem = photo_name_stem(number);
    // n counts the photo's position within its asset and advances even when a write fails: if the
    // second of three fails, the files are numbered 1 and 3.
    int n = 1;
    for (; !photos.eof(); photos.moveNext(), ++n) {
      setWindowTitle(QStringLiteral("正在处理资产【") + number + QStringLiteral("】"));
      const QString name = write_migrated_photo(stem, n, photos.value(0).toByteArray());
      // A row is added only for a file that was written. A failed photo therefore stays without
      // one, and unmigrated_legacy_photos goes on counting it, which blocks the drop.
      if (!name.isEmpty())
        c->execute(QStringLiteral("insert into 图片文件 (资产编号,文件名) values (%1,%2)")
                       .arg(quote_sql_text(number), quote_sql_text(name)));
      QCoreApplication::processEvents();
    }
  }
  setWindowTitle(QStringLiteral("升级资产照片处理完成"));
}

void PhotoUpgradeWindow::drop_legacy_photos() {
  db::Connection* c = database_handles().connection;
  if (!c) return;
  // Dropping 照片 with photos not yet in files would lose them.
  if (const std::optional<int> left = unmigrated_legacy_photos(*c); left && *left > 0) {
    inform(this, QStringLiteral("还有%1张资产照片没有转存为图片文件，不能删除原来的资产照片数据！"
                                "请先运行“开始升级资产照片数据结构”。")
                     .arg(*left));
    return;
  }
  if (!ask(this, QStringLiteral("你确定要删除原来的资产照片数据吗？"))) return;
  if (!c->execute(QStringLiteral("DROP TABLE 照片 "))) {
    ui::message_box(QStringLiteral("资产照片已经清理过，请勿重复清理！"), ui::Buttons::Ok,
                    ui::Icon::None, QString(), this);
    return;
  }
  const DatabaseHandles& h = database_handles();
  QString why;
  // Dropping the table only frees space inside the file; compaction is what makes it smaller. When
  // it fails, the table is already gone and just the size is unchanged.
  if (compact_access_database(h.database_path, h.database_password, true, &why) != 0) {
    ui::message_box(QStringLiteral("资产照片清理失败！\r\n") + why, ui::Buttons::Ok,
                    ui::Icon::None, QString(), this);
    return;
  }
  inform(this, QStringLiteral("资产照片清理成功！请退出软件后重新登录"));
  // The cast gives null when there is no parent or its window is of another class; the event loop
  // is then ended directly.
  if (auto* main = qobject_cast<MainWindow*>(parentWidget() ? parentWidget()->window() : nullptr))
    main->end_program();
  else
    QCoreApplication::exit(0);
}

std::optional<int> unmigrated_legacy_photos(db::Connection& c) {
  bool ok = false;
  const QStringList numbers =
      column_texts(c, QStringLiteral("select distinct 资产编号 from 照片"), &ok);
  if (!ok) return std::nullopt;
  int left = 0;
  for (const QString& number : numbers) {
    // Digests are gathered per asset, so a file of another asset does not count. Being a set, one
    // file covers several identical photos: with photos X, X and Y and a file for X only, the
    // count is 1.
    QSet<QByteArray> files;
    // Before the upgrade there is no 图片文件 table; the query then fails, the list is empty and every
    // photo counts as left.
    for (const QString& name : column_texts(
             c, QStringLiteral("select 文件名 from 图片文件 where 资产编号=") + quote_sql_text(number))) {
      QFile file(asset_photo_file_path(name));
      // A file that cannot be opened adds no digest, so its photo counts as not migrated and 照片 is
      // kept.
      if (!file.fileName().isEmpty() && file.open(QIODevice::ReadOnly)) files.insert(digest(file.readAll()));
    }
    db::Recordset photos(&c);
    if (!photos.open(QStringLiteral("select photo from 照片 where 资产编号=") + quote_sql_text(number)))
      return std::nullopt;
    for (; !photos.eof(); photos.moveNext())
      if (!files.contains(digest(photos.value(0).toByteArray()))) ++left;
  }
  return left;
}

int compact_access_database(const QString& path, const QString& password, bool use_password,
                            QString* error) {
  QString why;
  // Every exit goes through this, so *error is set on each path. why is captured by reference and
  // read at the moment of the call.
  auto result = [&](int code) {
    if (error) *error = why;
    return code;
  };
  db::Connection* live = database_handles().connection;
  db::Connection own;
  db::Connection* c = &own;
  // Both paths are made absolute first, so a relative and a full spelling of the same file match
  // and the program's open connection is used instead of a second one.
  if (live && live->isOpen() &&
      QFileInfo(live->path()).absoluteFilePath() == QFileInfo(path).absoluteFilePath()) {
    c = live;
  } else if (!own.open(path, use_password ? password : QString())) {
    why = own.lastError();
    return result(1);
  }
  const QString target = free_compaction_path(path);
  if (!c->compactTo(target, &why)) return result(2);
  // The compacted copy comes in as a restore does, in one step: a copy that does not complete
  // leaves the database as it was, and the connection stays open.
  const bool replaced = c->restoreFrom(target, use_password ? password : QString(), &why);
  // The empty suffix removes the copy itself, the others its side files. This runs whether or not
  // the replacement worked, so no copy stays beside the database.
  for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(target + QString::fromUtf8(suffix));
  return result(replaced ? 0 : 3);
}
