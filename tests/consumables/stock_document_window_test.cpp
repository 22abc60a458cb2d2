// The stock document windows driven as a person would: a new document entered with the picker
// and saved, browsed, changed, printed and deleted; the commands each state offers; the lines
// the picker adds; a tag that names another kind's document.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "consumables/item_picker_window.h"
#include "consumables/stock_in_window.h"
#include "consumables/stock_issue_window.h"
#include "consumables/stock_surplus_window.h"
#include "consumables/stock_trace.h"
#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/status_panels.h"
#include "core/notice_popup_window.h"
#include "platform/ui/form.h"
#include "reporting/print_request.h"
#include "reporting/report_manager_window.h"
#include "consumables/consumables_fixture.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;

// Each test starts from the same two categories and two items, which most of the figures below
// build on: 1001 with 10 in stock at 10.8333 and 1002 with 4 at 80. The helpers reach a window's
// controls by the name constants that StockDocumentWindow publishes, so they work for every
// document kind.
class StockWindowTest : public test_support::ConsumablesTest {
 protected:
  // A fatal failure in the base set-up returns only from that function, not from this one. Without
  // the check the inserts would run against a fixture that is half built.
  void SetUp() override {
    MainWindowTest::SetUp();
    if (HasFatalFailure()) return;
    empty_store({"办公用品", "电脑耗材"});
    // With all categories listed, the picker shows these as row 0 (1001) and row 1 (1002);
    // pick_rows counts on that order. The items sit in different categories so that a category
    // filter can be told from a full list.
    exec({QStringLiteral("insert into 商品 (编号, 名称, 分类, 规格, 单位, 均价, 库存) values "
                         "('1001', '中国地图', '办公用品', 'A0', '张', 10.8333, 10)"),
          QStringLiteral("insert into 商品 (编号, 名称, 分类, 规格, 单位, 均价, 库存) values "
                         "('1002', '电脑包', '电脑耗材', '15寸', '个', 80, 4)")});
  }

  // The tag is set before the window opens because it can name the document to show. With an empty
  // tag the window opens on the newest document of its kind, or in state "0" if there is none.
  template <class W>
  std::unique_ptr<W> open(const QString& tag = {}) {
    auto w = std::make_unique<W>(window());
    ui::set_tag(w.get(), tag);
    ui::open_modeless(w.get());
    return w;
  }

  static QTableWidget* lines(QWidget* w) {
    return ui::control<QTableWidget>(w, StockDocumentWindow::kLinesGrid);
  }
  // A cell without an item reads as an empty string, so a missing row or column shows up as a
  // failed comparison and not as a null access.
  static QString cell(QWidget* w, int row, int column) {
    const QTableWidgetItem* item = lines(w)->item(row, column);
    return item ? item->text() : QString();
  }
  // The result keeps the order of kCommands, so expected lists must be written in that order too.
  // Null entries in kCommands are skipped; every other entry must have an action, as command() is
  // dereferenced unchecked.
  static QStringList enabled_commands(StockDocumentWindow* w) {
    QStringList out;
    for (const char* c : StockDocumentWindow::kCommands)
      if (c && w->command(QString::fromUtf8(c))->isEnabled()) out << QString::fromUtf8(c);
    return out;
  }

  // Picks the items of these rows of the picker's list, one after the other, then leaves.
  static void pick_rows(ModalScript& modal, QList<int> rows, const QString& category = {}) {
    // This only registers a handler; it runs later, inside the 增行 command that opens the picker,
    // so pick_rows has to be called first. Rows and category are captured by value because the
    // parameters are gone by then. An empty category lists every item.
    modal.on<ItemPickerWindow>([rows, category](ItemPickerWindow* p) {
      p->list_category(category);
      auto* grid = ui::control<QTableWidget>(p, ItemPickerWindow::kGrid);
      for (int row : rows) {
        // Column 1 holds the item's 编号. The pick acts on the grid's current cell, so the cell has
        // to be set before each pick, also when the same item is picked again.
        grid->setCurrentCell(row, 1);
        p->pick_current_item();
      }
      // Closing the picker ends its modal loop and lets the 增行 command return to the test. The
      // picked lines stay in the document although the picker is left by reject.
      p->reject();
    });
  }
};

