#pragma once
// "固定资产借出查询": the loan records with their asset's value, filtered by view or by the
// criteria of LoanQueryWindow; deletes an open loan, undoes a return, prints the list and a
// loan's voucher.

#include <QDialog>

class QAction;
class QMenu;
class QTableWidget;
class QToolBar;

class LoanListWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kGrid[] = "表格_借出表";
  static constexpr char kToolbar[] = "工具条2";
  static constexpr char kStatusBar[] = "状态条1";
  static constexpr char kPrintMenu[] = "打印";
  static constexpr char kPrintVoucher[] = "打印固定资产借出凭证";
  static constexpr char kPrintList[] = "打印固定资产借出档案表";
  static constexpr char kQueryTag[] = "借出查询";

  explicit LoanListWindow(QWidget* parent = nullptr);
  ~LoanListWindow() override;

  // The list over the loans joined to their assets, plus the condition (" and …").
  static QString list_sql(const QString& condition);
  void load_loan_query_grid(const QString& sql);
  // A toolbar click, by the button's caption.
  void dispatch_toolbar(const QString& caption);
  void print_voucher();
  void print_list();
  void delete_current_loan();
  void undo_current_return();
  QString shown_sql() const { return shown_sql_; }
  QTableWidget* grid() const { return grid_; }
  QMenu* print_menu() const { return print_menu_; }

 private:
  int current_data_row() const;
  QString cell(int row, int column) const;

  QTableWidget* grid_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  QMenu* print_menu_ = nullptr;
  QWidget* status_ = nullptr;
  QString shown_sql_;
};
