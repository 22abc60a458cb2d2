#pragma once
// 请选择初始化条件: empties a group of tables so that an installation can start again. Each of
// the five options asks first, runs its deletes in one transaction and reports the outcome
// after the commit (or the rollback). A table the database does not have yet counts as empty.

#include <QDialog>
#include <QStringList>

#include <vector>

class QRadioButton;

namespace db {
class Connection;
}

struct InitialisationOption {
  const char* radio;  // object name of its radio button
  const char* caption;
  const char* question;  // OK/Cancel
  QStringList tables;    // emptied in this order
  bool reload_list = false;
  bool rebuild_trees = false;
};

// The five options in the window's order.
const std::vector<InitialisationOption>& initialisation_options();

// Empties the option's tables in one transaction; false with the reason, nothing emptied.
bool initialise_data(db::Connection& connection, const InitialisationOption& option,
                     QString* error);

class DataInitialisationWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kAssets[] = "单选框_所有资产数据";
  static constexpr char kBaseData[] = "单选框_所有基础数据";
  static constexpr char kAssetsAndBaseData[] = "单选框_所有资产数据及基础数据";
  static constexpr char kConsumables[] = "单选框_所有低耗品数据";
  static constexpr char kCategories[] = "单选框_资产类别";
  static constexpr char kOkButton[] = "按钮_确定";
  static constexpr char kExitButton[] = "按钮_退出";

  explicit DataInitialisationWindow(QWidget* parent = nullptr);

 private:
  void run_selected();

  std::vector<QRadioButton*> choices_;
};
