/*
 * Marks assets as disposed, takes the mark off again, and builds the SQL that searches the
 * disposed ones. The writing functions run inside movements::in_transaction and report failure by
 * returning false with a text in error, so a failed step undoes those before it. The query side
 * only makes text: disposal_criteria_refusal() must have passed before disposal_query_sql() is
 * called.
 */
#include "movements/disposal_records.h"

#include <QSet>

#include <memory>

#include "core/data_utilities.h"
#include "movements/loan_records.h"
#include "movements/movement_forms.h"
#include "movements/movement_sql.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// Why a block changed fewer rows than it has numbers: the first number no row has.
QString missing_asset(const QStringList& numbers) {
  db::Recordset rs(&movements::connection());
  for (const QString& n : numbers) {
    if (!rs.open(QStringLiteral("select count(*) from 固定资产 where 资产编号=") + quote_sql_text(n)))
      return rs.lastError();
    const bool there = !rs.eof() && rs.dbl(0) > 0;
    rs.close();
    if (!there) return u8("资产【") + n + u8("】已经不存在。");
  }
  // Reached when every number has a row after all, so the shortfall has another cause.
  return u8("没有找到要更新的记录。");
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
  // The true asks run to treat an update that changes no row as a failure.
  return movements::in_transaction(error,
                                   [&] { return movements::run(sql, error, true); });
}

bool dispose_assets_by_number(const QStringList& numbers, const QDate& date, const QString& kind,
                              QString* error) {
  db::Connection& c = movements::connection();
  // Duplicates must go, because the rows changed are compared with the numbers bound: A1, A1, A2
  // would bind three but change two rows and fail the whole batch.
  QStringList distinct;
  QSet<QString> seen;
  for (const QString& n : numbers)
    if (!seen.contains(n)) {
      seen.insert(n);
      distinct << n;
    }
  const QString head = QStringLiteral("update 固定资产 set 清理日期=") +
                       quote_sql_text(format_date_ymd(date)) + QStringLiteral(",清理方式=") +
                       quote_sql_text(kind) + QStringLiteral(",清理标志=1,使用情况=") +
                       quote_sql_text(u8(kDisposedUsage)) + QStringLiteral("  where 资产编号 in (");
  // The numbers go in bound, a block of them a statement: one statement a number would cost
  // more than the writing itself.
  constexpr int kBlock = 500;
  // full serves the blocks of 500 and last the one shorter block at the end. For 1200 numbers the
  // blocks are 500, 500 and 200, so two statements are prepared and full runs twice.
  std::unique_ptr<db::Statement> full, last;
  auto statement = [&](qsizetype marks) -> db::Statement* {
    std::unique_ptr<db::Statement>& st = marks == kBlock ? full : last;
    if (!st) {
      QStringList qs(marks, QStringLiteral("?"));
      st = c.prepare(head + qs.join(u',') + u')');
    }
    return st.get();
  };
  return movements::in_transaction(error, [&] {
    // An empty list skips the loop and succeeds.
    for (qsizetype from = 0; from < distinct.size(); from += kBlock) {
      const QStringList block = distinct.mid(from, kBlock);
      db::Statement* update = statement(block.size());
      if (!update) return movements::fail(error, c.lastError());
      // Bind positions count from 1, list indexes from 0.
      for (int i = 0; i < block.size(); ++i) update->bind(i + 1, block[i]);
      if (!update->execute()) return movements::fail(error, update->lastError());
      if (c.rowsAffected() < block.size()) return movements::fail(error, missing_asset(block));
    }
    return true;
  });
}

bool restore_disposed_asset_by_id(qint64 id, QString* error) {
  const QString key = QStringLiteral(" where ID=") + QString::number(id);
  return movements::in_transaction(error, [&] {
    // The mark must come off a row for the second update to run at all. That one changes only a
    // 使用情况 of 已清理 and may match nothing, so it runs without the demand for a changed row.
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
  // At least one criterion must be ticked: with none, the where clause would start with "and".
  QStringList conditions;
  if (c.by_date) conditions << movements::between_dates(u8("清理日期"), c.from, c.to);
  if (c.by_name) conditions << movements::containing_text(u8("资产名称"), c.name);
  if (c.by_number) conditions << movements::containing_text(u8("资产编号"), c.number);
  return QStringLiteral("select * from 固定资产 where ") +
         conditions.join(QStringLiteral(" and ")) + QStringLiteral("and 清理标志=yes");
}
