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
  // Runs the last step, which completes the file (it may run it on another thread while the
  // window stays responsive); false when the user cancelled meanwhile. Unset: run in place.
  std::function<bool(const std::function<void()>& complete)> completing;
};

// What a written file could not hold as it stood.
struct ExportResult {
  int lossy_rows = 0;  // comma and tab text: rows with characters GBK cannot hold, written as "?"
  int cut_cells = 0;   // workbook: texts cut to the 32,767 characters a cell holds
};

// Writes the file. False with *error when the data could not be fetched, the file not written
// or the export was cancelled; then a file of that name is left as it was. On success *result
// tells what the file could not hold.
bool export_report(Report& report, sheet::FileKind kind, const QString& path, QString* error,
                   const ExportOptions& options = {}, ExportResult* result = nullptr);

// The message telling the user what an export could not hold; empty when it held everything.
QString export_notice(const ExportResult& result);

}  // namespace report