// Follows one stock-in document through its whole entry: browsing with nothing stored, entering,
// picking, saving, and browsing again with the new document shown.
TEST_F(StockWindowTest, ANewDocumentIsPickedSavedAndShownAsTheNewest) {
  auto w = open<StockInWindow>();
  EXPECT_EQ(w->state(), QStringLiteral("0")) << "no document yet";
  // The same list is expected before the entry and after the save, which shows that saving really
  // leaves the editing state.
  const QStringList browsing{"新单", "修改", "删除", "首条", "前条", "后条", "末条", "打印", "退出"};
  EXPECT_EQ(enabled_commands(w.get()), browsing);
  EXPECT_FALSE(ui::control<QLineEdit>(w.get(), StockDocumentWindow::kNumberBox)->isEnabled());

  w->run_command(QStringLiteral("新单"));
  EXPECT_EQ(enabled_commands(w.get()), (QStringList{"保存", "取消", "增行", "删行", "退出"}));
  auto* number = ui::control<QLineEdit>(w.get(), StockDocumentWindow::kNumberBox);
  // The store holds no documents, so the serial starts at 01 behind the RKD prefix and today's
  // date.
  EXPECT_EQ(number->text(),
            QStringLiteral("RKD-") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                QStringLiteral("01"));
  EXPECT_TRUE(number->isEnabled());
  EXPECT_EQ(lines(w.get())->rowCount(), 1) << "one empty row";
  // The supplier is typed before the lines are picked; the stored header further down shows that
  // picking does not disturb it.
  ui::control<QLineEdit>(w.get(), StockDocumentWindow::kSupplierBox)->setText(QStringLiteral("文具店"));

  {
    ModalScript modal;
    // The second pick of 1001 raises the quantity of its line and adds no third row. The total
    // then comes to 2 × 10.83 + 1 × 80 = 101.66.
    pick_rows(modal, {0, 1, 0});  // 1001 twice
    w->run_command(QStringLiteral("增行"));
  }
  ASSERT_EQ(lines(w.get())->rowCount(), 2) << "the empty row is gone, 1001 counted up";
  EXPECT_EQ(cell(w.get(), 0, 0), QStringLiteral("1001"));
  EXPECT_EQ(cell(w.get(), 0, 4), QStringLiteral("2"));
  EXPECT_EQ(cell(w.get(), 0, 5), QStringLiteral("10.83")) << "the price as the picker shows it";
  EXPECT_EQ(cell(w.get(), 0, 6), QStringLiteral("21.66"));
  EXPECT_EQ(ui::control<QLabel>(w.get(), StockDocumentWindow::kTotalLabel)->text(),
            QStringLiteral("101.66"));

  // A successful save of a new document shows a notice, so its handler has to be registered before
  // the command runs.
  ModalScript modal;
  modal.on<NoticePopupWindow>([](NoticePopupWindow* n) { n->accept(); });
  w->run_command(QStringLiteral("保存"));
  EXPECT_EQ(rows(QStringLiteral("select 类别, 供货单位, 操作员 from 进销主表")),
            QStringList{QStringLiteral("0|文具店|管理员")});
  // The average is worked out with the picker's rounded price: (10 × 10.8333 + 2 × 10.83) / 12 =
  // 129.993 / 12 = 10.83275, stored with four decimals as 10.8328.
  EXPECT_EQ(rows(QStringLiteral("select 库存, 均价 from 商品 where 编号='1001'")),
            QStringList{QStringLiteral("12|10.8328")});
  EXPECT_NE(w->state(), QStringLiteral("0")) << "browsing the saved document";
  EXPECT_EQ(enabled_commands(w.get()), browsing);
  EXPECT_FALSE(number->isEnabled());
  EXPECT_EQ(lines(w.get())->rowCount(), 2);
}

