#pragma once
// The asset export without its window: the query of the chosen conditions, the accumulated
// depreciation of every asset, and the export report ("gdzcdrlb") made ready to write.

#include <QDate>
#include <QHash>
#include <QString>

#include <memory>

namespace db {
class Connection;
}
namespace report {
class Report;
}

// The template the export writes through.
inline constexpr char kAssetExportTemplate[] = "gdzcdrlb";

// What the operator ticked and chose; a combo condition with an empty text adds nothing.
struct AssetExportConditions {
  bool by_registration = false;
  QDate registered_from, registered_to;
  bool by_department = false;
  QString department;  // a stored path: it and every department below it
  bool by_category = false;
  QString category;  // as 固定资产.资产类别 holds it
  bool by_booking = false;
  QDate booked_from, booked_to;
  bool by_source = false;
  QString source;
  bool by_state = false;
  QString state;
  bool any_ticked() const;
};

// The assets not disposed that meet the conditions; with a box ticked only assets with their
// custom-field row (the template may show custom fields).
QString build_asset_export_query(const AssetExportConditions& conditions);

// Asset number (lower case) -> sum of its 本月折旧, all assets in one grouped query.
using DepreciationSums = QHash<QString, double>;
bool load_depreciation_sums(db::Connection& connection, DepreciationSums* sums, QString* error);

// The combo forms of what 固定资产 stores: a category as its code and name (each trimmed) with
// one blank between, a top department as its name without blanks.
QString stored_category_text(const QString& code, const QString& name);
QString stored_department_text(const QString& name);

// Loads the template text into `report`, sets its first parameter to the organisation, its
// query and connection, and its per-record event, which fills 累计折旧 and 净值 (two decimals)
// from `sums`. False with *error when the template is missing, does not load or lacks a field
// the export fills.
bool prepare_asset_export(report::Report& report, const QString& template_text,
                          const QString& organisation, const QString& connection_text,
                          const QString& query, std::shared_ptr<const DepreciationSums> sums,
                          QString* error);
