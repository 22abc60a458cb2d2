// The transfer list: its rows and count, deleting the asset's latest or an older transfer, a
// failing step of the delete, the query window's criteria, and the list print.

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <QTest>

#include <cstdlib>

#include "core/app_state.h"
#include "core/column_chooser.h"
#include "core/command_table.h"
#include "core/status_panels.h"
#include "list_query_flow.h"
#include "movements/transfer_list_window.h"
#include "movements/transfer_query_window.h"
#include "movements/transfer_records.h"
#include "movements_fixture.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "print_capture.h"
#include "reference/department_employee_window.h"
#include "support/database_dump.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace movements_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;
using W = TransferListWindow;
using Q = TransferQueryWindow;

// Checks the transfer list window against three seeded transfers of two assets. The fixture writes
// them and remembers their record ids; the tests then select a row by id, delete, query or print
// through the window, and compare the grid with what the database holds afterwards. Message boxes
// and nested dialogs are answered by scripts that have to be set up before the action that opens
// them. The SQL of the list shown links the parts: a query replaces it, a failed load leaves it,
// and the print uses it.
QString u8(const char* s) {
  return QString::fromUtf8(s);
}

class TransferListTest : public MovementsTest {
 protected:
  void SetUp() override {
    MovementsTest::SetUp();
    if (HasFatalFailure()) return;
    // Both assets must exist before seed(), which updates them. The quote in D'2 makes queries and
    // deletes prove their quoting.
    add_asset(QStringLiteral("D1"), 1);
    add_asset(QStringLiteral("D'2"), 1);
    seed();
  }
  // D1 went to 财务科 and then on to 仓库; D'2 to 财务科.
  void seed() {
    // Starts by emptying the table, so it can be called again between cases. The closing updates
    // put both assets where their latest transfer left them, the state a delete of that transfer
    // has to undo.
    exec({QStringLiteral("delete from 资产调拨"),
          insert("D1", "2024-3-1", "办公室", "财务科", "一号楼"),
          insert("D1", "2024-3-5", "财务科", "仓库", "二号楼"),
          insert("D''2", "2024-3-10", "办公室", "财务科", "三号楼"),
          QStringLiteral("update 固定资产 set 使用部门='仓库',存放地点='二号楼',使用人='王五' "
                         "where 资产编号='D1'"),
          QStringLiteral("update 固定资产 set 使用部门='财务科',存放地点='三号楼' where "
                         "资产编号='D''2'")});
    // Read again after each seeding, since the rows are new. Index 0 is the older transfer of D1,
    // 1 its latest and 2 that of D'2.
    ids_ = rows(QStringLiteral("select ID from 资产调拨 order by ID"));
  }
  // Puts its arguments into the SQL as they are, so a caller doubles a quote itself, as in D''2.
  // The number is used twice: D1 also yields the name 资产D1.
  static QString insert(const char* number, const char* date, const char* from, const char* to,
                        const char* location) {
    return QStringLiteral(
               "insert into 资产调拨 (资产编号,资产名称,调拨日期,调出部门,调入部门,"
               "批准人,存放地点,使用人) values ('%1','资产%1',#%2#,'%3','%4','李四',"
               "'%5','王五')")
        .arg(u8(number), u8(date), u8(from), u8(to), u8(location));
  }
  // The rows shown, each "number|date|from|to".
  static QStringList shown(W& w) {
    QStringList out;
    for (int r = 0; r < w.grid()->rowCount(); ++r) {
      QStringList cells;
      for (int c : {1, 3, 4, 5}) cells << w.grid()->item(r, c)->text();
      out << cells.join(u'|');
    }
    return out;
  }
  // Finds the row by the record id kept in column 0 under Qt::UserRole. The asset number would not
  // do, because D1 has two rows.
  static void select_record(W& w, const QString& id) {
    for (int r = 0; r < w.grid()->rowCount(); ++r)
      if (w.grid()->item(r, 0)->data(Qt::UserRole).toString() == id) {
        w.grid()->setCurrentCell(r, 1);
        return;
      }
    ADD_FAILURE() << "no row of transfer " << id.toStdString();
  }
  // Gives department, location and user joined by bars, or an empty string when no asset has the
  // number.
  QString asset(const char* number) {
    return rows(QStringLiteral("select 使用部门,存放地点,使用人 from 固定资产 where 资产编号='") +
                u8(number) + QStringLiteral("'"))
        .value(0);
  }
  QStringList ids_;
};

