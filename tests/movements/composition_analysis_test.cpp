// The composition analysis: the grid's rows and total, the chart's slices, the display formats
// and the print's record lines.

#include <QComboBox>
#include <QRadioButton>
#include <QTableWidget>

#include "analysis_fixture.h"
#include "movements/analysis_grid.h"
#include "movements/composition_analysis_window.h"
#include "movements/composition_pie_chart.h"
#include "platform/text/values.h"
#include "platform/ui/form.h"

namespace movements_test {
namespace {

using W = CompositionAnalysisWindow;

// The tests compare three outputs of one analysis: the grid, the chart's slices and the print's
// records. Rows are counted as in the part, where the header is row 0.
class CompositionTest : public AnalysisTest {
 protected:
  // `groups` sources 来源01, 来源02 …, group i holding i assets of value 100 each.
  void add_groups(int groups) {
    // The counter runs on across the groups, so numbers do not repeat: three groups give A0001 to
    // A0006.
    int n = 0;
    for (int g = 1; g <= groups; ++g)
      for (int i = 0; i < g; ++i) {
        TestAsset a;
        a.number = QStringLiteral("A%1").arg(++n, 4, 10, QLatin1Char('0'));
        // The two-digit padding makes text order equal to number order. Without it 来源10 would sort
        // before 来源2 and row g would not hold group g.
        a.source = QStringLiteral("来源%1").arg(g, 2, 10, QLatin1Char('0'));
        a.total = 100;
        a.quantity = 2;
        add(a);
      }
  }
  static void analyse(W& w, const char* column) {
    auto* combo = ui::control<QComboBox>(&w, W::kCriterion);
    combo->setCurrentText(QString::fromUtf8(column));
    w.run_composition_analysis();
  }
  static QString cell(const W& w, int part_row, int column) {
    // The widget keeps the header apart, so part row 1 is widget row 0. A cell without an item
    // reads as empty text.
    const QTableWidgetItem* item = w.grid()->item(part_row - 1, column);
    return item ? item->text() : QString();
  }
};

TEST_F(CompositionTest, OpensWithTheGridAndNoCriterion) {
  W w;
  // The window must be shown first, since isVisible() is false for the children of a hidden
  // window.
  w.show();
  EXPECT_EQ(ui::control<QComboBox>(&w, W::kCriterion)->currentIndex(), -1);
  EXPECT_TRUE(ui::control<QRadioButton>(&w, W::kTableOption)->isChecked());
  EXPECT_TRUE(w.grid()->isVisible());
  EXPECT_FALSE(w.chart()->isVisible());
  ui::control<QRadioButton>(&w, W::kChartOption)->click();
  EXPECT_FALSE(w.grid()->isVisible());
  EXPECT_TRUE(w.chart()->isVisible());
  ui::control<QRadioButton>(&w, W::kTableOption)->click();
  EXPECT_TRUE(w.grid()->isVisible());
  EXPECT_FALSE(w.chart()->isVisible());
}

TEST_F(CompositionTest, GroupRowsBlankRowsAndTheTotalWithThePrintsLines) {
  struct Case {
    const char* name;
    int groups;
    int rows;  // Part rows, the header included
    int print_lines;
    int blank_lines;
  };
  // The grid has at least 20 part rows: the header, 18 lines and the total. Three groups leave 18
  // - 3 = 15 blank lines, while 25 groups need 25 + 2 = 27 rows and leave none. The print has the
  // lines without header and total, so 18 and 25.
  const Case cases[] = {{"three groups", 3, 20, 18, 15},
                        {"25 groups", 25, 27, 25, 0},
                        {"an empty register", 0, 20, 18, 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database, so the register is emptied first. Otherwise the groups of the
    // case before would add to the sums.
    exec({QStringLiteral("delete from 固定资产"), QStringLiteral("delete from 自定数据")});
    add_groups(c.groups);
    W w;
    analyse(w, "资产来源");
    ASSERT_EQ(w.grid()->rowCount() + 1, c.rows);
    double total = 0;
    // Group g holds g assets of 100. Three groups total 100 + 200 + 300 = 600, and the third one's
    // share is 300 / 600 = 0.5.
    for (int g = 1; g <= c.groups; ++g) total += 100.0 * g;
    for (int g = 1; g <= c.groups; ++g) {
      EXPECT_EQ(cell(w, g, 1), QStringLiteral("来源%1").arg(g, 2, 10, QLatin1Char('0')));
      EXPECT_EQ(cell(w, g, 2), QString::number(2 * g));
      EXPECT_EQ(cell(w, g, 3), QString::number(100 * g));
      EXPECT_EQ(cell(w, g, 4), text::number_text(100.0 * g / total));
    }
    // The rows between the last group and the total are there but blank. With 25 groups the loop
    // has nothing to check.
    for (int r = c.groups + 1; r < c.rows - 1; ++r)
      for (int col = 1; col <= 4; ++col) EXPECT_EQ(cell(w, r, col), QString()) << r;
    EXPECT_EQ(cell(w, c.rows - 1, 1), QStringLiteral("合 计"));
    EXPECT_EQ(cell(w, c.rows - 1, 2), QString());
    EXPECT_EQ(cell(w, c.rows - 1, 3), text::number_text(total));
    // The total's share is a fixed 1, also for the empty register, where no division could give
    // it.
    EXPECT_EQ(cell(w, c.rows - 1, 4), QStringLiteral("1"));
    EXPECT_EQ(w.chart()->slice_count(), c.groups);
    EXPECT_EQ(w.chart()->caption(), QStringLiteral("按资产来源划分资产构成比例"));

    const PrintRequest r = captured([&] { w.print_composition_analysis(); });
    EXPECT_EQ(r.template_code, QStringLiteral("GDZCGC"));
    EXPECT_EQ(r.parameter_text, QStringLiteral("Parameter1=示范单位"));
    ASSERT_EQ(int(r.records.size()), c.print_lines);
    int blank = 0;
    for (const auto& record : r.records) {
      ASSERT_EQ(record.size(), 4u);
      EXPECT_EQ(record[0].first, QStringLiteral("项目"));
      EXPECT_EQ(record[1].first, QStringLiteral("数量"));
      EXPECT_EQ(record[2].first, QStringLiteral("资产原值"));
      EXPECT_EQ(record[3].first, QStringLiteral("构成比例"));
      // A line counts as blank when both its name and its value are empty. The name alone would
      // not do, as a group may have an empty name.
      blank += record[0].second.isEmpty() && record[2].second.isEmpty();
    }
    EXPECT_EQ(blank, c.blank_lines);
    if (c.groups > 0) {
      EXPECT_EQ(r.records[0][0].second, QStringLiteral("来源01"));
      EXPECT_EQ(r.records[0][2].second, QStringLiteral("100"));
    }
    const auto texts = drawn(r);
    if (c.groups > 0) {
      EXPECT_TRUE(
          drawn_contains(texts, QStringLiteral("来源%1").arg(c.groups, 2, 10, QLatin1Char('0'))));
    }
    EXPECT_TRUE(drawn_contains(texts, QStringLiteral("示范单位")));
  }
}

TEST_F(CompositionTest, SlicesFollowTheQueryOrderWithTheirWindowsColours) {
  add({.number = "B1", .source = "自建", .total = 300});
  add({.number = "B2", .source = "购入", .total = 200});
  add({.number = "B3", .source = "", .total = 50});
  // The disposed 25 is added to the 200 of the same source, which gives the 225 expected below.
  add({.number = "B4", .source = "购入", .total = 25, .disposed = QDate(2020, 1, 1)});
  W w;
  analyse(w, "资产来源");
  ASSERT_EQ(w.chart()->slice_count(), 3);
  // Text order: the empty source first; the disposed asset counts in its group.
  const QString labels[] = {QString(), QStringLiteral("自建"), QStringLiteral("购入")};
  const double values[] = {50, 300, 225};
  // The colours start at 33023 and grow by 35000 per slice, with red in the lowest byte. 33023 is
  // 0x80FF, so red FF and green 80; 68023 is 0x109B7, so red B7, green 09 and blue 01.
  const QColor colours[] = {QColor(0xFF, 0x80, 0x00), QColor(0xB7, 0x09, 0x01),
                            QColor(0x6F, 0x92, 0x01)};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(w.chart()->slice(i).label, labels[i]);
    EXPECT_EQ(w.chart()->slice(i).value, values[i]);
    EXPECT_EQ(w.chart()->slice(i).colour, colours[i]);
    // The grid must list the groups in the same order as the slices.
    EXPECT_EQ(cell(w, i + 1, 1), labels[i]);
  }
  EXPECT_EQ(windows_rgb_colour(33023 + 35000 * 2), colours[2]);
}

TEST_F(CompositionTest, AllValuesZeroLeavesTheSharesEmpty) {
  add({.number = "C1", .source = "购入", .total = 0});
  W w;
  analyse(w, "资产来源");
  EXPECT_EQ(cell(w, 1, 1), QStringLiteral("购入"));
  // With a total of 0 no share can be worked out, so the group's cell stays empty. Part row 19 is
  // the total row of the 20-row grid and still shows 0 and 1.
  EXPECT_EQ(cell(w, 1, 4), QString());
  EXPECT_EQ(cell(w, 19, 3), QStringLiteral("0"));
  EXPECT_EQ(cell(w, 19, 4), QStringLiteral("1"));
}

TEST_F(CompositionTest, EachCriterionGroupsByItsColumn) {
  add({.number = "D1", .source = "购入", .department = "财务部", .usage = "闲置"});
  add({.number = "D2", .source = "购入", .department = "人事部", .usage = "闲置"});
  struct Case {
    const char* column;
    int groups;
  };
  // Both assets share source and usage but differ in department, so only 使用部门 gives two slices.
  for (const Case& c : {Case{"资产来源", 1}, Case{"使用部门", 2}, Case{"使用情况", 1}}) {
    SCOPED_TRACE(c.column);
    W w;
    analyse(w, c.column);
    EXPECT_EQ(w.chart()->slice_count(), c.groups);
  }
}

// 2.675 becomes 2.68, so rounding follows the decimal text: the nearest double lies slightly below
// 2.675 and would round down. The percent pattern multiplies by 100 and puts its sign in front. No
// bare decimal point is left on 100, and text that is not a number passes unchanged.
TEST(CompositionFormats, TheColumnsShowTheirPatterns) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* shown;
  };
  const Case cases[] = {
      {"1234567.5", "#,###.##", "1,234,567.5"},
      {"2.675", "#,###.##", "2.68"},
      {"100", "#,###.##", "100"},
      {"0.333333333333333", "%##.##", "%33.33"},
      {"1", "%##.##", "%100"},
      {"", "%##.##", ""},
      {"合 计", "#,###.##", "合 计"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(formatted_cell_text(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)),
              QString::fromUtf8(c.shown))
        << c.text << " " << c.pattern;
}

// The order by gives grid and chart their common sequence, and the brackets mark the column name
// as an identifier.
TEST(CompositionSql, GroupsAndOrdersByTheColumn) {
  EXPECT_EQ(composition_sql(QStringLiteral("使用部门")),
            QStringLiteral("select [使用部门],sum(资产数量),sum(资产总价) from 固定资产 group by "
                           "[使用部门] order by [使用部门]"));
  EXPECT_EQ(composition_grid_rows(0), 20);
  // 18 groups with header and total just fill the minimum of 20 rows. The 19th is the first to
  // make the grid grow, to 19 + 2 = 21.
  EXPECT_EQ(composition_grid_rows(18), 20);
  EXPECT_EQ(composition_grid_rows(19), 21);
}

}  // namespace
}  // namespace movements_test
