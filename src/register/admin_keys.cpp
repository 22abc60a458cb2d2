#include "register/admin_keys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTreeWidget>

#include "core/app_state.h"
#include "core/database_errors.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "register/navigation_tree.h"

namespace {

class AdministratorKeys : public QObject {
 public:
  explicit AdministratorKeys(QWidget* tree) : QObject(tree) { tree->installEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_F11 && key != Qt::Key_F12) return false;
    if (app_context().user_name != QString::fromUtf8(kAdministratorName)) return false;
    if (key == Qt::Key_F12)
      run_administrator_command();
    else
      repair_custom_field_rows();
    return true;
  }
};

}  // namespace

void run_administrator_command() {
  db::Connection* c = database_handles().connection;
  if (!c) return;
  const std::optional<QString> typed =
      ui::input_box(QStringLiteral("请输入命令符"), QStringLiteral("执行"), QString());
  if (!typed) return;
  if (c->execute(*typed)) {
    ui::message_box(QStringLiteral("命令执行成功！"), ui::Buttons::Ok, ui::Icon::None);
    return;
  }
  // The administrator needs the reason to correct the statement.
  ui::message_box(QStringLiteral("命令执行失败！\r\n") + c->lastError(), ui::Buttons::Ok,
                  ui::Icon::None);
}

void repair_custom_field_rows() {
  db::Connection* c = database_handles().connection;
  if (!c) return;
  // Every asset number that has no row yet, disposed assets included, each once.
  const QString sql = QStringLiteral(
      "insert into 自定数据 (资产编号) select distinct a.资产编号 from 固定资产 as a where "
      "a.资产编号 is not null and not exists (select b.ID from 自定数据 as b where "
      "b.资产编号=a.资产编号)");
  if (!db_checked(c->beginTrans(), *c)) return;
  if (!c->execute(sql)) {
    const QString why = c->lastError();
    c->rollbackTrans();
    report_database_error(why);
    return;
  }
  if (!db_checked(c->commitTrans(), *c)) {
    c->rollbackTrans();
    return;
  }
  ui::message_box(QStringLiteral("整理数据关系成功！"), ui::Buttons::Ok, ui::Icon::Information);
}

void attach_administrator_keys(QWidget* window) {
  if (auto* tree = ui::control<QTreeWidget>(window, kNavigationTree)) new AdministratorKeys(tree);
}
