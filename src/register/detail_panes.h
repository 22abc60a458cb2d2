#pragma once
// The panes that follow the main list's current row: the card grid 表格_明细行 (one row per
// field of the listed record), the configuration grid 表格_配置 and the history tabs of
// 选择夹_详情. The four history fillers serve any window's grid of the same kind.
//
// A grid's header row is its horizontal header; the fillers set one grid row per record below
// it and keep the header as the window laid it out.

#include <QString>
#include <QVariant>

namespace db {
class Recordset;
}
class QTableWidget;
class QWidget;

inline constexpr char kCardGrid[] = "表格_明细行";
inline constexpr char kConfigurationGrid[] = "表格_配置";
inline constexpr char kAccessoryGrid[] = "表格_附属";
inline constexpr char kTransferGrid[] = "表格_调拨";
inline constexpr char kRepairGrid[] = "表格_维修";
inline constexpr char kLoanGrid[] = "表格_借出";
inline constexpr char kDetailTabs[] = "选择夹_详情";
inline constexpr char kShowCardMenuItem[] = "显示资产卡片";

// The header texts of the main window's history grids, as the window lays them out.
void set_detail_grid_headers(QWidget* window);

// Card grid, configuration grid and current tab for the list's current row; nothing while
// 显示资产卡片 is switched off.
void show_current_asset_details();
// The page of the current tab of 选择夹_详情.
void refresh_detail_tab();
// The configuration items of the asset with their stored values in the category's order; when
// it has none stored, its category's items with empty values. Empty without a row.
void fill_configuration_grid(QTableWidget* grid, bool have_row, const QString& number);
// History page `tab` (1 attached equipment, 2 transfers, 3 repairs, 4 loans; 0 nothing) of the
// asset of that number and ID into the grid of that page in `window`, named as the main
// window's.
void fill_history_page(QWidget* window, int tab, const QString& number, qint64 asset_id);

// Each runs `statement` and leaves `grid` with one row per record in the statement's order; a
// statement that fails leaves the header row only. No message.
void fill_accessory_grid(const QString& statement, QTableWidget* grid);
void fill_transfer_grid(const QString& statement, QTableWidget* grid);
void fill_repair_grid(const QString& statement, QTableWidget* grid);
// The return date of a loan: empty while the loan is open (no date, or the zero date).
QString return_date_text(const db::Recordset& rs, const QString& name);
void fill_loan_grid(const QString& statement, QTableWidget* grid);

// The record ID a filler stored for a grid row (transfers, loans); invalid when none.
QVariant history_grid_row_data(const QTableWidget* grid, int row);
