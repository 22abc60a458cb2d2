/*
 * Prints the asset register by filling the shared print request with a query, a template code and
 * a parameter line and then opening the report manager. run_asset_report picks the query by the
 * launcher's kind, and print_one_asset does the same work for a single asset.
 * register_asset_preview_sources registers callbacks that give the report designer similar data
 * for each template code. The shown query comes from the state that load_main_asset_list writes,
 * so these prints follow the list's current filter.
 */
#include "register/asset_launchers.h"

#include <QSet>

#include <iterator>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "register/asset_commands.h"
#include "register/asset_list.h"
#include "reporting/preview_data.h"
#include "reporting/print_request.h"
#include "reporting/report_manager_window.h"

namespace {

// The order matters where a code occurs twice: GDZCKP and ZCTMBQ have their Shown entry first, and
// the preview takes that one.
const AssetReportLauncher kLaunchers[] = {
    {"固定资产档案表(不分类)", "GDZCLB", AssetReportQuery::Shown, "单位名称="},
    {"固定资产档案表(部门分类)", "GDZCBMFLB", AssetReportQuery::Shown, "单位名称="},
    {"固定资产分类存放统计表", "GDZCCFBB", AssetReportQuery::Shown, "单位名称="},
    {"固定资产到期档案表", "GDZCGQLB", AssetReportQuery::Due, "使用单位="},
    {"固定资产盘点模板[当前列表]", "GDZCPDB", AssetReportQuery::Shown, "单位名称="},
    {"固定资产部门卡片", "GDZCDCKP", AssetReportQuery::Shown, "单位名称="},
    {"固定资产档案卡", "GDZCKP", AssetReportQuery::Shown, "单位名称="},
    {"固定资产档案卡(选中行)", "GDZCKP", AssetReportQuery::TickedFull, "单位名称="},
    {"固定资产入库单", "GDZCRKD", AssetReportQuery::TickedPlain, "单位名称="},
    {"固定资产条码标签", "ZCTMBQ", AssetReportQuery::Shown, "单位名称="},
    {"固定资产条码标签(选中行)", "ZCTMBQ", AssetReportQuery::TickedFull, "单位名称="},
};

// The 26 columns of the asset and its custom-field row, as the list and the cards print them.
const char kAssetColumns[] =
    "select a.[登记日期], a.[登记人员], a.[资产类别], a.[资产名称], a.[规格型号], a.[生产厂家], "
    "a.[出厂日期], a.[资产数量], a.[资产单价], a.[资产总价], a.[使用部门], a.[存放地点], "
    "a.[使用人], a.[使用情况], a.[资产来源], a.[入帐日期], a.[预计使用年限], a.[净残值率], "
    "a.[清理日期], a.[清理方式], a.[清理标志], a.[计量单位], a.[备注], a.[审核], a.[审核日期], "
    "a.[审核人],b.* ";

}  // namespace

// The table is static, so the pointer stays valid for the whole run. `count` is written without a
// check and must not be null.
const AssetReportLauncher* asset_report_launchers(int* count) {
  *count = int(std::size(kLaunchers));
  return kLaunchers;
}

// The numbers A1 and A2 give ('A1','A2'). An empty list gives "()", which is no valid operand for
// "in", so callers pass at least one number.
QString asset_number_list(const QStringList& numbers) {
  QStringList quoted;
  quoted.reserve(numbers.size());
  for (const QString& n : numbers) quoted << quote_sql_text(n);
  return u'(' + quoted.join(u',') + u')';
}

// The inner join leaves out a ticked asset that has no row in 自定数据; ticked_plain_sql does not
// depend on that table.
QString ticked_full_sql(const QStringList& numbers) {
  return QString::fromUtf8(kAssetColumns) +
         QStringLiteral(" from 固定资产 as a  inner join 自定数据 as b on a.资产编号=b.资产编号 "
                        "where a.资产编号 in  ") +
         asset_number_list(numbers);
}

QString ticked_plain_sql(const QStringList& numbers) {
  return QStringLiteral("select * from 固定资产 where 资产编号 in ") + asset_number_list(numbers);
}

// "from" follows directly because kAssetColumns ends in a blank. The result is empty when the
// asset is disposed or has no row in 自定数据.
QString one_asset_print_sql(const QString& asset_number) {
  return QString::fromUtf8(kAssetColumns) +
         QStringLiteral("from 固定资产 as a, 自定数据 as b where a.资产编号=b.资产编号 and "
                        "a.清理标志=no and   a.资产编号=") +
         quote_sql_text(asset_number);
}

void run_asset_report(const AssetReportLauncher& launcher, QWidget* parent) {
  QString sql;
  switch (launcher.query) {
    case AssetReportQuery::Shown:
      // Empty until a list has been loaded; unlike the preview, this branch does not fall back to
      // the default query.
      sql = asset_list_state().shown_list_sql;
      break;
    case AssetReportQuery::Due:
      sql = QString::fromUtf8(kDueAssetsSql);
      break;
    case AssetReportQuery::TickedFull:
    case AssetReportQuery::TickedPlain: {
      QStringList numbers;
      bool any_audited = false;
      // The flag is needed only for the call: audited assets are printed like the others.
      if (!collect_ticked_asset_numbers(numbers, any_audited)) {
        show_information(QStringLiteral("没有行被选中!"));
        return;
      }
      sql = launcher.query == AssetReportQuery::TickedFull ? ticked_full_sql(numbers)
                                                           : ticked_plain_sql(numbers);
      break;
    }
  }
  // The request is shared, so all three values are set before the manager opens.
  PrintRequest& request = print_request();
  request.query_sql = sql;
  request.template_code = QString::fromUtf8(launcher.code);
  request.parameter_text = QString::fromUtf8(launcher.parameter) + app_context().organisation_name;
  open_report_manager(parent);
}

void register_asset_preview_sources() {
  QSet<QString> done;
  for (const AssetReportLauncher& launcher : kLaunchers) {
    const QString code = QString::fromUtf8(launcher.code);
    // A code printed by several launchers previews as its first one (the shown list).
    if (done.contains(code)) continue;
    done.insert(code);
    const AssetReportQuery query = launcher.query;
    const char* parameter = launcher.parameter;
    // The callback runs later and reads the list's query and the organisation at that moment. It
    // copies the query kind and a pointer to a string literal, both of which stay valid.
    set_template_preview_source(code, [query, parameter] {
      TemplatePreviewData data;
      if (query == AssetReportQuery::Due) {
        data.query_sql = QString::fromUtf8(kDueAssetsSql);
      } else {
        data.query_sql = asset_list_state().shown_list_sql;
        // No list has been loaded yet, so the default query stands in.
        if (data.query_sql.isEmpty()) data.query_sql = QString::fromUtf8(kDefaultAssetListSql);
      }
      data.parameter_text = QString::fromUtf8(parameter) + app_context().organisation_name;
      return data;
    });
  }
}

// The caller chooses the template; the query is the same for the card and the label.
void print_one_asset(const QString& asset_number, const QString& template_code,
                     bool with_parameter, QWidget* parent) {
  PrintRequest& request = print_request();
  request.query_sql = one_asset_print_sql(asset_number);
  request.template_code = template_code;
  if (with_parameter)
    request.parameter_text = QStringLiteral("单位名称=") + app_context().organisation_name;
  open_report_manager(parent);
}
