/*
 * Tests the DisplayViewer as a user meets it: ticking rows, select-all, keys, current row, frozen
 * columns, column layout, the column dialog and regeneration. The ViewerTest fixture wires the
 * report's events to the tick functions and records what they deliver; tests then send real Qt
 * mouse and key events and compare the record set, the model and the recorded events. The tag
 * field of the record set holds the tick state, as the number of the picture to show. The last
 * tests cover the built-in pictures and a large list without the fixture.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <map>

#include "platform/report/report.h"
#include "platform/report_ui/viewer.h"
#include "platform/report_ui/viewer_column_dialog.h"
#include "platform/report_ui/viewer_fixture.h"
#include "platform/report_ui/viewer_pictures.h"
#include "platform/report_ui/viewer_ticks.h"
#include "platform/ui/windows.h"

namespace {

using report::DisplayViewer;
using report::Report;

// The main list's wiring: the tick column, its post rule and click handlers.
class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override { build(12); }

  // Creates a new report and viewer with the given number of records; tests that want an empty
  // list call it again. The recorded clicks, controls and current_rows are not cleared by a second
  // call.
  void build(int records) {
    report_ = std::make_unique<Report>();
    report_->events.before_post_record = [this] { report::tick_before_post(*report_); };
    report_->events.content_cell_click = [this](int row, const QString& column) {
      clicks.push_back({row, column});
      // The click is passed on whatever its column; toggle_tick itself decides by the column name
      // whether anything changes.
      report::toggle_tick(*report_, viewer_.get(), row, column);
    };
    report_->events.control_click = [this](const QString& control, int, const QString&) {
      controls.push_back(control);
      report::select_all_clicked(*report_, viewer_.get(), control);
    };
    report_->events.current_row_changed = [this](int row) { current_rows.push_back(row); };
    // Built without records first, so that the tick column and its tag field exist when the
    // records are posted below and tick_before_post can give them their starting value.
    viewer_test::build_asset_report(*report_, 0);
    report::add_tick_column(*report_);
    report_->grid()->frozen_columns = 1;
    viewer_test::build_asset_report_records(*report_, records);
    viewer_ = std::make_unique<DisplayViewer>();
    viewer_->resize(900, 500);
    viewer_->setReport(report_.get());
    ASSERT_TRUE(viewer_->start());
    viewer_->show();
    // The tests work with visible cells and widget geometry, so the window has to be on screen
    // before a test body runs.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer_.get()));
  }

  // Reads the stored value by position, without moving the current record.
  int tag(int row) const {
    const int f = report_->recordSet()->fieldIndex(QStringLiteral("tag"));
    return int(report_->recordSet()->value(row, f).toLongLong());
  }

  // The view that receives a click on a model column: the frozen overlay covers its columns.
  QTableView* viewFor(int column) const {
    QTableView* frozen = viewer_->frozenView();
    if (frozen->isVisible() && !frozen->isColumnHidden(column)) return frozen;
    return viewer_->tableView();
  }

  void clickCell(int row, int column) {
    QTableView* v = viewFor(column);
    // visualRect is relative to the viewport, so a cell scrolled out of view would put the click
    // outside it.
    v->scrollTo(v->model()->index(row, column));
    const QRect r = v->visualRect(v->model()->index(row, column));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
  }

  void clickTitle(int column) {
    QTableView* v = viewFor(column);
    QHeaderView* h = v->horizontalHeader();
    // Aims at the middle of the title, away from its edges, where a press would start a resize
    // instead of a click.
    const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2,
                    h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
  }

  int column(const char* name) const { return viewer_->modelColumn(QString::fromUtf8(name)); }

  // Declared before viewer_, which holds a plain pointer to it: members are destroyed in reverse
  // order, so the viewer goes first.
  std::unique_ptr<Report> report_;
  std::unique_ptr<DisplayViewer> viewer_;
  std::vector<std::pair<int, QString>> clicks;
  std::vector<QString> controls;
  std::vector<int> current_rows;
};

TEST_F(ViewerTest, TickColumnFlipsOneRowAndOtherColumnsLeaveTicksAlone) {
  const int tick = column("CheckBox");
  // The tick column must come first among the columns although it was added after the others.
  ASSERT_EQ(tick, 0);
  for (int i = 0; i < viewer_->rowCount(); ++i) ASSERT_EQ(tag(i), report::kPictureUnticked);

  clickCell(3, tick);
  EXPECT_EQ(tag(3), report::kPictureTicked);
  EXPECT_EQ(tag(2), report::kPictureUnticked);
  ASSERT_FALSE(clicks.empty());
  EXPECT_EQ(clicks.back(), (std::pair<int, QString>{3, QStringLiteral("CheckBox")}));
  // The picture shown follows the field.
  const QModelIndex cell = viewer_->tableView()->model()->index(3, tick);
  // The model hands out the picture number under this role; the title cell uses the same role for
  // the select-all box.
  EXPECT_EQ(cell.data(Qt::UserRole + 1).toInt(), report::kPictureTicked);

  // A click on another column still raises the event with its own column name, but row 3 keeps its
  // tick.
  clickCell(3, column("资产名称"));
  EXPECT_EQ(clicks.back(), (std::pair<int, QString>{3, QStringLiteral("资产名称")}));
  EXPECT_EQ(tag(3), report::kPictureTicked);

  clickCell(3, tick);
  EXPECT_EQ(tag(3), report::kPictureUnticked);
}

TEST_F(ViewerTest, SelectAllTicksEveryRowThenClearsEveryRow) {
  const int tick = column("CheckBox");
  // The select-all box has a state of its own, apart from the rows' tags, and starts unticked.
  EXPECT_EQ(report::select_all_picture(*report_), report::kPictureUnticked);
  clickTitle(tick);
  ASSERT_EQ(controls, std::vector<QString>{QStringLiteral("SelectAll")});
  for (int i = 0; i < viewer_->rowCount(); ++i) EXPECT_EQ(tag(i), report::kPictureTicked) << i;
  EXPECT_EQ(report::select_all_picture(*report_), report::kPictureTicked);
  EXPECT_EQ(viewer_->tableView()->model()->headerData(tick, Qt::Horizontal, Qt::UserRole + 1),
            QVariant(report::kPictureTicked));

  // A row clicked in between follows the row rule; the box keeps its own state.
  clickCell(5, tick);
  EXPECT_EQ(tag(5), report::kPictureUnticked);
  // The box still counts as ticked although row 5 no longer is, so this click clears the rows
  // instead of ticking row 5 again.
  clickTitle(tick);
  for (int i = 0; i < viewer_->rowCount(); ++i) EXPECT_EQ(tag(i), report::kPictureUnticked) << i;
  EXPECT_EQ(report::select_all_picture(*report_), report::kPictureUnticked);

  // A title without a box raises no control click.
  clickTitle(column("资产名称"));
  // The two clicks on the tick column's title account for both entries; the third click added
  // none.
  EXPECT_EQ(controls.size(), 2u);
}

TEST_F(ViewerTest, TitleCellPaintsTheSelectAllPicture) {
  const int tick = column("CheckBox");
  // Grabs just the tick column's title, from the view that shows it: with one frozen column that
  // is the overlay and not the main table.
  auto title_image = [&] {
    QHeaderView* h = viewFor(tick)->horizontalHeader();
    const QRect cell(h->sectionViewportPosition(tick), 0, h->sectionSize(tick), h->height());
    return h->viewport()->grab(cell).toImage();
  };
  // Counts pixels darker than grey level 100, so the test does not depend on the exact drawing of
  // the box.
  auto dark_pixels = [](const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) < 100;
    return n;
  };
  const QImage unticked = title_image();
  EXPECT_GT(dark_pixels(unticked), 10);  // the box's frame
  clickTitle(tick);
  const QImage ticked = title_image();
  EXPECT_GT(dark_pixels(ticked), dark_pixels(unticked));  // and now its tick
}

TEST_F(ViewerTest, CtrlAKeepsTheBoxPictureAndThePosition) {
  std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
  // The handler receives plain key codes: 65 is A and 85 is U.
  report_->events.key_press = [&](int key, Qt::KeyboardModifiers m) {
    keys.push_back({key, m});
    if (m & Qt::ControlModifier) {
      if (key == 65) report::set_all_ticks(*report_, viewer_.get(), true);
      if (key == 85) report::set_all_ticks(*report_, viewer_.get(), false);
    }
  };
  viewer_->setCurrentRow(4);
  QTest::keyClick(viewer_->tableView(), Qt::Key_A, Qt::ControlModifier);
  // The Ctrl key itself comes first, then A with Ctrl held.
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.back().first, 65);
  EXPECT_TRUE(keys.back().second & Qt::ControlModifier);
  for (int i = 0; i < viewer_->rowCount(); ++i) EXPECT_EQ(tag(i), report::kPictureTicked);
  // Ticking visits all the records, but the current one must still be row 4 afterwards.
  EXPECT_EQ(report_->recordSet()->position(), 4);
  // Ticking through set_all_ticks leaves the select-all box unticked, unlike a click on the box
  // itself.
  EXPECT_EQ(report::select_all_picture(*report_), report::kPictureUnticked);
  QTest::keyClick(viewer_->tableView(), Qt::Key_U, Qt::ControlModifier);
  for (int i = 0; i < viewer_->rowCount(); ++i) EXPECT_EQ(tag(i), report::kPictureUnticked);
}

TEST_F(ViewerTest, CurrentRowIsTheRecordSetPositionBothWays) {
  EXPECT_EQ(viewer_->rowCount(), 12);
  EXPECT_EQ(viewer_->currentRow(), 0);
  // Starting the viewer already reports row 0 as the current row.
  ASSERT_FALSE(current_rows.empty());
  EXPECT_EQ(current_rows.back(), 0);

  viewer_->setCurrentRow(7);
  EXPECT_EQ(viewer_->currentRow(), 7);
  EXPECT_EQ(report_->recordSet()->position(), 7);
  // Report::field reads the record at the current position, so moving the row changes what it
  // returns.
  EXPECT_EQ(report_->field(QStringLiteral("资产编号"))->text(), QStringLiteral("A0007"));
  EXPECT_EQ(current_rows.back(), 7);

  clickCell(9, column("资产编号"));
  EXPECT_EQ(viewer_->currentRow(), 9);
  EXPECT_EQ(current_rows.back(), 9);
  const size_t events = current_rows.size();
  viewer_->setCurrentRow(9);  // no change, no event
  EXPECT_EQ(current_rows.size(), events);

  // Rows run from 0 to 11, so 12 is the first value outside the list.
  viewer_->setCurrentRow(12);  // past the end: no current row
  EXPECT_EQ(viewer_->currentRow(), -1);
  EXPECT_EQ(current_rows.back(), -1);
}

TEST_F(ViewerTest, EmptyListHasNoCurrentRow) {
  build(0);
  EXPECT_EQ(viewer_->rowCount(), 0);
  EXPECT_EQ(viewer_->currentRow(), -1);
}

TEST_F(ViewerTest, FrozenOverlayShowsTheFirstShownColumns) {
  QTableView* frozen = viewer_->frozenView();
  // Walks the overlay's header in visual order and skips hidden sections, which gives the frozen
  // columns as the user sees them, from left to right.
  auto frozen_columns = [&] {
    std::vector<QString> names;
    QHeaderView* h = frozen->horizontalHeader();
    for (int vis = 0; vis < h->count(); ++vis)
      if (!frozen->isColumnHidden(h->logicalIndex(vis)))
        names.push_back(viewer_->columnAt(h->logicalIndex(vis))->name);
    return names;
  };
  EXPECT_TRUE(frozen->isVisible());
  EXPECT_EQ(viewer_->frozenColumns(), 1);
  EXPECT_EQ(frozen_columns(), std::vector<QString>{QStringLiteral("CheckBox")});

  viewer_->setColumnVisible(QStringLiteral("资产编号"), false);
  // The count covers shown columns: with 资产编号 hidden, three frozen columns reach as far as 资产数量.
  // The new count is written to the report's grid at once.
  viewer_->setFrozenColumns(3);
  EXPECT_EQ(report_->grid()->frozen_columns, 3);
  EXPECT_EQ(frozen_columns(),
            (std::vector<QString>{QStringLiteral("CheckBox"), QStringLiteral("资产名称"),
                                  QStringLiteral("资产数量")}));
  int width = 0;
  for (const char* c : {"CheckBox", "资产名称", "资产数量"})
    width += viewer_->tableView()->columnWidth(column(c));
  // The overlay must be exactly as wide as the columns it covers, or it would hide part of the
  // next column or leave a gap.
  EXPECT_EQ(frozen->width(), width);

  // A column moved to the front becomes frozen.
  QHeaderView* h = viewer_->tableView()->horizontalHeader();
  // The move is made in the main table's header; the overlay has to take over the new order by
  // itself.
  h->moveSection(h->visualIndex(column("备注")), 0);
  EXPECT_EQ(frozen_columns()[0], QStringLiteral("备注"));

  viewer_->setFrozenColumns(0);
  EXPECT_FALSE(frozen->isVisible());
}

TEST_F(ViewerTest, ColumnLayoutIsWrittenBackOnRequest) {
  int layout_events = 0;
  report_->events.column_layout_changed = [&] { ++layout_events; };
  QTableView* v = viewer_->tableView();
  QHeaderView* h = v->horizontalHeader();
  h->moveSection(h->visualIndex(column("备注")), 1);
  EXPECT_EQ(layout_events, 1);
  // Converts 5.0 cm to whole pixels: at 96 dpi, 5.0 / 2.54 * 96 + 0.5 is cut to 189. The way back
  // cannot be exact, hence the tolerance of 0.03 cm below.
  v->setColumnWidth(column("资产名称"), int(5.0 / 2.54 * viewer_->logicalDpiX() + 0.5));
  EXPECT_EQ(layout_events, 2);
  viewer_->setColumnVisible(QStringLiteral("资产数量"), false);

  // Nothing reaches the report until asked.
  EXPECT_EQ(report_->grid()->columnAt(1)->name, QStringLiteral("资产编号"));
  viewer_->applyColumnLayout();
  const report::DetailGrid* g = report_->grid();
  std::vector<QString> order;
  for (const auto& c : g->columns) order.push_back(c->name);
  // The hidden 资产数量 keeps its place in the order.
  EXPECT_EQ(order, (std::vector<QString>{"CheckBox", "备注", "资产编号", "资产名称", "资产数量",
                                         "资产单价", "入帐日期"}));
  EXPECT_NEAR(g->column(QStringLiteral("资产名称"))->width, 5.0, 0.03);
  EXPECT_FALSE(g->column(QStringLiteral("资产数量"))->visible);
  // Qt gives a hidden section the size 0, so the written width must be the column's own 1.5 and
  // not the size on screen; otherwise the column would come back with no width.
  EXPECT_DOUBLE_EQ(g->column(QStringLiteral("资产数量"))->width, 1.5);
  EXPECT_TRUE(g->column(QStringLiteral("资产单价"))->visible);

  // The written layout survives the template text.
  Report again;
  ASSERT_TRUE(again.loadFromText(report_->saveToText()));
  EXPECT_EQ(again.grid()->columnAt(1)->name, QStringLiteral("备注"));
  EXPECT_FALSE(again.grid()->column(QStringLiteral("资产数量"))->visible);
}

TEST_F(ViewerTest, ColumnVisibilityDialogShowsAndHidesColumns) {
  auto run_dialog = [&](const QString& untick, bool accept) {
    // The hook gets the dialog in place of a user: it unticks one entry and presses a button,
    // which lets the call below return. The previous hook is put back afterwards so later tests
    // are not affected.
    ui::ModalHook previous = ui::set_modal_hook([&](QWidget* w) {
      auto* d = qobject_cast<report::ColumnVisibleDialog*>(w);
      ASSERT_TRUE(d);
      QListWidget* list = d->list();
      for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == untick) list->item(i)->setCheckState(Qt::Unchecked);
      w->findChild<QPushButton*>(accept ? QStringLiteral("按钮_确定") : QStringLiteral("按钮_取消"))
          ->click();
    });
    const bool changed = viewer_->showColumnVisibleDialog();
    ui::set_modal_hook(previous);
    return changed;
  };
  // Cancelling after unticking must report no change and leave the column shown.
  EXPECT_FALSE(run_dialog(QStringLiteral("资产名称"), false));
  EXPECT_TRUE(viewer_->isColumnShown(QStringLiteral("资产名称")));
  EXPECT_TRUE(run_dialog(QStringLiteral("资产名称"), true));
  EXPECT_FALSE(viewer_->isColumnShown(QStringLiteral("资产名称")));
  EXPECT_TRUE(viewer_->isColumnShown(QStringLiteral("资产编号")));
  viewer_->applyColumnLayout();
  EXPECT_FALSE(report_->grid()->column(QStringLiteral("资产名称"))->visible);
}

TEST_F(ViewerTest, MouseEventsCarryRowColumnAndPosition) {
  std::vector<std::pair<int, QString>> doubles;
  std::vector<QPoint> right;
  report_->events.content_cell_dbl_click = [&](int row, const QString& c) {
    doubles.push_back({row, c});
  };
  report_->events.right_button_up = [&](QPoint p) { right.push_back(p); };
  QTableView* v = viewer_->tableView();
  const QRect r = v->visualRect(v->model()->index(2, column("资产单价")));
  // Sent directly: the double-click must not depend on the test's timing.
  auto send = [&](QEvent::Type type, Qt::MouseButton button) {
    const QPoint at = r.center();
    QMouseEvent e(type, QPointF(at), QPointF(v->viewport()->mapToGlobal(at)), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                  Qt::NoModifier);
    QApplication::sendEvent(v->viewport(), &e);
  };
  // The order in which Qt delivers a double-click: the second press arrives as
  // MouseButtonDblClick. The whole sequence must raise the event once.
  send(QEvent::MouseButtonPress, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::LeftButton);
  send(QEvent::MouseButtonDblClick, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::LeftButton);
  ASSERT_EQ(doubles.size(), 1u);
  EXPECT_EQ(doubles[0], (std::pair<int, QString>{2, QStringLiteral("资产单价")}));
  send(QEvent::MouseButtonPress, Qt::RightButton);
  send(QEvent::MouseButtonRelease, Qt::RightButton);
  ASSERT_EQ(right.size(), 1u);
  // The right-button event carries a position on the screen, not one within the table.
  EXPECT_EQ(right[0], v->viewport()->mapToGlobal(r.center()));
}

TEST_F(ViewerTest, CellsShowFormattedValues) {
  const QAbstractItemModel* m = viewer_->tableView()->model();
  // Record 3 has the price 3 * 1.5 = 4.5 and a date three days after 2010-03-01, both shown in
  // their column's format.
  EXPECT_EQ(m->index(3, column("资产单价")).data().toString(), QStringLiteral("4.50"));
  EXPECT_EQ(m->index(3, column("入帐日期")).data().toString(), QStringLiteral("2010-03-04"));
  EXPECT_EQ(m->headerData(column("资产数量"), Qt::Horizontal).toString(), QStringLiteral("数量"));
}

TEST_F(ViewerTest, RefreshFollowsAddedRecordsAndRegenerateKeepsLayout) {
  QHeaderView* h = viewer_->tableView()->horizontalHeader();
  h->moveSection(h->visualIndex(column("备注")), 1);
  report::RecordSet* rs = report_->recordSet();
  rs->append();
  rs->fieldAt(rs->fieldIndex(QStringLiteral("资产编号")))->setText(QStringLiteral("B1"));
  rs->post();
  // The record was added directly to the record set, so the viewer is asked to take up the new
  // count of 13.
  viewer_->refresh();
  EXPECT_EQ(viewer_->rowCount(), 13);
  EXPECT_EQ(h->visualIndex(column("备注")), 1);
  viewer_->setCurrentRow(5);
  // Drops the events recorded so far, leaving just those of the regeneration to compare.
  current_rows.clear();
  ASSERT_TRUE(viewer_->regenerate());
  // The records supplied by the program survive a regeneration, while the current row goes back
  // from 5 to 0.
  EXPECT_EQ(viewer_->rowCount(), 13);
  EXPECT_EQ(viewer_->currentRow(), 0);
  EXPECT_EQ(current_rows, std::vector<int>{0});  // one event, for the new first row
  EXPECT_EQ(h->visualIndex(column("备注")), 1);
}

// A window that shows the columns its operator ticked sets their visible flags in the
// initialize event: a regeneration shows the flags the report has now where they changed, and
// keeps the rest of the layout shown (order, a column the operator hid in the viewer).
TEST_F(ViewerTest, RegenerateShowsTheColumnsTheInitializeEventHidOrShowed) {
  QHeaderView* h = viewer_->tableView()->horizontalHeader();
  h->moveSection(h->visualIndex(column("备注")), 1);
  ASSERT_TRUE(viewer_->setColumnVisible(QStringLiteral("入帐日期"), false));  // the operator's
  std::map<QString, bool> ticks = {{QStringLiteral("资产名称"), false},
                                   {QStringLiteral("资产数量"), true}};
  report_->column(QStringLiteral("资产单价"))->visible = false;  // the window's, between runs
  int initialized = 0;
  // Runs during regenerate(), so flags set here must take effect in that same run.
  report_->events.initialize = [&] {
    ++initialized;
    for (const auto& [name, shown] : ticks) report_->column(name)->visible = shown;
  };
  ASSERT_TRUE(viewer_->regenerate());
  EXPECT_EQ(initialized, 1);
  EXPECT_FALSE(viewer_->isColumnShown(QStringLiteral("资产名称")));
  EXPECT_TRUE(viewer_->isColumnShown(QStringLiteral("资产数量")));
  // The report's flag for 入帐日期 stayed true throughout, so there is no change to apply and the
  // column the operator hid stays hidden.
  EXPECT_FALSE(viewer_->isColumnShown(QStringLiteral("入帐日期")));
  EXPECT_FALSE(viewer_->isColumnShown(QStringLiteral("资产单价")));
  EXPECT_TRUE(viewer_->isColumnShown(QStringLiteral("资产编号")));
  EXPECT_EQ(h->visualIndex(column("备注")), 1);

  // 资产数量 is no longer in the map, so the handler does not touch it and its flag from the first run
  // still holds.
  ticks = {{QStringLiteral("资产名称"), true}};
  ASSERT_TRUE(viewer_->regenerate());
  EXPECT_TRUE(viewer_->isColumnShown(QStringLiteral("资产名称")));
  EXPECT_TRUE(viewer_->isColumnShown(QStringLiteral("资产数量")));
}

TEST_F(ViewerTest, ReportHeaderAndFooterAreShownAroundTheGrid) {
  build(0);
  report::Section* head = report_->addReportHeader();
  head->height = 1.0;
  report::Box* title = head->addBox(report::BoxKind::StaticText);
  title->text = QStringLiteral("固定资产清单");
  title->width = 6;
  report::Section* foot = report_->addReportFooter();
  foot->height = 0.8;
  // The header and footer were added after the viewer had started, so it is stopped and started
  // again to show them.
  viewer_->stop();
  ASSERT_TRUE(viewer_->start());
  QCoreApplication::processEvents();
  std::vector<QWidget*> bands;
  // Of the viewer's own visible child widgets, leaving out the table, just the two bands may
  // remain.
  for (QWidget* w : viewer_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (w != viewer_->tableView() && w->isVisible()) bands.push_back(w);
  ASSERT_EQ(bands.size(), 2u);
  // findChildren does not sort by position, so the bands are ordered from top to bottom to tell
  // header from footer.
  std::sort(bands.begin(), bands.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
  EXPECT_LT(bands[0]->geometry().bottom(), viewer_->tableView()->y() + 1);
  EXPECT_GE(bands[1]->y(), viewer_->tableView()->geometry().bottom());
  // The header's height of 1.0 is in centimetres, about 38 pixels at 96 dpi; one pixel is allowed
  // for rounding.
  EXPECT_NEAR(bands[0]->height(), 1.0 / 2.54 * viewer_->logicalDpiY(), 1);
}

TEST(ViewerPictures, TickedAndUntickedDiffer) {
  const QImage ticked = report::builtin_picture(report::kPictureTicked, 13).toImage();
  const QImage unticked = report::builtin_picture(report::kPictureUnticked, 13).toImage();
  ASSERT_FALSE(ticked.isNull());
  EXPECT_NE(ticked, unticked);
  // A number without a built-in picture gives a null pixmap.
  EXPECT_TRUE(report::builtin_picture(7).isNull());
}

TEST(ViewerLarge, HundredThousandRowsShowAtOnce) {
  Report r;
  viewer_test::build_asset_report(r, 0);
  viewer_test::build_asset_report_records(r, 100000);
  DisplayViewer v;
  v.resize(800, 600);
  v.setReport(&r);
  ASSERT_TRUE(v.start());
  EXPECT_EQ(v.rowCount(), 100000);
  v.setCurrentRow(99999);
  EXPECT_EQ(v.currentRow(), 99999);
  // Numbers are padded to at least four digits, so the last record's five digits appear in full.
  EXPECT_EQ(r.field(QStringLiteral("资产编号"))->text(), QStringLiteral("A99999"));
  QImage img(v.size(), QImage::Format_ARGB32);
  // Paints into an image, as the viewer is never shown as a window here.
  v.render(&img);
  v.stop();
  // A stopped viewer has no rows, even though the report still holds its records.
  EXPECT_EQ(v.rowCount(), 0);
}

}  // namespace
