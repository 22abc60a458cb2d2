// The panes that follow the list's current row, and the history fillers.

#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "core/app_state.h"
#include "core/command_table.h"
#include "platform/report_ui/viewer.h"
#include "platform/ui/form.h"
#include "register/asset_list.h"
#include "register/detail_panes.h"
#include "register/register_fixture.h"

namespace register_test {
namespace {

// The grid as rows of "cell|cell|...".
QStringList cells(const QTableWidget* grid) {
  QStringList out;
  for (int r = 0; r < grid->rowCount(); ++r) {
    QStringList row;
    // A cell without an item counts as empty text, so the number of bars is the same in each row:
    // a configuration item without a value reads "CPU|".
    for (int c = 0; c < grid->columnCount(); ++c)
      row << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
    out << row.join(u'|');
  }
  return out;
}

// Fixture with two listed assets, sorted by 登记日期: A001 in row 0 and A003 in row 1. A001 has
// history records but no stored configuration, A003 the reverse, so moving between the two rows
// shows each pane both filled and empty or replaced.
class DetailPanesTest : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // A001 (ID 1, category 101001 计算机) has an accessory, a transfer, a repair, an open and a
    // returned loan; A003 of the same category has one stored configuration value.
    exec(
        {QStringLiteral("delete from 附属设备"), QStringLiteral("delete from 资产借出"),
         QStringLiteral("delete from 资产维修"), QStringLiteral("delete from 资产配置"),
         QStringLiteral("delete from 类别配置"),
         QStringLiteral(
             "insert into 固定资产 (资产编号,登记日期,资产名称,资产类别,清理标志) values "
             "('A003',#2021-1-1#,'笔记本','101001 计算机',0)"),
         QStringLiteral("insert into 自定数据 (资产编号,颜色) values ('A003','黑')"),
         QStringLiteral(
             "insert into 类别配置 (lbcode,itemname,wz) values ('101001 计算机','内存',2)"),
         QStringLiteral(
             "insert into 类别配置 (lbcode,itemname,wz) values ('101001 计算机','CPU',1)"),
         QStringLiteral(
             "insert into 资产配置 (zcbh,pzid,pztext) select 'A003',ID,'8G' from 类别配置 "
             "where itemname='CPU'"),
         QStringLiteral("insert into 附属设备 (zcid,入帐日期,名称,数量,单价,金额,备注,编码) values "
                        "(1,#2020-2-3#,' 鼠标 ',2,30.5,61,' 无线 ','E-1')"),
         QStringLiteral(
             "insert into 资产调拨 (资产编号,资产名称,调拨日期,调出部门,调入部门,批准人,存放地点,"
             "使用人) values ('A001','台式电脑',#2021-3-4#,'办公室','财务科','王','一号楼','李')"),
         QStringLiteral(
             "insert into 资产维修 (资产编号,资产名称,修理日期,修理原因,修理状况,修理费用,备注) "
             "values ('A001','台式电脑',#2022-10-9#,'坏','好',123.45,'')"),
         QStringLiteral(
             "insert into 资产借出 (资产编号,资产名称,借出日期,借出部门,借出人,批准人,拟还日期,"
             "借用部门,借用数量,借用人,是否归还,归还人) values ('A001','台式电脑',#2023-1-2#,"
             "'办公室','甲','乙',#2023-2-1#,'财务科',1,'丙',0,'')"),
         QStringLiteral(
             "insert into 资产借出 (资产编号,资产名称,借出日期,借出部门,借出人,批准人,拟还日期,"
             "借用部门,借用数量,借用人,是否归还,归还日期,归还人) values ('A001','台式电脑',"
             "#2022-1-2#,'办公室','甲','乙',#2022-2-1#,'财务科',2,'丙',1,#2022-5-6#,'丁')")});
    // The custom field as the template sync adds it.
    QString text = shipped_list_template();
    // The text after which the new field goes. The assertion below stops the set-up if the shipped
    // template lacks it, because replace() would then change nothing without a sign.
    const QString fields = QStringLiteral("  RecordSet\n    SortFields=登记日期\n");
    ASSERT_TRUE(text.contains(fields));
    text.replace(fields, fields + QStringLiteral("    Field\n      Name=颜色\n    End\n"));
    // Stored before the list is loaded, so that the load below already works with the template
    // that has 颜色 in it.
    store_list_template(text);
    load_main_asset_list(QString::fromUtf8(kDefaultAssetListSql));
    ASSERT_EQ(main_asset_list()->viewer()->rowCount(), 2);  // A001, A003 by date
  }
  QTableWidget* grid(const char* name) const { return ui::control<QTableWidget>(window(), name); }
  void show_tab(int index) {
    // QTabWidget reports a change only when the index differs, so asking for the tab already in
    // front triggers nothing.
    ui::control<QTabWidget>(window(), kDetailTabs)->setCurrentIndex(index);
  }
  void go_to(int row) {
    // Moving the row may leave the panes' update pending. The flush carries it out at once, so a
    // test can read the grids right after this call.
    main_asset_list()->viewer()->setCurrentRow(row);
    main_asset_list()->flush_pending_details();
  }
};

