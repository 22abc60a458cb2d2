/*
 * Checks loans and writes them to the database while keeping the usage state of the asset in step.
 * Each write runs in one transaction that touches both 资产借出 and 固定资产, so a failure in either
 * leaves both as they were. Returning, deleting and reopening a loan follow the same path: look up
 * the asset number, change the loan row, then recount the open loans through sync_asset_usage().
 * The limit checks rest on open_loans_of() and are separate from the writes, so callers run them
 * first. The voucher function only fills the shared print request.
 */
#include "movements/loan_records.h"

#include <cmath>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "movements/movement_sql.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/values.h"
#include "reporting/print_request.h"

using movements::connection;
using movements::date_literal;
using movements::fail;
using movements::in_transaction;
using movements::run;

namespace {

// Converts the usage constants, which are char arrays, as well as plain literals.
QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// The asset number of a loan; empty (with the reason) when no loan has the ID.
bool loan_asset_number(int loan_id, QString* number, QString* error) {
  // Runs as the first step of the three loan changes, so an unknown ID ends the transaction before
  // anything is written.
  db::Recordset rs(&connection());
  if (!rs.open(QStringLiteral("select 资产编号 from 资产借出 where ID=") +
               QString::number(loan_id)))
    return fail(error, rs.lastError());
  if (rs.eof()) return fail(error, QStringLiteral("借出记录已经不存在。"));
  *number = rs.text(0);
  return true;
}

}  // namespace

// An aggregate without grouping returns one row even when nothing matches: the count is then 0 and
// the sum null, which is read as quantity 0.
std::optional<OpenLoans> open_loans_of(const QString& asset_number) {
  db::Recordset rs(&connection());
  const QString sql =
      QStringLiteral("select count(*) as 笔数, sum(借用数量) as 数量 from 资产借出 where 资产编号=") +
      quote_sql_text(asset_number) + QStringLiteral(" and 是否归还=no");
  if (!open_checked(rs, sql)) return std::nullopt;
  OpenLoans open;
  if (!rs.eof()) {
    open.count = int(rs.dbl(0));
    open.quantity = rs.isNull(1) ? 0 : rs.dbl(1);
  }
  return open;
}

// Without open loans the answer is false whatever is entered; single_loan_refusal() tests that
// case separately. With 3 of 5 on loan, entering 2 gives 0 and passes, while entering 3 gives 1
// and exceeds. The 1e-7 margin absorbs floating-point rounding.
std::optional<bool> exceeds_loanable_quantity(const QString& asset_number, double entered,
                                              double asset_quantity) {
  const std::optional<OpenLoans> open = open_loans_of(asset_number);
  if (!open) return std::nullopt;
  return open->count > 0 && open->quantity + entered - asset_quantity > 1e-7;
}

// The order decides which message appears when several checks fail: quantities first, then the
// required fields, then comparisons between fields. The approver and the remark may stay empty,
// and a due date equal to the lending date passes.
QString single_loan_refusal(const LoanEntry& e, double q, const OpenLoans& open) {
  const double entered = text::to_number(e.quantity_text);
  if (open.count > 0 && open.quantity + entered - q > 1e-7)
    return u8("资产借出数量有误！当前资产\r\n已经被借出过，请重新输入！");
  // Reached with open loans too, but there the stricter test above has already passed.
  if (entered - q > 1e-7) return u8("借用数量大于资产数量!");
  if (entered <= 1e-7) return u8("借用数量必须大于0!");
  if (e.asset_number.isEmpty()) return u8("借出资产的编号是必填项目，请重新输入！");
  if (e.asset_name.isEmpty()) return u8("借出资产的名称是必填项目，请重新输入！");
  if (e.lending_department.isEmpty()) return u8("借出部门是必填项目，请重新输入！");
  if (e.lender.isEmpty()) return u8("借出人是必填项目，请重新输入！");
  if (e.borrowing_department.isEmpty()) return u8("借用部门是必填项目，请重新输入！");
  if (e.borrower.isEmpty()) return u8("借用人是必填项目，请重新输入！");
  if (e.borrowing_department == e.lending_department)
    return u8("借出部门与借用部门不能相等，请重新输入！");
  if (e.due_date < e.lend_date) return u8("拟还日期不能小于借出日期，请重新输入！");
  return QString();
}

// Truncation never enlarges a positive number, so a quantity that was within the limit stays
// within it once stored.
qint64 stored_loan_quantity(const QString& quantity_text) {
  return qint64(std::trunc(text::to_number(quantity_text)));
}

