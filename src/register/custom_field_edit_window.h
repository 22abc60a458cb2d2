#pragma once
// "自定义项目信息": one custom field's name and type. Tag "0" enters a new field, "1" retypes the
// field selected in the design window (its name then stays as it is).

#include <QDialog>

class CustomFieldDesignWindow;
class QComboBox;
class QLineEdit;

class CustomFieldEditWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kModeNew[] = "0";
  static constexpr char kModeChange[] = "1";
  static constexpr char kNameBox[] = "编辑框_字段名称";
  static constexpr char kTypeCombo[] = "组合框_字段类型";
  static constexpr char kSaveButton[] = "按钮_保存字段";
  static constexpr char kLeaveButton[] = "按钮_离开";

  explicit CustomFieldEditWindow(CustomFieldDesignWindow* design);

  // Takes the selected field of the design window when the tag is "1".
  void prepare_editor();
  void save_custom_field_definition();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CustomFieldDesignWindow* design_;
  QLineEdit* name_box_ = nullptr;
  QComboBox* type_combo_ = nullptr;
  bool prepared_ = false;
};
