/*
 * Prints report pages through a QPainter on a QPrinter, carries page set-up between a template and
 * Qt's page layout, and does the preview's zoom and page-number sums. Pages are pulled from the
 * PageSource one at a time while printing, so the total can stay unknown until the source is
 * complete. The set-up functions convert between the template's centimetres and Qt's millimetres.
 * The zoom and page-number functions depend on their arguments and the constants of the header
 * alone.
 */
#include "platform/report_ui/printing.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "platform/report/page_source.h"
#include "platform/report/pdf.h"
#include "platform/report/report.h"

namespace report {

namespace {

QPageSize paper_named(const QString& name) {
  // Tries Qt's standard sizes in id order and matches the key or the display name without regard
  // to case.
  for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
    const QPageSize size{QPageSize::PageSizeId(id)};
    if (size.key().compare(name, Qt::CaseInsensitive) == 0 ||
        size.name().compare(name, Qt::CaseInsensitive) == 0)
      return size;
  }
  // A default-constructed size is not valid, which is how the caller learns that the name is
  // unknown.
  return QPageSize();
}

bool same_size(const QPageSize& a, const QPageSize& b) {
  // Less than 1 mm of difference on both sides counts as equal, so 215.9 and 216 mm match while
  // 210 and 215.9 do not. Width is compared with width, so a rotated paper does not match.
  const QSizeF x = a.size(QPageSize::Millimeter), y = b.size(QPageSize::Millimeter);
  return std::abs(x.width() - y.width()) < 1 && std::abs(x.height() - y.height()) < 1;
}

}  // namespace

bool print_pages(PageSource& source, QPrinter& printer, PageRange range,
                 const PageProgress& progress, QString* error) {
  if (error) error->clear();
  const int from = std::max(0, range.from);
  // The first page is asked for before the painter opens the printer, so an empty range starts no
  // print job.
  if ((range.to >= 0 && range.to < from) || !source.ensurePage(from)) {
    if (error) *error = QStringLiteral("报表没有第 %1 页").arg(from + 1);
    return false;
  }
  // Puts the painter's origin at the corner of the paper instead of the printable area; the
  // `paper` rectangle below starts at (0, 0) and relies on it.
  printer.setFullPage(true);
  const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
  const bool collate = printer.collateCopies();
  QPainter painter;
  if (!painter.begin(&printer)) {
    if (error) *error = QStringLiteral("打印机“%1”无法开始打印").arg(printer.printerName());
    return false;
  }
  const QRectF paper(QPointF(0, 0), printer.paperRect(QPrinter::DevicePixel).size());
  int done = 0;
  bool first = true;
  auto paint_one = [&](int index) {
    // begin() has already opened the first sheet, so a new one is started only from the second
    // painted page on.
    if (!first && !printer.newPage()) return false;
    first = false;
    source.paintPage(index, painter, fittedPage(source.pageSizeCm(index), paper));
    ++done;
    const int last = range.to >= 0 ? range.to : (source.complete() ? source.pageCount() - 1 : -1);
    // With pages 2 to 4 and 3 copies to paint the total is (4 - 2 + 1) * 3 = 9.
    const int total = last >= 0 ? (last - from + 1) * copies : -1;
    return !progress || progress(done, total);
  };
  bool ok = true;
  // Two copies of pages 0 and 1 come out as 0 1 0 1 when collated (2 rounds, 1 repeat) and as 0 0
  // 1 1 when not (1 round, 2 repeats).
  const int rounds = collate ? copies : 1;
  const int repeats = collate ? 1 : copies;
  for (int round = 0; ok && round < rounds; ++round)
    for (int index = from; ok && (range.to < 0 || index <= range.to) && source.ensurePage(index);
         ++index)
      for (int r = 0; ok && r < repeats; ++r) ok = paint_one(index);
  if (!ok) {
    // abort() precedes end(), which would otherwise finish the job with the pages painted so far.
    printer.abort();
    painter.end();
    if (error && printer.printerState() == QPrinter::Error)
      *error = QStringLiteral("打印机“%1”打印出错").arg(printer.printerName());
    return false;
  }
  painter.end();
  // Closing the job can fail too, so the state is read again after end().
  if (printer.printerState() == QPrinter::Error) {
    if (error) *error = QStringLiteral("打印机“%1”打印出错").arg(printer.printerName());
    return false;
  }
  return true;
}