// Saving the new document takes the stock to 11 of 1001 and 5 of 1002. The edit then removes the
// line of 1002 and raises 1001 from 1 to 3, which should end at 13 and 4.
TEST_F(StockWindowTest, EditingRemovesAndChangesLinesAndKeepsTheShownDocument) {
  auto w = open<StockInWindow>();
  {
    w->run_command(QStringLiteral("新单"));
    ModalScript modal;
    pick_rows(modal, {0, 1});
    w->run_command(QStringLiteral("增行"));
    modal.on<NoticePopupWindow>([](NoticePopupWindow* n) { n->accept(); });
    w->run_command(QStringLiteral("保存"));
  }
  // While browsing, state() is the id of the shown document; during an edit it is "1". The id is
  // kept here to check that saving returns to the same document.
  const QString id = w->state();
  w->run_command(QStringLiteral("修改"));
  EXPECT_EQ(w->state(), QStringLiteral("1"));
  // The quantity edited before the line is removed: the stock gives back what was stored.
  lines(w.get())->item(1, 4)->setText(QStringLiteral("9"));
  // 删行 works on the current row. The stored quantity of 1 is what returns, giving 5 - 1 = 4;
  // taking the typed 9 would leave -4.
  lines(w.get())->setCurrentCell(1, 0);
  w->run_command(QStringLiteral("删行"));
  {
    // A line picked and removed again within the edit leaves no trace.
    ModalScript modal;
    pick_rows(modal, {1});
    w->run_command(QStringLiteral("增行"));
  }
  ASSERT_EQ(lines(w.get())->rowCount(), 2);
  // This line was added within the edit and has no stored counterpart, so removing it must not
  // touch the stock. Otherwise 1002 would not end at 4.
  lines(w.get())->setCurrentCell(1, 0);
  w->run_command(QStringLiteral("删行"));
  // The stock moves by the difference to the stored quantity: 11 + (3 - 1) = 13.
  lines(w.get())->item(0, 4)->setText(QStringLiteral("3"));
  w->run_command(QStringLiteral("保存"));
  EXPECT_EQ(w->state(), id);
  EXPECT_EQ(rows(QStringLiteral("select 编号, 库存 from 商品 order by 编号")),
            (QStringList{QStringLiteral("1001|13"), QStringLiteral("1002|4")}));
  EXPECT_EQ(lines(w.get())->rowCount(), 1);
  EXPECT_EQ(cell(w.get(), 0, 4), QStringLiteral("3"));
}

// The empty document is a position beyond either end of the list, and stepping back from it
// reaches the nearest end again. The requisition stored between the two stock-in documents must be
// passed over.
TEST_F(StockWindowTest, BrowsingPastEitherEndShowsTheEmptyDocument) {
  exec({QStringLiteral("insert into 进销主表 (单号, 类别) values ('RKD-1', 0)"),
        QStringLiteral("insert into 进销主表 (单号, 类别) values ('CKD-1', 1)"),
        QStringLiteral("insert into 进销主表 (单号, 类别) values ('RKD-2', 0)")});
  auto w = open<StockInWindow>();
  auto* number = ui::control<QLineEdit>(w.get(), StockDocumentWindow::kNumberBox);
  EXPECT_EQ(number->text(), QStringLiteral("RKD-2"));
  // The steps run in order on one window, so each expected number depends on the position the step
  // before left.
  const struct {
    const char* command;
    const char* shown;
  } steps[] = {{"前条", "RKD-1"}, {"前条", ""}, {"后条", "RKD-1"}, {"末条", "RKD-2"},
               {"后条", ""},      {"前条", "RKD-2"}, {"首条", "RKD-1"}};
  for (const auto& s : steps) {
    w->run_command(QString::fromUtf8(s.command));
    EXPECT_EQ(number->text(), QString::fromUtf8(s.shown)) << s.command;
  }
  // The last step ended on RKD-1, so two steps forward pass RKD-2 and reach the empty document.
  w->run_command(QStringLiteral("后条"));
  w->run_command(QStringLiteral("后条"));
  // Created only now, so the count of shown prompts below starts with the 修改 command.
  ScriptedPrompts prompts;
  w->run_command(QStringLiteral("修改"));
  EXPECT_EQ(prompts.last().text, QStringLiteral("没有可修改数据"));
  w->run_command(QStringLiteral("删除"));  // nothing shown: nothing asked
  // The count is still the one prompt from 修改, so 删除 returned without asking for confirmation.
  EXPECT_EQ(prompts.shown().size(), 1u);

  // A tag naming a requisition's number shows nothing in the stock-in window.
  auto other = open<StockInWindow>(QStringLiteral("CKD-1"));
  EXPECT_EQ(ui::control<QLineEdit>(other.get(), StockDocumentWindow::kNumberBox)->text(), QString());
}

