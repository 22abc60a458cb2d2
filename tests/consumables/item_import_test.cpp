// The item import and the stock quantity exports: rows read from .xls, .xlsx and .csv, each
// stored or refused with its reason, and the two workbooks read back by a second program.
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTableWidget>
#include <QTreeWidget>

#include "consumables/item_archive_window.h"
#include "consumables/item_import_window.h"
#include "consumables/stock_quantity_window.h"
#include "core/app_state.h"
#include "platform/sheet/writer.h"
#include "platform/ui/form.h"
#include "consumables/consumables_fixture.h"
#include "support/modal_script.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"

namespace {

using test_support::ModalScript;
using test_support::ScriptedFileDialogs;
using test_support::ScriptedPrompts;

// Runs python3 with the script; its standard output, or a test failure.
QString python(const QString& script, const QStringList& args = {}) {
  QProcess p;
  // With -c, the first entry of args is sys.argv[1] in the script.
  p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    // This failure does not stop the test; the caller goes on with an empty string.
    ADD_FAILURE() << p.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

class ItemImportTest : public test_support::ConsumablesTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    if (HasFatalFailure()) return;
    empty_store({"办公用品"});
    // Takes the code 1001 in advance, so that the sheet's own 1001 is refused.
    exec({QStringLiteral("insert into 商品 (编号, 名称, 分类, 均价, 库存) values ('1001', '旧物品', "
                         "'办公用品', 1, 1)")});
  }

  // The heading and the item rows the cases share, as texts.
  static std::vector<QStringList> sheet_rows() {
    // The ninth column has a heading the import does not know. The apostrophe in 王's would end an
    // unescaped SQL text early, and item 2005 has to be stored with it.
    return {
        {"编号", "名称", "分类", "规格", "单位", "均价", "当前库存", "备注", "多余的列"},
        {"2001", "订书机", "办公用品", "大号", "个", "12.5", "3", "好用", "不读"},
        {"1001", "重复的旧编号", "办公用品", "", "个", "1", "1", "", ""},
        {"2002", "王's 笔", "办公用品", "", "支", "", "5", "", ""},  // empty price
        {"2003", "墨水", "办公用品", "", "瓶", "1,000", "5", "", ""},
        {"2001", "又一个订书机", "办公用品", "", "个", "1", "1", "", ""},  // twice in the file
        {"2004", QString(60, QChar(u'长')), "办公用品", "", "个", "1", "1", "", ""},
        {"2005", "王's 文件夹", "办公用品", "", "个", "2", "0.5", "", ""},
    };
  }

  // Imports the file through the window; the stored codes and the refused rows.
  void import(const QString& file, QStringList* stored, QList<int>* red) {
    ItemImportWindow w(window());
    ScriptedFileDialogs files;
    // The answer is queued first, since the load asks for the file at once.
    files.open(file);
    w.load_item_spreadsheet();
    ScriptedPrompts prompts;
    w.import_item_rows();
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("数据导入完成！红色数据为导入失败数据！")));
    for (int r = 0; r < w.grid()->rowCount(); ++r)
      if (w.row_failed(r)) red->append(r);
    *stored = rows(QStringLiteral("select 编号 & '/' & 名称 & '/' & 均价 & '/' & 库存 from 商品 "
                                  "order by 编号"));
    // Again: every code is now taken, nothing more is stored.
    w.import_item_rows();
    // On the second run even the rows just stored are refused, so the number of failed rows equals
    // the row count and the table does not grow.
    int all_red = 0;
    for (int r = 0; r < w.grid()->rowCount(); ++r) all_red += w.row_failed(r);
    EXPECT_EQ(all_red, w.grid()->rowCount());
    EXPECT_EQ(rows(QStringLiteral("select count(*) from 商品")), QStringList{QString::number(stored->size())});
  }
};

