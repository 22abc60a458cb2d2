#pragma once
// The loan records of 资产借出 and the asset state that follows them: the checks of a single
// loan, the writes of a loan, a return, a deletion and an undone return, each with the asset's
// 使用情况 in the same transaction, and the voucher's print request.

#include <QDate>
#include <QString>

#include <optional>

inline constexpr char kOnLoanUsage[] = "出借中";
inline constexpr char kNormalUsage[] = "正常使用";

// What a loan records, as the lending windows collect it.
struct LoanEntry {
  QString asset_number;
  QString asset_name;
  QDate lend_date;
  QString lending_department;
  QString lender;
  QString approver;
  QDate due_date;
  QString borrowing_department;
  QString quantity_text;  // as typed
  QString borrower;
  QString remark;
};

// The open loans of the asset and their summed quantity; nullopt when the query fails (the
// failure has reached the run-time error report).
struct OpenLoans {
  int count = 0;
  double quantity = 0;
};
std::optional<OpenLoans> open_loans_of(const QString& asset_number);

// The asset has open loans and they plus `entered` exceed `asset_quantity`. nullopt when the
// query fails.
std::optional<bool> exceeds_loanable_quantity(const QString& asset_number, double entered,
                                              double asset_quantity);

// The first check of a single loan that fails, as its message; empty when all pass. The open
// loans are the asset's at the time of the check.
QString single_loan_refusal(const LoanEntry& entry, double asset_quantity,
                            const OpenLoans& open);

// The quantity stored for a typed one: the number truncated toward zero (2.7 stores 2).
qint64 stored_loan_quantity(const QString& quantity_text);

// Writes the loan and marks the asset "出借中" in one transaction; `quantity_literal` is the
// 借用数量 as a numeric literal. False with the database's reason in `error` (nothing written)
// on failure, also when no asset row has the number.
bool write_loan(const LoanEntry& entry, const QString& quantity_literal, QString* error);

// Sets the asset's 使用情况 from its loans still open: "出借中" when any remain, else
// "正常使用". Runs inside the caller's transaction.
bool sync_asset_usage(const QString& asset_number, QString* error);

// Returns the loan of that ID on `date` by `returner` and syncs its asset, in one transaction.
bool return_loan(int loan_id, const QDate& date, const QString& returner, QString* error);
// Deletes the loan and syncs its asset, in one transaction.
bool delete_loan(int loan_id, QString* error);
// Reopens a returned loan (归还人 one blank, the zero return date) and syncs its asset.
bool undo_loan_return(int loan_id, QString* error);

// The loan voucher GDZCJCD of one loan into print_request(): 填表人 and 单位名称 as parameters,
// the record as one record of fields (so any text prints whole).
struct LoanVoucher {
  QString lend_date;
  QString asset_number;
  QString asset_name;
  QString quantity;
  QString lender;
  QString borrower;
  QString lending_department;
  QString borrowing_department;
  QString approver;
  QString due_date;
  QString remark;
};
void fill_loan_voucher_request(const LoanVoucher& voucher);
