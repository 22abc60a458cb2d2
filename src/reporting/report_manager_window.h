#pragma once
// 报表管理器: the stored templates of the print request's code. The operator copies, renames,
// deletes, designs, imports and exports them, and shows the chosen one as a query display or a
// print preview. Closing the window empties the print request.

#include <QDialog>

class QTableWidget;

class ReportManagerWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kTemplateGrid[] = "表格模板列表";
  static constexpr char kPreviewButton[] = "按钮_打印预览";
  static constexpr char kDisplayButton[] = "按钮_查询显示";
  static constexpr char kCopyButton[] = "按钮_新建模板";
  static constexpr char kDeleteButton[] = "按钮_删除模板";
  static constexpr char kRenameButton[] = "按钮_模板改名";
  static constexpr char kDesignButton[] = "按钮_设计模板";
  static constexpr char kExportButton[] = "按钮_导出模板";
  static constexpr char kImportButton[] = "按钮_导入模板";
  static constexpr char kLeaveButton[] = "按钮_离开";

  explicit ReportManagerWindow(QWidget* parent = nullptr);
  ~ReportManagerWindow() override;

  // Fills the list and the two tags from the database.
  void load_template_list();
  // Mode 1 query display, 2 print preview, of the selected template.
  void open_report_viewer(int mode);

  QTableWidget* grid() const { return grid_; }
  // The ID of the selected template; 0 when no row is selected.
  qint64 selected_id() const;

 private:
  void copy_template();
  void rename_template();
  void delete_template();
  void design_template();
  void export_template();
  void import_template();
  QString selected_name() const;

  QTableWidget* grid_ = nullptr;
};

// Opens the manager modally over the parent for the print request as it is filled now.
void open_report_manager(QWidget* parent = nullptr);
