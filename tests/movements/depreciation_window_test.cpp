// The depreciation window: its command, the three layouts, the amounts of each record, the
// category relabel and the preview.

#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/main_window_menus.h"
#include "movements/depreciation_window.h"
#include "movements_fixture.h"
#include "platform/report/page_source.h"
#include "platform/report/pdf.h"
#include "platform/report/report.h"
#include "platform/report_ui/print_preview_window.h"
#include "platform/report_ui/print_viewer.h"
#include "platform/report_ui/viewer.h"
#include "platform/ui/form.h"
#include "register/asset_list.h"
#include "support/modal_script.h"
#include "support/printed_output.h"
#include "support/scripted_prompts.h"

namespace movements_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;
using W = DepreciationWindow;

// Builds the depreciation report in a real window over a small register and compares what its
// record set, its drawn pages and its PDF hold. The fixture replaces the shipped assets with four
// of its own, build() sets the period and layout and runs the report, and shown() reads the
// amounts back by asset number. Expected figures follow from the default period of June 2015, so a
// change to that date or to an asset's row changes them in several tests. A build has to come
// before anything is read or printed.
struct Shown {
  double monthly = 0, accumulated = 0;
  QString category;
};

class DepreciationWindowTest : public MovementsTest {
 protected:
  // The base fixture runs first, because it provides the database; if it failed fatally, nothing
  // below could work.
  void SetUp() override {
    MovementsTest::SetUp();
    if (HasFatalFailure()) return;
    app_context().organisation_name = QStringLiteral("某单位");
    // Only 101 and its child 101001 are in the category table. The 102 of D3 is left out, which
    // gives the summary a group without a name.
    exec({QStringLiteral("delete from 固定资产"), QStringLiteral("delete from 资产类别"),
          QStringLiteral("insert into 资产类别 (类别名称,类别编码) values ('电子设备','101')"),
          QStringLiteral("insert into 资产类别 (类别名称,类别编码) values ('计算机','101001')")});
    // D1 is the plain case: 12,000 x 0.95 / 60 = 190 a month. By June 2015 it is 15 months old.
    add(QStringLiteral("D1"), QStringLiteral("101001 计算机"), QStringLiteral("办公室"),
        QStringLiteral("12000,0.05,5,#2014-3-15#"));
    // D3 goes in between the two assets of category 101, so equal categories are not neighbours in
    // the register. Its large value needs double precision: 2,000,000 / 60 rounds to 33,333.33.
    add(QStringLiteral("D3"), QStringLiteral("102001 桌椅"), QStringLiteral("办公室"),
        QStringLiteral("2000000,0,5,#2015-1-15#"));
    // D2 is past its life: three years from January 2010 end in January 2013. Its 36 rounded
    // months make 1,000.08, so the cap at 1,000 applies.
    add(QStringLiteral("D2"), QStringLiteral("101 电子设备"), QStringLiteral("财务科"),
        QStringLiteral("1000,0,3,#2010-1-10#"));
    // D4 would have amounts of its own, but it is disposed of and must stay out of the reports.
    add(QStringLiteral("D4"), QStringLiteral("101 电子设备"), QStringLiteral("办公室"),
        QStringLiteral("5000,0,5,#2010-1-10#"), true);
  }

  // The last text goes into the statement as it is: value, residual rate, years and entry date,
  // separated by commas, with the date between # signs. The two texts after the number are put in
  // quotes unescaped, so they must not contain one.
  void add(const QString& number, const QString& category, const QString& dept,
           const QString& value_rate_years_entry, bool disposed = false) {
    exec({QStringLiteral(
              "insert into 固定资产 (资产编号,资产名称,资产类别,使用部门,资产总价,净残值率,"
              "预计使用年限,入帐日期,资产数量,清理标志,mark,审核) values ('%1','资产%1',"
              "'%2','%3',%4,1,%5,0,0)")
              .arg(number, category, dept, value_rate_years_entry, disposed ? "1" : "0")});
  }

