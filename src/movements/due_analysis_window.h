#pragma once
// "固定资产到期分析统计": starts the due-date report over the active assets, of one department
// and those below it or of all; the viewer reads this window's date box while the report runs,
// so the window stays open under the report manager.

#include <QDialog>
#include <QString>

#include "reference/picker_targets.h"
#include "reporting/report_viewer_window.h"

class QDateEdit;
class QLineEdit;

// The report's query: every active asset joined with its custom-field row, or only those of
// the department path and the paths below it. A path of blanks only means all departments.
QString due_analysis_sql(const QString& department);

class DueAnalysisWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kDepartmentBox = picker::kDueDepartmentBox;
  static constexpr const char* kDateBox = ReportViewerWindow::kDueAnalysisDate;
  static constexpr char kPickButton[] = "按钮_选择部门";
  static constexpr char kRunButton[] = "按钮_执行统计";
  static constexpr char kCloseButton[] = "按钮_离开";

  explicit DueAnalysisWindow(QWidget* parent = nullptr);
  ~DueAnalysisWindow() override;

  void run_due_analysis();

 private:
  QLineEdit* department_ = nullptr;
  QDateEdit* date_ = nullptr;
};
