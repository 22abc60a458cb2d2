/*
 * Checks, writes, deletes and selects repair records, building the SQL as text. Typed strings pass
 * through quote_sql_text, and both writes go through movements::run with needs_row set, so a
 * statement that changes no row counts as a failure. The query side turns ticked criteria into
 * conditions and joins them onto the base select.
 */
#include "movements/repair_records.h"

#include <optional>

#include "core/data_utilities.h"
#include "movements/movement_forms.h"
#include "movements/movement_sql.h"
#include "platform/text/values.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

}  // namespace

QString repair_fee_refusal(const QString& fee_text) {
  if (fee_text.isEmpty()) return u8("维修费用不能为空,请重新输入!");
  if (!text::parse_number(fee_text)) return u8("维修费用必须是数字,请重新输入!");
  return QString();
}

bool write_repair(const RepairEntry& e, QString* error) {
  const std::optional<double> fee = text::parse_number(e.fee_text);
  // Parses again on its own, so a caller that skipped the check gets the same refusal text and no
  // statement is run.
  if (!fee) return movements::fail(error, repair_fee_refusal(e.fee_text));
  const QString sql =
      QStringLiteral(
          "insert into 资产维修 (资产编号,资产名称,修理日期,修理原因,修理状况,修理费用,"
          "备注) values (") +
      QStringList{quote_sql_text(e.asset_number),
                  quote_sql_text(e.asset_name),
                  quote_sql_text(format_date_ymd(e.date)),
                  quote_sql_text(e.reason),
                  quote_sql_text(e.state),
                  text::number_text(*fee),
                  quote_sql_text(e.remark)}
          .join(u',') +
      QStringLiteral(")");
  return movements::run(sql, error, true);
}

bool delete_repair(int repair_id, QString* error) {
  return movements::run(
      QStringLiteral("delete from 资产维修 where ID=") + QString::number(repair_id), error, true);
}

QStringList repair_conditions(const RepairCriteria& c) {
  using movements::containing_text;
  QStringList out;
  if (c.by_date) out << movements::between_dates(u8("修理日期"), c.from, c.to);
  if (c.by_name && !c.name.isEmpty()) out << containing_text(u8("资产名称"), c.name);
  if (c.by_number && !c.number.isEmpty()) out << containing_text(u8("资产编号"), c.number);
  return out;
}

QString repair_query_sql(const QStringList& conditions) {
  if (conditions.isEmpty()) return u8(kRepairListSql);
  // Two conditions A and B give "select * from 资产维修 where A and B".
  return u8(kRepairListSql) + QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
}
