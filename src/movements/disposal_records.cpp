#include "movements/disposal_records.h"

#include <memory>

#include "core/data_utilities.h"
#include "movements/loan_records.h"
#include "movements/movement_forms.h"
#include "movements/movement_sql.h"
#include "platform/db/connection.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

}  // namespace

QStringList disposal_kinds() {
  return {u8("出售"), u8("盘亏"), u8("报废"), u8("清理残值")};
}

bool dispose_asset_by_number(const QString& number, const QDate& date, const QString& kind,
                             QString* error) {
  const QString sql = QStringLiteral("update 固定资产 set 清理日期=") +
                      quote_sql_text(format_date_ymd(date)) + QStringLiteral(",清理方式=") +
                      quote_sql_text(kind) + QStringLiteral(",清理标志=yes  where 资产编号=") +
                      quote_sql_text(number);
  return movements::in_transaction(error,
                                   [&] { return movements::run(sql, error, true); });
}

bool dispose_assets_by_number(const QStringList& numbers, const QDate& date, const QString& kind,
                              QString* error) {
  db::Connection& c = movements::connection();
  // One statement prepared for all: a text of its own per asset would be translated again each.
  std::unique_ptr<db::Statement> update =
      c.prepare(QStringLiteral("update 固定资产 set 清理日期=?,清理方式=?,清理标志=1,使用情况=") +
                quote_sql_text(u8(kDisposedUsage)) + QStringLiteral("  where 资产编号=?"));
  if (!update) return movements::fail(error, c.lastError());
  update->bind(1, date);
  update->bind(2, kind);
  return movements::in_transaction(error, [&] {
    for (const QString& number : numbers) {
      update->bind(3, number);
      if (!update->execute())
        return movements::fail(error, u8("资产【") + number + u8("】：") + update->lastError());
      if (c.rowsAffected() == 0)
        return movements::fail(error, u8("资产【") + number + u8("】已经不存在。"));
    }
    return true;
  });
}

bool restore_disposed_asset_by_id(qint64 id, QString* error) {
  const QString key = QStringLiteral(" where ID=") + QString::number(id);
  return movements::in_transaction(error, [&] {
    return movements::run(QStringLiteral("update 固定资产 set 清理标志=no") + key, error,
                                    true) &&
           movements::run(
               QStringLiteral("update 固定资产 set 使用情况=") + quote_sql_text(u8(kNormalUsage)) +
                   key + QStringLiteral(" and 使用情况=") + quote_sql_text(u8(kDisposedUsage)),
               error);
  });
}

QString disposal_criteria_refusal(const DisposalCriteria& c) {
  if (!c.by_date && !c.by_name && !c.by_number) return u8("请选择并输入查询条件！");
  if (c.by_name && c.name.isEmpty()) return u8("请输入要查询资产的名称！");
  if (c.by_number && c.number.isEmpty()) return u8("请输入要查询资产的编号！");
  return QString();
}

QString disposal_query_sql(const DisposalCriteria& c) {
  QStringList conditions;
  if (c.by_date) conditions << movements::between_dates(u8("清理日期"), c.from, c.to);
  if (c.by_name) conditions << movements::containing_text(u8("资产名称"), c.name);
  if (c.by_number) conditions << movements::containing_text(u8("资产编号"), c.number);
  return QStringLiteral("select * from 固定资产 where ") +
         conditions.join(QStringLiteral(" and ")) + QStringLiteral("and 清理标志=yes");
}
