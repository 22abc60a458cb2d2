#pragma once
// "新增资产类别" / "资产类别修改": adds a category below the parent handed over in
// window_handoff() (tag "0"), or changes the name and number prefix of an existing one (tag
// "1"), whose code stays.

#include <QDialog>

#include "reference/category_store.h"

class QLineEdit;

class CategoryEditWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kRuleLabel[] = "标签5";
  static constexpr char kCodeBox[] = "编辑框资产分类编号";
  static constexpr char kNameBox[] = "编辑框资产分类名称";
  static constexpr char kParentBox[] = "编辑框上级资产分类";
  static constexpr char kPrefixBox[] = "编辑框分类说明";
  static constexpr char kSaveButton[] = "超级按钮保存";
  static constexpr char kCancelButton[] = "超级按钮取消";
  static constexpr char kModeAdd[] = "0";
  static constexpr char kModeEdit[] = "1";

  explicit CategoryEditWindow(QWidget* parent = nullptr);

  // The category that tag "1" edits (read by its ID, never from an item's text).
  void set_edited_category(const CategoryRow& row) { edited_ = row; }
  // Fills the boxes for the tag; the opener calls it after setting the tag.
  void init_category_editor();
  // Checks and writes; the editor closes (accepted) on success and stays open otherwise.
  void save_category();

 private:
  void save_new_category(const QString& code, const QString& name, const QString& prefix);

  QLineEdit* code_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* parent_ = nullptr;
  QLineEdit* prefix_ = nullptr;
  CategoryRow edited_;
};