// Both documents carry the number RKD-7, so any step that went by number would touch both or the
// wrong one. The window opens on the newer, ids[1], the only one with a line.
TEST_F(StockWindowTest, PrintAndDeleteGoByTheShownDocumentsId) {
  exec({QStringLiteral("insert into 进销主表 (单号, 类别) values ('RKD-7', 0)"),
        QStringLiteral("insert into 进销主表 (单号, 类别) values ('RKD-7', 0)")});
  const QStringList ids = rows(QStringLiteral("select id from 进销主表 order by id"));
  exec({QStringLiteral("insert into 进销明细 (masterid, 编号, 品名, 数量, 单价) values (%1, '1001', "
                       "'中国地图', 2, 5)")
            .arg(ids[1])});
  auto w = open<StockInWindow>();
  PrintRequest got;
  {
    ModalScript modal;
    // The request is copied while the report manager is open and the window is then rejected, so
    // nothing is printed. The copy goes into a variable outside the handler and can be checked
    // after the command returns.
    modal.on<ReportManagerWindow>([&got](ReportManagerWindow* m) {
      got = print_request();
      m->reject();
    });
    w->run_command(QStringLiteral("打印"));
  }
  EXPECT_EQ(got.template_code, QStringLiteral("JXCRKD"));
  EXPECT_EQ(got.parameter_text, QStringLiteral("使用单位=某单位"));
  // Only the end of the query is compared: it must select by kind and by the id of the shown
  // document, not by the number.
  EXPECT_TRUE(got.query_sql.endsWith(QStringLiteral("a.类别=0 and a.id=") + ids[1]))
      << got.query_sql.toStdString();

  ScriptedPrompts prompts;
  // Answering No must leave both headers in place; the same command is then repeated with Yes.
  prompts.answer(ui::Answer::No);
  w->run_command(QStringLiteral("删除"));
  EXPECT_EQ(rows(QStringLiteral("select count(*) from 进销主表")), QStringList{"2"});
  prompts.answer(ui::Answer::Yes);
  ModalScript modal;
  modal.on<NoticePopupWindow>([](NoticePopupWindow* n) { n->accept(); });
  w->run_command(QStringLiteral("删除"));
  EXPECT_EQ(rows(QStringLiteral("select id from 进销主表")), QStringList{ids[0]});
  // Deleting takes the line's 2 back out of the stock of 10.
  EXPECT_EQ(rows(QStringLiteral("select 库存 from 商品 where 编号='1001'")), QStringList{"8"});
  EXPECT_EQ(w->state(), ids[0]) << "reopened on the kind's newest document";
}

