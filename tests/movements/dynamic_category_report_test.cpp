// The dynamic category report: the columns chosen, the regrouping, the category's display text,
// the layout saved over the run folder's template file and the preview.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTableView>

#include <algorithm>

#include "core/app_state.h"
#include "core/command_table.h"
#include "movements/dynamic_category_report_window.h"
#include "movements_fixture.h"
#include "platform/report/page_source.h"
#include "platform/report/report.h"
#include "platform/report_ui/print_preview_window.h"
#include "platform/report_ui/print_viewer.h"
#include "platform/report_ui/viewer.h"
#include "platform/text/gbk.h"
#include "platform/ui/form.h"
#include "reporting/print_request.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace movements_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;
using W = DynamicCategoryReportWindow;

// Exercises the grouped category report by changing ticks and grouping in the window, calling
// regenerate_category_report and then inspecting both the report and its viewer. The report is
// shared state reached through the static category_report(), and opening a window sets it up again
// from the stored template. Ticks and the grouping box have no effect on the report until it is
// regenerated, whereas dragging a column header saves the layout to the run folder at once. The
// preview test collects the texts drawn on the pages, so it checks what a reader would see.
class DynamicCategoryReportTest : public MovementsTest {
 protected:
  void SetUp() override {
    MovementsTest::SetUp();
    if (HasFatalFailure()) return;
    app_context().organisation_name = QStringLiteral("某单位");
    // B1 gives the report a second category and a second department beside A001. Its category is a
    // code, one blank and a name, the shape that is shortened for display.
    exec({QStringLiteral(
        "insert into 固定资产 (资产编号,资产名称,资产类别,使用部门,存放地点,资产总价,"
        "资产数量,清理标志,mark,审核) values ('B1','椅子','102001 桌椅','财务科',"
        "'二号楼',300,2,0,0,0)")});
  }

  // Names come out in list order, so comparing them with column_names() checks the order of the
  // columns as well as the ticks.
  static QStringList ticked(const W& w) {
    QStringList out;
    const QListWidget* list = w.fieldList();
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->checkState() == Qt::Checked) out << list->item(i)->text();
    return out;
  }
  static void tick(W& w, const QString& name, bool on) {
    const auto items = w.fieldList()->findItems(name, Qt::MatchExactly);
    // A name that is missing or doubled fails here, but the assertion leaves this helper alone and
    // the test body runs on.
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    items.first()->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  static void choose_grouping(W& w, const QString& g) {
    auto* box = ui::control<QComboBox>(&w, W::kGroupBox);
    // findText gives -1 for a text the box lacks, and that index clears the selection, so g must
    // match an entry exactly.
    box->setCurrentIndex(box->findText(g));
  }
  static QStringList column_names(const report::Report& r) {
    QStringList out;
    for (const auto& c : r.grid()->columns) out << c->name;
    return out;
  }
  // Matches the name in any letter case but returns it as stored, so a test can tell which
  // spelling was written and whether two files lie side by side.
  QStringList template_files() const {
    QStringList out;
    for (const QString& f : QDir(path(QStringLiteral("report"))).entryList(QDir::Files))
      if (f.compare(QStringLiteral("gdzcflb.grf"), Qt::CaseInsensitive) == 0) out << f;
    return out;
  }
};

TEST_F(DynamicCategoryReportTest, OpensOnTheStoredTemplateWithEveryColumnTicked) {
  W w;
  report::Report& r = W::category_report();
  EXPECT_EQ(r.title, u"固定资产分类档案表");  // stored as GDZCFLB, asked as gdzcflb
  EXPECT_EQ(ticked(w), column_names(r));
  EXPECT_EQ(ticked(w).value(0), u"资产编号");
  EXPECT_EQ(ui::control<QComboBox>(&w, W::kGroupBox)->currentText(), u"资产类别");
  EXPECT_EQ(r.parameter(QStringLiteral("单位名称"))->text(), u"某单位");
  // The stored parameter says 资产分类 although the group field is 资产类别. That difference later shows
  // whether regenerating rewrote the parameter.
  EXPECT_EQ(r.parameter(QStringLiteral("分组字段"))->text(), u"资产分类");
  EXPECT_EQ(r.recordSet()->connection_text, database_handles().connection_string);
  ASSERT_TRUE(w.viewer()->isRunning());
  EXPECT_EQ(w.viewer()->rowCount(), 2);  // A001 and B1; A002 is disposed
}

TEST_F(DynamicCategoryReportTest, NothingTickedIsRefusedAndTheReportStays) {
  W w;
  for (int i = 0; i < w.fieldList()->count(); ++i)
    w.fieldList()->item(i)->setCheckState(Qt::Unchecked);
  // The grouping is changed as well, so a refusal that came only after regrouping would show as
  // 使用部门 in the group checked below.
  choose_grouping(w, QStringLiteral("使用部门"));
  ScriptedPrompts prompts;
  w.regenerate_category_report();
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_EQ(prompts.last().text, u"没有任何列被选中,请选择要显示的报表字段.。");
  EXPECT_EQ(prompts.last().title, u"信息提示");
  const report::Report& r = W::category_report();
  EXPECT_EQ(r.groupAt(0)->by_field, u"资产类别");
  EXPECT_TRUE(r.column(QStringLiteral("资产名称"))->visible);
  EXPECT_TRUE(w.viewer()->isColumnShown(QStringLiteral("资产名称")));
}