TEST_F(ItemImportTest, EachRowIsStoredOrRefusedWhateverTheFileKind) {
  // 1001 keeps its old name, price and stock: the import does not overwrite an existing item. The
  // name of 60 characters is stored whole.
  const QStringList expected{"1001/旧物品/1/1", "2001/订书机/12.5/3",
                             QStringLiteral("2004/") + QString(60, QChar(u'长')) + "/1/1",
                             "2005/王's 文件夹/2/0.5"};
  // Grid rows count from 0 without the heading: 1 is the taken code 1001, 2 the empty price, 3 the
  // price 1,000, and 4 the second 2001, whose first row was stored.
  const QList<int> refused{1, 2, 3, 4};

  // .xlsx by our writer (numbers as numbers, texts as texts)
  sheet::Rows xlsx;
  for (const QStringList& r : sheet_rows()) {
    sheet::Row row;
    for (const QString& t : r) row.push_back(sheet::Cell::fromText(t));
    xlsx.push_back(row);
  }
  QString error;
  ASSERT_TRUE(sheet::write_rows(path("items.xlsx"), xlsx, &error)) << error.toStdString();
  // .xls by a second program
  QString script = QStringLiteral(
      "import sys, json, xlwt\n"
      "wb = xlwt.Workbook(encoding='utf-8'); ws = wb.add_sheet('s')\n"
      "for r, row in enumerate(json.loads(sys.argv[2])):\n"
      "  for c, v in enumerate(row):\n"
      "    try: ws.write(r, c, float(v)) if r and c in (5, 6) else ws.write(r, c, v)\n"
      "    except ValueError: ws.write(r, c, v)\n"
      "wb.save(sys.argv[1])\n");
  // The rows travel as hand-built JSON in one argument. Escaping quotes is enough because the
  // texts hold no backslash or control character.
  QStringList json_rows;
  for (const QStringList& r : sheet_rows()) {
    QStringList cells;
    for (const QString& t : r) cells << u'"' + QString(t).replace(u'"', QStringLiteral("\\\"")) + u'"';
    json_rows << u'[' + cells.join(u',') + u']';
  }
  // Price and stock are written as numbers where float() accepts them. The empty price and 1,000
  // fail there and stay texts, so the same rows are refused as in the other files.
  python(script, {path("items.xls"), u'[' + json_rows.join(u',') + u']'});
  // .csv in GBK, a quoted comma in a remark
  QString csv;
  for (const QStringList& r : sheet_rows()) {
    QStringList fields;
    // The one field with a comma is the price 1,000; unquoted it would split in two and shift the
    // stock and remark columns.
    for (const QString& f : r) fields << (f.contains(u',') ? u'"' + f + u'"' : f);
    csv += fields.join(u',') + QStringLiteral("\r\n");
  }
  QFile utf8(path("items.utf8"));
  ASSERT_TRUE(utf8.open(QIODevice::WriteOnly));
  utf8.write(csv.toUtf8());
  // Closing flushes the text to disk before iconv reads it.
  utf8.close();
  QProcess iconv;
  iconv.setStandardInputFile(path("items.utf8"));
  // The extension in capitals also checks that the file kind is recognised whatever its case.
  iconv.setStandardOutputFile(path("items.CSV"));
  iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                        QStringLiteral("-t"), QStringLiteral("GBK")});
  ASSERT_TRUE(iconv.waitForFinished());

  for (const char* file : {"items.xlsx", "items.xls", "items.CSV"}) {
    SCOPED_TRACE(file);
    // Back to the single item 1001, so each file kind starts from the same store.
    exec({QStringLiteral("delete from 商品 where 编号 <> '1001'")});
    QStringList stored;
    QList<int> red;
    import(path(QString::fromUtf8(file)), &stored, &red);
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(red, refused);
  }
}

