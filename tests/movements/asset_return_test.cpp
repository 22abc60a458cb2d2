// Returning loans in each mode, the asset state that follows the loans still open, deleting and
// undoing, and the mode kept in buy.dll.

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTableWidget>

#include "core/notice_popup_window.h"
#include "movements/asset_return_window.h"
#include "movements/loan_records.h"
#include "movements_fixture.h"
#include "platform/ui/form.h"
#include "platform/ui/run_directory.h"
#include "platform/ui/windows.h"
#include "support/modal_script.h"
#include "support/database_dump.h"
#include "support/scripted_prompts.h"

namespace movements_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;
using W = AssetReturnWindow;

// C1 starts with two open loans and C2 with one, so closing one loan leaves C1 lent out but frees
// C2. The tests tell the effect of a return or delete on usage from that difference.
class AssetReturnTest : public MovementsTest {
 public:
  void SetUp() override {
    MovementsTest::SetUp();
    add_asset(QStringLiteral("C1"), 5);
    add_asset(QStringLiteral("C2"), 5);
    reset_loans();
  }
  // Puts loans and usage back to the starting point, so it can run again between the cases of one
  // test. The usage is written directly, because an earlier case may have set C2 to 正常使用.
  void reset_loans() {
    exec({QStringLiteral("delete from 资产借出")});
    add_loan(QStringLiteral("C1"), 1);
    add_loan(QStringLiteral("C1"), 2);
    add_loan(QStringLiteral("C2"), 1);
    exec({QStringLiteral("update 固定资产 set 使用情况='出借中' where 资产编号 in ('C1','C2')")});
  }
  // Number and quantity together identify a loan here, since the two C1 loans differ in quantity.
  // With no matching row the text is empty and the result is 0.
  int loan_id(const QString& number, int quantity) {
    return rows(QStringLiteral("select ID from 资产借出 where 资产编号='%1' and 借用数量=%2")
                    .arg(number)
                    .arg(quantity))
        .value(0)
        .toInt();
  }
  // One line per loan with its columns joined by a bar, as "C1|2". The order by makes the list
  // comparable as a whole.
  QStringList open_loans() {
    return rows(QStringLiteral(
        "select 资产编号,借用数量 from 资产借出 where 是否归还=0 order by 资产编号,借用数量"));
  }
  // Matches the shown text of column 1 (number) and column 11 (quantity), so the quantity is
  // passed as text. Returns -1 when no row matches, and item() then gives null, so callers ask for
  // rows that are present.
  static int row_of(W& w, const QString& number, const QString& quantity) {
    for (int r = 0; r < w.grid()->rowCount(); ++r)
      if (w.grid()->item(r, 1)->text() == number && w.grid()->item(r, 11)->text() == quantity)
        return r;
    return -1;
  }
};

TEST_F(AssetReturnTest, UsageFollowsTheLoansStillOpen) {
  struct Case {
    const char* name;
    std::function<bool(AssetReturnTest&, QString*)> act;
    const char* c1;
    const char* c2;
  } cases[] = {
      {"return one of two", [](AssetReturnTest& t, QString* e) {
         return return_loan(t.loan_id("C1", 1), QDate(2025, 1, 2), QString(), e); },
       "出借中", "出借中"},
      {"return the only one", [](AssetReturnTest& t, QString* e) {
         // The apostrophe in the name must reach the database as data. If it ended the quoted text
         // early, the statement would fail and so would this case.
         return return_loan(t.loan_id("C2", 1), QDate(2025, 1, 2), QStringLiteral("王'五"), e); },
       "出借中", "正常使用"},
      {"delete one of two", [](AssetReturnTest& t, QString* e) {
         return delete_loan(t.loan_id("C1", 2), e); }, "出借中", "出借中"},
      {"delete the only one", [](AssetReturnTest& t, QString* e) {
         return delete_loan(t.loan_id("C2", 1), e); }, "出借中", "正常使用"},
  };
  // The first case returns C1's loan of 1 while its loan of 2 stays open, so C1 remains 出借中. The
  // second closes C2's sole loan, which turns C2 to 正常使用.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset inserts new rows, so a loan's ID is looked up inside the case's own function,
    // after this call, and not when the table is built.
    reset_loans();
    QString error;
    EXPECT_TRUE(c.act(*this, &error)) << error.toStdString();
    EXPECT_EQ(usage_of("C1"), QString::fromUtf8(c.c1));
    EXPECT_EQ(usage_of("C2"), QString::fromUtf8(c.c2));
  }
}

