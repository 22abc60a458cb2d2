// Assets from workbooks and comma-separated files: each value kind, each refused line with its
// file row and reason, a line whose second insert fails, a failing commit, a re-run, the
// failure script, and the window from the main menu to the reloaded list.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTableWidget>

#include "core/app_state.h"
#include "core/command_table.h"
#include "import_files.h"
#include "platform/db/connection.h"
#include "platform/ui/run_directory.h"
#include "reference/asset_import.h"
#include "reference/asset_import_window.h"
#include "reference_fixture.h"
#include "register/asset_list.h"
#include "register/custom_fields.h"
#include "support/database_dump.h"
#include "support/modal_script.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"
#include "support/small_disk.h"
#include "support/value_cases.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

using sheet::Cell;

// A heading of the 21 asset columns and the two custom fields, in the mapping's order.
QString heading() {
  // The order has to match line() below, value for value; 颜色 and 重量 come last as the custom
  // fields.
  QStringList names;
  for (const char* n : kAssetImportColumns) names << u8(n);
  return names.join(u',') + u8(",颜色,重量");
}

// One line of the 23 columns: number and name given, the rest ordinary values.
QString line(const QString& number, const QString& name = u8("办公桌"),
             const QString& count = QStringLiteral("2"),
             const QString& date = QStringLiteral("2026-1-5"),
             const QString& years = QStringLiteral("10")) {
  // The one date fills three columns, so a bad date spoils all three, and the refusal names just
  // one of them. Values are joined without quoting: a name with a comma must be passed in with its
  // own quotes.
  return QStringList{date,         u8("张三"),   number,    u8("102001"), name,
                     u8("1.2米"),   u8("木器厂"), date,      u8("张"),     count,
                     QStringLiteral("1500.5"), QStringLiteral("3001"), u8("财务部"),
                     u8("一号楼"), u8("李四"),   u8("正常使用"), u8("购入"), date,
                     years,        QStringLiteral("0.05"), u8("备注"), u8("红"),
                     QStringLiteral("12.5")}
      .join(u',');
}

