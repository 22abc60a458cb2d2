// Lending one asset: the checks in their order, the save with the asset's state in one
// transaction, the typed-but-unloaded number, and the voucher.

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include <QTest>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/notice_popup_window.h"
#include "movements/asset_lend_window.h"
#include "movements/loan_records.h"
#include "movements_fixture.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "reporting/print_request.h"
#include "reporting/report_manager_window.h"
#include "support/modal_script.h"
#include "support/database_dump.h"
#include "support/scripted_prompts.h"

namespace movements_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;
using W = AssetLendWindow;

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// An entry that passes every check, so that a case has to spoil only what it is about. The
// approver stays empty and both dates are equal, which are themselves permitted edge values.
LoanEntry good_entry() {
  LoanEntry e;
  e.asset_number = QStringLiteral("B1");
  e.asset_name = QStringLiteral("资产B1");
  e.lend_date = QDate(2025, 5, 1);
  e.lending_department = QStringLiteral("办公室");
  e.lender = QStringLiteral("张三");
  e.due_date = QDate(2025, 5, 1);
  e.borrowing_department = QStringLiteral("财务科");
  e.quantity_text = QStringLiteral("1");
  e.borrower = QStringLiteral("王五");
  return e;
}

// Cases with two faults pin the order: a quantity of -1 with no number is refused for the
// quantity, and a missing number together with a missing name for the number. With 4 already lent
// out of 5, lending 1 reaches exactly 5 and passes, while 2 makes 6 and is refused.
TEST(SingleLoanChecks, RefuseInTheirOrder) {
  struct Case {
    const char* name;
    std::function<void(LoanEntry&)> change;
    double quantity;
    OpenLoans open;
    // Empty when the entry is accepted.
    const char* refusal;
  } cases[] = {
      {"open 2+2 of 5, lend 1", [](LoanEntry& e) {}, 5, {2, 4}, ""},
      {"open 2+2 of 5, lend 2", [](LoanEntry& e) { e.quantity_text = "2"; }, 5, {2, 4},
       "资产借出数量有误！当前资产\r\n已经被借出过，请重新输入！"},
      {"more than the asset", [](LoanEntry& e) { e.quantity_text = "6"; }, 5, {},
       "借用数量大于资产数量!"},
      {"2.7 of 5 passes", [](LoanEntry& e) { e.quantity_text = "2.7"; }, 5, {}, ""},
      {"empty quantity", [](LoanEntry& e) { e.quantity_text = ""; }, 5, {}, "借用数量必须大于0!"},
      {"text quantity", [](LoanEntry& e) { e.quantity_text = "abc"; }, 5, {},
       "借用数量必须大于0!"},
      {"quantity before number", [](LoanEntry& e) { e.quantity_text = "-1"; e.asset_number = ""; },
       5, {}, "借用数量必须大于0!"},
      {"no number", [](LoanEntry& e) { e.asset_number = ""; e.asset_name = ""; }, 5, {},
       "借出资产的编号是必填项目，请重新输入！"},
      {"no name", [](LoanEntry& e) { e.asset_name = ""; }, 5, {},
       "借出资产的名称是必填项目，请重新输入！"},
      {"no lending department", [](LoanEntry& e) { e.lending_department = ""; e.lender = ""; },
       5, {}, "借出部门是必填项目，请重新输入！"},
      {"no lender", [](LoanEntry& e) { e.lender = ""; }, 5, {}, "借出人是必填项目，请重新输入！"},
      {"no borrowing department", [](LoanEntry& e) { e.borrowing_department = ""; }, 5, {},
       "借用部门是必填项目，请重新输入！"},
      {"no borrower", [](LoanEntry& e) { e.borrower = ""; }, 5, {},
       "借用人是必填项目，请重新输入！"},
      {"same departments",
       [](LoanEntry& e) { e.borrowing_department = e.lending_department; }, 5, {},
       "借出部门与借用部门不能相等，请重新输入！"},
      {"due before lending", [](LoanEntry& e) { e.due_date = e.lend_date.addDays(-1); }, 5, {},
       "拟还日期不能小于借出日期，请重新输入！"},
      {"empty approver passes", [](LoanEntry& e) { e.approver = ""; }, 5, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new entry for each case, so that no change leaks into the next one.
    LoanEntry e = good_entry();
    c.change(e);
    EXPECT_EQ(single_loan_refusal(e, c.quantity, c.open), u8(c.refusal));
  }
}

TEST(SingleLoanChecks, StoredQuantityIsTruncated) {
  EXPECT_EQ(stored_loan_quantity(QStringLiteral("2.7")), 2);
  EXPECT_EQ(stored_loan_quantity(QStringLiteral("3")), 3);
  EXPECT_EQ(stored_loan_quantity(QStringLiteral("1.5")), 1);
}

// Each test starts with asset B1, quantity 5, already selected, because a newly built window shows
// the selected asset.
class AssetLendTest : public MovementsTest {
 protected:
  void SetUp() override {
    MovementsTest::SetUp();
    add_asset(QStringLiteral("B1"), 5);
    select_asset(QStringLiteral("B1"));
  }
  // Fills in only the borrowing side, the quantity and the remark; the lending side keeps what the
  // window put there. The remark contains & and = to show that such characters pass unchanged into
  // the record and the voucher.
  static void fill(W& w, const QString& quantity) {
    ui::control<QComboBox>(&w, W::kBorrowingDepartment)->setEditText(QStringLiteral("财务科"));
    ui::control<QComboBox>(&w, W::kBorrower)->setEditText(QStringLiteral("王五"));
    ui::control<QLineEdit>(&w, W::kQuantityBox)->setText(quantity);
    ui::control<QLineEdit>(&w, W::kRemarkBox)->setText(QStringLiteral("a&b=c"));
  }
  // Saves with the confirmation answered OK; the notice shown, if any.
  QString save(W& w, bool expect_notice) {
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::Ok);
    ModalScript modal;
    QString notice;
    if (expect_notice)
      modal.on<NoticePopupWindow>([&notice](NoticePopupWindow* n) {
        notice = ui::tag(n);
        n->accept();
      });
    w.save_loan();
    // Copied out because the recorded prompts end with this function.
    if (!expect_notice) last_box_ = prompts.last().text;
    return notice;
  }
  QString last_box_;
};

