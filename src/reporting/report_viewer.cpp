/*
 * Binds a viewer request to a report and chooses what happens as each record is fetched.
 * bind_viewer_request loads the template, then feeds it either the supplied records or the SQL,
 * with the parameters applied both ways. bind_viewer_report_events picks a handler by template
 * code: the photo path, the due flag or none. The handlers work on the report's current field
 * values, so they belong in its fetch event and not in a pass over the data beforehand.
 */
#include "reporting/report_viewer.h"

#include <QHash>

#include <algorithm>
#include <memory>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "reporting/print_request.h"

void set_report_connection(report::Report& report, const QString& connection_text) {
  report.connection_text = connection_text;
}

void bind_subreports_to_database(report::Report& report, const QString& connection_text) {
  for (report::Report* sub : report.subReports()) {
    sub->connection_text = connection_text;
    // The record set is touched only where a grid exists, the same condition bind_viewer_request
    // applies to the main report.
    if (sub->grid()) sub->recordSet()->connection_text = connection_text;
  }
}

void apply_report_parameters(report::Report& report, const QString& parameter_text) {
  report.applyParameterText(parameter_text);
}

void fill_report_records(report::Report& report, const ReportViewerRequest& request) {
  // Has to come before the appends, as it readies the record set for records supplied by the
  // program.
  report.prepareRecordset();
  report::RecordSet* rs = report.recordSet();
  if (!request.records.empty())
    rs->appendRecords(request.records);
  else
    rs->appendRecordsText(request.records_text);
}

// Loading comes first because the sub-reports, parameters and grid used afterwards are those of
// the loaded template. With supplied records the connection texts are left alone. With SQL, the
// report and its sub-reports get `connection_string`, while the main record set gets the request's
// own connection text.
bool bind_viewer_request(report::Report& report, const ReportViewerRequest& request,
                         const QString& connection_string, QString* error) {
  if (!report.loadFromText(request.template_text, error)) return false;
  const bool by_records = !request.records.empty() || !request.records_text.isEmpty();
  if (!by_records) {
    set_report_connection(report, connection_string);
    bind_subreports_to_database(report, connection_string);
  }
  apply_report_parameters(report, request.parameter_text);
  // A template without a grid has no detail records to bind; it counts as a success once its
  // parameters are set.
  if (!report.grid()) return true;
  if (by_records) {
    fill_report_records(report, request);
  } else {
    // Also an empty query: a request with parameters only shows them.
    report.recordSet()->connection_text = request.connection_text;
    report.recordSet()->query_sql = request.query_sql;
  }
  return true;
}

bool is_due_report_code(const QString& template_code) {
  return template_code.toUpper() == QStringLiteral("GDZCDQ");
}

// Booked 2020-02-29 with a life of 1 year and quantity 3: addYears falls back to 2021-02-28, so an
// `as_of` of 2021-02-28 gives 3 and 2021-02-27 gives 0. An invalid `as_of` gives 0 as well.
qint64 due_flag(const QDate& booked, qint64 life_years, qint64 quantity, const QDate& as_of) {
  if (!booked.isValid() || !as_of.isValid()) return 0;
  // Clamped before the cast, since a large 64-bit life would not fit an int. 20000 years either
  // way already carries a date between the years 100 and 9999 past the range used below, so the
  // limit does not alter the result for such dates.
  const QDate due = booked.addYears(int(std::clamp<qint64>(life_years, -20000, 20000)));
  // Whole days in the platform's date range compare as their clamped date values do, without a
  // local-time conversion per record.
  const QDate first(100, 1, 1), last(9999, 12, 31);
  return std::clamp(due, first, last) <= std::clamp(as_of, first, last) ? quantity : 0;
}

// Does nothing when the template lacks the flag field. Other missing fields fall back: no booking
// date or no quantity gives 0, and no life counts as 0 years, due on the booking date itself.
void apply_due_flag(report::Report& report, const QString& template_code, const QDate& as_of) {
  if (!is_due_report_code(template_code)) return;
  report::Field* flag = report.field(QStringLiteral("到期标记"));
  if (!flag) return;
  const report::Field* booked = report.field(QStringLiteral("入帐日期"));
  const report::Field* life = report.field(QStringLiteral("预计使用年限"));
  const report::Field* quantity = report.field(QStringLiteral("资产数量"));
  bool ok = false;
  const QDateTime when = booked ? booked->date(&ok) : QDateTime();
  // `ok` can be true only when `booked` exists, so the null test on the pointer is already done
  // when isNull() is called.
  const QDate day = ok && !booked->isNull() ? when.date() : QDate();
  flag->setInteger(due_flag(day, life ? life->integer() : 0, quantity ? quantity->integer() : 0,
                            as_of));
}

bool is_card_report_code(const QString& template_code) {
  return template_code.toUpper() == QStringLiteral("GDZCKP");
}

AssetPhotoFiles first_asset_photo_files(db::Connection* connection) {
  AssetPhotoFiles out;
  if (!connection) return out;
  db::Recordset rs(connection);
  // An older file without 图片文件 has no photos to show.
  if (!rs.open(QStringLiteral("select 资产编号, 文件名 from 图片文件 order by ID"))) return out;
  for (; !rs.eof(); rs.moveNext()) {
    const QString name = rs.text(1).trimmed();
    // A stored name is a file of 资产照片/ itself; one that leads elsewhere is not shown.
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') ||
        name.contains(u'\\') || name.contains(u':'))
      continue;
    const QString key = rs.text(0).toCaseFolded();
    // The first usable name in ID order wins: rows A1/x.jpg and a1/y.jpg share the key "a1" and
    // keep x.jpg. A name skipped above does not take the key, so a later file of the same asset
    // can still be used.
    if (!out.contains(key)) out.insert(key, name);
  }
  return out;
}

void apply_photo_path(report::Report& report, const AssetPhotoFiles& photos) {
  report::Field* photo = report.field(QStringLiteral("照片"));
  if (!photo) return;
  const report::Field* number = report.field(QStringLiteral("资产编号"));
  // Asset numbers compare as the database compares them, regardless of letter case.
  const auto it = number ? photos.constFind(number->text().toCaseFolded()) : photos.constEnd();
  // Also reached when the template has no asset number field. The photo field is written on both
  // paths, so it never keeps an earlier value.
  if (it == photos.constEnd())
    photo->setNull();
  else
    photo->setText(QStringLiteral("资产照片/") + *it);
}

void bind_viewer_report_events(report::Report& report, const QString& template_code,
                               std::function<QDate()> as_of) {
  report::Report* r = &report;
  if (is_card_report_code(template_code)) {
    // One lookup of every photo, not one per record.
    auto photos = std::make_shared<const AssetPhotoFiles>(
        first_asset_photo_files(database_handles().connection));
    // The handler shares ownership of the lookup, which thus outlives this function. Photos stored
    // after this point appear only when the events are bound again. The report is held by plain
    // pointer, so it must not be moved or destroyed while the handler can still run.
    report.events.fetch_record = [r, photos] { apply_photo_path(*r, *photos); };
    return;
  }
  // Other reports fetch their records without a per-record call.
  if (!is_due_report_code(template_code)) {
    // Clears a handler left from an earlier binding of the same report object under another code.
    report.events.fetch_record = nullptr;
    return;
  }
  // `as_of` is called for each record, so a newly chosen date takes effect at the next fetch
  // without binding again. An empty function gives an invalid date, and due_flag then returns 0.
  report.events.fetch_record = [r, template_code, as_of] {
    apply_due_flag(*r, template_code, as_of ? as_of() : QDate());
  };
}
