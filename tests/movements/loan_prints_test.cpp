// The loan voucher and the loan list as they come out on the page: each request filled by its
// window, rendered with the shipped template over awkward values, shows every value whole.

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

#include "core/app_state.h"
#include "core/notice_popup_window.h"
#include "movements/asset_lend_window.h"
#include "movements/loan_list_window.h"
#include "movements_fixture.h"
#include "print_capture.h"
#include "platform/ui/form.h"
#include "reporting/print_request.h"
#include "reporting/report_manager_window.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace movements_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;

// Prints the loan voucher and the loan list with values chosen to strain the layout: a department
// path, a long name, an ampersand and an eight-digit price. Each test brings one loan into being,
// captures the request its window issues, checks the template code and hands the request to
// expect_printed_whole with the texts that must appear uncut. The voucher's loan is entered and
// saved through the lend window, while the list's loan is inserted directly as already returned.
const QString kDept = QStringLiteral("总公司\\信息中心\\机房组");
const QString kLongName = QStringLiteral("图形工作站（双路处理器专业显卡二十七寸显示器）");
const QString kRemark = QStringLiteral("随机附件&说明书");

class LoanPrintsTest : public MovementsTest {
 protected:
  void SetUp() override {
    MovementsTest::SetUp();
    if (HasFatalFailure()) return;
    app_context().organisation_name = QStringLiteral("某单位");
    exec({QStringLiteral("delete from 资产借出")});
    add_asset(QStringLiteral("L1"), 3);
    // The asset row itself is given the awkward values, since the lend window is never told the
    // name or department by the test.
    exec({QStringLiteral("update 固定资产 set 资产名称='") + kLongName +
          QStringLiteral("',使用部门='") + kDept +
          QStringLiteral("',资产总价=12345678.90,资产单价=12345678.90 where 资产编号='L1'")});
  }
};

TEST_F(LoanPrintsTest, TheVoucherFromTheLendWindowShowsEveryValueWhole) {
  select_asset(QStringLiteral("L1"));
  AssetLendWindow w;
  using W = AssetLendWindow;
  // setEditText puts in free text without needing a matching entry in the drop-down list.
  ui::control<QComboBox>(&w, W::kBorrowingDepartment)->setEditText(QStringLiteral("财务科"));
  ui::control<QComboBox>(&w, W::kBorrower)->setEditText(QStringLiteral("王五"));
  ui::control<QComboBox>(&w, W::kApprover)->setEditText(QStringLiteral("李四"));
  ui::control<QLineEdit>(&w, W::kQuantityBox)->setText(QStringLiteral("2"));
  ui::control<QLineEdit>(&w, W::kRemarkBox)->setText(kRemark);
  {
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::Ok);
    ModalScript modal;
    // Saving brings up a notice, which has to be accepted for save_loan to return.
    modal.on<NoticePopupWindow>([](NoticePopupWindow* n) { n->accept(); });
    w.save_loan();
  }
  // The tag is 1 once the loan is saved. The assertion stops the test here, so a failed save is
  // not mistaken for a printing fault.
  ASSERT_EQ(ui::tag(&w), u"1");
  const PrintRequest request = captured_request([&w] { w.print_voucher(); });
  ASSERT_EQ(request.template_code, u"GDZCJCD");
  expect_printed_whole(request, {QStringLiteral("L1"), kLongName, kDept, QStringLiteral("财务科"),
                         QStringLiteral("王五"), QStringLiteral("李四"), QStringLiteral("张三"),
                         kRemark, QStringLiteral("某单位"), QStringLiteral("管理员")});
}

TEST_F(LoanPrintsTest, TheLoanListShowsEveryValueWhole) {
  exec({QStringLiteral("insert into 资产借出 (借出日期,资产编号,资产名称,借出部门,借出人,批准人,"
                       "拟还日期,借用部门,借用数量,借用人,备注,是否归还,归还日期,归还人) values "
                       "(#2024-3-1#,'L1','") +
        kLongName + QStringLiteral("','办公室','张三','李四',#2024-4-1#,'") + kDept +
        QStringLiteral("',2,'王五','") + kRemark +
        QStringLiteral("',1,#2024-3-20#,'赵六')")});
  LoanListWindow w;
  // SetUp emptied the loans, so the single row must be the one just inserted.
  ASSERT_EQ(w.grid()->rowCount(), 1);
  const PrintRequest request = captured_request([&w] { w.print_list(); });
  ASSERT_EQ(request.template_code, u"GDZCJC");
  ASSERT_FALSE(request.query_sql.isEmpty());
  // The stored values are expected in printed form: 2024-3-1 as 2024-03-01, and the returned flag
  // 1 as 已归还.
  expect_printed_whole(request, {QStringLiteral("L1"), kLongName, kDept, QStringLiteral("办公室"),
                         QStringLiteral("王五"), QStringLiteral("李四"), QStringLiteral("赵六"),
                         QStringLiteral("2024-03-01"), QStringLiteral("2024-03-20"),
                         QStringLiteral("已归还"), kRemark, QStringLiteral("某单位")});
}

}  // namespace
}  // namespace movements_test