TEST_F(AssetLendTest, SavesTheLoanTruncatedAndMarksTheAsset) {
  W w;
  // The tag tells whether a loan has been saved: "0" at first, "1" after a successful save.
  EXPECT_EQ(ui::tag(&w), u"0");
  EXPECT_EQ(ui::control<QLineEdit>(&w, W::kNameBox)->text(), u"资产B1");
  // The window proposes the whole quantity of the asset.
  EXPECT_EQ(ui::control<QLineEdit>(&w, W::kQuantityBox)->text(), u"5.00");
  fill(w, QStringLiteral("2.7"));
  EXPECT_EQ(save(w, true), u"信息：固定资产[B1]成功借出！");
  EXPECT_EQ(ui::tag(&w), u"1");
  // The typed 2.7 is stored as 2, and the loan starts out as not returned.
  EXPECT_EQ(rows(QStringLiteral("select 借出部门,借出人,借用部门,借用数量,借用人,备注,是否归还 "
                                "from 资产借出 where 资产编号='B1'")),
            QStringList{QStringLiteral("办公室|张三|财务科|2|王五|a&b=c|False")});
  EXPECT_EQ(usage_of(QStringLiteral("B1")), u"出借中");
  // A second loan is checked against the first: 2 + 4 is more than 5.
  ui::control<QLineEdit>(&w, W::kQuantityBox)->setText(QStringLiteral("4"));
  {
    ScriptedPrompts prompts;
    w.save_loan();
    EXPECT_EQ(prompts.last().text, u8("资产借出数量有误！当前资产\r\n已经被借出过，请重新输入！"));
    EXPECT_EQ(prompts.last().icon, ui::Icon::Warning);
  }
}

TEST_F(AssetLendTest, AFailedStateUpdateRollsBackAndIsReported) {
  W w;
  fill(w, QStringLiteral("1"));
  // Created only after the window has loaded. The trigger lets the loan row be inserted but aborts
  // the update of the asset, so the save fails halfway through.
  test_support::raw_sql(database(),
                        QStringLiteral("create trigger no_state before update on 固定资产 begin "
                                       "select raise(abort, '拒绝更新'); end"));
  save(w, false);
  EXPECT_TRUE(last_box_.contains(u"拒绝更新")) << last_box_.toStdString();
  // Nothing of the attempt may remain: the window still counts as unsaved, there is no loan row
  // and the asset keeps its usage state.
  EXPECT_EQ(ui::tag(&w), u"0");
  EXPECT_TRUE(rows(QStringLiteral("select ID from 资产借出 where 资产编号='B1'")).isEmpty());
  EXPECT_EQ(usage_of(QStringLiteral("B1")), u"正常使用");
}