TEST_F(DynamicCategoryReportTest, TheTicksChooseTheColumnsShown) {
  W w;
  tick(w, QStringLiteral("资产名称"), false);
  // A double-click toggles the tick.
  const auto items = w.fieldList()->findItems(QStringLiteral("规格型号"), Qt::MatchExactly);
  // The signal is emitted by hand and no mouse event reaches the check box, so the change to
  // Unchecked comes from the window's handler.
  emit w.fieldList()->itemDoubleClicked(items.first());
  EXPECT_EQ(items.first()->checkState(), Qt::Unchecked);
  w.regenerate_category_report();
  EXPECT_FALSE(w.viewer()->isColumnShown(QStringLiteral("资产名称")));
  EXPECT_FALSE(w.viewer()->isColumnShown(QStringLiteral("规格型号")));
  EXPECT_TRUE(w.viewer()->isColumnShown(QStringLiteral("资产编号")));
  // Ticking again must bring the column back: regenerating sets visibility both ways and does not
  // merely hide more columns.
  tick(w, QStringLiteral("资产名称"), true);
  w.regenerate_category_report();
  EXPECT_TRUE(w.viewer()->isColumnShown(QStringLiteral("资产名称")));
}

TEST_F(DynamicCategoryReportTest, RegroupingSetsTheGroupTheParameterAndTheSort) {
  W w;
  report::Report& r = W::category_report();
  // The grouping already in force changes nothing.
  w.regenerate_category_report();
  // Still the template's wording, not 资产类别, which proves that regenerating with an unchanged
  // grouping skipped the regrouping step.
  EXPECT_EQ(r.parameter(QStringLiteral("分组字段"))->text(), u"资产分类");
  EXPECT_EQ(r.recordSet()->sort_fields, u"资产类别");
  // Each entry differs from the one before it, so each pass really regroups. The last returns to
  // the opening field, and the parameter then reads 资产类别 instead of the template's 资产分类.
  for (const char* g : {"使用部门", "存放地点", "使用情况", "资产来源", "资产类别"}) {
    const QString grouping = QString::fromUtf8(g);
    choose_grouping(w, grouping);
    w.regenerate_category_report();
    EXPECT_EQ(r.groupAt(0)->by_field, grouping);
    EXPECT_EQ(r.parameter(QStringLiteral("分组字段"))->text(), grouping);
    EXPECT_EQ(r.recordSet()->sort_fields, grouping);
    EXPECT_EQ(w.viewer()->rowCount(), 2);
  }
  choose_grouping(w, QStringLiteral("使用部门"));
  w.regenerate_category_report();
  // 办公室 sorts before 财务科.
  const report::RecordSet* rs = r.recordSet();
  const int number = rs->fieldIndex(QStringLiteral("资产编号"));
  EXPECT_EQ(rs->text(0, number), u"A001");
  EXPECT_EQ(rs->text(1, number), u"B1");
}

TEST_F(DynamicCategoryReportTest, TheCategoryShowsItsNameAlone) {
  report::Report r;
  report::Field* category = r.recordSet()->addField(QStringLiteral("资产类别"));
  report::Field* other = r.recordSet()->addField(QStringLiteral("资产名称"));
  // The code is dropped when the field is 资产类别 and the text splits at its blanks into exactly two
  // pieces: "101001 计算机" becomes "计算机". Other texts must come back as they went in.
  const struct {
    const report::Field* field;
    const char* text;
    const char* shown;
  } cases[] = {
      {category, "101001 计算机", "计算机"},
      {category, "101001", "101001"},                  // no blank
      {category, "101001 计算 机", "101001 计算 机"},  // a name holding a blank
      {category, "101001  计算机", "101001  计算机"},  // two blanks: three pieces
      {category, "", ""},
      {other, "101001 计算机", "101001 计算机"},
  };
  for (const auto& c : cases) {
    QString text = QString::fromUtf8(c.text);
    // The function rewrites its argument in place, so each case works on a fresh copy.
    category_field_display_text(*c.field, text);
    EXPECT_EQ(text, QString::fromUtf8(c.shown)) << c.text;
  }
  // The report shows it so.
  W w;
  report::Report& shown = W::category_report();
  const int column = shown.grid()->columnIndex(QStringLiteral("资产类别"));
  QStringList texts;
  for (int p = 0; p < shown.recordSet()->recordCount(); ++p) texts << shown.displayText(p, column);
  // Rows are sorted by the full category, code included, so 101001 (A001) comes before 102001 (B1)
  // although neither code is displayed.
  EXPECT_EQ(texts, QStringList({QStringLiteral("计算机"), QStringLiteral("桌椅")}));
}

