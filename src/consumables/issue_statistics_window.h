#pragma once
// "领用统计": every requisition line of a period, for all departments or exactly one, with the
// item's category, as a report; printed, and the document of a line opened in its window.

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QTreeWidget;
namespace report {
class DisplayViewer;
class Report;
}  // namespace report

class IssueStatisticsWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kStartDate[] = "日期框_开始日期";
  static constexpr char kEndDate[] = "日期框_终止日期";
  static constexpr char kDepartmentBox[] = "组合框_领用部门";
  static constexpr char kDepartmentButton[] = "按钮1";
  static constexpr char kDepartmentTree[] = "树型框1";
  static constexpr char kRunButton[] = "超级按钮_开始统计";
  static constexpr char kOpenButton[] = "超级按钮_查看单据";
  static constexpr char kPreviewButton[] = "超级按钮_打印明细表";
  static constexpr char kLeaveButton[] = "超级按钮_离开";
  static constexpr char kViewer[] = "GRDisplayViewer1";
  static constexpr char kAllDepartments[] = "全部";

  explicit IssueStatisticsWindow(QWidget* parent = nullptr);
  ~IssueStatisticsWindow() override;

  // The statement of the chosen period and department.
  QString issue_statistics_sql() const;
  void run_issue_statistics();
  void open_document_of_issue_report_row();
  void preview_issue_report();

  report::DisplayViewer* viewer() const { return viewer_; }
  report::Report& report() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QDateEdit* start_ = nullptr;
  QDateEdit* end_ = nullptr;
  QLineEdit* department_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  report::DisplayViewer* viewer_ = nullptr;
};
