// The department tree: renaming with the rewrite of every stored path, deleting, listing the
// employees, and the department picker's targets.

#include <functional>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "core/app_state.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "reference/department_employee_window.h"
#include "reference/employee_search_window.h"
#include "reference/picker_targets.h"
#include "reference_fixture.h"
#include "register/asset_card_window.h"
#include "reporting/print_request.h"
#include "reporting/report_manager_window.h"
#include "support/database_dump.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace reference_test {
namespace {

using test_support::ScriptedPrompts;
using W = DepartmentEmployeeWindow;

// Every stored department path, table by table.
const char* const kPathQueries[] = {
    "select 使用部门 from 固定资产 order by 资产编号",
    "select 调出部门 || '/' || 调入部门 from 资产调拨 order by ID",
    "select 借出部门 || '/' || 借用部门 from 资产借出 order by ID",
    "select 部门名称 from 员工 order by 编号",
    "select 领用部门 from 进销主表 order by id",
};

// Fixture with two top-level departments whose names share a prefix, 办公室 and 办公室2. Rows in 员工 and
// 进销主表 use both 办公室\财务科 and 办公室2, so code that matched a path by its first characters, without the
// separator, would catch the namesake and fail these tests.
class DepartmentTest : public ReferenceTest {
 protected:
  // The base set-up runs first because the inserts go on top of its rows. The doubled quote in
  // 王''五 is SQL escaping, so the stored name is 王'五. 李 四 is stored with its space, and the tests
  // expect it back that way.
  void SetUp() override {
    ReferenceTest::SetUp();
    exec({QStringLiteral("insert into 部门 (部门,上级) values ('办公室2',0)"),
          QStringLiteral("insert into 员工 (编号,姓名,部门名称) values ('E002','李 四','办公室\\财务科')"),
          QStringLiteral("insert into 员工 (编号,姓名,部门名称) values ('E003','王''五','办公室2')"),
          QStringLiteral("insert into 进销主表 (单号,领用部门) values ('1','办公室\\财务科')"),
          QStringLiteral("insert into 进销主表 (单号,领用部门) values ('2','办公室2')")});
  }
  // The item is looked up on each call, not kept, so a test can ask for it again after a rename
  // has changed the tree.
  static QTreeWidgetItem* office(W& w) { return w.tree()->topLevelItem(0)->child(0); }
  // Opens the parent before reading its first child, so the lookup doesn't depend on the branch
  // having been opened earlier.
  static QTreeWidgetItem* finance(W& w) {
    office(w)->setExpanded(true);
    return office(w)->child(0);
  }
  // Flattens the queries of kPathQueries into one list. Each query has a fixed order, so two
  // snapshots can be compared entry by entry. A transfer or a loan gives one entry holding both
  // its paths, joined by a slash.
  QStringList all_paths() {
    QStringList out;
    for (const char* q : kPathQueries) out << test_support::raw_rows(database(), QString::fromUtf8(q));
    return out;
  }
  // Reads the names from column 2 in the order shown. Tests that compare the whole list therefore
  // check the order as well.
  static QStringList grid_names(W& w) {
    QStringList out;
    for (int r = 0; r < w.employee_grid()->rowCount(); ++r) out << w.employee_grid()->item(r, 2)->text();
    return out;
  }
};

// The new name holds both a space and a quote. The quote must survive the SQL, and the space shows
// which places keep the name as typed and which drop it.
TEST_F(DepartmentTest, ARenameRewritesThePathAndThoseBelowItInEveryColumn) {
  const QString before = all_paths().join(u'\n');
  W w;
  w.tree()->setCurrentItem(office(w));
  ScriptedPrompts prompts;
  // The typed name answers the input box, and Yes then agrees to rewriting the stored paths. With
  // No, only the row in 部门 changes, as the next test shows.
  prompts.input(QStringLiteral("总 务'处")).answer(ui::Answer::Yes);
  w.rename_department();
  EXPECT_EQ(prompts.last().text, QStringLiteral("成功更新固定资产表中的部门数据！"));
  // The expected text is made from the snapshot taken before the rename, so rows that should stay
  // the same are compared too. 办公室\财务科 becomes 总务'处\财务科 in the first step.
  QString expected = before;
  expected.replace(QStringLiteral("办公室\\"), QStringLiteral("总务'处\\"));
  // The lookahead leaves 办公室2 alone and catches the name standing by itself: 办公室 becomes 总务'处,
  // while 办公室2 stays as it is.
  expected.replace(QRegularExpression(QStringLiteral("办公室(?!2)")), QStringLiteral("总务'处"));
  EXPECT_EQ(all_paths().join(u'\n'), expected);
  // Makes sure the namesake really is among the paths, since otherwise the comparison above would
  // say nothing about it.
  EXPECT_TRUE(all_paths().join(u'\n').contains(QStringLiteral("办公室2")));
  // The department row keeps the name as typed, with its space. The paths and the tree item carry
  // it without the space.
  EXPECT_EQ(rows(QStringLiteral("select 部门 from 部门 where ID=1")), QStringList{QStringLiteral("总 务'处")});
  EXPECT_EQ(office(w)->text(0), QStringLiteral("总务'处"));
  EXPECT_EQ(ui::tag(&w), QString::fromUtf8(W::kUpdatedTag));
}

TEST_F(DepartmentTest, AFailingRewriteChangesNothingAndNoRenamesOnlyTheRow) {
  // The trigger aborts each update of a 进销主表 row, so the rewrite fails in one table while the
  // others would accept it. It is created before the snapshot and so appears in both dumps.
  test_support::raw_sql(database(), QStringLiteral("create trigger no_stock before update on 进销主表 "
                                                   "begin select raise(abort, 'stock locked'); end"));
  const QString before = test_support::dump_database(database());
  {
    W w;
    w.tree()->setCurrentItem(office(w));
    ScriptedPrompts prompts;
    prompts.input(QStringLiteral("总务处")).answer(ui::Answer::Yes);
    w.rename_department();
    // The message must hold both the window's own wording and the database's reason, here the text
    // raised by the trigger.
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("更新资产数据中部门数据失败")));
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("stock locked")));
    // The tree keeps the old name and the window isn't tagged as updated, so neither shows a
    // rename that was undone.
    EXPECT_EQ(office(w)->text(0), QStringLiteral("办公室"));
    EXPECT_NE(ui::tag(&w), QString::fromUtf8(W::kUpdatedTag));
  }
  // Compares the whole database, not just the paths, so a department row renamed before the
  // failure would show up here.
  EXPECT_EQ(test_support::dump_database(database()), before);
  // A transaction left open would also swallow the second half of this test, which goes on with
  // the same connection.
  EXPECT_FALSE(database_handles().connection->inTransaction());
  // The trigger is still in place. Answering No must therefore work without touching 进销主表: the
  // paths stay, and only the row in 部门 gets the new name.
  const QStringList paths = all_paths();
  W w;
  w.tree()->setCurrentItem(office(w));
  ScriptedPrompts prompts;
  prompts.input(QStringLiteral("总务处")).answer(ui::Answer::No);
  w.rename_department();
  EXPECT_EQ(all_paths(), paths);
  EXPECT_EQ(rows(QStringLiteral("select 部门 from 部门 where ID=1")), QStringList{QStringLiteral("总务处")});
}