TEST_F(AssetLendTest, ATypedNumberIsNotSavedUntilLoaded) {
  // The quote in the number also checks that the lookup escapes it.
  add_asset(QStringLiteral("B'2"), 3);
  W w;
  auto* number = ui::control<QLineEdit>(&w, W::kNumberBox);
  auto* save_button = ui::control<QPushButton>(&w, W::kSaveButton);
  // With everything selected, the typed character replaces the old number.
  number->selectAll();
  number->setFocus();
  EXPECT_TRUE(save_button->isEnabled());
  QTest::keyClicks(number, QStringLiteral("x"));
  // One keystroke is enough: the other fields still belong to B1, so saving is blocked until the
  // number has been loaded.
  EXPECT_FALSE(save_button->isEnabled());
  number->setText(QStringLiteral("B'2"));
  w.reload_typed_number();
  EXPECT_TRUE(save_button->isEnabled());
  EXPECT_EQ(ui::control<QLineEdit>(&w, W::kNameBox)->text(), u"资产B'2");
  {
    ScriptedPrompts prompts;
    number->setText(QStringLiteral("NONE"));
    w.reload_typed_number();
    EXPECT_EQ(prompts.last().text, u"没有找到编号为【NONE】的资产");
  }
  // The button was enabled by the previous load, so the failed lookup must leave saving blocked.
  EXPECT_FALSE(save_button->isEnabled());
}

// Follows the window through its states: unsaved refuses to print, saved prints, and a reload
// refuses again.
TEST_F(AssetLendTest, TheVoucherNeedsASaveSinceTheLastReload) {
  W w;
  fill(w, QStringLiteral("1"));
  {
    ScriptedPrompts prompts;
    w.print_voucher();
    EXPECT_EQ(prompts.last().text, u"请先保存后再打印借出凭证！");
  }
  save(w, true);
  app_context().organisation_name = QStringLiteral("某单位");
  // Set after the save and still expected on the voucher, so the approver is taken from the window
  // when printing.
  ui::control<QComboBox>(&w, W::kApprover)->setEditText(QStringLiteral("李四"));
  {
    ModalScript modal;
    // Runs while the report manager is open, when the request for it has been filled in.
    modal.on<ReportManagerWindow>([](ReportManagerWindow* m) {
      const PrintRequest& r = print_request();
      EXPECT_EQ(r.template_code, u"GDZCJCD");
      EXPECT_EQ(r.parameter_text, u"填表人=管理员\r\n单位名称=某单位");
      // The voucher passes its single record directly and leaves no query for the report manager
      // to run.
      EXPECT_TRUE(r.query_sql.isEmpty());
      ASSERT_EQ(r.records.size(), 1u);
      const auto& rec = r.records[0];
      auto field = [&rec](const char* name) {
        for (const auto& [k, v] : rec)
          if (k == QString::fromUtf8(name)) return v;
        // Tells a field that is absent from one that is present but empty.
        return QStringLiteral("<none>");
      };
      EXPECT_EQ(field("资产编号"), u"B1");
      // No lending date was entered, so this is the window's default, today.
      EXPECT_EQ(field("借出日期"), format_date_ymd(QDate::currentDate()));
      EXPECT_EQ(field("备注"), u"a&b=c");
      EXPECT_EQ(field("批准人"), u"李四");
      EXPECT_EQ(field("借用数量"), u"1");
      // Closes the modal window so that print_voucher() can return.
      m->reject();
    });
    w.print_voucher();
  }
  // Reloading the same asset is enough to need a new save, even though the loan is in the
  // database.
  w.reload_typed_number();
  ScriptedPrompts prompts;
  w.print_voucher();
  EXPECT_EQ(prompts.last().text, u"请先保存后再打印借出凭证！");
}

}  // namespace
}  // namespace movements_test