TEST_F(TransferListTest, ListsEveryTransferWithItsAssetAndCountsThem) {
  W w;
  EXPECT_EQ(shown(w), (QStringList{u8("D1|2024-3-1|办公室|财务科"), u8("D1|2024-3-5|财务科|仓库"),
                                   u8("D'2|2024-3-10|办公室|财务科")}));
  EXPECT_EQ(w.grid()->horizontalHeaderItem(5)->text(), u"调入部门");
  EXPECT_EQ(w.grid()->item(0, 2)->text(), u"资产D1");
  EXPECT_EQ(w.grid()->item(0, 6)->text(), u"李四");
  EXPECT_EQ(w.grid()->item(0, 7)->text(), u"一号楼");
  EXPECT_EQ(w.grid()->item(0, 8)->text(), u"王五");
  EXPECT_EQ(status_panel_text(&w, W::kStatusBar, 1), u"调拨记录数量：【3】条");
  EXPECT_EQ(ui::tag(w.grid()), u"表格_调拨表");
}

TEST_F(TransferListTest, AListThatCannotBeReadLeavesTheGridAsItWas) {
  W w;
  ScriptedPrompts prompts;
  // The unknown column makes the query fail. Rows and shown_sql() must both stay, because the
  // print takes shown_sql() and would otherwise differ from the grid.
  w.load_transfer_query_grid(QStringLiteral("select 没有的列 from 资产调拨"));
  EXPECT_EQ(prompts.texts(), QStringList{u8("打开调拨数据库失败!")});
  EXPECT_EQ(prompts.last().icon, ui::Icon::Error);
  EXPECT_EQ(w.grid()->rowCount(), 3);
  EXPECT_EQ(w.shown_sql(), transfer_list_sql());
}

TEST_F(TransferListTest, TheColumnsChosenForItsSectionStayHidden) {
  QString error;
  // The flags start at grid column 1, so entry i belongs to column i+1: the two false entries at 1
  // and 5 hide columns 2 and 6. They are saved before the window is built, which applies them.
  ASSERT_TRUE(save_column_visibility(QStringLiteral("表格_调拨表"),
                                     {true, false, true, true, true, false, true, true}, &error))
      << error.toStdString();
  W w;
  for (int c = 1; c <= 8; ++c) EXPECT_EQ(w.grid()->isColumnHidden(c), c == 2 || c == 6) << c;
}

TEST_F(TransferListTest, DeletingTheLatestSetsTheAssetBackAndAnOlderOneLeavesIt) {
  struct Case {
    // Deleting the latest transfer returns D1 to the department it came from, 财务科, with the
    // location emptied and the user kept. Deleting the older one must not touch the asset, whose
    // present place comes from the later transfer.
    const char* name;
    int record;  // index into ids_
    const char* asset_after;
  } cases[] = {
      {"the latest", 1, "财务科||王五"},
      {"an older one", 0, "仓库|二号楼|王五"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seed();  // every case on the three transfers
    W w;
    select_record(w, ids_[c.record]);
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::Ok);
    w.delete_transfer_record();
    // The first box is the question, answered OK by the script; the last one reports the result.
    EXPECT_EQ(prompts.shown()[0].text, u8("你确定要删除编号为【D1】的【资产D1】的调拨记录吗？"));
    EXPECT_EQ(prompts.last().text, u"调拨记录删除成功!");
    EXPECT_EQ(asset("D1"), u8(c.asset_after));
    // The expected remainder is built from the ids, so deleting the other transfer of D1 would
    // show even though the row count would match.
    QStringList left = ids_;
    left.removeAt(c.record);
    EXPECT_EQ(rows(QStringLiteral("select ID from 资产调拨 order by ID")), left);
    EXPECT_EQ(w.grid()->rowCount(), 2);
    EXPECT_FALSE(database_handles().connection->inTransaction());
  }
}

TEST_F(TransferListTest, AFailingAssetRestoreKeepsTheTransfer) {
  W w;
  select_record(w, ids_[1]);
  // The trigger comes after the seeding, which itself updates 固定资产. It aborts the update that sets
  // the asset back, so the deletion of the transfer has to be undone or not done at all.
  test_support::raw_sql(database(),
                        QStringLiteral("create trigger no_restore before update on 固定资产 begin "
                                       "select raise(abort, '拒绝恢复'); end"));
  ScriptedPrompts prompts;
  prompts.answer(ui::Answer::Ok);
  w.delete_transfer_record();
  // The box opens with the program's own text and also carries the database's message, here the
  // text raised by the trigger.
  EXPECT_TRUE(prompts.last().text.startsWith(u"恢复原资产信息失败!"))
      << prompts.last().text.toStdString();
  EXPECT_TRUE(prompts.last().text.contains(u"拒绝恢复"));
  EXPECT_EQ(prompts.last().icon, ui::Icon::Error);
  EXPECT_EQ(rows(QStringLiteral("select ID from 资产调拨 order by ID")), ids_);
  EXPECT_EQ(asset("D1"), u"仓库|二号楼|王五");
  EXPECT_FALSE(database_handles().connection->inTransaction());
}

