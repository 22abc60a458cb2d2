// The main asset list: loads, the tick column, the layout file and the 视图 commands.

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "core/app_state.h"
#include "platform/report/summary.h"
#include "platform/report_ui/viewer.h"
#include "platform/report_ui/viewer_ticks.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "register/asset_launchers.h"
#include "register/asset_list.h"
#include "reporting/preview_data.h"
#include "register/detail_panes.h"
#include "register/register_fixture.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace register_test {
namespace {

using test_support::ScriptedPrompts;

// The result is a fresh QString on each call, so a test can call replace() on it to build a
// filtered query without touching the constant.
QString default_sql() {
  return QString::fromUtf8(kDefaultAssetListSql);
}

// Fixture for tests that drive the one main list. Its helpers keep no copy: list(), viewer() and
// the two readers below go back to main_asset_list() on each call, so what they return belongs to
// the latest load.
class AssetListTest : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // A003 listed, A004 without its custom-field row (not listed by the joined query).
    exec({QStringLiteral(
              "insert into 固定资产 (资产编号,登记日期,资产名称,资产数量,使用部门,清理标志,审核) "
              "values ('A003',#2018-6-1#,'打印机',3,'办公室',0,1)"),
          QStringLiteral("insert into 自定数据 (资产编号,颜色) values ('A003','蓝色')"),
          QStringLiteral("insert into 固定资产 (资产编号,登记日期,资产名称,资产数量,清理标志) "
                         "values ('A004',#2021-1-1#,'扫描仪',1,0)")});
  }
  MainAssetList* list() const { return main_asset_list(); }
  report::DisplayViewer* viewer() const { return list()->viewer(); }
  // Walks the record set from the first record to the last, so the result keeps the query's order
  // and a comparison with it checks sorting as well as content. The field is found by name, so the
  // column order of the query does not matter.
  QStringList shown_numbers() const {
    QStringList out;
    report::RecordSet* rs = list()->report().recordSet();
    const int f = rs->fieldIndex(QStringLiteral("资产编号"));
    for (int p = 0; p < rs->recordCount(); ++p) out << rs->text(p, f);
    return out;
  }
  // The tag field holds picture numbers, not booleans, so callers compare the result with
  // kPictureTicked and kPictureUnticked. The order is that of shown_numbers(), so entry 0 belongs
  // to the first listed asset.
  QList<qint64> ticks() const {
    QList<qint64> out;
    report::RecordSet* rs = list()->report().recordSet();
    const int f = rs->fieldIndex(QStringLiteral("tag"));
    for (int p = 0; p < rs->recordCount(); ++p) out << rs->value(p, f).toLongLong();
    return out;
  }
};

TEST_F(AssetListTest, DefaultQueryListsUndisposedAssetsWithCustomRowsByRegistrationDate) {
  load_main_asset_list(default_sql());
  // Compared as an ordered list: A003 has to come before A001, and A004 has to be absent because
  // the join finds no 自定数据 row for it.
  EXPECT_EQ(shown_numbers(), (QStringList{QStringLiteral("A003"), QStringLiteral("A001")}));
  // A load that finds rows makes the first one current. The next two checks read the current asset
  // from that row: A003 with the quantity 3 inserted in SetUp().
  EXPECT_EQ(viewer()->currentRow(), 0);
  EXPECT_EQ(current_asset_text(QStringLiteral("资产编号")), QStringLiteral("A003"));
  EXPECT_EQ(current_asset_integer(QStringLiteral("资产数量")), 3);
  EXPECT_EQ(asset_list_state().shown_list_sql, default_sql());
  // The query is held in two places, the list state and the main toolbar's tag, and a load has to
  // bring both up to date.
  EXPECT_EQ(ui::tag(window()->findChild<QToolBar*>(QStringLiteral("主工具条"))), default_sql());
  // The tick column comes first, frozen, every row unticked.
  report::DetailGrid* g = list()->report().grid();
  EXPECT_EQ(g->columnAt(0)->name, QStringLiteral("CheckBox"));
  EXPECT_EQ(g->columnAt(0)->title.text, QStringLiteral("选择"));
  // Column widths are in centimetres, as the conversion from pixels with 2.54 in the layout file
  // test shows.
  EXPECT_DOUBLE_EQ(g->columnAt(0)->width, 0.7);
  EXPECT_EQ(viewer()->frozenColumns(), 1);
  EXPECT_EQ(ticks(), (QList<qint64>{report::kPictureUnticked, report::kPictureUnticked}));
  // The select-all picture is kept apart from the rows' own ticks, so it is checked separately for
  // agreement with them.
  EXPECT_EQ(report::select_all_picture(list()->report()), report::kPictureUnticked);
  EXPECT_EQ(g->column_line_color, QColor(192, 192, 192));
  EXPECT_EQ(list()->report().reportFooter(0)->back_color, QColor(153, 204, 255));
}

