#pragma once
// What the report viewer does to its report without a widget: the data binding of a request,
// the report's parameters and records, the connection of the report and its sub-reports, and
// the due rule of the due-date report.

#include <QDate>
#include <QString>

#include <functional>

namespace report {
class Report;
}
struct ReportViewerRequest;

// Points the report, every sub-report and each sub-report's record set at the connection text.
void bind_subreports_to_database(report::Report& report, const QString& connection_text);

// Loads the request's template into the report and binds its data: the SQL and connection, or
// the program-supplied records (structured ones when the request has them, else the records
// text). The parameters are set in both cases. False with *error when the template text does
// not load.
bool bind_viewer_request(report::Report& report, const ReportViewerRequest& request,
                         const QString& connection_string, QString* error);

// The due-date report's code, compared without regard to Latin letter case.
bool is_due_report_code(const QString& template_code);

// The due rule of one record: booked on `booked` with `life_years` of use, the asset is due on
// booked + life_years calendar years; due on or before `as_of` gives its quantity, otherwise 0.
// A record without a booking date is never due.
qint64 due_flag(const QDate& booked, qint64 life_years, qint64 quantity, const QDate& as_of);

// Installs the per-record event that writes 到期标记 for the due-date report (nothing for any
// other code). `as_of` gives the chosen date when the records are fetched.
void install_due_flag_event(report::Report& report, const QString& template_code,
                            std::function<QDate()> as_of);
