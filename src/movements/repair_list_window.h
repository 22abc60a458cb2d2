#pragma once
// "资产维修查询": the repair records, filtered through RepairQueryWindow; deletes a record and
// prints the list shown.

#include <QDialog>
#include <QString>

class QTableWidget;

class RepairListWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kGrid[] = "表格_维修";
  static constexpr char kToolbar[] = "工具条2";
  static constexpr char kStatusBar[] = "状态条1";

  explicit RepairListWindow(QWidget* parent = nullptr);
  ~RepairListWindow() override;

  // Shows the records of `sql`; a query that fails leaves the grid as it was.
  void load_repair_query_grid(const QString& sql);
  // A toolbar click, by the button's caption.
  void dispatch_toolbar(const QString& caption);
  void delete_repair_record();
  void print_repair_list();
  QString shown_sql() const { return shown_sql_; }
  QTableWidget* grid() const { return grid_; }

 private:
  QTableWidget* grid_ = nullptr;
  QString shown_sql_;
};

// 资产维修查询.
void open_repair_list(QWidget* parent);
