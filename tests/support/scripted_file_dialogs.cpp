/*
 * Stands in for the file-dialog service: the builder calls queue steps, and choose() takes one
 * from the front per chooser and logs the request with its answer. The constructor remembers the
 * service in place before putting itself there, so nested objects must be destroyed in reverse
 * order. An empty path list is what a cancelled chooser returns.
 */
#include "support/scripted_file_dialogs.h"

#include <gtest/gtest.h>

namespace test_support {

const char* file_dialog_kind_name(ui::FileDialogKind kind) {
  switch (kind) {
    case ui::FileDialogKind::OpenFile:
      return "open-file";
    case ui::FileDialogKind::OpenFiles:
      return "open-files";
    case ui::FileDialogKind::SaveFile:
      return "save-file";
    case ui::FileDialogKind::Folder:
      return "folder";
  }
  return "?";
}

ScriptedFileDialogs::ScriptedFileDialogs() : previous_(&ui::file_dialog_service()) {
  ui::set_file_dialog_service(this);
}

ScriptedFileDialogs::~ScriptedFileDialogs() {
  ui::set_file_dialog_service(previous_);
  EXPECT_TRUE(script_.empty()) << script_.size() << " scripted file dialog(s) were not shown";
}

ScriptedFileDialogs& ScriptedFileDialogs::open(const QString& path) {
  script_.push_back({ui::FileDialogKind::OpenFile, {path}});
  return *this;
}

ScriptedFileDialogs& ScriptedFileDialogs::open_several(const QStringList& paths) {
  script_.push_back({ui::FileDialogKind::OpenFiles, paths});
  return *this;
}

ScriptedFileDialogs& ScriptedFileDialogs::save(const QString& path) {
  script_.push_back({ui::FileDialogKind::SaveFile, {path}});
  return *this;
}

ScriptedFileDialogs& ScriptedFileDialogs::folder(const QString& path) {
  script_.push_back({ui::FileDialogKind::Folder, {path}});
  return *this;
}

ScriptedFileDialogs& ScriptedFileDialogs::cancel() {
  // Without a kind the step skips the kind check in choose(), and its empty path list is the
  // cancel.
  script_.push_back({std::nullopt, {}});
  return *this;
}

ShownFileDialog ScriptedFileDialogs::last() const {
  if (shown_.empty()) {
    ADD_FAILURE() << "no file dialog was shown";
    return ShownFileDialog{};
  }
  return shown_.back();
}

QStringList ScriptedFileDialogs::choose(const ui::FileDialogRequest& r, QWidget*) {
  ShownFileDialog shown{r, {}};
  if (script_.empty()) {
    ADD_FAILURE() << "no scripted answer for the " << file_dialog_kind_name(r.kind)
                  << " dialog \"" << r.title.toStdString() << "\"";
  } else {
    const Step step = script_.front();
    // The step is used up even when the kind is wrong: a scripted save met by a folder chooser
    // fails the test, returns an empty list and leaves the following step for the next chooser.
    script_.pop_front();
    if (step.kind && *step.kind != r.kind)
      ADD_FAILURE() << "a " << file_dialog_kind_name(*step.kind) << " dialog was scripted, but \""
                    << r.title.toStdString() << "\" is a " << file_dialog_kind_name(r.kind)
                    << " dialog";
    else
      shown.answer = step.paths;
  }
  // Choosers that failed the test are logged too, so last() still shows what was asked.
  shown_.push_back(shown);
  return shown.answer;
}

}  // namespace test_support
