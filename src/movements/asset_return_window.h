#pragma once
// "固定资产归还": the open loans, returned one at a time (the selected row), by ticks, or by a
// scanned asset number. The chosen mode survives in buy.dll.

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTableWidget;

class AssetReturnWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kReturner[] = "组合框_归还人";
  static constexpr char kMode[] = "组合框_归还方式";
  static constexpr char kReturnDate[] = "日期框_归还日期";
  static constexpr char kNumberBox[] = "编辑框_资产编号";
  static constexpr char kNameBox[] = "编辑框_资产名称";
  static constexpr char kSpecBox[] = "编辑框_规格型号";
  static constexpr char kGrid[] = "表格_借出明细";
  static constexpr char kReturnButton[] = "按钮_确定";
  static constexpr char kQueryButton[] = "按钮_查询";
  static constexpr char kCloseButton[] = "按钮_关闭";
  // buy.dll, where the mode is kept.
  static constexpr char kSettingsFile[] = "buy.dll";
  static constexpr char kSettingsSection[] = "视图";
  static constexpr char kSettingsKey[] = "资产归还方式";
  enum Mode { kSingle = 0, kBatch = 1, kScan = 2 };

  explicit AssetReturnWindow(QWidget* parent = nullptr);
  ~AssetReturnWindow() override;

  // The open-loans query every reload starts from.
  static QString open_loans_sql();
  void load_open_loans_grid(const QString& sql);
  void return_loaned_assets();
  // Enter in 编辑框_资产编号.
  void scan_number();
  void set_mode(int mode);
  QTableWidget* grid() const { return grid_; }

 private:
  void apply_mode_layout(int mode);
  void row_changed(int row);
  void row_clicked(int row);
  void return_single(bool scan);
  void return_ticked();
  int row_id(int row) const;

  QComboBox* returner_ = nullptr;
  QComboBox* mode_ = nullptr;
  QDateEdit* date_ = nullptr;
  QLineEdit* number_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* spec_ = nullptr;
  QTableWidget* grid_ = nullptr;
};
