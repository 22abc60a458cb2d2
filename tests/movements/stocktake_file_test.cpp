// Excel数据: result files (.xls of both layouts, .csv, .sdb) read into the sheet and compared
// with the active assets into the stocktake grid.

#include "movements/stocktake_file_window.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "core/app_state.h"
#include "core/command_table.h"
#include "core/status_panels.h"
#include "movements/stocktake_analysis.h"
#include "movements/stocktake_grid_model.h"
#include "movements/stocktake_window.h"
#include "platform/terminal/zc_database.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "stocktake_fixture.h"
#include "support/modal_script.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"

namespace movements_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedFileDialogs;
using test_support::ScriptedPrompts;
using F = StocktakeFileWindow;
using W = StocktakeWindow;

// Writes an .xls of the rows with python3-xlwt (numbers given as numbers when they read as such).
void write_xls(const QString& path, const std::vector<QStringList>& rows) {
  // Takes the target path and the rows as JSON from the arguments. A cell without outer blanks
  // that float() accepts becomes a number, so "1" is written as 1.0. "B1" raises ValueError and is
  // written as text, and "" and "-" are kept as text without a try.
  static const char kWrite[] = R"(
import sys, json, xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('Sheet1')
for r, row in enumerate(json.loads(sys.argv[2])):
    for c, v in enumerate(row):
        try:
            ws.write(r, c, float(v) if v.strip() == v and v not in ('', '-') else v)
        except ValueError:
            ws.write(r, c, v)
wb.save(sys.argv[1])
)";
  QStringList json_rows;
  for (const QStringList& row : rows) {
    QStringList cells;
    // Quotes are the one thing escaped for JSON, so the cells must not contain backslashes or
    // control characters.
    for (QString cell : row) cells << u'"' + cell.replace(u'"', QStringLiteral("\\\"")) + u'"';
    json_rows << u'[' + cells.join(u',') + u']';
  }
  run_tool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kWrite),
                                                path, u'[' + json_rows.join(u',') + u']'});
}

// Opens the stocktake window on a database with two more active assets. B1 has a department path
// with a backslash and "B 2" a blank in its number, so both have to survive the reading and the
// lookup. read() takes a file through the whole path from the source box to the comparison, and
// result() gives what arrived in the grid.
class StocktakeFileTest : public StocktakeTest {
 protected:
  void SetUp() override {
    StocktakeTest::SetUp();
    if (HasFatalFailure()) return;
    add({.number = QStringLiteral("B1"),
         .name = QStringLiteral("柜子"),
         .quantity = 3,
         .department = QStringLiteral("办公室\\财务科")});
    add({.number = QStringLiteral("B 2"), .quantity = 2});
    run_menu_command(QStringLiteral("资产盘点"));
    w_ = ui::find_window<W>();
    ASSERT_TRUE(w_);
  }
  void TearDown() override {
    // The window goes before the base fixture takes down what it works on. Deleting a null pointer
    // does nothing, so this also holds when SetUp stopped early.
    delete w_.data();
    StocktakeTest::TearDown();
  }
  // 读入数据 from the source with the file; `inside` runs in the open file window (then 计算盘点
  // 差异 is clicked unless it closed the window). The boxes shown.
  QStringList read(int source, const QString& file,
                   const std::function<void(F*)>& inside = nullptr) {
    ui::control<QComboBox>(w_, W::kSource)->setCurrentIndex(source);
    ScriptedFileDialogs dialogs;
    // The file choice and the handler for the file window are both set up before the click,
    // because the click returns only after the modal window has closed.
    dialogs.open(file);
    ScriptedPrompts prompts;
    ModalScript modal;
    modal.on<F>([&inside](F* f) {
      if (inside) inside(f);
      // `inside` may already have closed the window, and a comparison that succeeds may close it
      // too, so visibility is checked before each step. The final reject() ends the modal loop
      // when the comparison was refused and the window stayed open.
      if (f->isVisible()) ui::control<QPushButton>(f, F::kCompareButton)->click();
      if (f->isVisible()) f->reject();
    });
    ui::control<QPushButton>(w_, W::kReadButton)->click();
    // Copied to a member because `dialogs` ends with this call. After a call without a dialog the
    // member keeps its former value.
    if (!dialogs.shown().empty()) last_dialog_ = dialogs.last().request;
    return prompts.texts();
  }
  QStringList result() const {
    QStringList got;
    // Drops the first column and joins the rest, so one string stands for one row.
    for (const QStringList& r : w_->model()->rows()) got << r.mid(1).join(u'|');
    return got;
  }
  QPointer<W> w_;
  ui::FileDialogRequest last_dialog_;
};

