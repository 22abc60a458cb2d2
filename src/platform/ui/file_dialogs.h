#pragma once
// File choosers go through one service, as message boxes do (prompts.h), so that tests script
// the answers and read every caption, start and filter asked. The real service uses QFileDialog.

#include <QString>
#include <QStringList>

#include <vector>

class QFileDialog;
class QWidget;

namespace ui {

enum class FileDialogKind { OpenFile, OpenFiles, SaveFile, Folder };

// One choice of the dialog's file-type list.
struct FileFilter {
  QString description;  // as the caller wrote it: "Excel文件(*.xls)", "报表文件（*.grf）"
  QStringList patterns;  // "*.xls"
  bool operator==(const FileFilter&) const = default;
};

// Filters as callers write them: description and pattern pairs separated by "|" (blanks are
// dropped, "Jpg图片(*.jpg)|*.jpg|GIF图片(*.GIF)|*.Gif"; patterns of one choice separated by
// ";"), or Qt's form ("Excel文件(*.xlsx);;所有文件(*)"), the patterns then read from the
// parentheses. A description without a pattern matches every file.
std::vector<FileFilter> parse_file_filters(const QString& filter);
// The name filters QFileDialog is given: the description, then its patterns in parentheses
// (which the dialog keeps to itself, so that the list shows the description as written).
QStringList dialog_name_filters(const std::vector<FileFilter>& filters);

struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::OpenFile;
  QString title;
  QString start;  // a folder, or a file name with or without its folder
  QString filter;  // as the caller wrote it
  std::vector<FileFilter> filters;  // parsed from it
  int filter_index = 0;             // the choice shown first, from 0
  QString default_suffix;           // save: added to a name typed without one ("grf")
  QStringList start_names;          // several names chosen at the start (start holds the first)
  bool must_exist = true;           // open: only an existing file may be chosen
  bool confirm_overwrite = true;    // save: ask before a file is replaced
  int preview_mode = 0;             // open: 1 a picture preview, 2 a text preview
};

// Sets a dialog up as the request asks (what the real service shows).
void configure_file_dialog(QFileDialog& dialog, const FileDialogRequest& request);

class FileDialogService {
 public:
  virtual ~FileDialogService() = default;
  // The chosen paths (one unless OpenFiles); empty when cancelled.
  virtual QStringList choose(const FileDialogRequest& request, QWidget* parent) = 0;
};

// Installs another service (tests); nullptr restores the real one. The caller keeps ownership.
void set_file_dialog_service(FileDialogService* service);
FileDialogService& file_dialog_service();

// Each returns the chosen path(s), empty on cancel. The parent defaults to the active window.
QString open_file_name(QWidget* parent, const QString& title, const QString& start,
                       const QString& filter, int filter_index = 0);
QStringList open_file_names(QWidget* parent, const QString& title, const QString& start,
                            const QString& filter, int filter_index = 0);
// A name chosen without a suffix gets `default_suffix` (given without its dot).
QString save_file_name(QWidget* parent, const QString& title, const QString& start,
                       const QString& filter, const QString& default_suffix = QString(),
                       int filter_index = 0);
QString existing_folder(QWidget* parent, const QString& title, const QString& start);

// The two-step form of the service: set_file_dialog_options keeps the filter, the preselected
// filter, the start folder, the default extension and six options for the whole run (until it
// is called again); run_file_dialog then asks with them.
struct FileDialogOptions {
  QString filter;  // pairs joined by "|", as for parse_file_filters
  int filter_index = 1;  // the choice shown first, counted from 1
  QString initial_folder;
  QString default_extension;
  bool create_prompt = false;  // kept; Qt's dialog has no question for it
  bool file_must_exist = true;
  bool overwrite_prompt = true;
  bool path_must_exist = true;  // kept; Qt's dialog always wants an existing folder
  bool no_change_dir = false;   // the next dialog starts at what the last one chose
  bool allow_multi_select = false;
  QStringList last_paths;  // what the last dialog chosen in gave back
};
FileDialogOptions& file_dialog_options();

// The choice shown first, counted from 1, for a caller's index from 0 (0 or less: the first).
int file_dialog_filter_index(int filter_index);

void set_file_dialog_options(const QString& filter = QString(), int filter_index = 0,
                             const QString& initial_folder = QString(),
                             const QString& default_extension = QString(),
                             bool create_prompt = false, bool file_must_exist = true,
                             bool overwrite_prompt = true, bool path_must_exist = true,
                             bool no_change_dir = false, bool allow_multi_select = false);

// Mode 0 opens, 1 saves (another mode shows nothing and gives 0). `path` in: the default name,
// several joined by ";" (empty: with no_change_dir set, what the last dialog chose); out: the
// chosen path, several joined by ";". Nonzero when the user chose; on 0 `path` is unchanged.
// A preview mode (open only: 1 picture, 2 text) holds a FilePreviewWindow in the dialog.
int run_file_dialog(QWidget* owner, int mode, QString& path, const QString& title = QString(),
                    int preview_mode = 0);

// The full paths of names chosen in `folder`, joined by ";"; a separator goes between the
// folder and a name unless the folder ends with one; an empty folder leaves the names as they
// are.
QString join_dialog_paths(const QString& folder, const QStringList& names);

// Whether the file-name text `full_path` denotes a file to preview, and (*name) which: one name
// that exists; or, for several quoted names ("a.jpg" "b.jpg" after their folder), the first of
// them that exists in that folder.
bool check_dialog_file_names(const QString& full_path, QString* name);

// A file size as the preview shows it: below 1 KB in 字节, then KB, MB, GB with at most two
// decimals ("1023字节", "1.5KB", "1MB").
QString file_size_text(qint64 bytes);

// The preview mode in force (1 picture, 2 text, 0 none), which run_file_dialog sets when asked
// for a preview; kept where `store` points once the program names a place for it (its window
// hand-offs).
int file_preview_mode();
void set_file_preview_mode_store(int* store);

}  // namespace ui
