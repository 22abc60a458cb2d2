#pragma once
// 权限管理: every user but 管理员 with his rights as ticks. The ticks are held in the grid until
// 确定 writes them all in one transaction; 取消 and the title bar discard them. Edited rights
// take effect at that user's next login.

#include <QDialog>

#include <vector>

#include "core/user_accounts.h"

class QTableWidget;

class UserRightsWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kGrid[] = "表格_权限管理";
  static constexpr char kOkButton[] = "按钮_确定";
  static constexpr char kCancelButton[] = "按钮_不保存修改并退出";
  // Grid column of the user name; the rights follow in the order of kRightsColumns.
  static constexpr int kNameColumn = 1;

  explicit UserRightsWindow(QWidget* parent = nullptr);

 private:
  void fill_grid();
  std::vector<UserRights> ticked_rights() const;
  void save();

  QTableWidget* grid_ = nullptr;
};
