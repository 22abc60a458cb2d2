#pragma once
// "固定资产清理查询": the disposed assets, with the configuration and history of the selected
// one on the tabs below; filters them through DisposalQueryWindow, prints the list and restores
// an asset to the active register.

#include <QDialog>

class QTabWidget;
class QTableWidget;
class QToolBar;

class DisposalListWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kGrid[] = "表格_清理";
  static constexpr char kToolbar[] = "工具条2";
  static constexpr char kStatusBar[] = "状态条1";
  static constexpr char kAllDisposedSql[] =
      "select * from 固定资产 where 清理标志=yes order by 资产编号 asc";

  explicit DisposalListWindow(QWidget* parent = nullptr);
  ~DisposalListWindow() override;

  void load_disposal_query_grid(const QString& sql);
  // A toolbar click, by the button's caption.
  void dispatch_toolbar(const QString& caption);
  // The configuration page and the page of the current tab, for the current row.
  void show_disposed_asset_details();
  void restore_disposed_asset();
  void print_list();
  QString shown_sql() const { return shown_sql_; }
  QTableWidget* grid() const { return grid_; }
  QTabWidget* tabs() const { return tabs_; }

 private:
  QTableWidget* grid_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  QString shown_sql_;
};
