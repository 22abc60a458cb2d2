#pragma once
// "导入资产配置数据": the configuration values of stored assets from a workbook or a
// comma-separated file, a line being an asset number and "item:value|item:value"; each accepted
// asset's values are replaced, in one transaction.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class ImportRun;
class QPushButton;
class QTableWidget;

struct ConfigImportRow {
  int file_row = 0;
  QString asset_number;
  QString config_text;
  bool extra_fields = false;  // the line held more than the two fields
};

// Full-width forms (U+FF01..U+FF5E, the ideographic space) as their half-width characters.
QString to_half_width(const QString& text);

// The check of one row: "OK" and the (类别配置 ID, value) pairs to store, or every refusal.
struct ConfigRowCheck {
  QString result;
  std::vector<std::pair<qint64, QString>> items;
  bool ok() const { return result == QLatin1String("OK"); }
};
ConfigRowCheck check_config_row(const ConfigImportRow& row);

// Checks each row again and replaces the values of the assets that pass, each asset whole or
// not at all inside `run`; *results gets each row's import text. False with *error when nothing
// could be stored.
bool import_config_rows(const std::vector<ConfigImportRow>& rows, QStringList* results,
                        ImportRun* run, QString* error);

class ConfigDataImportWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kChooseFile[] = "按钮_选择文件";
  static constexpr char kCheck[] = "按钮_检查数据";
  static constexpr char kImport[] = "按钮_执行导入";
  static constexpr char kLeave[] = "按钮_离开";
  static constexpr char kGrid[] = "表格_配置数据";
  static constexpr int kNumberColumn = 1;
  static constexpr int kTextColumn = 2;
  static constexpr int kCheckColumn = 3;
  static constexpr int kImportColumn = 4;

  explicit ConfigDataImportWindow(QWidget* parent = nullptr);

  QTableWidget* grid() const { return grid_; }
  bool choose_file();
  void check_data();
  void run_import();

 private:
  std::vector<ConfigImportRow> grid_rows() const;
  void fit_columns();

  QTableWidget* grid_ = nullptr;
  QPushButton* check_ = nullptr;
  QPushButton* import_ = nullptr;
};
