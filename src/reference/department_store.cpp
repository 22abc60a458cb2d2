/*
 * Builds the SQL that carries a department's new name and path into the tables that store it, and
 * checks whether a path is still referenced. The check reads through the shared scratch recordset
 * and closes it after each successful open.
 */
#include "reference/department_store.h"
#include "reference/store_transaction.h"

#include <QStringList>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

namespace {

// Every column that holds a department path.
constexpr std::pair<const char*, const char*> kPathColumns[] = {
    {"固定资产", "使用部门"}, {"资产调拨", "调出部门"}, {"资产调拨", "调入部门"},
    {"资产借出", "借出部门"}, {"资产借出", "借用部门"}, {"员工", "部门名称"},
    {"进销主表", "领用部门"},
};

}  // namespace

bool rename_department(int department_id, const QString& new_name, bool rewrite_paths,
                       const QString& old_path, const QString& new_path, QString* error) {
  // The department's own row comes first in the list, and the path rewrites follow it.
  QStringList statements{QStringLiteral("update 部门 set 部门=") + quote_sql_text(new_name) +
                         QStringLiteral(" where ID=") + QString::number(department_id)};
  if (rewrite_paths) {
    for (const auto& [table, column] : kPathColumns) {
      const QString c = quote_sql_name(QString::fromUtf8(column));
      // Mid keeps the tail behind the old path. With old path A\B (3 characters) and new path A\X,
      // it starts at 4: A\B\C becomes A\X\C, and A\B itself becomes A\X.
      statements << QStringLiteral("update %1 set %2=%3 & Mid(%2,%4) where %5")
                        .arg(QString::fromUtf8(table), c, quote_sql_text(new_path),
                             QString::number(old_path.size() + 1), path_condition(c, old_path));
    }
  }
  return run_row_and_dependents(statements, QStringLiteral("该部门已不存在。"), error);
}

// A false result means "not used" only while *failed is also false, so test *failed first.
bool department_path_in_use(const QString& path, bool* failed) {
  *failed = false;
  db::Recordset* rs = database_handles().scratch_recordset;
  for (const auto& [table, column] : {std::pair{"员工", "部门名称"}, std::pair{"固定资产", "使用部门"}}) {
    if (!open_checked(*rs, QStringLiteral("select top 1 * from ") + QString::fromUtf8(table) +
                               QStringLiteral(" where ") + QString::fromUtf8(column) + u'=' +
                               quote_sql_text(path))) {
      *failed = true;
      return false;
    }
    const bool used = !rs->eof();
    rs->close();
    if (used) return true;
  }
  return false;
}