TEST_F(DynamicCategoryReportTest, ALayoutChangeReplacesTheShippedFileInGbk) {
  // The file is put in under its upper-case name. On a case-sensitive file system, a save that
  // ignored it and wrote gdzcflb.grf would leave two entries.
  ASSERT_TRUE(QFile::copy(QStringLiteral(GDZC_SOURCE_DIR "/resources/report/GDZCFLB.grf"),
                          path(QStringLiteral("report/GDZCFLB.grf"))));
  {
    W w;
    QHeaderView* h = w.viewer()->tableView()->horizontalHeader();
    const int logical = w.viewer()->modelColumn(QStringLiteral("使用部门"));
    // moveSection counts in visual positions while modelColumn gives a logical one, hence the
    // conversion through visualIndex.
    h->moveSection(h->visualIndex(logical), 0);
  }
  EXPECT_EQ(template_files(), QStringList{QStringLiteral("GDZCFLB.grf")});
  QFile f(path(QStringLiteral("report/GDZCFLB.grf")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  bool lossless = false;
  const QString decoded = text::gbk_to_qstring(bytes, &lossless);
  EXPECT_TRUE(lossless);
  EXPECT_TRUE(bytes.contains(text::qstring_to_gbk(QStringLiteral("固定资产分类档案表"))));
  // Decoding without loss does not settle the encoding, since some UTF-8 byte runs are also valid
  // GBK pairs. The title is therefore sought in both encodings and must be found in GBK alone.
  EXPECT_FALSE(bytes.contains(QStringLiteral("固定资产分类档案表").toUtf8()));
  report::Report back;
  QString error;
  ASSERT_TRUE(back.loadFromFile(f.fileName(), &error)) << error.toStdString();
  EXPECT_EQ(column_names(back).value(0), u"使用部门");
  EXPECT_EQ(back.title, u"固定资产分类档案表");
  // The stored template is not changed.
  W again;
  // The folder's file now begins with 使用部门, yet a new window starts with 资产编号: the saved layout is
  // not what it opens on.
  EXPECT_EQ(column_names(W::category_report()).value(0), u"资产编号");
}

TEST_F(DynamicCategoryReportTest, WithoutAFileTheLayoutIsSavedUnderTheLowerCaseName) {
  W w;
  QHeaderView* h = w.viewer()->tableView()->horizontalHeader();
  h->moveSection(h->visualIndex(w.viewer()->modelColumn(QStringLiteral("使用部门"))), 0);
  // The window is still open when the folder is read, so the save follows the header move and does
  // not wait for closing.
  EXPECT_EQ(template_files(), QStringList{QStringLiteral("gdzcflb.grf")});
}

TEST_F(DynamicCategoryReportTest, ThePreviewShowsTheReportGroupedAsChosen) {
  W w;
  tick(w, QStringLiteral("规格型号"), false);
  choose_grouping(w, QStringLiteral("使用部门"));
  w.regenerate_category_report();
  std::vector<report::DrawnText> texts;
  ModalScript modal;
  modal.on<report::PrintPreviewWindow>([&](report::PrintPreviewWindow* p) {
    report::PageSource* pages = p->viewer()->pageSource();
    ASSERT_NE(pages, nullptr);
    pages->setDrawReport(&texts);
    // ensurePage returns false past the last page, which ends the loop without a page count. The
    // image is only a surface to paint on; the texts are gathered through setDrawReport.
    for (int i = 0; pages->ensurePage(i); ++i) {
      QImage image(300, 300, QImage::Format_RGB32);
      QPainter painter(&image);
      pages->paintPage(i, painter, QRectF(0, 0, 300, 300));
    }
    // Detached before the window closes, so the page source keeps no pointer to this local vector
    // and later painting adds nothing to it.
    pages->setDrawReport(nullptr);
    p->accept();
  });
  w.preview_category_report();
  // Compares whole texts, not parts of them. That lets 计算机 be found while "101001 计算机" is required
  // to be absent.
  auto drawn = [&texts](const char* s) {
    return std::any_of(texts.begin(), texts.end(),
                       [s](const report::DrawnText& d) { return d.shown == QString::fromUtf8(s); });
  };
  EXPECT_TRUE(drawn("分组字段：使用部门"));
  EXPECT_TRUE(drawn("单位名称：某单位"));
  EXPECT_TRUE(drawn("计算机"));
  EXPECT_FALSE(drawn("101001 计算机"));
  EXPECT_FALSE(drawn("规格型号"));
  // One subtotal for each group: the two assets belong to two departments.
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                          [](const report::DrawnText& d) { return d.shown == u"小计"; }),
            2);
  EXPECT_EQ(w.viewer()->rowCount(), 2);
}

TEST_F(DynamicCategoryReportTest, TheMenuOpensIt) {
  ModalScript modal;
  modal.on<W>([](W* w) { w->reject(); });
  run_menu_command(QStringLiteral("固定资产分类表(动态分类)"));
  EXPECT_EQ(modal.kinds_shown(), QStringList{QStringLiteral("DynamicCategoryReportWindow")});
  // The window's handlers go with it.
  EXPECT_FALSE(W::category_report().events.initialize);
  // The report outlives the window, so a handler left behind would be called for a window that no
  // longer exists.
  EXPECT_FALSE(W::category_report().events.column_layout_changed);
}

}  // namespace
}  // namespace movements_test