// Starts each test from one known asset, OLD1, and offers views of the two tables an import writes
// to, so a test can tell a whole line from half a line.
class AssetImportTest : public reference_test::ReferenceTest {
 protected:
  void SetUp() override {
    ReferenceTest::SetUp();
    QString error;
    db::Connection& c = *database_handles().connection;
    // heading() names 重量 as the second custom field, so the field must be defined before any file
    // is mapped.
    ASSERT_TRUE(store_custom_field_definition(c, 0, u8("重量"), 2, &error)) << error.toStdString();
    // OLD1 goes into both tables: it is the number that is already registered, and with its custom
    // row present orphans() starts out empty.
    exec({u8("delete from 固定资产"), u8("delete from 自定数据"),
          u8("insert into 固定资产 (资产编号,资产名称) values ('OLD1','旧桌')"),
          u8("insert into 自定数据 (资产编号) values ('OLD1')")});
  }
  // The extension is in capitals, so the choice of reader must not depend on case. Each line ends
  // with CR LF, the last one too, and the heading is file row 1, which puts lines[i] on row i + 1.
  QString csv(const QStringList& lines) {
    const QString file = path(u8("资产.CSV"));
    import_test::write_gbk(file, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    return file;
  }
  // The left join keeps an asset that lost its custom row visible, with empty fields at the end.
  // OLD1 is left out, so an empty list means that nothing was imported.
  QStringList assets() {
    return rows(u8("select a.资产编号, a.资产名称, a.资产数量, a.登记日期, a.预计使用年限, b.颜色, "
                   "b.重量 from 固定资产 a left join 自定数据 b on a.资产编号=b.资产编号 "
                   "where a.资产编号<>'OLD1' order by a.资产编号"));
  }
  // Finds custom rows without an asset, the trace of a line that was only half undone.
  QStringList orphans() {
    return rows(u8("select 资产编号 from 自定数据 where 资产编号 not in (select 资产编号 from "
                   "固定资产)"));
  }
};

TEST(AssetImportValue, EachKindOfCellInEachKindOfColumn) {
  using db::AdoType;
  // A null expected value marks a text that must be refused; the reason then quotes the text
  // without its outer blanks.
  for (const auto& c : value_cases::kDates) {
    SCOPED_TRACE(c.text);
    QVariant v;
    QString reason;
    const bool ok = format_import_value(Cell::fromText(u8(c.text)), u8("登记日期"), AdoType::Date,
                                        &v, &reason);
    EXPECT_EQ(ok, c.value != nullptr);
    if (ok) EXPECT_EQ(v.toDateTime().toString("yyyy-MM-dd HH:mm:ss"), u8(c.value));
    else EXPECT_EQ(reason, u8("字段登记日期的值不是日期：") + u8(c.text).trimmed());
  }
  for (const auto& c : value_cases::kNumbers) {
    SCOPED_TRACE(c.text);
    QVariant v;
    QString reason;
    const QString text = u8(c.text);
    // An empty text is passed as an empty cell, not as a text cell of length 0, and is expected to
    // give 0.
    const Cell cell = text.isEmpty() ? Cell() : Cell::fromText(text);
    const bool ok = format_import_value(cell, u8("资产单价"), AdoType::Single, &v, &reason);
    // An empty cell of a number column imports 0.
    EXPECT_EQ(ok, c.value.has_value() || text.isEmpty());
    if (ok) EXPECT_DOUBLE_EQ(v.toDouble(), c.value.value_or(0));
    else EXPECT_TRUE(reason.startsWith(u8("字段资产单价的值不是数字"))) << reason.toStdString();
  }
  // Crosses the kind of the cell with the type of the column. A date cell is refused in a number
  // column and a plain number in a date column, while a text column takes both.
  struct KindCase {
    const char* name;
    Cell cell;
    AdoType type;
    QVariant value;  // null: refused
  };
  // Midnight, so the text form of the date is expected without a time.
  const QDateTime day(QDate(2026, 1, 5), QTime(0, 0));
  const KindCase kinds[] = {
      {"number_cell_in_integer", Cell::fromNumber(3), AdoType::Integer, 3.0},
      {"empty_integer_is_0", Cell(), AdoType::Integer, 0.0},
      {"date_cell_in_number", Cell::fromDate(day), AdoType::Double, QVariant()},
      {"date_cell_in_date", Cell::fromDate(day), AdoType::Date, day},
      {"number_cell_in_date", Cell::fromNumber(46027), AdoType::Date, QVariant()},
      {"empty_date", Cell(), AdoType::Date, QVariant()},
      {"number_cell_in_text", Cell::fromNumber(1001), AdoType::Text, u8("1001")},
      {"date_cell_in_text", Cell::fromDate(day), AdoType::Text, u8("2026-01-05")},
      {"text_trimmed", Cell::fromText(u8("  桌子 ")), AdoType::Text, u8("桌子")},
      {"empty_text", Cell(), AdoType::Text, u8("")},
      {"empty_other_kind", Cell(), AdoType::Empty, QVariant()},
  };
  for (const KindCase& k : kinds) {
    SCOPED_TRACE(k.name);
    QVariant v;
    QString reason;
    const bool ok = format_import_value(k.cell, u8("字段"), k.type, &v, &reason);
    EXPECT_EQ(ok, !k.value.isNull());
    if (ok) EXPECT_EQ(v, k.value);
  }
}

TEST_F(AssetImportTest, EachLineIsStoredWholeOrRefusedWithItsRowAndReason) {
  // Covers file rows 2 to 11. Three lines are stored (A1, A2, A6) and seven refused, each for a
  // different reason. old1 and a2 differ from OLD1 and A2 by case alone, so numbers must be
  // compared without case, both against the table and within the file.
  const QString path = csv({heading(),
                            line(u8("A1"), u8("\"桌子,大\"")),
                            line(u8("")),
                            line(u8("old1")),
                            line(u8("A2")),
                            line(u8("a2")),
                            line(u8("A3")) + u8(",多余"),
                            line(u8("A4"), u8("椅子"), u8("两个")),
                            line(u8("A5"), u8("椅子"), u8("1"), u8("2026-2-30")),
                            line(u8("A6"), u8("柜子"), u8("1"), u8("2026-1-5"), u8("")),
                            line(QString(51, u'X'))});
  ImportRun run(database_handles().connection);
  QString error;
  ASSERT_TRUE(import_asset_file(path, &run, &error)) << error.toStdString();
  // A1 keeps the comma of its quoted name. A6 has an empty 预计使用年限, which is stored as 0.
  EXPECT_EQ(assets(), (QStringList{u8("A1|桌子,大|2|2026-01-05|10|红|12.5"),
                                   u8("A2|办公桌|2|2026-01-05|10|红|12.5"),
                                   u8("A6|柜子|1|2026-01-05|0|红|12.5")}));
  EXPECT_TRUE(orphans().isEmpty());
  QStringList refused;
  for (const RefusedRow& r : run.refused()) refused << refused_row_text(r);
  // Asserted, because the lines below index the list.
  ASSERT_EQ(refused.size(), 7);
  EXPECT_EQ(refused[0], u8("第3行：资产编号为空"));
  EXPECT_EQ(refused[1], u8("第4行：资产编号old1已经登记"));
  // Rows are counted in the file with the heading as row 1, so A2 is row 5 and its repeat a2 row
  // 6.
  EXPECT_EQ(refused[2], u8("第6行：资产编号a2与第5行重复"));
  EXPECT_EQ(refused[3], u8("第7行：这一行的数据比标题行多"));
  EXPECT_EQ(refused[4], u8("第8行：字段资产数量的值不是数字：两个"));
  EXPECT_EQ(refused[5], u8("第9行：字段登记日期的值不是日期：2026-2-30"));
  EXPECT_TRUE(refused[6].startsWith(u8("第11行：字段 资产编号 的值太长")) && refused[6].contains(u8("资产编号")))
      << refused[6].toStdString();
  // The three stored lines and the seven refused ones account for the ten lines of data.
  EXPECT_EQ(run.imported(), 3);
}

// A heading with blanks around a name maps, and its values are read from that column.
TEST_F(AssetImportTest, ASheetMapsByTrimmedNameInAnyOrder) {
  const QString file = path(u8("资产.xls"));
  // The columns stand in another order than the table's, one name has blanks around it, and 无此字段
  // matches no field and must be ignored without refusing the line.
  ASSERT_TRUE(import_test::write_xls(
      file, {{u8("颜色"), u8(" 资产名称 "), u8("资产编号"), u8("资产数量"), u8("登记日期"),
              u8("入帐日期"), u8("出厂日期"), u8("无此字段")},
             {u8("蓝"), u8("书柜"), u8("1001"), u8("3"), u8("date:2020-6-1"),
              u8("date:2020-6-2"), u8("date:2020-6-3"), u8("x")}}));
  ImportRun run(database_handles().connection);
  QString error;
  ASSERT_TRUE(import_asset_file(file, &run, &error)) << error.toStdString();
  // The message is built only if the expectation fails, when the list has a first element to show.
  EXPECT_TRUE(run.refused().empty()) << refused_row_text(run.refused()[0]).toStdString();
  // 预计使用年限 and 重量 have no column in this file and stay empty, whereas an empty cell in a mapped
  // number column would give 0.
  EXPECT_EQ(assets(), QStringList{u8("1001|书柜|3|2020-06-01||蓝|")});
}

TEST_F(AssetImportTest, ALineWhoseCustomInsertFailsStoresNoAssetAndKeepsTheRest) {
  // The trigger refuses the custom row of B2 alone. Its asset row must then be undone as well,
  // while B1 before it and B3 after it stay.
  test_support::raw_sql(database(), u8("create trigger 拒绝 before insert on 自定数据 when "
                                       "new.资产编号 = 'B2' begin select raise(abort, '不收B2'); end"));
  ImportRun run(database_handles().connection);
  QString error;
  ASSERT_TRUE(import_asset_file(csv({heading(), line(u8("B1")), line(u8("B2")), line(u8("B3"))}),
                                &run, &error));
  EXPECT_EQ(rows(u8("select 资产编号 from 固定资产 where 资产编号 like 'B%' order by 1")),
            (QStringList{u8("B1"), u8("B3")}));
  ASSERT_EQ(run.refused().size(), 1u);
  // The heading is row 1 and B1 row 2, so B2 is row 3.
  EXPECT_EQ(run.refused()[0].file_row, 3);
  EXPECT_TRUE(run.refused()[0].reason.contains(u8("不收B2")));
}

TEST_F(AssetImportTest, AFailingCommitChangesNothingAndARerunAddsNothing) {
  const QString path = csv({heading(), line(u8("C1")), line(u8("C2"))});
  // The whole database is dumped, so a change in any table would show, not just one in the two
  // asset tables.
  const QString before = test_support::dump_database(database());
  {
    // Reading and mapping are done step by step here, before the limit is set, so that the import
    // itself is what fails.
    std::vector<ImportLine> lines;
    QString error;
    ASSERT_TRUE(read_import_file(path, &lines, &error));
    std::vector<AssetImportField> fields;
    ASSERT_TRUE(asset_import_fields(&fields, &error));
    // lines[0] is the heading row, from which the fields get their columns.
    map_import_columns(&fields, lines[0].cells, true);
    ImportRun run(database_handles().connection);
    bool ok;
    {
      // The limit holds for the inner block only; it is gone again before the database is dumped
      // and before the later imports need to write.
      test_support::FileSizeLimit no_writes(0);
      ok = import_asset_lines(fields, lines, &run, nullptr, &error);
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(test_support::dump_database(database()), before);
  }
  // The first pass also shows that the connection still works after the failed commit. The second
  // reads the same file and refuses both lines as already registered, so the table stays at two
  // assets. Each pass has its own ImportRun, since the count belongs to the run.
  for (int pass = 0; pass < 2; ++pass) {
    ImportRun run(database_handles().connection);
    QString error;
    ASSERT_TRUE(import_asset_file(path, &run, &error)) << error.toStdString();
    EXPECT_EQ(run.imported(), pass == 0 ? 2 : 0);
    EXPECT_EQ(assets().size(), 2);
  }
}

// With no column to take the number from, the whole file is turned down with one error instead of
// line by line.
TEST_F(AssetImportTest, WithoutAColumnForTheAssetNumberNothingIsImported) {
  const QString file = path(u8("资产.xlsx"));
  ASSERT_TRUE(import_test::write_xlsx(file, import_test::typed_rows({{u8("资产名称")}, {u8("桌")}})));
  ImportRun run(database_handles().connection);
  QString error;
  EXPECT_FALSE(import_asset_file(file, &run, &error));
  EXPECT_EQ(error, u8("资产编号没有对应的文件列，不能导入。"));
  EXPECT_TRUE(assets().isEmpty());
}

TEST_F(AssetImportTest, TheMenuImportsThroughTheWindowWritesTheScriptAndReloadsTheList) {
  const QString path = csv({heading(), line(u8("D1")), line(u8("")), line(u8("D2"), u8("椅"), u8("x"))});
  // Any script left by an earlier run is removed, so the text read at the end must come from this
  // import.
  QFile::remove(import_failure_script_path());
  test_support::ScriptedFileDialogs dialogs;
  test_support::ScriptedPrompts prompts;
  test_support::ModalScript modal;
  dialogs.open(path);
  // Set to something other than the default, so the check at the end can see that the import put
  // the default list back.
  asset_list_state().shown_list_sql = u8("select * from 固定资产");
  // Registered before the menu command, which doesn't return until the window has closed.
  modal.on<AssetImportWindow>([](AssetImportWindow* w) {
    EXPECT_EQ(w->windowTitle(), u8("导入资产数据"));
    QTableWidget* grid = w->field_grid();
    // 21 asset columns and two custom fields; row 21, counted from 0, is therefore the first
    // custom field.
    ASSERT_EQ(grid->rowCount(), 23);
    EXPECT_EQ(grid->item(21, 1)->text(), u8("颜色"));
    EXPECT_EQ(grid->item(21, 1)->data(Qt::UserRole).toString(), u8("C"));
    EXPECT_EQ(qobject_cast<QComboBox*>(grid->cellWidget(4, 2))->currentText(), u8("资产名称"));
    // Taking 重量 out of the mapping leaves it empty for D1, although the file holds 12.5.
    w->set_mapping(22, -1);  // 重量 not imported
    w->start_import();
    // Closes the window and lets the menu command return.
    w->leave();
  });
  EXPECT_TRUE(run_menu_command(u8("导入资产数据")));
  EXPECT_EQ(dialogs.last().request.filter, u8("电子表格(*.xls *.xlsx);;CSV文件(*.csv)"));
  EXPECT_EQ(window_handoff().import_file_path, path);
  EXPECT_EQ(prompts.last().text,
            u8("成功导入【1】条资产档案！\n导入1行，未导入2行。\n第一个未导入的是第3行：资产编号为空"
               "\n未导入的行及原因已写入导入失败脚本.txt"));
  // D2 is missing because its count x isn't a number; the line without an asset number was refused
  // before it.
  EXPECT_EQ(assets(), QStringList{u8("D1|办公桌|2|2026-01-05|10|红|")});
  bool ok = false;
  // One line for each refused row, in file order, read back as GBK.
  EXPECT_EQ(import_test::read_gbk(import_failure_script_path(), &ok),
            u8("第3行：资产编号为空\r\n第4行：字段资产数量的值不是数字：x\r\n"));
  EXPECT_TRUE(ok);
  EXPECT_EQ(asset_list_state().shown_list_sql, u8(kDefaultAssetListSql));
  EXPECT_EQ(database_handles().connection, database_handles().connection);
  EXPECT_TRUE(database_handles().connection->isOpen());
}

// Between the two calls of leave() the test changes nothing but the title, so it is the title that
// tells the window whether it is busy.
TEST_F(AssetImportTest, LeavingWhileBusyIsRefused) {
  // The window takes its file from the handoff, so the path must be set before it is constructed.
  window_handoff().import_file_path = csv({heading(), line(u8("E1"))});
  AssetImportWindow w(window());
  test_support::ScriptedPrompts prompts;
  w.show();
  w.setWindowTitle(u8("正在导入数据....."));
  w.leave();
  EXPECT_EQ(prompts.last().text, u8("正在处理数据，请稍后再退出！"));
  EXPECT_TRUE(w.isVisible());
  w.setWindowTitle(u8("导入资产数据"));
  w.leave();
  EXPECT_FALSE(w.isVisible());
}

TEST_F(AssetImportTest, AFileTheReaderRefusesLeavesTheMappingEmptyAndSaysWhy) {
  window_handoff().import_file_path = path(u8("无此文件.xls"));
  // Must exist before the window does, because the constructor already reads the file and shows
  // the error.
  test_support::ScriptedPrompts prompts;
  AssetImportWindow w(window());
  EXPECT_TRUE(prompts.last().text.contains(u8("无此文件.xls"))) << prompts.last().text.toStdString();
  // Row 2 is 资产编号, the third field of the mapping; its combo stays on the first entry when no file
  // column could be matched.
  EXPECT_EQ(qobject_cast<QComboBox*>(w.field_grid()->cellWidget(2, 2))->currentIndex(), 0);
}

}  // namespace
