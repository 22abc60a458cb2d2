// The display viewer's grid: lines, bands, the events of the mouse and of column drags, and a
// template replaced under a running viewer.

#include <gtest/gtest.h>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>

#include "platform/report/report.h"
#include "platform/report_ui/viewer.h"
#include "platform/report_ui/viewer_fixture.h"

namespace {

using report::DisplayViewer;
using report::Report;

class ViewerGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    viewer_test::build_asset_report(report_, 12);
    viewer_.resize(900, 500);
    viewer_.setReport(&report_);
    ASSERT_TRUE(viewer_.start());
    viewer_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer_));
  }

  static void send(QWidget* to, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), QPointF(to->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(to, &e);
  }

  int column(const char* name) const { return viewer_.modelColumn(QString::fromUtf8(name)); }

  Report report_;
  DisplayViewer viewer_;
};

TEST_F(ViewerGrid, ADraggedColumnWidthRaisesTheLayoutEventOnceWhenLetGo) {
  int layout_events = 0;
  report_.events.column_layout_changed = [&] { ++layout_events; };
  QHeaderView* h = viewer_.tableView()->horizontalHeader();
  const int c = column("资产名称");
  const int before = h->sectionSize(c);
  const QPoint edge(h->sectionViewportPosition(c) + before - 1, h->height() / 2);
  send(h->viewport(), QEvent::MouseButtonPress, edge, Qt::LeftButton);
  for (int step = 1; step <= 20; ++step)
    send(h->viewport(), QEvent::MouseMove, edge + QPoint(2 * step, 0), Qt::LeftButton);
  EXPECT_EQ(layout_events, 0);  // not while the button is held
  send(h->viewport(), QEvent::MouseButtonRelease, edge + QPoint(40, 0), Qt::NoButton);
  EXPECT_EQ(h->sectionSize(c), before + 40);
  EXPECT_EQ(layout_events, 1);
}

TEST_F(ViewerGrid, MouseMovesOverTheGridRaiseTheMoveEvent) {
  std::vector<QPoint> moves;
  report_.events.mouse_move = [&](QPoint p) { moves.push_back(p); };
  QWidget* port = viewer_.tableView()->viewport();
  send(port, QEvent::MouseMove, QPoint(30, 30), Qt::NoButton);
  send(port, QEvent::MouseMove, QPoint(60, 35), Qt::NoButton);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[1], port->mapToGlobal(QPoint(60, 35)));
}

// Another template loaded into the report while the viewer shows it: the viewer reads nothing
// of the old one, stops, and shows the new one when regenerated.
TEST_F(ViewerGrid, ATemplateLoadedUnderTheViewerStopsItAndRegenerateShowsTheNewOne) {
  Report other;
  viewer_test::build_asset_report(other, 0);
  other.grid()->removeColumn(QStringLiteral("备注"));
  const QString other_text = other.saveToText();

  ASSERT_TRUE(report_.loadFromText(QStringLiteral("Report\nEnd\n")));
  QAbstractItemModel* m = viewer_.tableView()->model();
  EXPECT_FALSE(m->headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
  EXPECT_FALSE(m->index(0, 0).data().isValid());
  viewer_.grab();  // paints without touching the freed columns
  QCoreApplication::processEvents();
  EXPECT_FALSE(viewer_.isRunning());
  EXPECT_EQ(m->columnCount(), 0);

  ASSERT_TRUE(report_.loadFromText(other_text));
  report_.prepareRecordset();
  viewer_test::build_asset_report_records(report_, 3);
  ASSERT_TRUE(viewer_.regenerate());
  EXPECT_TRUE(viewer_.isRunning());
  EXPECT_EQ(viewer_.rowCount(), 3);
  EXPECT_EQ(m->columnCount(), 5);
  EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("数量"));
}

