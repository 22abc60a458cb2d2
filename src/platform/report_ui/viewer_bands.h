#pragma once
// The rows the display viewer shows for a grid with groups: before each run of records with
// equal values of a group's field, that group's header band; after it, its footer band. Outer
// groups (first in the grid) enclose inner ones; a run of an inner group also ends where an
// outer one does. Only bands that show (visible, some height) get a row.

#include <vector>

namespace report {

class Report;
struct Section;

struct BandRow {
  int group = 0;
  bool footer = false;
  int first = 0;  // the records of the run, by position
  int last = 0;
};

struct DisplayRows {
  // Empty when no band shows: display rows are then the record positions themselves.
  std::vector<int> row_items;  // per display row: a record position, or -1 - band index
  std::vector<BandRow> bands;
  std::vector<int> record_rows;  // per record position: its display row

  bool identity() const { return row_items.empty(); }
  int rowCount(int records) const { return identity() ? records : int(row_items.size()); }
  // The record shown at a display row; -1 for a band row or one out of range.
  int recordAt(int row) const;
  // The band shown at a display row; nullptr for a record row.
  const BandRow* bandAt(int row) const;
  int rowOf(int record) const;
};

// Works through the report's records in their order; one pass per group.
DisplayRows layout_display_rows(const Report& report);

// The section a band row draws.
const Section* band_section(const Report& report, const BandRow& band);

}  // namespace report
