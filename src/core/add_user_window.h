#pragma once
// 添加新用户: a user name and a password typed twice; the new user has no rights until they are
// set in the rights grid. The window stays open for the next user.

#include <QDialog>

class QLineEdit;

class AddUserWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kNameEdit[] = "编辑框_用户名称";
  static constexpr char kPasswordEdit[] = "编辑框_用户密码";
  static constexpr char kConfirmEdit[] = "编辑框_密码确认";
  static constexpr char kOkButton[] = "按钮_确定";
  static constexpr char kCancelButton[] = "按钮_取消";

  explicit AddUserWindow(QWidget* parent = nullptr);

 private:
  void add_user();

  QLineEdit* name_ = nullptr;
  QLineEdit* password_ = nullptr;
  QLineEdit* confirm_ = nullptr;
};