TEST_F(AssetReturnTest, UndoingAReturnMarksTheAssetAgain) {
  QString error;
  const int id = loan_id("C2", 1);
  ASSERT_TRUE(return_loan(id, QDate(2025, 1, 2), QString(), &error));
  EXPECT_EQ(usage_of("C2"), u"正常使用");
  // Returned with no returner: the undo goes by 是否归还, not by the name.
  ASSERT_TRUE(undo_loan_return(id, &error)) << error.toStdString();
  EXPECT_EQ(usage_of("C2"), u"出借中");
  // After the undo the flag reads False and the returner column holds a single space, not an empty
  // text.
  EXPECT_EQ(rows(QStringLiteral("select 是否归还,归还人 from 资产借出 where ID=%1").arg(id)),
            QStringList{QStringLiteral("False| ")});
}

TEST_F(AssetReturnTest, AFailingStateUpdateLeavesBothTablesAsTheyWere) {
  // The trigger aborts updates of 固定资产, so returning and deleting both fail at the asset's state.
  // What either did to 资产借出 must then be rolled back with it.
  test_support::raw_sql(database(),
                        QStringLiteral("create trigger no_state before update on 固定资产 begin "
                                       "select raise(abort, '拒绝更新'); end"));
  // Holds open loans only, so a loan that stayed returned or deleted after the failure would
  // shorten the later list.
  const QStringList before = open_loans();
  const int id = loan_id("C2", 1);
  QString error;
  EXPECT_FALSE(return_loan(id, QDate(2025, 1, 2), QString(), &error));
  // The database's own message has to come through to the caller, not just the false result.
  EXPECT_TRUE(error.contains(u"拒绝更新")) << error.toStdString();
  EXPECT_FALSE(delete_loan(id, &error));
  EXPECT_EQ(open_loans(), before);
  EXPECT_EQ(usage_of("C2"), u"出借中");
}

TEST_F(AssetReturnTest, TheSingleModeReturnsTheSelectedRow) {
  W w;
  ASSERT_EQ(w.grid()->rowCount(), 3);
  {
    ScriptedPrompts prompts;
    // Clears the current cell, so that no loan counts as selected whatever the grid chose when it
    // was filled.
    w.grid()->setCurrentCell(-1, -1);
    w.return_loaned_assets();
    EXPECT_EQ(prompts.last().text, u"没有借出记录被选中！");
  }
  const int row = row_of(w, "C2", "1");
  w.grid()->setCurrentCell(row, 1);
  ui::control<QComboBox>(&w, W::kReturner)->setEditText(QStringLiteral("王'五"));
  {
    ScriptedPrompts prompts;
    // The answer is queued before the call because the box is shown, and waits for its answer,
    // while return_loaned_assets runs.
    prompts.answer(ui::Answer::Ok);
    w.return_loaned_assets();
    EXPECT_EQ(prompts.last().text, u"登记成功！");
  }
  // The returned loan leaves the grid at once: three rows become two without the window being
  // reopened.
  EXPECT_EQ(w.grid()->rowCount(), 2);
  EXPECT_EQ(rows(QStringLiteral("select 归还人 from 资产借出 where 资产编号='C2'")),
            QStringList{QStringLiteral("王'五")});
  EXPECT_EQ(usage_of("C2"), u"正常使用");
}

TEST_F(AssetReturnTest, TheBatchModeReturnsTheTickedRowsAndCountsFailures) {
  W w;
  w.set_mode(W::kBatch);
  EXPECT_EQ(w.grid()->horizontalHeaderItem(0)->text(), u"选择");
  {
    ScriptedPrompts prompts;
    w.return_loaned_assets();
    EXPECT_EQ(prompts.last().text, u"没有选择要归还的记录！");
  }
  // Column 0 carries the ticks in this mode. C1's loan of 1 stays unticked and is the one that
  // must remain at the end.
  w.grid()->item(row_of(w, "C1", "2"), 0)->setCheckState(Qt::Checked);
  w.grid()->item(row_of(w, "C2", "1"), 0)->setCheckState(Qt::Checked);
  // The second loan was deleted behind the window's back.
  exec({QStringLiteral("delete from 资产借出 where 资产编号='C2'")});
  {
    ScriptedPrompts prompts;
    w.return_loaned_assets();
    // A failed row does not raise a box of its own. The failures are counted and told in one box
    // after the run.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().text.startsWith(u"有1条借出记录没有归还成功！"))
        << prompts.last().text.toStdString();
  }
  // The C1 loan of 2 was returned although the C2 row failed, so one failure does not undo the
  // others. The grid is refilled too, and drops both ticked rows.
  EXPECT_EQ(open_loans(), QStringList{QStringLiteral("C1|1")});
  EXPECT_EQ(w.grid()->rowCount(), 1);
}

