#pragma once
// The pages of a generated report, laid out on demand: what the preview, the printer and the
// PDF writer draw from. Page indexes count from 0.

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;

namespace report {

class Report;

// One text as the pages drew it: its box (cm from the paper's top-left corner, inside the
// padding), what was asked and what was drawn. A figure too wide even at the smallest size is
// marked ("###"); a text that fits neither shrunk nor wrapped is clipped.
struct DrawnText {
  QRectF box;
  QString text;
  QString shown;
  double points = 0;  // the size drawn
  bool shrunk = false;
  bool wrapped = false;
  bool marked = false;
  bool clipped = false;
};

// What the pages could not show as asked: for the user once a print or PDF is done.
struct PrintNotes {
  int marked_cells = 0;   // figures shown as "###"
  int clipped_texts = 0;  // texts cut at their box even at the smallest size
  int labels_without_barcode = 0;
  QStringList first_without_barcode;  // the first few of their values
  bool empty() const { return !marked_cells && !clipped_texts && !labels_without_barcode; }
};

// The message telling the user what a print left out; empty when nothing.
QString print_notice(const PrintNotes& notes);

class PageSource {
 public:
  virtual ~PageSource() = default;

  // True once every page is laid out (pageCount() then costs nothing).
  virtual bool complete() const = 0;
  // Pages laid out so far.
  virtual int pagesLaidOut() const = 0;
  // Lays out pages up to `index` only; false when the report has no such page.
  virtual bool ensurePage(int index) = 0;
  // Lays out every page and gives their number.
  virtual int pageCount() = 0;
  // Size of the paper of page `index` as printed (landscape already swapped), in centimetres.
  virtual QSizeF pageSizeCm(int index) = 0;
  // Paints page `index` so that the whole paper fills `target` (device coordinates of the
  // painter's device); fonts are scaled with the page, whatever the device's resolution.
  virtual void paintPage(int index, QPainter& painter, const QRectF& target) = 0;
  // What the pages `first`..`last` (-1: to the end) painted so far could not show, each page
  // counted once however often it is painted.
  virtual PrintNotes notes(int first = 0, int last = -1) const {
    (void)first;
    (void)last;
    return {};
  }
  // Every text painted from now on is added to *sink (null: none kept).
  virtual void setDrawReport(std::vector<DrawnText>* sink) { (void)sink; }
};

// The folder relative picture file names are taken from (the run folder); empty: the current
// directory.
void setRunFolder(const QString& folder);

// Generates the report (fetches its data unless the program supplied its records) and gives
// its pages; null with *error when the data could not be fetched.
std::unique_ptr<PageSource> makePageSource(Report& report, QString* error);

}  // namespace report