// A refused delete must show its reason at once. An allowed one must ask first, then remove
// exactly one row.
TEST_F(DepartmentTest, ADepartmentInUseOrWithSubDepartmentsStays) {
  exec({QStringLiteral("insert into 部门 (部门,上级) values ('仓库',0)"),
        QStringLiteral("insert into 部门 (部门,上级) values ('车队',0)"),
        QStringLiteral("insert into 部门 (部门,上级) values ('空 部门',0)"),
        QStringLiteral("update 员工 set 部门名称='仓库' where 编号='E001'"),
        QStringLiteral("update 固定资产 set 使用部门='车队'")});
  // The index is the position below the root: 0 is 办公室, 1 is 办公室2, and the three inserted here
  // follow as 2, 3 and 4. 仓库 is held by an employee and 车队 by assets, so both kinds of use are
  // covered.
  struct Case {
    int top;
    const char* text;
  } cases[] = {{0, "选中部门有下级部门，不允许删除！"},
               {2, "〖仓库〗已经使用不允许删除！"},
               {3, "〖车队〗已经使用不允许删除！"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    W w;
    w.tree()->setCurrentItem(w.tree()->topLevelItem(0)->child(c.top));
    ScriptedPrompts prompts;
    w.delete_department();
    // One prompt means that the refusal comes without a confirmation before it.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, QString::fromUtf8(c.text));
  }
  W w;
  w.tree()->setCurrentItem(w.tree()->topLevelItem(0)->child(4));
  ScriptedPrompts prompts;
  // This confirmation is agreed to with Ok, unlike the Yes of the rename and of the employee
  // delete.
  prompts.answer(ui::Answer::Ok);
  w.delete_department();
  // The question shows the name without the space that the stored 空 部门 has.
  EXPECT_EQ(prompts.last().text, QStringLiteral("你确定要删除〖空部门〗吗？"));
  // Six departments existed: 办公室, 财务科, 办公室2 and the three added above. One is gone, so five
  // remain.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from 部门")), QStringList{"5"});
  EXPECT_EQ(ui::tag(&w), QString::fromUtf8(W::kUpdatedTag));
}

// 办公室 must list 张三 and, from 财务科 below it, 李 四, but not 王'五 of 办公室2. The root lists all three.
TEST_F(DepartmentTest, ADepartmentListsItsOwnAndThoseBelowNotANamesake) {
  W w;
  w.tree()->setCurrentItem(office(w));
  EXPECT_EQ(grid_names(w), (QStringList{QStringLiteral("张三"), QStringLiteral("李 四")}));
  w.tree()->setCurrentItem(w.tree()->topLevelItem(0));
  EXPECT_EQ(grid_names(w).size(), 3);
  // The search text is only the start of the name and ends in a quote, so it checks partial
  // matching and quoting together.
  ui::control<QLineEdit>(&w, W::kSearchBox)->setText(QStringLiteral("王'"));
  w.search_employees_by_name();
  EXPECT_EQ(grid_names(w), QStringList{QStringLiteral("王'五")});
}

// The report manager is closed again by the script, so the test checks the request handed to it
// and prints nothing.
TEST_F(DepartmentTest, ThePrintedListIsTheListedDepartmentUnderTheOrganisation) {
  app_context().organisation_name = QStringLiteral("某市财政局");
  struct Case {
    const char* what;
    bool root;
    QStringList printed;  // the names the printed query gives, in its order
  } cases[] = {
      {"a department and those below it, by department",
       false,
       {QStringLiteral("张三"), QStringLiteral("李 四")}},
      {"the root: every employee", true, {QStringLiteral("张三"), QStringLiteral("李 四"), QStringLiteral("王'五")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    W w;
    w.tree()->setCurrentItem(c.root ? w.tree()->topLevelItem(0) : office(w));
    test_support::ModalScript modal;
    PrintRequest seen;
    // The request is copied while the report manager is open. The handler must be registered
    // before print_employee_list() runs, and rejecting the dialog lets that call return.
    modal.on<ReportManagerWindow>([&](ReportManagerWindow* m) {
      seen = print_request();
      m->reject();
    });
    w.print_employee_list();
    EXPECT_EQ(seen.template_code, QStringLiteral("YGDA"));
    EXPECT_EQ(seen.parameter_text, QStringLiteral("使用单位=某市财政局"));
    // A department's list is ordered by 部门名称, while the root's query has no such clause.
    EXPECT_EQ(seen.query_sql.contains(QStringLiteral("order by 部门名称")), !c.root);
    // Runs the request's query as a subquery, which proves that it is a complete statement and
    // that it selects 姓名.
    QStringList names =
        rows(QStringLiteral("select 姓名 from (") + seen.query_sql + QStringLiteral(")"));
    // The root's order isn't fixed by department, so both sides are sorted and only the set of
    // names counts. For a department the order itself is compared.
    if (c.root) names.sort();
    QStringList expected = c.printed;
    if (c.root) expected.sort();
    EXPECT_EQ(names, expected);
    // The printed query and the grid must cover the same number of employees.
    EXPECT_EQ(grid_names(w).size(), c.printed.size());
  }
}

// A department whose name holds a quote, and one below it that does too.
TEST_F(DepartmentTest, ANameWithAQuoteIsListedSearchedAndRenamed) {
  // The IDs are given explicitly so that the second department can name the first as its parent,
  // 50.
  exec({QStringLiteral("insert into 部门 (ID,部门,上级) values (50,'档''案室',0)"),
        QStringLiteral("insert into 部门 (ID,部门,上级) values (51,'一''组',50)"),
        QStringLiteral("insert into 员工 (编号,姓名,部门名称) values ('E004','赵六','档''案室')"),
        QStringLiteral("insert into 员工 (编号,姓名,部门名称) values ('E005','钱七','档''案室\\一''组')")});
  W w;
  // Finds the department by the start of its name, 档', which the rename to 档'案馆 keeps. The same
  // lookup therefore works before and after it, whatever the item's position.
  auto archive = [&w]() -> QTreeWidgetItem* {
    QTreeWidgetItem* root = w.tree()->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i)
      if (root->child(i)->text(0).startsWith(QStringLiteral("档'"))) return root->child(i);
    return nullptr;
  };
  // The dialog is filled in and searched from inside the script, so the script has to be ready
  // before find_employees() opens it. In the cases below, operator 0 looks for an equal value and
  // 2 for a contained one.
  auto search = [&w](int op, const QString& value) {
    test_support::ModalScript modal;
    modal.on<EmployeeSearchWindow>([&](EmployeeSearchWindow* s) {
      ui::control<QComboBox>(s, EmployeeSearchWindow::kFieldCombo)->setCurrentIndex(4);
      ui::control<QComboBox>(s, EmployeeSearchWindow::kOperatorCombo)->setCurrentIndex(op);
      ui::control<QLineEdit>(s, EmployeeSearchWindow::kValueBox)->setText(value);
      s->search_employees_by_field();
    });
    w.find_employees();
  };
  const QStringList both{QStringLiteral("赵六"), QStringLiteral("钱七")};
  // The cases share one window and one database and run in order. The last one searches for the
  // path that the rename before it has written, so they can't be reordered freely.
  struct Case {
    const char* what;
    std::function<void()> act;
    QStringList names;
  } cases[] = {
      {"the department lists its own and those below", [&] { w.tree()->setCurrentItem(archive()); }, both},
      {"the one below lists its own",
       [&] {
         archive()->setExpanded(true);
         w.tree()->setCurrentItem(archive()->child(0));
       },
       {QStringLiteral("钱七")}},
      {"searched for equal to its path", [&] { search(0, QStringLiteral("档'案室")); }, {QStringLiteral("赵六")}},
      {"searched for a part holding the quote", [&] { search(2, QStringLiteral("档'案")); }, both},
      {"renamed, the paths are rewritten and it lists the same",
       [&] {
         w.tree()->setCurrentItem(archive());
         ScriptedPrompts prompts;
         // Typed with a space, which the tree and the stored paths leave out: 档' 案馆 becomes 档'案馆,
         // and the path below it 档'案馆\一'组.
         prompts.input(QStringLiteral("档' 案馆")).answer(ui::Answer::Yes);
         w.rename_department();
         EXPECT_EQ(archive()->text(0), QStringLiteral("档'案馆"));
         EXPECT_EQ(rows(QStringLiteral("select 部门名称 from 员工 where 编号 in ('E004','E005') order by 编号")),
                   (QStringList{QStringLiteral("档'案馆"), QStringLiteral("档'案馆\\一'组")}));
         // The tree signals a change of the current item only when it really changes. Going to the
         // root first makes sure that selecting the department lists it anew.
         w.tree()->setCurrentItem(w.tree()->topLevelItem(0));
         w.tree()->setCurrentItem(archive());
       },
       both},
      {"searched for its new path", [&] { search(0, QStringLiteral("档'案馆")); }, {QStringLiteral("赵六")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_EQ(grid_names(w), c.names);
  }
}

// The photo moves with the left button and stays inside the list.
TEST_F(DepartmentTest, ThePhotoIsDraggedAboutTheListAndStaysInsideIt) {
  W w;
  w.resize(900, 600);
  auto* photo = ui::control<QLabel>(&w, W::kPhotoBox);
  ASSERT_NE(photo, nullptr);
  QWidget* room = photo->parentWidget();
  // The list area gets a known size, so that the photo has room for the first move and the far
  // edge can be worked out.
  room->resize(600, 400);
  photo->move(10, 10);
  // Builds the mouse event by hand and sends it straight to the photo. The point is relative to
  // the photo, and its global position is worked out from where the photo is at that moment.
  auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), photo->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(photo, &e);
  };
  // Grabbed at (5,5) and moved to (45,25), the photo shifts by (40,20), from (10,10) to (50,30).
  send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, {45, 25}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(photo->pos(), QPoint(50, 30));
  // A move far beyond the edge stops where the photo's right and bottom sides meet those of the
  // list.
  send(QEvent::MouseMove, {5000, 5000}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(photo->pos(), QPoint(room->width() - photo->width(), room->height() - photo->height()));
  // After the release a move with no button held must leave the photo where it is.
  send(QEvent::MouseButtonRelease, {0, 0}, Qt::LeftButton, Qt::NoButton);
  const QPoint kept = photo->pos();
  send(QEvent::MouseMove, {-100, -100}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(photo->pos(), kept);
}

TEST_F(DepartmentTest, AFailingDeleteKeepsEveryTickedRow) {
  // Only the row E003 refuses to be deleted. The other two could go, so the test shows whether the
  // delete is undone as a whole.
  test_support::raw_sql(database(), QStringLiteral("create trigger keep_e003 before delete on 员工 when "
                                                   "old.编号='E003' begin select raise(abort, 'kept'); end"));
  W w;
  w.tree()->setCurrentItem(w.tree()->topLevelItem(0));
  // Emits the grid's click signal for column 0 of each row, which ticks all three employees.
  for (int r = 0; r < 3; ++r) emit w.employee_grid()->cellClicked(r, 0);
  ScriptedPrompts prompts;
  prompts.answer(ui::Answer::Yes);
  w.delete_ticked_employees();
  EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("kept")));
  // The grid and the table must agree: all three rows are still there, including any deleted
  // before the refusal.
  EXPECT_EQ(grid_names(w).size(), 3);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from 员工")), QStringList{"3"});
}

// Each case opens one kind of window that can take a department and checks that the pick reaches
// the right box in it.
TEST_F(DepartmentTest, APickFillsTheFirstOpenTarget) {
  struct Case {
    const char* kind;
    const char* box;
    const char* tagged_button;  // the button of a query window whose tag is "1"
  } cases[] = {
      {picker::kBatchLendWindow, picker::kBorrowingDepartmentCombo, nullptr},
      {picker::kAssetLendWindow, picker::kBorrowingDepartmentCombo, nullptr},
      {picker::kAssetQueryWindow, picker::kUsingDepartmentCombo, nullptr},
      {picker::kDueAnalysisWindow, picker::kDueDepartmentBox, nullptr},
      {picker::kBatchModifyWindow, picker::kItemTextBox, nullptr},
      {picker::kTransferQueryWindow, picker::kTransferInBox, picker::kTransferInButton},
      {picker::kTransferQueryWindow, picker::kTransferOutBox, picker::kTransferOutButton},
      {picker::kLoanQueryWindow, picker::kLendingBox, picker::kLendingButton},
      {picker::kLoanQueryWindow, picker::kBorrowingBox, picker::kBorrowingButton},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.box);
    QDialog* target = open_stand_in(c.kind);
    // The transfer and loan windows have two department boxes each. The tag on a button tells
    // which of the two asked for the pick.
    if (c.tagged_button) ui::set_tag(ui::control<QPushButton>(target, c.tagged_button), QStringLiteral("1"));
    W w;
    EXPECT_TRUE(w.toolbar_action(W::kPick)->isVisible());
    w.tree()->setCurrentItem(finance(w));
    EXPECT_TRUE(w.pick_department());
    // The target gets the full path from the top department down, not just the name of the chosen
    // item.
    EXPECT_EQ(text_of(target, c.box), QStringLiteral("办公室\\财务科"));
    // Closed before the next case, so that this window can't take the next pick.
    target->close();
  }
}

// The lending window is opened before the card and stays open throughout, so an empty box there
// proves that the card is preferred and that one pick fills a single target.
TEST_F(DepartmentTest, TheCardComesFirstTheRootGivesNothingAndTheCustodianComesOnlyFromAChosenRow) {
  QDialog* lend = open_stand_in(picker::kBatchLendWindow);
  AssetCardWindow* card = open_card();
  {
    W w;
    w.tree()->setCurrentItem(office(w));
    // Selecting a department fills the grid without choosing a row, so this pick has no employee
    // to pass on as custodian.
    EXPECT_EQ(w.employee_grid()->currentRow(), -1);
    EXPECT_TRUE(w.pick_department());
  }
  EXPECT_EQ(text_of(card, AssetCardWindow::kDepartmentBox), QStringLiteral("办公室"));
  EXPECT_EQ(text_of(card, AssetCardWindow::kCustodianCombo), QString());
  EXPECT_EQ(text_of(lend, picker::kBorrowingDepartmentCombo), QString());
  {
    W w;
    w.tree()->setCurrentItem(office(w));
    // Row 1 of 办公室 is 李 四, the employee from 财务科. The card gets that name with its space.
    w.employee_grid()->setCurrentCell(1, 2);
    EXPECT_TRUE(w.pick_department());
  }
  EXPECT_EQ(text_of(card, AssetCardWindow::kCustodianCombo), QStringLiteral("李 四"));
  W w;
  w.tree()->setCurrentItem(w.tree()->topLevelItem(0));
  // The root stands for no department. The pick still succeeds, and the card's box, which held
  // 办公室, becomes empty.
  EXPECT_TRUE(w.pick_department());
  EXPECT_EQ(text_of(card, AssetCardWindow::kDepartmentBox), QString());
}

}  // namespace
}  // namespace reference_test
