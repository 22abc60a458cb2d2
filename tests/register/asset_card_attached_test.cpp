// The attached items on the asset card: new, change, the checks of the save, delete and labels.

#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "core/app_state.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "register/asset_card_window.h"
#include "register/asset_list.h"
#include "register/register_fixture.h"
#include "platform/db/recordset.h"
#include "platform/report/pdf.h"
#include "platform/report/report.h"
#include "reporting/print_request.h"
#include "reporting/report_viewer.h"
#include "reporting/report_manager_window.h"
#include "support/modal_script.h"
#include "support/printed_output.h"
#include "support/scripted_prompts.h"

namespace register_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;
using W = AssetCardWindow;

// Opens a card in modify mode on the first asset, with two attached items in its grid: F001 in row
// 0 and F002 in row 1. The tests call the card's methods directly and check both the grid and the
// table 附属设备.
class AttachedTest : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // A001 (ID 1) has F001; a second item F002.
    exec({QStringLiteral("insert into 附属设备 (zcid,入帐日期,名称,数量,单价,金额,备注,编码) values "
                         "(1,#2021-2-3#,'键盘',2,50,100,'','F002')")});
    app_context().can_manage_assets = true;
    load_main_asset_list(QString::fromUtf8(kDefaultAssetListSql));
    // The steps build on each other: the list must be loaded before a row can be made current, and
    // the row and the mode tag must be set before create_card() fills the card.
    set_main_list_current_row(0);
    card_ = std::make_unique<W>(window());
    ui::set_tag(card_.get(), QString::fromUtf8(W::kModeModify));
    card_->create_card();
  }
  void TearDown() override {
    // The card is made on window(), so it goes first, before the base class takes down what it was
    // built on.
    card_.reset();
    RegisterTest::TearDown();
  }
  void type(const char* box, const QString& text) {
    ui::control<QLineEdit>(card_.get(), box)->setText(text);
  }
  QTableWidget* grid() { return ui::control<QTableWidget>(card_.get(), W::kAttachedGrid); }
  QStringList items() {
    return rows(QStringLiteral("select 编码,名称,数量,单价,金额 from 附属设备 order by 编码"));
  }
  // Quantity and price are passed as text so that values which are no numbers can be typed as
  // well. The name is the same for each item.
  void fill(const QString& code, const QString& quantity, const QString& price) {
    type(W::kAttachedCodeBox, code);
    type(W::kAttachedNameBox, QStringLiteral("鼠标"));
    type(W::kAttachedQuantityBox, quantity);
    type(W::kAttachedPriceBox, price);
  }
  std::unique_ptr<W> card_;
};

TEST_F(AttachedTest, ANewItemIsStoredAndListedWithItsAmount) {
  card_->add_attached_item();
  EXPECT_FALSE(grid()->isEnabled());
  EXPECT_TRUE(ui::control<QPushButton>(card_.get(), W::kAttachedSaveButton)->isEnabled());
  fill(QStringLiteral("F003"), QStringLiteral("3"), QStringLiteral("12.5"));
  // The amount follows the typing, before any save: 3 times 12.5 shows as 37.50. The table then
  // holds the number 37.5.
  EXPECT_EQ(ui::control<QLineEdit>(card_.get(), W::kAttachedAmountBox)->text(),
            QStringLiteral("37.50"));
  card_->save_attached_item();
  EXPECT_EQ(items(), QStringList({"F001|显示器|1|800|800", "F002|键盘|2|50|100",
                                  "F003|鼠标|3|12.5|37.5"}));
  // The link to the asset is its ID, 1 for A001, and not its number.
  EXPECT_EQ(rows(QStringLiteral("select zcid from 附属设备 where 编码='F003'")), QStringList({"1"}));
  ASSERT_EQ(grid()->rowCount(), 3);
  EXPECT_EQ(grid()->item(2, 0)->text(), QStringLiteral("F003"));
  EXPECT_TRUE(grid()->isEnabled());
  EXPECT_FALSE(ui::control<QPushButton>(card_.get(), W::kAttachedSaveButton)->isEnabled());
}

