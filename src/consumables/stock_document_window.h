#pragma once
// The window of a stock document kind (stock-in, requisition, stocktaking surplus and loss): one
// document at a time out of the kind's list, browsed, entered, changed, printed and deleted.
// The four windows are this design with the values of their kind (StockInWindow and its three
// siblings); the postings they run are plain functions (stock_posting.h).
//
// The opener may put a 单号 into the window's tag before opening it: the window then lists
// only the documents of its kind with that number. The toolbar's tag holds the state: "0" a new
// document, "1" the shown one being changed, otherwise the shown document's id ("0" when none).

#include <QDialog>
#include <QHash>
#include <QList>

#include "consumables/stock_document.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableWidget;
class QToolBar;
class QTreeWidget;

// What the item picker hands to the document: the item as the picker shows it.
struct PickedItem {
  QString code;
  QString name;
  QString spec;
  QString unit;
  QString price;  // 均价 with two decimals
};

class StockDocumentWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kToolbar[] = "工具条1";
  static constexpr char kNumberBox[] = "编辑框_单号";
  static constexpr char kDateBox[] = "日期框_日期";
  static constexpr char kRemarkBox[] = "编辑框_备注";
  static constexpr char kOperatorLabel[] = "标签_操作员";
  static constexpr char kTitleLabel[] = "标签_单据提示";
  static constexpr char kSupplierBox[] = "编辑框_供货单位";
  static constexpr char kDepartmentBox[] = "组合框_领用部门";
  static constexpr char kRecipientBox[] = "组合框_领用人";
  static constexpr char kDepartmentButton[] = "按钮1";
  static constexpr char kDepartmentTree[] = "树型框1";
  static constexpr char kLinesGrid[] = "表格_明细";
  static constexpr char kBackupGrid[] = "表格_备份";
  static constexpr char kTotalLabel[] = "标签_合计金额";
  static constexpr char kPicture[] = "画板1";
  // The grids' columns.
  enum Column { kCodeColumn, kNameColumn, kSpecColumn, kUnitColumn, kQuantityColumn,
                kPriceColumn, kAmountColumn };
  // The commands, in toolbar and menu order (nullptr: a separator).
  static constexpr const char* kCommands[] = {
      "新单", "修改", "保存", "取消", "删除", nullptr, "增行", "删行", nullptr, "首条", "前条",
      "后条", "末条", nullptr, "打印", nullptr, "退出"};

  ~StockDocumentWindow() override;

  stock::Kind kind() const { return kind_; }
  // The toolbar's tag: "0", "1" or the shown document's id.
  QString state() const;
  QAction* command(const QString& caption) const;
  // Runs a command by its caption, as its toolbar button and menu item do.
  void run_command(const QString& caption);

  // Lists the kind's documents (or those of the tag's 单号) and shows the newest. Runs when the
  // window is first shown; a save or deletion runs it again with an empty tag.
  void open_document_list();
  void show_current_document();
  // Amounts and the total, and the rows without 编号 removed (not in the surplus window).
  void recalc_document_totals();
  // Removes every line row whose 编号 is empty.
  void remove_rows_without_code();
  // The grid row of the first line with that 编号, -1 when none.
  int find_picked_item_row_in_document(const QString& code) const;
  // Adds the item as a line, or counts its line up by one.
  void add_picked_item(const PickedItem& item);
  // Whether the picker may add lines: in the new and edit states.
  bool accepts_lines() const;

  // The document as the window holds it (header, lines, removed lines).
  stock::Document current_document() const;
  // The shown document's stored lines (表格_备份).
  QList<stock::Line> stored_lines() const;

 protected:
  StockDocumentWindow(stock::Kind kind, QWidget* parent);
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build_header();
  void build_party(class QGridLayout* grid);
  void build_grids();
  void build_commands();
  void set_browsing_commands(bool browsing);
  void set_state(const QString& state);
  void show_empty_document();
  void fill_grid_row(QTableWidget* grid, int row, const stock::Line& line);
  void refill_recipients(const QString& department);
  void on_cell_changed(int row, int column);

  void new_document();
  void modify_document();
  void save_document();
  void cancel_changes();
  void delete_document();
  void add_line();
  void remove_line();
  void browse(int step);
  void print_document();
  void end_window();

  stock::Kind kind_;
  bool opened_ = false;
  bool filling_ = false;
  QList<qint64> documents_;  // ids of the listed documents, in id order
  int current_ = -1;         // index into documents_, -1 past either end or when empty
  QString shown_number_;     // the 单号 of the shown document as stored
  QList<stock::RemovedLine> removed_;

  QToolBar* toolbar_ = nullptr;
  QHash<QString, QAction*> actions_;
  QLineEdit* number_ = nullptr;
  QDateEdit* date_ = nullptr;
  QLineEdit* remark_ = nullptr;
  QLabel* operator_ = nullptr;
  QLineEdit* supplier_ = nullptr;
  QLineEdit* issue_department_ = nullptr;
  QComboBox* loss_department_ = nullptr;
  QComboBox* recipient_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QTableWidget* lines_ = nullptr;
  QTableWidget* backup_ = nullptr;
  QLabel* total_ = nullptr;
};
