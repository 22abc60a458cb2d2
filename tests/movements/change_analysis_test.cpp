// The change analysis: the month's bounds, additions before disposals, the one total row, the
// blanked zeros, the period check, the print's records and the remembered hidden columns.

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include "analysis_fixture.h"
#include "core/column_chooser_window.h"
#include "movements/change_analysis_window.h"
#include "platform/ui/form.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace movements_test {
namespace {

using W = ChangeAnalysisWindow;

// The helpers work in the part's row numbers, where the two header rows are 0 and 1 and data
// starts at 2. The widget keeps its header apart, so its row 0 is part row 2.
class ChangeAnalysisTest : public AnalysisTest {
 protected:
  // The texts are typed instead of picked from the lists, so a test can also pass a period the
  // lists do not offer, such as "2015#".
  static void build(W& w, const QString& year, const QString& month) {
    ui::control<QComboBox>(&w, W::kYearBox)->setEditText(year);
    ui::control<QComboBox>(&w, W::kMonthBox)->setEditText(month);
    w.run_change_analysis();
  }
  // Part rows from 2: widget row r - 2.
  static QString cell(const W& w, int part_row, int column) {
    // A cell without an item reads as empty text, so the tests do not tell a missing item from a
    // blank one.
    const QTableWidgetItem* item = w.grid()->item(part_row - 2, column);
    return item ? item->text() : QString();
  }
  static QStringList column(const W& w, int c) {
    QStringList out;
    // Adding 2 cancels the subtraction in cell(), so the list starts at the first data row and
    // ends with the total row.
    for (int r = 0; r < w.grid()->rowCount(); ++r) out << cell(w, r + 2, c);
    return out;
  }
};

TEST(ChangePeriod, TheMonthsBoundsAndTheYearsOffered) {
  struct Case {
    int year, month;
    const char* first;
    const char* last;
  };
  // The last day follows the leap years: 2016 and 2000 have 29 days in February, 2015 has 28. The
  // dates are written without leading zeros and between # signs.
  const Case cases[] = {{2015, 2, "#2015-2-1#", "#2015-2-28#"},
                        {2016, 2, "#2016-2-1#", "#2016-2-29#"},
                        {2000, 2, "#2000-2-1#", "#2000-2-29#"},
                        {2015, 12, "#2015-12-1#", "#2015-12-31#"},
                        {2015, 4, "#2015-4-1#", "#2015-4-30#"}};
  for (const Case& c : cases) {
    EXPECT_EQ(change_period_first_day({c.year, c.month}), QString::fromUtf8(c.first));
    EXPECT_EQ(change_period_last_day({c.year, c.month}), QString::fromUtf8(c.last));
  }
  // The list starts at 1981 and ends at 2020 or at the given date's year, whichever is later: 2015
  // still gives 2020, while 2026 gives 2026.
  EXPECT_EQ(change_analysis_years(QDate(2015, 1, 1)).first(), QStringLiteral("1981"));
  EXPECT_EQ(change_analysis_years(QDate(2015, 1, 1)).last(), QStringLiteral("2020"));
  EXPECT_EQ(change_analysis_years(QDate(2026, 12, 31)).last(), QStringLiteral("2026"));
}

TEST(ChangePeriod, OnlyAWholeYearAndMonthAreTaken) {
  struct Case {
    const char* year;
    const char* month;
    bool ok;
    bool year_at_fault;
  };
  // Surrounding spaces and a leading zero are accepted, and the limits 1 to 9999 and 1 to 12 are
  // included. Other texts are refused whole, not cut to their leading digits, so "2015.5" is not
  // read as 2015.
  const Case cases[] = {{"2015", "2", true, false},   {" 2015 ", "02", true, false},
                        {"1", "1", true, false},      {"9999", "12", true, false},
                        {"0", "1", false, true},      {"10000", "1", false, true},
                        {"2015.5", "1", false, true}, {"2015-1-1#", "1", false, true},
                        {"", "1", false, true},       {"2015", "0", false, false},
                        {"2015", "13", false, false}, {"2015", "1' or 1=1", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.year) + "/" + c.month);
    QString message;
    bool year_at_fault = false;
    const auto p = read_change_period(QString::fromUtf8(c.year), QString::fromUtf8(c.month),
                                      &message, &year_at_fault);
    EXPECT_EQ(p.has_value(), c.ok);
    if (!c.ok) {
      // The flag tells the caller which of the two boxes is wrong: "0" with month 1 blames the
      // year, 2015 with month 13 does not.
      EXPECT_EQ(year_at_fault, c.year_at_fault);
      EXPECT_FALSE(message.isEmpty());
    }
  }
}

