// Draws the shipped toolbar image strips (resources/toolbar_main.png and
// resources/toolbar_consumables.png): square 24x24 images side by side in image-index order,
// each a coloured tile with one character. Run once when the images change:
//   g++ -std=c++20 -fPIC scripts/make_toolbar_images.cpp $(pkg-config --cflags --libs Qt6Gui) \
//     -o /tmp/make_toolbar_images && QT_QPA_PLATFORM=offscreen /tmp/make_toolbar_images resources
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <vector>

namespace {

// index is the tile's place in the strip, not its place in the list, so lists may leave gaps: an
// index without a tile stays a transparent square.
struct Tile {
  int index;
  const char* glyph;
  QColor colour;
};

constexpr int kSide = 24;

// Paints the tiles onto one image and returns whether the PNG could be saved. Nothing checks index
// against count; a tile at or beyond count would fall outside the image.
bool write_strip(const QString& path, int count, const std::vector<Tile>& tiles) {
  QImage strip(kSide * count, kSide, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so the gaps between tiles need this fill.
  strip.fill(Qt::transparent);
  QPainter p(&strip);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont font(QStringLiteral("WenQuanYi Micro Hei"));
  font.setPixelSize(15);
  font.setBold(true);
  p.setFont(font);
  for (const Tile& t : tiles) {
    // The half pixel puts the one-pixel outline on whole pixels. Index 2 gives a 21 by 21 tile
    // from x = 49.5 to 70.5, inside its square from 48 to 72.
    const QRectF cell(t.index * kSide + 1.5, 1.5, kSide - 3, kSide - 3);
    p.setPen(QPen(t.colour.darker(140), 1));
    p.setBrush(t.colour);
    p.drawRoundedRect(cell, 4, 4);
    p.setPen(Qt::white);
    p.drawText(cell, Qt::AlignCenter, QString::fromUtf8(t.glyph));
  }
  p.end();
  return strip.save(path, "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  // Drawing text needs the font system, which exists only once the application object does.
  QGuiApplication app(argc, argv);
  const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  const QColor edit(0x2f, 0x6f, 0xb8), move(0x1f, 0x8a, 0x80), money(0xd0, 0x7a, 0x12),
      find(0x3a, 0x8d, 0x3a), print(0x7a, 0x4f, 0xa8), stop(0xc0, 0x39, 0x2b),
      help(0x5d, 0x6d, 0x7e);
  const std::vector<Tile> main_tiles = {
      {0, "折", money}, {2, "清", edit},  {3, "改", edit},  {4, "修", move},
      {5, "查", find},  {7, "增", edit},  {8, "?", help},   {9, "印", print},
      {11, "删", stop}, {15, "调", move}, {16, "借", move}, {23, "拆", edit},
      {26, "复", edit}, {28, "询", help}, {29, "刷", find}, {30, "退", stop},
  };
  const std::vector<Tile> consumable_tiles = {
      {0, "盈", find},  {1, "库", edit}, {2, "入", edit},  {3, "领", move},
      {4, "销", print}, {5, "亏", stop}, {7, "汇", money}, {8, "单", help},
  };
  // The count is the highest index plus one: 30 gives 31, 8 gives 9. If the first strip fails, the
  // second is not attempted.
  const bool ok =
      write_strip(dir + QStringLiteral("/toolbar_main.png"), 31, main_tiles) &&
      write_strip(dir + QStringLiteral("/toolbar_consumables.png"), 9, consumable_tiles);
  if (!ok) std::fprintf(stderr, "cannot write the toolbar images into %s\n", qPrintable(dir));
  return ok ? 0 : 1;
}
