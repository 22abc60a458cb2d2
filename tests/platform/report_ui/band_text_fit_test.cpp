// The one-line texts of a viewer band: a figure wider than its box grows into free room, and
// is drawn smaller where it would run into its neighbour's figure.
#include "platform/report_ui/band_text_fit.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

namespace {

using report::BandText;

BandText text_at(int left, int width, const QString& text) {
  BandText t;
  t.box = QRect(left, 0, width, 20);
  t.text = text;
  t.font = QFont(QStringLiteral("WenQuanYi Micro Hei"));
  t.font.setPointSizeF(9);
  t.align = Qt::AlignRight | Qt::AlignVCenter;
  return t;
}

int width_of(const BandText& t) { return QFontMetrics(t.drawn_font).horizontalAdvance(t.text); }

TEST(BandTextFit, AWideFigureGrowsIntoFreeRoomAndShrinksBesideAnother) {
  const QRect area(0, 0, 600, 20);
  const QString wide = QStringLiteral("1,233,532,317.50");
  const int need = QFontMetrics(text_at(0, 1, wide).font).horizontalAdvance(wide);
  const int box = need * 3 / 4;  // narrower than the figure, within 60 % of its width

  // Nothing to its left: drawn whole in its font, grown to the left.
  std::vector<BandText> alone{text_at(200, box, QString()), text_at(200 + box, box, wide)};
  report::fit_band_texts(alone, area);
  EXPECT_EQ(alone[1].drawn_font.pointSizeF(), 9);
  EXPECT_LT(alone[1].rect.left(), alone[1].box.left());
  EXPECT_GE(alone[1].rect.width(), need);

  // Both neighbours wide: the left one grows into the free room on its left; the right one
  // would run into it and is drawn smaller inside its own box instead.
  std::vector<BandText> pair{text_at(200, box, wide), text_at(200 + box, box, wide)};
  report::fit_band_texts(pair, area);
  EXPECT_EQ(pair[0].drawn_font.pointSizeF(), 9);
  EXPECT_LT(pair[0].rect.left(), pair[0].box.left());
  EXPECT_LT(pair[1].drawn_font.pointSizeF(), 9);
  EXPECT_GE(pair[1].drawn_font.pointSizeF(), 5.4);
  EXPECT_LE(width_of(pair[1]), pair[1].box.width());
  EXPECT_EQ(pair[1].rect, pair[1].box);
  EXPECT_FALSE(pair[0].rect.intersects(pair[1].rect));

  // A figure that fits stays as it is; a wrapping text too.
  std::vector<BandText> plain{text_at(0, need + 10, wide)};
  plain[0].wraps = false;
  report::fit_band_texts(plain, area);
  EXPECT_EQ(plain[0].rect, plain[0].box);
  EXPECT_EQ(plain[0].drawn_font.pointSizeF(), 9);
}

TEST(BandTextFit, PastTheFloorTheFigureStillShowsWhole) {
  const QRect area(0, 0, 600, 20);
  const QString wide = QStringLiteral("98,765,432,101,233,532,317.50");
  std::vector<BandText> pair{text_at(200, 40, QStringLiteral("7")), text_at(240, 40, wide)};
  report::fit_band_texts(pair, area);
  EXPECT_DOUBLE_EQ(pair[1].drawn_font.pointSizeF(), 5.4) << "the floor: 60 % of 9 pt";
  EXPECT_GE(pair[1].rect.width(), width_of(pair[1])) << "whole, not cut";
  EXPECT_EQ(pair[0].rect, pair[0].box);
}

}  // namespace