// Row lines and column lines follow their own settings and colours.
TEST_F(ViewerGrid, RowAndColumnLinesEachFollowTheirOwnSettingAndColour) {
  const QColor red(255, 0, 0), blue(0, 0, 255);
  struct Case {
    const char* name;
    bool rows, columns;
  } cases[] = {{"rows only", true, false},
               {"columns only", false, true},
               {"both", true, true},
               {"none", false, false}};
  QTableView* v = viewer_.tableView();
  const int c = column("资产名称"), r = 3;
  const int cell_x = v->columnViewportPosition(c) + 6;
  const int line_x = v->columnViewportPosition(c) + v->columnWidth(c) - 1;
  const int cell_y = v->rowViewportPosition(r) + v->rowHeight(r) / 2;
  const int line_y = v->rowViewportPosition(r) + v->rowHeight(r) - 1;
  for (const Case& k : cases) {
    report::DetailGrid* g = report_.grid();
    g->show_row_lines = k.rows;
    g->show_column_lines = k.columns;
    g->row_line_color = red;
    g->column_line_color = blue;
    const QImage shot = v->viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(cell_x, line_y) == red, k.rows) << k.name;
    EXPECT_EQ(shot.pixelColor(line_x, cell_y) == blue, k.columns) << k.name;
    EXPECT_NE(shot.pixelColor(cell_x, cell_y), red) << k.name;
    EXPECT_NE(shot.pixelColor(cell_x, cell_y), blue) << k.name;
  }
}

// Group bands (the depreciation and category lists sum by department or category): the header
// shows the group's value, the footer the sums over its records, and the rows of records keep
// their positions for the current row and the events.
TEST_F(ViewerGrid, GroupBandsShowAmongTheRecordsWhichKeepTheirPositions) {
  report::RecordSet* rs = report_.recordSet();
  const int note = rs->fieldIndex(QStringLiteral("备注"));
  for (int p = 0; p < 12; ++p)
    ASSERT_TRUE(rs->setValue(p, note, p < 4 ? QStringLiteral("甲类") : QStringLiteral("乙类")));
  report::Group* g = report_.grid()->addGroup(QStringLiteral("类别"), QStringLiteral("备注"));
  g->header.height = 0.6;
  report::Box* value = g->header.addBox(report::BoxKind::Field);
  value->data_field = QStringLiteral("备注");
  value->width = 4;
  value->height = 0.6;
  g->footer.height = 0.6;
  report::Box* sum = g->footer.addBox(report::BoxKind::Summary);
  sum->data_field = QStringLiteral("资产单价");
  sum->format = QStringLiteral("0.00");
  sum->height = 0.6;
  sum->span_from_column = QStringLiteral("资产单价");
  sum->h_align = report::HAlign::Right;
  std::vector<int> clicks;
  report_.events.content_cell_click = [&](int row, const QString&) { clicks.push_back(row); };
  ASSERT_TRUE(viewer_.regenerate());

  QTableView* v = viewer_.tableView();
  QAbstractItemModel* m = v->model();
  EXPECT_EQ(viewer_.rowCount(), 12);
  ASSERT_EQ(m->rowCount(), 12 + 4);  // H 0..3 F H 4..11 F
  const int band_px = int(0.6 / 2.54 * viewer_.logicalDpiY() + 0.5);
  for (int row : {0, 5, 6, 15}) {
    EXPECT_EQ(m->flags(m->index(row, 0)), Qt::NoItemFlags) << row;
    EXPECT_EQ(v->columnSpan(row, 0), m->columnCount()) << row;
    EXPECT_EQ(v->rowHeight(row), band_px) << row;
  }
  EXPECT_TRUE(m->flags(m->index(1, 0)) & Qt::ItemIsSelectable);
  EXPECT_EQ(m->index(7, column("资产编号")).data().toString(), QStringLiteral("A0004"));

  viewer_.setCurrentRow(4);
  EXPECT_EQ(viewer_.currentRow(), 4);
  EXPECT_EQ(rs->position(), 4);
  EXPECT_EQ(v->currentIndex().row(), 7);
  const QRect cell = v->visualRect(m->index(8, column("资产编号")));
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(clicks, std::vector<int>{5});
  EXPECT_EQ(viewer_.currentRow(), 5);
  viewer_.refresh();  // as after a tick: the bands come back and the current record stays
  EXPECT_EQ(m->rowCount(), 12 + 4);
  EXPECT_EQ(v->columnSpan(15, 0), m->columnCount());
  EXPECT_EQ(viewer_.currentRow(), 5);

  // The footer of the first group draws its sum under the price column.
  const QImage shot = v->viewport()->grab().toImage();
  const int c = column("资产单价");
  const QRect under(v->columnViewportPosition(c), v->rowViewportPosition(5), v->columnWidth(c),
                    v->rowHeight(5));
  int dark = 0;
  for (int y = under.top(); y < under.bottom(); ++y)
    for (int x = under.left(); x < under.right(); ++x) dark += qGray(shot.pixel(x, y)) < 128;
  EXPECT_GT(dark, 0);
}

}  // namespace
