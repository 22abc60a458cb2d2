#pragma once
// "配置项目排列顺序": a copy of the configuration window's item list, moved up and down and
// written as the items' order only by 保存后退出.

#include <QDialog>

class QListWidget;
class QTableWidget;

class ConfigItemOrderWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kList[] = "列表框1";
  static constexpr char kUpButton[] = "按钮_向上移动";
  static constexpr char kDownButton[] = "按钮_向下移动";
  static constexpr char kSaveButton[] = "按钮_保存顺序";
  static constexpr char kLeaveButton[] = "按钮_离开保存";

  // `items`: the configuration grid (names in column 0, the item's ID as row data).
  ConfigItemOrderWindow(QTableWidget* items, QWidget* parent = nullptr);

  QListWidget* list() const { return list_; }
  void move_config_item_up();
  void move_config_item_down();
  // Writes the shown order (1, 2, ...) in one transaction; false, with the reason shown, when
  // it fails, and the window stays.
  bool save_config_item_order();

 private:
  void swap_entries(int a, int b);

  QListWidget* list_ = nullptr;
};
