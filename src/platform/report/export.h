#pragma once
// Export of a report's detail grid to .xlsx, .csv and .txt: the shown columns with their
// titles, one row per detail record, the report header's text boxes above the table. Numbers
// and dates keep their type in a workbook; comma and tab text are GBK.

#include <QString>

#include <functional>

#include "platform/sheet/writer.h"

namespace report {

class Report;

// The engine's export type codes, as callers pass them.
enum class ExportType { Excel = 1, Text = 2, Csv = 6 };

sheet::FileKind file_kind_of(ExportType type);

struct ExportOptions {
  // Fetch the data before writing (a report never generated is generated in any case). A viewer
  // that shows the report passes false to write the records as shown.
  bool regenerate = true;
  // Called every few hundred rows with the rows written and the total; false cancels.
  std::function<bool(int done, int total)> progress;
};

// Writes the file. False with *error when the data could not be fetched, the file not written
// or the export was cancelled (a partial file is removed).
bool export_report(Report& report, sheet::FileKind kind, const QString& path, QString* error,
                   const ExportOptions& options = {});

}  // namespace report