// For an active asset the names and the book quantity come from the database, so the "x" in the
// file is replaced by 台式电脑. An unknown number keeps the fields from the file and gets "-" as its
// quantity. "b1" finds B1 in spite of the case, and its difference is 2.5 - 3 = -0.5.
TEST_F(StocktakeFileTest, AnExcelFileIsComparedWithTheActiveAssets) {
  const QString xls = path(QStringLiteral("盘点.xls"));
  write_xls(xls, {{"资产编号", "资产名称", "规格型号", "存放地点", "帐面数量", "盘点数量"},
                  {"A001", "x", "", "", "1", "1"},
                  {"B1", "", "", "", "3", "0"},
                  {"B 2", "", "", "", "2", "-"},
                  {"A002", "复印机", "C2", "一号楼", "2", "2"},
                  {"b1", "", "", "", "", "2.5"},
                  {"ZZ", "新椅子", "Y", "库房", "", ""}});
  EXPECT_EQ(read(1, xls), QStringList());
  EXPECT_EQ(last_dialog_.title, u"请选择盘点数据文件");
  EXPECT_EQ(last_dialog_.filter_index, 0);
  EXPECT_EQ(result(), QStringList({"A001|台式电脑|T1|一号楼|1|1|0|办公室",
                                   // "0" and "-" are not counted in this comparison
                                   "B1|柜子|X1|一号楼|3|0|未盘点|办公室\\财务科",
                                   "B 2|桌子|X1|一号楼|2|-|未盘点|办公室",
                                   // only active assets are looked up
                                   "A002|复印机|C2|一号楼|-|2|无此资产|",
                                   "B1|柜子|X1|一号楼|3|2.5|-0.5|办公室\\财务科",
                                   "ZZ|新椅子|Y|库房|-||无此资产|"}));
  EXPECT_EQ(window_handoff().stocktake_source_mode, 0);
}

TEST_F(StocktakeFileTest, TheOtherLayoutAppendsTheActiveAssetsMissingFromIt) {
  const QString xls = path(QStringLiteral("其他.xls"));
  write_xls(xls, {{"A001,2"}, {"B 2,1"}, {"no comma"}, {"ZZ,1"}});
  int mode_inside = -1;
  const QStringList shown =
      read(3, xls, [&mode_inside](F*) { mode_inside = window_handoff().stocktake_source_mode; });
  // The mode is 1 while the file window is open and must be back at 0 afterwards, whatever the
  // comparison found.
  EXPECT_EQ(mode_inside, 1);
  EXPECT_EQ(last_dialog_.filter_index, 0);
  EXPECT_EQ(shown, QStringList({"有1行数据不是“资产编号,盘点数量”的格式，没有计算。"}));
  // The first line is data: the layout has no header. "B 2" is listed and is not appended again.
  EXPECT_EQ(result(),
            QStringList({"A001|台式电脑|T1|一号楼|1|2|1|办公室", "B 2|桌子|X1|一号楼|2|1|-1|办公室",
                         "ZZ||||-|1|无此资产|", "B1|柜子|X1|一号楼|3||未盘点|办公室\\财务科"}));
  EXPECT_EQ(window_handoff().stocktake_source_mode, 0);
}

// The first line is dropped as a header although it holds data here, so A001 does not appear. The
// second line has a comma in the name and splits into seven fields, so it is skipped and reported.
// Two data lines remain, which makes three sheet rows with the header.
TEST_F(StocktakeFileTest, ACsvLosesItsFirstLineAndSaysWhatItSkipped) {
  const QString csv = path(QStringLiteral("盘点.csv"));
  write_bytes(csv, QStringLiteral("A001,台式电脑,T1,一号楼,1,5\r\n"
                                  "B1,柜,子,X1,一号楼,3,3\r\n"
                                  "B1,柜子,X1,一号楼,3,4\r\n"
                                  "B 2,桌子,X1,一号楼,2,0\r\n")
                       .toUtf8());
  std::vector<QStringList> sheet;
  const QStringList shown = read(1, csv, [&sheet](F* f) { sheet = f->sheet(); });
  ASSERT_EQ(sheet.size(), 3u);
  EXPECT_EQ(sheet[0], stocktake_sheet_header(6));
  EXPECT_EQ(shown,
            QStringList({"有1行数据不是六个用逗号分开的字段（名称等中含有逗号），没有读入。"}));
  EXPECT_EQ(result(), QStringList({"B1|柜子|X1|一号楼|3|4|1|办公室\\财务科",
                                   "B 2|桌子|X1|一号楼|2|0|未盘点|办公室"}));
}

