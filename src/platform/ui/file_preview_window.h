#pragma once
// The panel that the open-file dialog holds below its own controls when a preview is asked for:
// the picture of the current file with its name, size, width and height, or its text.

#include <QString>
#include <QWidget>

class QFileDialog;
class QGroupBox;
class QLabel;
class QPlainTextEdit;

class FilePreviewWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr char kPictureGroup[] = "分组框1";
  static constexpr char kPictureBox[] = "图片框1";
  static constexpr char kPictureFrame[] = "标签AAA";
  static constexpr char kNameLabel[] = "标签1";
  static constexpr char kSizeLabel[] = "标签2";
  static constexpr char kWidthLabel[] = "标签3";
  static constexpr char kHeightLabel[] = "标签4";
  static constexpr char kTextGroup[] = "分组框2";
  static constexpr char kTextBox[] = "编辑框1";
  static constexpr int kPictureWidth = 200;
  static constexpr int kPictureHeight = 150;

  // Laid out for the preview mode in force (ui::file_preview_mode(): 1 picture, 2 text).
  explicit FilePreviewWindow(QWidget* parent = nullptr);

  // Fills the panel for the mode in force; another mode shows nothing.
  void show_file_preview(const QString& path);
  void show_picture_info(const QString& path);
  void show_text_preview(const QString& path);

 private:
  QGroupBox* picture_group_ = nullptr;
  QGroupBox* text_group_ = nullptr;
  QLabel* picture_ = nullptr;
  QLabel* labels_[4] = {};
  QPlainTextEdit* text_ = nullptr;
};

namespace ui {

// Makes the dialog one of Qt's own (a native one holds no widget of ours), puts a preview panel
// below its controls and refreshes it whenever the dialog's current file changes to a file that
// exists. The dialog owns the panel.
FilePreviewWindow* attach_preview_panel(QFileDialog& dialog);

}  // namespace ui
