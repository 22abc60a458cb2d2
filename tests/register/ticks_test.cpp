// Ticking rows of the main list and collecting the ticked asset numbers.

#include <QTableView>
#include <QTest>

#include "core/app_state.h"
#include "platform/report_ui/viewer.h"
#include "platform/report_ui/viewer_ticks.h"
#include "register/asset_list.h"
#include "register/register_fixture.h"

namespace register_test {
namespace {

// Short names for the two picture values in the tag field, so that an expected list reads as one
// letter per row.
constexpr qint64 T = report::kPictureTicked;
constexpr qint64 U = report::kPictureUnticked;

// Loads three assets in a known order and reaches the list through its report events, mouse clicks
// and keys. The tests address rows by number, so row 0 is B1, row 1 the audited B2 and row 2 A001.
class TicksTest : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // Three listed assets, the middle one audited, in registration order B1, B2, A001.
    exec({QStringLiteral("insert into 固定资产 (资产编号,登记日期,清理标志,审核) values "
                         "('B1',#2010-1-1#,0,0)"),
          QStringLiteral("insert into 固定资产 (资产编号,登记日期,清理标志,审核) values "
                         "('B2',#2011-1-1#,0,1)"),
          QStringLiteral("insert into 自定数据 (资产编号) values ('B1')"),
          QStringLiteral("insert into 自定数据 (资产编号) values ('B2')")});
    load_main_asset_list(QString::fromUtf8(kDefaultAssetListSql));
    // A001 comes with the layout. The row numbers in the tests hold only with exactly these three
    // rows.
    ASSERT_EQ(viewer()->rowCount(), 3);
  }
  report::Report& rep() const { return main_asset_list()->report(); }
  report::DisplayViewer* viewer() const { return main_asset_list()->viewer(); }
  // Reads the tick of each record by index, which does not move the current position that several
  // tests check.
  QList<qint64> ticks() const {
    QList<qint64> out;
    report::RecordSet* rs = rep().recordSet();
    const int f = rs->fieldIndex(QStringLiteral("tag"));
    for (int p = 0; p < rs->recordCount(); ++p) out << rs->value(p, f).toLongLong();
    return out;
  }
  // Raises the report's click event directly, without the mouse; a test further down sends a real
  // click.
  void click_cell(int row, const char* column) {
    rep().events.content_cell_click(row, QString::fromUtf8(column));
  }
  void click_select_all() {
    rep().events.control_click(QStringLiteral("SelectAll"), -1, QStringLiteral("CheckBox"));
  }
  void ctrl_key(Qt::Key key) { QTest::keyClick(viewer()->tableView(), key, Qt::ControlModifier); }
  // The flag starts as true, so a false result must have been written by the collector.
  QStringList collect(bool* audited) {
    QStringList numbers;
    bool any = true;
    collect_ticked_asset_numbers(numbers, any);
    *audited = any;
    return numbers;
  }
};

TEST_F(TicksTest, ACellClickTicksOnlyInTheTickColumn) {
  click_cell(1, "资产名称");
  EXPECT_EQ(ticks(), (QList<qint64>{U, U, U}));
  // Clicking the same cell twice ticks and then unticks it, and the rows next to it stay as they
  // were.
  click_cell(1, "CheckBox");
  EXPECT_EQ(ticks(), (QList<qint64>{U, T, U}));
  click_cell(1, "CheckBox");
  EXPECT_EQ(ticks(), (QList<qint64>{U, U, U}));
}

TEST_F(TicksTest, AMouseClickOnTheTickCellTicksThatRow) {
  QTableView* frozen = viewer()->frozenView();
  ASSERT_FALSE(frozen->isHidden());
  // The tick column is column 0 of the frozen view, so the click has to go to that view's
  // viewport.
  const QRect cell = frozen->visualRect(frozen->model()->index(2, 0));
  QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(ticks(), (QList<qint64>{U, U, T}));
}

