#pragma once
// 报表导入: adds a template file (.grf) to 报表模板 as a new row, filed under the code of the
// window that opened it (the report manager, or the report designer), which it then refreshes.

#include <QDialog>

class QComboBox;
class QLineEdit;

class ReportImportWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kFileEdit[] = "编辑框文件名";
  static constexpr char kChooseButton[] = "按钮选择导入文件";
  static constexpr char kCategoryCombo[] = "组合框模板类别";
  static constexpr char kImportButton[] = "按钮确定导入";
  static constexpr char kLeaveButton[] = "按钮离开";

  explicit ReportImportWindow(QWidget* parent = nullptr);

  void import_template_file();

 private:
  void choose_file();
  // The report code the new row is filed under; empty when the operator gave none.
  QString import_code();

  QLineEdit* file_edit_ = nullptr;
  QComboBox* category_combo_ = nullptr;
};

void open_report_import(QWidget* parent);