TEST_F(AssetReturnTest, TheScanReturnsASingleOpenLoanAtOnce) {
  W w;
  auto* returner = ui::control<QComboBox>(&w, W::kReturner);
  auto* number = ui::control<QLineEdit>(&w, W::kNumberBox);
  {
    // No returner is set yet, so entering the scan mode shows the reminder and leaves the number
    // box locked.
    ScriptedPrompts prompts;
    w.set_mode(W::kScan);
    EXPECT_EQ(prompts.last().text, u"请先设置好归还人和归还日期。");
    EXPECT_TRUE(number->isReadOnly());
  }
  returner->setEditText(QStringLiteral("赵六"));
  // The mode is set again now that a returner is present, and this time the number box opens for
  // typing.
  w.set_mode(W::kScan);
  EXPECT_FALSE(number->isReadOnly());
  // Two open loans: both shown, nothing returned.
  number->setText(QStringLiteral("C1"));
  w.scan_number();
  EXPECT_EQ(w.grid()->rowCount(), 2);
  EXPECT_EQ(open_loans().size(), 3);
  number->setText(QStringLiteral("C2"));
  {
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::Ok);
    ModalScript modal;
    QString notice;
    // The notice is modal, so the handler must be registered before the scan and must close the
    // window, or scan_number would not come back. The text is taken from the window's tag before
    // it closes.
    modal.on<NoticePopupWindow>([&notice](NoticePopupWindow* n) {
      notice = ui::tag(n);
      n->accept();
    });
    w.scan_number();
    EXPECT_EQ(notice, u"信息：资产【C2】成功归还登记！");
  }
  EXPECT_EQ(open_loans(), (QStringList{QStringLiteral("C1|1"), QStringLiteral("C1|2")}));
}

TEST_F(AssetReturnTest, TheModeIsKeptInBuyDllWithItsOtherLines) {
  const QString file = ui::run_path(QStringLiteral("buy.dll"));
  QProcess py;
  // Python writes the GBK bytes, so the test does not depend on the program's own encoding code.
  // The doubled backslashes leave the escapes to Python, which turns them into CR LF.
  py.start(QStringLiteral("python3"),
           {QStringLiteral("-c"),
            QStringLiteral("open(r'%1','wb').write('[品牌]\\r\\n名称=某系统\\r\\n[视图]\\r\\n"
                           "资产归还方式=2\\r\\n'.encode('gbk'))")
                .arg(file)});
  // The file has to be complete before the window below reads its mode from it.
  ASSERT_TRUE(py.waitForFinished());
  {
    // The stored 2 becomes the list's index, and the number box is open for typing although this
    // test sets no returner.
    W w;
    EXPECT_EQ(ui::control<QComboBox>(&w, W::kMode)->currentIndex(), 2);
    EXPECT_FALSE(ui::control<QLineEdit>(&w, W::kNumberBox)->isReadOnly());
    // The new mode is read back after this block has destroyed the window, so the check holds
    // whether it is saved on the change or on closing.
    ui::control<QComboBox>(&w, W::kMode)->setCurrentIndex(1);
  }
  py.start(QStringLiteral("python3"),
           {QStringLiteral("-c"),
            QStringLiteral("import sys; sys.stdout.buffer.write(open(r'%1','rb').read()"
                           ".decode('gbk').encode('utf-8'))")
                .arg(file)});
  ASSERT_TRUE(py.waitForFinished());
  // Just the digit of the mode line changes. The other section, its Chinese text and the CR LF
  // line ends must survive the rewrite.
  EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()),
            QStringLiteral("[品牌]\r\n名称=某系统\r\n[视图]\r\n资产归还方式=1\r\n"));
  // The batch mode opens with its tick column.
  W w;
  EXPECT_EQ(w.grid()->horizontalHeaderItem(0)->text(), u"选择");
  // The row exists because SetUp left open loans, and its first cell must accept a tick without
  // the mode being chosen again.
  EXPECT_TRUE(w.grid()->item(0, 0)->flags() & Qt::ItemIsUserCheckable);
}

}  // namespace
}  // namespace movements_test
