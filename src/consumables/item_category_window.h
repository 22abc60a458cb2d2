#pragma once
// "低耗品分类": the flat list of consumable categories (商品类别). Items name their category
// by its text, so adding or deleting one changes no item.

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

class ItemCategoryWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kList[] = "列表框1";
  static constexpr char kNameBox[] = "编辑框1";
  static constexpr char kNewButton[] = "按钮_向后插入";
  static constexpr char kDeleteButton[] = "按钮_删除";
  static constexpr char kOkButton[] = "按钮_确定";
  static constexpr char kCancelButton[] = "按钮_取消";
  static constexpr char kCloseButton[] = "按钮_关闭";

  explicit ItemCategoryWindow(QWidget* parent = nullptr);
  ~ItemCategoryWindow() override;

  void fill_category_list();
  void begin_new_category();
  void store_new_category();
  void cancel_new_category();
  void delete_selected_category();

 private:
  void set_adding(bool adding);

  QListWidget* list_ = nullptr;
  QLineEdit* name_ = nullptr;
  QPushButton* new_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  int inserted_ = -1;  // the entry 新建 put into the list
};
