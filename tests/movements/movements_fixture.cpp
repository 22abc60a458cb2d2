/*
 * Puts the main window into a state where movement commands can run, and edits the database behind
 * it with direct SQL. Inserted assets reach the main list when select_asset reloads it, so a test
 * adds its data first and selects afterwards. refusals_of turns that order round on purpose: it
 * changes the database after the selection, so the command starts from a row that is out of date.
 */
#include "movements_fixture.h"

#include "core/app_state.h"
#include "core/command_table.h"
#include "movements/movements_parts.h"
#include "register/asset_list.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace movements_test {

void MovementsTest::SetUp() {
  test_support::MainWindowTest::SetUp();
  // A fatal failure in the base SetUp merely returns from that function, so it has to be checked
  // here before the window is used.
  if (HasFatalFailure()) return;
  app_context().can_manage_assets = true;
  register_movements_commands(window());
  load_main_asset_list(QString::fromUtf8(kDefaultAssetListSql));
}

void MovementsTest::select_asset(const QString& number) {
  load_main_asset_list(QString::fromUtf8(kDefaultAssetListSql));
  for (int r = 0; r < main_list_row_count(); ++r) {
    set_main_list_current_row(r);
    if (current_asset_text(QStringLiteral("资产编号")) == number) return;
  }
  ADD_FAILURE() << "no asset " << number.toStdString();
}

void MovementsTest::add_asset(const QString& number, double quantity) {
  // Doubling the quote keeps the SQL literal whole: R'2 is written as 'R''2' and stored as R'2.
  const QString n = QString(number).replace(u'\'', QStringLiteral("''"));
  exec({QStringLiteral("insert into 自定数据 (资产编号) values ('%1')").arg(n),
        QStringLiteral(
            "insert into 固定资产 (资产编号,资产名称,规格型号,资产数量,资产总价,使用部门,使用人,"
            "使用情况,清理标志,mark,审核) values ('%1','资产%1','X',%2,1000,'办公室','张三',"
            "'正常使用',0,0,0)")
            .arg(n)
            .arg(quantity)});
}

// The number goes into the statement as it stands, so a quote in it must already be doubled. An
// open loan gets the date 1899-12-30 and an empty returner, not nulls.
void MovementsTest::add_loan(const QString& number, int quantity, bool returned) {
  exec({QStringLiteral(
            "insert into 资产借出 (借出日期,资产编号,资产名称,借出部门,借出人,批准人,拟还日期,"
            "借用部门,借用数量,借用人,备注,是否归还,归还日期,归还人) values (#2024-3-1#,'%1',"
            "'资产%1','办公室','张三','',#2024-4-1#,'财务科',%2,'王五','',%3,%4,'%5')")
            .arg(number)
            .arg(quantity)
            .arg(returned ? 1 : 0)
            .arg(returned ? QStringLiteral("#2024-3-20#") : QStringLiteral("#1899-12-30#"))
            .arg(returned ? QStringLiteral("赵六") : QString())});
}

QString MovementsTest::usage_of(const QString& number) {
  return rows(QStringLiteral("select 使用情况 from 固定资产 where 资产编号='") +
              QString(number).replace(u'\'', QStringLiteral("''")) + QStringLiteral("'"))
      .value(0);
}

QStringList MovementsTest::refusals_of(const QString& command, const QString& number,
                                       const QString& change) {
  select_asset(number);
  exec({change});
  test_support::ScriptedPrompts prompts;
  test_support::ModalScript modal;  // no window may open
  run_menu_command(command);
  return prompts.texts();
}

}  // namespace movements_test
