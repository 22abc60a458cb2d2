/*
 * Empties chosen groups of tables after a confirmation. Each option names its radio button,
 * question, tables and the refreshes that follow, so the dialog and the deletion are both driven
 * by one list. The deletion runs in a single transaction, and the main window is refreshed only
 * after it has been committed.
 */
#include "core/data_initialisation_window.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/list_reloads.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"

// Built once and constant afterwards, so callers may keep pointers to its elements. Its order is
// also the order of the radio buttons.
const std::vector<InitialisationOption>& initialisation_options() {
  // Rows keyed by the deleted assets go with them: their photos with the assets, the attached
  // equipment and configuration values also in the combined option.
  static const std::vector<InitialisationOption> options = {
      {DataInitialisationWindow::kAssets,
       "所有资产数据",
       "你确定要删除所有资产数据吗？",
       {"固定资产", "资产借出", "资产维修", "资产调拨", "折旧", "附属设备", "自定数据", "资产配置",
        "照片", "图片文件"},
       true,
       true},
      {DataInitialisationWindow::kBaseData,
       "所有基础数据(不含资产分类)",
       "你确定要删除所有基础数据吗？",
       {"部门", "存放地点", "员工", "计量单位", "职务", "资产来源", "资产状态"},
       false,
       true},
      {DataInitialisationWindow::kAssetsAndBaseData,
       "所有资产数据及基础数据(不含资产分类)",
       "你确定要删除所有基础数据和资产数据吗？",
       {"固定资产", "资产借出", "资产维修", "资产调拨", "计量单位", "职务", "资产来源", "资产状态",
        "部门", "存放地点", "员工", "折旧", "自定数据", "照片", "图片文件", "附属设备", "资产配置"},
       true,
       true},
      {DataInitialisationWindow::kConsumables,
       "所有低耗品数据",
       "你确定要删除所有低耗品数据吗？",
       {"商品", "商品类别", "进销主表", "进销明细"},
       false,
       false},
      {DataInitialisationWindow::kCategories,
       "所有资产分类",
       "你确定要删除所有资产类别吗？",
       {"资产类别", "类别配置", "资产配置"},
       false,
       false},
  };
  return options;
}

bool initialise_data(db::Connection& connection, const InitialisationOption& option,
                     QString* error) {
  // Read once before the transaction begins; the loop removes rows but no tables, so the list
  // stays valid.
  const QStringList present = connection.userTables();
  if (!connection.beginTrans()) {
    if (error) *error = connection.lastError();
    return false;
  }
  bool ok = true;
  for (const QString& table : option.tables) {
    // A table that an older file does not have yet holds nothing to delete.
    if (!present.contains(table, Qt::CaseInsensitive)) continue;
    // Removes all rows and keeps the table itself. The first failure ends the loop, and the
    // rollback below restores the tables already emptied.
    ok = connection.execute(QStringLiteral("delete from ") + quote_sql_name(table));
    if (!ok) break;
  }
  // A failed commit clears ok as well, so it takes the same error path as a failed delete.
  if (ok) ok = connection.commitTrans();
  if (!ok) {
    // The reason is taken before the rollback, which is itself a call on the connection and could
    // replace it. The rollback is conditional because a failed commit may or may not leave the
    // transaction open.
    if (error) *error = connection.lastError();
    if (connection.inTransaction()) connection.rollbackTrans();
  }
  return ok;
}

DataInitialisationWindow::DataInitialisationWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DataInitialisationWindow"));
  setWindowTitle(QStringLiteral("请选择初始化条件:"));
  setFixedSize(400, 270);
  auto* box = ui::make<QGroupBox>(this, "分组框1");
  box->setGeometry(16, 10, 368, 200);
  auto* group = new QButtonGroup(this);
  // Steps of 34 put the five buttons at y = 28, 62, 96, 130 and 164. The last ends at 188, inside
  // the box height of 200; a sixth would need a taller box.
  int y = 28;
  for (const InitialisationOption& option : initialisation_options()) {
    auto* radio = ui::make<QRadioButton>(box, option.radio, QString::fromUtf8(option.caption));
    radio->setGeometry(20, y, 330, 24);
    group->addButton(radio);
    // Kept in step with initialisation_options(): run_selected() uses a button's index to find its
    // option.
    choices_.push_back(radio);
    y += 34;
  }
  auto* ok = ui::make<QPushButton>(this, kOkButton, QStringLiteral("确定(&O)"));
  ok->setGeometry(194, 226, 90, 28);
  auto* exit = ui::make<QPushButton>(this, kExitButton, QStringLiteral("退出(&X)"));
  exit->setGeometry(294, 226, 90, 28);
  // Enter must not start a deletion by pressing a button.
  for (QPushButton* b : {ok, exit}) b->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &DataInitialisationWindow::run_selected);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void DataInitialisationWindow::run_selected() {
  const std::vector<InitialisationOption>& options = initialisation_options();
  // No button is checked at opening, so this can stay null; the click is then ignored, as it is
  // without a connection.
  const InitialisationOption* option = nullptr;
  for (size_t i = 0; i < choices_.size(); ++i)
    if (choices_[i]->isChecked()) option = &options[i];
  db::Connection* connection = database_handles().connection;
  if (!option || !connection) return;
  // Only an explicit Ok goes on; the question comes from the option, so it names what will be
  // deleted.
  if (ui::message_box(QString::fromUtf8(option->question), ui::Buttons::OkCancel,
                      ui::Icon::Question, QStringLiteral("信息提示"), this) != ui::Answer::Ok)
    return;
  QString error;
  if (!initialise_data(*connection, *option, &error)) {
    ui::message_box(QStringLiteral("初始失败！\r\n") + error, ui::Buttons::Ok,
                    ui::Icon::Information, QStringLiteral("信息提示"), this);
    return;
  }
  // Each refresh is done only for options that ask for it. Deleting the consumables, for example,
  // touches neither the asset list nor the trees.
  if (option->reload_list) reload_main_asset_list(QString::fromUtf8(kUndisposedAssetsSql));
  if (option->rebuild_trees) rebuild_navigation_trees();
  // The dialog stays open, so another group can be initialised next.
  ui::message_box(QStringLiteral("初始完成！"), ui::Buttons::Ok, ui::Icon::Information,
                  QStringLiteral("信息提示"), this);
}
