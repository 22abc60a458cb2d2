#pragma once
// "资产分类动态报表": the asset report of template gdzcflb in the window's viewer, with the
// columns shown and the grouping column chosen by the operator. A column layout changed in the
// viewer is saved over the run folder's template file. The report object lives for the run
// (report_objects().category_report); each opening loads the template into it afresh.

#include <QDialog>

class QComboBox;
class QListWidget;

namespace report {
class DisplayViewer;
class Field;
class Report;
}  // namespace report

class DynamicCategoryReportWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kFieldList[] = "选择列表框1";
  static constexpr char kGroupBox[] = "组合框1";
  static constexpr char kRegenerateButton[] = "按钮_重新生成";
  static constexpr char kPreviewButton[] = "按钮_打印预览";
  static constexpr char kReturnButton[] = "按钮_返回";
  static constexpr char kViewer[] = "GRDisplayViewer1";
  static constexpr char kTemplateCode[] = "gdzcflb";
  static constexpr char kTemplateFile[] = "gdzcflb.grf";
  static constexpr char kCategoryGrouping[] = "资产分类";

  explicit DynamicCategoryReportWindow(QWidget* parent = nullptr);
  ~DynamicCategoryReportWindow() override;

  void fill_report_field_checklist();
  // 重新生成.
  void regenerate_category_report();
  // 打印预览.
  void preview_category_report();

  // The report's events.
  void apply_field_ticks();
  void save_column_layout();

  report::DisplayViewer* viewer() const { return viewer_; }
  QListWidget* fieldList() const { return fields_; }
  static report::Report& category_report();
  // The run folder's template file (report/gdzcflb.grf, its name matched without regard to the
  // case of Latin letters); the name in lower case when there is none.
  static QString layout_file_path();

 private:
  QListWidget* fields_ = nullptr;
  QComboBox* grouping_ = nullptr;
  report::DisplayViewer* viewer_ = nullptr;
};

// The text the report shows for a field: the name alone of a "code name" category text.
void category_field_display_text(const report::Field& field, QString& text);
