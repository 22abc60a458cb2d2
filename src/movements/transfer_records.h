#pragma once
// The transfer history 资产调拨 and the asset's department, location and user that follow it:
// the checks of a transfer, its write, the deletion of a history row, the list and its
// criteria, and the voucher's print request.

#include <QDate>
#include <QString>
#include <QStringList>

// What a transfer records, as AssetTransferWindow collects it.
struct TransferEntry {
  QString asset_number;
  QString asset_name;
  QDate date;
  QString from_department;
  QString to_department;
  QString approver;
  QString location;
  QString user;
};

// The first check that fails, as its message; empty when the transfer may go. `current_user`
// is the asset's 使用人 now.
QString transfer_refusal(const TransferEntry& entry, const QString& current_user);

// Which statement of a write failed.
enum class TransferStep { None, History, Asset };

// Adds the history row and moves the asset to the new department, location and user, in one
// transaction. False with the step in *failed and the database's reason in *error (nothing
// written), also when no asset row has the number.
bool write_transfer(const TransferEntry& entry, TransferStep* failed, QString* error);

// Deletes the history row of that ID. When it is the asset's latest transfer, the asset goes
// back to the row's 调出部门 with no location (the former one is not recorded); an older row
// goes alone, the asset staying where later transfers put it. One transaction.
bool delete_transfer(int transfer_id, TransferStep* failed, QString* error);

// The transfers joined to their assets: 资产编号, 资产名称, 调拨日期, 调出部门, 调入部门,
// 批准人, 存放地点, 使用人, id.
QString transfer_list_sql();

// The ticked criteria of TransferQueryWindow; a text criterion with an empty text adds nothing.
struct TransferCriteria {
  bool by_date = false;
  QDate from, to;
  bool by_name = false;
  QString name;
  bool by_number = false;
  QString number;
  bool by_from_department = false;
  QString from_department;
  bool by_to_department = false;
  QString to_department;
};
QStringList transfer_conditions(const TransferCriteria& c);
// The list query narrowed by the conditions (none: the whole list).
QString transfer_query_sql(const QStringList& conditions);

// The voucher GDZCDBD: parameters only.
struct TransferVoucher {
  QString date;
  QString asset_number;
  QString asset_name;
  QString new_user;
  QString new_location;
  QString from_department;
  QString to_department;
  QString old_location;
  QString model;  // 规格
  QString quantity;
};
void fill_transfer_voucher_request(const TransferVoucher& voucher);