// The default query is loaded first so that the panes hold an asset. Without it, empty panes after
// the second load would not show that anything had been cleared.
TEST_F(AssetListTest, AQueryWithoutRowsLeavesNoCurrentRowAndEmptyPanes) {
  load_main_asset_list(default_sql());
  load_main_asset_list(QStringLiteral("select * from 固定资产 where 资产编号='none'"));
  EXPECT_EQ(viewer()->rowCount(), 0);
  EXPECT_EQ(viewer()->currentRow(), -1);
  EXPECT_EQ(current_asset_text(QStringLiteral("资产编号")), QString());
  auto* card = ui::control<QTableWidget>(window(), kCardGrid);
  // Guards the loop below, which would pass without checking anything if the card had no rows.
  ASSERT_GT(card->rowCount(), 0);
  for (int r = 0; r < card->rowCount(); ++r) {
    // Column 0 holds the captions and column 1 the values. Losing the current asset blanks the
    // values but leaves the captions, while the configuration grid loses its rows altogether.
    EXPECT_FALSE(card->item(r, 0)->text().isEmpty());
    EXPECT_TRUE(card->item(r, 1)->text().isEmpty()) << r;
  }
  EXPECT_EQ(ui::control<QTableWidget>(window(), kConfigurationGrid)->rowCount(), 0);
}

TEST_F(AssetListTest, ASecondLoadClearsTheTicks) {
  load_main_asset_list(default_sql());
  report::set_all_ticks(list()->report(), viewer(), true);
  // Confirms that both ticks were really set. Otherwise the unticked result after the reload could
  // come from rows that had not been ticked at all.
  ASSERT_EQ(ticks(), (QList<qint64>{report::kPictureTicked, report::kPictureTicked}));
  load_main_asset_list(default_sql());
  EXPECT_EQ(ticks(), (QList<qint64>{report::kPictureUnticked, report::kPictureUnticked}));
}

// Runs the four combinations of the audit switch and the template's own Visible setting. The
// expected value depends on the switch alone, so a load has to override the template in both
// directions.
TEST_F(AssetListTest, TheAuditColumnFollowsTheSwitchWhateverTheTemplateSays) {
  struct Case {
    const char* name;
    bool audit_enabled;
    bool template_hides;
  } cases[] = {{"on, template shows", true, false},
               {"on, template hides", true, true},
               {"off, template shows", false, false},
               {"off, template hides", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString text = shipped_list_template();
    const QString shown = QStringLiteral("Name=审核\n      Width=1.2\n");
    // replace() does nothing when the text is absent. If the shipped template's wording or
    // indentation changed, the two "template hides" cases would quietly run with a template that
    // shows the column, so this stops the test instead.
    ASSERT_TRUE(text.contains(shown));
    if (c.template_hides) text.replace(shown, shown + QStringLiteral("      Visible=False\n"));
    // The template and the switch both have to be in place before the load, since it is the load
    // that decides whether the column is shown.
    store_list_template(text);
    system_settings().audit_enabled = c.audit_enabled;
    load_main_asset_list(default_sql());
    EXPECT_EQ(viewer()->isColumnShown(QStringLiteral("审核")), c.audit_enabled);
  }
}

TEST_F(AssetListTest, AMissingOrEmptyTemplateGivesAnEmptyListAndAReportNamingTheCode) {
  // The first text is a null string and the second cannot be read as a template. Both have to end
  // the same way: no rows and one message that names the template.
  for (const QString& text : {QString(), QStringLiteral("not a template")}) {
    SCOPED_TRACE(text.toStdString());
    // Created anew for each text, so the count of one prompt below belongs to this load only.
    ScriptedPrompts prompts;
    store_list_template(text);
    load_main_asset_list(default_sql());
    EXPECT_EQ(viewer()->rowCount(), 0);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("主界面视图")))
        << prompts.last().text.toStdString();
    EXPECT_EQ(prompts.last().title, QStringLiteral("警告："));
    // The query is recorded even though no list could be built from the template, so the state
    // still says what was asked for.
    EXPECT_EQ(asset_list_state().shown_list_sql, default_sql());
  }
}

