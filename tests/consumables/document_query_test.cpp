// The document query: the headers of a period by kind, their texts, and the document a row opens.
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableWidget>

#include "consumables/document_query_window.h"
#include "consumables/stock_issue_window.h"
#include "platform/ui/form.h"
#include "consumables/consumables_fixture.h"
#include "support/modal_script.h"

namespace {

using test_support::ModalScript;

// The store holds one document of each 类别 from 0 to 3: two on the first and last day of March
// 2026, and two just outside that month.
class DocumentQueryTest : public test_support::ConsumablesTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // before the store is used.
    if (HasFatalFailure()) return;
    empty_store({});
    // RKD-1 leaves the department unset while CKD-1 stores an empty 领用人, so both kinds of missing
    // party are covered.
    exec({QStringLiteral("insert into 进销主表 (单号, 类别, 日期, 供货单位, 操作员) values "
                         "('RKD-1', 0, #2026-3-1#, '文具店', '管理员')"),
          QStringLiteral("insert into 进销主表 (单号, 类别, 日期, 领用部门, 领用人, 操作员, 备注) "
                         "values ('CKD-1', 1, #2026-3-31#, '财务部', '', '张三', '月底')"),
          QStringLiteral("insert into 进销主表 (单号, 类别, 日期) values ('PYD-1', 2, #2026-4-1#)"),
          QStringLiteral("insert into 进销主表 (单号, 类别, 日期) values ('PKD-1', 3, #2026-2-28#)")});
  }

  QStringList listed(DocumentQueryWindow& w, int kind_index) {
    ui::control<QDateEdit>(&w, DocumentQueryWindow::kStartDate)->setDate(QDate(2026, 3, 1));
    ui::control<QDateEdit>(&w, DocumentQueryWindow::kEndDate)->setDate(QDate(2026, 3, 31));
    ui::control<QComboBox>(&w, DocumentQueryWindow::kKindCombo)->setCurrentIndex(kind_index);
    w.run_document_query();
    auto* grid = ui::control<QTableWidget>(&w, DocumentQueryWindow::kGrid);
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) {
      QStringList cells;
      // Column 0 is left out. QTableWidget returns null for a cell without an item, so this relies
      // on the query filling each cell.
      for (int c = 1; c < grid->columnCount(); ++c) cells << grid->item(r, c)->text();
      out << cells.join(u'|');
    }
    return out;
  }
};

TEST_F(DocumentQueryTest, ListsThePeriodByKindWithDashesForEmptyParties) {
  DocumentQueryWindow w(window());
  // The line ends in a bar because an empty remark stays empty; only the parties get dashes.
  const QString in = QStringLiteral("2026-3-1|RKD-1|入库单|文具店|--|--|管理员|");
  const QString out = QStringLiteral("2026-3-31|CKD-1|领用单|--|财务部|--|张三|月底");
  EXPECT_EQ(listed(w, 0), (QStringList{in, out})) << "不限: both ends of the period";
  EXPECT_EQ(listed(w, 1), QStringList{in});
  EXPECT_EQ(listed(w, 2), QStringList{out});
  // Nothing is found, as PYD-1 is dated one day after the period and PKD-1 one day before it.
  EXPECT_EQ(listed(w, 3), QStringList());
}

TEST_F(DocumentQueryTest, ARowOpensItsDocumentInTheWindowOfItsKind) {
  DocumentQueryWindow w(window());
  // Kind index 2 lists CKD-1 alone, so row 0 is that document.
  listed(w, 2);
  auto* grid = ui::control<QTableWidget>(&w, DocumentQueryWindow::kGrid);
  grid->setCurrentCell(0, 2);
  // Stays empty unless a StockIssueWindow opens, so the last check covers the window's type as
  // well as the number.
  QString shown;
  ModalScript modal;
  modal.on<StockIssueWindow>([&shown](StockIssueWindow* d) {
    shown = ui::control<QLineEdit>(d, StockDocumentWindow::kNumberBox)->text();
    d->reject();
  });
  w.open_document_of_query_row();
  EXPECT_EQ(shown, QStringLiteral("CKD-1"));
}

}  // namespace
