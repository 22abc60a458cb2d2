#pragma once
// Drawing of laid-out pages with QPainter: sections, boxes, grid rows, pictures, barcodes and
// sub-reports, in the template's centimetres scaled onto the target rectangle.

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/report/barcode.h"
#include "platform/report/page_source.h"
#include "platform/report/paged_layout.h"
#include "platform/report/report.h"

class QPainter;
class QRectF;

namespace report::paged {

class Painter {
 public:
  Painter(Report& report, QString run_folder, QDateTime print_date);

  // Height of a section as drawn for a record: grown to its word-wrapped text or shrunk to its
  // filled boxes when the section asks for it.
  double sectionHeight(const Section& section, int record);
  // Height of a grid row for a record: the template's row height, grown to its tallest
  // word-wrapped cell.
  double rowHeight(int record);
  // `page_count` is asked only when a box shows the page count.
  void paintPage(const PageLayout& page, int page_index, const std::function<int()>& page_count,
                 QPainter& painter, const QRectF& target);

  // The text a box shows (text boxes, fields, parameters, summaries, page numbers, dates).
  struct Context {
    const PageLayout* page = nullptr;
    int page_number = 0;  // 1-based; 0 while measuring
    const std::function<int()>* page_count = nullptr;
    int record = -1;
    int first = 0, last = -1;
  };
  QString boxText(const Box& box, const Context& ctx) const;
  QString expand(const QString& text, const Context& ctx) const;

  // Where what the pages could not show is counted (null: nowhere), and where every drawn text
  // is reported (null: not kept).
  void setNotes(PrintNotes* notes) { notes_ = notes; }
  void setDrawReport(std::vector<DrawnText>* sink) { drawn_ = sink; }

 private:
  // A font as drawn, with what measuring it needs again and again.
  struct FontInfo {
    QFont font;
    double line = 0;                   // line height
    double ascent = 0, descent = 0;
    QHash<char16_t, double> advances;  // by character
    // The text's width as the sum of its characters' advances (without kerning).
    double advance(const QString& text);
  };
  void paintSection(QPainter& p, const Section& s, const Band& b, const Context& ctx);
  void paintBox(QPainter& p, const Box& box, const QRectF& rect, const Context& ctx);
  void paintText(QPainter& p, const Box& box, const QRectF& rect, const QString& text);
  // Draws a text inside `rect`: wrapped when asked (figures never are), else shrunk until it
  // fits down to a readable floor; past it a figure shows "###" and a text is clipped.
  void drawFitted(QPainter& p, FontInfo& font, const QColor& pen, const QRectF& rect, HAlign h,
                  VAlign v, bool wrap, const QString& text);
  // The common case of drawFitted: one line drawn (shrunk when it must be) from the summed
  // width of its characters; false when the text needs measuring.
  bool drawQuickly(QPainter& p, FontInfo& font, const QColor& pen, const QRectF& rect, HAlign h,
                   VAlign v, bool wrap, const QString& text, int floor, DrawnText& d);
  void noteMissingBarcode(const QString& data);
  Painter* subPainter(Report* sub);
  void paintPicture(QPainter& p, const Box& box, const QRectF& rect, const Context& ctx);
  void paintBarcode(QPainter& p, const Box& box, const QRectF& rect, const Context& ctx);
  void paintSubReport(QPainter& p, const Box& box, const QRectF& rect, const Context& ctx);
  void paintGridRow(QPainter& p, Report& r, const Band& b, bool title);
  void paintCell(QPainter& p, Report& r, const Cell& cell, const QRectF& rect, const QString& text,
                 int record);
  QRectF boxRect(const Box& box, const Band& b) const;
  double grownHeight(const Box& box, const Context& ctx);
  FontInfo& fontInfo(const Font& f, const Report& r);
  QFont font(const Font& f, const Report& r) { return fontInfo(f, r).font; }
  // Font and pen onto the painter only when they change (cells in a row mostly share them).
  void use(QPainter& p, const FontInfo& font, const QColor& pen);
  void forgetPainterState() { painter_font_ = nullptr; }
  QImage image(const QString& file);
  const std::vector<int>& linkedRecords(const Box& box, int parent_record);

  Report& report_;
  QString run_folder_;
  QDateTime print_date_;
  QHash<QString, std::shared_ptr<FontInfo>> fonts_;
  // By the template's font object, checked against its value (no key text built per cell).
  struct KnownFont {
    Font value;
    QString default_name;  // the report's font name it was resolved with
    FontInfo* info;
  };
  std::unordered_map<const Font*, KnownFont> font_of_;
  const QFont* painter_font_ = nullptr;
  double last_row_bottom_ = -1;  // of the grid row drawn last on this page (cm)

  QHash<QString, QImage> images_;
  // Per sub-report box: records by the text of their link fields.
  std::unordered_map<const Box*, QHash<QString, std::vector<int>>> links_;
  std::vector<int> no_records_;
  // Summaries by box and record range: a total in a page footer is worked out once.
  mutable std::map<std::tuple<const Box*, int, int>, QString> summaries_;
  // Running totals by box: the value over records 0..last, by last.
  mutable std::map<const Box*, std::map<int, double>> running_;
  std::vector<std::pair<const Report*, std::shared_ptr<Painter>>> sub_painters_;
  BarcodeCache barcodes_;
  PrintNotes* notes_ = nullptr;
  std::vector<DrawnText>* drawn_ = nullptr;
};

// Room left between a text and the sides of its cell or box, in centimetres.
inline constexpr double kTextPadding = 0.08;
// The smallest a text is shrunk to: 60 % of its size, but not under 5 points (nor above its own
// size).
double min_font_points(double points);
// A number as the report shows one (sign, currency sign, separators, decimals, percent): it is
// shrunk or marked, never wrapped or cut.
bool is_figure(const QString& text);

// Units per centimetre of the painter's logical coordinates while a page is drawn: fine enough
// for text metrics, coarse enough for integer font pixel sizes.
inline constexpr double kUnitsPerCm = 1000.0;

// Qt's text flags for a box's or a cell's alignment, and the pen of a border style: one mapping
// for boxes and grid cells alike.
int align_flags(HAlign h, VAlign v, bool wrap);
Qt::PenStyle pen_style(BorderStyle s);

}  // namespace report::paged