void page_to_printer(const Page& page, QPrinter& printer) {
  QPageLayout layout = pageLayoutFor(QSizeF(page.width(), page.height()), false);
  // A paper the template names keeps its name (the printer's own A4, not a custom size).
  if (!page.paper_name.isEmpty()) {
    const QPageSize named = paper_named(page.paper_name);
    // The name is used only if its dimensions agree with the page's own; otherwise the measured
    // size stands.
    if (named.isValid() && same_size(named, layout.pageSize())) layout.setPageSize(named);
  }
  layout.setMargins(QMarginsF(page.left_margin * 10, page.top_margin * 10, page.right_margin * 10,
                              page.bottom_margin * 10));
  // Margins the printer cannot keep are left to the driver rather than refused.
  layout.setMode(QPageLayout::FullPageMode);
  printer.setPageLayout(layout);
}

void printer_to_page(const QPrinter& printer, Page& page) {
  const QPageLayout layout = printer.pageLayout();
  // Qt keeps the paper size unrotated: landscape A4 gives 21 by 29.7 cm here, and the orientation
  // is stored apart.
  const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
  page.paper_width = mm.width() / 10;
  page.paper_height = mm.height() / 10;
  page.paper_name =
      layout.pageSize().id() == QPageSize::Custom ? QString() : layout.pageSize().key();
  page.orientation = layout.orientation() == QPageLayout::Landscape ? Orientation::Landscape
                                                                    : Orientation::Portrait;
  const QMarginsF m = layout.margins(QPageLayout::Millimeter);
  page.left_margin = m.left() / 10;
  page.top_margin = m.top() / 10;
  page.right_margin = m.right() / 10;
  page.bottom_margin = m.bottom() / 10;
}

void template_to_printer(const Report& report, QPrinter& printer) {
  const Page& page = report.page;
  // A printer of another machine is not there: the default printer prints instead.
  if (!page.printer_name.isEmpty() && !QPrinterInfo::printerInfo(page.printer_name).isNull())
    printer.setPrinterName(page.printer_name);
  page_to_printer(page, printer);
  if (page.copies > 1) printer.setCopyCount(page.copies);
}

double clamp_zoom(double zoom) {
  return std::clamp(zoom, kMinZoom, kMaxZoom);
}

double zoom_step(double zoom, int direction) {
  // The slack keeps a zoom that equals a step but for rounding from stepping to itself. Up from
  // 1.1 gives 1.25 and down gives 1.0; 5.0 stays 5.0 going up.
  constexpr double eps = 1e-6;
  if (direction > 0) {
    for (double s : kZoomSteps)
      if (s > zoom + eps) return s;
    return std::max(zoom, kZoomSteps[std::size(kZoomSteps) - 1]);
  }
  for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
    if (*it < zoom - eps) return *it;
  return std::min(zoom, kZoomSteps[0]);
}

double fit_width_zoom(QSizeF page_cm, QSizeF viewport_px, double dpi, double margin_px,
                      double scrollbar_px) {
  if (page_cm.width() <= 0 || dpi <= 0) return 1.0;
  const double per_cm = dpi / 2.54;
  auto zoom_for = [&](double width) {
    return clamp_zoom((width - 2 * margin_px) / (page_cm.width() * per_cm));
  };
  // The full width is tried first. A 10 by 20 cm page at 254 dpi in a 1020 by 800 viewport with
  // margin 10 gives 1.0, is then too tall, and with a 20 px scroll bar ends at 0.98.
  double zoom = zoom_for(viewport_px.width());
  if (page_cm.height() * per_cm * zoom + 2 * margin_px > viewport_px.height())
    zoom = zoom_for(viewport_px.width() - scrollbar_px);
  return zoom;
}

double fit_page_zoom(QSizeF page_cm, QSizeF viewport_px, double dpi, double margin_px) {
  if (page_cm.width() <= 0 || page_cm.height() <= 0 || dpi <= 0) return 1.0;
  const double per_cm = dpi / 2.54;
  return clamp_zoom(std::min((viewport_px.width() - 2 * margin_px) / (page_cm.width() * per_cm),
                             (viewport_px.height() - 2 * margin_px) / (page_cm.height() * per_cm)));
}

double parse_zoom(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^\\s*(\\d+(?:\\.\\d*)?)\\s*%?\\s*$"));
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return 0;
  const double zoom = m.captured(1).toDouble() / 100;
  // The slack lets the limits themselves, "10" and "800", pass in spite of rounding in the
  // division.
  if (zoom < kMinZoom - 1e-9 || zoom > kMaxZoom + 1e-9) return 0;
  return zoom;
}

QString zoom_text(double zoom) {
  return QStringLiteral("%1%").arg(std::lround(zoom * 100));
}

int parse_page_number(const QString& text) {
  bool ok = false;
  // toInt clears `ok` for trailing characters and for numbers too large for an int, so those give
  // 0 as well.
  const int n = text.trimmed().toInt(&ok);
  return ok && n >= 1 ? n : 0;
}

}  // namespace report
