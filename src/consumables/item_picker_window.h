#pragma once
// "选择低耗品": finds consumable items by category, name, code or name initials and puts them
// into the lines of the stock document being entered or changed (the first document window
// open of 入库, 领用, 盘盈, 盘亏). It stays open until 离开, so several items can be picked.

#include <QDialog>

#include "consumables/item_lists.h"

class QLineEdit;
class QTableWidget;
class QTreeWidget;
class StockDocumentWindow;

class ItemPickerWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kTree = kItemTree;
  static constexpr const char* kGrid = kItemGrid;
  static constexpr const char* kNameBox = kItemNameBox;
  static constexpr const char* kNameFind = kItemNameFind;
  static constexpr const char* kCodeBox = kItemCodeBox;
  static constexpr const char* kCodeFind = kItemCodeFind;
  static constexpr char kInitialsBox[] = "编辑框_拼音";
  static constexpr char kPickButton[] = "按钮_选择";
  static constexpr char kLeaveButton[] = "按钮_离开";

  explicit ItemPickerWindow(QWidget* parent = nullptr);
  ~ItemPickerWindow() override;

  // The document window the picks go to; nullptr when none is open.
  static StockDocumentWindow* target();

  void list_category(const QString& category);  // empty: every item
  void find_by_name();
  void find_by_code();
  // Hides the rows whose name initials do not contain the text (all shown for an empty text).
  void filter_by_initials(const QString& letters);
  void pick_current_item();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  bool listed_ = false;
  QTreeWidget* tree_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* code_ = nullptr;
  QLineEdit* initials_ = nullptr;
};
