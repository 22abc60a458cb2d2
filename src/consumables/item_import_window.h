#pragma once
// The item import: consumable items read from a workbook or comma-separated file into the grid
// `fg` (sheet row 2 on, columns A to H), then inserted as new items; the rows that were not
// stored turn red, with their reason.

#include <QDialog>

class QTableWidget;

class ItemImportWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kOpenButton[] = "按钮_打开电子表格";
  static constexpr char kImportButton[] = "按钮1";
  static constexpr char kLeaveButton[] = "按钮2";
  static constexpr char kGrid[] = "fg";
  static constexpr char kFileFilter[] = "电子表格(*.xls;*.xlsx;*.csv)";

  explicit ItemImportWindow(QWidget* parent = nullptr);
  ~ItemImportWindow() override;

  // Chooses a file and reads it into the grid; a file the reader refuses leaves the grid.
  void load_item_spreadsheet();
  bool load_item_file(const QString& path);
  void import_item_rows();
  // Whether a data row was refused by the last import (it is shown red).
  bool row_failed(int row) const;

  QTableWidget* grid() const { return grid_; }

 private:
  QTableWidget* grid_ = nullptr;
};
