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

}  // namespace ui
