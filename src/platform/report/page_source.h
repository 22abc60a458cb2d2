#pragma once
// The pages of a generated report, laid out on demand: what the preview, the printer and the
// PDF writer draw from. Page indexes count from 0.

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;

namespace report {

class Report;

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
};

// The folder relative picture file names are taken from (the run folder); empty: the current
// directory.
void setRunFolder(const QString& folder);

// Generates the report (fetches its data unless the program supplied its records) and gives
// its pages; null with *error when the data could not be fetched.
std::unique_ptr<PageSource> makePageSource(Report& report, QString* error);

}  // namespace report
