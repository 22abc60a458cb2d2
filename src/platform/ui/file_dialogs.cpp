/*
 * Turns a caller's title, filter text and start names into one FileDialogRequest, has the
 * installed service or the QFileDialog one answer it, and tidies the paths that come back. The
 * one-shot functions go through run and depend on their arguments alone; run_file_dialog works
 * from the options kept by set_file_dialog_options, so those are set before it is called. The
 * service pointer, the options with the last chosen paths, and the preview mode are global state
 * shared by all callers. An empty list of paths means cancel throughout.
 */
#include "platform/ui/file_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QHeaderView>
#include <QLocale>
#include <QTreeView>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "platform/ui/file_preview_window.h"
#include "platform/ui/windows.h"

namespace ui {
namespace {

// The patterns in a description's last parentheses: "Excel文件(*.xlsx)" gives "*.xlsx".
QStringList patterns_in(const QString& description) {
  // Only ASCII parentheses at the very end count; a description with full-width ones gives an
  // empty list, and the caller then falls back to its own default.
  static const QRegularExpression re(QStringLiteral("\\(([^()]*)\\)\\s*$"));
  const auto m = re.match(description);
  if (!m.hasMatch()) return {};
  return m.captured(1).split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts);
}

// Splitting at ";" alone is enough here, as parse_file_filters has already removed the blanks.
QStringList split_patterns(const QString& text) {
  return text.split(u';', Qt::SkipEmptyParts);
}

// Sizes and dates in the file list as the program writes them elsewhere ("5.3KB",
// "2026-12-31 08:05"), not in the words of Qt's own locale texts.
class DialogColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    // Columns 1 and 3 are the size and the modification date of QFileSystemModel. With another
    // source model, and for the size of a folder, the text stays Qt's own.
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (files && role == Qt::DisplayRole) {
      const QModelIndex source = mapToSource(index);
      if (index.column() == 1 && !files->isDir(source)) return file_size_text(files->size(source));
      if (index.column() == 3)
        return files->lastModified(source).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    }
    return QIdentityProxyModel::data(index, role);
  }
};

class QtFileDialogService : public FileDialogService {
 public:
  QStringList choose(const FileDialogRequest& r, QWidget* parent) override {
    QFileDialog dialog(parent, r.title);
    // Set before the rest: the proxy model, and the tree view that configure_file_dialog looks up,
    // exist only in Qt's own widget dialog, not in a native one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new DialogColumns(&dialog));
    const bool opening = r.kind == FileDialogKind::OpenFile || r.kind == FileDialogKind::OpenFiles;
    if (opening && r.preview_mode != 0) attach_preview_panel(dialog);
    configure_file_dialog(dialog, r);
    // The file list's dates and file types follow the default locale: Chinese while it shows.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const int answer = open_modal(&dialog);
    // The default locale belongs to the whole process, so it is put back before the answer is
    // looked at; a cancel restores it too.
    QLocale::setDefault(before);
    if (answer != QDialog::Accepted) return {};
    return dialog.selectedFiles();
  }
};

QtFileDialogService& real_service() {
  static QtFileDialogService s;
  return s;
}

// Null stands for the real service. An installed one is not owned and has to stay alive until it
// is replaced.
FileDialogService* g_service = nullptr;

// Request fields not set here keep their defaults: an existing file is required, overwriting is
// confirmed, no preview is shown. The options of file_dialog_options() play no part.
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
  // A service may report a cancel as one empty path; without this the callers would take it for a
  // choice.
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
    // Steps by pairs. A closing "|" leaves an empty last part, which is skipped: "A|*.a|" gives
    // one choice. An empty description with a pattern is kept and gets the pattern as its text
    // below.
    for (qsizetype i = 0; i < parts.size(); i += 2) {
      if (parts[i].isEmpty() && (i + 1 >= parts.size() || parts[i + 1].isEmpty())) continue;
      FileFilter f{parts[i], i + 1 < parts.size() ? split_patterns(parts[i + 1]) : QStringList()};
      // The order matters: the written pattern wins, then the one in the description's
      // parentheses, then "*".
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
      // Every word must hold a wildcard to count as a pattern: "*.mdb *.accdb" gives two patterns,
      // while "Database files" is a plain description and matches everything.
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
      dialog.setFileMode(r.must_exist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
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
    // An index out of range takes the nearest choice: with three filters, 7 selects the last and
    // -1 the first. The list is not empty here, so the upper bound is at least 0.
    dialog.selectNameFilter(names.value(qBound(0, r.filter_index, int(names.size()) - 1)));
  }
  // The name takes the room the columns leave; the others fit their texts.
  if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    view->header()->setStretchLastSection(false);
    view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call for all sections, which would otherwise overwrite the stretch of the
    // name column.
    view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  }
  if (!r.default_suffix.isEmpty()) dialog.setDefaultSuffix(r.default_suffix);
  if (!r.confirm_overwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (r.start_names.size() > 1) {
    // Several names: the dialog's own form of a multiple choice, each quoted.
    const QFileInfo first(r.start_names.first());
    // The folder comes from the first name only, and the names are reduced to their file part
    // below, so they are expected to share that folder. Without one the dialog keeps its current
    // folder.
    if (r.start_names.first().contains(u'/')) dialog.setDirectory(first.absolutePath());
    QStringList quoted;
    for (const QString& name : r.start_names) quoted << u'"' + QFileInfo(name).fileName() + u'"';
    dialog.selectFile(quoted.join(u' '));
    return;
  }
  if (r.start.isEmpty()) return;
  const QFileInfo start(r.start);
  // An existing folder is opened with no name filled in. Anything else is taken as a file name,
  // existing or not: "D:/data/a.xls" opens D:/data with a.xls as the name.
  if (start.isDir()) {
    dialog.setDirectory(r.start);
    return;
  }
  if (r.start.contains(u'/')) dialog.setDirectory(start.absolutePath());
  dialog.selectFile(start.fileName());
}