TEST_F(ChangeAnalysisTest, OpensWithTheHeaderAndTheCurrentMonth) {
  W w;
  EXPECT_EQ(w.grid()->rowCount(), 0);
  EXPECT_EQ(ui::control<QComboBox>(&w, W::kYearBox)->currentText(),
            QString::number(QDate::currentDate().year()));
  EXPECT_EQ(ui::control<QComboBox>(&w, W::kMonthBox)->currentText(),
            QString::number(QDate::currentDate().month()));
  EXPECT_EQ(ui::control<QComboBox>(&w, W::kMonthBox)->count(), 12);
  // The header has two rows. Single columns repeat their text in both, while 本月增加 spans columns 6
  // to 8 and 本月减少 columns 9 to 11, each with its own quantity, amount and life below.
  const QStringList top = {"",         "资产编号", "资产名称", "规格",     "增减原因",
                           "部门",     "本月增加", "本月增加", "本月增加", "本月减少",
                           "本月减少", "本月减少", "备注"};
  const QStringList bottom = {"",     "资产编号", "资产名称", "规格", "增减原因", "部门", "数量",
                              "金额", "使用年限", "数量",     "金额", "使用年限", "备注"};
  for (int c = 0; c < W::kColumns; ++c) {
    EXPECT_EQ(w.header_text(0, c), top[c]);
    EXPECT_EQ(w.header_text(1, c), bottom[c]);
  }
}

TEST_F(ChangeAnalysisTest, AdditionsThenDisposalsEachByDepartmentWithOneTotalRow) {
  add({.number = "A2",
       .department = "人事部",
       .quantity = 2,
       .total = 12345678.91,
       .life_years = 0,
       .booked = QDate(2016, 2, 29)});
  add({.number = "A1",
       .department = "办公室",
       .quantity = 1,
       .total = 800.5,
       .booked = QDate(2016, 2, 1)});
  // A3 and A4 are booked one day after and one day before February 2016, so neither may appear.
  add({.number = "A3", .quantity = 1, .booked = QDate(2016, 3, 1)});
  add({.number = "A4", .quantity = 1, .booked = QDate(2016, 1, 31)});
  // Booked and disposed of in the month: only a reduction.
  add({.number = "D1",
       .source = "调入",
       .department = "财务部",
       .quantity = 3,
       .total = 9999999.99,
       .life_years = 8,
       .booked = QDate(2016, 2, 3),
       .disposed = QDate(2016, 2, 20)});
  // D2 leaves on the last day of a leap February, which still belongs to the month. It was booked
  // in 2010, so it is no addition.
  add({.number = "D2",
       .department = "人事部",
       .quantity = 1,
       .total = 0.01,
       .booked = QDate(2010, 1, 1),
       .disposed = QDate(2016, 2, 29)});
  W w;
  build(w, QStringLiteral("2016"), QStringLiteral("2"));
  // Two additions, two disposals and the total row make five.
  ASSERT_EQ(w.grid()->rowCount(), 5);
  // Departments sort by character code, not by pronunciation: 人事部 comes before 办公室, which puts A2
  // ahead of A1. The disposals start their own sequence, so 人事部 comes round again with D2.
  EXPECT_EQ(column(w, 1), QStringList({"A2", "A1", "D2", "D1", ""}));
  EXPECT_EQ(column(w, 5), QStringList({"人事部", "办公室", "人事部", "财务部", ""}));
  EXPECT_EQ(column(w, 4), QStringList({"购入", "购入", "购入", "调入", ""}));
  EXPECT_EQ(column(w, 6), QStringList({"2", "1", "", "", "3"}));
  // More than seven digits keep their cents.
  EXPECT_EQ(column(w, 7), QStringList({"12345678.91", "800.5", "", "", "12346479.41"}));
  // Life 0 is blanked, also in the first data row; life columns are not summed.
  EXPECT_EQ(column(w, 8), QStringList({"", "5", "", "", ""}));
  EXPECT_EQ(column(w, 9), QStringList({"", "", "1", "3", "4"}));
  // The sum 0.01 + 9999999.99 comes to a whole 10000000, and this total is shown with a leading
  // space.
  EXPECT_EQ(column(w, 10), QStringList({"", "", "0.01", "9999999.99", " 10000000"}));
  // A1 and D2 name no life, so their 5 is the fixture's default. The total row stays empty here.
  EXPECT_EQ(column(w, 11), QStringList({"", "", "5", "8", ""}));
  // Part row 6 is widget row 4, the last of the five.
  EXPECT_EQ(cell(w, 6, 2), QStringLiteral("--合 计--"));
  EXPECT_EQ(column(w, 12), QStringList({"", "", "", "", ""}));
}

