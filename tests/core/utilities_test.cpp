// SQL literals, date texts and values, combo and item-grid fillers, config.ini, the password
// digest and the schema-script splitter.

#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "support/scripted_prompts.h"

#include "core/app_state.h"
#include "core/core_fixture.h"
#include "core/data_utilities.h"
#include "core/initial_database.h"
#include "core/password_digest.h"
#include "core/status_panels.h"
#include "platform/db/connection.h"
#include "platform/text/ini.h"
#include "platform/ui/windows.h"

// Stand-ins for the consumables windows whose status bars the item-grid filler writes.
class ItemArchiveWindow : public QWidget {
  Q_OBJECT
};
// Q_OBJECT gives each of these classes a meta-object name of its own instead of plain QWidget.
// Because they are declared in a .cpp file, the .moc include at the end must stay, or their
// meta-objects would be undefined at link time.
class StockQuantityWindow : public QWidget {
  Q_OBJECT
};

namespace {

// The result is the input with each quote doubled, inside one enclosing pair. A lone quote
// therefore becomes four characters, two enclosing and two for the quote itself, and empty text
// becomes the empty literal rather than null.
TEST(QuoteSqlText, DoublesEveryQuote) {
  const std::pair<const char*, const char*> cases[] = {
      {"abc", "'abc'"},
      {"a'b", "'a''b'"},
      {"", "''"},
      {"'", "''''"},
      {"'; drop table 用户 --", "'''; drop table 用户 --'"}};
  for (const auto& [in, out] : cases)
    EXPECT_EQ(quote_sql_text(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(FormatDateYmd, NoLeadingZerosNoTime) {
  EXPECT_EQ(format_date_ymd(QDate(2015, 3, 7)), QStringLiteral("2015-3-7"));
  EXPECT_EQ(format_date_ymd(QDateTime(QDate(2009, 12, 31), QTime(23, 59))),
            QStringLiteral("2009-12-31"));
  // An invalid date formats as empty text, so callers get no placeholder such as 0-0-0.
  EXPECT_EQ(format_date_ymd(QDate()), QString());
}

// An OLE date counts whole days from 30 December 1899, and its fraction is the time of day counted
// forward even when the number is negative. So -1.25 is day -1 plus 0.25, which is -0.75 on a
// linear scale. Values from zero up are already linear.
TEST(OleDate, LinearValueComparesInTimeOrder) {
  const std::pair<double, double> cases[] = {
      {1.25, 1.25},           {0.0, 0.0},
      {-1.0, -1.0},           {-1.25, -0.75},  // 29 December 1899 06:00 lies after its midnight
      {-700000.5, -657434.0},                  // clamped to the first day of the range
      {3000000.0, 2958465.0}};
  for (const auto& [in, out] : cases) EXPECT_DOUBLE_EQ(convert_ole_date_to_linear(in), out) << in;

  // The opposite direction: 06:00 is a quarter of a day, and it is attached to day -1 as -1.25 but
  // to day 1 as 1.25.
  EXPECT_DOUBLE_EQ(ole_date_value(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
  EXPECT_DOUBLE_EQ(ole_date_value(QDateTime(QDate(1899, 12, 31), QTime(6, 0))), 1.25);
  // Before the epoch, later times of a day give larger linear values.
  const QDate d(1850, 6, 1);
  // Raw values would compare the wrong way round here. For day -N, 01:00 is about -N.04 and 23:00
  // about -N.96, so the later time is the smaller number until it is made linear.
  EXPECT_LT(convert_ole_date_to_linear(ole_date_value(QDateTime(d, QTime(1, 0)))),
            convert_ole_date_to_linear(ole_date_value(QDateTime(d, QTime(23, 0)))));
  // The day boundary must hold too: 23:00 becomes about -N + 0.96, just below the next midnight at
  // -N + 1.
  EXPECT_LT(convert_ole_date_to_linear(ole_date_value(QDateTime(d, QTime(23, 0)))),
            convert_ole_date_to_linear(ole_date_value(QDateTime(d.addDays(1), QTime(0, 0)))));
}

TEST(PasswordDigest, Md5OfTheGbkBytesInLowerCaseHex) {
  EXPECT_EQ(password_digest(QStringLiteral("4321")),
            QStringLiteral("d93591bdf7860e1e4ee2fca799911215"));
  // Digits have the same bytes in GBK and UTF-8, so only this Chinese text shows which encoding is
  // hashed.
  EXPECT_EQ(password_digest(QStringLiteral("管理员口令")),
            QStringLiteral("6f1e647ed248fc7a25bd6ef042f97d02"));
}

// The script holds the awkward cases together: a comment line that is dropped, a line-end
// semicolon and a leading "--" that both sit inside a literal and are kept, and a statement spread
// over two lines. Lines of one statement are joined with a single space, even inside a literal,
// the indentation goes, and the closing semicolon is not part of the result.
TEST(SqlScript, SplitsAtLineEndSemicolonsOutsideQuotes) {
  const QString script = QStringLiteral(
      "-- comment\n"
      "create table a (x text(10));\n"
      "insert into a (x) values ('one;\n"
      "-- not a comment');\n"
      "insert into a\n  (x) values ('b');");
  EXPECT_EQ(split_sql_script(script),
            QStringList({QStringLiteral("create table a (x text(10))"),
                         QStringLiteral("insert into a (x) values ('one; -- not a comment')"),
                         QStringLiteral("insert into a (x) values ('b')")}));
}

TEST(ReadConfigIni, DefaultsAndTruncatedNumbers) {
  core_test::RunFolder run;
  core_test::StartupHarness harness;
  database_handles().data_folder = run.path(QStringLiteral("data")) + u'/';
  // A value that is neither the default nor written below, so that reading 1 afterwards proves the
  // reader assigned it.
  system_settings().depreciation_method = 7;
  read_config_ini();
  EXPECT_EQ(system_settings().depreciation_method, 1);
  EXPECT_EQ(system_settings().interface_style, 1);

  // The same folder that data_folder names above, so the second read picks up these keys.
  const QString ini = run.path(QStringLiteral("data/config.ini"));
  text::ini_write(ini, QStringLiteral("基本参数"), QStringLiteral("折旧方法"),
                  QStringLiteral("3.9"));
  text::ini_write(ini, QStringLiteral("基本参数"), QStringLiteral("界面风格"),
                  QStringLiteral("abc"));
  read_config_ini();
  // The fraction is cut, not rounded: 3.9 gives 3. Text that is no number gives 0 and not the
  // default of 1, which applies when the key is absent.
  EXPECT_EQ(system_settings().depreciation_method, 3);
  EXPECT_EQ(system_settings().interface_style, 0);
}

// Each test gets a newly created database, opened and bound. A failed ASSERT in SetUp keeps the
// test body from running on a session that never opened.
class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run.create_initial_database();
    ASSERT_TRUE(session.open(run.database(), QString::fromUtf8(core_test::kDatabasePassword)));
    session.bind();
  }
  // Members are destroyed in reverse order, so the session goes before the folder that holds its
  // database file.
  core_test::RunFolder run;
  core_test::StartupHarness harness;
  DatabaseSession session;
};

TEST_F(SessionTest, ComboKeepsTheTypedTextAndListsTheRowsInOrder) {
  QComboBox combo;
  combo.setEditable(true);
  combo.addItem(QStringLiteral("旧项"));
  // This text matches no row of the table, so it can survive the fill only if the filler preserves
  // it on purpose.
  combo.setEditText(QStringLiteral("自己输入的"));
  fill_combo_from_table(nullptr, &combo, QStringLiteral("计量单位"), QStringLiteral("计量单位"),
                        QString(), false);
  EXPECT_EQ(combo.currentText(), QStringLiteral("自己输入的"));
  ASSERT_GT(combo.count(), 2);
  EXPECT_EQ(combo.itemText(0), QStringLiteral("台"));
  EXPECT_EQ(combo.findText(QStringLiteral("旧项")), -1);

  // The condition is handed over as SQL text, so the value in it has to be quoted by the caller.
  fill_combo_from_table(nullptr, &combo, QStringLiteral("用户"), QStringLiteral("姓名"),
                        QStringLiteral("姓名=") + quote_sql_text(QStringLiteral("管理员")), true);
  EXPECT_EQ(combo.count(), 1);
  EXPECT_EQ(combo.itemText(0), QStringLiteral("管理员"));

  // Rows come in table order, not in the order of the unique index on 姓名.
  for (const char* name : {"张三", "李四"})
    ASSERT_TRUE(
        session.connection().execute(QStringLiteral("insert into 用户 (姓名,密码) values (%1,'x')")
                                         .arg(quote_sql_text(QString::fromUtf8(name)))));
  fill_combo_from_table(nullptr, &combo, QStringLiteral("用户"), QStringLiteral("姓名"), QString(),
                        false);
  QStringList names;
  for (int i = 0; i < combo.count(); ++i) names << combo.itemText(i);
  // By code point 管 comes after 张 and 李, so a code-point sort would put 管理员 last. Its first place
  // here shows insertion order.
  EXPECT_EQ(names, QStringList({"管理员", "张三", "李四"}));

  // From here on prompts are recorded, so the failing query can be checked to report exactly once
  // and to name the table.
  test_support::ScriptedPrompts prompts;
  fill_combo_from_table(nullptr, &combo, QStringLiteral("没有这个表"), QStringLiteral("x"),
                        QString(), false);
  EXPECT_EQ(combo.count(), 0);
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("没有这个表")))
      << prompts.last().text.toStdString();
  // The typed text has now outlived four fills, including the filtered one and the failed one.
  EXPECT_EQ(combo.currentText(), QStringLiteral("自己输入的"));
}

TEST_F(SessionTest, ItemGridRowsAmountsAndStatusBars) {
  db::Connection& c = session.connection();
  ASSERT_TRUE(c.execute(QStringLiteral(
      "Create table 商品 ([id] integer identity(1,1),[编号] text(10),[名称] text(250), [分类] "
      "text(50),[规格] text(255),[单位] text(10),[单价] money,[均价] money,[库存] money,[备注] "
      "text(250))")));
  // 20.125 is exact in binary, so it is a true tie at two decimals: the expected 20.13 rules out
  // rounding half to even. The negative stock checks that the sign is kept.
  ASSERT_TRUE(
      c.execute(QStringLiteral("insert into 商品 (编号,名称,分类,规格,单位,均价,库存,备注) values "
                               "('S001','打印纸','办公用品','A4','包',20.125,-3,'备')")));
  ASSERT_TRUE(
      c.execute(QStringLiteral("insert into 商品 (编号,名称,分类,规格,单位,均价,库存,备注) values "
                               "('S002','笔','办公用品','黑','支',1.5,100,'')")));

  ItemArchiveWindow archive;
  make_panel_status_bar(&archive, kItemWindowStatusBar, 1);
  ui::open_modeless(&archive);
  StockQuantityWindow closed_one;  // never shown: its status bar is left alone
  make_panel_status_bar(&closed_one, kItemWindowStatusBar, 1);

  QTableWidget grid;
  // The field order differs from the grid's on purpose: 分类 is selected after 单位 but shown before
  // 规格, and 备注 is selected before 库存 but shown after it.
  const QString sql =
      QStringLiteral("select ID,编号,名称,规格,单位,分类,均价,备注,库存 from 商品 order by 编号");
  fill_item_grid(nullptr, &grid, sql);
  // The grid keeps its query in its tag, from where it can be read back later.
  EXPECT_EQ(ui::tag(&grid), sql);
  ASSERT_EQ(grid.rowCount(), 2);
  EXPECT_TRUE(grid.isColumnHidden(0));
  EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
  // The row carries the record's ID, here 1 for the first identity value, as data separate from
  // the visible cells.
  EXPECT_EQ(item_grid_row_data(&grid, 0).toInt(), 1);
  const QStringList row0 = [&] {
    QStringList cells;
    for (int col = 1; col <= 8; ++col) cells << grid.item(0, col)->text();
    return cells;
  }();
  EXPECT_EQ(row0, QStringList({"S001", "打印纸", "办公用品", "A4", "包", "20.13", "-3.00", "备"}));
  // Integer division, so the expected width is 93.
  EXPECT_EQ(grid.columnWidth(3), 1400 / 15);
  EXPECT_EQ(status_panel_text(&archive, kItemWindowStatusBar, 0), QStringLiteral("记录数量：2条"));
  EXPECT_EQ(status_panel_text(&closed_one, kItemWindowStatusBar, 0), QString());

  // An empty result and a failing query leave the header row only.
  fill_item_grid(nullptr, &grid,
                 sql.left(sql.indexOf(QStringLiteral(" order"))) + QStringLiteral(" where 1=0"));
  // The condition replaces the order clause because it could not follow it. No rows is a valid
  // result: the ID column stays hidden and the count in the status bar drops from 2 to 0.
  EXPECT_EQ(grid.rowCount(), 0);
  EXPECT_TRUE(grid.isColumnHidden(0));
  EXPECT_EQ(status_panel_text(&archive, kItemWindowStatusBar, 0), QStringLiteral("记录数量：0条"));
  fill_item_grid(nullptr, &grid, QStringLiteral("select * from 没有这个表"));
  EXPECT_EQ(grid.rowCount(), 0);
  archive.close();
}

}  // namespace

#include "utilities_test.moc"
