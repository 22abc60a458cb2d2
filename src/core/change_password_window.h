#pragma once
// 更改密码: the logged-in operator's own password, checked against the digest the login kept.

#include <QDialog>

class QLineEdit;

class ChangePasswordWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kOldEdit[] = "编辑框_原密码";
  static constexpr char kNewEdit[] = "编辑框_新密码";
  static constexpr char kConfirmEdit[] = "编辑框_新密码确认";
  static constexpr char kOkButton[] = "按钮_确定";
  static constexpr char kCancelButton[] = "按钮_取消";

  explicit ChangePasswordWindow(QWidget* parent = nullptr);

 private:
  void change_password();

  QLineEdit* old_ = nullptr;
  QLineEdit* new_ = nullptr;
  QLineEdit* confirm_ = nullptr;
};