TEST_F(TransferListTest, DeletingWithoutARowOrCancelledChangesNothing) {
  W w;
  // Clears the current cell, so the delete stops at its request to select a row and asks no
  // question.
  w.grid()->setCurrentCell(-1, -1);
  {
    ScriptedPrompts prompts;
    w.delete_transfer_record();
    EXPECT_EQ(prompts.texts(), QStringList{u8("请选中要删出的调拨记录！")});
  }
  select_record(w, ids_[1]);
  {
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::Cancel);
    w.delete_transfer_record();
  }
  EXPECT_EQ(rows(QStringLiteral("select ID from 资产调拨 order by ID")), ids_);
}

TEST_F(TransferListTest, TheDepartmentPickerFillsTheBoxOfTheButtonPressed) {
  ModalScript modal;
  // Picks the department of that path, its parents expanded on the way.
  const auto pick = [](QStringList path) {
    // The path is captured by value because the handler runs later, when pick() and its argument
    // are gone.
    return [path](DepartmentEmployeeWindow* picker) {
      QTreeWidgetItem* item = picker->tree()->topLevelItem(0);
      for (const QString& name : path) {
        picker->tree()->expandItem(item);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < item->childCount(); ++i)
          if (item->child(i)->text(0) == name) next = item->child(i);
        // ASSERT leaves just this handler, before a wrong department could be picked; the handler
        // has to return void for that.
        ASSERT_TRUE(next) << name.toStdString();
        item = next;
      }
      picker->tree()->setCurrentItem(item);
      EXPECT_TRUE(picker->pick_department());
    };
  };
  // The pickers open inside the clicks, so both boxes are filled when they are compared. The
  // target button is pressed first and must receive the first pick, 办公室; the source button gets
  // the full path of the second.
  modal.on<Q>([](Q* q) {
    QTest::mouseClick(ui::control<QPushButton>(q, Q::kInButton), Qt::LeftButton);
    QTest::mouseClick(ui::control<QPushButton>(q, Q::kOutButton), Qt::LeftButton);
    EXPECT_EQ(ui::control<QLineEdit>(q, Q::kInBox)->text(), u"办公室");
    EXPECT_EQ(ui::control<QLineEdit>(q, Q::kOutBox)->text(), u"办公室\\财务科");
    q->reject();
  });
  // The two handlers serve the pickers in the order they are registered, which has to match the
  // order of the clicks above.
  modal.on<DepartmentEmployeeWindow>(pick({u8("办公室")}));
  modal.on<DepartmentEmployeeWindow>(pick({u8("办公室"), u8("财务科")}));
  Q q;
  ui::open_modal(&q);
}

TEST(TransferConditions, InTheirOrderWithTheTextsQuoted) {
  // The criteria are set in a different order from the expected result: the target department
  // comes first here but last in the conditions. The order is thus fixed by transfer_conditions(),
  // not by the caller.
  TransferCriteria c;
  c.by_to_department = true;
  c.to_department = QStringLiteral("财务");
  c.by_name = true;
  c.name = QStringLiteral("电'脑");
  c.by_number = true;  // ticked but empty: adds nothing
  c.by_date = true;
  c.from = QDate(2024, 3, 1);
  c.to = QDate(2024, 3, 5);
  EXPECT_EQ(transfer_conditions(c),
            (QStringList{u8("资产调拨.调拨日期 between #2024-3-1# and #2024-3-5#"),
                         u8("固定资产.资产名称 like '%电''脑%'"),
                         u8("资产调拨.调入部门 like '%财务%'")}));
  EXPECT_TRUE(transfer_query_sql({u8("x=1"), u8("y=2")})
                  .endsWith(u8("where 固定资产.资产编号=资产调拨.资产编号 and x=1 and y=2")));
}

