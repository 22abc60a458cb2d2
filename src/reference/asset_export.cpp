/*
 * Builds the asset query from the chosen conditions, sums depreciation per asset, and ties both to
 * a loaded report template. The sums from load_depreciation_sums go into prepare_asset_export,
 * whose per-record event looks up each asset while the report is written. Both sides lower-case
 * the asset number, so the two must go on folding it alike or lookups miss.
 */
#include "reference/asset_export.h"

#include <QStringList>

#include "core/data_utilities.h"
#include "platform/db/forward_query.h"
#include "platform/db/money.h"
#include "platform/report/report.h"

namespace {

QString between(const char* column, const QDate& from, const QDate& to) {
  return QString::fromUtf8(column) + QStringLiteral(" between #") + format_date_ymd(from) +
         QStringLiteral("# and #") + format_date_ymd(to) + u'#';
}

void add_equal(QStringList* conditions, bool ticked, const char* column, const QString& value) {
  if (ticked && !value.isEmpty())
    conditions->append(QString::fromUtf8(column) + u'=' + quote_sql_text(value));
}

// Half away from zero on the decimal value, as money rounds.
double two_decimals(double value) {
  // Rounds in integer units, 100 to the cent, so that binary fractions do not decide a tie: 12.345
  // is 123450 units, plus 50 and divided by 100 gives 1235 cents, so 12.35. Integer division cuts
  // toward zero, which is why a negative value takes minus 50 instead.
  qint64 units = 0;
  if (!db::money_units(value, &units)) return value;
  const qint64 cents = units >= 0 ? (units + 50) / 100 : (units - 50) / 100;
  return db::money_value(cents * 100);
}

}  // namespace

bool AssetExportConditions::any_ticked() const {
  return by_registration || by_department || by_category || by_booking || by_source || by_state;
}

QString build_asset_export_query(const AssetExportConditions& c) {
  // A box ticked over an empty text still counts as ticked, so it selects the joined query below
  // although it adds no condition of its own.
  if (!c.any_ticked()) return QStringLiteral("select * from 固定资产 where 清理标志=no");
  QStringList conditions{QStringLiteral("a.清理标志=no")};
  if (c.by_registration) conditions << between("a.登记日期", c.registered_from, c.registered_to);
  if (c.by_department && !c.department.isEmpty())
    conditions << path_condition(QStringLiteral("a.使用部门"), c.department);
  add_equal(&conditions, c.by_category, "a.资产类别", c.category);
  if (c.by_booking) conditions << between("a.入帐日期", c.booked_from, c.booked_to);
  add_equal(&conditions, c.by_source, "a.资产来源", c.source);
  add_equal(&conditions, c.by_state, "a.使用情况", c.state);
  return QStringLiteral(
             "select * from 固定资产 as a  inner join 自定数据 as b on a.资产编号=b.资产编号 "
             "where ") +
         conditions.join(QStringLiteral(" and "));
}

bool load_depreciation_sums(db::Connection& connection, DepreciationSums* sums, QString* error) {
  sums->clear();
  db::ForwardQuery q(&connection);
  if (!q.open(QStringLiteral("select 资产编号, sum(本月折旧) from 折旧 group by 资产编号"))) {
    if (error) *error = q.lastError();
    return false;
  }
  while (q.next()) (*sums)[q.text(0).toLower()] += q.dbl(1);
  // The loop above ends on a failure as well as after the last row, and the error text tells the
  // two apart. On false the map may hold only part of the sums.
  if (!q.lastError().isEmpty()) {
    if (error) *error = q.lastError();
    return false;
  }
  return true;
}

QString stored_category_text(const QString& code, const QString& name) {
  return code.trimmed() + u' ' + name.trimmed();
}

QString stored_department_text(const QString& name) {
  return QString(name).remove(u' ');
}

bool prepare_asset_export(report::Report& report, const QString& template_text,
                          const QString& organisation, const QString& connection_text,
                          const QString& query, std::shared_ptr<const DepreciationSums> sums,
                          QString* error) {
  const QString code = QString::fromUtf8(kAssetExportTemplate);
  if (template_text.isEmpty()) {
    *error = QStringLiteral("没有找到导出报表模板“%1”").arg(code);
    return false;
  }
  QString why;
  if (!report.loadFromText(template_text, &why)) {
    *error = QStringLiteral("导出报表模板“%1”无法读取：%2").arg(code, why);
    return false;
  }
  // Must come before the event is set, because the event uses these four field pointers without
  // testing them.
  for (const char* name : {"资产编号", "资产总价", "累计折旧", "净值"}) {
    if (!report.field(QString::fromUtf8(name))) {
      *error = QStringLiteral("导出报表模板“%1”缺少字段“%2”").arg(code, QString::fromUtf8(name));
      return false;
    }
  }
  if (report::Parameter* first = report.parameterAt(0)) first->setText(organisation);
  report.connection_text = connection_text;
  report::RecordSet* rs = report.recordSet();
  rs->connection_text = connection_text;
  rs->query_sql = query;
  report::Field* number = report.field(QStringLiteral("资产编号"));
  report::Field* total = report.field(QStringLiteral("资产总价"));
  report::Field* depreciation = report.field(QStringLiteral("累计折旧"));
  report::Field* net = report.field(QStringLiteral("净值"));
  // Captured by value: the shared pointer keeps the sums alive for as long as the event is set,
  // and the field pointers refer to the template just loaded.
  report.events.fetch_record = [=] {
    // An asset without depreciation rows counts as 0, so its net value is its whole price.
    const double sum = sums ? sums->value(number->text().toLower(), 0.0) : 0.0;
    depreciation->setDbl(two_decimals(sum));
    // Subtracts the unrounded sum and rounds once: 100 less 33.333 is 66.667, written as 66.67.
    net->setDbl(two_decimals(total->dbl() - sum));
  };
  return true;
}
