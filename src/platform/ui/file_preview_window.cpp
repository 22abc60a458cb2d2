/*
 * Builds a preview panel, places it below the controls of a Qt file dialog and refills it as the
 * dialog's current path changes. The signal handler set up in attach_preview_panel passes accepted
 * paths to show_file_preview, which reads ui::file_preview_mode() and goes on to the picture or
 * the text. The constructor reads the same mode to choose the visible group, so the mode has to be
 * set before the panel is built. Both groups are built whatever the mode, so the fill methods find
 * their controls.
 */
#include "platform/ui/file_preview_window.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QVBoxLayout>

#include "platform/text/gbk.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/form.h"

namespace {

// A preview reads the head of a long file only.
constexpr qint64 kTextPreviewBytes = 256 * 1024;

// UTF-8 goes first because Chinese text in GBK is rarely valid UTF-8, so a decoding error is a
// usable sign. Plain ASCII comes out the same either way.
QString decoded(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // The QString type matters: decode() returns a lazy object, and the conversion to QString does
  // the work that hasError() then reports on.
  const QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  // The program's own text files are GBK.
  return text::gbk_to_qstring(bytes);
}

}  // namespace

FilePreviewWindow::FilePreviewWindow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FilePreviewWindow"));
  const int mode = ui::file_preview_mode();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 4, 8, 4);

  picture_group_ = ui::make<QGroupBox>(this, kPictureGroup);
  auto* row = new QHBoxLayout(picture_group_);
  auto* frame = ui::make<QLabel>(picture_group_, kPictureFrame);
  frame->setFrameShape(QFrame::Box);
  // The 2 extra pixels are the layout's margin of 1 on each side: 202 by 152 outside leaves 200 by
  // 150 for the picture.
  frame->setFixedSize(kPictureWidth + 2, kPictureHeight + 2);
  auto* frame_layout = new QHBoxLayout(frame);
  frame_layout->setContentsMargins(1, 1, 1, 1);
  picture_ = ui::make<QLabel>(frame, kPictureBox);
  picture_->setFixedSize(kPictureWidth, kPictureHeight);
  picture_->setAlignment(Qt::AlignCenter);
  frame_layout->addWidget(picture_);
  row->addWidget(frame, 0, Qt::AlignTop);
  auto* info = new QVBoxLayout;
  const std::pair<const char*, const char*> captions[] = {{kNameLabel, "文件名："},
                                                          {kSizeLabel, "文件大小："},
                                                          {kWidthLabel, "图片宽度："},
                                                          {kHeightLabel, "图片高度："}};
  // show_picture_info writes to labels_ by index, so the order name, size, width, height must stay
  // the same in both places.
  for (int i = 0; i < 4; ++i) {
    labels_[i] = ui::make<QLabel>(picture_group_, captions[i].first,
                                  QString::fromUtf8(captions[i].second));
    // A long name must not widen the dialog.
    labels_[i]->setMinimumWidth(1);
    labels_[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    info->addWidget(labels_[i]);
  }
  info->addStretch(1);
  row->addLayout(info, 1);
  column->addWidget(picture_group_);

  text_group_ = ui::make<QGroupBox>(this, kTextGroup);
  auto* text_layout = new QVBoxLayout(text_group_);
  text_ = ui::make<QPlainTextEdit>(text_group_, kTextBox);
  text_->setReadOnly(true);
  text_->setFixedHeight(150);
  text_layout->addWidget(text_);
  column->addWidget(text_group_);

  // A mode other than 1 or 2 hides both groups.
  picture_group_->setVisible(mode == 1);
  text_group_->setVisible(mode == 2);
}

void FilePreviewWindow::show_file_preview(const QString& path) {
  switch (ui::file_preview_mode()) {
    case 1:
      show_picture_info(path);
      break;
    case 2:
      text_->setVisible(true);
      show_text_preview(path);
      break;
    default:
      break;
  }
}

void FilePreviewWindow::show_picture_info(const QString& path) {
  // By content: a PNG under a .jpg name shows too.
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  const QImage image = reader.read();
  QString name = QFileInfo(path).fileName();
  // fileName() is empty for a path that ends in a slash.
  if (name.isEmpty()) name = path;
  labels_[0]->setText(QStringLiteral("文件名：") + name);
  labels_[0]->setToolTip(name);
  labels_[1]->setText(QStringLiteral("文件大小：") + ui::file_size_text(QFileInfo(path).size()));
  // What is no picture gets no measures.
  labels_[2]->setText(QStringLiteral("图片宽度：") +
                      (image.isNull() ? QString() : QString::number(image.width())));
  labels_[3]->setText(QStringLiteral("图片高度：") +
                      (image.isNull() ? QString() : QString::number(image.height())));
  if (image.isNull()) {
    // Drops the picture of the file shown before.
    picture_->clear();
    return;
  }
  // Fits the box and keeps the proportions: 800 by 400 becomes 200 by 100, and a small 100 by 50
  // grows to that too. The labels keep the file's own measures.
  picture_->setPixmap(QPixmap::fromImage(image.scaled(kPictureWidth, kPictureHeight,
                                                      Qt::KeepAspectRatio,
                                                      Qt::SmoothTransformation)));
}

// A file that cannot be opened empties the box, so the former file's text does not stay.
void FilePreviewWindow::show_text_preview(const QString& path) {
  QFile file(path);
  text_->setPlainText(file.open(QIODevice::ReadOnly) ? decoded(file.read(kTextPreviewBytes))
                                                     : QString());
}

namespace ui {

FilePreviewWindow* attach_preview_panel(QFileDialog& dialog) {
  // Comes before layout(): a native dialog has no widget layout that could take the panel.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  auto* panel = new FilePreviewWindow(&dialog);
  if (grid)
    grid->addWidget(panel, grid->rowCount(), 0, 1, grid->columnCount());
  else if (dialog.layout())
    dialog.layout()->addWidget(panel);
  // Room for the file list's columns beside the panel.
  dialog.resize(qMax(dialog.sizeHint().width(), 720), dialog.sizeHint().height());
  // With the panel as context object the connection ends when the panel is destroyed, so the
  // captured pointer is not used after that.
  QObject::connect(&dialog, &QFileDialog::currentChanged, panel, [panel](const QString& path) {
    if (path.isEmpty()) return;
    QString name = path;
    // A folder or a name of nothing keeps what the panel showed.
    if (check_dialog_file_names(QFileInfo(path).absoluteFilePath(), &name))
      panel->show_file_preview(name);
  });
  return panel;
}

}  // namespace ui