// The first save is refused because the new document has only its empty row; the second fails in
// the database. Either way the window stays in the entry state.
TEST_F(StockWindowTest, ARefusedOrFailedSaveKeepsTheEntries) {
  auto w = open<StockIssueWindow>();
  w->run_command(QStringLiteral("新单"));
  ScriptedPrompts prompts;
  w->run_command(QStringLiteral("保存"));
  EXPECT_EQ(prompts.last().text, QStringLiteral("没有商品明细"));
  {
    ModalScript modal;
    pick_rows(modal, {1});
    w->run_command(QStringLiteral("增行"));
  }
  // One character more than 品名 can hold, typed straight into the grid, so the failure comes from
  // the database write and not from a check of the entries.
  lines(w.get())->item(0, 1)->setText(QString(51, QChar(u'名')));
  w->run_command(QStringLiteral("保存"));
  EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("保存失败！"))) << prompts.last().text.toStdString();
  EXPECT_EQ(prompts.last().title, QStringLiteral("信息提示"));
  // State "0" with the line still in the grid means the user can correct the entry and save again,
  // while the header count shows that nothing of the attempt was stored.
  EXPECT_EQ(w->state(), QStringLiteral("0"));
  EXPECT_EQ(lines(w.get())->rowCount(), 1);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from 进销主表")), QStringList{"0"});
}

TEST_F(StockWindowTest, TheRequisitionTakesItsDepartmentFromTheTree) {
  exec({QStringLiteral("insert into 部门 (部门, 上级) values ('仓储部', 0)"),
        QStringLiteral("insert into 员工 (姓名, 部门名称) values ('李四', '仓储部')")});
  auto w = open<StockIssueWindow>();
  w->run_command(QStringLiteral("新单"));
  auto* tree = ui::control<QTreeWidget>(w.get(), StockDocumentWindow::kDepartmentTree);
  ASSERT_TRUE(tree);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  ASSERT_TRUE(root && root->childCount() > 0);
  QTreeWidgetItem* store = nullptr;
  // The department is found by its text, since its place among the root's children depends on what
  // else the table holds.
  for (int i = 0; i < root->childCount(); ++i)
    if (root->child(i)->text(0) == QStringLiteral("仓储部")) store = root->child(i);
  ASSERT_TRUE(store);
  tree->setCurrentItem(store);
  EXPECT_EQ(ui::control<QLineEdit>(w.get(), StockDocumentWindow::kDepartmentBox)->text(),
            QStringLiteral("仓储部"));
  auto* recipient = ui::control<QComboBox>(w.get(), StockDocumentWindow::kRecipientBox);
  // Choosing the department also fills the recipient list with its staff, here 李四 as the first
  // entry.
  EXPECT_EQ(recipient->findText(QStringLiteral("李四")), 0);
}