  // Setting the index from code does not emit activated, the signal a user's choice sends, so the
  // report is run explicitly. The period is set first because the run reads it.
  static void build(W& w, int layout, const QDate& period = QDate(2015, 6, 30)) {
    ui::control<QDateEdit>(&w, W::kPeriodDate)->setDate(period);
    auto* box = ui::control<QComboBox>(&w, W::kLayoutBox);
    box->setCurrentIndex(layout);
    w.run_depreciation_report();
  }

  // Keyed by asset number, so the tests don't depend on the order of the records, which the
  // category layout sorts. Two records with one number would fall together; the size checks
  // therefore count different assets.
  static std::map<QString, Shown> shown(const report::Report& r) {
    std::map<QString, Shown> out;
    const report::RecordSet* rs = r.recordSet();
    const int number = rs->fieldIndex(QStringLiteral("资产编号"));
    const int monthly = rs->fieldIndex(QStringLiteral("本月折旧额"));
    const int accumulated = rs->fieldIndex(QStringLiteral("累计折旧额"));
    const int category = rs->fieldIndex(QStringLiteral("资产类别"));
    for (int p = 0; p < rs->recordCount(); ++p)
      out[rs->text(p, number)] = {rs->value(p, monthly).toDouble(),
                                  rs->value(p, accumulated).toDouble(), rs->text(p, category)};
    return out;
  }

  // Every text the pages of the report draw; the notes of what they could not show.
  static std::vector<report::DrawnText> drawn(report::PageSource& pages,
                                              report::PrintNotes* notes) {
    std::vector<report::DrawnText> out;
    // The pages add to this list while they are painted, so every page has to be painted before
    // the list is complete. The picture itself is thrown away.
    pages.setDrawReport(&out);
    for (int i = 0; pages.ensurePage(i); ++i) {
      QImage image(300, 300, QImage::Format_RGB32);
      QPainter p(&image);
      pages.paintPage(i, p, QRectF(0, 0, image.width(), image.height()));
    }
    // The list is local; the pages must not keep a pointer to it after the return.
    pages.setDrawReport(nullptr);
    *notes = pages.notes();
    return out;
  }

  // Replaces the text of a template already stored. It is an update, so a code without a row would
  // change nothing.
  void store_template(const QString& code, const QString& text) {
    exec({QStringLiteral("update 报表模板 set 文件=") + quote_sql_text(text) +
          QStringLiteral(" where 文件名=") + quote_sql_text(code)});
  }
};

// Method 3 means no depreciation: the menu item answers with a message and opens no window. With
// method 1 the window opens on the first layout.
TEST_F(DepreciationWindowTest, TheMenuOpensItUnlessNoDepreciationIsComputed) {
  system_settings().depreciation_method = 3;
  {
    ScriptedPrompts prompts;
    ModalScript modal;
    run_main_menu_item(QStringLiteral("固定资产折旧管理"));
    EXPECT_TRUE(modal.kinds_shown().isEmpty());
    EXPECT_EQ(prompts.last().title, u"信息提示");
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("系统已设置为不计提折旧")));
  }
  system_settings().depreciation_method = 1;
  ModalScript modal;
  // A value no layout has, so the check at the end also fails if the window never opened.
  int layout = -1;
  modal.on<DepreciationWindow>([&layout](DepreciationWindow* w) {
    layout = ui::control<QComboBox>(w, W::kLayoutBox)->currentIndex();
    w->reject();
  });
  run_main_menu_item(QStringLiteral("固定资产折旧管理"));
  EXPECT_EQ(layout, 0);
}

TEST_F(DepreciationWindowTest, PrintBeforeAnyBuildSaysSo) {
  W w;
  ScriptedPrompts prompts;
  w.print_depreciation_report();
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_EQ(prompts.last().text, u"您没有计提折旧.");
  EXPECT_EQ(prompts.last().title, u"信息提示");
  EXPECT_EQ(prompts.last().icon, ui::Icon::Information);
}

