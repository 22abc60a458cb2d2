// The asset card's photos: one at a time with a counter, added through the file dialog into
// 资产照片/ and deleted with their file.

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/run_directory.h"
#include "platform/ui/windows.h"
#include "register/asset_card_window.h"
#include "register/asset_commands.h"
#include "register/asset_deletion.h"
#include "register/asset_photos.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

void hint(const QString& text) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("提示"));
}

}  // namespace

// Makes an asset number usable as one file name. Separators and the drive colon become
// underscores, then each pair of dots does, so the name can't climb out of its folder: "A/01:2"
// gives "A_01_2" and "..\x" gives "___x".
QString photo_name_stem(const QString& asset_number) {
  QString base = asset_number;
  for (const QChar c : {u'/', u'\\', u':'}) base.replace(c, u'_');
  base.replace(QStringLiteral(".."), QStringLiteral("__"));
  return base;
}

// Joins stem, stamp and a fixed .jpg ending, whichever type was picked: "A/01" at 5000 gives
// "A_01.5000.jpg". show_photo_picture decodes by content, so the ending does no harm.
QString photo_file_name_for(const QString& asset_number, qint64 uptime_ms) {
  return photo_name_stem(asset_number) + u'.' + QString::number(uptime_ms) + QStringLiteral(".jpg");
}

// Finds a name not yet taken by raising the stamp one by one, at most 1000 times. Returns an empty
// string on failure, and file_name is written only on success. The name is checked, not reserved,
// but QFile::copy refuses to overwrite, so a file that appears in between makes the copy fail
// instead of being lost.
QString free_photo_path(const QString& asset_number, QString* file_name) {
  QElapsedTimer clock;
  // The reference time can only be read from a started timer.
  clock.start();
  // Milliseconds since the machine started.
  qint64 stamp = clock.msecsSinceReference();
  for (int tries = 0; tries < 1000; ++tries, ++stamp) {
    const QString name = photo_file_name_for(asset_number, stamp);
    const QString path = asset_photo_file_path(name);
    // A refused name ends the search, since another stamp would leave the stem as it is.
    if (path.isEmpty()) return QString();
    if (QFileInfo::exists(path)) continue;
    *file_name = name;
    return path;
  }
  return QString();
}

// Builds the photo tab; pictures come later through show_asset_photo. The tags set on the counter,
// the picture box and the delete button carry state between the photo methods.
void AssetCardWindow::build_photo_page() {
  auto* photos = new QWidget;
  tabs_->addTab(photos, QStringLiteral("照片"));
  auto* photo_column = new QVBoxLayout(photos);
  auto* top = new QHBoxLayout;
  top->addWidget(ui::make<QLabel>(photos, kPhotoCounter, QStringLiteral("当前资产没有照片存档")), 1);
  top->addWidget(new QLabel(QStringLiteral("图片显示方式："), photos));
  auto* mode = ui::make<QComboBox>(photos, kPhotoModeCombo);
  mode->addItems({QStringLiteral("图片居左上"), QStringLiteral("缩放图片"), QStringLiteral("图片居中")});
  top->addWidget(mode);
  photo_column->addLayout(top);
  auto* picture = ui::make<QLabel>(photos, kPhotoBox);
  picture->setFrameShape(QFrame::StyledPanel);
  picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The minimum size and the Ignored policy keep a large pixmap from pushing the dialog wider
  // through the label's size hint.
  picture->setMinimumSize(1, 1);
  picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  picture->installEventFilter(this);
  photo_column->addWidget(picture, 1);
  auto* photo_buttons = new QHBoxLayout;
  photo_buttons->addStretch(1);
  // captions and actions are matched by index, so a button added to one array needs its entry at
  // the same place in the other, and the loop's bound raised.
  const std::pair<const char*, const char*> captions[] = {
      {kPreviousPhotoButton, "上一张"}, {kNextPhotoButton, "下一张"},
      {kAddPhotoButton, "添加照片"}, {kDeletePhotoButton, "删除照片"}};
  const std::function<void()> actions[] = {
      [this] { show_asset_photo(QStringLiteral("上一条")); },
      [this] { show_asset_photo(QStringLiteral("下一条")); }, [this] { add_asset_photo(); },
      [this] { delete_asset_photo(); }};
  for (int i = 0; i < 4; ++i) {
    auto* b = ui::make<QPushButton>(photos, captions[i].first, u8(captions[i].second));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, actions[i]);
    photo_buttons->addWidget(b);
  }
  photo_column->addLayout(photo_buttons);
  // "-1" means that no photo is on show. Until 第一条 or an added photo replaces it, stepping and
  // deleting return at once.
  ui::set_tag(ui::control<QLabel>(photos, kPhotoCounter), QStringLiteral("-1"));
  // Connected after the combo is filled, because adding the first item already changes the index.
  // The null string asks for a new layout of the picture in memory, without reading the file
  // again.
  connect(mode, &QComboBox::currentIndexChanged, this, [this] { show_photo_picture(QString()); });
}

