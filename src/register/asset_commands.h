#pragma once
// The commands of 资产管理 that act on the asset of the main list's current row or on the ticked
// assets: their checks before a window opens, the exact refusals, and what they hand over. The
// movement commands of the higher folders call their gate first and open their window when it
// answers true.

#include <QString>

#include <functional>

// The asset of the current row is disposed (exactly one 固定资产 row with its number, 清理标志
// set). False without a current row, for a number that occurs twice and when the query fails.
bool is_current_asset_cleared();
// The asset is audited (its first row); false when no row has the number. Auditing being
// switched off is the caller's business.
bool is_asset_audited(const QString& asset_number);
// The asset of the current row is lent out (使用情况 exactly "出借中"), by the rule of
// is_current_asset_cleared.
bool is_selected_asset_on_loan();

// The kind of the batch lending window, which 资产修改 feeds while it is open, and its box that
// takes an asset number.
inline constexpr char kBatchLendWindow[] = "BatchLendWindow";
inline constexpr char kBatchLendNumberBox[] = "编辑框加入编号";
inline constexpr char kOnLoanState[] = "出借中";

// The windows the gates open that other parts of the register bring; a command whose window is
// not there yet stops after its checks.
struct AssetCommandWindows {
  std::function<void(const QString& asset_number)> split;  // AssetSplitWindow, number as its tag
  std::function<void()> batch_modify;                       // BatchModifyWindow
};
AssetCommandWindows& asset_command_windows();

// 资产增加, 复制资产, 分拆资产, 资产修改, 批量修改.
void open_asset_add();
void open_asset_copy();
void open_asset_split();
void open_asset_modify();
void open_batch_modify();

// Gates of the movement commands: each shows its refusal and gives false, or gives true when
// the command's window may open. 资产借出 and 单项借出 share the loan gate.
bool may_open_asset_transfer();
bool may_open_asset_repair();
bool may_open_asset_disposal();
bool may_open_asset_loan();

// An information box titled "信息提示" unless another title is given.
void show_information(const QString& text, const QString& title = QString());
