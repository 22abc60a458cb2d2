#pragma once
// "物品档案管理": the master list of consumable items, by category or found by name or code,
// with the item card for a new or the selected item, deletion of an item no document uses, and
// the spreadsheet import.

#include <QDialog>

#include "consumables/item_lists.h"

class QLineEdit;
class QTableWidget;
class QTreeWidget;

class ItemArchiveWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kTree = kItemTree;
  static constexpr const char* kGrid = kItemGrid;
  static constexpr const char* kNameBox = kItemNameBox;
  static constexpr const char* kNameFind = kItemNameFind;
  static constexpr const char* kCodeBox = kItemCodeBox;
  static constexpr const char* kCodeFind = kItemCodeFind;
  static constexpr char kToolbar[] = "工具条";

  explicit ItemArchiveWindow(QWidget* parent = nullptr);
  ~ItemArchiveWindow() override;

  // The toolbar's buttons by caption: 离开, 编辑, 新建, 删除, 导入.
  void run_command(const QString& caption);
  void find_item_list_by_name();
  void find_item_list_by_code();
  void open_item_card_for_edit();
  void open_item_card_for_new();
  void delete_selected_item();
  // 导入: the item import, then every item listed.
  void open_item_import();
  // Lists the grid's last query again (its tag).
  void refill_item_grid();

  QTableWidget* grid() const { return grid_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool listed_ = false;
  QTreeWidget* tree_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* code_ = nullptr;
};