// Reads the picture by its content (a PNG named .jpg shows); an empty path keeps the picture
// and only lays it out again for the display mode.
void AssetCardWindow::show_photo_picture(const QString& path) {
  auto* box = ui::control<QLabel>(this, kPhotoBox);
  // Null and empty differ here: a null path keeps the loaded picture, while "" is tried as a file,
  // fails to open and so clears it.
  if (!path.isNull()) {
    QFile file(path);
    photo_image_ = file.open(QIODevice::ReadOnly) ? QImage::fromData(file.readAll()) : QImage();
  }
  // Reached with a null image when the file can't be opened, when its content can't be decoded, or
  // when a caller reset photo_image_ first.
  if (photo_image_.isNull()) {
    box->clear();
    return;
  }
  // The index follows the order of the items added in build_photo_page: 0 top left, 1 scaled, 2
  // centred.
  const int mode = ui::control<QComboBox>(this, kPhotoModeCombo)->currentIndex();
  // Each layout starts from the full image, so repeated scaling loses no quality. In a box of 400
  // by 400, an 800 by 600 picture becomes 400 by 300, and so does one of 200 by 150.
  QPixmap pixmap = QPixmap::fromImage(photo_image_);
  if (mode == 1) pixmap = pixmap.scaled(box->contentsRect().size(), Qt::KeepAspectRatio,
                                        Qt::SmoothTransformation);
  box->setAlignment(mode == 0 ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignCenter);
  box->setPixmap(pixmap);
}

// Moves to the first, previous or next photo, named by the word in which. photo_at_ counts from 0
// and the counter's tag from 1, so they must move together: of three photos, the second has
// photo_at_ 1 and tag "2".
void AssetCardWindow::show_asset_photo(const QString& which) {
  auto* counter = ui::control<QLabel>(this, kPhotoCounter);
  // The rows are read once and kept. photos_open_ stays false when the table can't be opened, so
  // the next call tries again, and add_asset_photo relies on the same flag to refuse.
  if (!photos_open_) {
    photos_.clear();
    photo_at_ = -1;
    db::Connection* c = database_handles().connection;
    if (!c) return;
    db::Recordset rs(c);
    // Without 图片文件 (before the photo upgrade) the asset simply shows no photo.
    if (rs.open(QStringLiteral("select * from 图片文件 where 资产编号=") +
                quote_sql_text(control_text(kNumberBox)))) {
      for (; !rs.eof(); rs.moveNext())
        photos_.push_back({rs.integer(QStringLiteral("ID")), rs.text(QStringLiteral("文件名"))});
      rs.close();
      photos_open_ = true;
    }
  }
  const int n = int(photos_.size());
  const QString total = QStringLiteral("共") + QString::number(n);
  if (which == u"第一条") {
    if (n == 0) {
      // The image must be dropped before the call, as a null path would otherwise lay the old
      // picture out again.
      photo_image_ = QImage();
      show_photo_picture(QString());
      ui::set_tag(counter, QStringLiteral("-1"));
      counter->setText(QStringLiteral("当前资产没有照片存档"));
      return;
    }
    photo_at_ = 0;
    // The text must be set before display_current_photo, which appends the file name to whatever
    // the counter holds.
    counter->setText(total + QStringLiteral("张   第1张 "));
    display_current_photo();
    ui::set_tag(counter, QStringLiteral("1"));
    return;
  }
  if (ui::tag(counter) == u"-1" || n == 0) return;
  const int k = ui::tag(counter).toInt();
  if (which == u"上一条") {
    // At either end only the message appears; the picture, counter and tag stay as they are.
    if (photo_at_ <= 0) {
      hint(QStringLiteral("已经是第一张图片了！"));
      photo_at_ = 0;
      return;
    }
    --photo_at_;
    counter->setText(total + QStringLiteral("张   第") + QString::number(k - 1) + u'张');
    display_current_photo();
    ui::set_tag(counter, QString::number(k - 1));
  } else if (which == u"下一条") {
    if (photo_at_ >= n - 1) {
      hint(QStringLiteral("已经是最后一张图片了！"));
      photo_at_ = n - 1;
      return;
    }
    ++photo_at_;
    counter->setText(total + QStringLiteral("张   第") + QString::number(k + 1) + u'张');
    display_current_photo();
    ui::set_tag(counter, QString::number(k + 1));
  }
}

// Shows the row at photo_at_ and records it: the row's ID in the box's tag, the file path in the
// delete button's tag. An index outside the list changes nothing.
void AssetCardWindow::display_current_photo() {
  if (photo_at_ < 0 || photo_at_ >= int(photos_.size())) return;
  const PhotoRow& row = photos_[size_t(photo_at_)];
  // A stored name that would lead out of 资产照片/ is neither read nor deleted.
  const QString path = asset_photo_file_path(row.file_name);
  // A refused name must give "" and not a null string, or the previous photo would stay on show
  // under this row's caption.
  show_photo_picture(path.isEmpty() ? QStringLiteral("") : path);
  ui::set_tag(ui::control<QLabel>(this, kPhotoBox), QString::number(row.id));
  auto* counter = ui::control<QLabel>(this, kPhotoCounter);
  // Appends to the existing text, so each caller has to write a fresh counter text first, or the
  // file names would pile up.
  counter->setText(counter->text() + QStringLiteral(" 文件名【") + QDir::toNativeSeparators(path) +
                   QStringLiteral("】"));
  ui::set_tag(ui::control<QPushButton>(this, kDeletePhotoButton), path);
}

