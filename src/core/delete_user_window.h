#pragma once
// 删除用户: any user but 管理员, after a question. The window stays open for the next one.

#include <QDialog>

class QComboBox;

class DeleteUserWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kUserCombo[] = "组合框_用户";
  static constexpr char kOkButton[] = "按钮_确定";
  static constexpr char kCancelButton[] = "按钮_取消";

  explicit DeleteUserWindow(QWidget* parent = nullptr);

 private:
  void delete_user();

  QComboBox* users_ = nullptr;
};