TEST_F(AssetListTest, AnInvalidQueryReachesTheErrorReportWithTheDatabasesText) {
  ScriptedPrompts prompts;
  load_main_asset_list(QStringLiteral("select * from 没有这个表"));
  EXPECT_EQ(viewer()->rowCount(), 0);
  ASSERT_EQ(prompts.shown().size(), 1u);
  // The table name occurs only in the query, so finding it in the message shows that the message
  // carries details of the failed query and not just a general text.
  EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("没有这个表")))
      << prompts.last().text.toStdString();
}

TEST_F(AssetListTest, TheLayoutFileIsWrittenByTheSecondLoadAndByCustomisingNotByTheFirst) {
  // The layout file is named after the template code and lies in the report folder. Its absence
  // after the first load and its presence after the second show that a load saves the layout of
  // the list it replaces.
  const QString file = path(QStringLiteral("report/主界面视图.grf"));
  load_main_asset_list(default_sql());
  EXPECT_FALSE(QFile::exists(file));
  // A column narrowed by the operator survives in the file, not in the reloaded list.
  const int col = viewer()->modelColumn(QStringLiteral("资产名称"));
  // The width is set on the table view in pixels, as dragging the column's edge would do. At 96
  // dpi, 200 pixels are 200 * 2.54 / 96 = 5.29 cm, which is the figure expected in the saved file.
  viewer()->tableView()->setColumnWidth(col, 200);
  load_main_asset_list(default_sql());
  ASSERT_TRUE(QFile::exists(file));
  report::Report saved;
  ASSERT_TRUE(saved.loadFromFile(file));
  // The tolerance of 0.02 cm absorbs rounding between pixels and centimetres. At 96 dpi one pixel
  // is about 0.026 cm, so an error of a whole pixel would still be noticed.
  EXPECT_NEAR(saved.column(QStringLiteral("资产名称"))->width, 200 * 2.54 / viewer()->logicalDpiX(),
              0.02);
  // The reloaded list is back at 3.2 cm although the file now says otherwise, so the file is
  // written by a load but not read back by it.
  EXPECT_DOUBLE_EQ(list()->report().column(QStringLiteral("资产名称"))->width, 3.2);

  // Removed so that its presence at the end can only come from customise_list_columns().
  QFile::remove(file);
  test_support::ModalScript modal;
  // The step has to be queued before the command runs, because the modal dialog holds up the call
  // until something closes it. The cast relies on the modal widget being a QDialog.
  modal.then([](QWidget* dialog) { static_cast<QDialog*>(dialog)->accept(); });
  customise_list_columns();
  EXPECT_TRUE(QFile::exists(file));
}

// The cases form a sequence on one loaded list, and each starts from the frozen count the previous
// one left. "cancel keeps" expects 0 because "none" set it, and the four refused entries expect
// the full count set by "all shown". Reordering the cases changes the expected values.
TEST_F(AssetListTest, FrozenColumnsTakeAWholeNumberUpToTheShownColumns) {
  load_main_asset_list(default_sql());
  int shown = 0;
  // Hidden columns do not count towards the limit, so it is worked out from the view and not from
  // the model's column count.
  for (int i = 0; i < viewer()->tableView()->model()->columnCount(); ++i)
    if (!viewer()->tableView()->isColumnHidden(i)) ++shown;
  struct Case {
    const char* name;
    // An empty optional stands for cancelling the input box, which is different from typing
    // something that is refused: cancelling brings no message.
    std::optional<QString> typed;
    int frozen;
    bool message;
  } cases[] = {
      {"three", QStringLiteral("3"), 3, false},
      {"none", QStringLiteral("0"), 0, false},
      {"cancel keeps", std::nullopt, 0, false},
      {"all shown", QString::number(shown), shown, false},
      {"one past", QString::number(shown + 1), shown, true},
      {"negative", QStringLiteral("-1"), shown, true},
      {"text", QStringLiteral("两列"), shown, true},
      {"fraction", QStringLiteral("1.5"), shown, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPrompts prompts;
    prompts.input(c.typed);
    set_frozen_list_columns();
    EXPECT_EQ(prompts.shown().front().title, QStringLiteral("设置不滚动列"));
    // The box offers 0 whatever is frozen at the moment. In the second case three columns are
    // frozen and the default is still 0.
    EXPECT_EQ(prompts.shown().front().default_text, QStringLiteral("0"));
    EXPECT_EQ(viewer()->frozenColumns(), c.frozen);
    // The input box itself counts as one prompt, so a refused entry gives two, the second being
    // the message.
    EXPECT_EQ(prompts.shown().size(), c.message ? 2u : 1u);
  }
  // The frozen count belongs to the loaded list and not to a lasting setting: a reload goes back
  // to one, the tick column.
  load_main_asset_list(default_sql());
  EXPECT_EQ(viewer()->frozenColumns(), 1);
}

}  // namespace
}  // namespace register_test

