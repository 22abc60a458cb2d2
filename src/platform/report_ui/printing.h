#pragma once
// Pages of a report onto a printer or into a PDF file, and the arithmetic of the print
// preview (zoom, fitting, page numbers). No window here: the dialogs are in print_dialogs.h.

#include <QSizeF>
#include <QString>

#include <functional>

class QPrinter;

namespace report {

class PageSource;
class Report;
struct Page;

// Called after each page with the pages done and the total (-1 while the total is unknown);
// false cancels.
using PageProgress = std::function<bool(int done, int total)>;

// Pages `from`..`to`, 0-based and inclusive; `to` < 0: up to the last page.
struct PageRange {
  int from = 0;
  int to = -1;
};

// Paints the pages of `range` onto the printer, each page fitted to the paper (centred, its
// proportions kept). Copies the printer cannot make itself are painted again (collated when
// asked). Pages are laid out only as they are printed. False with *error when the printer
// could not print, when the range holds no page, or when cancelled (*error empty then).
bool print_pages(PageSource& source, QPrinter& printer, PageRange range,
                 const PageProgress& progress, QString* error);

// The report's paper, orientation and margins onto a printer, and back (page set-up).
void page_to_printer(const Page& page, QPrinter& printer);
void printer_to_page(const QPrinter& printer, Page& page);
// The template's printer settings (paper, orientation, printer name when that printer exists,
// copies) onto a printer.
void template_to_printer(const Report& report, QPrinter& printer);

// --- preview arithmetic ---
inline constexpr double kMinZoom = 0.1;
inline constexpr double kMaxZoom = 8.0;
// The steps the zoom-in and zoom-out buttons go through.
inline constexpr double kZoomSteps[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};

// The next step above (direction > 0) or below `zoom`; the end steps stay.
double zoom_step(double zoom, int direction);
double clamp_zoom(double zoom);
// Zoom at which a page of `page_cm` fills the width (or the whole) of a viewport of
// `viewport_px`, leaving `margin_px` round the page; `scrollbar_px` is given up when the page
// then is taller than the viewport. `dpi` is the screen's resolution.
double fit_width_zoom(QSizeF page_cm, QSizeF viewport_px, double dpi, double margin_px,
                      double scrollbar_px);
double fit_page_zoom(QSizeF page_cm, QSizeF viewport_px, double dpi, double margin_px);
// A percentage as typed in the zoom box: "150%" or "150" → 1.5; 0 when not a number or out of
// range.
double parse_zoom(const QString& text);
QString zoom_text(double zoom);
// The page number typed in the page box (1-based); 0 when not a whole number from 1.
int parse_page_number(const QString& text);

}  // namespace report
