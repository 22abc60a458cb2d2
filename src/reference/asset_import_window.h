#pragma once
// "导入资产数据": the file chosen before the window opened (WindowHandoff.import_file_path) is
// read at opening; the operator sets which file column feeds each asset column and custom
// field, then imports. The caption says what the window is busy with.

#include <QDialog>
#include <QString>

#include <vector>

#include "reference/sheet_import.h"

class QLabel;
class QPushButton;
class QTableWidget;

class AssetImportWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kLabel[] = "标签1";
  static constexpr char kFieldGrid[] = "表格字段表";
  static constexpr char kStart[] = "按钮_开始导入";
  static constexpr char kLeave[] = "按钮_离开";
  static constexpr char kIdleCaption[] = "导入资产数据";
  // Column 1's item data of a custom field's row.
  static constexpr char kCustomRow[] = "C";

  explicit AssetImportWindow(QWidget* parent = nullptr);

  QTableWidget* field_grid() const { return fields_; }
  // The file's lines as read at opening (the heading first).
  const std::vector<ImportLine>& lines() const { return lines_; }
  // Sets the file column (-1: none) of a mapping row, as a choice in its drop-down list does.
  void set_mapping(int row, int file_column);
  void start_import();
  void leave();

 protected:
  // Esc and the title bar's close button, as 离开.
  void reject() override;

 private:
  void load_file(const QString& path);
  bool busy() const;
  void set_busy(const QString& caption);

  QTableWidget* fields_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* leave_ = nullptr;
  std::vector<ImportLine> lines_;
};

// 导入资产数据 of the main menu: the file, the window, then the main list by the default query.
void open_asset_import(QWidget* owner);
