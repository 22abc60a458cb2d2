/*
 * Turns card values into SQL text and saves an asset across several tables. save_asset_rows owns
 * the transaction, while write_asset runs the steps in order: asset row, custom-field row, custom
 * values, configuration rows, and the counter for a new asset. A step that fails stops the ones
 * after it, and its message travels up through the error pointer before everything is rolled back.
 */
#include "register/asset_record.h"

#include <QStringList>

#include "core/data_utilities.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/values.h"
#include "register/asset_numbering.h"

namespace {

QString date_literal(const QDate& d) {
  return QStringLiteral("#") + format_date_ymd(d) + QStringLiteral("#");
}

QString number_literal(double v) {
  return text::number_text(v);
}

}  // namespace

// Values and column names are matched by position alone, 21 of each. Many of them are texts, so a
// swapped pair would still be valid SQL and end up in the wrong columns; change both lists
// together.
QString asset_insert_sql(const AssetCardValues& v) {
  const QStringList values = {
      quote_sql_text(v.number),     date_literal(v.registered), quote_sql_text(v.registrar),
      quote_sql_text(v.name),       quote_sql_text(v.category), quote_sql_text(v.model),
      quote_sql_text(v.maker),      date_literal(v.made),       number_literal(v.quantity),
      number_literal(v.price),      number_literal(v.total),    quote_sql_text(v.department),
      quote_sql_text(v.location),   quote_sql_text(v.custodian), quote_sql_text(v.state),
      quote_sql_text(v.source),     date_literal(v.entered),    number_literal(v.life),
      number_literal(v.residual),   quote_sql_text(v.unit),     quote_sql_text(v.remark),
  };
  return QStringLiteral(
             "Insert into 固定资产 (资产编号,登记日期,登记人员,资产名称,资产类别,规格型号,"
             "生产厂家,出厂日期,资产数量,资产单价,资产总价,使用部门,存放地点,使用人,使用情况,"
             "资产来源,入帐日期,预计使用年限,净残值率,计量单位,备注) values (") +
         values.join(u',') + QStringLiteral(")");
}

// The row is picked by `number`, and v.number is not read, so an edited number on the card has no
// effect here.
QString asset_update_sql(const AssetCardValues& v, const QString& number) {
  const QStringList sets = {
      QStringLiteral("登记日期=") + date_literal(v.registered),
      QStringLiteral("登记人员=") + quote_sql_text(v.registrar),
      QStringLiteral("资产类别=") + quote_sql_text(v.category),
      QStringLiteral("资产名称=") + quote_sql_text(v.name),
      QStringLiteral("规格型号=") + quote_sql_text(v.model),
      QStringLiteral("生产厂家=") + quote_sql_text(v.maker),
      QStringLiteral("出厂日期=") + date_literal(v.made),
      QStringLiteral("资产数量=") + number_literal(v.quantity),
      QStringLiteral("资产单价=") + number_literal(v.price),
      QStringLiteral("资产总价=") + number_literal(v.total),
      QStringLiteral("使用部门=") + quote_sql_text(v.department),
      QStringLiteral("存放地点=") + quote_sql_text(v.location),
      QStringLiteral("使用人=") + quote_sql_text(v.custodian),
      QStringLiteral("使用情况=") + quote_sql_text(v.state),
      QStringLiteral("资产来源=") + quote_sql_text(v.source),
      QStringLiteral("入帐日期=") + date_literal(v.entered),
      QStringLiteral("预计使用年限=") + number_literal(v.life),
      QStringLiteral("净残值率=") + number_literal(v.residual),
      QStringLiteral("计量单位=") + quote_sql_text(v.unit),
      QStringLiteral("备注=") + quote_sql_text(v.remark),
  };
  return QStringLiteral("Update 固定资产 set ") + sets.join(QStringLiteral(", ")) +
         QStringLiteral(" where 资产编号=") + quote_sql_text(number);
}

