#pragma once
// 报表展示器: one template with its data, as a query display (mode 1) or a print preview
// (mode 2), as the report manager handed it over in report_viewer_request(). Its tool bar
// prints, previews, exports and chooses the shown columns.

#include <QDialog>

class QToolBar;
class QAction;
class QDate;

namespace report {
class DisplayViewer;
}

class ReportViewerWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kDisplayViewer[] = "集_查询显示器";
  static constexpr char kPrintViewer[] = "集_打印预览器";
  static constexpr char kToolBar[] = "工具条1";
  // The due-date window and its date, read by the due rule.
  static constexpr char kDueAnalysisWindow[] = "DueAnalysisWindow";
  static constexpr char kDueAnalysisDate[] = "日期框1";

  explicit ReportViewerWindow(QWidget* parent = nullptr);
  ~ReportViewerWindow() override;

  // By the caption of the tool bar's button: 打印, 导出, 设置, 离开, 预览.
  void run_viewer_toolbar_command(const QString& caption);

  QToolBar* toolBar() const { return tool_bar_; }
  QAction* action(const QString& caption) const;
  report::DisplayViewer* displayViewer() const { return display_; }
  QWidget* printViewer() const { return print_; }
  int mode() const { return mode_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void bind_data();
  void layout_viewers();

  int mode_ = 1;
  QToolBar* tool_bar_ = nullptr;
  report::DisplayViewer* display_ = nullptr;
  QWidget* print_ = nullptr;
};

// The date chosen in the due-date window when it is open; invalid otherwise.
QDate due_analysis_date();
