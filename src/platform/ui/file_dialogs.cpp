#include "platform/ui/file_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include "platform/ui/windows.h"

namespace ui {
namespace {

// The patterns in a description's last parentheses: "Excel文件(*.xlsx)" gives "*.xlsx".
QStringList patterns_in(const QString& description) {
  static const QRegularExpression re(QStringLiteral("\\(([^()]*)\\)\\s*$"));
  const auto m = re.match(description);
  if (!m.hasMatch()) return {};
  return m.captured(1).split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts);
}

QStringList split_patterns(const QString& text) {
  return text.split(u';', Qt::SkipEmptyParts);
}

class QtFileDialogService : public FileDialogService {
 public:
  QStringList choose(const FileDialogRequest& r, QWidget* parent) override {
    QFileDialog dialog(parent, r.title);
    configure_file_dialog(dialog, r);
    if (open_modal(&dialog) != QDialog::Accepted) return {};
    return dialog.selectedFiles();
  }
};

QtFileDialogService& real_service() {
  static QtFileDialogService s;
  return s;
}

FileDialogService* g_service = nullptr;

QStringList run(FileDialogKind kind, QWidget* parent, const QString& title, const QString& start,
                const QString& filter, int filter_index, const QString& suffix = {}) {
  FileDialogRequest r;
  r.kind = kind;
  r.title = title;
  r.start = start;
  r.filter = filter;
  r.filters = parse_file_filters(filter);
  r.filter_index = filter_index;
  r.default_suffix = suffix;
  QStringList chosen =
      file_dialog_service().choose(r, parent ? parent : QApplication::activeWindow());
  chosen.removeAll(QString());
  return chosen;
}

}  // namespace

std::vector<FileFilter> parse_file_filters(const QString& filter) {
  std::vector<FileFilter> out;
  if (filter.trimmed().isEmpty()) return out;
  if (filter.contains(u'|')) {
    // Description and pattern in turn; blanks are not part of either.
    QString compact = filter;
    compact.remove(u' ');
    const QStringList parts = compact.split(u'|');
    for (qsizetype i = 0; i < parts.size(); i += 2) {
      if (parts[i].isEmpty() && (i + 1 >= parts.size() || parts[i + 1].isEmpty())) continue;
      FileFilter f{parts[i], i + 1 < parts.size() ? split_patterns(parts[i + 1]) : QStringList()};
      if (f.patterns.isEmpty()) f.patterns = patterns_in(f.description);
      if (f.patterns.isEmpty()) f.patterns = QStringList{QStringLiteral("*")};
      if (f.description.isEmpty()) f.description = f.patterns.join(u';');
      out.push_back(f);
    }
    return out;
  }
  for (const QString& part : filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
    FileFilter f{part.trimmed(), patterns_in(part)};
    if (f.patterns.isEmpty()) {
      // A bare pattern list ("*.mdb") is its own description.
      const QStringList bare = f.description.split(u' ', Qt::SkipEmptyParts);
      const bool patterns =
          !bare.isEmpty() && std::all_of(bare.begin(), bare.end(), [](const QString& p) {
            return p.contains(u'*') || p.contains(u'?');
          });
      f.patterns = patterns ? bare : QStringList{QStringLiteral("*")};
    }
    out.push_back(f);
  }
  return out;
}

void configure_file_dialog(QFileDialog& dialog, const FileDialogRequest& r) {
  dialog.setWindowTitle(r.title);
  switch (r.kind) {
    case FileDialogKind::OpenFile:
      dialog.setFileMode(QFileDialog::ExistingFile);
      break;
    case FileDialogKind::OpenFiles:
      dialog.setFileMode(QFileDialog::ExistingFiles);
      break;
    case FileDialogKind::SaveFile:
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setFileMode(QFileDialog::AnyFile);
      break;
    case FileDialogKind::Folder:
      dialog.setFileMode(QFileDialog::Directory);
      dialog.setOption(QFileDialog::ShowDirsOnly);
      break;
  }
  if (r.kind != FileDialogKind::Folder && !r.filters.empty()) {
    // The list shows each description as the caller wrote it; the patterns stay behind it.
    const QStringList names = dialog_name_filters(r.filters);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(names);
    dialog.selectNameFilter(names.value(qBound(0, r.filter_index, int(names.size()) - 1)));
  }
  if (!r.default_suffix.isEmpty()) dialog.setDefaultSuffix(r.default_suffix);
  if (r.start.isEmpty()) return;
  const QFileInfo start(r.start);
  if (start.isDir()) {
    dialog.setDirectory(r.start);
    return;
  }
  if (r.start.contains(u'/')) dialog.setDirectory(start.absolutePath());
  dialog.selectFile(start.fileName());
}

QStringList dialog_name_filters(const std::vector<FileFilter>& filters) {
  QStringList out;
  for (const FileFilter& f : filters)
    out << QStringLiteral("%1 (%2)").arg(f.description, f.patterns.join(u' '));
  return out;
}

void set_file_dialog_service(FileDialogService* service) {
  g_service = service;
}

FileDialogService& file_dialog_service() {
  return g_service ? *g_service : real_service();
}

QString open_file_name(QWidget* parent, const QString& title, const QString& start,
                       const QString& filter, int filter_index) {
  return run(FileDialogKind::OpenFile, parent, title, start, filter, filter_index).value(0);
}

QStringList open_file_names(QWidget* parent, const QString& title, const QString& start,
                            const QString& filter, int filter_index) {
  return run(FileDialogKind::OpenFiles, parent, title, start, filter, filter_index);
}

QString save_file_name(QWidget* parent, const QString& title, const QString& start,
                       const QString& filter, const QString& default_suffix, int filter_index) {
  QString path =
      run(FileDialogKind::SaveFile, parent, title, start, filter, filter_index, default_suffix)
          .value(0);
  if (!path.isEmpty() && !default_suffix.isEmpty() && QFileInfo(path).suffix().isEmpty())
    path += u'.' + default_suffix;
  return path;
}

QString existing_folder(QWidget* parent, const QString& title, const QString& start) {
  return run(FileDialogKind::Folder, parent, title, start, QString(), 0).value(0);
}

}  // namespace ui
