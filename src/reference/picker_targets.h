#pragma once
// The windows the reference pickers write their choice into, by kind and control name. The
// windows of the higher folders use these names for their own controls; a picker writes into
// the first of its targets that is open.

#include <QString>

class QWidget;

namespace picker {

inline constexpr char kAssetCardWindow[] = "AssetCardWindow";
inline constexpr char kAssetQueryWindow[] = "AssetQueryWindow";
inline constexpr char kBatchModifyWindow[] = "BatchModifyWindow";
inline constexpr char kAssetTransferWindow[] = "AssetTransferWindow";
inline constexpr char kBatchLendWindow[] = "BatchLendWindow";
inline constexpr char kAssetLendWindow[] = "AssetLendWindow";
inline constexpr char kDueAnalysisWindow[] = "DueAnalysisWindow";
inline constexpr char kTransferQueryWindow[] = "TransferQueryWindow";
inline constexpr char kLoanQueryWindow[] = "LoanQueryWindow";

inline constexpr char kCategoryCombo[] = "组合框_资产类别";
inline constexpr char kLocationCombo[] = "组合框_存放地点";
inline constexpr char kItemTextBox[] = "编辑框_项目文本";
inline constexpr char kBorrowingDepartmentCombo[] = "组合框_借用部门";
inline constexpr char kUsingDepartmentCombo[] = "组合框_使用部门";
inline constexpr char kDueDepartmentBox[] = "编辑框_部门";
// TransferQueryWindow: the button whose tag is "1" says which box the pick fills.
inline constexpr char kTransferInBox[] = "编辑框_调入部门";
inline constexpr char kTransferOutBox[] = "编辑框_调出部门";
inline constexpr char kTransferInButton[] = "按钮_选择调入部门";
inline constexpr char kTransferOutButton[] = "按钮_选择调出部门";
// LoanQueryWindow, the same way.
inline constexpr char kLendingBox[] = "编辑框_借出部门";
inline constexpr char kBorrowingBox[] = "编辑框_借用部门";
inline constexpr char kLendingButton[] = "按钮_选择借出部门";
inline constexpr char kBorrowingButton[] = "按钮_选择借用部门";

struct Target {
  const char* kind;
  const char* control;
};

// The first open window among `targets` (in their order), nullptr when none; `index` gets its
// place in the list.
QWidget* first_open_target(const Target* targets, int count, int* index);
// The text of a line edit, or the edit text of a combo box, named `control` inside `window`.
bool write_control_text(QWidget* window, const char* control, const QString& text);

}  // namespace picker