TEST_F(ChangeAnalysisTest, AMonthWithoutAdditionsOrWithNothing) {
  // Booked years earlier and disposed of on the month's last day, so February has a reduction and
  // no addition at all.
  add({.number = "D1", .booked = QDate(2010, 1, 1), .disposed = QDate(2015, 2, 28)});
  W w;
  build(w, QStringLiteral("2015"), QStringLiteral("2"));
  ASSERT_EQ(w.grid()->rowCount(), 2);
  EXPECT_EQ(cell(w, 2, 1), QStringLiteral("D1"));
  EXPECT_EQ(cell(w, 2, 6), QString());
  EXPECT_EQ(cell(w, 3, 2), QStringLiteral("--合 计--"));
  EXPECT_EQ(cell(w, 3, 6), QString());  // a zero sum is blanked
  EXPECT_EQ(cell(w, 3, 9), QStringLiteral("1"));

  // The same window is built again for a month without changes. The old rows must go, and no total
  // row appears when there is nothing to add up.
  build(w, QStringLiteral("2015"), QStringLiteral("3"));
  EXPECT_EQ(w.grid()->rowCount(), 0);
}

TEST_F(ChangeAnalysisTest, ABadPeriodIsRefusedWithoutAQuery) {
  add({.number = "A1", .booked = QDate(2015, 2, 10)});
  W w;
  build(w, QStringLiteral("2015"), QStringLiteral("2"));
  // One asset and the total row are in the grid before the bad periods are tried, so a wrongly
  // cleared or refilled list would show.
  ASSERT_EQ(w.grid()->rowCount(), 2);
  struct Case {
    const char* year;
    const char* month;
    const char* message;
  };
  const Case cases[] = {{"2015#", "2", "统计年份必须是1到9999之间的整数！"},
                        {"0", "2", "统计年份必须是1到9999之间的整数！"},
                        {"2015", "2#or#", "统计月份必须是1到12之间的整数！"},
                        {"2015", "13", "统计月份必须是1到12之间的整数！"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year + std::string("/") + c.month);
    // The prompts are new for each case, so the comparison below also proves that exactly one box
    // was shown.
    test_support::ScriptedPrompts prompts;
    build(w, QString::fromUtf8(c.year), QString::fromUtf8(c.month));
    EXPECT_EQ(prompts.texts(), QStringList({QString::fromUtf8(c.message)}));
    EXPECT_EQ(prompts.last().title, QStringLiteral("信息提示"));
    EXPECT_EQ(w.grid()->rowCount(), 2) << "the list is left as it was";
  }
}

