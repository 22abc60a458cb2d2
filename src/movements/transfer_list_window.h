#pragma once
// "资产调拨查询": the transfer history with its assets, filtered through TransferQueryWindow;
// deletes a transfer (the asset's latest sets the asset back), prints the list shown and lets
// the operator choose its columns.

#include <QDialog>
#include <QString>

class QTableWidget;
class QToolBar;

class TransferListWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kGrid[] = "表格_调拨表";
  static constexpr char kToolbar[] = "工具条2";
  static constexpr char kStatusBar[] = "状态条1";

  explicit TransferListWindow(QWidget* parent = nullptr);
  ~TransferListWindow() override;

  // Shows the rows of `sql` (the list query, maybe narrowed); a query that fails leaves the
  // grid as it was.
  void load_transfer_query_grid(const QString& sql);
  // A toolbar click, by the button's caption.
  void dispatch_toolbar(const QString& caption);
  void delete_transfer_record();
  void print_transfer_list();
  // The SQL of the rows shown now.
  QString shown_sql() const { return shown_sql_; }
  QTableWidget* grid() const { return grid_; }

 private:
  QTableWidget* grid_ = nullptr;
  QString shown_sql_;
};

// 资产调拨查询.
void open_transfer_list(QWidget* parent);
