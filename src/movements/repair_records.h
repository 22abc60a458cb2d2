#pragma once
// The repair history 资产维修: the fee check, the write and deletion of a record, the list and
// its criteria.

#include <QDate>
#include <QString>
#include <QStringList>

inline constexpr char kRepairListSql[] = "select * from 资产维修";

struct RepairEntry {
  QString asset_number;
  QString asset_name;
  QDate date;
  QString reason;
  QString state;
  QString fee_text;  // as typed
  QString remark;
};

// The refusal of the typed fee ("" when it is a number): empty, or not a number as a whole.
QString repair_fee_refusal(const QString& fee_text);

// Adds the record; the fee must have passed repair_fee_refusal. False with the database's
// reason in *error.
bool write_repair(const RepairEntry& entry, QString* error);
// False also when no record has the ID.
bool delete_repair(int repair_id, QString* error);

struct RepairCriteria {
  bool by_date = false;
  QDate from, to;
  bool by_name = false;
  QString name;
  bool by_number = false;
  QString number;
};
QStringList repair_conditions(const RepairCriteria& c);
// The records matching all the conditions (none: every record).
QString repair_query_sql(const QStringList& conditions);
