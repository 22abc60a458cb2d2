#pragma once
// "批量修改": sets one field, a column of 固定资产 or a custom field of 自定数据, to one value on
// every collected asset of the main list, all of them or none.

#include <QDialog>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// `update` (an UPDATE without its WHERE) on every asset of `numbers`, all or none: false with the
// database's text in *error.
bool set_field_on_assets(db::Connection& connection, const QString& update,
                         const QStringList& numbers, QString* error);

class BatchModifyWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kFieldCombo[] = "组合框1";
  static constexpr char kValueGroup[] = "分组框1";
  static constexpr char kTextBox[] = "编辑框_项目文本";  // the three pickers write here
  static constexpr char kNumberBox[] = "编辑框_项目数值";
  static constexpr char kDateBox[] = "日期框_项目值";
  static constexpr char kChoiceCombo[] = "组合框_选择框";
  static constexpr char kPickButton[] = "按钮_选择";
  static constexpr char kOkButton[] = "按钮1";
  static constexpr char kLeaveButton[] = "按钮2";
  // Item data of a fixed field; a custom field's item carries its 字段类型 (1 text, 2 number,
  // 3 date).
  static constexpr int kFixedField = 0;

  explicit BatchModifyWindow(QWidget* parent = nullptr);

  void init_batch_modify_window();
  void choose_batch_modify_field();
  void pick_batch_modify_value();
  void apply_batch_modify();

 private:
  QWidget* shown_editor() const;
  // The SET clause's value as an SQL literal from the editor shown; empty after a message.
  QString value_literal();
};
