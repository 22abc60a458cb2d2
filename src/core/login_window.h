#pragma once
// 用户登陆: the operator chooses his name and types his password. The tag says which login
// this is: "首次登录" at start-up (离开 ends the program) or "重新登录" from the menu (离开
// keeps the operator who is logged in). The window cannot be closed any other way.

#include <QDialog>

class QComboBox;
class QLineEdit;

class LoginWindow : public QDialog {
  Q_OBJECT

 public:
  // done() result of 离开 at the first login: the program must end.
  static constexpr int kEndProgram = 2;

  // Object names that handlers and tests find the window's parts by.
  static constexpr char kStatusBar[] = "状态条1";
  static constexpr char kUserCombo[] = "组合框_用户名";
  static constexpr char kPasswordEdit[] = "编辑框_用户密码";
  static constexpr char kOkButton[] = "超级按钮_确定";
  static constexpr char kLeaveButton[] = "超级按钮_离开";
  static constexpr char kOrganisationLabel[] = "标签_授权单位";
  static constexpr char kTitleLabel[] = "软件标题";

  // `main_window` receives the rights and the operator's status panel; it is the parent only
  // at a re-login.
  explicit LoginWindow(QWidget* main_window, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;  // Escape is refused like the close box
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void initialise();
  void confirm();
  void leave();

  QWidget* main_window_ = nullptr;
  QComboBox* user_combo_ = nullptr;
  QLineEdit* password_edit_ = nullptr;
  bool initialised_ = false;
  bool closing_ = false;
};

// The hint of the login's status bar while 管理员 still has the initial password.
QString initial_password_hint(const QString& initial_admin_password);

// Opens the login modally with the tag ("首次登录" or "重新登录"); false when its 离开 ended
// the program (first login only).
bool open_login_window(QWidget* main_window, const QString& tag);
