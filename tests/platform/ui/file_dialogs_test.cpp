/*
 * Covers the path of a file dialog request: filter text is parsed into descriptions and patterns,
 * the request configures a QFileDialog, and the convenience calls return the chosen paths. Parsing
 * and configuring are checked directly, the latter on real Qt dialogs that are never executed. The
 * convenience calls run against ScriptedFileDialogs, which hands out prepared answers in order and
 * records each request. The last test turns to the double itself and expects its failures, so a
 * test elsewhere cannot overlook a dialog it did not plan for.
 */
#include "platform/ui/file_dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/scripted_file_dialogs.h"

namespace {

using test_support::ScriptedFileDialogs;
using ui::FileDialogKind;
using ui::FileFilter;

// Filters in the forms callers write them: pairs joined by "|" (blanks dropped), or Qt's.
TEST(FileDialogs, FiltersAreReadInTheFormsCallersWriteThem) {
  // The expected list keeps the order of the text and the letter case of the patterns: "*.Gif"
  // stays as it is although its description says GIF.
  struct Case {
    const char* name;
    QString filter;
    std::vector<FileFilter> expected;
  };
  const Case cases[] = {
      {"three pictures",
       QStringLiteral("Jpg图片(*.jpg)|*.jpg|GIF图片(*.GIF)|*.Gif|png图片(*.png)|*.png"),
       {{"Jpg图片(*.jpg)", {"*.jpg"}}, {"GIF图片(*.GIF)", {"*.Gif"}}, {"png图片(*.png)", {"*.png"}}}},
      {"blanks are dropped", QStringLiteral("A B(*.x)|*.x"), {{"AB(*.x)", {"*.x"}}}},
      {"a pattern as its own description", QStringLiteral("*.mdb|*.mdb"), {{"*.mdb", {"*.mdb"}}}},
      {"full-width parentheses", QStringLiteral("报表文件（*.grf）|*.grf"),
       {{"报表文件（*.grf）", {"*.grf"}}}},
      {"a description missing its parenthesis keeps its pattern",
       QStringLiteral("Excel表格(*.xls)|*.xls|CSV(*.csv|*.csv"),
       {{"Excel表格(*.xls)", {"*.xls"}}, {"CSV(*.csv", {"*.csv"}}}},
      {"several patterns of one choice", QStringLiteral("图片|*.jpg;*.png"),
       {{"图片", {"*.jpg", "*.png"}}}},
      {"Qt's form", QStringLiteral("Excel文件(*.xlsx);;所有文件(*)"),
       {{"Excel文件(*.xlsx)", {"*.xlsx"}}, {"所有文件(*)", {"*"}}}},
      {"Qt's form, one choice of two patterns", QStringLiteral("表格 (*.xlsx *.xls)"),
       {{"表格 (*.xlsx *.xls)", {"*.xlsx", "*.xls"}}}},
      {"a bare pattern", QStringLiteral("*.mdb"), {{"*.mdb", {"*.mdb"}}}},
      {"a description alone matches every file", QStringLiteral("所有文件"), {{"所有文件", {"*"}}}},
      {"none", QString(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ui::parse_file_filters(c.filter), c.expected);
  }
}

// The real dialog shows each description as written, filters by its patterns and opens where
// it is asked to.
TEST(FileDialogs, TheRealDialogShowsWhatTheRequestAsks) {
  QTemporaryDir dir;
  ui::FileDialogRequest r;
  r.kind = FileDialogKind::SaveFile;
  r.title = QStringLiteral("导出报表模板文件");
  // A path to a file that does not exist yet: the dialog must open in its folder, which the
  // directory check below confirms.
  r.start = dir.filePath(QStringLiteral("借出凭证"));
  r.filters = ui::parse_file_filters(QStringLiteral("报表文件（*.grf）|*.grf|Excel文件(*.xls)|*.xls"));
  // Counts from zero here, so 1 preselects the second choice, the Excel one.
  r.filter_index = 1;
  r.default_suffix = QStringLiteral("grf");
  QFileDialog dialog;
  // The checks below look into Qt's own widgets, which a native dialog would not have.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  ui::configure_file_dialog(dialog, r);
  EXPECT_EQ(dialog.windowTitle(), r.title);
  EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("grf"));
  // Both sides are made canonical because the temporary folder may be reached through a symbolic
  // link.
  EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
  // The selected filter reads as the combo box shows it, without the pattern list that was
  // appended for Qt.
  EXPECT_EQ(dialog.selectedNameFilter(), QStringLiteral("Excel文件(*.xls)"));
  EXPECT_EQ(dialog.nameFilters(),
            (QStringList{"报表文件（*.grf） (*.grf)", "Excel文件(*.xls) (*.xls)"}));
  // This is the object name Qt's own dialog gives its filter combo box. The entries are read from
  // there because nameFilters() returns the longer text with the appended patterns.
  auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  ASSERT_TRUE(types);
  QStringList shown;
  for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
  EXPECT_EQ(shown, (QStringList{"报表文件（*.grf）", "Excel文件(*.xls)"}));

  ui::FileDialogRequest folder;
  folder.kind = FileDialogKind::Folder;
  folder.start = dir.path();
  QFileDialog chooser;
  chooser.setOption(QFileDialog::DontUseNativeDialog);
  ui::configure_file_dialog(chooser, folder);
  EXPECT_EQ(chooser.fileMode(), QFileDialog::Directory);
  EXPECT_TRUE(chooser.testOption(QFileDialog::ShowDirsOnly));
}

TEST(FileDialogs, ScriptedAnswersComeInOrderAndEachCallAsksWhatItSays) {
  // Answers are consumed in the order they are chained, one per dialog, so the six calls below
  // must stay in step with these six entries. The kind must match as well, while cancel() stands
  // for a dismissed dialog of the kind asked for.
  ScriptedFileDialogs files;
  files.open(QStringLiteral("/a/照片.jpg"))
      .open_several({QStringLiteral("/p/a.jpg"), QStringLiteral("/p/b.jpg")})
      .save(QStringLiteral("/b/清单"))
      .save(QStringLiteral("/b/清单.xlsx"))
      .folder(QStringLiteral("/c"))
      .cancel();
  EXPECT_EQ(ui::open_file_name(nullptr, QStringLiteral("请选择资产照片"), QString(),
                               QStringLiteral("Jpg图片(*.jpg)|*.jpg|GIF图片(*.GIF)|*.Gif")),
            QStringLiteral("/a/照片.jpg"));
  EXPECT_EQ(ui::open_file_names(nullptr, QStringLiteral("选择"), QString(), QString()),
            (QStringList{"/p/a.jpg", "/p/b.jpg"}));
  // A name chosen without a suffix gets the default one; one with a suffix keeps it.
  EXPECT_EQ(ui::save_file_name(nullptr, QStringLiteral("导出"), QStringLiteral("清单"),
                               QStringLiteral("*.xlsx|*.xlsx"), QStringLiteral("xlsx")),
            QStringLiteral("/b/清单.xlsx"));
  // The default suffix is grf, yet the chosen name already ends in .xlsx and comes back unchanged.
  EXPECT_EQ(ui::save_file_name(nullptr, QStringLiteral("导出"), QString(), QString(),
                               QStringLiteral("grf")),
            QStringLiteral("/b/清单.xlsx"));
  EXPECT_EQ(ui::existing_folder(nullptr, QStringLiteral("备份到"), QStringLiteral("/")),
            QStringLiteral("/c"));
  // A cancelled dialog is reported as an empty string.
  EXPECT_EQ(ui::open_file_name(nullptr, QStringLiteral("取消"), QString(), QString()), QString());

  // Stops the test here if the count is off, since the entries up to index 5 are read next.
  ASSERT_EQ(files.shown().size(), 6u);
  const ui::FileDialogRequest& first = files.shown()[0].request;
  EXPECT_EQ(first.kind, FileDialogKind::OpenFile);
  EXPECT_EQ(first.title, QStringLiteral("请选择资产照片"));
  EXPECT_EQ(first.filters,
            (std::vector<FileFilter>{{"Jpg图片(*.jpg)", {"*.jpg"}}, {"GIF图片(*.GIF)", {"*.Gif"}}}));
  // The proposed name of a save dialog travels in the request's start field.
  EXPECT_EQ(files.shown()[2].request.start, QStringLiteral("清单"));
  EXPECT_EQ(files.shown()[2].request.default_suffix, QStringLiteral("xlsx"));
  EXPECT_EQ(files.shown()[4].request.kind, FileDialogKind::Folder);
  EXPECT_TRUE(files.shown()[5].answer.isEmpty());
}

// A dialog nobody scripted, or of another kind than scripted, fails the test and is cancelled;
// an answer never asked for fails it too. Without a script at all the guards refuse it.
TEST(FileDialogs, ADialogNobodyScriptedFailsTheTest) {
  // A value no dialog returns, so that an empty string afterwards proves the refused call gave
  // back a cancel.
  QString chosen = QStringLiteral("unchanged");
  // The double lives only inside the lambda. Its destructor therefore runs within
  // EXPECT_NONFATAL_FAILURE, where a complaint about unused answers can be caught.
  const auto unscripted = [&] {
    ScriptedFileDialogs files;
    chosen = ui::open_file_name(nullptr, QStringLiteral("导入"), QString(), QString());
  };
  EXPECT_NONFATAL_FAILURE(unscripted(), "no scripted answer for the open-file dialog \"导入\"");
  EXPECT_TRUE(chosen.isEmpty());
  // The macro accepts exactly one failure, so an answer of the wrong kind has to count as used:
  // otherwise the destructor would add a second failure for it.
  const auto other_kind = [&] {
    ScriptedFileDialogs files;
    files.open(QStringLiteral("/a.grf"));
    chosen = ui::save_file_name(nullptr, QStringLiteral("导出"), QString(), QString());
  };
  EXPECT_NONFATAL_FAILURE(other_kind(),
                          "a open-file dialog was scripted, but \"导出\" is a save-file dialog");
  EXPECT_TRUE(chosen.isEmpty());
  const auto never_asked = [] {
    ScriptedFileDialogs files;
    files.save(QStringLiteral("/a.grf"));
  };
  EXPECT_NONFATAL_FAILURE(never_asked(), "1 scripted file dialog(s) were not shown");
  // No double is created here, so the request reaches whatever service the test program has
  // installed, and that must refuse it with a failure too.
  const auto no_script = [&] {
    chosen = ui::existing_folder(nullptr, QStringLiteral("备份到"), QString());
  };
  EXPECT_NONFATAL_FAILURE(no_script(),
                          "a file dialog was shown without ScriptedFileDialogs: \"备份到\"");
  EXPECT_TRUE(chosen.isEmpty());
}

}  // namespace