// The window opens on CKD-2, the newer requisition. Its department and recipient differ from those
// of CKD-1, so the checks after 取消 can tell which document is shown.
TEST_F(StockWindowTest, EachStateOffersItsCommandsAndCancelShowsTheStoredDocument) {
  exec({QStringLiteral("insert into 部门 (部门, 上级) values ('仓储部', 0)"),
        QStringLiteral("insert into 进销主表 (单号, 类别, 领用部门, 领用人) values ('CKD-1', 1, '财务部', '张三')"),
        QStringLiteral("insert into 进销主表 (单号, 类别, 领用部门, 领用人) values ('CKD-2', 1, '办公室', '王五')")});
  const QStringList ids = rows(QStringLiteral("select id from 进销主表 order by id"));
  for (int i = 0; i < 2; ++i)
    exec({QStringLiteral("insert into 进销明细 (masterid, 编号, 品名, 数量, 单价) values (%1, '1001', "
                         "'中国地图', 1, 5)").arg(ids[i])});
  exec({QStringLiteral("insert into 进销明细 (masterid, 编号, 品名, 数量, 单价) values (%1, '1002', "
                       "'电脑包', 1, 5)").arg(ids[0])});
  auto w = open<StockIssueWindow>();
  auto* department = ui::control<QLineEdit>(w.get(), StockDocumentWindow::kDepartmentBox);
  auto* backup = ui::control<QTableWidget>(w.get(), StockDocumentWindow::kBackupGrid);
  {
    ModalScript modal;  // no picker while browsing
    w->run_command(QStringLiteral("增行"));
    lines(w.get())->setCurrentCell(0, 0);
    EXPECT_TRUE(modal.kinds_shown().isEmpty());
  }
  const QStringList editing{"保存", "取消", "增行", "删行", "退出"};
  // A null state marks a 取消 step. Each one follows a step that enters editing, so both ways into
  // editing, 修改 and 新单, are cancelled once.
  const struct {
    const char* command;
    const char* state;
  } steps[] = {{"修改", "1"}, {"取消", nullptr}, {"新单", "0"}, {"取消", nullptr}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.command);
    if (s.state) {
      w->run_command(QString::fromUtf8(s.command));
      EXPECT_EQ(w->state(), QString::fromUtf8(s.state));
      EXPECT_EQ(enabled_commands(w.get()), editing) << "打印 too is off";
      // A department chosen, then dropped by 取消.
      auto* tree = ui::control<QTreeWidget>(w.get(), StockDocumentWindow::kDepartmentTree);
      QTreeWidgetItem* root = tree->topLevelItem(0);
      // Moves the selection off 仓储部 first. Qt reports a change of the current item only when it
      // differs, so on the second round choosing the same department again could go unnoticed.
      tree->setCurrentItem(root);
      for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0) == QStringLiteral("仓储部")) tree->setCurrentItem(root->child(i));
      EXPECT_EQ(department->text(), QStringLiteral("仓储部"));
      continue;
    }
    w->run_command(QString::fromUtf8(s.command));
    // Cancelling a new document as well as an edit returns to the document shown before, with its
    // stored department and recipient in place of the one chosen from the tree.
    EXPECT_EQ(w->state(), ids[1]);
    EXPECT_EQ(department->text(), QStringLiteral("办公室"));
    EXPECT_EQ(ui::control<QComboBox>(w.get(), StockDocumentWindow::kRecipientBox)->currentText(),
              QStringLiteral("王五"));
  }
  // From two lines to one: nothing of the earlier document is left in either grid.
  w->run_command(QStringLiteral("首条"));
  ASSERT_EQ(lines(w.get())->rowCount(), 2);
  w->run_command(QStringLiteral("后条"));
  EXPECT_EQ(lines(w.get())->rowCount(), 1);
  EXPECT_EQ(backup->rowCount(), 1);
  EXPECT_EQ(cell(w.get(), 0, 0), QStringLiteral("1001"));
}

// The initials come from the names: 中国地图 contains zg and 电脑包 contains dn. The checks run inside
// the picker's handler, while the 增行 command waits for the picker to close.
TEST_F(StockWindowTest, ThePickerFindsAndFiltersByInitials) {
  auto w = open<StockSurplusWindow>();
  w->run_command(QStringLiteral("新单"));
  ModalScript modal;
  modal.on<ItemPickerWindow>([](ItemPickerWindow* p) {
    auto* grid = ui::control<QTableWidget>(p, ItemPickerWindow::kGrid);
    // Filtering hides rows and does not remove them, so the visible codes have to be gathered by
    // testing each row.
    auto shown = [grid] {
      QStringList out;
      for (int r = 0; r < grid->rowCount(); ++r)
        if (!grid->isRowHidden(r)) out << grid->item(r, 1)->text();
      return out;
    };
    // Opened on the first category, its count in the status bar.
    EXPECT_EQ(status_panel_text(p, kItemWindowStatusBar, 0), QStringLiteral("记录数量：1条"));
    p->list_category(QString());
    EXPECT_EQ(status_panel_text(p, kItemWindowStatusBar, 0), QStringLiteral("记录数量：2条"));
    auto* initials = ui::control<QLineEdit>(p, ItemPickerWindow::kInitialsBox);
    initials->setText(QStringLiteral("zg"));
    EXPECT_EQ(shown(), QStringList{"1001"});
    // The comparison is case-sensitive: the initials are lower case, so ZG matches nothing.
    initials->setText(QStringLiteral("ZG"));
    EXPECT_EQ(shown(), QStringList());
    initials->setText(QStringLiteral("dn"));
    EXPECT_EQ(shown(), QStringList{"1002"});
    p->list_category(QString());  // the new rows are not filtered until the text changes
    EXPECT_EQ(initials->text(), QStringLiteral("dn"));
    EXPECT_EQ(shown(), (QStringList{"1001", "1002"}));
    // Clearing the box changes its text and so lifts the initials filter before the search by
    // name.
    initials->clear();
    ui::control<QLineEdit>(p, ItemPickerWindow::kNameBox)->setText(QStringLiteral("包"));
    p->find_by_name();
    EXPECT_EQ(shown(), QStringList{"1002"});
    p->reject();
  });
  w->run_command(QStringLiteral("增行"));
}

}  // namespace

