// Transferring one asset: the checks, the department from the drop-down tree and the location
// from the picker, the write in one transaction, the main list afterwards, the refusals before
// the window opens, and the voucher.

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

#include <QTest>

#include "core/app_state.h"
#include "core/command_table.h"
#include "core/data_utilities.h"
#include "movements/asset_transfer_window.h"
#include "movements/transfer_records.h"
#include "movements_fixture.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "print_capture.h"
#include "reference/location_window.h"
#include "register/asset_list.h"
#include "register/navigation_tree.h"
#include "support/database_dump.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace movements_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;
using W = AssetTransferWindow;

// Covers the transfer of one asset from the first check to the stored result. transfer_refusal()
// is tested alone; the other tests open the window on asset T1, which the fixture selects in the
// main list, fill its boxes and run the transfer. They then compare the history table and the
// asset record, which have to change together or not at all, and look for a transaction left open.
// Some tests go through the menu command and real mouse clicks, others call the window's methods
// directly after prepare_transfer_window().
QString u8(const char* s) {
  return QString::fromUtf8(s);
}

TEST(TransferChecks, RefuseAnEmptyTargetAndTheSameDepartmentAndUser) {
  // An empty refusal means the transfer may go ahead. The user matters just when the department
  // stays the same, and an empty user then passes too.
  struct Case {
    const char* name;
    const char* to;
    const char* user;
    const char* refusal;
  } cases[] = {
      {"no target department", "", "王五", "调入部门不能为空，请重新输入！"},
      {"same department, another user", "办公室", "王五", ""},
      {"same department, the current user", "办公室", "张三", "调拨前后使用人不能为同一人！"},
      {"same department, the current user with blanks", "办公室", "  张三 ",
       "调拨前后使用人不能为同一人！"},
      {"same department, no user", "办公室", "", ""},
      {"another department, the same user", "办公室\\财务科", "张三", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransferEntry e;
    e.asset_number = QStringLiteral("T1");
    e.from_department = QStringLiteral("办公室");
    e.to_department = u8(c.to);
    e.user = u8(c.user);
    // The current user is given with a leading blank and one case has blanks on both sides, so the
    // comparison has to trim both names.
    EXPECT_EQ(transfer_refusal(e, QStringLiteral(" 张三")), u8(c.refusal));
  }
}

// Sets up an asset in 办公室 with a subordinate department, an employee there and a second location,
// so that a transfer has somewhere to go. The helpers read back the two tables a transfer writes.
class AssetTransferTest : public MovementsTest {
 protected:
  void SetUp() override {
    MovementsTest::SetUp();
    if (HasFatalFailure()) return;
    // The history starts empty, so transfers() holds just what the test adds. The employee's
    // department is stored as the full path with a backslash, the same form the window puts in its
    // target box.
    exec({QStringLiteral("delete from 资产调拨"),
          QStringLiteral("insert into 员工 (编号,姓名,部门名称,是否离职) values "
                         "('E002','王五','办公室\\财务科',0)"),
          QStringLiteral("insert into 存放地点 (存放地点,上级) values ('二号楼',0)")});
    add_asset(QStringLiteral("T1"), 3);
    add_asset(QStringLiteral("T2"), 1);
    exec({QStringLiteral("update 固定资产 set 存放地点='一号楼' where 资产编号='T1'")});
    // Selected after the update, so that the current row of the main list already carries the
    // location 一号楼.
    select_asset(QStringLiteral("T1"));
  }
  // Serves both kinds of box: it looks for a line edit of that name first and takes the combo box
  // when there is none.
  static QString text(W& w, const char* name) {
    if (auto* box = ui::control<QLineEdit>(&w, name)) return box->text();
    return ui::control<QComboBox>(&w, name)->currentText();
  }
  // The top item is the heading 部门; the first real department is its child.
  static QTreeWidgetItem* office(W& w) { return w.tree()->topLevelItem(0)->child(0); }
  QStringList transfers() {
    return rows(
        QStringLiteral("select 资产编号,资产名称,调拨日期,调出部门,调入部门,批准人,存放地点,"
                       "使用人 from 资产调拨 order by ID"));
  }
  QString asset(const char* number) {
    return rows(QStringLiteral("select 使用部门,存放地点,使用人 from 固定资产 where 资产编号='") +
                u8(number) + QStringLiteral("'"))
        .value(0);
  }
  static bool in_transaction() { return database_handles().connection->inTransaction(); }
  // Sets the target and user and transfers, the confirmation answered OK when `confirmed`;
  // the last box shown.
  static QString transfer(W& w, const QString& to, const QString& user, bool confirmed = true) {
    // Writes the boxes directly, past the tree and its user list. With `confirmed` false no answer
    // is queued, which suits a transfer refused before the question.
    ui::control<QLineEdit>(&w, W::kToBox)->setText(to);
    ui::control<QComboBox>(&w, W::kUser)->setEditText(user);
    ScriptedPrompts prompts;
    if (confirmed) prompts.answer(ui::Answer::Ok);
    w.transfer_asset();
    // last() needs at least one box, hence the test for an empty list.
    return prompts.shown().empty() ? QString() : prompts.last().text;
  }
};

TEST_F(AssetTransferTest, APersonPicksDepartmentAndLocationAndTheListShowsEveryActiveAsset) {
  const QString today = format_date_ymd(QDate::currentDate());
  // A filter shown before; afterwards the list shows all active assets again.
  load_main_asset_list(QStringLiteral("select * from 固定资产 where 资产编号='T1'"));
  ASSERT_EQ(main_list_row_count(), 1);
  ScriptedPrompts prompts;
  prompts.answer(ui::Answer::Ok);
  ModalScript modal;
  // Runs while the menu command below is still executing. The location button opens a further
  // dialog inside this handler, which is why the LocationWindow script is registered before the
  // command starts.
  modal.on<W>([](W* w) {
    EXPECT_EQ(text(*w, W::kNumberBox), u"T1");
    EXPECT_EQ(text(*w, W::kNameBox), u"资产T1");
    EXPECT_EQ(text(*w, W::kFromBox), u"办公室");
    QTest::mouseClick(ui::control<QPushButton>(w, W::kTreeButton), Qt::LeftButton);
    QTreeWidget* tree = w->tree();
    ASSERT_TRUE(tree->isVisible());
    ASSERT_EQ(tree->topLevelItem(0)->text(0), u"部门");
    QTreeWidgetItem* office_item = office(*w);
    ASSERT_EQ(office_item->text(0), u"办公室");
    tree->expandItem(office_item);
    ASSERT_EQ(office_item->childCount(), 1);
    QTreeWidgetItem* finance = office_item->child(0);
    EXPECT_EQ(finance->text(0), u"财务科");
    for (QTreeWidgetItem* item : {tree->topLevelItem(0), office_item, finance})
      EXPECT_EQ(tree_item_picture(item), 1) << item->text(0).toStdString();
    // The click goes to the viewport, because visualItemRect() is in viewport coordinates. The
    // item must be visible for this, so its parent was expanded above.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(finance).center());
    EXPECT_FALSE(tree->isVisible());
    EXPECT_EQ(text(*w, W::kToBox), u"办公室\\财务科");
    auto* user = ui::control<QComboBox>(w, W::kUser);
    // Choosing the department by click fills the user list with its employees: for 财务科 that is the
    // one added in SetUp, and none from 办公室.
    ASSERT_EQ(user->count(), 1);
    EXPECT_EQ(user->itemText(0), u"王五");
    user->setCurrentIndex(0);
    ui::control<QComboBox>(w, W::kApprover)->setEditText(QStringLiteral("张三"));
    QTest::mouseClick(ui::control<QPushButton>(w, W::kLocationButton), Qt::LeftButton);
    EXPECT_EQ(text(*w, W::kLocationBox), u"二号楼");
    QTest::mouseClick(ui::control<QPushButton>(w, W::kOkButton), Qt::LeftButton);
  });
  modal.on<LocationWindow>([](LocationWindow* picker) {
    const auto found = picker->tree()->findItems(QStringLiteral("二号楼"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    picker->tree()->setCurrentItem(found[0]);
    EXPECT_TRUE(picker->pick_location());
  });
  run_menu_command(QStringLiteral("资产调拨"));
  // The question is the last box, so a successful transfer shows no further message.
  EXPECT_EQ(prompts.last().text,
            u8("您确定要将编号为【T1】的【资产T1】\r\n从办公室拨入办公室\\财务科吗"));
  EXPECT_EQ(transfers(),
            QStringList{u8("T1|资产T1|") + today + u8("|办公室|办公室\\财务科|张三|二号楼|王五")});
  EXPECT_EQ(asset("T1"), u"办公室\\财务科|二号楼|王五");
  EXPECT_FALSE(in_transaction());
  EXPECT_EQ(asset_list_state().shown_list_sql, u8(W::kListAfterTransfer));
  EXPECT_EQ(database_handles().scratch_sql, u8(W::kListAfterTransfer));
  // Every asset not disposed (A002 is); the list orders them by 登记日期 itself.
  QStringList listed;
  // current_asset_text() reads the current row, so the loop moves that row through the list to
  // collect the numbers.
  for (int r = 0; r < main_list_row_count(); ++r) {
    set_main_list_current_row(r);
    listed << current_asset_text(QStringLiteral("资产编号"));
  }
  listed.sort();
  EXPECT_EQ(listed,
            (QStringList{QStringLiteral("A001"), QStringLiteral("T1"), QStringLiteral("T2")}));
}

TEST_F(AssetTransferTest, TheSameDepartmentPassesOnlyWithAnotherUser) {
  W w;
  ASSERT_TRUE(w.prepare_transfer_window());
  EXPECT_EQ(transfer(w, QStringLiteral("办公室"), QStringLiteral("  张三 "), false),
            u"调拨前后使用人不能为同一人！");
  EXPECT_TRUE(transfers().isEmpty());
  // Still 0: the refusal has neither accepted nor closed the window, and the same window completes
  // the next transfer.
  EXPECT_EQ(w.result(), 0);
  transfer(w, QStringLiteral("办公室"), QStringLiteral("王五"));
  EXPECT_EQ(w.result(), int(QDialog::Accepted));
  ASSERT_EQ(transfers().size(), 1);
  EXPECT_TRUE(transfers()[0].contains(u"|办公室|办公室|")) << transfers()[0].toStdString();
  // No location was chosen, so the former 一号楼 is replaced by an empty one and not kept.
  EXPECT_EQ(asset("T1"), u"办公室||王五");
}

TEST_F(AssetTransferTest, AFailingInsertLeavesNoTransactionAndTheNextTransferCommits) {
  W w;
  ASSERT_TRUE(w.prepare_transfer_window());
  auto* approver = ui::control<QComboBox>(&w, W::kApprover);
  // One character over the limit makes the insert, the first of the two writes, fail; the message
  // must name the field.
  approver->setEditText(QString(51, u'批'));  // 批准人 holds 50
  const QString box = transfer(w, QStringLiteral("办公室\\财务科"), QStringLiteral("王五"));
  EXPECT_TRUE(box.startsWith(u"调拨记录增加失败！\r\n")) << box.toStdString();
  EXPECT_TRUE(box.contains(u"批准人")) << box.toStdString();
  // The failed attempt has to end its transaction, or the second transfer from the same window
  // could not begin and commit one of its own.
  EXPECT_FALSE(in_transaction());
  EXPECT_TRUE(transfers().isEmpty());
  EXPECT_EQ(asset("T1"), u"办公室|一号楼|张三");
  EXPECT_EQ(w.result(), 0);
  approver->setEditText(QStringLiteral("张三"));
  transfer(w, QStringLiteral("办公室\\财务科"), QStringLiteral("王五"));
  EXPECT_EQ(transfers().size(), 1);
  EXPECT_EQ(asset("T1"), u"办公室\\财务科||王五");
}

TEST_F(AssetTransferTest, AFailingAssetUpdateTakesTheHistoryRowBack) {
  W w;
  ASSERT_TRUE(w.prepare_transfer_window());
  // Here the insert succeeds and the update of the asset is aborted. The history row is already
  // written by then, so an empty table afterwards proves the rollback.
  test_support::raw_sql(database(),
                        QStringLiteral("create trigger no_move before update on 固定资产 begin "
                                       "select raise(abort, '拒绝调拨'); end"));
  const QString box = transfer(w, QStringLiteral("办公室\\财务科"), QStringLiteral("王五"));
  EXPECT_TRUE(box.startsWith(u"资产记录调拨失败！\r\n")) << box.toStdString();
  EXPECT_TRUE(box.contains(u"拒绝调拨")) << box.toStdString();
  EXPECT_FALSE(in_transaction());
  EXPECT_TRUE(transfers().isEmpty());
  EXPECT_EQ(w.result(), 0);
}

TEST_F(AssetTransferTest, AnAssetGoneSinceTheWindowOpenedIsNotTransferred) {
  W w;
  ASSERT_TRUE(w.prepare_transfer_window());
  // An update that matches no row is no error to the database, so the transfer has to notice it by
  // itself. Without that the history would hold a transfer of an asset that does not exist.
  exec({QStringLiteral("delete from 固定资产 where 资产编号='T1'")});
  const QString box = transfer(w, QStringLiteral("办公室\\财务科"), QStringLiteral("王五"));
  EXPECT_TRUE(box.startsWith(u"资产记录调拨失败！")) << box.toStdString();
  EXPECT_TRUE(transfers().isEmpty());
  EXPECT_FALSE(in_transaction());
}

TEST_F(AssetTransferTest, TheTopItemChangesNothingAndAMoveAloneLeavesTheUsers) {
  W w;
  ASSERT_TRUE(w.prepare_transfer_window());
  // A child widget counts as visible just when its window is shown, so the checks on the tree need
  // this call.
  w.show();
  w.show_department_tree();
  ASSERT_TRUE(w.tree()->isVisible());
  // The heading is no department: picking it folds the tree but leaves the target box empty and
  // the user list unfilled.
  w.pick_transfer_department(w.tree()->topLevelItem(0));
  EXPECT_FALSE(w.tree()->isVisible());
  EXPECT_EQ(text(w, W::kToBox), QString());
  auto* user = ui::control<QComboBox>(&w, W::kUser);
  EXPECT_EQ(user->count(), 0);
  // Moving the current item, as the arrow keys do, writes the department into the box without
  // loading its users; in the test with the real click the list is filled.
  w.tree()->setCurrentItem(office(w));
  EXPECT_EQ(text(w, W::kToBox), u"办公室");
  EXPECT_EQ(user->count(), 0);

  // The mouse over the bare form folds the tree away; over the tree it stays.
  w.show_department_tree();
  auto move_to = [&w](const QPoint& at) {
    // The event is sent straight to the form with a position in form coordinates, the same system
    // as the tree's geometry(). sendEvent() returns after it is handled, so the result can be
    // checked at once.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w.mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &move);
  };
  move_to(w.tree()->geometry().center());
  EXPECT_TRUE(w.tree()->isVisible());
  // A point in the lower left corner of the form, outside the tree.
  move_to(QPoint(1, w.height() - 2));
  EXPECT_FALSE(w.tree()->isVisible());
}

TEST_F(AssetTransferTest, ADisposedOrMissingAssetIsRefusedBeforeTheWindowShows) {
  // `change` is the statement that makes the asset unfit for transfer. The cases use different
  // assets, so disposing of T1 has no bearing on the case of T2, whose deleted record is reported
  // as no asset selected.
  struct Case {
    const char* name;
    const char* number;
    const char* change;
    const char* refusal;
  } cases[] = {
      {"disposed", "T1", "update 固定资产 set 清理标志=1 where 资产编号='T1'",
       "你所选择的资产已经被清理！"},
      {"gone", "T2", "delete from 固定资产 where 资产编号='T2'", "没有选择要调拨的资产！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusals_of(QStringLiteral("资产调拨"), u8(c.number), u8(c.change)),
              QStringList{u8(c.refusal)});
  }
}

TEST_F(AssetTransferTest, TheVoucherShowsWhatIsOnScreenAndTheListsFormerValues) {
  // The ampersand must reach the page as a plain character, although user interface texts often
  // treat it as a shortcut mark.
  exec({QStringLiteral("update 固定资产 set 规格型号='DX-9&0',资产数量=3 where 资产编号='T1'")});
  // The voucher takes the former values from the main list, so the asset is selected again after
  // the update to bring them up to date.
  select_asset(QStringLiteral("T1"));
  app_context().organisation_name = QStringLiteral("某单位");
  W w;
  ASSERT_TRUE(w.prepare_transfer_window());
  // A fixed date keeps the expected text independent of the day the test runs.
  ui::control<QDateEdit>(&w, W::kDateBox)->setDate(QDate(2025, 5, 1));
  ui::control<QLineEdit>(&w, W::kToBox)->setText(QStringLiteral("办公室\\财务科"));
  ui::control<QLineEdit>(&w, W::kLocationBox)->setText(QStringLiteral("二号楼"));
  ui::control<QComboBox>(&w, W::kUser)->setEditText(QStringLiteral("王五"));
  const PrintRequest request = captured_request([&w] { w.print_transfer_voucher(); });
  EXPECT_EQ(request.template_code, u"GDZCDBD");
  // The voucher has neither a query nor records; its content travels as name=value lines in the
  // parameter text.
  EXPECT_TRUE(request.query_sql.isEmpty());
  EXPECT_FALSE(request.has_records());
  // The new values come from the boxes, though nothing has been saved, while the former location,
  // specification and quantity come from the list. The date is written without leading zeros.
  EXPECT_EQ(request.parameter_text,
            u8("调拨日期=2025-5-1\r\n填表人=管理员\r\n资产编号=T1\r\n资产名称=资产T1\r\n"
               "新使用人=王五\r\n新存放地点=二号楼\r\n原部门=办公室\r\n新部门=办公室\\财务科\r\n"
               "原存放地点=一号楼\r\n规格=DX-9&0\r\n数量=3"));
  expect_printed_whole(
      request, {QStringLiteral("2025-5-1"), QStringLiteral("管理员"), QStringLiteral("资产T1"),
                QStringLiteral("王五"), QStringLiteral("二号楼"), QStringLiteral("办公室\\财务科"),
                QStringLiteral("一号楼"), QStringLiteral("DX-9&0")});
  // Printing changes nothing.
  EXPECT_TRUE(transfers().isEmpty());
}

}  // namespace
}  // namespace movements_test
