#pragma once
// The export as the program's windows call it: a save-file dialog when asked for, and a
// progress window while a long export runs.

#include <QString>

#include <functional>

#include "platform/report/export.h"

class QWidget;

namespace report {

// The export operation as callers name it: with `show_dialog`, or when `file_name` is empty,
// a save-file dialog asks for the file (starting at `file_name`); a progress window shows while
// a long export runs. False when cancelled or failed (*error empty on cancel). When the file could
// not hold every character or text, a message tells the user, and *result the caller.
bool export_report(Report& report, ExportType type, const QString& file_name, bool show_dialog,
                   QWidget* parent, QString* error, const ExportOptions& options = {},
                   ExportResult* result = nullptr);

// The save-file question of the dialog form and of the PDF output, through the file-dialog
// service (src/platform/ui/file_dialogs.h). Returns the chosen path, empty on cancel.
QString choose_save_file(QWidget* parent, const QString& title, const QString& start,
                         const QString& filter);

}  // namespace report