// One window builds the three layouts in turn, so this also covers a new build replacing the one
// before. The amounts must not depend on the layout: D3 is five months old in June 2015, and 5 x
// 33,333.33 = 166,666.65.
TEST_F(DepreciationWindowTest, EachLayoutShowsTheAmountsOfTheAssetsNotDisposed) {
  W w;
  for (int layout : {0, 1, 2}) {
    build(w, layout);
    ASSERT_TRUE(w.viewer()->isRunning()) << layout;
    const auto got = shown(*w.report());
    ASSERT_EQ(got.size(), 3u) << layout;  // D4 is disposed
    EXPECT_DOUBLE_EQ(got.at(QStringLiteral("D1")).monthly, 190) << layout;
    EXPECT_DOUBLE_EQ(got.at(QStringLiteral("D1")).accumulated, 2850) << layout;
    EXPECT_DOUBLE_EQ(got.at(QStringLiteral("D2")).monthly, 0) << layout;
    EXPECT_DOUBLE_EQ(got.at(QStringLiteral("D2")).accumulated, 1000) << layout;
    EXPECT_DOUBLE_EQ(got.at(QStringLiteral("D3")).monthly, 33333.33) << layout;
    EXPECT_DOUBLE_EQ(got.at(QStringLiteral("D3")).accumulated, 166666.65) << layout;
    EXPECT_EQ(w.report()->parameter(QStringLiteral("使用单位"))->text(), u"某单位");
    // The two summaries share a title; only the detail layout has its own.
    EXPECT_EQ(w.report()->title, layout == 0 ? u"固定资产折旧报表" : u"固定资产折旧汇总表");
  }
}

TEST_F(DepreciationWindowTest, ChoosingALayoutBuildsIt) {
  W w;
  auto* box = ui::control<QComboBox>(&w, W::kLayoutBox);
  box->setCurrentIndex(1);
  // Sent by hand, as a user's choice in the box would send it. The report is not run directly
  // here, so a running viewer proves the connection.
  emit box->activated(1);
  ASSERT_TRUE(w.viewer()->isRunning());
  EXPECT_EQ(w.report()->title, u"固定资产折旧汇总表");
}

// Turns the four inputs of the calculation into text fields in the stored detail template, then
// expects the figures of the typed one.
TEST_F(DepreciationWindowTest, TextKindsInAUsersTemplateGiveTheSameAmounts) {
  report::Report t;
  ASSERT_TRUE(t.loadFromText(load_report_template_text(QString::fromUtf8(W::kDetailCode))));
  for (const char* name : {"入帐日期", "资产总价", "预计使用年限", "净残值率"})
    t.recordSet()->field(QString::fromUtf8(name))->kind = report::FieldKind::Text;
  store_template(QString::fromUtf8(W::kDetailCode), t.saveToText());
  W w;
  build(w, 0);
  // Without this check the test could pass on the template with typed fields and prove nothing.
  ASSERT_EQ(w.report()->field(QStringLiteral("入帐日期"))->kind, report::FieldKind::Text);
  const auto got = shown(*w.report());
  ASSERT_EQ(got.size(), 3u);
  EXPECT_DOUBLE_EQ(got.at(QStringLiteral("D1")).accumulated, 2850);
  EXPECT_DOUBLE_EQ(got.at(QStringLiteral("D2")).accumulated, 1000);
  EXPECT_DOUBLE_EQ(got.at(QStringLiteral("D3")).monthly, 33333.33);
  EXPECT_DOUBLE_EQ(got.at(QStringLiteral("D3")).accumulated, 166666.65);
}