#include "platform/report/pdf.h"
#include "platform/report/report.h"
#include "register/asset_list.h"
#include "reporting/report_viewer.h"
#include "consumables/stock_loss_window.h"
#include "consumables/stock_posting.h"
#include "support/printed_output.h"

namespace {

// Prints the shown document of a window the way the report manager would, into a PDF.
template <class W>
QString printed_voucher_text(StockWindowTest* test, const QString& pdf) {
  // The window gets no tag, so it opens on the newest document of its kind. The caller must have
  // saved the one to be printed just before.
  W w;
  ui::open_modeless(&w);
  PrintRequest got;
  {
    ModalScript modal;
    modal.on<ReportManagerWindow>([&got](ReportManagerWindow* m) {
      got = print_request();
      m->reject();
    });
    w.run_command(QStringLiteral("打印"));
  }
  ReportViewerRequest v;
  // The viewer request is put together by hand from the captured print request: the template is
  // loaded by its code, and query and parameters are passed on unchanged.
  v.template_text = load_report_template_text(got.template_code);
  EXPECT_FALSE(v.template_text.isEmpty()) << got.template_code.toStdString();
  v.template_code = got.template_code;
  v.parameter_text = got.parameter_text;
  v.connection_text = database_handles().connection_string;
  v.query_sql = got.query_sql;
  report::Report r;
  QString error;
  EXPECT_TRUE(bind_viewer_request(r, v, database_handles().connection_string, &error))
      << error.toStdString();
  EXPECT_TRUE(report::exportPdf(r, pdf, &error)) << error.toStdString();
  (void)test;
  // Spaces and line breaks are removed because PDF text extraction can split a word wherever the
  // layout placed its pieces.
  return test_support::pdf_text(pdf).remove(u' ').remove(u'\n');
}

TEST_F(StockWindowTest, EachVoucherPrintsItsNumberLinesAndOrganisation) {
  // Each entry holds a pointer to the template function made for its window class, which lets one
  // loop run four different windows.
  const struct {
    stock::Kind kind;
    const char* number;
    QString (*print)(StockWindowTest*, const QString&);
  } kinds[] = {
      {stock::Kind::In, "RKD-2026123101", &printed_voucher_text<StockInWindow>},
      {stock::Kind::Issue, "CKD-2026123101", &printed_voucher_text<StockIssueWindow>},
      {stock::Kind::Surplus, "PYD-2026123101", &printed_voucher_text<StockSurplusWindow>},
      {stock::Kind::Loss, "PKD-2026123101", &printed_voucher_text<StockLossWindow>},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.number);
    stock::Document d;
    d.kind = k.kind;
    d.number = QString::fromUtf8(k.number);
    // An invalid QTime beside a valid date makes QDateTime use midnight.
    d.date = QDateTime(QDate(2026, 12, 31), QTime());
    d.operator_name = QStringLiteral("管理员");
    d.lines = {{0, QStringLiteral("1001"), QStringLiteral("中国地图"), {}, {}, QStringLiteral("3"),
                QStringLiteral("10.83")},
               {0, QStringLiteral("1002"), QStringLiteral("电脑包"), {}, {}, QStringLiteral("7"),
                QStringLiteral("80")}};
    // All four documents go into the same database. Each window still finds its own, because it
    // lists only documents of its kind.
    ASSERT_TRUE(stock::save_new_document(*database_handles().connection, d).done());
    const QString text = k.print(this, path(QString::fromUtf8(k.number) + QStringLiteral(".pdf")));
    for (const char* expected : {k.number, "中国地图", "电脑包", "3", "7", "某单位"})
      EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
  }
}

}  // namespace