TEST_F(TransferListTest, TheQueryWindowNarrowsTheListAndDeleteStillFindsTheRows) {
  // A case has either a refusal or rows. Nothing ticked and a ticked but empty field are refused
  // with different texts.
  struct Case {
    const char* name;
    QueryInput input;
    const char* refusal;
    QStringList rows;
  } cases[] = {
      {"nothing ticked", {}, "请选择并输入查询条件！", {}},
      {"a ticked empty name alone", {{Q::kNameCheck}}, "没有设置查询条件！", {}},
      {"dates include both end days",
       {{Q::kDateCheck}, {}, QDate(2024, 3, 5), QDate(2024, 3, 10)},
       "",
       {u8("D1|2024-3-5|财务科|仓库"), u8("D'2|2024-3-10|办公室|财务科")}},
      {"a quote in the number",
       {{Q::kNumberCheck}, {{Q::kNumberBox, u8("'")}}},
       "",
       {u8("D'2|2024-3-10|办公室|财务科")}},
      {"the source department",
       {{Q::kOutCheck}, {{Q::kOutBox, u8("财务")}}},
       "",
       {u8("D1|2024-3-5|财务科|仓库")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPrompts prompts;
    // The answer is queued just for cases that go on to delete; a refused query asks no question.
    if (!c.rows.isEmpty()) prompts.answer(ui::Answer::Ok);  // the delete's question
    QStringList listed;
    run_list_query<W, Q>(
        QStringLiteral("资产调拨查询"), [&c](Q* q) { enter_query(q, c.input); },
        [&](W* w) {
          // Taken before the delete, which loads the list anew. Two rows afterwards mean the whole
          // list, 3-1=2: with the date filter still applied, one row would be left.
          listed = shown(*w);
          if (!c.rows.isEmpty()) {
            // The first row shown is deleted by its own record id.
            w->grid()->setCurrentCell(0, 1);
            w->delete_transfer_record();
            EXPECT_EQ(w->grid()->rowCount(), 2);
          }
        });
    // An empty refusal marks a query that succeeds. A refused one must leave the full list of
    // three, and nothing was deleted, so the case needs no new seeding.
    if (*c.refusal) {
      EXPECT_EQ(prompts.texts(), QStringList{u8(c.refusal)});
      EXPECT_EQ(listed.size(), 3);
      continue;
    }
    EXPECT_EQ(listed, c.rows);
    // Section 1 of the first row is its date, for example 2024-3-5. The seeded dates all differ,
    // so a count of zero shows that the very transfer listed first was deleted.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from 资产调拨 where 调拨日期=#") +
                   c.rows[0].section(u'|', 1, 1) + QStringLiteral("#")),
              QStringList{QStringLiteral("0")});
    seed();
  }
}

TEST_F(TransferListTest, ThePrintTakesTheListShownGroupedByTargetDepartment) {
  app_context().organisation_name = QStringLiteral("某单位");
  W w;
  PrintRequest request = captured_request([&w] { w.dispatch_toolbar(QStringLiteral("打印")); });
  EXPECT_EQ(request.template_code, u"GDZCDB");
  EXPECT_EQ(request.parameter_text, u"Parameter1=某单位");
  EXPECT_EQ(request.query_sql, transfer_list_sql());
  // Listed 一号楼 (to 财务科), 二号楼 (to 仓库), 三号楼 (to 财务科): on the page the two of
  // 财务科 stand together.
  const QStringList order = printed_order(request, {u8("一号楼"), u8("二号楼"), u8("三号楼")});
  // Must hold before the positions are compared: indexOf() gives -1 for a missing text, and -1
  // against position 0 would also differ by 1.
  ASSERT_EQ(order.size(), 3) << order.join(u',').toStdString();
  // Neighbours in either order will do; the order of the groups and within them is left open.
  EXPECT_EQ(std::abs(order.indexOf(u8("一号楼")) - order.indexOf(u8("三号楼"))), 1)
      << order.join(u',').toStdString();
  expect_printed_whole(request, {QStringLiteral("D'2"), QStringLiteral("2024-03-10"),
                                 QStringLiteral("三号楼"), QStringLiteral("某单位")});

  TransferCriteria c;
  c.by_number = true;
  // A lone quote becomes like '%''%' and narrows the list to D'2, so the second request proves
  // that the print follows the query instead of the full list.
  c.number = QStringLiteral("'");
  w.load_transfer_query_grid(transfer_query_sql(transfer_conditions(c)));
  request = captured_request([&w] { w.print_transfer_list(); });
  EXPECT_EQ(request.query_sql, w.shown_sql());
  EXPECT_TRUE(request.query_sql.endsWith(u"like '%''%'")) << request.query_sql.toStdString();
}

}  // namespace
}  // namespace movements_test