TEST_F(TicksTest, TheSelectAllBoxFlipsEveryRowAndKeepsItsOwnState) {
  viewer()->setCurrentRow(2);
  click_select_all();
  EXPECT_EQ(ticks(), (QList<qint64>{T, T, T}));
  EXPECT_EQ(report::select_all_picture(rep()), T);
  // The record set stays on the viewer's current row.
  EXPECT_EQ(rep().recordSet()->position(), 2);
  // Unticking one row leaves the box ticked. The next click on the box therefore unticks all three
  // rows: it follows the state of the box and does not flip the rows one by one, which would give
  // T, U, U.
  click_cell(0, "CheckBox");
  EXPECT_EQ(ticks(), (QList<qint64>{U, T, T}));
  click_select_all();
  EXPECT_EQ(ticks(), (QList<qint64>{U, U, U}));
  EXPECT_EQ(report::select_all_picture(rep()), U);
}

TEST_F(TicksTest, CtrlAAndCtrlUKeepThePositionAndLeaveTheBoxAlone) {
  viewer()->setCurrentRow(1);
  ctrl_key(Qt::Key_A);
  EXPECT_EQ(ticks(), (QList<qint64>{T, T, T}));
  EXPECT_EQ(report::select_all_picture(rep()), U);
  EXPECT_EQ(rep().recordSet()->position(), 1);
  // The box then ticks all again and shows it.
  click_select_all();
  EXPECT_EQ(ticks(), (QList<qint64>{T, T, T}));
  EXPECT_EQ(report::select_all_picture(rep()), T);
  ctrl_key(Qt::Key_U);
  EXPECT_EQ(ticks(), (QList<qint64>{U, U, U}));
  EXPECT_EQ(rep().recordSet()->position(), 1);
  // Ctrl+U clears the rows, but the box still shows its tick from the click.
  EXPECT_EQ(report::select_all_picture(rep()), T);
}

TEST_F(TicksTest, CollectGivesTheTickedRowsOrTheCurrentOne) {
  struct Case {
    const char* name;
    std::vector<int> ticked;
    int current;
    QStringList numbers;
    bool audited;
  } cases[] = {
      {"nothing ticked: the current row", {}, 2, {QStringLiteral("A001")}, false},
      {"nothing ticked, current audited", {}, 1, {QStringLiteral("B2")}, true},
      {"only unticked rows audited",
       {0, 2},
       1,
       {QStringLiteral("B1"), QStringLiteral("A001")},
       false},
      {"a ticked row audited", {1}, 0, {QStringLiteral("B2")}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loading the list again clears the ticks of the case before.
    load_main_asset_list(asset_list_state().shown_list_sql);
    for (int row : c.ticked) click_cell(row, "CheckBox");
    // Set after the clicks, so the case alone decides which row is current.
    viewer()->setCurrentRow(c.current);
    bool audited = false;
    EXPECT_EQ(collect(&audited), c.numbers);
    EXPECT_EQ(audited, c.audited);
    EXPECT_EQ(rep().recordSet()->position(), c.current);
  }
}

TEST_F(TicksTest, AnEmptyListCollectsNothingAndIgnoresCtrlA) {
  load_main_asset_list(QStringLiteral("select * from 固定资产 where 资产编号='none'"));
  ctrl_key(Qt::Key_A);
  EXPECT_TRUE(ticks().isEmpty());
  QStringList numbers;
  // Starts as true to show that the collector resets the flag even when it finds no row.
  bool audited = true;
  EXPECT_FALSE(collect_ticked_asset_numbers(numbers, audited));
  EXPECT_TRUE(numbers.isEmpty());
  EXPECT_FALSE(audited);
}

TEST_F(TicksTest, TheTickedOnlyCollectorHasNoFallbackToTheCurrentRow) {
  viewer()->setCurrentRow(1);
  EXPECT_EQ(collect_only_ticked_asset_numbers(), QStringList());
  // The rows are ticked in the order 2, 0, but the numbers come back in the order of the list.
  click_cell(2, "CheckBox");
  click_cell(0, "CheckBox");
  EXPECT_EQ(collect_only_ticked_asset_numbers(), (QStringList{"B1", "A001"}));
  EXPECT_EQ(rep().recordSet()->position(), 1);
}

}  // namespace
}  // namespace register_test
