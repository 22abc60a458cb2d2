#pragma once
// The prints of 资产报表: each fills the print request with a template code, a query and the
// parameter line and opens the report manager. The query is the list shown now, the ticked
// assets (the current row when none is ticked), or the assets past their expected life.

#include <QString>
#include <QStringList>

class QWidget;

enum class AssetReportQuery { Shown, TickedFull, TickedPlain, Due };

struct AssetReportLauncher {
  const char* caption;  // the menu item
  const char* code;     // the template code, in upper case
  AssetReportQuery query;
  const char* parameter;  // "单位名称=" or "使用单位=", followed by the organisation
};

// The eleven items of 资产报表 that print the register.
const AssetReportLauncher* asset_report_launchers(int* count);

// ('A','B'): each number a quoted literal.
QString asset_number_list(const QStringList& numbers);
// The ticked assets with their custom-field columns / as stored.
QString ticked_full_sql(const QStringList& numbers);
QString ticked_plain_sql(const QStringList& numbers);
// The undisposed assets whose 出厂日期 plus 预计使用年限 years lies before today.
inline constexpr char kDueAssetsSql[] =
    "select * From [固定资产] where DateAdd('YYYY',[预计使用年限],[出厂日期])<Date() and "
    "[清理标志]=no";

// Gives the designer's preview of each launcher's template the data the launcher prints it with:
// the list shown now (the default list before one is shown) or the due assets, and its
// parameter line.
void register_asset_preview_sources();

// Runs one launcher: the request filled, the manager opened modally. With a ticked query and
// nothing collected it shows "没有行被选中!" and opens nothing.
void run_asset_report(const AssetReportLauncher& launcher, QWidget* parent = nullptr);

// The one undisposed asset with its custom-field row, as the card prints it.
QString one_asset_print_sql(const QString& asset_number);
// The card's prints: GDZCKP with "单位名称=" + the organisation, ZCTMBQ without a parameter.
void print_one_asset(const QString& asset_number, const QString& template_code,
                     bool with_parameter, QWidget* parent);