namespace register_test {
namespace {

// With the tick column first, a footer box at a fixed position would lie under the count.
TEST_F(AssetListTest, TheFooterBoxesLieOverColumnsOfTheirOwn) {
  load_main_asset_list(default_sql());
  report::Section* footer = list()->report().reportFooter(0);
  ASSERT_NE(footer, nullptr);
  QStringList spans;
  for (const auto& b : footer->boxes) {
    // Each box has to be tied to a column by name and span just that one. The tick column is ruled
    // out, and the list at the end also fixes the left-to-right order of the boxes.
    ASSERT_FALSE(b->span_from_column.isEmpty()) << b->text.toStdString();
    EXPECT_EQ(b->span_from_column, b->span_to_column);
    EXPECT_NE(b->span_from_column, QStringLiteral("CheckBox"));
    spans << b->span_from_column;
  }
  EXPECT_EQ(spans, (QStringList{QStringLiteral("资产编号"), QStringLiteral("资产名称"),
                                QStringLiteral("资产总价")}));
}

}  // namespace
}  // namespace register_test

namespace register_test {
namespace {

// 刷新 reloads the list with the query it shows, so a change made elsewhere appears.
TEST_F(AssetListTest, TheRefreshButtonReloadsTheShownQuery) {
  // The extra condition goes in just before "order by", so the result is still a valid query with
  // the same sorting. Using a query other than the default shows that the button repeats the shown
  // one.
  const QString filter = default_sql().replace(
      QStringLiteral("order by"), QStringLiteral("and a.资产编号='A003' order by"));
  load_main_asset_list(filter);
  ASSERT_EQ(current_asset_text(QStringLiteral("资产名称")), QStringLiteral("打印机"));
  // The change goes straight to the database, so the list still holds the old name until it is
  // reloaded.
  exec({QStringLiteral("update 固定资产 set 资产名称='激光打印机' where 资产编号='A003'")});

  QToolBar* bar = window()->findChild<QToolBar*>(QStringLiteral("主工具条"));
  ASSERT_NE(bar, nullptr);
  QAction* refresh = nullptr;
  // The action is looked up by its text. The click then goes to the button the toolbar made for
  // it, so the test covers the whole way from the mouse to the reload.
  for (QAction* a : bar->actions())
    if (a->text() == QStringLiteral("刷新")) refresh = a;
  ASSERT_NE(refresh, nullptr);
  auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(refresh));
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);

  EXPECT_EQ(shown_numbers(), QStringList{QStringLiteral("A003")});
  EXPECT_EQ(current_asset_text(QStringLiteral("资产名称")), QStringLiteral("激光打印机"));
  EXPECT_EQ(asset_list_state().shown_list_sql, filter);
}

}  // namespace
}  // namespace register_test

