#pragma once
// 选择显示表格数据：: every column of the handed grid but the fixed one as a ticked (shown) or
// unticked item. 保存 applies the ticks to the grid and stores them in GRIDSET.INI; 返回
// changes nothing. The grid and its section come from window_handoff().

#include <QDialog>

class QCheckBox;
class QListWidget;

class ColumnChooserWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kSelectAllBox[] = "选择框1";
  static constexpr char kSaveButton[] = "按钮_保存退出";
  static constexpr char kBackButton[] = "按钮_不保存退出";
  static constexpr char kList[] = "选择列表框1";

  explicit ColumnChooserWindow(QWidget* parent = nullptr);

 private:
  void fill_column_checklist();
  void set_all_ticks(bool ticked);
  void save_column_visibility();

  QCheckBox* select_all_ = nullptr;
  QListWidget* list_ = nullptr;
};
