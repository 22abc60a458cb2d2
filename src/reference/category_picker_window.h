#pragma once
// "选择资产分类": the category tree, from which the asset card (leaves only), the asset query
// and the batch-modify window take a category's reference text.

#include <QDialog>

class QTreeWidget;

class CategoryPickerWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kTree[] = "树型框1";
  static constexpr char kChooseButton[] = "按钮_选择分类";
  static constexpr char kLeaveButton[] = "按钮_离开选择分类";

  explicit CategoryPickerWindow(QWidget* parent = nullptr);

  QTreeWidget* tree() const { return tree_; }
  // Writes the selected category into the first open target and closes; false (and the
  // picker stays) when no target is open or the card is offered a category with children.
  bool return_selected_category();

 private:
  QTreeWidget* tree_ = nullptr;
};