namespace register_test {
namespace {

// Columns of dark pixels in the footer band (by its back colour) between x0 and x1 of the
// viewer, as [first, last]; {-1, -1} when none.
std::pair<int, int> dark_span_in_footer(const QImage& image, int x0, int x1) {
  // The same colour that the default list test expects as the footer's back colour. The two have
  // to change together, or no pixel row would be recognised as footer.
  const QColor footer(153, 204, 255);
  int first = -1, last = -1;
  for (int y = 0; y < image.height(); ++y) {
    // A pixel row counts as footer when either probe, near the left edge or in the middle, has the
    // back colour. Two probes are used because text or a line may cover one of them.
    if (image.pixelColor(2, y) != footer && image.pixelColor(image.width() / 2, y) != footer)
      continue;
    // Clamped to the image, since the caller passes a start well to the left of the column and
    // this can be negative.
    for (int x = qMax(0, x0); x <= qMin(image.width() - 1, x1); ++x) {
      if (qGray(image.pixel(x, y)) > 100) continue;
      // The span grows over all footer rows, so it runs from the leftmost to the rightmost dark
      // pixel. Gaps between digits do not split it.
      if (first < 0 || x < first) first = x;
      last = qMax(last, x);
    }
  }
  return {first, last};
}

// The footer's total is shown whole, with separators, even when it is wider than its column.
TEST_F(AssetListTest, TheFooterTotalIsShownWholeWithSeparators) {
  // Zeroing the other prices first makes the sum equal to A003's price alone, so the expected text
  // does not depend on the amounts in the fixture's other rows.
  exec({QStringLiteral("update 固定资产 set 资产总价=0"),
        QStringLiteral("update 固定资产 set 资产总价=6153476932.5 where 资产编号='A003'")});
  // The rest of the test measures painted pixels, so the window needs a fixed size and has to be
  // on screen before the list is loaded.
  window()->resize(1024, 742);
  window()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
  load_main_asset_list(default_sql());
  QCoreApplication::processEvents();

  report::Section* footer = list()->report().reportFooter(0);
  const report::Box* total = nullptr;
  for (const auto& b : footer->boxes)
    if (b->data_field == QStringLiteral("资产总价")) total = b.get();
  ASSERT_NE(total, nullptr);
  const QString text = report::summary_text(list()->report(), *total);
  EXPECT_EQ(text, QStringLiteral("6,153,476,932.50"));

  QTableView* table = viewer()->tableView();
  const int col = viewer()->modelColumn(QStringLiteral("资产总价"));
  // Brings the price column into view, since a column scrolled out of sight would leave nothing to
  // measure. The events are then processed so that positions and painting catch up with the
  // scroll.
  table->scrollTo(table->model()->index(0, col));
  QCoreApplication::processEvents();
  // columnViewportPosition() counts from the table's viewport, while the image is a picture of the
  // whole viewer. The position therefore has to be mapped before it can serve as a pixel column of
  // the image.
  const int left = table->viewport()->mapTo(viewer(), QPoint(table->columnViewportPosition(col), 0)).x();
  const int right = left + table->columnWidth(col) - 1;
  const int width = QFontMetrics(viewer()->font()).horizontalAdvance(text);
  // If the column were wide enough, the total would fit anyway and the test would say nothing
  // about text wider than its column.
  ASSERT_GT(width, table->columnWidth(col)) << "the figure must be wider than its column";
  const QImage image = viewer()->grab().toImage();
  // The search reaches a full text width plus 20 pixels to the left of the column but stops at its
  // right edge, so a total that runs over to the left is caught in full.
  const auto [first, last] = dark_span_in_footer(image, left - width - 20, right);
  ASSERT_GE(first, 0);
  // The advance width includes the blank space at the sides of the first and last characters, so
  // the dark span may be up to 3 pixels shorter. A cut-off digit would cost more than that.
  EXPECT_GE(last - first + 1, width - 3) << first << ".." << last << " column " << left << ".."
                                         << right;
}

}  // namespace
}  // namespace register_test

namespace register_test {
namespace {

// The designer previews the register's prints with what their commands print them with.
TEST_F(AssetListTest, TheRegistersPrintsGiveTheDesignersPreviewTheirData) {
  app_context().organisation_name = QStringLiteral("测试单位");
  const QString filter = default_sql().replace(
      QStringLiteral("order by"), QStringLiteral("and a.资产编号='A003' order by"));
  // Most codes follow the shown query and fall back to the default when none is loaded. GDZCGQLB
  // has its own query and uses 使用单位 as its parameter name, and 主界面视图 has no parameter. The
  // lower-case entry shows that case does not matter in the code.
  struct Case {
    const char* code;
    QString shown;  // the list's query before the preview ("" : none loaded yet)
    QString query;
    QString parameters;
  } cases[] = {
      {"GDZCLB", QString(), default_sql(), QStringLiteral("单位名称=测试单位")},
      {"gdzclb", filter, filter, QStringLiteral("单位名称=测试单位")},
      {"GDZCKP", filter, filter, QStringLiteral("单位名称=测试单位")},
      {"ZCTMBQ", filter, filter, QStringLiteral("单位名称=测试单位")},
      {"GDZCGQLB", filter, QString::fromUtf8(kDueAssetsSql), QStringLiteral("使用单位=测试单位")},
      {"主界面视图", QString(), default_sql(), QString()},
      {"主界面视图", filter, filter, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Clearing the state recreates the time before the first load. It has to be done by hand
    // because earlier cases have already loaded a list.
    if (c.shown.isEmpty())
      asset_list_state().shown_list_sql.clear();
    else
      load_main_asset_list(c.shown);
    const std::optional<TemplatePreviewData> data =
        template_preview_data(QString::fromUtf8(c.code));
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->query_sql, c.query);
    EXPECT_EQ(data->parameter_text, c.parameters);
  }
  // A code that the register does not supply gives no value at all, which a caller can tell apart
  // from a value with an empty query.
  EXPECT_FALSE(template_preview_data(QStringLiteral("JXCRKD")).has_value());
}

}  // namespace
}  // namespace register_test