// Deletes first and inserts afterwards, so items dropped from the card disappear and none is
// stored twice. It opens no transaction itself: if an insert fails, the deleted rows come back
// only when the caller rolls back, as save_asset_rows does.
bool save_asset_config_items(db::Connection& connection, const QString& number,
                             const std::optional<std::vector<AssetConfigValue>>& config) {
  if (!connection.execute(QStringLiteral("Delete From 资产配置  where zcbh=") +
                          quote_sql_text(number)))
    return false;
  // No configuration and an empty list end alike, with the old rows gone and none added.
  if (!config) return true;
  for (const AssetConfigValue& item : *config) {
    if (!connection.execute(QStringLiteral("insert into 资产配置 (zcbh,pzid,pztext) values (") +
                            quote_sql_text(number) + u',' + QString::number(item.item_id) +
                            u',' + quote_sql_text(item.text) + u')'))
      return false;
  }
  return true;
}

namespace {

// The asset's custom-field row; the custom fields' own values are the custom-field controls'.
bool ensure_custom_row(db::Connection& connection, const QString& number) {
  db::Recordset rs(&connection);
  if (!rs.open(QStringLiteral("select ID from 自定数据 where 资产编号=") + quote_sql_text(number)))
    return false;
  // The answer is taken before close(), since the recordset has to be open to be asked.
  const bool present = !rs.eof();
  rs.close();
  if (present) return true;
  return connection.execute(QStringLiteral("insert into 自定数据 (资产编号) values (") +
                            quote_sql_text(number) + u')');
}

// The recordset's own text, such as a value too long for its column.
bool write_custom_values(db::Connection& connection, const QString& number,
                         const std::vector<CustomFieldValue>& values, QString* error) {
  // Without custom values the row is left alone, and no recordset is opened.
  if (values.empty()) return true;
  db::Recordset rs(&connection);
  // Copies the recordset's message before cancelUpdate(), which could otherwise replace it, then
  // drops the half-edited row.
  auto failed = [&rs, error] {
    *error = rs.lastError();
    rs.cancelUpdate();
    return false;
  };
  if (!rs.open(QStringLiteral("select * from 自定数据 where 资产编号=") + quote_sql_text(number)))
    return failed();
  if (rs.eof()) {
    *error = QStringLiteral("资产[%1]没有自定数据").arg(number);
    return false;
  }
  // All columns are set first and written by one update(), so a column that is refused keeps the
  // whole row from being written.
  for (const CustomFieldValue& v : values)
    if (!rs.setField(v.column, v.value)) return failed();
  if (!rs.update()) return failed();
  return rs.close() || failed();
}

// Each step runs only if `ok` still holds, and *error is filled on every path that returns false.
bool write_asset(db::Connection& connection, const AssetSave& save, QString* error) {
  // For a new asset the number comes from the card, for an update from the asset that was loaded;
  // the dependent rows below all use this one number.
  const QString& number = save.is_new ? save.values.number : save.loaded_number;
  const QString sql = save.is_new ? asset_insert_sql(save.values)
                                  : asset_update_sql(save.values, save.loaded_number);
  bool ok = connection.execute(sql);
  // An update that finds no asset (deleted meanwhile) has saved nothing.
  if (ok && !save.is_new && connection.rowsAffected() == 0) {
    *error = QStringLiteral("没有编号为[") + number + QStringLiteral("]的固定资产");
    return false;
  }
  ok = ok && ensure_custom_row(connection, number);
  // Returns at once because *error already holds the recordset's text; the connection's text
  // assigned further down would overwrite it.
  if (ok && !write_custom_values(connection, number, save.custom, error)) return false;
  // The counter moves last and for new assets only: saving "ZC-00042" sets it to 42, while editing
  // an old asset must not set it back.
  ok = ok && save_asset_config_items(connection, number, save.config) &&
       (!save.is_new || update_number_counter(connection, number));
  if (!ok) *error = connection.lastError();
  return ok;
}

}  // namespace

bool save_asset_rows(db::Connection& connection, const AssetSave& save, QString* error) {
  if (!connection.beginTrans()) {
    if (error) *error = connection.lastError();
    return false;
  }
  // Collected locally, so write_asset can always write through its pointer even when the caller
  // passes a null `error`.
  QString why;
  if (!write_asset(connection, save, &why)) {
    if (error) *error = why;
    connection.rollbackTrans();
    return false;
  }
  // A failed commit counts as a failed save: its message is read before the rollback, which could
  // change the connection's last error.
  if (!connection.commitTrans()) {
    if (error) *error = connection.lastError();
    connection.rollbackTrans();
    return false;
  }
  return true;
}
