#pragma once
// "单据查询": the stock document headers of a period, of every kind or of one, each opened in
// its own document window.

#include <QDialog>

class QComboBox;
class QDateEdit;
class QTableWidget;

class DocumentQueryWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kStartDate[] = "日期框_开始日期";
  static constexpr char kEndDate[] = "日期框_终止日期";
  static constexpr char kKindCombo[] = "组合框1";
  static constexpr char kRunButton[] = "超级按钮_开始统计";
  static constexpr char kOpenButton[] = "超级按钮_查看单据";
  static constexpr char kLeaveButton[] = "超级按钮_离开";
  static constexpr char kGrid[] = "表格单据";

  explicit DocumentQueryWindow(QWidget* parent = nullptr);
  ~DocumentQueryWindow() override;

  void run_document_query();
  void open_document_of_query_row();

 private:
  QDateEdit* start_ = nullptr;
  QDateEdit* end_ = nullptr;
  QComboBox* kind_ = nullptr;
  QTableWidget* grid_ = nullptr;
};