// The quantity literal enters the statement unquoted, so the caller must pass a plain number. The
// values follow the column list position by position. The return columns are not named and take
// whatever the table gives them by default.
bool write_loan(const LoanEntry& e, const QString& quantity_literal, QString* error) {
  const QString sql =
      QStringLiteral("insert into 资产借出 (借出日期,资产编号,资产名称,借出部门,借出人,批准人,"
                     "拟还日期,借用部门,借用数量,借用人,备注) values (") +
      date_literal(e.lend_date) + ',' + quote_sql_text(e.asset_number) + ',' +
      quote_sql_text(e.asset_name) + ',' + quote_sql_text(e.lending_department) + ',' +
      quote_sql_text(e.lender) + ',' + quote_sql_text(e.approver) + ',' +
      date_literal(e.due_date) + ',' + quote_sql_text(e.borrowing_department) + ',' +
      quantity_literal + ',' + quote_sql_text(e.borrower) + ',' + quote_sql_text(e.remark) + ')';
  // The final true makes the update fail when it hits no asset row, which also undoes the insert
  // before it.
  return in_transaction(error, [&] {
    return run(sql, error) &&
           run(QStringLiteral("update 固定资产 set 使用情况=") + quote_sql_text(u8(kOnLoanUsage)) +
                   QStringLiteral(" where 资产编号=") + quote_sql_text(e.asset_number),
               error, true);
  });
}

// Counts afresh instead of assuming a state, so it must run after the loan row has changed. With
// two open loans, returning one leaves a count of 1 and the asset stays "出借中"; returning the
// second gives 0 and "正常使用".
bool sync_asset_usage(const QString& asset_number, QString* error) {
  db::Recordset rs(&connection());
  if (!rs.open(QStringLiteral("select count(*) from 资产借出 where 资产编号=") +
               quote_sql_text(asset_number) + QStringLiteral(" and 是否归还=no")))
    return fail(error, rs.lastError());
  const bool any_open = !rs.eof() && rs.dbl(0) > 0;
  rs.close();
  return run(QStringLiteral("update 固定资产 set 使用情况=") +
                 quote_sql_text(u8(any_open ? kOnLoanUsage : kNormalUsage)) +
                 QStringLiteral(" where 资产编号=") + quote_sql_text(asset_number),
             error);
}

bool return_loan(int loan_id, const QDate& date, const QString& returner, QString* error) {
  return in_transaction(error, [&] {
    QString number;
    return loan_asset_number(loan_id, &number, error) &&
           run(QStringLiteral("update 资产借出 set 归还日期=") + date_literal(date) +
                   QStringLiteral(",归还人=") + quote_sql_text(returner) +
                   QStringLiteral(",是否归还=1 where ID=") + QString::number(loan_id),
               error, true) &&
           sync_asset_usage(number, error);
  });
}

// The asset number has to be read before the delete, because afterwards no row links the ID to its
// asset.
bool delete_loan(int loan_id, QString* error) {
  return in_transaction(error, [&] {
    QString number;
    return loan_asset_number(loan_id, &number, error) &&
           run(QStringLiteral("delete from 资产借出 where ID=") + QString::number(loan_id), error,
               true) &&
           sync_asset_usage(number, error);
  });
}

// The reopened loan counts as open again by the time of the recount, so the asset goes back to
// "出借中".
bool undo_loan_return(int loan_id, QString* error) {
  return in_transaction(error, [&] {
    QString number;
    return loan_asset_number(loan_id, &number, error) &&
           run(QStringLiteral("update 资产借出 set 是否归还=0,归还日期=#1899-12-30#,归还人=' ' "
                              "where ID=") +
                   QString::number(loan_id),
               error, true) &&
           sync_asset_usage(number, error);
  });
}

// The request is shared, so it is cleared first to drop what an earlier print left. The data
// travels as a record of name and text pairs rather than as a query.
void fill_loan_voucher_request(const LoanVoucher& v) {
  PrintRequest& r = print_request();
  r.clear();
  r.template_code = QStringLiteral("GDZCJCD");
  r.parameter_text = QStringLiteral("填表人=") + app_context().user_name +
                     QStringLiteral("\r\n单位名称=") + app_context().organisation_name;
  r.records.push_back({{u8("借出日期"), v.lend_date},
                       {u8("资产编号"), v.asset_number},
                       {u8("资产名称"), v.asset_name},
                       {u8("借用数量"), v.quantity},
                       {u8("借出人"), v.lender},
                       {u8("借用人"), v.borrower},
                       {u8("借出部门"), v.lending_department},
                       {u8("借用部门"), v.borrowing_department},
                       {u8("批准人"), v.approver},
                       {u8("拟还日期"), v.due_date},
                       {u8("备注"), v.remark}});
}
