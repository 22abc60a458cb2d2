// Batch lending: the refusals of 加入, a number that arrives from the main list, rows lent one
// transaction each with the failed ones kept, and "." for the empty names.

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>

#include "movements/batch_lend_window.h"
#include "movements_fixture.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "register/asset_commands.h"
#include "support/database_dump.h"
#include "support/scripted_prompts.h"

namespace movements_test {
namespace {

using test_support::ScriptedPrompts;
using W = BatchLendWindow;

// The window is held by a QPointer because it can go away during a test, as after a full lending.
// The pointer then reads null instead of dangling.
class BatchLendTest : public MovementsTest {
 protected:
  // Department and borrower are filled in up front because adding is refused without them. A test
  // that wants those refusals empties the fields itself.
  void SetUp() override {
    MovementsTest::SetUp();
    for (const char* n : {"D1", "D2", "D'3"}) add_asset(QString::fromUtf8(n), 2);
    w_ = new W(window());
    ui::open_modeless(w_);
    ui::control<QComboBox>(w_, W::kBorrowingDepartment)->setEditText(QStringLiteral("财务科"));
    ui::control<QComboBox>(w_, W::kBorrower)->setEditText(QStringLiteral("王五"));
  }
  void TearDown() override {
    // Deleting a null pointer does nothing, so this also holds when the window is already gone. It
    // runs before the base class takes down what the window was opened on.
    delete w_.data();
    MovementsTest::TearDown();
  }
  // Types the number and adds; the box shown, if any.
  QString add(const QString& number) {
    // The prompts live for one call, so the result comes from this add alone. An empty result
    // means that no box was shown.
    ScriptedPrompts prompts;
    ui::control<QLineEdit>(w_, W::kNumberToAdd)->setText(number);
    w_->add_asset_to_batch_loan_list();
    return prompts.shown().empty() ? QString() : prompts.last().text;
  }
  QPointer<W> w_;
};

TEST_F(BatchLendTest, AddRefusesInOrder) {
  // The stored usage ends in a space, and the asset must still be recognised as lent out.
  exec({QStringLiteral("update 固定资产 set 使用情况='出借中 ' where 资产编号='D2'")});
  EXPECT_EQ(add(QString()), u"请先输入要借出的资产编号！");
  EXPECT_EQ(w_->grid()->rowCount(), 0);
  EXPECT_EQ(add(QStringLiteral("A002")), u"没有找到编号为【A002】的资产档案");  // disposed
  EXPECT_EQ(add(QStringLiteral("D2")), u"资产编号【D2】已经被借出！不能重复借出！");
  EXPECT_EQ(add(QStringLiteral("D1")), QString());
  EXPECT_EQ(add(QStringLiteral("D1")), u"资产编号【D1】已经被加入！不能重复加入！");
  struct Case {
    const char* field;
    const char* refusal;
  } cases[] = {{W::kBorrower, "借用人必须填写！"},
               {W::kBorrowingDepartment, "借用人部门填写！"},
               {W::kLender, "借出人必须填写！"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    QWidget* field = w_->findChild<QWidget*>(QString::fromUtf8(c.field));
    // With nothing loaded, an empty number box gives the first refusal above. Loading D'3 and then
    // emptying the box lets the add get as far as the check of the field blanked next.
    ui::control<QLineEdit>(w_, W::kNumberToAdd)->setText(QStringLiteral("D'3"));
    w_->load_asset_into_batch_loan_form();
    ui::control<QLineEdit>(w_, W::kNumberToAdd)->clear();
    // The fields are of two kinds: a combo box is blanked through its edit text, a line edit by
    // clear().
    if (auto* combo = qobject_cast<QComboBox*>(field)) combo->setEditText(QString());
    else qobject_cast<QLineEdit*>(field)->clear();
    ScriptedPrompts prompts;
    w_->add_asset_to_batch_loan_list();
    EXPECT_EQ(prompts.last().text, QString::fromUtf8(c.refusal));
    // Both names are put back so that the next case lacks just the field it names.
    ui::control<QComboBox>(w_, W::kBorrowingDepartment)->setEditText(QStringLiteral("财务科"));
    ui::control<QComboBox>(w_, W::kBorrower)->setEditText(QStringLiteral("王五"));
  }
  ui::control<QLineEdit>(w_, W::kNumberToAdd)->setText(QStringLiteral("D'3"));
  w_->load_asset_into_batch_loan_form();
  ui::control<QLineEdit>(w_, W::kNumberToAdd)->clear();
  ui::control<QLineEdit>(w_, W::kQuantity)->setText(QStringLiteral("两个"));
  {
    ScriptedPrompts prompts;
    w_->add_asset_to_batch_loan_list();
    EXPECT_EQ(prompts.last().text, u"借用数量必须是数字！");
  }
  // The one row is D1 from the successful add. No refusal, early or late, may leave a row behind.
  EXPECT_EQ(w_->grid()->rowCount(), 1);
}

TEST_F(BatchLendTest, TheModifyCommandsNumberIsLoadedBeforeAdding) {
  EXPECT_EQ(add(QStringLiteral("D1")), QString());
  select_asset(QStringLiteral("D2"));
  // The modify command hands the selected number to the open batch window, which shows it in the
  // number box.
  open_asset_modify();
  EXPECT_EQ(ui::control<QLineEdit>(w_, W::kNumberToAdd)->text(), u"D2");
  ScriptedPrompts prompts;
  w_->add_asset_to_batch_loan_list();
  ASSERT_EQ(w_->grid()->rowCount(), 2);
  EXPECT_EQ(w_->grid()->item(1, 2)->text(), u"D2");
  // The form still held D1 from the first add. The name 资产D2 shows that the asset was loaded anew
  // and that D1's details were not added under the new number.
  EXPECT_EQ(w_->grid()->item(1, 3)->text(), u"资产D2");
}

TEST_F(BatchLendTest, ARowThatChangesNoAssetStaysAndIsCounted) {
  // The empty approver is stored as ".", which the query below shows in the middle column.
  ui::control<QLineEdit>(w_, W::kApprover)->clear();
  for (const char* n : {"D1", "D2", "D'3"}) EXPECT_EQ(add(QString::fromUtf8(n)), QString());
  ASSERT_EQ(w_->grid()->rowCount(), 3);
  // D2 is removed after it was added to the list, so its lending finds no asset row to update and
  // has to fail.
  exec({QStringLiteral("delete from 固定资产 where 资产编号='D2'")});
  {
    ScriptedPrompts prompts;
    w_->lend_all();
    EXPECT_TRUE(prompts.last().text.startsWith(u"有1条借出记录没有登记成功！\r\n请检查数据。"))
        << prompts.last().text.toStdString();
  }
  ASSERT_EQ(w_->grid()->rowCount(), 1);
  EXPECT_EQ(w_->grid()->item(0, 2)->text(), u"D2");
  // D2 has no loan row, so its failed lending left nothing behind. D'3 sorts before D1 because the
  // apostrophe comes before the digits. The 2 is the quantity the assets were added with, as the
  // test types none.
  EXPECT_EQ(rows(QStringLiteral("select 资产编号,批准人,借用数量 from 资产借出 where 资产编号 like "
                                "'D%' order by 资产编号")),
            (QStringList{QStringLiteral("D'3|.|2"), QStringLiteral("D1|.|2")}));
  EXPECT_EQ(usage_of(QStringLiteral("D1")), u"出借中");
  EXPECT_EQ(usage_of(QStringLiteral("D'3")), u"出借中");
}

TEST_F(BatchLendTest, AllLentClosesTheWindow) {
  EXPECT_EQ(add(QStringLiteral("D1")), QString());
  w_->lend_all();
  // Runs the pending events so that a queued close takes effect. The window may then be deleted or
  // merely hidden, and the null check comes first so that a deleted one is not touched.
  QCoreApplication::processEvents();
  EXPECT_TRUE(w_.isNull() || !w_->isVisible());
  EXPECT_EQ(usage_of(QStringLiteral("D1")), u"出借中");
}

}  // namespace
}  // namespace movements_test
