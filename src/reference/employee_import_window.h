#pragma once
// The employee import of the department and employee window: a workbook or comma-separated
// file shown in a grid, every row with a new employee number inserted, inserted rows green and
// failed ones red, skipped ones named.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <vector>

class ImportRun;
class QTableWidget;

// The file's columns, in order, as the insert names them.
extern const char* const kEmployeeImportColumns[13];

struct EmployeeImportRow {
  int file_row = 0;
  QStringList fields;  // the 13 columns
  int width = 0;       // fields the file's line had
};

enum class EmployeeImportOutcome { Imported, Skipped, Failed };

struct EmployeeImportResult {
  EmployeeImportOutcome outcome = EmployeeImportOutcome::Skipped;
  QString reason;
};

// Imports the rows in one transaction: a row without its number or with one already stored
// (earlier rows of the file included) is skipped, one with a 性别 other than 男 or 女, more
// than 13 fields or a value the database refuses fails. False with *error when nothing could
// be stored.
bool import_employee_rows(const std::vector<EmployeeImportRow>& rows,
                          std::vector<EmployeeImportResult>* results, ImportRun* run,
                          QString* error);

class EmployeeImportWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kOpen[] = "按钮_打开电子表格";
  static constexpr char kImport[] = "按钮1";
  static constexpr char kLeave[] = "按钮2";
  static constexpr char kGrid[] = "fg";
  static constexpr char kHint[] = "标签1";
  // After the file's 13 columns: why a row was not imported.
  static constexpr int kResultColumn = 14;

  explicit EmployeeImportWindow(QWidget* parent = nullptr);

  QTableWidget* grid() const { return grid_; }
  void open_sheet();
  void run_import();

 private:
  QTableWidget* grid_ = nullptr;
};
