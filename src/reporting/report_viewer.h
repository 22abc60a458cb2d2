#pragma once
// What the report viewer does to its report without a widget: the data binding of a request,
// the report's parameters and records, the connection of the report and its sub-reports, and
// the due rule of the due-date report, the photo of the asset card.

#include <QDate>
#include <QHash>
#include <QString>

#include <functional>

namespace db {
class Connection;
}
namespace report {
class Report;
}
struct ReportViewerRequest;

// The report's own connection text (the viewer's data by SQL).
void set_report_connection(report::Report& report, const QString& connection_text);
// Points every sub-report and each sub-report's record set at the connection text.
void bind_subreports_to_database(report::Report& report, const QString& connection_text);

// Lines "name=value" joined by CR LF: sets each parameter the template has; a line that does
// not split into exactly a name and a value, or names no parameter, is skipped.
void apply_report_parameters(report::Report& report, const QString& parameter_text);

// Appends the request's records to the detail grid's record set, prepared for records supplied
// by the program: the structured ones when the request has them, else one record per line of
// the records text (pairs "field=value" joined by "&"; a pair that does not split into exactly
// two pieces, or names no field, is skipped, and the line still gives a record).
void fill_report_records(report::Report& report, const ReportViewerRequest& request);

// Loads the request's template into the report and binds its data: the SQL and connection, or
// the program-supplied records. The parameters are set in both cases. False with *error when
// the template text does not load.
bool bind_viewer_request(report::Report& report, const ReportViewerRequest& request,
                         const QString& connection_string, QString* error);

// The due-date report's code, compared without regard to Latin letter case.
bool is_due_report_code(const QString& template_code);

// The due rule of one record: booked on `booked` with `life_years` of use, the asset is due on
// booked + life_years calendar years; due on or before `as_of` gives its quantity, otherwise 0.
// A record without a booking date is never due.
qint64 due_flag(const QDate& booked, qint64 life_years, qint64 quantity, const QDate& as_of);

// The per-record event of the due-date report: writes the current record's 到期标记 from its
// 入帐日期, 预计使用年限 and 资产数量 against the chosen date. Nothing for any other code.
void apply_due_flag(report::Report& report, const QString& template_code, const QDate& as_of);

// The asset card's code (GDZCKP), compared without regard to Latin letter case.
bool is_card_report_code(const QString& template_code);

// The first photo file (图片文件 in ID order) of each asset number, keyed by the number case
// folded; names that would lead outside 资产照片/ are left out. Empty without 图片文件.
using AssetPhotoFiles = QHash<QString, QString>;
AssetPhotoFiles first_asset_photo_files(db::Connection* connection);

// The per-record event of the asset card: its 照片 becomes "资产照片/" + the record's first
// photo file, or null when the asset has none.
void apply_photo_path(report::Report& report, const AssetPhotoFiles& photos);

// Binds the report's per-record event: apply_photo_path for the asset card, over the photos
// looked up once now; apply_due_flag for the due-date report with the date `as_of` gives when
// each record is fetched; none for any other code.
void bind_viewer_report_events(report::Report& report, const QString& template_code,
                               std::function<QDate()> as_of);
