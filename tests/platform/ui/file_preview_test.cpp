// The two-step file dialog (options, then the dialog) and its preview panel.

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/ui/file_dialogs.h"
#include "platform/ui/file_preview_window.h"
#include "platform/ui/form.h"
#include "support/scripted_file_dialogs.h"

namespace {

using test_support::ScriptedFileDialogs;
using ui::FileDialogKind;

// Returns void because ASSERT_TRUE needs that. A failed open leaves only this helper, not the
// calling test. The file is flushed and closed when f goes out of scope.
void write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The options and the preview mode store are global to the process, so a test would otherwise
// inherit what the one before it set. The options are reset on both sides, which also covers tests
// outside this fixture that run earlier or later.
class TwoStepDialog : public ::testing::Test {
 protected:
  void SetUp() override { ui::file_dialog_options() = ui::FileDialogOptions{}; }
  void TearDown() override {
    ui::file_dialog_options() = ui::FileDialogOptions{};
    ui::set_file_preview_mode_store(nullptr);
  }
};

TEST_F(TwoStepDialog, TheFilterIndexCountsFromOneAndPreselectsItsChoice) {
  // Anything below 1 falls back to the first choice. The options keep the index counted from one,
  // while the request counts from zero: 2 is stored as 3 - 1 for the third choice only when 3 is
  // given, so a given 2 arrives as 1.
  const struct {
    int given, index;
  } cases[] = {{0, 1}, {-1, 1}, {1, 2}, {2, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    // The blank in "A B" is there to show that this route drops blanks from descriptions too.
    ui::set_file_dialog_options(QStringLiteral("A B(*.x)|*.x|C|*.c|D|*.d"), c.given);
    EXPECT_EQ(ui::file_dialog_options().filter_index, c.index);
    ScriptedFileDialogs files;
    files.cancel();
    QString path;
    // The result is 0 for a cancelled dialog and nonzero for a choice. The path travels through
    // the reference argument.
    EXPECT_EQ(ui::run_file_dialog(nullptr, 0, path), 0);
    EXPECT_EQ(files.last().request.filter_index, c.index - 1);
    EXPECT_EQ(files.last().request.filters.front().description, QStringLiteral("AB(*.x)"));
  }
}

// The card's call: the three picture filters, nothing set but the preview; a cancel keeps the
// path; another mode asks nothing.
TEST_F(TwoStepDialog, TheCardsCallAsksForAnyFileWithAPicturePreview) {
  ui::set_file_dialog_options(
      QStringLiteral("Jpg图片(*.jpg)|*.jpg|GIF图片(*.GIF)|*.Gif|png图片(*.png)|*.png"), 0,
      QString(), QString(), false, false, false, false, false, false);
  ScriptedFileDialogs files;
  files.cancel().open(QStringLiteral("/p/a.jpg"));
  // A value that is not empty, so that a cancel which cleared or replaced the path would show.
  QString path = QStringLiteral("kept");
  EXPECT_EQ(ui::run_file_dialog(nullptr, 0, path, QStringLiteral("请选择资产照片"), 1), 0);
  EXPECT_EQ(path, QStringLiteral("kept"));
  path.clear();
  EXPECT_NE(ui::run_file_dialog(nullptr, 0, path, QStringLiteral("请选择资产照片"), 1), 0);
  EXPECT_EQ(path, QStringLiteral("/p/a.jpg"));
  const ui::FileDialogRequest& r = files.last().request;
  EXPECT_EQ(r.kind, FileDialogKind::OpenFile);
  EXPECT_EQ(r.preview_mode, 1);
  EXPECT_FALSE(r.must_exist);
  EXPECT_EQ(r.filters.size(), 3u);
  // The mode given as the last argument can still be read after the dialog has closed.
  EXPECT_EQ(ui::file_preview_mode(), 1);
  // With 2 as the second argument the call returns 0 without a dialog, so the number of recorded
  // dialogs stays at two. The double has no answer left and would fail the test if one were shown.
  EXPECT_EQ(ui::run_file_dialog(nullptr, 2, path), 0);
  EXPECT_EQ(files.shown().size(), 2u);
}

TEST_F(TwoStepDialog, SeveralPathsAreJoinedAndDefaultNamesSplitAtSemicolons) {
  EXPECT_EQ(ui::join_dialog_paths(QStringLiteral("C:/p"), {"a.jpg", "b.jpg"}),
            QStringLiteral("C:/p/a.jpg;C:/p/b.jpg"));
  // A folder that already ends in a slash must not get a second one. With an empty folder, as in
  // the next check, the names are taken as full paths.
  EXPECT_EQ(ui::join_dialog_paths(QStringLiteral("C:/"), {"a.jpg", "b.jpg"}),
            QStringLiteral("C:/a.jpg;C:/b.jpg"));
  EXPECT_EQ(ui::join_dialog_paths(QString(), {"/p/a.jpg"}), QStringLiteral("/p/a.jpg"));

  // The last flag asks for a multiple choice, which is what turns the request into OpenFiles
  // below.
  ui::set_file_dialog_options(QString(), 0, QString(), QString(), false, true, true, true, false,
                              true);
  ScriptedFileDialogs files;
  files.open_several({QStringLiteral("/p/a.jpg"), QStringLiteral("/p/b.jpg")})
      .open_several({QStringLiteral("/p/c.jpg")});
  // The same variable carries the default names in and the chosen paths out, both separated by
  // semicolons.
  QString path = QStringLiteral("x.jpg;y.jpg");
  ASSERT_NE(ui::run_file_dialog(nullptr, 0, path), 0);
  EXPECT_EQ(files.last().request.kind, FileDialogKind::OpenFiles);
  EXPECT_EQ(files.last().request.start_names, (QStringList{"x.jpg", "y.jpg"}));
  EXPECT_EQ(path, QStringLiteral("/p/a.jpg;/p/b.jpg"));
  // One file chosen in a multiple choice: its plain path.
  path.clear();
  ASSERT_NE(ui::run_file_dialog(nullptr, 0, path), 0);
  EXPECT_EQ(path, QStringLiteral("/p/c.jpg"));
}

// With no_change_dir set an empty default starts at what the last dialog chose; a call with it
// off forgets that (and remembers its own choice, if any).
TEST_F(TwoStepDialog, NoChangeDirRemembersTheLastChoiceUntilACallWithoutIt) {
  // Runs one dialog and returns the start it was asked to open at, not the path it chose. The
  // options are set afresh on each call, so the remembered choice has to survive
  // set_file_dialog_options. Returning a copy matters because the double dies with the call.
  const auto run = [](bool no_change_dir, const QString& answer) {
    ui::set_file_dialog_options(QString(), 0, QString(), QString(), false, true, true, true,
                                no_change_dir, false);
    ScriptedFileDialogs files;
    if (answer.isEmpty())
      files.cancel();
    else
      files.open(answer);
    // Left empty on purpose: only an empty default lets the remembered choice become the start.
    QString path;
    ui::run_file_dialog(nullptr, 0, path);
    return files.last().request.start;
  };
  // Each expected start is what the earlier calls left in memory. The first call finds nothing and
  // leaves a.jpg, the second starts there and leaves b.jpg. This test therefore relies on no
  // choice being remembered when it begins.
  EXPECT_EQ(run(true, QStringLiteral("/p/a.jpg")), QString());
  EXPECT_EQ(run(true, QStringLiteral("/p/b.jpg")), QStringLiteral("/p/a.jpg"));
  EXPECT_EQ(run(false, QString()), QString());  // cancelled, with the memory emptied
  EXPECT_EQ(run(true, QStringLiteral("/p/d.jpg")), QString());
  // The call starts without a memory because the flag is off, but its own choice is kept, and the
  // next line starts from it.
  EXPECT_EQ(run(false, QStringLiteral("/p/e.jpg")), QString());
  EXPECT_EQ(run(true, QString()), QStringLiteral("/p/e.jpg"));
}

TEST(FilePreview, NamesToPreviewSingleOrQuoted) {
  QTemporaryDir dir;
  // Ends in a slash because file names and the quoted lists are appended to it directly.
  const QString folder = dir.path() + u'/';
  // Only b.jpg and the folder sub exist, so a.jpg and c.jpg stand for names that are not there.
  write(folder + "b.jpg", "b");
  QDir().mkpath(folder + "sub");
  const struct {
    const char* label;
    QString full_path;
    bool ok;
    QString name;
  } cases[] = {
      {"empty", QString(), false, {}},
      {"one that exists", folder + "b.jpg", true, folder + "b.jpg"},
      {"one that does not", folder + "a.jpg", false, {}},
      {"a folder", folder + "sub", false, {}},
      {"two quoted, the second exists", folder + "\"a.jpg\" \"b.jpg\"", true, folder + "b.jpg"},
      {"two quoted, none exists", folder + "\"a.jpg\" \"c.jpg\"", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The output must stay untouched when nothing can be previewed, and this starting value makes
    // a stray write visible.
    QString name = QStringLiteral("typed");
    EXPECT_EQ(ui::check_dialog_file_names(c.full_path, &name), c.ok);
    EXPECT_EQ(name, c.ok ? c.name : QStringLiteral("typed"));
  }
}

TEST(FilePreview, SizeTexts) {
  // The unit is picked from the byte count before rounding, so 1048575 bytes stay in KB and read
  // 1024KB. At most two decimals appear and trailing zeros are dropped: 1583350 / 1048576 gives
  // 1.51MB. 5LL keeps the shift in 64 bits, as 5 << 30 does not fit an int.
  const struct {
    qint64 bytes;
    const char* text;
  } cases[] = {{0, "0字节"},           {1023, "1023字节"},         {1024, "1KB"},
               {1536, "1.5KB"},        {1048575, "1024KB"},        {1048576, "1MB"},
               {1572864 + 10486, "1.51MB"}, {1073741824, "1GB"}, {5LL << 30, "5GB"}};
  for (const auto& c : cases)
    EXPECT_EQ(ui::file_size_text(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

// The picture panel: the picture scaled into 200 x 150 (by its content, a PNG under a .jpg
// name too) with its name, size and measures; the text panel shows the file's text.
TEST(FilePreview, ThePanelShowsThePictureOrTheText) {
  QTemporaryDir dir;
  const QString picture = dir.filePath(QStringLiteral("照片.jpg"));
  QImage image(400, 100, QImage::Format_RGB32);
  image.fill(Qt::green);
  ASSERT_TRUE(image.save(picture, "PNG"));
  int mode = 1;
  // The store is a pointer to this local variable, so it has to be detached before the test
  // returns. A panel takes its layout from the mode when it is built.
  ui::set_file_preview_mode_store(&mode);
  FilePreviewWindow panel;
  // The panel is never shown, so isVisible() would be false for both groups. isHidden() tells
  // which one was explicitly hidden.
  EXPECT_FALSE(ui::control<QWidget>(&panel, FilePreviewWindow::kPictureGroup)->isHidden());
  EXPECT_TRUE(ui::control<QWidget>(&panel, FilePreviewWindow::kTextGroup)->isHidden());
  panel.show_file_preview(picture);
  const auto text = [&panel](const char* name) { return ui::control<QLabel>(&panel, name)->text(); };
  EXPECT_EQ(text(FilePreviewWindow::kNameLabel), QStringLiteral("文件名：照片.jpg"));
  // The size is read from the file because the length of the encoded PNG is not fixed.
  EXPECT_EQ(text(FilePreviewWindow::kSizeLabel),
            QStringLiteral("文件大小：") + ui::file_size_text(QFileInfo(picture).size()));
  EXPECT_EQ(text(FilePreviewWindow::kWidthLabel), QStringLiteral("图片宽度：400"));
  EXPECT_EQ(text(FilePreviewWindow::kHeightLabel), QStringLiteral("图片高度：100"));
  // The proportions are kept: the factor is the smaller of 200 / 400 and 150 / 100, so 400 x 100
  // becomes 200 x 50.
  EXPECT_EQ(ui::control<QLabel>(&panel, FilePreviewWindow::kPictureBox)->pixmap().size(),
            QSize(200, 50));
  const QString not_picture = dir.filePath(QStringLiteral("说明.txt"));
  write(not_picture, "第一行\n");
  // A file that is no picture has to clear the previous one: the label keeps its caption without a
  // number and the pixmap is null.
  panel.show_file_preview(not_picture);
  EXPECT_EQ(text(FilePreviewWindow::kWidthLabel), QStringLiteral("图片宽度："));
  EXPECT_TRUE(ui::control<QLabel>(&panel, FilePreviewWindow::kPictureBox)->pixmap().isNull());

  // Changed before the second panel is built, which then comes up with the text group instead.
  mode = 2;
  FilePreviewWindow text_panel;
  EXPECT_TRUE(ui::control<QWidget>(&text_panel, FilePreviewWindow::kPictureGroup)->isHidden());
  text_panel.show_file_preview(not_picture);
  EXPECT_EQ(ui::control<QPlainTextEdit>(&text_panel, FilePreviewWindow::kTextBox)->toPlainText(),
            QStringLiteral("第一行\n"));
  ui::set_file_preview_mode_store(nullptr);
}

// In the dialog: below its controls, refreshed when the current file changes.
TEST(FilePreview, TheDialogHoldsThePanelAndRefreshesIt) {
  QTemporaryDir dir;
  const QString picture = dir.filePath(QStringLiteral("a.jpg"));
  QImage image(30, 20, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(picture, "JPG"));
  int mode = 1;
  ui::set_file_preview_mode_store(&mode);
  QFileDialog dialog;
  // The panel can only sit inside Qt's own dialog, so attaching it switches the native one off.
  // The dialog becomes its parent and so owns it.
  FilePreviewWindow* panel = ui::attach_preview_panel(dialog);
  ASSERT_TRUE(panel);
  EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_EQ(panel->parentWidget(), &dialog);
  // Emitting the signal by hand stands in for a user's selection, so the dialog need not be shown.
  emit dialog.currentChanged(picture);
  EXPECT_EQ(ui::control<QLabel>(panel, FilePreviewWindow::kWidthLabel)->text(),
            QStringLiteral("图片宽度：30"));
  // A folder keeps what the panel showed.
  emit dialog.currentChanged(dir.path());
  EXPECT_EQ(ui::control<QLabel>(panel, FilePreviewWindow::kNameLabel)->text(),
            QStringLiteral("文件名：a.jpg"));
  // Detaches the store from the local variable before it goes out of scope.
  ui::set_file_preview_mode_store(nullptr);
}

}  // namespace
