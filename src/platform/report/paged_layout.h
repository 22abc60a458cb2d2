#pragma once
// Pagination of a generated report: which bands go on which page and where. Lengths are
// centimetres from the paper's top-left corner. Pages are laid out one at a time, so the first
// page of a long list costs no more than its own rows.

#include <deque>
#include <functional>
#include <vector>

namespace report {

class Report;
struct Section;
struct Group;

namespace paged {

enum class BandKind { Section, GridTitle, GridRow, Label };

struct Band {
  BandKind kind = BandKind::Section;
  const Section* section = nullptr;  // kind Section and Label (the label's content)
  int record = -1;                   // record position the band shows; -1: none
  int first = 0, last = -1;          // records its summaries cover (last < first: none)
  double x = 0, y = 0, width = 0, height = 0;
};

struct PageLayout {
  std::vector<Band> bands;
  int first_record = -1;  // first and last detail record shown on the page; -1: none
  int last_record = -1;
  int running_last = -1;  // last detail record on this page or any before it
};

// The height of a section as drawn for a record (grows or shrinks with its content).
using SectionHeight = std::function<double(const Section& section, int record)>;
// The height of a grid row as drawn for a record (grows with its word-wrapped cells).
using RowHeight = std::function<double(int record)>;

class Paginator {
 public:
  // Without `row_height` every grid row is the template's row height.
  Paginator(const Report& report, SectionHeight section_height, RowHeight row_height = {});
  // Lays out the next page into *page; false when every page is done.
  bool next(PageLayout* page);
  bool finished() const { return finished_; }

 private:
  struct Item {
    enum Kind { Header, GroupHeader, Row, Detail, GroupFooter, Footer, Title, Break } kind;
    const Section* section = nullptr;
    int record = -1;
    int first = 0, last = -1;
    int group = -1;
  };
  bool produce();  // appends the next items to pending_; false at the end
  void produceRecord(int r);
  void closeGroups(int from_level);
  bool sameGroup(int level, int a, int b) const;
  int groupEnd(int level, int start) const;
  double itemHeight(const Item& it) const;
  double groupHeightEstimate(int level, int first, int last) const;
  void startPage(PageLayout* page, bool first_page);
  void place(PageLayout* page, const Item& it, double height);
  bool nextLabels(PageLayout* page);
  bool haveItem();  // produces until an item is pending; false at the end

  const Report& report_;
  SectionHeight section_height_;
  RowHeight row_height_;
  std::deque<Item> pending_;
  int phase_ = 0;  // 0 report headers, 1 records, 2 closing, 3 report footers, 4 done
  int next_record_ = 0;
  int record_count_ = 0;
  std::vector<const Group*> groups_;
  std::vector<int> group_fields_;
  std::vector<int> open_start_, open_end_;  // per level, as produced; -1: no open group
  std::vector<Item> repeat_;                // per level: the header placed last, if repeated
  std::vector<char> repeat_set_;
  bool hide_detail_ = false;
  bool in_grid_ = false;
  bool finished_ = false;
  bool first_page_ = true;
  bool content_ = false;  // the page holds an item of its own (not a repeated one)
  int running_last_ = -1;
  double page_header_h_ = 0, page_footer_h_ = 0;
  double cursor_ = 0, body_top_ = 0, body_bottom_ = 0, left_ = 0, width_ = 0;
};

}  // namespace paged
}  // namespace report
