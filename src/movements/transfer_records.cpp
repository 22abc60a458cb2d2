/*
 * Records and deletes asset transfers, keeping the history table 资产调拨 and the asset row in 固定资产 in
 * step, and builds the SQL of the transfer list and the text of the voucher. Both changes run
 * inside in_transaction, whose callback returns false to give up. The caller learns the failing
 * statement through a TransferStep, which is preset before the work and set to None only after
 * success. The query functions only build text and touch no database.
 */
#include "movements/transfer_records.h"

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "movements/movement_forms.h"
#include "movements/movement_sql.h"
#include "platform/db/recordset.h"
#include "reporting/print_request.h"

using movements::connection;
using movements::fail;
using movements::in_transaction;
using movements::run;

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// Passes ok through and notes the step only on failure, so in a && chain the first failing
// statement is the one reported.
bool step(bool ok, TransferStep s, TransferStep* failed) {
  if (!ok && failed) *failed = s;
  return ok;
}

struct StoredTransfer {
  QString asset_number;
  QString from_department;
  bool latest = false;
};

// Loads what delete_transfer needs from the history row, which must therefore still exist when
// this runs.
bool read_transfer(int id, StoredTransfer* t, QString* error) {
  db::Recordset rs(&connection());
  if (!rs.open(QStringLiteral("select 资产编号,调出部门 from 资产调拨 where ID=") +
               QString::number(id)))
    return fail(error, rs.lastError());
  if (rs.eof()) return fail(error, QStringLiteral("调拨记录已经不存在。"));
  t->asset_number = rs.text(0);
  t->from_department = rs.text(1);
  rs.close();
  // Latest means the highest ID of the asset, not the latest date. With rows 3 and 7 for one
  // asset, ID 3 counts one later row and is not latest; ID 7 counts none and is.
  if (!rs.open(QStringLiteral("select count(*) from 资产调拨 where 资产编号=") +
               quote_sql_text(t->asset_number) + QStringLiteral(" and ID>") + QString::number(id)))
    return fail(error, rs.lastError());
  t->latest = rs.eof() || rs.dbl(0) == 0;
  return true;
}

}  // namespace

QString transfer_refusal(const TransferEntry& e, const QString& current_user) {
  if (e.to_department.isEmpty()) return u8("调入部门不能为空，请重新输入！");
  // A move within one department is allowed if the user changes. Users are compared without
  // surrounding blanks, departments exactly; two blank users count as the same.
  if (e.from_department == e.to_department && e.user.trimmed() == current_user.trimmed())
    return u8("调拨前后使用人不能为同一人！");
  return QString();
}

bool write_transfer(const TransferEntry& e, TransferStep* failed, QString* error) {
  // Preset so that a failure outside step(), such as in starting the transaction, still reports a
  // step.
  if (failed) *failed = TransferStep::History;
  const QString insert =
      QStringLiteral(
          "insert into 资产调拨 (资产编号,资产名称,调拨日期,调出部门,调入部门,批准人,"
          "存放地点,使用人) values (") +
      QStringList{quote_sql_text(e.asset_number),
                  quote_sql_text(e.asset_name),
                  quote_sql_text(format_date_ymd(e.date)),
                  quote_sql_text(e.from_department),
                  quote_sql_text(e.to_department),
                  quote_sql_text(e.approver),
                  quote_sql_text(e.location),
                  quote_sql_text(e.user)}
          .join(u',') +
      QStringLiteral(")");
  const QString update =
      QStringLiteral("update 固定资产 set 使用部门=") + quote_sql_text(e.to_department) +
      QStringLiteral(",存放地点=") + quote_sql_text(e.location) + QStringLiteral(",使用人=") +
      quote_sql_text(e.user) + QStringLiteral(" where 资产编号=") + quote_sql_text(e.asset_number);
  const bool ok = in_transaction(error, [&] {
    // A failed insert skips the update, and a failed update takes the insert back with it.
    return step(run(insert, error), TransferStep::History, failed) &&
           step(run(update, error, true), TransferStep::Asset, failed);
  });
  if (ok && failed) *failed = TransferStep::None;
  return ok;
}

