#pragma once
// "导入资产类别": asset categories (code, name, parent code, number prefix) from a workbook or a
// comma-separated file, checked by the category editor's rules, imported in one transaction.

#include <QDialog>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

class ImportRun;
class QPushButton;
class QTableWidget;

// A file row; its cells are taken without their outer blanks, as the category editor takes them.
struct CategoryImportRow {
  int file_row = 0;
  QString code;
  QString name;
  QString parent_code;
  QString prefix;
};

// The editor's rules for a file's rows in order: a code and a name, a code neither stored nor
// earlier in the file, a parent stored or accepted earlier in the file, a code longer than its
// parent's and beginning with it.
class CategoryRowCheck {
 public:
  // "" when the row (its cells trimmed) may be added; else why not. Counts its code as seen.
  QString check(const CategoryImportRow& row);
  // The row's code may be a parent of the rows after it.
  void accept(const CategoryImportRow& row);

 private:
  QSet<QString> seen_;      // codes of the rows before, lower case
  QSet<QString> accepted_;  // codes of those that passed (or were stored)
};

// The check column's text of each row: "OK" or the refusal.
QStringList check_category_rows(const std::vector<CategoryImportRow>& rows);

// Checks again and inserts the rows that pass, each on its own inside `run`; *results gets
// each row's import text. False with *error when nothing could be stored.
bool import_category_rows(const std::vector<CategoryImportRow>& rows, QStringList* results,
                          ImportRun* run, QString* error);

class CategoryImportWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kChooseFile[] = "超级按钮_选择文件";
  static constexpr char kCheck[] = "超级按钮_检查数据";
  static constexpr char kImport[] = "超级按钮_执行导入";
  static constexpr char kLeave[] = "超级按钮_离开";
  static constexpr char kGrid[] = "表格";
  static constexpr char kStatusBar[] = "状态条1";
  static constexpr int kCheckColumn = 4;
  static constexpr int kImportColumn = 5;

  explicit CategoryImportWindow(QWidget* parent = nullptr);

  QTableWidget* grid() const { return grid_; }
  // 选择文件: the file into the grid, heading as the header, every data line a row.
  bool load_import_grid();
  void check_data();
  void run_import();

 private:
  std::vector<CategoryImportRow> grid_rows() const;

  QTableWidget* grid_ = nullptr;
  QPushButton* check_ = nullptr;
  QPushButton* import_ = nullptr;
};
