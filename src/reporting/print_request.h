#pragma once
// The shared records of printing: the print request every print command fills before it opens
// the report manager, the viewer's copy of it, and the report objects that live for the run.

#include <QString>

#include <memory>
#include <vector>

#include "platform/report/report.h"

// One record for the whole run. Every field is empty until a launcher writes it, and empty again
// once the report manager closes.
struct PrintRequest {
  QString template_code;  // upper case; matched against 报表模板.文件名 without regard to case
  QString parameter_text;  // "name=value" lines joined by CR LF
  QString query_sql;       // the detail records' SELECT, or empty
  QString records_text;    // inline records: lines joined by CR LF, pairs joined by "&"
  // The same as records_text without its limits: any value, also one with "=", "&" or a line
  // break. Used instead of records_text when not empty.
  std::vector<report::RecordSet::Record> records;

  void clear();
  bool has_records() const { return !records.empty() || !records_text.isEmpty(); }
};

PrintRequest& print_request();

// What the report manager hands to the report viewer.
struct ReportViewerRequest {
  int mode = 1;  // 1 query display, 2 print preview
  QString connection_text;
  QString query_sql;
  QString records_text;
  std::vector<report::RecordSet::Record> records;
  QString parameter_text;
  QString template_text;
  QString template_code;
};

ReportViewerRequest& report_viewer_request();

// Report objects created at start-up and released when the program ends; the windows that use
// them load a template into them at every opening.
struct ReportObjects {
  std::unique_ptr<report::Report> viewer_report;
  std::unique_ptr<report::Report> designer_report;
  std::unique_ptr<report::Report> category_report;
  std::unique_ptr<report::Report> stock_detail_report;
  std::unique_ptr<report::Report> issue_statistics_report;
  std::unique_ptr<report::Report> export_report;  // the asset export's
};

ReportObjects& report_objects();

// Creates the report objects for as long as it lives (the program's run, or a test).
class ReportObjectsScope {
 public:
  ReportObjectsScope();
  ~ReportObjectsScope();
  ReportObjectsScope(const ReportObjectsScope&) = delete;
  ReportObjectsScope& operator=(const ReportObjectsScope&) = delete;
};