// Each case changes one thing that makes the save fail and expects exactly one message. The code
// a001 shows that the comparison with asset numbers ignores case. F002 is refused for a change of
// F001 because it belongs to another item.
TEST_F(AttachedTest, TheSaveRefusesBadCodesAndNumbersAndStoresNothing) {
  const struct {
    bool change;  // 修改 of F001, else 新增
    const char* code;
    const char* quantity;
    const char* price;
    const char* message;
  } cases[] = {
      {false, "A001", "1", "1", "附属资产编码不能与系统中存在的主资产编码重复！"},
      {false, "a001", "1", "1", "附属资产编码不能与系统中存在的主资产编码重复！"},
      {true, "A001", "1", "1", "附属资产编码不能与系统中存在的主资产编码重复！"},
      {false, "F002", "1", "1", "附属资产编码已经使用，请重新输入！"},
      {true, "F002", "1", "1", "附属资产编码已经使用，请重新输入！"},
      {false, "F009", "2.5", "10", "数量必须是整数，请你重新输入！"},
      {false, "F009", "两个", "10", "数量必须是整数，请你重新输入！"},
      {false, "F009", "2", "十元", "单价必须是数字，请你重新输入！"},
  };
  const QStringList before = items();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // F009 is the code of three cases, so the quantity is traced too.
    SCOPED_TRACE(c.quantity);
    grid()->setEnabled(true);
    // Puts each case on F001, the item that a change takes.
    grid()->setCurrentCell(0, 0);
    c.change ? card_->edit_attached_item() : card_->add_attached_item();
    fill(QString::fromUtf8(c.code), QString::fromUtf8(c.quantity), QString::fromUtf8(c.price));
    ScriptedPrompts prompts;
    card_->save_attached_item();
    EXPECT_EQ(prompts.texts(), QStringList({QString::fromUtf8(c.message)}));
    EXPECT_EQ(items(), before);
    // A refused save leaves the card in editing, so the user can correct the value. The cancel
    // below ends that state before the next case begins.
    EXPECT_TRUE(ui::control<QPushButton>(card_.get(), W::kAttachedSaveButton)->isEnabled());
    card_->cancel_attached_item();
  }
}

// Saving under an unchanged code must not count the item as a duplicate of itself.
TEST_F(AttachedTest, AChangeKeepsItsOwnCodeAndWritesTheItemItTook) {
  grid()->setCurrentCell(0, 0);
  card_->edit_attached_item();
  EXPECT_EQ(ui::control<QLineEdit>(card_.get(), W::kAttachedCodeBox)->text(), QStringLiteral("F001"));
  // The grid is locked: a row picked now would not change which item is saved.
  EXPECT_FALSE(grid()->isEnabled());
  // A disabled grid keeps out the user but not a call from code, so the current row really does
  // move to F002 here. The save must still write F001, the item taken when editing began.
  grid()->setCurrentCell(1, 0);
  type(W::kAttachedNameBox, QStringLiteral("液晶显示器"));
  ScriptedPrompts prompts;
  card_->save_attached_item();
  EXPECT_TRUE(prompts.shown().empty());
  EXPECT_EQ(items(), QStringList({"F001|液晶显示器|1|800|800", "F002|键盘|2|50|100"}));
  // Column 2 holds the name and column 0 the code. Row 1 is checked as well, because a save that
  // followed the current row would have renamed 键盘.
  EXPECT_EQ(grid()->item(0, 2)->text(), QStringLiteral("液晶显示器"));
  EXPECT_EQ(grid()->item(1, 2)->text(), QStringLiteral("键盘"));
}

// A number that belongs to no stored asset and an empty number get different messages, in the
// order of the two calls. Neither may start editing, so the grid stays enabled.
TEST_F(AttachedTest, NewOnAnAssetNotStoredIsRefused) {
  type(W::kNumberBox, QStringLiteral("NEW1"));
  ScriptedPrompts prompts;
  card_->add_attached_item();
  type(W::kNumberBox, QString());
  card_->add_attached_item();
  EXPECT_EQ(prompts.texts(), QStringList({"主资产还没有保存,请先保存主资产再新增附属资产!",
                                          "资产还没有保存!"}));
  EXPECT_TRUE(grid()->isEnabled());
}