TEST_F(ChangeAnalysisTest, ThePrintSendsEveryRowAndTheTotalLast) {
  add({.number = "A1", .quantity = 2, .total = 12345678.91, .booked = QDate(2015, 2, 10)});
  add({.number = "D1",
       .department = "总公司\\信息中心\\机房组",
       .total = 500,
       .booked = QDate(2010, 1, 1),
       .disposed = QDate(2015, 2, 11)});
  W w;
  build(w, QStringLiteral("2015"), QStringLiteral("2"));
  // Hands back the print request that the call produced, so its records can be checked before
  // anything is drawn.
  const PrintRequest r = captured([&] { w.print_change_analysis(); });
  EXPECT_EQ(r.template_code, QStringLiteral("GDZCBDB"));
  EXPECT_EQ(r.parameter_text, QStringLiteral("单位名称=示范单位\r\n月份=2015年2月"));
  ASSERT_EQ(r.records.size(), 3u);
  // The records leave out the grid's empty column 0, so field i is grid column i + 1: field 6 is
  // the added amount of column 7. The reductions carry longer names here, because 数量, 金额 and 使用年限
  // are already taken by the additions.
  const QStringList names = {"资产编号",     "资产名称",     "规格",         "增减原因",
                             "部门",         "数量",         "金额",         "使用年限",
                             "本月减少数量", "本月减少金额", "本月减少年限", "备注"};
  for (const auto& record : r.records) {
    ASSERT_EQ(int(record.size()), names.size());
    for (int i = 0; i < names.size(); ++i) EXPECT_EQ(record[size_t(i)].first, names[i]);
  }
  EXPECT_EQ(r.records[0][0].second, QStringLiteral("A1"));
  EXPECT_EQ(r.records[0][6].second, QStringLiteral("12345678.91"));
  EXPECT_EQ(r.records[1][9].second, QStringLiteral("500"));
  EXPECT_EQ(r.records[2][1].second, QStringLiteral("--合 计--"));
  // The total takes the added amount of A1 alone. D1's 500 counts among the reductions and must
  // not be mixed in.
  EXPECT_EQ(r.records[2][6].second, QStringLiteral("12345678.91"));
  // The records carry plain figures, and the thousands separators appear only in the drawn text.
  // The department path must be drawn whole, backslashes included.
  const auto texts = drawn(r);
  for (const char* v : {"12,345,678.91", "总公司\\信息中心\\机房组", "--合 计--", "2015年2月"})
    EXPECT_TRUE(drawn_contains(texts, QString::fromUtf8(v))) << v;
}

TEST_F(ChangeAnalysisTest, ColumnsHiddenWithTheChooserStayHiddenOnReopening) {
  add({.number = "A1", .booked = QDate(2015, 2, 10)});
  {
    W w;
    test_support::ModalScript modal;
    // The chooser is modal, so the handler has to be registered before the click that opens it.
    modal.on<ColumnChooserWindow>([](ColumnChooserWindow* c) {
      auto* list = ui::control<QListWidget>(c, ColumnChooserWindow::kList);
      // The chooser lists 12 entries because grid column 0 is not offered. Entry i stands for
      // column i + 1, so unticking entries 2 and 9 hides columns 3 and 10.
      ASSERT_EQ(list->count(), 12);
      EXPECT_EQ(list->item(6)->text().left(2), QStringLiteral("金额"));
      list->item(2)->setCheckState(Qt::Unchecked);  // 规格
      list->item(9)->setCheckState(Qt::Unchecked);  // 本月减少 金额
      // The choice is confirmed with the save button, as a user would do it. This also ends the
      // dialog so that the outer click can return.
      ui::control<QPushButton>(c, ColumnChooserWindow::kSaveButton)->click();
    });
    ui::control<QPushButton>(&w, W::kColumnsButton)->click();
    EXPECT_TRUE(w.grid()->isColumnHidden(3));
  }
  // This window is created after the first one is destroyed, so the hidden columns can come only
  // from what was stored.
  W again;
  auto hidden = [&] {
    QList<int> out;
    for (int c = 1; c < W::kColumns; ++c)
      if (again.grid()->isColumnHidden(c)) out << c;
    return out;
  };
  EXPECT_EQ(hidden(), QList<int>({3, 10}));
  build(again, QStringLiteral("2015"), QStringLiteral("2"));
  ASSERT_EQ(again.grid()->rowCount(), 2);
  // Filling the grid must not bring the hidden columns back, so they are checked again after a
  // build.
  EXPECT_EQ(hidden(), QList<int>({3, 10}));
}

}  // namespace
}  // namespace movements_test