bool delete_transfer(int id, TransferStep* failed, QString* error) {
  if (failed) *failed = TransferStep::History;
  const bool ok = in_transaction(error, [&] {
    StoredTransfer t;
    // The row is read before it is deleted, since its number and 调出部门 are needed for the update
    // below. Neither call goes through step(), so a failure here keeps the preset History.
    if (!read_transfer(id, &t, error) ||
        !run(QStringLiteral("delete from 资产调拨 where ID=") + QString::number(id), error, true))
      return false;
    // Returning true ends the work successfully with only the history row removed.
    if (!t.latest) return true;
    return step(
        run(QStringLiteral("update 固定资产 set 使用部门=") + quote_sql_text(t.from_department) +
                QStringLiteral(",存放地点='' where 资产编号=") + quote_sql_text(t.asset_number),
            error, true),
        TransferStep::Asset, failed);
  });
  if (ok && failed) *failed = TransferStep::None;
  return ok;
}

// The text ends inside its where clause, so transfer_query_sql can append further conditions with
// "and". The join leaves out transfers whose asset number has no row in 固定资产.
QString transfer_list_sql() {
  return QStringLiteral(
      "select 固定资产.资产编号,固定资产.资产名称,资产调拨.调拨日期,资产调拨.调出部门,"
      "资产调拨.调入部门,资产调拨.批准人,资产调拨.存放地点,资产调拨.使用人,资产调拨.id from "
      "固定资产,资产调拨 where 固定资产.资产编号=资产调拨.资产编号");
}

// Each condition needs its tick, and the text ones also a non-empty text. Ticking name and number
// but filling in only the name gives one condition.
QStringList transfer_conditions(const TransferCriteria& c) {
  using movements::containing_text;
  QStringList out;
  if (c.by_date) out << movements::between_dates(u8("资产调拨.调拨日期"), c.from, c.to);
  if (c.by_name && !c.name.isEmpty()) out << containing_text(u8("固定资产.资产名称"), c.name);
  if (c.by_number && !c.number.isEmpty()) out << containing_text(u8("固定资产.资产编号"), c.number);
  if (c.by_from_department && !c.from_department.isEmpty())
    out << containing_text(u8("资产调拨.调出部门"), c.from_department);
  if (c.by_to_department && !c.to_department.isEmpty())
    out << containing_text(u8("资产调拨.调入部门"), c.to_department);
  return out;
}

QString transfer_query_sql(const QStringList& conditions) {
  if (conditions.isEmpty()) return transfer_list_sql();
  // Two conditions A and B yield the list query followed by " and A and B".
  return transfer_list_sql() + QStringLiteral(" and ") + conditions.join(QStringLiteral(" and "));
}

void fill_transfer_voucher_request(const TransferVoucher& v) {
  PrintRequest& r = print_request();
  // The request is reached by reference and outlives this call, so values from an earlier print
  // are cleared first.
  r.clear();
  r.template_code = QStringLiteral("GDZCDBD");
  // One key=value pair per line. 填表人 is the user in the application context, not a field of the
  // voucher.
  const QStringList lines = {u8("调拨日期=") + v.date,
                             u8("填表人=") + app_context().user_name,
                             u8("资产编号=") + v.asset_number,
                             u8("资产名称=") + v.asset_name,
                             u8("新使用人=") + v.new_user,
                             u8("新存放地点=") + v.new_location,
                             u8("原部门=") + v.from_department,
                             u8("新部门=") + v.to_department,
                             u8("原存放地点=") + v.old_location,
                             u8("规格=") + v.model,
                             u8("数量=") + v.quantity};
  r.parameter_text = lines.join(QStringLiteral("\r\n"));
}