TEST_F(StocktakeFileTest, ATerminalDatabaseWithZeroCountsIsNotCounted) {
  const QString sdb = path(QStringLiteral("zc.sdb"));
  QString error;
  ASSERT_TRUE(terminal::write_zc_database(
      sdb,
      {{"A001", "台式电脑", "T1", "1", "4500.50", "一号楼", "办公室", "张三", "", "", "", "", "",
        "5", ""},
       {"B1", "柜子", "X1", "3", "", "一号楼", "办公室\\财务科", "", "", "", "", "", "", "", ""}},
      &error));
  // B1 alone gets a count. A001 stays uncounted and must show an empty cell in the sheet, not a 0.
  count_in_zc_database(sdb, {{"B1", 2.5}});
  std::vector<QStringList> sheet;
  EXPECT_EQ(read(2, sdb, [&sheet](F* f) { sheet = f->sheet(); }), QStringList());
  EXPECT_EQ(last_dialog_.filter_index, 1);
  ASSERT_EQ(sheet.size(), 3u);
  EXPECT_EQ(sheet[1], QStringList({"A001", "台式电脑", "T1", "一号楼", "1", "", "办公室"}));
  // A001 without a count is 未盘点, while B1 gives 2.5 - 3 = -0.5.
  EXPECT_EQ(result(), QStringList({"A001|台式电脑|T1|一号楼|1||未盘点|办公室",
                                   "B1|柜子|X1|一号楼|3|2.5|-0.5|办公室\\财务科"}));
}

TEST_F(StocktakeFileTest, NothingToCompareKeepsTheStocktakeGrid) {
  const QString csv = path(QStringLiteral("空.csv"));
  write_bytes(csv, "only a header\r\n");
  const int before = w_->model()->rowCount();
  // The comparison is asked for twice, once here and once by read() because the window is still
  // open, hence two equal boxes.
  const QStringList shown = read(1, csv, [](F* f) {
    ui::control<QPushButton>(f, F::kCompareButton)->click();
    EXPECT_TRUE(f->isVisible());
  });
  EXPECT_EQ(shown, QStringList({"没有可以比较的盘点数据！", "没有可以比较的盘点数据！"}));
  EXPECT_EQ(w_->model()->rowCount(), before);
}

TEST_F(StocktakeFileTest, AMissingFileSaysSoAndShowsAnEmptySheet) {
  for (const char* name : {"无.xls", "无.csv", "无.sdb"}) {
    std::vector<QStringList> sheet{{"x"}};
    const QStringList shown = read(1, path(QString::fromUtf8(name)), [&sheet](F* f) {
      sheet = f->sheet();
      // Closing the window here keeps read() from clicking the compare button, so the single box
      // is the one from the failed reading.
      f->reject();
    });
    ASSERT_EQ(shown.size(), 1) << name;
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("读取盘点数据文件失败！"))) << name;
    EXPECT_LE(sheet.size(), 1u) << name;
  }
}

// Uses 1200 rows so that the comparison is still at work when the timer fires. During that time
// the read and print buttons are disabled and the file window refuses to close; afterwards the
// buttons work again.
TEST_F(StocktakeFileTest, WhileComparingTheWindowStaysAndTheStocktakeCommandsWait) {
  QString csv_text = QStringLiteral("header\r\n");
  for (int i = 0; i < 1200; ++i) csv_text += QStringLiteral("B1,柜子,X1,一号楼,3,%1\r\n").arg(i);
  const QString csv = path(QStringLiteral("大.csv"));
  write_bytes(csv, csv_text.toUtf8());
  bool checked = false;
  const QStringList shown = read(1, csv, [this, &checked](F* f) {
    // Queued before the click, so it runs when the comparison lets events through, inside click().
    // `checked` proves that it ran at all.
    QTimer::singleShot(0, f, [this, f, &checked] {
      checked = true;
      EXPECT_TRUE(stocktake_comparison_running());
      EXPECT_FALSE(ui::control<QPushButton>(w_, W::kReadButton)->isEnabled());
      EXPECT_FALSE(ui::control<QPushButton>(w_, W::kPrintButton)->isEnabled());
      ui::control<QPushButton>(f, F::kLeaveButton)->click();
      // The leave button and close() together bring up one box, as the expected list below shows.
      EXPECT_FALSE(f->close());
      // 1200 data lines and the header make 1201.
      EXPECT_TRUE(
          status_panel_text(w_, W::kStatusBar, 0).startsWith(QStringLiteral("共1201条数据")));
    });
    ui::control<QPushButton>(f, F::kCompareButton)->click();
  });
  EXPECT_TRUE(checked);
  EXPECT_EQ(shown, QStringList({"数据统计中,不允许退出!"}));
  // Every line names the same asset, yet each gives a row of its own.
  EXPECT_EQ(w_->model()->rowCount(), 1200);
  EXPECT_FALSE(stocktake_comparison_running());
  EXPECT_TRUE(ui::control<QPushButton>(w_, W::kReadButton)->isEnabled());
}

TEST_F(StocktakeFileTest, ACancelledChoiceOpensNothing) {
  ui::control<QComboBox>(w_, W::kSource)->setCurrentIndex(3);
  ScriptedFileDialogs dialogs;
  // No handler for a modal window is set up, since a cancelled choice must not lead to the file
  // window.
  dialogs.cancel();
  ui::control<QPushButton>(w_, W::kReadButton)->click();
  EXPECT_EQ(window_handoff().stocktake_source_mode, 0);
}

}  // namespace
}  // namespace movements_test
