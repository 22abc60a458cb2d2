/*
 * Turns a report's records and groups into one flat list of display rows, and answers lookups
 * between rows, records and bands. layout_display_rows first marks where each group's runs begin,
 * then walks the records once, emitting headers, the record itself and footers. The lookups read
 * the vectors filled there; while row_items is empty they take row and record numbers as equal.
 */
#include "platform/report_ui/viewer_bands.h"

#include "platform/report/report.h"

namespace report {

int DisplayRows::recordAt(int row) const {
  if (identity()) return row;
  if (row < 0 || row >= int(row_items.size())) return -1;
  return row_items[size_t(row)] >= 0 ? row_items[size_t(row)] : -1;
}

const BandRow* DisplayRows::bandAt(int row) const {
  if (identity() || row < 0 || row >= int(row_items.size())) return nullptr;
  // Band items count down from -1, so 0 stays free for the first record: -1 is bands[0], -3 is
  // bands[2].
  const int item = row_items[size_t(row)];
  return item < 0 ? &bands[size_t(-1 - item)] : nullptr;
}

int DisplayRows::rowOf(int record) const {
  if (identity()) return record;
  return record >= 0 && record < int(record_rows.size()) ? record_rows[size_t(record)] : -1;
}

namespace {

bool shows(const Section& s) {
  return s.visible && s.height > 0;
}

}  // namespace

const Section* band_section(const Report& report, const BandRow& band) {
  const Group* g = report.grid() ? report.grid()->groupAt(band.group) : nullptr;
  if (!g) return nullptr;
  return band.footer ? &g->footer : &g->header;
}

DisplayRows layout_display_rows(const Report& report) {
  DisplayRows out;
  const DetailGrid* grid = report.grid();
  const RecordSet* rs = report.recordSet();
  const int records = rs->recordCount();
  if (!grid || records == 0) return out;
  const int groups = grid->groupCount();
  bool any = false;
  for (int g = 0; g < groups; ++g)
    any = any || shows(grid->groupAt(g)->header) || shows(grid->groupAt(g)->footer);
  if (!any) return out;

  // starts[g][p]: a run of group g begins at record p (also where an outer run begins).
  std::vector<std::vector<char>> starts(size_t(groups), std::vector<char>(size_t(records), 0));
  for (int g = 0; g < groups; ++g) {
    const int f = rs->fieldIndex(grid->groupAt(g)->by_field);
    std::vector<char>& s = starts[size_t(g)];
    s[0] = 1;
    for (int p = 1; p < records; ++p) {
      const bool outer = g > 0 && starts[size_t(g - 1)][size_t(p)];
      // Needs the outer group's marks, so groups are handled outermost first. Null is compared
      // apart from the text, so a null next to an empty text starts a new run. An unknown field (f
      // < 0) splits only where an outer group does.
      s[size_t(p)] = outer || (f >= 0 && (rs->isNull(p, f) != rs->isNull(p - 1, f) ||
                                          rs->text(p, f) != rs->text(p - 1, f)));
    }
  }
  auto run_end = [&](int g, int p) {
    int q = p + 1;
    while (q < records && !starts[size_t(g)][size_t(q)]) ++q;
    return q - 1;
  };

  out.record_rows.resize(size_t(records));
  out.row_items.reserve(size_t(records) + 16);
  std::vector<int> open_first(size_t(groups), 0);
  auto add_band = [&](int g, bool footer, int first, int last) {
    const Group* gr = grid->groupAt(g);
    if (!shows(footer ? gr->footer : gr->header)) return;
    // Must come before the push into bands, whose size is still the new band's index here.
    out.row_items.push_back(-1 - int(out.bands.size()));
    out.bands.push_back({g, footer, first, last});
  };
  for (int p = 0; p < records; ++p) {
    for (int g = 0; g < groups; ++g) {
      if (!starts[size_t(g)][size_t(p)]) continue;
      open_first[size_t(g)] = p;
      add_band(g, false, p, run_end(g, p));
    }
    out.record_rows[size_t(p)] = int(out.row_items.size());
    out.row_items.push_back(p);
    // Footers close innermost first, mirroring the headers. With two groups, all bands showing and
    // records A/x, A/y, B/y, record 1 ends only the inner run, while record 0 of B also reopens y;
    // the records land on rows 2, 5 and 10.
    for (int g = groups - 1; g >= 0; --g) {
      const bool ends = p + 1 == records || starts[size_t(g)][size_t(p + 1)];
      if (ends) add_band(g, true, open_first[size_t(g)], p);
    }
  }
  return out;
}

}  // namespace report