// Works only in modify mode. The file is copied into the photo folder first and the row inserted
// after it, so that the row never names a file that was not copied.
void AssetCardWindow::add_asset_photo() {
  if (mode() != u8(kModeModify)) return;
  // Without 图片文件 (an older file) there is nowhere to keep the photo.
  if (!photos_open_) {
    show_information(QStringLiteral("请先运行“升级资产照片”，再添加照片。"));
    return;
  }
  ui::set_file_dialog_options(
      QStringLiteral("Jpg图片(*.jpg)|*.jpg|GIF图片(*.GIF)|*.Gif|png图片(*.png)|*.png"), 0,
      QString(), QString(), false, false, false, false, false, false);
  QString chosen;
  if (!ui::run_file_dialog(this, 0, chosen, QStringLiteral("请选择资产照片"), 1)) return;
  // A preview from the chosen file, before anything is stored; the failed copy below has to put
  // the earlier picture back.
  show_photo_picture(chosen);
  const QString number = control_text(kNumberBox);
  QString name;
  const QString folder = ui::run_path(QStringLiteral("资产照片"));
  // mkpath also succeeds when the folder already exists, so false means that it could not be
  // created.
  const QString target = QDir().mkpath(folder) ? free_photo_path(number, &name) : QString();
  if (target.isEmpty() || !QFile::copy(chosen, target)) {
    ui::message_box(QStringLiteral("复制选中照片到资产照片目录失败！"), ui::Buttons::Ok,
                    ui::Icon::Information, QStringLiteral(" "));
    // The photo shown is again the one 删除照片 deletes.
    if (photo_at_ >= 0) {
      show_photo_picture(asset_photo_file_path(photos_[size_t(photo_at_)].file_name));
    } else {
      photo_image_ = QImage();
      show_photo_picture(QString());
    }
    return;
  }
  db::Connection* c = database_handles().connection;
  if (!c) return;
  if (!execute_checked(*c, QStringLiteral("insert into 图片文件 (资产编号,文件名) values (%1,%2)")
                               .arg(quote_sql_text(number), quote_sql_text(name)))) {
    // Takes the copy back when the row was refused, as no record would point to it.
    QFile::remove(target);
    return;
  }
  db::Recordset rs(c);
  const qint64 id = rs.open(QStringLiteral("select max(ID) from 图片文件")) && !rs.eof() ? rs.integer(0) : 0;
  rs.close();
  // The list is extended in place instead of being read again; delete_asset_photo later finds the
  // row by this ID.
  photos_.push_back({id, name});
  photo_at_ = int(photos_.size()) - 1;
  // The new photo is the last one, so one number serves as both total and position: after two
  // earlier photos, n is "3" and photo_at_ is 2.
  const QString n = QString::number(photos_.size());
  auto* counter = ui::control<QLabel>(this, kPhotoCounter);
  counter->setText(QStringLiteral("共") + n + QStringLiteral("张    第") + n + QStringLiteral("张") +
                   QStringLiteral(" 文件名【") + QDir::toNativeSeparators(target) +
                   QStringLiteral("】"));
  ui::set_tag(counter, n);
  ui::set_tag(ui::control<QLabel>(this, kPhotoBox), QString::number(id));
  ui::set_tag(ui::control<QPushButton>(this, kDeletePhotoButton), target);
}

// Deletes the row first and the file after it, so a refused delete leaves both the record and its
// picture in place.
void AssetCardWindow::delete_asset_photo() {
  if (!photos_open_ || ui::tag(ui::control<QLabel>(this, kPhotoCounter)) == u"-1") return;
  if (photo_at_ < 0 || photo_at_ >= int(photos_.size())) return;
  if (ui::message_box(QStringLiteral("你确定要删除当前显示的资产照片吗？"), ui::Buttons::OkCancel,
                      ui::Icon::Question, QStringLiteral("提示"), this) != ui::Answer::Ok)
    return;
  db::Connection* c = database_handles().connection;
  if (!c) return;
  const PhotoRow row = photos_[size_t(photo_at_)];
  if (!execute_checked(*c, QStringLiteral("delete from 图片文件 where ID=") + QString::number(row.id)))
    return;
  const QString path = asset_photo_file_path(row.file_name);
  if (!path.isEmpty()) QFile::remove(path);
  // Forces show_asset_photo to read the table again. It then shows the first remaining photo, or
  // the text for none, and resets the tag to match.
  photos_open_ = false;
  show_asset_photo(QStringLiteral("第一条"));
}