TEST_F(DetailPanesTest, TheCardGridListsTheRecordsFieldsWithoutIdOrTick) {
  // No row is chosen first: after the load the current row is 0, which is A001.
  const QStringList rows = cells(grid(kCardGrid));
  EXPECT_TRUE(rows.contains(QStringLiteral("资产编号|A001")));
  EXPECT_TRUE(rows.contains(QStringLiteral("资产名称|台式电脑")));
  EXPECT_TRUE(rows.contains(QStringLiteral("颜色|红色")));
  for (const QString& r : rows) {
    const QString name = r.section(u'|', 0, 0);
    // Upper-cased first, so that "id" or "Id" would be caught too.
    EXPECT_NE(name.toUpper(), QStringLiteral("ID"));
    EXPECT_NE(name, QStringLiteral("tag"));
    EXPECT_FALSE(name.isEmpty());
  }
}

TEST_F(DetailPanesTest, ConfigurationShowsStoredValuesElseTheCategorysItems) {
  // A001 has no stored values, so its category's items appear with empty ones. They are in the
  // order of wz, CPU (1) before 内存 (2), although 内存 was inserted first.
  EXPECT_EQ(cells(grid(kConfigurationGrid)),
            (QStringList{QStringLiteral("CPU|"), QStringLiteral("内存|")}));
  go_to(1);
  // A003 has one stored value and shows that alone; the category's 内存 is not added to it.
  EXPECT_EQ(cells(grid(kConfigurationGrid)), (QStringList{QStringLiteral("CPU|8G")}));
}

