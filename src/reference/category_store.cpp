/*
 * Reads single rows of 资产类别, vets the code typed for a new one and builds the statements that
 * rename or delete a category. Both readers share one helper and differ only in the condition they
 * give it. Both writers derive the old reference text from the row passed in, then hand their
 * statements to run_row_and_dependents with the same text for a vanished row.
 */
#include "reference/category_store.h"
#include "reference/store_transaction.h"

#include <QStringList>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/gbk.h"

namespace {

std::optional<CategoryRow> read_row(const QString& condition) {
  db::Recordset rs(database_handles().connection);
  if (!open_checked(rs, QStringLiteral("select ID,类别编码,类别名称,类别说明,上级编码 from 资产类别 "
                                       "where ") + condition))
    return std::nullopt;
  if (rs.eof()) return std::nullopt;
  CategoryRow row;
  row.id = int(rs.integer(0));
  row.code = rs.text(1).trimmed();
  row.name = rs.text(2).trimmed();
  row.prefix = rs.text(3).trimmed();
  row.parent_code = rs.text(4).trimmed();
  rs.close();
  return row;
}

const QString kCategoryGone = QStringLiteral("该类别已不存在。");

}  // namespace

std::optional<CategoryRow> read_category_row(int id) {
  return read_row(QStringLiteral("ID=") + QString::number(id));
}

std::optional<CategoryRow> read_category_row_by_code(const QString& code) {
  if (code.isEmpty()) return std::nullopt;
  return read_row(QStringLiteral("类别编码=") + quote_sql_text(code));
}

QString check_new_category_code(const QString& code, const QString& parent_code) {
  if (code.isEmpty()) return QStringLiteral("资产编码长度不等于0！");
  if (!code.startsWith(parent_code))
    return QStringLiteral("下级编码前缀必须包括上级编码[") + parent_code + QStringLiteral("]！");
  // The prefix test has passed, so an equal length would mean the parent's own code: below 01,
  // 0101 passes (4 > 2) and 01 is refused. An empty parent code lets any non-empty code through.
  if (text::qstring_to_gbk(code).size() <= text::qstring_to_gbk(parent_code).size())
    return QStringLiteral("编码长度必须大于上级编码的长度！");
  return QString();
}

bool rename_category(const CategoryRow& row, const QString& new_name, const QString& new_prefix,
                     QString* error) {
  // Dependents hold the text, not the ID, so they are found by the old one: a new name turns "01
  // 电脑" into "01 笔记本". The code stays as it is.
  const QString old_text = quote_sql_text(row.reference_text());
  const QString new_text = quote_sql_text(row.code + u' ' + new_name);
  return run_row_and_dependents(
      {QStringLiteral("update 资产类别 set 类别名称=") + quote_sql_text(new_name) +
           QStringLiteral(",类别说明=") + quote_sql_text(new_prefix) + QStringLiteral(" where ID=") +
           QString::number(row.id),
       QStringLiteral("update 固定资产 set 资产类别=") + new_text + QStringLiteral(" where 资产类别=") +
           old_text,
       QStringLiteral("update 类别配置 set lbcode=") + new_text + QStringLiteral(" where lbcode=") +
           old_text},
      kCategoryGone, error);
}

bool delete_category_rows(const CategoryRow& row, QString* error) {
  const QString text = quote_sql_text(row.reference_text());
  // Values go before items: the subselect finds them through 类别配置 rows that the last statement
  // removes.
  return run_row_and_dependents(
      {QStringLiteral("delete from 资产类别 where ID=") + QString::number(row.id),
       QStringLiteral("delete from 资产配置 where pzid in (select ID from 类别配置 where lbcode=") +
           text + u')',
       QStringLiteral("delete from 类别配置 where lbcode=") + text},
      kCategoryGone, error);
}
