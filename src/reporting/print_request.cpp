/*
 * Holds the run's single print request, viewer request and set of report objects in function-local
 * statics, created on first use and shared by reference.
 */
#include "reporting/print_request.h"

// Both record fields are emptied, since has_records() is true when either holds something.
void PrintRequest::clear() {
  template_code.clear();
  parameter_text.clear();
  query_sql.clear();
  records_text.clear();
  records.clear();
}

PrintRequest& print_request() {
  static PrintRequest request;
  return request;
}

ReportViewerRequest& report_viewer_request() {
  static ReportViewerRequest request;
  return request;
}

ReportObjects& report_objects() {
  static ReportObjects objects;
  return objects;
}

ReportObjectsScope::ReportObjectsScope() {
  ReportObjects& o = report_objects();
  o.viewer_report = std::make_unique<report::Report>();
  o.designer_report = std::make_unique<report::Report>();
  o.category_report = std::make_unique<report::Report>();
  o.stock_detail_report = std::make_unique<report::Report>();
  o.issue_statistics_report = std::make_unique<report::Report>();
  o.export_report = std::make_unique<report::Report>();
}

ReportObjectsScope::~ReportObjectsScope() {
  // Assigning an empty set destroys the reports; pointers to them are invalid from here on.
  report_objects() = ReportObjects{};
}
