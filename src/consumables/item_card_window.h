#pragma once
// "物品档案": one consumable item added (tag "0") or edited (tag "1": the current row of the
// item archive's grid, with 上一条/下一条 stepping through its rows).

#include <QDialog>

class ItemArchiveWindow;
class QComboBox;
class QLineEdit;
class QPushButton;

class ItemCardWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kModeNew[] = "0";
  static constexpr char kModeEdit[] = "1";
  static constexpr char kCodeBox[] = "编辑框_编号";
  static constexpr char kNameBox[] = "编辑框_名称";
  static constexpr char kCategoryCombo[] = "组合框_分类";
  static constexpr char kSpecBox[] = "编辑框_规格";
  static constexpr char kUnitCombo[] = "组合框_单位";
  static constexpr char kPriceBox[] = "编辑框_均价";
  static constexpr char kStockBox[] = "编辑框_库存量";
  static constexpr char kRemarkBox[] = "编辑框_备注";
  static constexpr char kPreviousButton[] = "按钮_上一条";
  static constexpr char kNextButton[] = "按钮_下一条";
  static constexpr char kSaveButton[] = "按钮_保存";
  static constexpr char kLeaveButton[] = "按钮_离开";

  explicit ItemCardWindow(ItemArchiveWindow* archive);
  ~ItemCardWindow() override;

  void show_item_card_of_selected_row();
  void save_item_card();
  void show_previous_row();
  void show_next_row();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool editing() const;
  void open_card();
  void clear_for_next_item();

  ItemArchiveWindow* archive_;
  bool opened_ = false;
  QString stored_category_;  // the shown item's 分类 as stored
  QLineEdit* code_ = nullptr;
  QLineEdit* name_ = nullptr;
  QComboBox* category_ = nullptr;
  QLineEdit* spec_ = nullptr;
  QComboBox* unit_ = nullptr;
  QLineEdit* price_ = nullptr;
  QLineEdit* stock_ = nullptr;
  QLineEdit* remark_ = nullptr;
  QPushButton* previous_ = nullptr;
  QPushButton* next_ = nullptr;
};

// The code proposed for a new item: the code of the item added last plus one, read as a number
// ("1005" -> "1006", "0012" -> "13", none -> "1001"), passing over codes already in use.
QString make_next_item_code();