// Keeps the order and number of the filters, so a filter_index means the same choice in both
// lists.
QStringList dialog_name_filters(const std::vector<FileFilter>& filters) {
  QStringList out;
  for (const FileFilter& f : filters)
    out << QStringLiteral("%1 (%2)").arg(f.description, f.patterns.join(u' '));
  return out;
}

void set_file_dialog_service(FileDialogService* service) {
  g_service = service;
}

// Looked up again at each dialog, so a newly installed service answers from the next call on.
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
  // Repeated here although the dialog was given the suffix, so that the result does not depend on
  // the service: "report" with "grf" becomes "report.grf", while "a.txt" stays.
  if (!path.isEmpty() && !default_suffix.isEmpty() && QFileInfo(path).suffix().isEmpty())
    path += u'.' + default_suffix;
  return path;
}

QString existing_folder(QWidget* parent, const QString& title, const QString& start) {
  return run(FileDialogKind::Folder, parent, title, start, QString(), 0).value(0);
}

namespace {

int g_own_preview_mode = 0;
// Never null, so it is read without a check; passing nullptr to the setter leads back to the
// program's own variable.
int* g_preview_mode = &g_own_preview_mode;

}  // namespace

int file_preview_mode() {
  return *g_preview_mode;
}

// Only the place changes: the mode in force is not copied over, and from now on the value already
// in the store counts. The store must outlive its use here.
void set_file_preview_mode_store(int* store) {
  g_preview_mode = store ? store : &g_own_preview_mode;
}

FileDialogOptions& file_dialog_options() {
  static FileDialogOptions options;
  return options;
}

// Index 0 becomes 1, 1 becomes 2, and -3 becomes 1; run_file_dialog takes the 1 off again for the
// request.
int file_dialog_filter_index(int filter_index) {
  return filter_index <= 0 ? 1 : filter_index + 1;
}

// Replaces every option, so an argument left out goes back to its default instead of keeping the
// earlier value. last_paths is not touched, which lets no_change_dir carry on from an earlier
// dialog.
void set_file_dialog_options(const QString& filter, int filter_index, const QString& initial_folder,
                             const QString& default_extension, bool create_prompt,
                             bool file_must_exist, bool overwrite_prompt, bool path_must_exist,
                             bool no_change_dir, bool allow_multi_select) {
  FileDialogOptions& o = file_dialog_options();
  o.filter = filter;
  o.filter_index = file_dialog_filter_index(filter_index);
  o.initial_folder = initial_folder;
  o.default_extension = default_extension;
  o.create_prompt = create_prompt;
  o.file_must_exist = file_must_exist;
  o.overwrite_prompt = overwrite_prompt;
  o.path_must_exist = path_must_exist;
  o.no_change_dir = no_change_dir;
  o.allow_multi_select = allow_multi_select;
}

