/*
 * Keeps the custom field definitions in 自定项目 in step with the columns of 自定数据 that hold their
 * values. Storing and dropping a field first check what goes into the DDL, then hand a pair of
 * statements, row first and column second, to in_one_transaction. Callers get false and a reason
 * when either half fails, and `error` may be null throughout.
 */
#include "register/custom_fields.h"

#include "core/data_utilities.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

namespace {

bool fail(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

// Runs the statements in one transaction; the first failure rolls all back. The first
// statement must change a row: a definition deleted meanwhile is no success.
bool in_one_transaction(db::Connection& connection, const QStringList& statements,
                        QString* error) {
  if (!connection.beginTrans()) return fail(error, connection.lastError());
  for (const QString& sql : statements) {
    const bool ok = connection.execute(sql);
    // Just the first statement is held to its row count, since the second is DDL and changes no
    // rows as such. If ID 7 is gone, its update succeeds with 0 rows, and the loop rolls back
    // before the column is touched.
    if (ok && (&sql != &statements.front() || connection.rowsAffected() > 0)) continue;
    // The reason is read before the rollback, which could otherwise replace the connection's last
    // error.
    const QString why = ok ? QStringLiteral("自定义字段已不存在") : connection.lastError();
    connection.rollbackTrans();
    return fail(error, why);
  }
  if (!connection.commitTrans()) {
    const QString why = connection.lastError();
    connection.rollbackTrans();
    return fail(error, why);
  }
  return true;
}

}  // namespace

QString custom_field_type_text(int type) {
  switch (type) {
    case 1: return QStringLiteral("文本");
    case 2: return QStringLiteral("数值");
    case 3: return QStringLiteral("日期");
    default: return QString();
  }
}

QString custom_field_column_type(int type) {
  switch (type) {
    // The blanks around each type let it follow the column name directly in the DDL text.
    case 1: return QStringLiteral(" TEXT(50) ");
    case 2: return QStringLiteral(" decimal ");
    case 3: return QStringLiteral(" DATETIME ");
    default: return QString();
  }
}

bool is_acceptable_column_name(const QString& name) {
  // size() counts UTF-16 units, so a Chinese character of the basic plane counts as one: 64 of
  // them pass, 65 do not.
  if (name.isEmpty() || name.size() > 64 || name.front() == u' ') return false;
  for (const QChar c : name) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    if (c == u'.' || c == u'!' || c == u'`' || c == u'[' || c == u']') return false;
  }
  return true;
}

bool read_custom_field_definitions(db::Connection& connection,
                                   std::vector<CustomFieldDefinition>* out, QString* error) {
  // Emptied first, so a failed read leaves no old definitions behind.
  out->clear();
  db::Recordset rs(&connection);
  if (!rs.open(QStringLiteral("select * from 自定项目"))) return fail(error, rs.lastError());
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    CustomFieldDefinition d;
    d.id = rs.integer(QStringLiteral("ID"));
    d.name = rs.text(QStringLiteral("项目名称"));
    d.type = int(rs.integer(QStringLiteral("字段类型")));
    // The 项目 column is optional. Empty text is not split, as that would yield one empty choice
    // instead of none.
    if (rs.fieldIndex(QStringLiteral("项目")) >= 0) {
      const QString items = rs.text(QStringLiteral("项目"));
      if (!items.isEmpty()) d.choices = items.split(QStringLiteral("\r\n"));
    }
    out->push_back(d);
  }
  rs.close();
  return true;
}

bool store_custom_field_definition(db::Connection& connection, qint64 id, const QString& name,
                                   int type, QString* error) {
  // An empty column type marks an unknown type code, so type 4 is refused before any SQL runs.
  const QString column_type = custom_field_column_type(type);
  if (column_type.isEmpty()) return fail(error, QStringLiteral("未知的字段类型"));
  if (!is_acceptable_column_name(name))
    return fail(error, QStringLiteral("字段名称“%1”不能用作列名").arg(name));
  const QString column = quote_sql_name(name);
  if (id <= 0)
    return in_one_transaction(
        connection,
        {QStringLiteral("insert into 自定项目 (项目名称,字段类型) values (%1,%2)")
             .arg(quote_sql_text(name))
             .arg(type),
         QStringLiteral("alter table 自定数据 add column %1%2").arg(column, column_type)},
        error);
  // The column is found by `name`, so a retype must pass the name the column already has; this
  // statement changes its type and cannot rename it.
  return in_one_transaction(
      connection,
      {QStringLiteral("update 自定项目 set 项目名称=%1,字段类型=%2 where ID=%3")
           .arg(quote_sql_text(name))
           .arg(type)
           .arg(id),
       QStringLiteral("alter table 自定数据 alter column %1%2").arg(column, column_type)},
      error);
}

// `id` selects the row and `name` the column, so both must belong to the same field.
bool drop_custom_field(db::Connection& connection, qint64 id, const QString& name,
                       QString* error) {
  if (!is_acceptable_column_name(name))
    return fail(error, QStringLiteral("字段名称“%1”不能用作列名").arg(name));
  return in_one_transaction(
      connection,
      {QStringLiteral("delete from 自定项目 where ID=%1").arg(id),
       QStringLiteral("alter table 自定数据 drop column %1").arg(quote_sql_name(name))},
      error);
}
