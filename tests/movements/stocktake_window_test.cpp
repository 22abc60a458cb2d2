// 固定资产盘点: the book list at opening, the terminal analysis of the count list, the filter,
// the close rules while the analysis runs, and the stocktake print.

#include "movements/stocktake_window.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "analysis_fixture.h"
#include "core/app_state.h"
#include "core/column_chooser.h"
#include "core/column_chooser_window.h"
#include "core/command_table.h"
#include "core/status_panels.h"
#include "movements/stocktake_analysis.h"
#include "movements/stocktake_grid_model.h"
#include "movements/terminal_exchange.h"
#include "platform/text/gbk.h"
#include "platform/text/ini.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "stocktake_fixture.h"
#include "support/modal_script.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"

namespace movements_test {
namespace {

using test_support::ScriptedPrompts;
using W = StocktakeWindow;
namespace col = stocktake_column;

// The print helpers of the analyses' fixture.
struct Printed : AnalysisTest {
  using AnalysisTest::captured;
  using AnalysisTest::drawn;
  using AnalysisTest::drawn_contains;
  void TestBody() override {}
};

class StocktakeWindowTest : public StocktakeTest {
 protected:
  void SetUp() override {
    StocktakeTest::SetUp();
    if (HasFatalFailure()) return;
    add({.number = QStringLiteral("B1"),
         .name = QStringLiteral("柜子"),
         .quantity = 3,
         .location = QStringLiteral("一号楼\\二层")});
    add({.number = QStringLiteral("B2"), .quantity = 1.5});
    add({.number = QStringLiteral("b3"), .quantity = 2});
  }
  void TearDown() override {
    delete w_.data();
    StocktakeTest::TearDown();
  }
  W* open() {
    run_menu_command(QStringLiteral("资产盘点"));
    w_ = ui::find_window<W>();
    return w_;
  }
  void write_counts(const QString& text) {
    write_bytes(path(QStringLiteral("zc_total.dat")), text::qstring_to_gbk(text));
  }
  // The analysis with its boxes answered; the boxes shown.
  QStringList analyse() {
    ScriptedPrompts prompts;
    w_->analyse_stocktake_file();
    return prompts.texts();
  }
  QStringList row(int r) const { return w_->model()->rows().at(size_t(r)); }
  QStringList column(int c) const {
    QStringList out;
    for (const QStringList& r : w_->visible_rows()) out << r.value(c);
    return out;
  }
  QPointer<W> w_;
};

TEST_F(StocktakeWindowTest, OpensModelessWithTheBookList) {
  ASSERT_TRUE(open());
  EXPECT_FALSE(w_->isModal());
  EXPECT_EQ(w_->model()->rowCount(), 4);  // A002 is disposed
  EXPECT_EQ(row(0), QStringList({"", "A001", "台式电脑", "T1", "一号楼", "1", "-", "", "办公室"}));
  EXPECT_EQ(row(2).value(col::kBook), u"1.5");
  EXPECT_EQ(status_panel_text(w_, W::kStatusBar, 0), u"     记录数量：4条");
  EXPECT_EQ(ui::control<QComboBox>(w_, W::kSource)->currentText(), u"Excel文件");
  EXPECT_EQ(ui::control<QComboBox>(w_, W::kFilter)->currentText(), u"全部列表");
  // A second command brings the same window to the front.
  run_menu_command(QStringLiteral("资产盘点"));
  EXPECT_EQ(ui::find_window<W>(), w_.data());
}

TEST_F(StocktakeWindowTest, TheAnalysisOfTheCountList) {
  ASSERT_TRUE(open());
  write_counts(
      QStringLiteral("A001,\r\nB1,0\r\nB2,1.5\r\nA002,2\r\nZZ9,4\r\nB1,5\r\nB3,2\r\nQQ\r\n"
                     "ZZ8,1\r\n"));
  EXPECT_EQ(analyse(), QStringList({"开始分析盘点机数据!", "盘点机数据分析完毕!"}));
  struct Case {
    QStringList cells;
  } cases[] = {
      // Not counted: "-" and 未盘点; column 8 stays empty in this analysis.
      {{"", "A001", "台式电脑", "T1", "一号楼", "1", "-", "未盘点", ""}},
      // "0" is a count.
      {{"", "B1", "柜子", "X1", "一号楼\\二层", "3", "0", "-3", ""}},
      // A fractional book quantity counted exactly matches.
      {{"", "B2", "桌子", "X1", "一号楼", "1.5", "1.5", "0", ""}},
      // A disposed asset is looked up with its book data.
      {{"", "A002", "复印机", "C2", "一号楼", "2", "2", "0", ""}},
      // An unknown code: empty texts and a book quantity of 0.
      {{"", "ZZ9", "", "", "", "0", "4", "4", ""}},
      {{"", "B1", "柜子", "X1", "一号楼\\二层", "3", "5", "2", ""}},
      // Latin letters in another case find the asset, as the data layer compares.
      {{"", "B3", "桌子", "X1", "一号楼", "2", "2", "0", ""}},
      // A line without a comma is not counted.
      {{"", "QQ", "", "", "", "0", "-", "未盘点", ""}},
      // Nothing of the line before carries over to the next unknown code.
      {{"", "ZZ8", "", "", "", "0", "1", "1", ""}},
  };
  ASSERT_EQ(w_->model()->rowCount(), int(std::size(cases)));  // no row after the last CR LF
  for (int i = 0; i < int(std::size(cases)); ++i) EXPECT_EQ(row(i), cases[i].cells) << i;
  EXPECT_EQ(status_panel_text(w_, W::kStatusBar, 0), u"共有数据9条");
  EXPECT_FALSE(stocktake_analysis_running());
}

TEST_F(StocktakeWindowTest, AnEmptyCountListLeavesAnEmptyGrid) {
  ASSERT_TRUE(open());
  write_counts(QString());
  EXPECT_EQ(analyse(), QStringList({"开始分析盘点机数据!", "没有盘点数据资料!"}));
  EXPECT_EQ(w_->model()->rowCount(), 0);
  QFile::remove(path(QStringLiteral("zc_total.dat")));
  const QStringList shown = analyse();
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown[1].startsWith(QStringLiteral("没有盘点数据资料!\r\n")))
      << shown[1].toStdString();
}

TEST_F(StocktakeWindowTest, TheFilterShowsTheKindsOfResult) {
  ASSERT_TRUE(open());
  write_counts(QStringLiteral("A001,2\r\nB1,1\r\nB2,1.5\r\nB3,\r\nZZ,1\r\n"));
  analyse();
  const std::vector<QStringList> all_rows = w_->model()->rows();
  // One row more of the comparison's kind: a difference written "0.0".
  auto rows = all_rows;
  rows.push_back({"", "Y", "", "", "", "1", "1.0", "0.0", ""});
  w_->set_rows(rows);
  auto* filter = ui::control<QComboBox>(w_, W::kFilter);
  struct Case {
    const char* item;
    QStringList numbers;
  } cases[] = {{"盘盈列表", {"A001", "ZZ"}}, {"盘亏列表", {"B1"}},
               {"帐实相符列表", {"B2"}},     {"未盘点列表", {"B3"}},
               {"未登记资产列表", {}},       {"全部列表", {"A001", "B1", "B2", "B3", "ZZ", "Y"}}};
  for (const Case& c : cases) {
    const int index = filter->findText(QString::fromUtf8(c.item));
    filter->setCurrentIndex(index);
    emit filter->activated(index);
    EXPECT_EQ(column(col::kNumber), c.numbers) << c.item;
  }
  EXPECT_TRUE(stocktake_row_shown(QStringLiteral("未登记资产列表"), QStringLiteral("无此资产")));
  EXPECT_FALSE(stocktake_row_shown(QStringLiteral("帐实相符列表"), QStringLiteral("0.0")));
  // Hidden rows stay; a new reading shows all its rows and the combo keeps its item.
  filter->setCurrentIndex(1);
  emit filter->activated(1);
  EXPECT_EQ(w_->model()->rowCount(), 6);
  analyse();
  EXPECT_EQ(w_->visible_rows().size(), 5u);
  EXPECT_EQ(filter->currentText(), u"盘亏列表");
}

TEST_F(StocktakeWindowTest, WhileTheAnalysisRunsOnlyTheClosePathsAnswer) {
  ASSERT_TRUE(open());
  QString lines;
  for (int i = 0; i < 1200; ++i) lines += QStringLiteral("B1,%1\r\n").arg(i);
  write_counts(lines);
  bool checked = false;
  test_support::ScriptedFileDialogs dialogs;  // a chooser opened would fail the test
  QTimer::singleShot(0, w_, [this, &checked] {
    checked = true;
    EXPECT_TRUE(stocktake_analysis_running());
    EXPECT_FALSE(ui::control<QPushButton>(w_, W::kReadButton)->isEnabled());
    EXPECT_FALSE(ui::control<QPushButton>(w_, W::kPrintButton)->isEnabled());
    EXPECT_FALSE(ui::control<QComboBox>(w_, W::kFilter)->isEnabled());
    w_->read_data();  // a second reading does nothing
    w_->apply_filter(QStringLiteral("盘盈列表"));
    w_->print_stocktake();
    ui::control<QPushButton>(w_, W::kExitButton)->click();
    EXPECT_FALSE(w_->close());
  });
  ScriptedPrompts prompts;
  w_->analyse_stocktake_file();
  EXPECT_TRUE(checked);
  EXPECT_EQ(prompts.texts(), QStringList({"开始分析盘点机数据!", "盘点正在运算中,不能退出!",
                                          "盘点机数据分析完毕!"}));
  EXPECT_EQ(w_->model()->rowCount(), 1200);
  EXPECT_EQ(w_->visible_rows().size(), 1200u);  // the filter was not applied
  EXPECT_TRUE(ui::control<QPushButton>(w_, W::kReadButton)->isEnabled());
  ASSERT_TRUE(w_);
  EXPECT_TRUE(w_->close());
}

TEST_F(StocktakeWindowTest, PrintsTheShownRowsByLocation) {
  ASSERT_TRUE(open());
  app_context().organisation_name = QStringLiteral("某单位");
  write_counts(QStringLiteral("B1,1\r\nA001,3\r\nB2,0.5\r\nA&B=1,2\r\n"));
  analyse();
  auto* filter = ui::control<QComboBox>(w_, W::kFilter);
  filter->setCurrentIndex(1);
  emit filter->activated(1);  // 盘亏列表
  const PrintRequest got =
      Printed::captured([this] { ui::control<QPushButton>(w_, W::kPrintButton)->click(); });
  EXPECT_EQ(got.template_code, u"GDZCPDB");
  EXPECT_EQ(got.parameter_text, u"单位名称=某单位");
  ASSERT_EQ(got.records.size(), 2u);
  using Pairs = report::RecordSet::Record;
  EXPECT_EQ(got.records[0], (Pairs{{"资产编号", "B1"},
                                   {"资产名称", "柜子"},
                                   {"规格型号", "X1"},
                                   {"存放地点", "一号楼\\二层"},
                                   {"帐面数量", "3"},
                                   {"盘点数量", "1"},
                                   {"差异", "-2"},
                                   {"使用部门", ""}}));
  EXPECT_EQ(got.records[1][0].second, u"B2");
  const auto texts = Printed::drawn(got);
  for (const char* value : {"某单位", "柜子", "一号楼\\二层", "-2", "-1"})
    EXPECT_TRUE(Printed::drawn_contains(texts, QString::fromUtf8(value))) << value;
  // All rows: a value holding "&" and "=" goes whole.
  filter->setCurrentIndex(5);
  emit filter->activated(5);
  const PrintRequest all = Printed::captured([this] { w_->print_stocktake(); });
  ASSERT_EQ(all.records.size(), 4u);
  EXPECT_EQ(all.records[3][0].second, u"A&B=1");
}

// 盘点数量 and 差异 print as numbers, so the marker of a row not counted prints in 备注 instead
// of blank; a number not in the register prints its count and difference.
TEST_F(StocktakeWindowTest, TheMarkersOfUncountedAndUnknownRowsPrintInTheRemark) {
  ASSERT_TRUE(open());
  write_counts(QStringLiteral("B1,\r\nZZ9,1\r\n"));
  analyse();
  auto* filter = ui::control<QComboBox>(w_, W::kFilter);
  filter->setCurrentIndex(5);
  emit filter->activated(5);
  const PrintRequest all = Printed::captured([this] { w_->print_stocktake(); });
  QStringList remarks;
  for (const auto& record : all.records)
    for (const auto& [name, value] : record)
      if (name == u"备注") remarks << value;
  EXPECT_EQ(remarks, QStringList{"未盘点"});
  EXPECT_TRUE(Printed::drawn_contains(Printed::drawn(all), QStringLiteral("未盘点")));
}

TEST_F(StocktakeWindowTest, ReadingFromTheTerminalOpensThePortWindow) {
  ASSERT_TRUE(open());
  ui::control<QComboBox>(w_, W::kSource)->setCurrentIndex(0);
  test_support::ModalScript modal;
  modal.then([](QWidget* port) {
    EXPECT_EQ(ui::window_kind(port), u"TerminalPortWindow");
    EXPECT_EQ(ui::tag(port), u"上传");
    port->close();
  });
  ui::control<QPushButton>(w_, W::kReadButton)->click();
}

TEST_F(StocktakeWindowTest, TheColumnChooserHidesAndRemembersColumns) {
  ASSERT_TRUE(open());
  test_support::ModalScript modal;
  modal.on<ColumnChooserWindow>([](ColumnChooserWindow* c) {
    auto* list = ui::control<QListWidget>(c, ColumnChooserWindow::kList);
    ASSERT_EQ(list->count(), 8);
    EXPECT_EQ(list->item(6)->text(), u"差   异");
    list->item(2)->setCheckState(Qt::Unchecked);  // 规格型号
    ui::control<QPushButton>(c, ColumnChooserWindow::kSaveButton)->click();
  });
  ui::control<QPushButton>(w_, W::kColumnsButton)->click();
  EXPECT_TRUE(w_->grid()->isColumnHidden(col::kModel));
  EXPECT_EQ(
      text::IniFile(grid_settings_path()).value(QStringLiteral("表格_盘点表"), QStringLiteral("3")),
      u"假");
  delete w_.data();
  ASSERT_TRUE(open());
  EXPECT_TRUE(w_->grid()->isColumnHidden(col::kModel));
  EXPECT_FALSE(w_->grid()->isColumnHidden(col::kName));
}

}  // namespace
}  // namespace movements_test
