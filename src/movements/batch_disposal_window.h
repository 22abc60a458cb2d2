#pragma once
// "固定资产批量清理": disposes of the assets ticked in the main list (as the opener collected
// them into AssetListState.ticked_asset_numbers) all at once; stays open until 离开.

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;

class BatchDisposalWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kCountLabel[] = "标签_选中数量";
  static constexpr char kOkButton[] = "按钮_确定";
  static constexpr char kCancelButton[] = "按钮_取消";

  explicit BatchDisposalWindow(QWidget* parent = nullptr);
  ~BatchDisposalWindow() override;

  // 按钮_确定.
  void dispose_ticked_assets();

 private:
  QDateEdit* date_ = nullptr;
  QComboBox* kind_ = nullptr;
};
