#pragma once
// "固定资产清理": disposes of the asset of the main list's current row, keeping the list on the
// same row number.

#include <QDialog>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;

// 日期框_清理日期 and 组合框_清理原因 with their labels, on one row of the layout; the kind starts
// empty.
void add_disposal_fields(QWidget* window, QGridLayout* layout, int row, QDateEdit** date,
                         QComboBox** kind);
// The refusal of an empty kind, in both disposal windows.
void refuse_empty_disposal_kind();

class AssetDisposalWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kNumberBox[] = "编辑框_资产编号";
  static constexpr char kNameBox[] = "编辑框_资产名称";
  static constexpr char kDate[] = "日期框_清理日期";
  static constexpr char kKind[] = "组合框_清理原因";
  static constexpr char kOkButton[] = "按钮_确定";
  static constexpr char kCancelButton[] = "按钮_取消";

  explicit AssetDisposalWindow(QWidget* parent = nullptr);
  ~AssetDisposalWindow() override;

  // False when the current row's asset was not found (the refusal has been shown): the window
  // is not to open.
  bool found() const { return found_; }
  // 按钮_确定.
  void dispose_asset();

 private:
  QLineEdit* number_ = nullptr;
  QLineEdit* name_ = nullptr;
  QDateEdit* date_ = nullptr;
  QComboBox* kind_ = nullptr;
  bool found_ = false;
};