TEST_F(AttachedTest, DeletionAsksAndRemovesTheItem) {
  const struct {
    ui::Answer answer;
    QStringList left;
  } cases[] = {{ui::Answer::Cancel, {"F001", "F002"}}, {ui::Answer::Ok, {"F002"}}};
  // The order of the cases matters: Cancel leaves both items, so the second pass still finds F001
  // in row 0 and deletes it on Ok.
  for (const auto& c : cases) {
    grid()->setCurrentCell(0, 0);
    ScriptedPrompts prompts;
    prompts.answer(c.answer);
    card_->delete_attached_item();
    EXPECT_EQ(rows(QStringLiteral("select 编码 from 附属设备 order by 编码")), c.left);
    EXPECT_EQ(grid()->rowCount(), c.left.size());
  }
}

TEST_F(AttachedTest, LabelsCarryEveryItemWholeInGridOrder) {
  // A name with & and = would fall apart if the fields were passed as one joined name=value text,
  // so it must arrive whole.
  exec({QStringLiteral("update 附属设备 set 名称='A&B=C' where 编码='F002'")});
  type(W::kDepartmentBox, QStringLiteral(" 办公室 "));
  // The update above went straight to the database, so the card is loaded again to bring the new
  // name into its grid.
  card_->load_asset_into_card();
  std::vector<report::RecordSet::Record> printed;
  QString code;
  ModalScript modal;
  // The request is copied while the print window is open, and the window is then rejected so that
  // the call printing the labels can return.
  modal.then([&](QWidget* w) {
    printed = print_request().records;
    code = print_request().template_code;
    qobject_cast<QDialog*>(w)->reject();
  });
  card_->print_attached_item_labels();
  EXPECT_EQ(code, QStringLiteral("FSTMBQ"));
  ASSERT_EQ(printed.size(), 2u);
  // The records keep the order of the grid, and each is a list of pairs of field name and text
  // that is read by position. The last check, 100.00, is the stored amount of F002, 2 times 50,
  // with two decimals.
  EXPECT_EQ(printed[0][0].second, QStringLiteral("F001"));
  EXPECT_EQ(printed[1][1], (std::pair{QStringLiteral("资产名称"), QStringLiteral("A&B=C")}));
  EXPECT_EQ(printed[1][5], (std::pair{QStringLiteral("原值"), QStringLiteral("100.00")}));
}

// The label sheet as printed: a reader of the PDF finds every item's code, awkward ones too.
TEST_F(AttachedTest, TheLabelSheetPdfDecodesToTheItemCodes) {
  // The slash, the ampersand and the equals sign must survive both the binding to the template and
  // the drawing of the barcode.
  exec({QStringLiteral("update 附属设备 set 编码='FS-02/a&b=c' where 编码='F002'")});
  card_->load_asset_into_card();
  ReportViewerRequest request;
  ModalScript modal;
  // The card supplies the records and the template's code. The text of the template is read from
  // 报表模板 below, and together they are what bind_viewer_request() needs.
  modal.then([&](QWidget* w) {
    request.records = print_request().records;
    request.template_code = print_request().template_code;
    qobject_cast<QDialog*>(w)->reject();
  });
  card_->print_attached_item_labels();
  db::Recordset stored(database_handles().connection);
  ASSERT_TRUE(stored.open(QStringLiteral("select 文件 from 报表模板 where 文件名='") +
                          request.template_code + u'\'')) << stored.lastError().toStdString();
  // A query that opens may still find no row, and the text can be read only when there is one.
  ASSERT_FALSE(stored.eof());
  request.template_text = stored.text(0);
  stored.close();
  report::Report r;
  QString error;
  ASSERT_TRUE(bind_viewer_request(r, request, QString(), &error)) << error.toStdString();
  const QString pdf = path(QStringLiteral("labels.pdf"));
  ASSERT_TRUE(report::exportPdf(r, pdf, &error)) << error.toStdString();
  QStringList found = test_support::decode_pdf_barcodes(pdf);
  // The order in which the decoder finds the codes on the page is not what is tested, so they are
  // sorted before the comparison.
  found.sort();
  EXPECT_EQ(found, QStringList({"F001", "FS-02/a&b=c"}));
}

}  // namespace
}  // namespace register_test
