/*
 * Builds and runs the SQL on table 用户 for adding, deleting, changing a password and the rights
 * grid, finding rows by 姓名 as a quoted literal. The delete and the updates go through
 * change_one_row, which also counts a statement that touched no row as a failure. Reasons go back
 * through the error pointer beside the returned result. load_user_rights and save_user_rights form
 * a pair: both index UserRights::granted in the order of kRightsColumns, so rows from one can be
 * handed to the other.
 */
#include "core/user_accounts.h"

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/password_digest.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/gbk.h"

// Grid order, as the rights query names them.
const std::array<RightsColumn, kRightsCount> kRightsColumns = {{
    {"数据管理", "数据管理"},
    {"统计分析", "统计"},
    {"报表设计", "报表设计"},
    {"资产管理", "资产管理"},
    {"资产审核", "资产审核"},
    {"用户管理", "用户管理"},
    {"系统参数", "系统参数"},
    {"基础数据", "基础数据"},
}};

namespace {

// The rights in the order of 用户's columns, as the login reads them: positions 3 to 9, then
// 资产审核.
constexpr int kTableOrder[kRightsCount] = {0, 1, 2, 3, 5, 6, 7, 4};

// Returns false so that a caller can record the reason and leave in one statement; a null `error`
// drops the text.
bool fail(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

// The leading blank lets the condition be appended directly to a table name or to the last value
// of an update.
QString name_condition(const QString& name) {
  return QStringLiteral(" where 姓名=") + quote_sql_text(name);
}

// One statement that must change exactly the row of `name`.
bool change_one_row(db::Connection& connection, const QString& sql, const QString& name,
                    QString* error) {
  if (!connection.execute(sql)) return fail(error, connection.lastError());
  // A statement that matched nothing still ran without a database error, so the reason has to be
  // worded here.
  if (connection.rowsAffected() == 0)
    return fail(error, QStringLiteral("没有名为“%1”的用户。").arg(name));
  return true;
}

// A failed query also answers false, so add_user_account then reports Failed and not a duplicate.
bool user_exists(db::Connection& connection, const QString& name) {
  db::Recordset rs(&connection);
  return rs.open(QStringLiteral("select 姓名 from 用户") + name_condition(name)) && !rs.eof();
}

}  // namespace

// Blanks inside the text and tabs stay: "  a b " gives first = 2 and last = 5, so "a b". A text of
// blanks only ends with first == last and becomes empty.
QString trim_blanks(const QString& s) {
  qsizetype first = 0;
  qsizetype last = s.size();
  while (first < last && s[first] == u' ') ++first;
  while (last > first && s[last - 1] == u' ') --last;
  return s.mid(first, last - first);
}

bool fits_gbk(const QString& s) {
  bool lossless = true;
  text::qstring_to_gbk(s, &lossless);
  return lossless;
}

AddUserResult add_user_account(db::Connection& connection, const QString& name,
                               const QString& password, QString* error) {
  const QString user = trim_blanks(name);
  if (connection.execute(QStringLiteral("insert into 用户 (姓名,密码) values (") +
                         quote_sql_text(user) + u',' +
                         quote_sql_text(password_digest(trim_blanks(password))) + u')'))
    return AddUserResult::Added;
  // The reason of the insert is kept before user_exists runs its own query on the same connection.
  fail(error, connection.lastError());
  return user_exists(connection, user) ? AddUserResult::DuplicateName : AddUserResult::Failed;
}

bool delete_user_account(db::Connection& connection, const QString& name, QString* error) {
  return change_one_row(connection, QStringLiteral("delete from 用户") + name_condition(name), name,
                        error);
}

bool set_user_password_digest(db::Connection& connection, const QString& name,
                              const QString& digest, QString* error) {
  return change_one_row(
      connection,
      QStringLiteral("update 用户 set 密码=") + quote_sql_text(digest) + name_condition(name), name,
      error);
}

bool load_user_rights(db::Connection& connection, std::vector<UserRights>* users, QString* error) {
  // Cleared before the query, so a failed load leaves an empty list and no earlier rows.
  users->clear();
  db::Recordset rs(&connection);
  if (!rs.open(QStringLiteral("select 姓名,数据管理,统计 as 统计分析,报表设计,资产管理,资产审核,"
                              "用户管理,系统参数,基础数据 from 用户 where 姓名<>") +
               quote_sql_text(QString::fromUtf8(kAdministratorName))))
    return fail(error, rs.lastError());
  for (; !rs.eof(); rs.moveNext()) {
    UserRights user;
    user.name = rs.text(0);
    // Field 0 is the name, so right i sits in field i + 1; the select list must keep the order of
    // kRightsColumns.
    for (int i = 0; i < kRightsCount; ++i) user.granted[i] = rs.yesNo(i + 1);
    users->push_back(user);
  }
  return true;
}

bool save_user_rights(db::Connection& connection, const std::vector<UserRights>& users,
                      QString* error) {
  if (!connection.beginTrans()) return fail(error, connection.lastError());
  bool ok = true;
  for (const UserRights& user : users) {
    QString sql = QStringLiteral("update 用户 set ");
    for (int k = 0; k < kRightsCount; ++k) {
      // Only the order of the assignments changes: column and value use the same i, so k = 4
      // writes 用户管理 from granted[5] and k = 7 writes 资产审核 from granted[4].
      const int i = kTableOrder[k];
      sql += (k ? QStringLiteral(",") : QString()) + QString::fromUtf8(kRightsColumns[i].column) +
             (user.granted[i] ? QStringLiteral("=yes") : QStringLiteral("=no"));
    }
    ok = change_one_row(connection, sql + name_condition(user.name), user.name, error);
    if (!ok) break;
  }
  if (ok && !connection.commitTrans()) ok = fail(error, connection.lastError());
  // Reached after a failed row or a failed commit; the rollback is sent only while the transaction
  // is still open.
  if (!ok && connection.inTransaction()) connection.rollbackTrans();
  return ok;
}
