/*
 * Generates a report with its sub-reports, sorts the records for grouping and serves the pages one
 * at a time. Fetching and sorting come first, because pages are cut from record positions, which
 * must stay put from then on. A paginator cuts the pages and asks the painter for the heights of
 * sections and rows; finished layouts are kept, so a page can be painted again without being laid
 * out again.
 */
#include "platform/report/page_source.h"

#include <QDir>
#include <deque>
#include <map>

#include "platform/report/paged_layout.h"
#include "platform/report/paged_paint.h"
#include "platform/report/report.h"

namespace report {

namespace {

QString& run_folder() {
  static QString folder;
  return folder;
}

// Holds a reference to the report, and its layouts point at the report's own sections, so the
// report must outlive the source.
class PagedSource : public PageSource {
 public:
  // The run folder and the print date are taken once, here; a later setRunFolder does not reach
  // this source.
  explicit PagedSource(Report& report)
      : report_(report),
        painter_(report, run_folder().isEmpty() ? QDir::currentPath() : run_folder(),
                 QDateTime::currentDateTime()),
        paginator_(
            report,
            [this](const Section& s, int record) { return painter_.sectionHeight(s, record); },
            [this](int record) { return painter_.rowHeight(record); }) {}

  bool complete() const override { return paginator_.finished(); }
  int pagesLaidOut() const override { return int(pages_.size()); }
  bool ensurePage(int index) override {
    // A negative index never enters the loop and fails the test below it; an index past the end
    // lays out every page and then fails.
    while (int(pages_.size()) <= index && layOne()) {
    }
    return index >= 0 && index < int(pages_.size());
  }
  int pageCount() override {
    while (layOne()) {
    }
    return int(pages_.size());
  }
  QSizeF pageSizeCm(int) override { return {report_.page.width(), report_.page.height()}; }
  void paintPage(int index, QPainter& painter, const QRectF& target) override {
    if (!ensurePage(index)) return;
    // A deque: laying out the rest for the page count keeps this page where it is.
    const paged::PageLayout& page = pages_[size_t(index)];
    const std::function<int()> count = [this] { return pageCount(); };
    // Painted again (the preview), a page replaces what it noted before.
    PrintNotes& notes = notes_[index];
    notes = PrintNotes{};
    painter_.setNotes(&notes);
    painter_.paintPage(page, index, count, painter, target);
    // The painter must let go of the notes before their entry may be erased.
    painter_.setNotes(nullptr);
    if (notes.empty()) notes_.erase(index);
  }
  PrintNotes notes(int first, int last) const override {
    PrintNotes all;
    for (const auto& [index, n] : notes_) {
      if (index < first || (last >= 0 && index > last)) continue;
      all.marked_cells += n.marked_cells;
      all.clipped_texts += n.clipped_texts;
      all.labels_without_barcode += n.labels_without_barcode;
      for (const QString& v : n.first_without_barcode)
        if (all.first_without_barcode.size() < 5) all.first_without_barcode << v;
    }
    return all;
  }
  void setDrawReport(std::vector<DrawnText>* sink) override { painter_.setDrawReport(sink); }

 private:
  bool layOne() {
    paged::PageLayout page;
    if (!paginator_.next(&page)) return false;
    pages_.push_back(std::move(page));
    return true;
  }

  Report& report_;
  paged::Painter painter_;
  // Declared after the painter: the constructor already measures the page header and footer
  // through painter_, which must exist by then.
  paged::Paginator paginator_;
  std::deque<paged::PageLayout> pages_;
  std::map<int, PrintNotes> notes_;  // by page index: only pages with something to tell
};

// Records ordered by the group fields first, then by the report's own sort.
void sort_for_groups(Report& report) {
  const DetailGrid* g = report.grid();
  if (!g || g->groups.empty()) return;
  // With groups by region and city and a report sort of date, the keys become "region;city;date":
  // the records of a group come to lie together, and the report's sort orders them inside the
  // innermost group.
  QStringList keys;
  for (const auto& gr : g->groups)
    if (!gr->by_field.isEmpty()) keys << gr->by_field;
  if (keys.isEmpty()) return;
  RecordSet& rs = *report.recordSet();
  if (!rs.sort_fields.trimmed().isEmpty()) keys << rs.sort_fields;
  rs.sortBy(keys.join(QLatin1Char(';')));
}

bool generate_tree(Report& report, db::Connection* parent_connection, QString* error) {
  // A report with a connection of its own keeps it; sub-reports without one take their parent's.
  if (parent_connection && !report.connection()) report.setConnection(parent_connection);
  if (!report.generate(error)) return false;
  sort_for_groups(report);
  for (Report* sub : report.subReports())
    if (!generate_tree(*sub, report.connection(), error)) return false;
  return true;
}

}  // namespace

void setRunFolder(const QString& folder) {
  run_folder() = folder;
}

std::unique_ptr<PageSource> makePageSource(Report& report, QString* error) {
  QString why;
  if (!generate_tree(report, nullptr, &why)) {
    if (error) *error = why;
    return nullptr;
  }
  if (error) error->clear();
  return std::make_unique<PagedSource>(report);
}

}  // namespace report
