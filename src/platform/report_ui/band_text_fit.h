#pragma once
// Where the display viewer draws the one-line texts of a band (totals, captions): a text wider
// than its box must not lose digits, nor run into its neighbour's text.

#include <QFont>
#include <QRect>
#include <QString>

#include <vector>

namespace report {

struct BandText {
  QRect box;  // the box's place in the band
  QString text;
  QFont font;
  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
  bool wraps = false;  // a wrapping text stays in its box as it is
  // Set by fit_band_texts:
  QRect rect;       // where it is drawn
  QFont drawn_font;  // the font it is drawn in
};

// A text that fits its box is drawn there. A wider one grows away from its alignment, inside
// `area`, when the room it grows into holds no other text; otherwise it is first drawn smaller,
// down to the larger of 5 pt and 60 % of its font, and only what still does not fit grows.
void fit_band_texts(std::vector<BandText>& texts, const QRect& area);

}  // namespace report