TEST_F(ItemImportTest, AFileTheReaderRefusesLeavesTheGrid) {
  ItemImportWindow w(window());
  ScriptedFileDialogs files;
  QFile bad(path("broken.xls"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // Plain text under the extension .xls, so the reader gets as far as the content before it
  // refuses.
  bad.write("this is not a workbook");
  bad.close();
  files.open(path("broken.xls"));
  ScriptedPrompts prompts;
  w.load_item_spreadsheet();
  EXPECT_FALSE(prompts.last().text.isEmpty());
  EXPECT_EQ(w.grid()->rowCount(), 0);
  // With no rows loaded the import stops with its own message, a second sign that nothing came
  // from the broken file.
  w.import_item_rows();
  EXPECT_EQ(prompts.last().text, QStringLiteral("没有可导入数据！"));
}

TEST_F(ItemImportTest, TheArchiveListsEveryItemAfterAnImport) {
  exec({QStringLiteral("insert into 商品 (编号, 名称, 分类) values ('3001', '别类物品', '其他')")});
  ItemArchiveWindow archive(window());
  ui::open_modeless(&archive);
  ASSERT_EQ(archive.grid()->rowCount(), 1) << "the first category alone";
  ModalScript modal;
  // The import window is dismissed without importing, so the second row appears because the
  // archive goes back to listing every item, not because one was added.
  modal.on<ItemImportWindow>([](ItemImportWindow* w) { w->reject(); });
  archive.run_command(QStringLiteral("导入"));
  EXPECT_EQ(archive.grid()->rowCount(), 2);
}

TEST_F(ItemImportTest, TheExportsHoldTheFoundItemsAndTheSheetsCountColumnIsEmpty) {
  exec({QStringLiteral("insert into 商品 (编号, 名称, 分类, 均价, 库存) values ('2001', '订书机', "
                       "'办公用品', 12.5, 3.25)")});
  StockQuantityWindow w(window());
  ui::open_modeless(&w);
  // The item from SetUp and 2001; the search for 订书 then leaves 2001 alone.
  ASSERT_EQ(w.grid()->rowCount(), 2);
  ui::control<QLineEdit>(&w, StockQuantityWindow::kNameBox)->setText(QStringLiteral("订书"));
  w.find_by_name();
  ASSERT_EQ(w.grid()->rowCount(), 1);

  ScriptedFileDialogs files;
  // The answers are used in the order the two exports ask for a file name.
  files.save(path("grid.xlsx"));
  files.save(path("sheet.xlsx"));
  w.export_stock_grid();
  w.export_stocktaking_sheet();
  EXPECT_EQ(files.shown()[0].request.title, QStringLiteral("请输入要保存的文件名"));
  // An empty cell prints as an empty text between its bars, so the cells keep their positions when
  // the line is split.
  const QString read = QStringLiteral(
      "import sys, openpyxl\n"
      "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
      "for row in ws.iter_rows(values_only=True):\n"
      "  print('|'.join('' if v is None else str(v) for v in row))\n");
  const QStringList grid = python(read, {path("grid.xlsx")}).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(grid.size(), 2);
  EXPECT_EQ(grid[0], QStringLiteral("编号|名称|分类|规格|单位|均价|当前库存|备注"));
  EXPECT_TRUE(grid[1].startsWith(QStringLiteral("2001|订书机|办公用品"))) << grid[1].toStdString();

  const QStringList sheet = python(read, {path("sheet.xlsx")}).split(u'\n', Qt::SkipEmptyParts);
  const QString all = sheet.join(u'\n');
  EXPECT_TRUE(all.contains(QStringLiteral("低值易耗品盘点表"))) << all.toStdString();
  EXPECT_TRUE(all.contains(QStringLiteral("制表单位：某单位")));
  EXPECT_TRUE(all.contains(QStringLiteral("打印时间：") +
                           QDate::currentDate().toString(QStringLiteral("yyyy-M-d"))));
  // The title and unit lines come before the table, so the heading is searched for by its first
  // cell instead of assuming a row.
  int heading = -1;
  for (int i = 0; i < sheet.size(); ++i)
    if (sheet[i].startsWith(QStringLiteral("编号|"))) heading = i;
  ASSERT_GE(heading, 0) << all.toStdString();
  EXPECT_EQ(sheet[heading], QStringLiteral("编号|名称|分类|规格|单位|均价|帐面库存|盘点库存|备注"));
  // The heading has to be followed by exactly one line: with the heading at index 3 the sheet has
  // 5 lines.
  ASSERT_EQ(sheet.size(), heading + 2) << "only the item found";
  const QStringList cells = sheet[heading + 1].split(u'|');
  ASSERT_EQ(cells.size(), 9);
  EXPECT_EQ(cells[0], QStringLiteral("2001"));
  // Cell 6 is 帐面库存, the stock on record; cell 7 beside it is left for the count.
  EXPECT_EQ(cells[6], QStringLiteral("3.25"));
  EXPECT_EQ(cells[7], QString()) << "盘点库存 stays empty";
}

}  // namespace
