#pragma once
// PDF output of a report through the same page renderer as the preview and the printer.

#include <QString>
#include <functional>

namespace report {

class Report;
class PageSource;

// Called after each page with the pages written and the page count; false cancels.
using PdfProgress = std::function<bool(int done, int total)>;

// Generates the report and writes every page to `path` (replaced only once it is complete).
// False with *error when the data could not be fetched, the file could not be written or the
// progress callback cancelled.
bool exportPdf(Report& report, const QString& path, QString* error = nullptr,
               const PdfProgress& progress = {});
// Writes the pages of an existing page source.
bool writePdf(PageSource& pages, const QString& title, const QString& path,
              QString* error = nullptr, const PdfProgress& progress = {});

}  // namespace report