TEST_F(DetailPanesTest, EachHistoryTabShowsTheAssetsRecordsInItsFormats) {
  // The expected texts carry the formats: 30.5 becomes 30.50 and 61 becomes 61.00, dates have no
  // leading zeros, and the blanks around 鼠标 and 无线 are gone. The open loan ends in two empty
  // cells, for the return date and the person who returned it.
  struct Case {
    const char* name;
    int tab;
    const char* grid;
    QStringList rows;
  } cases[] = {
      {"accessories", 1, kAccessoryGrid, {QStringLiteral("E-1|2020-2-3|鼠标|2|30.50|61.00|无线")}},
      {"transfers",
       2,
       kTransferGrid,
       {QStringLiteral("A001|台式电脑|2021-3-4|办公室|财务科|王|一号楼|李")}},
      {"repairs", 3, kRepairGrid, {QStringLiteral("A001|台式电脑|2022-10-9|坏|好|123.45|")}},
      {"loans, the open one without a return date",
       4,
       kLoanGrid,
       {QStringLiteral("A001|台式电脑|2023-1-2|办公室|甲|乙|2023-2-1|财务科|1|丙||"),
        QStringLiteral("A001|台式电脑|2022-1-2|办公室|甲|乙|2022-2-1|财务科|2|丙|2022-5-6|丁")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show_tab(c.tab);
    EXPECT_EQ(cells(grid(c.grid)), c.rows);
    // A003 has no history, so the grid must be emptied and not keep the rows of A001.
    go_to(1);
    EXPECT_EQ(grid(c.grid)->rowCount(), 0);
    // Back to A001, so the next case opens its tab with the asset that has records.
    go_to(0);
  }
  EXPECT_TRUE(history_grid_row_data(grid(kLoanGrid), 0).isValid());
  // The loop ended on the loans tab; bringing the transfers forward again fills their grid for the
  // current row before its row data is read.
  show_tab(2);
  EXPECT_TRUE(history_grid_row_data(grid(kTransferGrid), 0).isValid());
}

TEST_F(DetailPanesTest, AFailingStatementLeavesTheHeaderRowOnly) {
  // Twelve columns are enough for the widest of the four grids, the loans.
  QTableWidget other(3, 12);
  using Filler = void (*)(const QString&, QTableWidget*);
  for (Filler fill : {fill_accessory_grid, fill_transfer_grid, fill_repair_grid, fill_loan_grid}) {
    // The rows are put back before each filler, so the zero below is that filler's doing and not
    // left from the one before.
    other.setRowCount(3);
    fill(QStringLiteral("select * from 没有这个表"), &other);
    EXPECT_EQ(other.rowCount(), 0);
  }
}

TEST_F(DetailPanesTest, FillingAnotherWindowsGridLeavesTheMainGridsAlone) {
  show_tab(4);
  const QStringList main_rows = cells(grid(kLoanGrid));
  QTableWidget other(0, 12);
  // Only the returned loan has 丁, so this grid gets one row while the main one holds two; a mix-up
  // between the grids would show.
  fill_loan_grid(QStringLiteral("select * from 资产借出 where 归还人='丁'"), &other);
  EXPECT_EQ(other.rowCount(), 1);
  EXPECT_EQ(cells(grid(kLoanGrid)), main_rows);
}

TEST_F(DetailPanesTest, WithTheCardPaneOffMovingChangesNoPane) {
  // The command works as a switch: this first run turns the pane off and the same command further
  // down turns it on again.
  ASSERT_TRUE(run_menu_command(QStringLiteral("显示资产卡片")));
  const QStringList card = cells(grid(kCardGrid));
  const QStringList config = cells(grid(kConfigurationGrid));
  go_to(1);
  // Changing the tab is a second way to trigger an update, so it is tried as well as the move.
  show_tab(1);
  EXPECT_EQ(cells(grid(kCardGrid)), card);
  EXPECT_EQ(cells(grid(kConfigurationGrid)), config);
  // Shown again, the panes catch up with the current row.
  ASSERT_TRUE(run_menu_command(QStringLiteral("显示资产卡片")));
  EXPECT_TRUE(cells(grid(kCardGrid)).contains(QStringLiteral("资产编号|A003")));
}

TEST_F(DetailPanesTest, ALoadFillsThePanesOnceAndHeldArrowKeysAreCoalesced) {
  MainAssetList* list = main_asset_list();
  // detail_updates() is a running count, so the checks compare it with a value taken just before
  // the action.
  int before = list->detail_updates();
  load_main_asset_list(QString::fromUtf8(kDefaultAssetListSql));
  EXPECT_EQ(list->detail_updates(), before + 1);

  // Copies each asset under its number plus 'x', A001 to A001x. The copies need rows in 自定数据 too,
  // because the list leaves out assets without one. A001, A003 and their copies make at least four
  // rows.
  exec({QStringLiteral("insert into 固定资产 (资产编号,登记日期,清理标志) select 资产编号 & 'x', "
                       "登记日期, 清理标志 from 固定资产"),
        QStringLiteral(
            "insert into 自定数据 (资产编号) select 资产编号 from 固定资产 where 资产编号 "
            "like '%x'")});
  load_main_asset_list(QString::fromUtf8(kDefaultAssetListSql));
  const int rows = list->viewer()->rowCount();
  ASSERT_GE(rows, 4);
  before = list->detail_updates();
  // The keys are sent one after another without a pause. With four rows that is three moves, yet
  // the count below rises by one.
  for (int i = 1; i < rows; ++i) QTest::keyClick(list->viewer()->tableView(), Qt::Key_Down);
  EXPECT_EQ(list->viewer()->currentRow(), rows - 1);
  EXPECT_EQ(list->detail_updates(), before + 1);
  // Once the row rests, the panes show it.
  QTRY_COMPARE(list->detail_updates(), before + 2);
  // The expected number is taken from the current row, because a copy has the same date as its
  // original and the test need not know which of them comes last.
  EXPECT_TRUE(
      cells(grid(kCardGrid))
          .contains(QStringLiteral("资产编号|") + current_asset_text(QStringLiteral("资产编号"))));
}

}  // namespace
}  // namespace register_test
