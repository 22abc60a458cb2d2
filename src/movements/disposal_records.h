#pragma once
// Disposal takes assets out of the active register (清理标志 with the date and the kind in their
// 固定资产 row); a restore brings one back. Each change runs all or nothing.

#include <QDate>
#include <QString>
#include <QStringList>

inline constexpr char kDisposedUsage[] = "已清理";

// The kinds 组合框_清理原因 offers, in its order.
QStringList disposal_kinds();

// One asset by its number; its 使用情况 stays. False with the reason when no row has the number.
bool dispose_asset_by_number(const QString& asset_number, const QDate& date, const QString& kind,
                             QString* error);
// Every asset of the list, marked '已清理' too, in one transaction: a number that changes no row
// undoes them all and names itself in `error`.
bool dispose_assets_by_number(const QStringList& asset_numbers, const QDate& date,
                              const QString& kind, QString* error);
// Takes the disposal mark off the asset of that ID; a 使用情况 of '已清理' becomes "正常使用"
// with it (date and kind stay stored).
bool restore_disposed_asset_by_id(qint64 asset_id, QString* error);

// The ticked criteria of the disposal query.
struct DisposalCriteria {
  bool by_date = false;
  QDate from, to;
  bool by_name = false;
  QString name;
  bool by_number = false;
  QString number;
};
// The first refusal of the criteria, as its message; empty when they may run.
QString disposal_criteria_refusal(const DisposalCriteria& c);
// The list's query of the criteria, disposed assets only.
QString disposal_query_sql(const DisposalCriteria& c);