int run_file_dialog(QWidget* owner, int mode, QString& path, const QString& title,
                    int preview_mode) {
  FileDialogOptions& o = file_dialog_options();
  // Comes before the start names are chosen below, so without no_change_dir an empty path starts
  // with no names. It also happens when the mode is refused or the user cancels.
  if (!o.no_change_dir) o.last_paths.clear();
  if (mode != 0 && mode != 1) return 0;
  FileDialogRequest r;
  r.kind = mode == 1 ? FileDialogKind::SaveFile
                     : (o.allow_multi_select ? FileDialogKind::OpenFiles : FileDialogKind::OpenFile);
  r.title = title;
  r.filter = o.filter;
  r.filters = parse_file_filters(o.filter);
  r.filter_index = o.filter_index - 1;
  r.default_suffix = o.default_extension;
  r.must_exist = o.file_must_exist;
  r.confirm_overwrite = o.overwrite_prompt;
  r.start_names = path.isEmpty() ? o.last_paths : path.split(u';', Qt::SkipEmptyParts);
  r.start = r.start_names.value(0);
  // The initial folder applies only when the first name brings no folder. With "D:/data" and
  // "a.xls;b.xls", start becomes "D:/data/a.xls" and both names get the folder. A single entry in
  // start_names may stay bare, since configure_file_dialog then reads start instead.
  if (!o.initial_folder.isEmpty() && !r.start.contains(u'/')) {
    r.start = r.start.isEmpty() ? o.initial_folder : join_dialog_paths(o.initial_folder, {r.start});
    if (r.start_names.size() > 1)
      r.start_names = join_dialog_paths(o.initial_folder, r.start_names).split(u';');
  }
  // Stored before the service is called, so file_preview_mode() gives the new mode while the
  // dialog is open. A call without a preview leaves the earlier mode standing.
  if (mode == 0 && preview_mode != 0) {
    *g_preview_mode = preview_mode;
    r.preview_mode = preview_mode;
  }
  QStringList chosen =
      file_dialog_service().choose(r, owner ? owner : QApplication::activeWindow());
  chosen.removeAll(QString());
  // Leaves before path is written, which keeps the caller's text on a cancel.
  if (chosen.isEmpty()) return 0;
  if (mode == 1 && !o.default_extension.isEmpty() && QFileInfo(chosen.first()).suffix().isEmpty())
    chosen.first() += u'.' + o.default_extension;
  // Remembered after the extension is added, so the next dialog starts from the same name the
  // caller receives.
  o.last_paths = chosen;
  path = join_dialog_paths(QString(), chosen);
  return 1;
}

QString join_dialog_paths(const QString& folder, const QStringList& names) {
  QString prefix = folder;
  if (!prefix.isEmpty() && !prefix.endsWith(u'/') && !prefix.endsWith(u'\\')) prefix += u'/';
  QStringList paths;
  for (const QString& name : names) paths << prefix + name;
  return paths.join(u';');
}

// On false *name is left as it was; on true it is written without a check, so name must not be
// null. Folders do not count as files.
bool check_dialog_file_names(const QString& full_path, QString* name) {
  if (full_path.isEmpty()) return false;
  const auto is_file = [](const QString& p) {
    const QFileInfo info(p);
    return info.exists() && !info.isDir();
  };
  const qsizetype quote = full_path.indexOf(u'"');
  if (quote < 0) {
    if (!is_file(full_path)) return false;
    *name = full_path;
    return true;
  }
  // prefix"a.jpg" "b.jpg": the folder, then the names as the multiple-choice box shows them.
  const QString prefix = full_path.left(quote);
  // Example: D:/pics/"a.jpg" "b.jpg" has the prefix D:/pics/ and splits into a.jpg and b.jpg",
  // whose closing quote is then cut off. The prefix is put directly before each name, so it has to
  // end with its separator.
  QStringList pieces = full_path.mid(quote + 1).split(QStringLiteral("\" \""));
  if (!pieces.isEmpty()) pieces.last().chop(1);
  for (const QString& piece : pieces) {
    if (piece.isEmpty()) continue;
    if (is_file(prefix + piece)) {
      *name = prefix + piece;
      return true;
    }
  }
  return false;
}

QString file_size_text(qint64 bytes) {
  if (bytes < 1024) return QString::number(bytes) + QStringLiteral("字节");
  const struct {
    qint64 unit;
    const char* name;
  } units[] = {{qint64(1) << 30, "GB"}, {qint64(1) << 20, "MB"}, {qint64(1) << 10, "KB"}};
  // The units run from large to small, so the first that fits is used, and 1024 bytes or more meet
  // KB at the latest. Rounding does not move a size up a unit: 1048575 bytes give "1024KB".
  for (const auto& u : units) {
    if (bytes < u.unit) continue;
    // Rounded to two decimals; trailing zeros dropped ("1.5KB", "1KB").
    const double value = std::round(double(bytes) / double(u.unit) * 100.0) / 100.0;
    // The fixed two decimals guarantee a point, so only zeros after it are removed: "100.00"
    // becomes "100" and "1.50" becomes "1.5".
    return QString::number(value, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$"))) +
           QString::fromUtf8(u.name);
  }
  return QString();
}

}  // namespace ui