// The layout rewrites the category of each record to its top-level label, and group, sort order
// and the former department column have to follow that text. D2 is already at the top level and
// keeps its own.
TEST_F(DepreciationWindowTest, TheCategorySummaryGroupsByTopLevelCategory) {
  W w;
  build(w, W::kCategoryLayout);
  report::Report& r = *w.report();
  const auto got = shown(r);
  EXPECT_EQ(got.at(QStringLiteral("D1")).category, u"101 电子设备");
  EXPECT_EQ(got.at(QStringLiteral("D2")).category, u"101 电子设备");
  EXPECT_EQ(got.at(QStringLiteral("D3")).category, u"102 ");  // no top-level row
  EXPECT_EQ(r.groupAt(0)->by_field, u"资产类别");
  EXPECT_EQ(r.recordSet()->sort_fields, u"资产类别");
  const report::Column* c = r.column(QStringLiteral("使用部门"));
  EXPECT_EQ(c->title.text, u"资产类别");
  EXPECT_EQ(c->content.data_field, u"资产类别");

  // One group band per top-level category, though 101's assets are not next to each other in
  // the register.
  QString error;
  auto pages = report::makePageSource(r, &error);
  ASSERT_TRUE(pages) << error.toStdString();
  report::PrintNotes notes;
  const auto texts = drawn(*pages, &notes);
  // The subtotal caption is drawn once per group. Without the sort, 101 could come up on both
  // sides of 102 and give three.
  const auto subtotals = std::count_if(
      texts.begin(), texts.end(), [](const report::DrawnText& d) { return d.shown == u"小计"; });
  EXPECT_EQ(subtotals, 2);
  // The department layout keeps its template: grouped by department, two departments.
  build(w, W::kDepartmentLayout);
  // The same window again, so nothing the category layout changed may be left over: the group is
  // the department and D1 shows its full category.
  EXPECT_EQ(w.report()->groupAt(0)->by_field, u"使用部门");
  EXPECT_EQ(shown(*w.report()).at(QStringLiteral("D1")).category, u"101001 计算机");
}

TEST_F(DepreciationWindowTest, ThePreviewPrintsTheAmountsOfThePeriodBuilt) {
  W w;
  build(w, 0);
  // A later date typed after the build does not change what prints.
  ui::control<QDateEdit>(&w, W::kPeriodDate)->setDate(QDate(2016, 6, 30));
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("折旧.pdf"));
  std::vector<report::DrawnText> texts;
  report::PrintNotes notes;
  std::map<QString, Shown> previewed;
  ModalScript modal;
  // Runs while the preview is open inside the print call below, which returns only once the window
  // is accepted. What is needed later is copied out here.
  modal.on<report::PrintPreviewWindow>([&](report::PrintPreviewWindow* p) {
    previewed = shown(*p->viewer()->report());
    report::PageSource* pages = p->viewer()->pageSource();
    ASSERT_NE(pages, nullptr);
    pages->setDrawReport(&texts);
    QString error;
    EXPECT_TRUE(report::writePdf(*pages, QStringLiteral("折旧"), pdf, &error, {}, &notes))
        << error.toStdString();
    pages->setDrawReport(nullptr);
    p->accept();
  });
  ScriptedPrompts prompts;
  w.print_depreciation_report();
  EXPECT_TRUE(prompts.shown().empty());
  // June 2015 gives 2,850. Had the later date been used, 27 months x 190 would give 5,130.
  EXPECT_DOUBLE_EQ(previewed.at(QStringLiteral("D1")).accumulated, 2850);
  // The preview must leave the window's own report with its amounts.
  EXPECT_DOUBLE_EQ(shown(*w.report()).at(QStringLiteral("D1")).accumulated, 2850);
  const QString printed = test_support::pdf_text(pdf);
  for (const char* amount : {"190.00", "2,850.00", "1,000.00", "33,333.33", "166,666.65",
                             "12,000.00", "2,000,000.00", "某单位"})
    EXPECT_TRUE(printed.contains(QString::fromUtf8(amount))) << amount;
  EXPECT_FALSE(texts.empty());
  EXPECT_TRUE(notes.empty()) << report::print_notice(notes).toStdString();
  // Finding an amount in the PDF's text doesn't show that it fitted its cell, so the drawn texts
  // are checked for that as well.
  for (const report::DrawnText& d : texts) {
    EXPECT_FALSE(d.clipped) << d.text.toStdString();
    EXPECT_FALSE(d.marked) << d.text.toStdString();
  }
}

}  // namespace
}  // namespace movements_test
