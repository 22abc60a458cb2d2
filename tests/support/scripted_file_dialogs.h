#pragma once
// A file-dialog service for tests: answers file choosers from a script, in order, and records
// every chooser shown with what it asked. A chooser nobody scripted, or one of another kind than
// the script expects, fails the test and is answered as cancelled, so nothing waits for a person.

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

#include "platform/ui/file_dialogs.h"

namespace test_support {

struct ShownFileDialog {
  ui::FileDialogRequest request;
  QStringList answer;  // empty: cancelled
};

class ScriptedFileDialogs : public ui::FileDialogService {
 public:
  // Installs itself; the destructor restores the previous service and fails the test when
  // scripted answers were left unused.
  ScriptedFileDialogs();
  ~ScriptedFileDialogs() override;
  ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
  ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

  // The next chooser is of this kind and answers with these paths.
  ScriptedFileDialogs& open(const QString& path);
  ScriptedFileDialogs& open_several(const QStringList& paths);
  ScriptedFileDialogs& save(const QString& path);
  ScriptedFileDialogs& folder(const QString& path);
  // The next chooser, of any kind, is cancelled.
  ScriptedFileDialogs& cancel();

  const std::vector<ShownFileDialog>& shown() const { return shown_; }
  // The last chooser shown; fails the test when none was.
  ShownFileDialog last() const;
  size_t pending() const { return script_.size(); }

  QStringList choose(const ui::FileDialogRequest& request, QWidget* parent) override;

 private:
  struct Step {
    std::optional<ui::FileDialogKind> kind;  // none: a cancel, fits any chooser
    QStringList paths;
  };
  std::deque<Step> script_;
  std::vector<ShownFileDialog> shown_;
  ui::FileDialogService* previous_;
};

const char* file_dialog_kind_name(ui::FileDialogKind kind);

}  // namespace test_support
